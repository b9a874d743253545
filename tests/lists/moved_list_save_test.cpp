// A list save that moves exercises takes their values along, in every
// data file at once: renumbered, removed (after the confirmation that names
// them), or replaced by a master selection.  The files as they were are in
// previous/; backing out or a failure leaves every file and the images as
// they were.
#include "lists/moved_list_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "list_screen_fixture.h"
#include "records/transaction.h"

namespace norbix::testing {
namespace {

namespace fs = std::filesystem;

// The seeding and the checks both loop over this count, so the files f1.dat to f4.dat are all
// written, moved and compared. Raising it adds files to the whole suite at once.
constexpr std::size_t kFiles = 4;

// What position p of the aerobic list holds, stamped so that each value
// says whose it is: p + 1 in the units place, the file, month, day or
// block above it.
std::uint16_t day_cal(std::size_t file, int p) {
  // day_cal(2, 1) is 3000 + 10 + 2 = 3012, CYCLING in f3.dat. The result is never zero, so a zero
  // read back can only mean that nothing was moved there. With four files and three positions the
  // largest value is 4013, well inside 16 bits.
  return static_cast<std::uint16_t>(1000 * (file + 1) + 10 + p + 1);
}
// month_cal(23, 2) is 2400 + 3 = 2403: the last of the 24 summaries, SWIMMING. A value that lands
// in the wrong summary shows in the hundreds, one at the wrong position in the units.
std::uint32_t month_cal(std::size_t k, int p) {
  return static_cast<std::uint32_t>(100 * (k + 1) + p + 1);
}
// mark_cal(3, 0) is 40 + 1 = 41, RUNNING in the fourth block.
std::uint16_t mark_cal(std::size_t block, int p) {
  return static_cast<std::uint16_t>(10 * (block + 1) + p + 1);
}

// Tests call seed_log() first, script all the keys, then call run(), which writes fty.dat from the
// image and plays the script. The checks come after that, against the saved files and against
// old_master and old_files, the state before the screen ran.
class MovedListSaveTest : public ListScreenTest {
 protected:
  // RUNNING, CYCLING and SWIMMING, each with days in all four monthly files,
  // figures in all 24 month summaries, four marks and a chart (chart p + 1,
  // parameter A, its CAL); month 0 (f1.dat) held in the monthly image.
  void seed_log() {
    // The master numbers 31 to 33 differ from the personal numbers and from the positions, so
    // describe() shows which exercise an entry really is after the list is reordered.
    set_aerobic({{31, 1, "RUNNING"}, {32, 2, "CYCLING"}, {33, 3, "SWIMMING"}});
    for (std::size_t k = 0; k < kFiles; ++k) {
      store::master_fields(program.pty).set_monthly_file_name(k, month_file(k));
    }
    for (int p = 0; p < 3; ++p) {
      const auto at = static_cast<std::size_t>(p);
      for (std::size_t k = 0; k < store::month_summary_count; ++k) {
        store::month_summary(program.pty, k).aerobic(at).set_cal_total(month_cal(k, p));
      }
      for (std::size_t b = 0; b < store::mark_block_count; ++b) {
        store::aerobic_marks(program.pty, b, at).set_cal(mark_cal(b, p));
      }
      // The charts are numbered from 1 here but the item is the zero-based position, so chart 1
      // points at item 0. A move therefore has to rewrite the item. Level, subcategory and high
      // step are non-zero so that RUNNING's slot, with item 0, still differs from a cleared one.
      const store::ChartParam slot = store::chart_def(program.pty, at + 1).param(0);
      slot.set_level(2);
      slot.set_item(static_cast<std::uint8_t>(p));
      slot.set_subcategory(6);
      slot.set_high_step(3);
    }
    for (std::size_t f = 0; f < kFiles; ++f) {
      store::MonthlyImage month;
      for (int p = 0; p < 3; ++p) {
        store::day_record(month, 4).aerobic(static_cast<std::size_t>(p)).set_cal(day_cal(f, p));
      }
      write_bytes(path(month_file(f).c_str()), {month.bytes.begin(), month.bytes.end()});
      // The first file is also the month in memory, with actfile set to match below. The tests can
      // then check that the image held and f1.dat change together.
      if (f == 0) program.pte = month;
    }
    program.actfile = 0;
    // Both snapshots are taken last, when the image and the monthly files hold all the seeded
    // values. Anything seeded after this point would look like a change made by the screen.
    old_master = program.pty;
    old_files = files_now();
  }

  static std::string month_file(std::size_t k) { return "f" + std::to_string(k + 1) + ".dat"; }

  // Reads the monthly files from disk as raw bytes, whatever their length, so a truncated file can
  // be compared too. fty.dat is not among them; tests compare it through saved().
  std::vector<std::vector<std::uint8_t>> files_now() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t f = 0; f < kFiles; ++f) out.push_back(read_bytes(path(month_file(f).c_str())));
    return out;
  }

  store::MonthlyImage saved_month(std::size_t f) const {
    store::MonthlyImage month;
    const std::vector<std::uint8_t> bytes = read_bytes(path(month_file(f).c_str()));
    // The copy is bounded by the shorter of file and image, so a file of unexpected length cannot
    // overrun the image.
    std::copy_n(bytes.begin(), std::min(bytes.size(), month.bytes.size()), month.bytes.begin());
    return month;
  }

  // The folders of previous/ in the data directory.
  std::vector<fs::path> previous_folders() const {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code overload, a previous/ that does not exist gives an empty list and no
    // exception. The order of the folders is unspecified, so tests check that there is exactly one
    // before they look into it.
    for (const auto& e : fs::directory_iterator(dir.path() / records::kPreviousDirName, ec)) {
      out.push_back(e.path());
    }
    return out;
  }

  // Position n of the saved files holds the values of position `from` as
  // they were (kNoSource: nothing); `shown` names the exercise in the test's
  // message.
  void expect_position(int n, int from, const char* shown) {
    // Works from the files on disk, not from the images in memory. For example, expect_position(2,
    // 0, "RUNNING") wants 1011 at position 2 in f1.dat, 101 in month summary 0 and 11 in marks
    // block 0. A negative `from` wants zero in all of them.
    const store::MasterImage master = saved();
    const auto at = static_cast<std::size_t>(n);
    for (std::size_t f = 0; f < kFiles; ++f) {
      const store::MonthlyImage month = saved_month(f);
      EXPECT_EQ(store::day_record(month, 4).aerobic(at).cal(), from < 0 ? 0 : day_cal(f, from))
          << shown << " in " << month_file(f);
    }
    for (std::size_t k = 0; k < store::month_summary_count; ++k) {
      // ASSERT leaves this helper at the first wrong summary, which avoids up to 24 similar
      // messages. The test that called it goes on, but the marks below are then not checked for
      // this position.
      ASSERT_EQ(store::month_summary(master, k).aerobic(at).cal_total(),
                from < 0 ? 0u : month_cal(k, from))
          << shown << " in month summary " << k;
    }
    for (std::size_t b = 0; b < store::mark_block_count; ++b) {
      EXPECT_EQ(store::aerobic_marks(master, b, at).cal(), from < 0 ? 0 : mark_cal(b, from))
          << shown << " in marks block " << b;
    }
  }

  store::MasterImage old_master;
  std::vector<std::vector<std::uint8_t>> old_files;
};

TEST_F(MovedListSaveTest, ARenumberedExerciseTakesItsValuesAlongInEveryFile) {
  seed_log();
  // The ledger of imports names RUNNING and CYCLING by their positions.
  const std::string ledger =
      "norbix imports 1\n1991-03-08T07:00:00Z\t1\trunning\t/r.gpx\n"
      "1991-03-09T07:00:00Z\t2\tride\t/c.tcx\n";
  // The second column of the ledger is the position counted from 1, so RUNNING is 1 and CYCLING 2.
  // The move has to turn them into 3 and 1 and leave the other columns alone.
  write_bytes(path("imports.txt"), {ledger.begin(), ledger.end()});
  open_form('1', '1');
  type("4");  // RUNNING becomes no. 4, after SWIMMING
  keys({keys::kEnter, keys::kF10});
  // Seven keys are pushed by now: four by open_form, then the 4, Enter and F10. Screen 7 of the
  // history is thus what the user sees right after the save. The number is taken while scripting;
  // the screen itself exists only after run().
  const std::size_t menu = mark();
  leave_screen();
  run();

  EXPECT_TRUE(shows(menu, "1. Maintain Existing Exercise Lists.")) << all_text(menu);
  EXPECT_FALSE(shows(menu, "Delete Verification.")) << "nothing was deleted";
  // The list is in order of personal number, so giving RUNNING no. 4 sends it from position 0 to
  // position 2 and the other two move up by one. The three entries and 12 zero ones make the 15 of
  // the list.
  EXPECT_EQ(describe(saved_aerobic_bytes(), store::aerobic_list_entry_size),
            "2 CYCLING/32 | 3 SWIMMING/33 | 4 RUNNING/31 | +12 zero");
  expect_position(0, 1, "CYCLING");
  expect_position(1, 2, "SWIMMING");
  expect_position(2, 0, "RUNNING");
  // Chart 1 showed RUNNING and still does, at its new position.
  const store::MasterImage master = saved();
  // The items follow the exercises: RUNNING from 0 to 2, CYCLING from 1 to 0, SWIMMING from 2 to
  // 1. The high step checked below shows that the rest of the slot survives.
  EXPECT_EQ(store::chart_def(master, 1).param(0).item(), 2);
  EXPECT_EQ(store::chart_def(master, 2).param(0).item(), 0);
  EXPECT_EQ(store::chart_def(master, 3).param(0).item(), 1);
  EXPECT_EQ(store::chart_def(master, 1).param(0).high_step(), 3);
  const std::vector<std::uint8_t> moved_ledger = read_bytes(path("imports.txt"));
  EXPECT_EQ(std::string(moved_ledger.begin(), moved_ledger.end()),
            "norbix imports 1\n1991-03-08T07:00:00Z\t3\trunning\t/r.gpx\n"
            "1991-03-09T07:00:00Z\t1\tride\t/c.tcx\n");

  // The images are the files: the month held moved with them.
  EXPECT_EQ(program.pty.bytes, master.bytes);
  // If the month in memory kept the old order, a later save of it would undo the move in f1.dat.
  EXPECT_EQ(program.pte.bytes, saved_month(0).bytes);

  // The files as they were are kept together in one dated folder.
  const std::vector<fs::path> folders = previous_folders();
  // ASSERT, because folders[0] is read next and would be out of range on an empty list.
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(read_bytes(folders[0] / "fty.dat"),
            std::vector<std::uint8_t>(old_master.bytes.begin(), old_master.bytes.end()));
  for (std::size_t f = 0; f < kFiles; ++f) {
    EXPECT_EQ(read_bytes(folders[0] / month_file(f)), old_files[f]) << month_file(f);
  }
  EXPECT_EQ(read_bytes(folders[0] / "imports.txt"),
            std::vector<std::uint8_t>(ledger.begin(), ledger.end()));
  EXPECT_FALSE(fs::exists(path(records::kJournalFileName)));
  EXPECT_TRUE(temporary_files(dir.path()).empty());
}

struct DeleteCase {
  const char* what;
  char menu_line;      // '1' maintenance, '2' master selection
  const char* typed;   // into CYCLING's number (the first master row's)
  bool replace;        // "REPLACE THE EXISTING NO." at "Verify the no. entered."
  const char* names;   // the confirmation's sentence
  const char* answer;  // typed at the confirmation ("" = Esc)
  // After "2. YES DELETE": the list, where positions 0..2 take their values
  // from, and the charts (1..3: RUNNING's, CYCLING's, SWIMMING's) cleared.
  const char* list_after;
  // The index is the new position and the value the old one. {0, 2, kNone} says that RUNNING
  // stays, SWIMMING moves from 2 to 1 and position 2 is left empty. Cases that back out leave this
  // empty, as the test returns before reading it.
  std::vector<int> sources;
  // Chart numbers count from 1, unlike the positions in `sources`: chart c belongs to old position
  // c - 1.
  std::vector<int> cleared_charts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeleteCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.what;
}

class DeleteValues : public MovedListSaveTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteValues, AreNamedFirstAndGoOnlyWhenTheUserSaysSo) {
  const DeleteCase& c = GetParam();
  seed_log();
  open_form(c.menu_line, '1');
  if (c.menu_line == '1') keys({keys::kEnter, keys::kEnter});  // to CYCLING's number
  type(c.typed);
  keys({keys::kEnter});
  // The 3 typed for CYCLING is already SWIMMING's, so Enter brings up a question, which has to be
  // answered before F10 can ask for the save.
  if (c.replace) keys({keys::kDown, keys::kDown, keys::kEnter});
  keys({keys::kF10});
  const std::size_t popup = mark();
  if (*c.answer != 0) {
    type(c.answer);
    keys({keys::kEnter});
  } else {
    keys({keys::kEsc});
  }
  // Marked after the branch because the answers differ in length: a digit and Enter are two keys,
  // Esc is one.
  const std::size_t menu = mark();
  leave_screen();
  run();

  EXPECT_TRUE(shows(popup, "Delete Verification.")) << all_text(popup);
  EXPECT_TRUE(shows(popup, c.names)) << all_text(popup);
  EXPECT_TRUE(shows(popup, "1. NO")) << all_text(popup);
  EXPECT_TRUE(shows(popup, "2. YES DELETE")) << all_text(popup);
  EXPECT_TRUE(shows(popup, "The files as they are now are kept in previous/")) << all_text(popup);
  EXPECT_TRUE(shows(menu, "1. Maintain Existing Exercise Lists.")) << all_text(menu);

  // Esc and "1" must have the same effect. The return is needed as well: these cases have no
  // sources, and the loop below would index an empty vector.
  if (std::string(c.answer) != "2") {
    // Backed out: the list as it was before the form, nothing written.
    EXPECT_EQ(saved().bytes, old_master.bytes);
    EXPECT_EQ(program.pty.bytes, old_master.bytes);
    EXPECT_EQ(files_now(), old_files);
    EXPECT_TRUE(previous_folders().empty());
    return;
  }
  EXPECT_EQ(describe(saved_aerobic_bytes(), store::aerobic_list_entry_size), c.list_after);
  for (int n = 0; n < 3; ++n) expect_position(n, c.sources[static_cast<std::size_t>(n)], c.what);
  const store::MasterImage master = saved();
  for (int chart = 1; chart <= 3; ++chart) {
    const store::ConstChartParam slot =
        store::chart_def(master, static_cast<std::size_t>(chart)).param(0);
    const bool cleared = std::find(c.cleared_charts.begin(), c.cleared_charts.end(), chart) !=
                         c.cleared_charts.end();
    if (cleared) {
      // The whole slot must be zero, not just the item, since item 0 is also the valid position of
      // the first exercise.
      for (const std::uint8_t b : slot.bytes()) EXPECT_EQ(b, 0) << "chart " << chart;
    } else {
      // Looks up the new position from the old one. With sources {0, 2, kNone}, chart 3 stood for
      // old position 2, which is found at index 1, so its item must now be 1. The ASSERT catches a
      // case that neither clears a chart nor gives its exercise a place.
      const auto to = std::find(c.sources.begin(), c.sources.end(), chart - 1);
      ASSERT_NE(to, c.sources.end());
      EXPECT_EQ(slot.item(), to - c.sources.begin()) << "chart " << chart;
    }
  }
  EXPECT_EQ(program.pty.bytes, master.bytes);
  EXPECT_EQ(program.pte.bytes, saved_month(0).bytes);
  ASSERT_EQ(previous_folders().size(), 1u);
}

// expect_position() recognises "no source" by its sign, so this value has to be negative.
constexpr int kNone = records::kNoSource;

// In the replace case SWIMMING loses its place to CYCLING: CYCLING keeps position 1 and its
// values, position 2 becomes empty and chart 3 is cleared. A master selection builds the list
// anew, so all three old exercises are named and lose their values, even though the new entry sits
// at position 0 where RUNNING was.
INSTANTIATE_TEST_SUITE_P(
    Lists, DeleteValues,
    ::testing::Values(DeleteCase{"CYCLING removed, Esc",
                                 '1',
                                 "0",
                                 false,
                                 "Values of CYCLING will be deleted.",
                                 "",
                                 "",
                                 {},
                                 {}},
                      DeleteCase{"CYCLING removed, 1. NO",
                                 '1',
                                 "0",
                                 false,
                                 "Values of CYCLING will be deleted.",
                                 "1",
                                 "",
                                 {},
                                 {}},
                      DeleteCase{"CYCLING removed, 2. YES DELETE",
                                 '1',
                                 "0",
                                 false,
                                 "Values of CYCLING will be deleted.",
                                 "2",
                                 "1 RUNNING/31 | 3 SWIMMING/33 | +13 zero",
                                 {0, 2, kNone},
                                 {2}},
                      DeleteCase{"CYCLING takes no. 3 with REPLACE THE EXISTING NO.",
                                 '1',
                                 "3",
                                 true,
                                 "Values of SWIMMING will be deleted.",
                                 "2",
                                 "1 RUNNING/31 | 3 CYCLING/32 | +13 zero",
                                 {0, 1, kNone},
                                 {3}},
                      DeleteCase{"a master selection, Esc",
                                 '2',
                                 "1",
                                 false,
                                 "Values of RUNNING, CYCLING, SWIMMING will be deleted.",
                                 "",
                                 "",
                                 {},
                                 {}},
                      DeleteCase{"a master selection, 2. YES DELETE",
                                 '2',
                                 "1",
                                 false,
                                 "Values of RUNNING, CYCLING, SWIMMING will be deleted.",
                                 "2",
                                 "1 AEROBIC 1/1 | +14 zero",
                                 {kNone, kNone, kNone},
                                 {1, 2, 3}}));

// Values belong to a position, not to a name. A new name moves nothing, so there is no
// confirmation to answer, no journal and no copy in previous/.
TEST_F(MovedListSaveTest, NamesEditedOnlySaveFtyDatAloneAsBefore) {
  seed_log();
  open_form('1', '1');
  keys({keys::kEnter, keys::kF2});  // RUNNING's name
  type("JOGGING");
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_EQ(describe(saved_aerobic_bytes(), store::aerobic_list_entry_size),
            "1 JOGGING/31 | 2 CYCLING/32 | 3 SWIMMING/33 | +12 zero");
  EXPECT_EQ(files_now(), old_files);
  EXPECT_TRUE(previous_folders().empty());
  for (const std::string& entry : files.log()) {
    // The search is for a part of the entry, so it would also find a temporary file such as
    // .f1.dat.tmp.
    EXPECT_EQ(entry.find("f1.dat"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("journal"), std::string::npos) << entry;
  }
  expect_position(0, 0, "JOGGING");
}

// Nothing is left half done: a month that cannot be saved first, a monthly
// file that cannot be read, or a change that fails in the middle each leave
// every file and both images as they were, and say so.
struct FailureCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything and get all they
  // change through the arguments.
  void (*arrange)(FaultyFileSystem&, Program&, const fs::path& dir);
  // What the user answers at the file pop-up before ours ("" = none).
  const char* file_popup_answer;
  const char* told;  // in our pop-up; nullptr: the error box ends the screen
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.what;
}

class MoveFailure : public MovedListSaveTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MoveFailure, LeavesEveryFileAndTheImagesAsTheyWere) {
  const FailureCase& c = GetParam();
  seed_log();
  // Runs after seed_log(), since one case cuts a seeded file short. The snapshot is then taken
  // again: "as they were" means the files with the damage already in place.
  c.arrange(files, program, dir.path());
  old_files = files_now();
  const store::MonthlyImage held = program.pte;
  open_form('1', '1');
  type("4");
  keys({keys::kEnter, keys::kF10});
  const std::size_t file_popup = mark();
  if (*c.file_popup_answer != 0) {
    type(c.file_popup_answer);
    keys({keys::kEnter});
  }
  // Where no file pop-up is expected, nothing was pushed since file_popup was marked, and both
  // marks name the same screen.
  const std::size_t popup = mark();
  keys({c.told != nullptr ? keys::kEnter : Key{'x'}});  // GO BACK, or a key for the box
  // After the error box the screen has ended. Keys for the menu would stay unread, and run() would
  // report them as left over.
  if (c.told != nullptr) leave_screen();
  run();

  if (*c.file_popup_answer != 0) {
    EXPECT_TRUE(shows(file_popup, "1. TRY AGAIN")) << all_text(file_popup);
  }
  if (c.told != nullptr) {
    EXPECT_TRUE(shows(popup, "The list stays as it was.")) << all_text(popup);
    EXPECT_TRUE(shows(popup, c.told)) << all_text(popup);
  } else {
    EXPECT_TRUE(shows(popup, "Error-Writing Disk Files!")) << all_text(popup);
    EXPECT_TRUE(shows(popup, "Error code 125")) << all_text(popup);
  }
  EXPECT_EQ(saved().bytes, old_master.bytes);
  EXPECT_EQ(program.pty.bytes, old_master.bytes);
  EXPECT_EQ(program.pte.bytes, held.bytes);
  EXPECT_EQ(files_now(), old_files);
  EXPECT_FALSE(fs::exists(path(records::kJournalFileName)));
  EXPECT_TRUE(temporary_files(dir.path()).empty());
  // A failed attempt may leave its folder behind, but no copies in it. This is looser than backing
  // out at the confirmation, where no folder may exist at all.
  for (const fs::path& folder : previous_folders()) {
    EXPECT_TRUE(fs::is_empty(folder)) << folder;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MoveFailure,
    ::testing::Values(FailureCase{"the month held cannot be saved first, 2. CONTINUE",
                                  [](FaultyFileSystem& f, Program& p, const fs::path&) {
                                    // Marks the month in memory as changed, so it has to be saved
                                    // before the move can start from f1.dat. That earlier save is
                                    // the write that fails here, and the move is never begun.
                                    p.monthly_unsaved = true;
                                    f.fail(FsOp::kWrite, ENOSPC, {".f1.dat.tmp", 0, -1});
                                  },
                                  "2", "is not saved yet."},
                      FailureCase{"f3.dat cannot be read",
                                  [](FaultyFileSystem& f, Program&, const fs::path&) {
                                    f.fail(FsOp::kRead, EIO, {"f3.dat"});
                                  },
                                  "", "Input/output error"},
                      FailureCase{"f3.dat cut short",
                                  [](FaultyFileSystem&, Program&, const fs::path& d) {
                                    // This shortens the real file and does not simulate an error,
                                    // so reading succeeds and only the length tells that the month
                                    // is incomplete.
                                    fs::resize_file(d / "f3.dat", 5000);
                                  },
                                  "", "Only 5000 of 60264 bytes"},
                      FailureCase{"f2.dat cannot take its new contents, 2. CONTINUE",
                                  [](FaultyFileSystem& f, Program&, const fs::path&) {
                                    // The rename is the step that puts the new contents in place,
                                    // so any file already replaced by then has to get its old
                                    // contents back.
                                    f.fail(FsOp::kRename, EIO, {"f2.dat"});
                                  },
                                  "2", "could not be written"},
                      FailureCase{"the disk is full for the new fty.dat, 2. CONTINUE",
                                  [](FaultyFileSystem& f, Program&, const fs::path&) {
                                    // Fails earlier than a rename would: the temporary file cannot
                                    // be filled, so fty.dat itself has not been touched.
                                    f.fail(FsOp::kWrite, ENOSPC, {".fty.dat.tmp"});
                                  },
                                  "2", "could not be written"},
                      FailureCase{"f4.dat cannot take its new contents, 3. ABORT",
                                  [](FaultyFileSystem& f, Program&, const fs::path&) {
                                    // ABORT ends the screen with the error box, yet the files and
                                    // images must be restored just as after CONTINUE.
                                    f.fail(FsOp::kRename, EIO, {"f4.dat"});
                                  },
                                  "3", nullptr}));

TEST_F(MovedListSaveTest, AFailedWriteTriedAgainMovesTheValues) {
  seed_log();
  // The fault must not strike again on the second attempt, as the test expects TRY AGAIN to
  // succeed with the same file.
  files.fail(FsOp::kRename, EIO, {"f3.dat"});
  open_form('1', '1');
  type("4");
  keys({keys::kEnter, keys::kF10});
  const std::size_t popup = mark();
  type("1");  // 1. TRY AGAIN
  keys({keys::kEnter});
  leave_screen();
  run();

  EXPECT_TRUE(shows(popup, "Error writing to file.")) << all_text(popup);
  EXPECT_TRUE(shows(popup, "Problem is with the Monthly Data File.")) << all_text(popup);
  expect_position(2, 0, "RUNNING");
  // Two attempts still leave a single folder, and its f3.dat is the one from before the first
  // attempt, old_files[2].
  ASSERT_EQ(previous_folders().size(), 1u);
  EXPECT_EQ(read_bytes(previous_folders()[0] / "f3.dat"), old_files[2]);
}

TEST(DeletedValuesText, BreaksTheNamesIntoLinesAfterTheirCommas) {
  EXPECT_EQ(deleted_values_text({"RUNNING"}, 76), "Values of RUNNING will be deleted.");
  EXPECT_EQ(deleted_values_text({"RUNNING", "SWIMMING"}, 76),
            "Values of RUNNING, SWIMMING will be deleted.");
  const std::vector<std::string> names = {"SWIMMING - FREESTYLE", "CYCLING - ROAD",
                                          "ROWING MACHINE", "WALKING - TREADMILL", "CAF\x82"};
  // The limit is 40 columns. The first line has 31, and " CYCLING - ROAD," would make it 47. In
  // the third, CAFé alone would fit after the 20 columns there, but the closing words stay with
  // the last name and would bring it to 42. The byte \x82 in the name comes out as é.
  EXPECT_EQ(deleted_values_text(names, 40),
            "Values of SWIMMING - FREESTYLE,\n"
            "CYCLING - ROAD, ROWING MACHINE,\n"
            "WALKING - TREADMILL,\n"
            "CAFé will be deleted.");
}

}  // namespace
}  // namespace norbix::testing
