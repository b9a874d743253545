// When the terminal closes under the program (a hang-up, SIGTERM), what the
// user accepted is saved as leaving data entry would save it, and nothing
// half-built is ever written over a good file.
#include "shell/emergency_save.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "program_rig.h"
#include "store/monthly_files.h"

namespace norbix::testing {
namespace {

store::MonthlyImage monthly_of(const Bytes& bytes) {
  store::MonthlyImage image;
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.bytes.size()), image.bytes.begin());
  return image;
}

store::MasterImage master_of(const Bytes& bytes) {
  store::MasterImage image;
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.bytes.size()), image.bytes.begin());
  return image;
}

// THR of aerobic exercise `row` on day `day` in a monthly file's bytes.
int thr_in(const Bytes& file, int day, int row) {
  const store::MonthlyImage image = monthly_of(file);
  return store::day_record(image, static_cast<std::size_t>(day - 1))
      .aerobic(static_cast<std::size_t>(row))
      .thr();
}

int count_logged(const FaultyFileSystem& files, const std::string& entry) {
  return static_cast<int>(std::count(files.log().begin(), files.log().end(), entry));
}

Bytes pattern(std::uint8_t b) {
  return Bytes(store::esize, b);
}

// Main menu -> UPDATE RECORDS / 1. AEROBICS, today's date, no preload,
// THR 30 for WALKING accepted.
void keys_to_a_value(ProgramRig& rig) {
  rig.start_keys();
  rig.push({keys::kEnter, keys::kEnter});
  rig.type("n30");
  rig.push({keys::kEnter});
}

struct Case {
  const char* what;
  int signal;
  std::function<void(ProgramRig&)> arrange;  // files, faults and keys
  int status;
  std::string stderr_line;
  std::function<void(ProgramRig&)> check;
};

TEST(EmergencySaveTest, WhatIsSavedWhereTheTerminalCloses) {
  const store::MasterImage original = rig_master();
  const Bytes original_master(original.bytes.begin(), original.bytes.end());

  const std::vector<Case> cases = {
      {"in the aerobic form, a value just accepted", SIGTERM,
       [](ProgramRig& rig) { keys_to_a_value(rig); }, 143,
       "norbix: ended by SIGTERM; saved f1.dat and fty.dat\n",
       [](ProgramRig& rig) {
         EXPECT_EQ(thr_in(rig.bytes("f1.dat"), 5, 0), 30);
         const Bytes master = rig.bytes("fty.dat");
         EXPECT_EQ(master, Bytes(rig.program->pty.bytes.begin(), rig.program->pty.bytes.end()));
         EXPECT_EQ(store::master_fields(master_of(master)).last_saved_date(), "03/05/91");
       }},
      {"the terminal lost without a signal, same place", 0,
       [](ProgramRig& rig) { keys_to_a_value(rig); }, 1,
       "norbix: the terminal was lost; saved f1.dat and fty.dat\n",
       [](ProgramRig& rig) { EXPECT_EQ(thr_in(rig.bytes("f1.dat"), 5, 0), 30); }},
      {"at the date screen after the row was finished", SIGHUP,
       [](ProgramRig& rig) {
         keys_to_a_value(rig);
         rig.push({keys::kF10});
       },
       129, "norbix: ended by SIGHUP; saved f1.dat and fty.dat\n",
       [](ProgramRig& rig) { EXPECT_EQ(thr_in(rig.bytes("f1.dat"), 5, 0), 30); }},
      {"at the main menu after data entry was left and saved", SIGTERM,
       [](ProgramRig& rig) {
         keys_to_a_value(rig);
         rig.push({keys::kF10, keys::kEsc, keys::kEnter});
       },
       143, "norbix: ended by SIGTERM; saved fty.dat\n",
       [](ProgramRig& rig) {
         // The monthly file was written once, on leaving; only the master
         // file is written again, as EXIT would.
         EXPECT_EQ(count_logged(rig.files, "rename f1.dat"), 1);
         EXPECT_EQ(count_logged(rig.files, "rename fty.dat"), 2);
         EXPECT_EQ(thr_in(rig.bytes("f1.dat"), 5, 0), 30);
       }},
      {"at the main menu before anything was loaded", SIGTERM,
       [](ProgramRig& rig) { rig.start_keys(); }, 143,
       "norbix: ended by SIGTERM; nothing needed saving\n",
       [&original_master](ProgramRig& rig) {
         EXPECT_EQ(rig.bytes("fty.dat"), original_master);
         EXPECT_EQ(count_logged(rig.files, "rename fty.dat"), 0);
       }},
      {"in chart setup, which marks the master file changed", SIGTERM,
       [](ProgramRig& rig) {
         rig.start_keys();
         rig.push({keys::kRight, keys::kDown, keys::kEnter});
       },
       143, "norbix: ended by SIGTERM; saved fty.dat\n",
       [](ProgramRig& rig) {
         EXPECT_TRUE(rig.ever_seen(" SELECT CHARTS/GRAPHS ")) << "chart setup was not reached";
         EXPECT_EQ(count_logged(rig.files, "rename fty.dat"), 1);
       }},
      {"a roll-over whose zeroing of the oldest file fails", SIGTERM,
       [](ProgramRig& rig) {
         rig.put("f4.dat", pattern(0x44));
         rig.files.fail(FsOp::kWrite, ENOSPC, {.file = ".f4.dat.tmp"});
         keys_to_a_value(rig);
         rig.push({keys::kF10});
         rig.type("040191");
         rig.push({keys::kEnter, keys::kEnter});  // the date; UPDATE FILES
       },
       // The roll-over works on a copy until it is done, so the images are
       // the month just saved and the old master, fit to be saved again.
       143, "norbix: ended by SIGTERM; saved f1.dat and fty.dat\n",
       [](ProgramRig& rig) {
         EXPECT_TRUE(rig.ever_seen("Error writing to file."));
         // As the roll-over's first step saved them: the value in f1.dat,
         // the master file still on MAR 91 with its four old names.
         EXPECT_EQ(thr_in(rig.bytes("f1.dat"), 5, 0), 30);
         EXPECT_EQ(rig.bytes("f4.dat"), pattern(0x44));
         const store::MasterImage master = master_of(rig.bytes("fty.dat"));
         EXPECT_EQ(store::master_fields(master).current_month(), 3);
         EXPECT_EQ(store::monthly_file_name(master, 0), "f1.dat");
         EXPECT_EQ(store::monthly_file_name(master, 3), "f4.dat");
       }},
      {"loading another month whose file cannot be read", SIGTERM,
       [](ProgramRig& rig) {
         rig.put("f2.dat", pattern(0x22));
         rig.files.fail(FsOp::kRead, EIO, {.file = "f2.dat", .times = -1});
         keys_to_a_value(rig);
         rig.push({keys::kF10});
         rig.type("020591");
         rig.push({keys::kEnter});
       },
       143, "norbix: ended by SIGTERM; saved fty.dat\n",
       [](ProgramRig& rig) {
         EXPECT_TRUE(rig.ever_seen("Error reading file."));
         // The month half read is never written back over its file.
         EXPECT_EQ(rig.bytes("f2.dat"), pattern(0x22));
         EXPECT_EQ(count_logged(rig.files, "rename f2.dat"), 0);
         EXPECT_EQ(thr_in(rig.bytes("f1.dat"), 5, 0), 30);
       }},
      {"in CREATE DATA FILES, after the warning was accepted", SIGTERM,
       [](ProgramRig& rig) {
         keys_to_a_value(rig);
         rig.push({keys::kF10, keys::kEsc, keys::kEnter});  // saved on leaving
         rig.push({keys::kLeft, keys::kUp, keys::kEnter, keys::kCtrlF10});
       },
       143,
       "norbix: ended by SIGTERM; nothing needed saving; the files were being rebuilt and were "
       "left as they are\n",
       [](ProgramRig& rig) {
         EXPECT_TRUE(rig.ever_seen("Date-of-Birth:")) << "the user form was not reached";
         // The master file as leaving data entry wrote it, not the empty
         // image of the user who was being created.
         const store::MasterImage master = master_of(rig.bytes("fty.dat"));
         EXPECT_EQ(store::master_fields(master).first_name(), "ANN");
         EXPECT_EQ(thr_in(rig.bytes("f1.dat"), 5, 0), 30);
       }},
      {"a monthly file that cannot be written", SIGTERM,
       [](ProgramRig& rig) {
         rig.files.fail(FsOp::kWrite, ENOSPC, {.file = ".f1.dat.tmp", .times = -1});
         keys_to_a_value(rig);
       },
       143, "norbix: ended by SIGTERM; could not save f1.dat (the file on the disk is as it was)\n",
       [&original_master](ProgramRig& rig) {
         // No master file whose month figures count a day the monthly file
         // lacks; both files as they were, and no temporary file left.
         EXPECT_EQ(rig.bytes("f1.dat"), pattern(0));
         EXPECT_EQ(rig.bytes("fty.dat"), original_master);
         EXPECT_TRUE(temporary_files(rig.data.path()).empty());
       }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRig rig;
    rig.put_files();
    rig.term.signal = c.signal;
    c.arrange(rig);
    EXPECT_EQ(rig.run(), c.status);
    EXPECT_TRUE(rig.term.closed().has_value()) << "the program ended before the script did";
    EXPECT_EQ(rig.program->deferred_stderr, c.stderr_line);
    c.check(rig);
  }
}

}  // namespace
}  // namespace norbix::testing
