// The screen as a whole: its windows, its settings, its failures, and names
// read from damaged files.
#include "lists/exercise_lists.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "kit/menu.h"
#include "list_screen_fixture.h"
#include "text/cp437.h"

namespace norbix::testing {
namespace {

class ExerciseListsTest : public ListScreenTest {};

TEST_F(ExerciseListsTest, SetsTheFormKeysAndGivesBackTheCurrentWindow) {
  kit.form_settings().finish_keys[0] = keys::kF9;
  kit.form_settings().finish_keys[1] = keys::kF9;
  kit.form_settings().erase_key = keys::kF3;
  const WindowId before = kit.window_open(3, 10, 1, 1);
  set_aerobic({{1, 2, "OLD"}});

  open_form('1', '1');
  keys({keys::kEnter});
  keys({keys::kF2});  // erases the name
  type("NEW");
  keys({keys::kF10});  // ends the form
  leave_screen();
  run();

  EXPECT_EQ(describe(saved_aerobic_bytes(), store::aerobic_list_entry_size), "2 NEW/1 | +14 zero");
  EXPECT_EQ(kit.form_settings().finish_keys[0], keys::kF10);
  EXPECT_EQ(kit.form_settings().finish_keys[1], keys::kF10);
  EXPECT_EQ(kit.form_settings().erase_key, keys::kF2);
  EXPECT_EQ(kit.current_window(), before);
}

struct MasterFileCase {
  const char* what;
  char kind;
  const char* file;
  const char* problem;
  const char* code;
};

void PrintTo(const MasterFileCase& c, std::ostream* os) {
  *os << c.what;
}

class MissingMasterList : public ExerciseListsTest,
                          public ::testing::WithParamInterface<MasterFileCase> {};

TEST_P(MissingMasterList, EndsTheScreenWithTheReadingErrorBox) {
  const MasterFileCase& c = GetParam();
  std::filesystem::remove(path(c.file));
  set_aerobic({{1, 1, "KEPT"}});
  set_bodybuilding({{2, 1, "KEPT TOO"}});
  const store::MasterImage before = program.pty;

  open_form('2', c.kind);
  const std::size_t popup = mark();
  type("2");  // "2. REASSIGN?": give up
  keys({keys::kEnter});
  const std::size_t box = mark();
  keys({'x'});  // strike any key; the screen then ends
  run();

  EXPECT_TRUE(shows(popup, c.problem)) << all_text(popup);
  // The list comes with the program: the pop-up says where it was looked
  // for, and offers no new file in its place.
  const std::string lead = std::string(c.file) + " was not found in ";
  EXPECT_TRUE(shows(popup, lead + cp437::fit_end(dir.path().string() + ".",
                                                 kPopupLineWidth - cp437::width(lead))))
      << all_text(popup);
  EXPECT_FALSE(shows(popup, "OPEN NEW FILE")) << all_text(popup);
  for (const char* shown : {"Error-Reading Disk Files!", c.code,
                            "Check Disk and Drive, Then REBOOT!", "Strike any key to cont."}) {
    EXPECT_TRUE(shows(box, shown)) << shown << "\n" << all_text(box);
  }
  EXPECT_EQ(program.pty.bytes, before.bytes);
  EXPECT_EQ(read_bytes(path("fty.dat")),
            std::vector<std::uint8_t>(before.bytes.begin(), before.bytes.end()));
  EXPECT_FALSE(std::filesystem::exists(path(c.file)));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MissingMasterList,
    ::testing::Values(MasterFileCase{"aerobic", '1', "famlist.dat",
                                     "Problem is with the Master Aerobic File!", "Error code 122"},
                      MasterFileCase{"bodybuilding", '2', "fbmlist.dat",
                                     "Problem is with the Master Bodybldg. File!",
                                     "Error code 1221"}));

struct RefusedWindowCase {
  const char* what;
  int windows_left;  // windows the kit can still open when the screen starts
  bool reaches_form;
  const char* code;
};

void PrintTo(const RefusedWindowCase& c, std::ostream* os) {
  *os << c.what;
}

class RefusedWindow : public ExerciseListsTest,
                      public ::testing::WithParamInterface<RefusedWindowCase> {};

TEST_P(RefusedWindow, ShowsTheMemoryErrorAndLeavesTheScreen) {
  const RefusedWindowCase& c = GetParam();
  // Fill the kit's window table up to the point where the window in
  // question is refused.
  std::vector<WindowId> taken;
  for (;;) {
    const WindowId w = kit.window_open(1, 1, 1, 0);
    if (w < 0) break;
    taken.push_back(w);
  }
  for (int i = 0; i < c.windows_left; ++i) {
    kit.window_close(taken.back());
    taken.pop_back();
  }
  set_aerobic({{1, 1, "UNTOUCHED"}});
  if (c.reaches_form) open_form('1', '1');
  const std::size_t box = mark();
  keys({'x'});  // strike any key
  const std::size_t special = mark();
  keys({'x'});  // and once more after the special code
  run();

  EXPECT_TRUE(shows(box, "Memory-Error!")) << all_text(box);
  // Followed by a blank on the screen and a line end in the saved lines,
  // so that 124 is not taken for 1241.
  EXPECT_TRUE(shows(box, std::string(c.code) + " ")) << all_text(box);
  EXPECT_TRUE(shows(box, "Check CPU/Memory, Then REBOOT!")) << all_text(box);
  EXPECT_TRUE(shows(special, "Special Code 4294967")) << all_text(special);
  EXPECT_NE(program.deferred_stderr.find(std::string(c.code) + "\n"), std::string::npos)
      << program.deferred_stderr;
  // The screen's own windows are closed again: as many can be opened as
  // before.
  for (int i = 0; i < c.windows_left; ++i) EXPECT_GE(kit.window_open(1, 1, 1, 0), 0) << i;
  EXPECT_LT(kit.window_open(1, 1, 1, 0), 0);
  EXPECT_EQ(describe(saved_aerobic_bytes(), store::aerobic_list_entry_size),
            "1 UNTOUCHED/1 | +14 zero");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RefusedWindow,
    ::testing::Values(RefusedWindowCase{"legend", 0, false, "Error message 124"},
                      RefusedWindowCase{"main window", 1, false, "Error message 1241"},
                      RefusedWindowCase{"form window", 2, true, "Error message 1242"}));

TEST_F(ExerciseListsTest, AFailedSaveKeepsTheNewListInMemoryForExit) {
  set_aerobic({{12, 2, "TWO"}, {11, 1, "ONE"}});
  files.fail(FsOp::kWrite, EIO);  // the only write is the save of fty.dat
  open_form('1', '1');
  keys({keys::kF10});
  const std::size_t popup = mark();
  type("3");  // "3. ABORT"
  keys({keys::kEnter});
  const std::size_t box = mark();
  keys({'x'});
  run();

  EXPECT_TRUE(shows(popup, "Error writing to file.")) << all_text(popup);
  EXPECT_TRUE(shows(popup, "Problem is with the Master Data File.")) << all_text(popup);
  EXPECT_TRUE(shows(box, "Error-Writing Disk Files!")) << all_text(box);
  EXPECT_TRUE(shows(box, "Error code 125")) << all_text(box);
  // The file keeps the old list; the image has the sorted one and is due
  // to be saved at exit.
  EXPECT_EQ(describe(saved_aerobic_bytes(), store::aerobic_list_entry_size),
            "2 TWO/12 | 1 ONE/11 | +13 zero");
  EXPECT_EQ(describe(store::aerobic_list_bytes(program.pty), store::aerobic_list_entry_size),
            "1 ONE/11 | 2 TWO/12 | +13 zero");
  EXPECT_EQ(program.master_dirty, 1);
}

// While a month's entries are only in memory (its save was passed over),
// fty.dat waits for them: the month's save is tried first, and when the user
// goes on past it again the new list stays in memory with the month.
TEST_F(ExerciseListsTest, WhileAMonthIsUnsavedTheMasterFileWaitsForIt) {
  // A name edited: nothing moves, so the list waits in memory with the
  // month.
  set_aerobic({{11, 1, "ONE"}, {12, 2, "TWO"}});
  for (int k = 0; k < 4; ++k) {
    store::master_fields(program.pty)
        .set_monthly_file_name(static_cast<std::size_t>(k), "f" + std::to_string(k + 1) + ".dat");
  }
  write_bytes(path("f1.dat"), std::vector<std::uint8_t>(store::esize, 0));
  program.actfile = 0;
  program.monthly_unsaved = true;
  files.fail(FsOp::kWrite, ENOSPC, {".f1.dat.tmp", 0, -1});
  open_form('1', '1');
  keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kF2});  // entry 1's name
  type("TOO");
  keys({keys::kF10});
  const std::size_t popup = mark();
  type("2");  // "2. CONTINUE"
  keys({keys::kEnter});
  leave_screen();
  run();

  EXPECT_TRUE(shows(popup, "Error writing to file.")) << all_text(popup);
  EXPECT_TRUE(shows(popup, "Problem is with the Monthly Data File.")) << all_text(popup);
  EXPECT_FALSE(files.logged("open .fty.dat.tmp")) << "fty.dat was written";
  EXPECT_EQ(describe(saved_aerobic_bytes(), store::aerobic_list_entry_size),
            "1 ONE/11 | 2 TWO/12 | +13 zero");
  EXPECT_EQ(describe(store::aerobic_list_bytes(program.pty), store::aerobic_list_entry_size),
            "1 ONE/11 | 2 TOO/12 | +13 zero");
  EXPECT_EQ(program.master_dirty, 1);
  EXPECT_TRUE(program.monthly_unsaved);
}

TEST_F(ExerciseListsTest, WhenNothingMovesSavingWritesOnlyTheListIntoTheMasterFile) {
  // The exercises keep their positions: everything outside the list
  // travels unchanged, including what is tied to the positions (marks,
  // month summaries, chart definitions).
  for (std::size_t i = 0; i < program.pty.bytes.size(); ++i) {
    program.pty.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  const store::MasterImage before = program.pty;
  set_aerobic({{6, 1, "A"}, {5, 2, "B"}});
  for (std::size_t r = 2; r < store::aerobic_count; ++r) {
    store::aerobic_list(program.pty, r).set_personal_no(0);
  }
  open_form('1', '1');
  keys({keys::kF10});
  leave_screen();
  run();

  const store::MasterImage after = saved();
  const std::size_t first = store::master_layout::aerobic_list.offset;
  const std::size_t end = store::master_layout::aerobic_list.end();
  for (std::size_t i = 0; i < after.bytes.size(); ++i) {
    if (i >= first && i < end) continue;
    ASSERT_EQ(after.bytes[i], before.bytes[i]) << "byte " << i;
  }
  EXPECT_EQ(describe(saved_aerobic_bytes(), store::aerobic_list_entry_size),
            "1 A/6 | 2 B/5 | +13 zero");
}

TEST_F(ExerciseListsTest, NamesFromDamagedFilesAreShownBoundedAndAsTheyStand) {
  // A personal entry whose name fills all 25 bytes (no NUL) and runs on
  // into the reserved bytes.
  const auto list = store::aerobic_list_bytes(program.pty);
  fill_entry(store::aerobic_list(program.pty, 0), {1, 1, ""});
  std::memset(list.data() + 4, 'N', 25);
  std::memset(list.data() + 29, 0xFF, 3);
  fill_entry(store::aerobic_list(program.pty, 1), {2, 2, "CAF\x82 \xC3\xA9"});
  // Master entries: one without NUL and an absurd master number, one with
  // bytes that would be UTF-8.
  std::vector<std::uint8_t> master = master_list_file(store::aerobic_list_entry_size, "AEROBIC");
  master[0] = 0xFF;
  master[1] = 0xFF;
  std::memset(master.data() + 4, 'M', 28);
  std::memcpy(master.data() + 32 + 4, "\xC3\xA9\x01\x00", 4);
  write_bytes(path("famlist.dat"), master);

  open_form('1', '1');
  const std::size_t personal = mark();
  keys({keys::kEnter, keys::kEnter});  // over the overlong name: it is stored bounded
  keys({keys::kF10});
  open_form('2', '1');
  const std::size_t selection = mark();
  keys({keys::kEsc, keys::kDown, keys::kEnter});
  leave_screen();
  run();

  EXPECT_EQ(text(personal, 5, 13, 25), std::string(24, 'N') + " ");
  EXPECT_EQ(text(personal, 5, 51, 8), "CAFé ├⌐ ");
  EXPECT_EQ(text(selection, 5, 13, 25), std::string(24, 'M') + " ");
  EXPECT_EQ(text(selection, 5, 51, 3), "├⌐☺");
  EXPECT_EQ(text(selection, 5, 9, 4), "6553");  // the name keeps its place

  const std::vector<std::uint8_t> saved_list = saved_aerobic_bytes();
  EXPECT_EQ(std::string(saved_list.begin() + 4, saved_list.begin() + 29),
            std::string(24, 'N') + std::string(1, '\0'));
  EXPECT_EQ(std::string(saved_list.begin() + 32 + 4, saved_list.begin() + 32 + 11),
            std::string("CAF\x82 \xC3\xA9", 7));
}

}  // namespace
}  // namespace norbix::testing
