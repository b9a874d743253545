// A roll-over on a disk that fills up, the user going on past every
// failure with "2. CONTINUE": the roll-over is all or nothing.  It is
// abandoned, the user is told, every file is as it was, history/ holds
// nothing, and norbix-tool check finds nothing; data entry can go on in the
// month that was loaded.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "answering_rig.h"
#include "demo_months.h"
#include "shell/select_entry_date.h"
#include "store/images.h"
#include "store/monthly_files.h"
#include "tool/check.h"
#include "tool/data_set.h"
#include "tool/demo.h"

namespace norbix::testing {
namespace {

constexpr const char* kAbandoned = "The files could not be updated for the new month.";
constexpr const char* kNotSaved = "could not be saved.";

std::string problems(const std::filesystem::path& dir) {
  const std::unique_ptr<tool::DataSet> data = tool::load_data_set(dir, build_dir());
  std::string out;
  for (const std::string& s : tool::check_data_set(*data).sentences) out += "  " + s + "\n";
  return out;
}

bool shows(const ScreenBuffer& s, const std::string& text) {
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    if (s.row_text(r).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(RolloverFullDiskTest, GoingOnPastAFailedSaveAbandonsTheRollOverAndLeavesEveryFile) {
  TempDir demo_dir;
  const std::filesystem::path demo = demo_dir.path() / "demo";
  ASSERT_NO_FATAL_FAILURE(write_demo_months(demo));
  const std::map<std::string, Bytes> before = files_in(demo);
  const store::MasterImage master = image_of<store::MasterImage>(before.at("fty.dat"));
  // JUN 91 from MAR 91: the files of DEC, JAN and FEB are emptied, in that order.
  const std::string first = store::monthly_file_name(master, 3).value();
  const std::string second = store::monthly_file_name(master, 2).value();
  const std::string third = store::monthly_file_name(master, 1).value();

  const struct {
    const char* what;
    std::string file;  // whose temporary file cannot be written
    int skip;
    FsOp op = FsOp::kWrite;
  } cases[] = {
      {"the first file to empty", "." + first + ".tmp", 0},
      {"the second, after the first was emptied", "." + second + ".tmp", 0},
      {"the third", "." + third + ".tmp", 0},
      // The second fty.dat: the first is the save of the month held.
      {"fty.dat after every file was emptied", ".fty.dat.tmp", 1},
      {"the month held, before anything",
       "." + store::monthly_file_name(master, 0).value() + ".tmp", 0},
      // history/: the first month that leaves cannot be kept.
      {"the history of DEC 90", "1990-12.dat", 0, FsOp::kRename},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnsweringRig rig;
    for (const auto& [name, bytes] : before) rig.put(name, bytes);
    rig.answer = Answer::kContinue;
    rig.files.fail(c.op, ENOSPC, {c.file, c.skip, -1});
    Program& p = *rig.program;
    p.pty = master;
    p.pte = image_of<store::MonthlyImage>(before.at(store::monthly_file_name(master, 0).value()));
    p.actfile = 0;
    p.monthly_in_entry = true;
    p.sldatef = "03/28/91";
    bool told = false;
    bool told_unsaved = false;
    const auto answer = rig.term.on_key_request;
    rig.term.on_key_request = [&](HeadlessTerminal& t) {
      if (t.keys_left() == 0 && shows(t.screen(), kAbandoned)) {
        told = true;
        // Any key; then leave data entry, saving the month held.
        t.push({'x', keys::kEsc, keys::kEnter});
        return;
      }
      if (t.keys_left() == 0 && shows(t.screen(), kNotSaved)) {
        // Leaving could not save the month held either: it stays in memory.
        told_unsaved = true;
        t.push('x');
        return;
      }
      answer(t);
    };
    rig.term.type("060191");
    rig.term.push({keys::kEnter, keys::kEnter});  // the date; UPDATE FILES
    std::optional<EntryDateChoice> result;
    try {
      result = select_entry_date(p, 4, kProgramDrive);
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << "the program ended";
    } catch (const KeysExhausted&) {
      ADD_FAILURE() << "a screen waited for a key the test did not expect";
    }
    EXPECT_TRUE(told) << "the user was not told";
    // The month held is saved with fty.dat, both or neither: a disk that
    // takes no fty.dat keeps the month held in memory too.
    const bool held_fails = c.file == "." + store::monthly_file_name(master, 0).value() + ".tmp" ||
                            c.file == ".fty.dat.tmp";
    EXPECT_EQ(told_unsaved, held_fails);
    EXPECT_EQ(p.monthly_unsaved, held_fails);
    EXPECT_EQ(result, EntryDateChoice::kLeft);
    EXPECT_EQ(store::master_fields(std::as_const(p.pty)).current_month(), 3);
    for (const char* name : kDemoFiles) EXPECT_EQ(rig.bytes(name), before.at(name)) << name;
    // An abandoned roll-over leaves nothing in history/.
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(rig.dir.path() / "history", ec) || ec);
    EXPECT_EQ(problems(rig.dir.path()), "");
  }
}

}  // namespace
}  // namespace norbix::testing
