// The whole program over a monthly file whose every read fails with EIO
// (the fault-injecting file system): the user goes on past the read
// pop-up, the month is not loaded, and however the program goes on or ends
// (leaving data entry, a signal) nothing is saved over the file.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <string>
#include <vector>

#include "program_rig.h"

namespace norbix::testing {
namespace {

TEST(UnreadMonthTest, AMonthWhoseReadFailsIsNeverWrittenBack) {
  const struct {
    const char* what;
    std::vector<Key> past_the_read;  // at "Error reading file."
    std::vector<Key> then;           // after the "not loaded" pop-up's GO BACK
  } cases[] = {
      {"2. CONTINUE, then a signal on the date screen", {'2', keys::kEnter}, {}},
      {"Esc, then a signal on the date screen", {keys::kEsc}, {}},
      {"2. CONTINUE, then leaving data entry", {'2', keys::kEnter}, {keys::kEsc, keys::kEnter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRig rig;
    rig.put_files();
    Bytes february(store::esize, 0);
    for (std::size_t i = 0; i < february.size(); i += 7) february[i] = 9;  // days of FEB 91
    rig.put("f2.dat", february);
    const Bytes master = rig.bytes("fty.dat");
    rig.files.fail(FsOp::kRead, EIO, {.file = "f2.dat", .times = -1});
    rig.start_keys();
    rig.push({keys::kEnter});  // UPDATE RECORDS / 1. AEROBICS
    rig.type("021591");
    rig.push({keys::kEnter});
    for (const Key k : c.past_the_read) rig.push({k});
    rig.push({'3', keys::kEnter});  // 3. GO BACK
    for (const Key k : c.then) rig.push({k});
    EXPECT_EQ(rig.run(), 128 + SIGTERM);
    EXPECT_TRUE(rig.ever_seen("f2.dat could not be read whole; it is not loaded."));
    EXPECT_TRUE(rig.ever_seen("Input/output error: "));
    rig.files.heal();
    EXPECT_TRUE(rig.bytes("f2.dat") == february) << "the month was written over";
    EXPECT_TRUE(rig.bytes("fty.dat") == master) << "the master file was written";
    EXPECT_EQ(rig.program->actfile, kNoFile);
    EXPECT_NE(rig.program->deferred_stderr.find(
                  "f2.dat could not be read whole and was not loaded; nothing was saved over it"),
              std::string::npos)
        << rig.program->deferred_stderr;
  }
}

}  // namespace
}  // namespace norbix::testing
