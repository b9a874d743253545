#include "shell/select_entry_date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "shell/program_fixture.h"
#include "store/dates.h"

namespace norbix::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string monthly(int i) {
  return "f" + std::to_string(i) + ".dat";
}
// A monthly file whose every byte is `byte`, so a load shows which file it read.
Bytes filled(int byte) {
  return Bytes(store::esize, static_cast<std::uint8_t>(byte));
}

class EntryDateTest : public ProgramTest {
 protected:
  EntryDateTest() { main = open_main_window(); }

  // The data files of a user whose newest month is that of `newest`: fty.dat
  // as created, f1.dat .. f4.dat holding bytes 1 .. 4.  The entry date is
  // `entry_date`, as start-up leaves it; no monthly file is loaded.
  void files_for(const char* newest, const char* entry_date) {
    program->pty = master_starting(newest);
    put_master_file(program->pty);
    for (int i = 1; i <= 4; ++i) write_bytes(data_file(monthly(i)), filled(i));
    program->actfile = kNoFile;
    program->sldatef = entry_date;
    store::scan_date(entry_date, program->sel_month, program->sel_day, program->sel_year);
  }
  // As if month `k` had been selected before and data entered into it.
  void loaded(int k, int byte) {
    program->actfile = static_cast<std::int16_t>(k);
    program->pte.bytes.fill(static_cast<std::uint8_t>(byte));
  }

  EntryDateChoice select(std::initializer_list<Key> keys) {
    term.push(keys);
    return select_entry_date(*program, 4, kProgramDrive);
  }
  // Types a date into the field (over the one shown) and accepts it.
  EntryDateChoice select_date(const char* digits, std::initializer_list<Key> then = {}) {
    term.type(digits);
    term.push(keys::kEnter);
    term.push(then);
    return select_entry_date(*program, 4, kProgramDrive);
  }
  // The status the program ended with, or -1 when it did not end.
  int end_status(const std::function<void()>& run) {
    try {
      run();
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return -1;
  }

  Bytes image() const { return Bytes(program->pte.bytes.begin(), program->pte.bytes.end()); }
  store::MasterImage master_on_disk() const {
    store::MasterImage m;
    const Bytes b = file_bytes("fty.dat");
    std::copy_n(b.begin(), std::min(b.size(), m.bytes.size()), m.bytes.begin());
    return m;
  }
  // "MMM yy" of month summaries 0..3 of the master file on disk.
  std::vector<std::string> months_on_disk() const {
    const store::MasterImage m = master_on_disk();
    std::vector<std::string> out;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto s = store::month_summary(m, k);
      out.push_back(s.month_name() + " " + std::to_string(s.year()));
    }
    return out;
  }
  // The files replaced on disk (each save ends with a rename), in order.
  std::vector<std::string> files_saved() const {
    std::vector<std::string> out;
    for (const std::string& e : files.log()) {
      // Not the old files' backups, which a change keeps until it is made.
      if (e.rfind("rename ", 0) == 0 && e.rfind("rename .", 0) != 0) out.push_back(e.substr(7));
    }
    return out;
  }
  std::vector<std::string> files_read() const {
    std::vector<std::string> out;
    for (const std::string& e : files.log()) {
      if (e.rfind("read ", 0) == 0 && (out.empty() || out.back() != e.substr(5))) {
        out.push_back(e.substr(5));
      }
    }
    return out;
  }
  // How often the date screen was drawn, by its first line.
  int date_screens_seen() const {
    int n = 0;
    bool shown = false;
    for (const ScreenBuffer& s : seen()) {
      const bool now = s.row_text(6, 19, 43) == "SELECT THE DATE YOU WANT TO ENTER DATA FOR.";
      if (now && !shown) ++n;
      shown = now;
    }
    return n;
  }

  WindowId main = -1;
};

TEST_F(EntryDateTest, TheDateScreen) {
  files_for("01/01/90", "01/15/90");
  std::vector<bool> cursor_shown;
  term.on_key_request = [&](HeadlessTerminal& t) { cursor_shown.push_back(t.cursor().visible); };
  EXPECT_EQ(select({keys::kEsc, keys::kEnter}), EntryDateChoice::kLeft);
  ASSERT_GE(seen().size(), 1u);
  EXPECT_TRUE(cursor_shown.at(0));
  const ScreenBuffer& s = seen()[0];
  // The window's inside is at screen row 1, column 1; the texts at column 6.
  EXPECT_EQ(screen_rows(s, 6, 17, 7, 66),
            (Lines{
                "            SELECT THE DATE YOU WANT TO ENTER DATA FOR.           ",
                "                                                                  ",
                "   You are allowed to update the current month, or any of the     ",
                "   three (3) previous months. Or, if you have missed several      ",
                "   months, you are allowed to skip up to 3 months at a time.      ",
                "              Date data last saved:  01/01/90                     ",
                "                    Data Entry Date: 01/15/90                     ",
                "           Press the -ENTER- key if the date is correct.          ",
                "                              - or -                              ",
                "         Enter the correct date, and press the -ENTER- KEY.       ",
                "                              - or -                              ",
                "           When finished entering data, press -ESC- key.          ",
            }));
  const auto marks = [&](int row) {
    return colour_marks(s, kit, row, 7, 66, {{3, 't'}, {16, 'H'}, {7, 'd'}, {1, 'w'}});
  };
  EXPECT_EQ(marks(6), std::string(66, 't'));
  EXPECT_EQ(marks(7), std::string(66, 'H'));
  EXPECT_EQ(marks(10), std::string(66, 'H'));
  EXPECT_EQ(marks(11), std::string(37, 't') + std::string(8, 'd') + std::string(21, 't'));
  EXPECT_EQ(marks(13), std::string(66, 't'));
  EXPECT_EQ(marks(17), std::string(66, 't'));
  EXPECT_EQ(s.row_text(12, 27, 16), "Data Entry Date:");
  // The active months, oldest on the left.
  EXPECT_EQ(s.row_text(22, 20, 39), "  Your four (4) Active Monthly Files.  ");
  EXPECT_EQ(s.row_text(23, 24, 32), " OCT 89  NOV 89  DEC 89  JAN 90 ");
  // The border.
  EXPECT_EQ(s.row_text(0, 0, 3), "╔══");
  EXPECT_EQ(s.attr_at(0, 0), kit.attr_of(13));
}

TEST_F(EntryDateTest, AMonthBackLoadsItsFile) {
  files_for("01/01/90", "01/15/90");
  EXPECT_EQ(select_date("111589"), EntryDateChoice::kEnterData);
  EXPECT_EQ(program->actfile, 2);
  EXPECT_EQ(image(), filled(3));
  EXPECT_EQ(program->sldatef, "11/15/89");
  EXPECT_EQ((std::vector<int>{program->sel_month, program->sel_day, program->sel_year}),
            (std::vector<int>{11, 15, 89}));
  // Nothing was loaded before, so nothing was saved.
  EXPECT_TRUE(files_saved().empty());
  // The window is gone and the caller's window is current again.
  EXPECT_EQ(kit.current_window(), main);
  EXPECT_EQ(kit.compose().row_text(6, 19, 43), std::string(43, ' '));
  EXPECT_FALSE(kit.cursor_visible());
}

TEST_F(EntryDateTest, ChangingMonthSavesTheLoadedOneFirst) {
  files_for("01/01/90", "01/20/90");
  loaded(0, 0xAA);
  EXPECT_EQ(select_date("120589"), EntryDateChoice::kEnterData);
  EXPECT_EQ(file_bytes("f1.dat"), filled(0xAA));
  EXPECT_EQ(store::master_fields(master_on_disk()).last_saved_date(), "01/20/90");
  EXPECT_EQ(files_saved(), (std::vector<std::string>{"f1.dat", "fty.dat"}));
  // Read after both saves.
  const std::vector<std::string>& log = files.log();
  const auto last = [&](const std::string& e) { return std::find(log.rbegin(), log.rend(), e); };
  EXPECT_LT(last("read f2.dat"), last("rename fty.dat"));
  EXPECT_EQ(program->actfile, 1);
  EXPECT_EQ(image(), filled(2));
}

// A month whose file was not read whole is not loaded: the user is told,
// the date screen comes back with no month held, and leaving saves nothing
// over the file.  An empty file (one just made) is whole.
TEST_F(EntryDateTest, AMonthNotReadWholeIsNotLoadedAndNothingIsSavedOverIt) {
  const struct {
    const char* what;
    std::function<void(FaultyFileSystem&, const std::filesystem::path& f2)> damage;
    std::vector<Key> read_answer;  // at the read pop-up, when there is one
    const char* note;
  } cases[] = {
      {"a read that fails, 2. CONTINUE",
       [](FaultyFileSystem& f, const std::filesystem::path&) {
         f.fail(FsOp::kRead, EIO, {.file = "f2.dat", .times = -1});
       },
       {'2', keys::kEnter},
       "Input/output error: "},
      {"a read that fails, Esc",
       [](FaultyFileSystem& f, const std::filesystem::path&) {
         f.fail(FsOp::kRead, EIO, {.file = "f2.dat", .times = -1});
       },
       {keys::kEsc},
       "Input/output error: "},
      {"a file cut short",
       [](FaultyFileSystem&, const std::filesystem::path& f2) { write_bytes(f2, Bytes(1944, 2)); },
       {},
       "Only 1944 of 60264 bytes: "},
      {"a sparse file of a gigabyte",
       [](FaultyFileSystem&, const std::filesystem::path& f2) {
         std::filesystem::resize_file(f2, 1ull << 30);
       },
       {},
       "1073741824 bytes, not 60264: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files_for("01/01/90", "01/20/90");
    c.damage(files, data_file("f2.dat"));
    // The gigabyte is not read in: its size tells that it was left alone.
    const std::uintmax_t size_before = std::filesystem::file_size(data_file("f2.dat"));
    const Bytes before = size_before < (1u << 20) ? file_bytes("f2.dat") : Bytes{};
    const Bytes master_before = file_bytes("fty.dat");
    term.type("120589");
    term.push(keys::kEnter);
    for (const Key k : c.read_answer) term.push(k);
    term.push({'3', keys::kEnter});  // 3. GO BACK
    term.push({keys::kEsc, keys::kEnter});
    EXPECT_EQ(select_entry_date(*program, 4, kProgramDrive), EntryDateChoice::kLeft);
    EXPECT_EQ(term.keys_left(), 0u);
    std::string box;  // the last one seen: the screens of earlier cases come first
    for (const ScreenBuffer& screen : seen()) {
      std::string all;
      for (int row = 0; row < 25; ++row) all += screen.row_text(row) + "\n";
      if (all.find("f2.dat could not be read whole; it is not loaded.") != std::string::npos) {
        box = all;
      }
    }
    ASSERT_FALSE(box.empty());
    EXPECT_NE(box.find(c.note), std::string::npos) << box;
    EXPECT_NE(box.find("2. REPLACE f2.dat"), std::string::npos) << box;
    EXPECT_EQ(program->actfile, kNoFile);
    EXPECT_EQ(image(), Bytes(store::esize, 0));
    files.heal();
    EXPECT_EQ(std::filesystem::file_size(data_file("f2.dat")), size_before);
    if (size_before < (1u << 20)) {
      EXPECT_TRUE(file_bytes("f2.dat") == before);
    }
    EXPECT_EQ(file_bytes("fty.dat"), master_before);
    EXPECT_TRUE(files_saved().empty());
  }
}

// "2. REPLACE f2.dat" keeps the old bytes aside under a dated name and
// starts the month empty; that month is then saved as any other.
TEST_F(EntryDateTest, ReplacingAFileNotReadWholeKeepsItsBytesAside) {
  files_for("01/01/90", "01/20/90");
  write_bytes(data_file("f2.dat"), Bytes(1944, 2));
  term.type("120589");
  term.push({keys::kEnter, '2', keys::kEnter});
  EXPECT_EQ(select_entry_date(*program, 4, kProgramDrive), EntryDateChoice::kEnterData);
  EXPECT_EQ(program->actfile, 1);
  EXPECT_EQ(image(), Bytes(store::esize, 0));
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(data.path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("f2.dat.", 0) == 0) kept.push_back(name);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].size(), std::string("f2.dat.2027-01-05T10-32-00.damaged").size());
  EXPECT_EQ(file_bytes(kept[0]), Bytes(1944, 2));
  EXPECT_TRUE(file_bytes("f2.dat").empty());
  term.push({keys::kEsc, keys::kEnter});
  EXPECT_EQ(select_entry_date(*program, 4, kProgramDrive), EntryDateChoice::kLeft);
  EXPECT_EQ(file_bytes("f2.dat"), Bytes(store::esize, 0));
}

TEST_F(EntryDateTest, ADateInTheLoadedMonthLoadsNothing) {
  const struct {
    const char* date;
    int loaded;
  } cases[] = {{"013190", 0}, {"110289", 2}};
  for (const auto& c : cases) {
    files_for("01/01/90", "01/15/90");
    loaded(c.loaded, 0xAA);
    EXPECT_EQ(select_date(c.date), EntryDateChoice::kEnterData) << c.date;
    EXPECT_EQ(program->actfile, c.loaded);
    EXPECT_EQ(image(), filled(0xAA));
    EXPECT_TRUE(files_saved().empty()) << c.date;
    EXPECT_TRUE(files_read().empty()) << c.date;
  }
}

TEST_F(EntryDateTest, APredatingDateIsRefusedWithTheExplanation) {
  files_for("01/01/90", "01/15/90");
  EXPECT_EQ(select_date("090189", {'x', keys::kEsc, keys::kEnter}), EntryDateChoice::kLeft);
  const ScreenBuffer* message = first_seen(9, 20, "You have selected a date for Data Entry which");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(screen_rows(*message, 9, 14, 20, 45),
            (Lines{
                "You have selected a date for Data Entry which",
                "predates your current files. This means the  ",
                "date you entered is older than your earliest ",
                "active monthly file.                         ",
                "                                             ",
                "Press ANY KEY to return for correction.      ",
            }));
  // The date screen comes back showing the date for correction.
  EXPECT_EQ(date_screens_seen(), 2);
  ASSERT_GE(seen().size(), 2u);
  EXPECT_EQ(seen()[seen().size() - 2].row_text(12, 44, 8), "09/01/89");
  EXPECT_EQ(program->actfile, kNoFile);
  EXPECT_TRUE(files_read().empty());
  EXPECT_TRUE(files_saved().empty());
}

TEST_F(EntryDateTest, DatesTooFarAheadOrBackAreRefused) {
  const struct {
    const char* newest;
    const char* date;
    bool explained;
  } cases[] = {
      {"01/01/90", "050190", false},  // 4 months ahead
      {"11/01/89", "010391", false},  // 14 months ahead
      {"11/01/89", "100187", true},   // 25 months back
      {"11/01/89", "070189", true},   // 4 months back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const std::size_t from = seen().size();
    files_for(c.newest, "11/15/89");
    if (c.explained) {
      EXPECT_EQ(select_date(c.date, {'x', keys::kEsc, keys::kEnter}), EntryDateChoice::kLeft);
    } else {
      EXPECT_EQ(select_date(c.date, {keys::kEsc, keys::kEnter}), EntryDateChoice::kLeft);
    }
    EXPECT_EQ(term.keys_left(), 0u);
    bool explanation = false;
    for (std::size_t i = from; i < seen().size(); ++i) {
      explanation = explanation || seen()[i].row_text(12, 20, 20) == "active monthly file.";
    }
    EXPECT_EQ(explanation, c.explained);
    EXPECT_EQ(store::master_fields(program->pty).current_month(),
              store::master_fields(master_on_disk()).current_month());
    EXPECT_TRUE(files_read().empty());
    EXPECT_TRUE(files_saved().empty());
  }
}

TEST_F(EntryDateTest, EscThenEscGoesBackIntoTheField) {
  files_for("01/01/90", "01/15/90");
  EXPECT_EQ(select({keys::kEsc, keys::kEsc, keys::kEnter}), EntryDateChoice::kEnterData);
  const ScreenBuffer* box = first_seen(11, 16, "Press  ENTER  to Exit and Save the Data Entered!");
  ASSERT_NE(box, nullptr);
  // Back in the field, Enter took the date shown: the newest month.
  EXPECT_EQ(program->actfile, 0);
  EXPECT_EQ(image(), filled(1));
}

TEST_F(EntryDateTest, LeavingSavesOnlyWhatWasLoaded) {
  files_for("01/01/90", "11/20/89");
  EXPECT_EQ(select({keys::kEsc, keys::kEnter}), EntryDateChoice::kLeft);
  EXPECT_TRUE(files_saved().empty());
  EXPECT_TRUE(files_read().empty());

  loaded(2, 0xAA);
  EXPECT_EQ(select({keys::kEsc, keys::kEnter}), EntryDateChoice::kLeft);
  EXPECT_EQ(files_saved(), (std::vector<std::string>{"f3.dat", "fty.dat"}));
  EXPECT_EQ(file_bytes("f3.dat"), filled(0xAA));
  store::MasterImage expected = program->pty;
  store::master_fields(expected).set_last_saved_date("11/20/89");
  EXPECT_EQ(file_bytes("fty.dat"), bytes_of(expected));
  EXPECT_EQ(program->actfile, 2);  // stays set for EXIT to write the master file
  EXPECT_EQ(kit.current_window(), main);
}

TEST_F(EntryDateTest, ARefusedDateIsNotTakenAsTheDateSaved) {
  files_for("01/01/90", "01/20/90");
  loaded(0, 0xAA);
  EXPECT_EQ(select_date("090189", {'x', keys::kEsc, keys::kEnter}), EntryDateChoice::kLeft);
  EXPECT_EQ(store::master_fields(master_on_disk()).last_saved_date(), "01/20/90");
}

TEST_F(EntryDateTest, RollOverByThreeMonths) {
  files_for("12/01/89", "12/20/89");
  {
    store::MonthSummary dec = store::month_summary(program->pty, 0);
    dec.set_reserved_1608(0x11223344);
    dec.set_reserved_1616(0x55667788);
    store::month_summary(program->pty, 1).set_month_name("NOV");  // as created
    put_master_file(program->pty);
  }
  const store::MasterImage before = program->pty;
  EXPECT_EQ(select_date("030290", {keys::kEnter}), EntryDateChoice::kEnterData);

  // The warning, with the pop-up over it.
  const ScreenBuffer* warning = first_seen(5, 6, std::string(26, ' ') + "IMPORTANT");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(screen_rows(*warning, 5, 16, 6, 66),
            (Lines{
                "                          IMPORTANT                               ",
                "  It is NORMAL for Norbix to keep all raw data entered for the    ",
                "  current month, plus the 3 previous months, as well as, monthly  ",
                "  averages and cumulative totals for the past 24 months. Anytime  ",
                "  there is a change of months (from the last time data was        ",
                "  entered), the program will automatically discard data that is   ",
                "  out of date. For example, if the new month were December 91,    ",
                "  the program would automatically discard all raw data prior to   ",
                "  September 91, as well as, averages and cumulative data prior    ",
                "  to December 89.                                                 ",
                "  Consequently, if you desire to review any data before it is     ",
                "  deleted, please do so before updating.                          ",
            }));
  EXPECT_EQ(warning->attr_at(5, 6), kit.attr_of(3));
  EXPECT_EQ(warning->attr_at(6, 6), kit.attr_of(16));
  EXPECT_EQ(screen_rows(*warning, 18, 24, 15, 35), (Lines{
                                                       "╔═════════════════════════════════╗",
                                                       "║ UPDATE FILES                    ║",
                                                       "║ NO                              ║",
                                                       "║─────────────────────────────────║",
                                                       "║ Ready to move on!               ║",
                                                       "╚═════════════════════════════════╝",
                                                       "═══════════════════════════════════",
                                                   }));
  EXPECT_EQ(warning->attr_at(19, 17), kit.attr_of(14));
  EXPECT_EQ(warning->attr_at(20, 17), kit.attr_of(6));

  // The months that leave are kept in the history first, oldest first;
  // then their files are reused, one new month at a time.
  EXPECT_EQ(files_saved(),
            (std::vector<std::string>{"1989-09.fty.dat", "1989-09.dat", "1989-10.fty.dat",
                                      "1989-10.dat", "1989-11.fty.dat", "1989-11.dat", "f4.dat",
                                      "f3.dat", "f2.dat", "fty.dat"}));
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(file_bytes(monthly(i)), filled(0)) << i;
  EXPECT_EQ(file_bytes("f1.dat"), filled(1));  // DEC 89 stays
  EXPECT_EQ(months_on_disk(), (std::vector<std::string>{"MAR 90", "FEB 90", "JAN 90", "DEC 89"}));

  const store::MasterImage disk = master_on_disk();
  const store::ConstMasterFields m = store::master_fields(disk);
  EXPECT_EQ((std::vector<int>{m.current_month(), m.current_year()}), (std::vector<int>{3, 90}));
  EXPECT_EQ((std::vector<std::string>{m.monthly_file_name(0), m.monthly_file_name(1),
                                      m.monthly_file_name(2), m.monthly_file_name(3)}),
            (std::vector<std::string>{"f2.dat", "f3.dat", "f4.dat", "f1.dat"}));
  EXPECT_EQ(m.last_saved_date(), "12/20/89");
  for (std::size_t k = 0; k < 3; ++k) {
    const auto s = store::month_summary(disk, k);
    EXPECT_EQ(s.days_in_month(), (std::vector<int>{31, 29, 31})[k]) << k;
    EXPECT_EQ(s.reserved_1608(), 0x11223344u) << k;
    EXPECT_EQ(s.reserved_1616(), 0x55667788u) << k;
  }
  // The older summaries moved three places; the last three fell off.
  for (std::size_t k = 3; k < 24; ++k) {
    const auto moved = store::month_summary(disk, k).bytes();
    const auto was = store::month_summary(before, k - 3).bytes();
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), was.begin())) << k;
  }
  EXPECT_EQ(disk.bytes, program->pty.bytes);
  EXPECT_EQ(program->actfile, 0);
  EXPECT_EQ(image(), filled(0));
}

TEST_F(EntryDateTest, RollOverSavesTheLoadedMonthFirst) {
  files_for("12/01/89", "12/20/89");
  loaded(0, 0xAA);
  EXPECT_EQ(select_date("010590", {keys::kEnter}), EntryDateChoice::kEnterData);
  EXPECT_EQ(files_saved(), (std::vector<std::string>{"f1.dat", "fty.dat", "1989-09.fty.dat",
                                                     "1989-09.dat", "f4.dat", "fty.dat"}));
  EXPECT_EQ(file_bytes("f1.dat"), filled(0xAA));
  EXPECT_EQ(file_bytes("f4.dat"), filled(0));
  EXPECT_EQ(months_on_disk(), (std::vector<std::string>{"JAN 90", "DEC 89", "NOV 89", "OCT 89"}));
}

// The month that leaves cannot be kept in the history (the disk is full):
// it is part of the roll-over, so the write pop-up offers to try again, to
// go on without the roll-over (nothing changed, nothing in history/) or to
// give up, which ends with the box, every file as it was.
class HistoryFailureTest : public EntryDateTest {
 protected:
  HistoryFailureTest() {
    files_for("12/01/89", "12/20/89");
    files.fail(FsOp::kRename, ENOSPC, {.file = "1989-09.fty.dat"});
  }
  bool shown(const std::string& text) const {
    for (const ScreenBuffer& screen : seen()) {
      for (int r = 0; r < 25; ++r) {
        if (screen.row_text(r, 0, 80).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  bool history_empty() const {
    std::error_code ec;
    return std::filesystem::is_empty(data_file("history"), ec) || ec;
  }
};

TEST_F(HistoryFailureTest, GoingOnWithoutItAbandonsTheRollOverAndChangesNothing) {
  const Bytes master = file_bytes("fty.dat");
  // UPDATE FILES, 2. CONTINUE at the pop-up, a key at the notice, then Esc
  // and yes to leave the date screen.
  EXPECT_EQ(select_date("010590", {keys::kEnter, keys::kDown, keys::kEnter, keys::kEnter,
                                   keys::kEsc, keys::kEnter}),
            EntryDateChoice::kLeft);
  EXPECT_TRUE(shown("Error writing to file."));
  EXPECT_TRUE(shown("Nothing was changed: your files are as they were."));
  EXPECT_EQ(files_saved(), (std::vector<std::string>{"1989-09.fty.dat"}));  // the failed one
  EXPECT_TRUE(history_empty());
  EXPECT_EQ(file_bytes("fty.dat"), master);
  EXPECT_EQ(file_bytes("f4.dat"), filled(4));
}

TEST_F(HistoryFailureTest, GivingUpEndsWithEveryFileAsItWas) {
  const Bytes master = file_bytes("fty.dat");
  // UPDATE FILES, then 3. ABORT, then a key at the error box.
  EXPECT_EQ(end_status([&] {
              select_date("010590", {keys::kEnter, keys::kDown, keys::kDown, keys::kEnter, 'x'});
            }),
            0);
  EXPECT_TRUE(shown("Error-Writing Disk Files!"));
  EXPECT_EQ(files_saved(), (std::vector<std::string>{"1989-09.fty.dat"}));  // the failed one
  EXPECT_TRUE(history_empty());
  EXPECT_EQ(file_bytes("fty.dat"), master);
  EXPECT_EQ(file_bytes("f4.dat"), filled(4));
}

// The file a roll-over would empty is not read whole: its month could be
// neither kept in history/ nor put back, so the roll-over is abandoned
// before anything is written.
TEST_F(EntryDateTest, ARollOverWhoseOldestFileIsNotReadWholeChangesNothing) {
  files_for("12/01/89", "12/20/89");
  write_bytes(data_file("f4.dat"), Bytes(1944, 4));
  const Bytes master = file_bytes("fty.dat");
  // UPDATE FILES, 3. GO BACK at the pop-up, a key at the notice, then leave.
  EXPECT_EQ(select_date("010590", {keys::kEnter, '3', keys::kEnter, 'x', keys::kEsc, keys::kEnter}),
            EntryDateChoice::kLeft);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_TRUE(ever_seen("f4.dat could not be read whole; it is not loaded."));
  EXPECT_TRUE(ever_seen("Nothing was changed: your files are as they were."));
  EXPECT_TRUE(files_saved().empty());
  EXPECT_EQ(file_bytes("f4.dat"), Bytes(1944, 4));
  EXPECT_EQ(file_bytes("fty.dat"), master);
  EXPECT_FALSE(std::filesystem::exists(data_file("history")));
}

TEST_F(EntryDateTest, RollOverAnsweredNoGoesBackToTheDate) {
  const struct {
    std::initializer_list<Key> answer;
  } cases[] = {{{keys::kDown, keys::kEnter}}, {{keys::kEsc}}};
  for (const auto& c : cases) {
    files_for("12/01/89", "12/20/89");
    term.type("010590");
    term.push(keys::kEnter);
    term.push(c.answer);
    EXPECT_EQ(select({keys::kEsc, keys::kEnter}), EntryDateChoice::kLeft);
    EXPECT_TRUE(files_saved().empty());
    EXPECT_EQ(months_on_disk(), (std::vector<std::string>{"DEC 89", "NOV 89", "OCT 89", "SEP 89"}));
  }
}

// While UPDATE FILES is asked, the date the data held was entered for is
// the one an emergency save would write; the new date comes with the
// roll-over only.
TEST_F(EntryDateTest, TheRollOverDateIsNotTheSavedDateWhileUpdateFilesIsAsked) {
  files_for("12/01/89", "12/20/89");
  loaded(0, 0xAA);
  std::vector<std::string> dates_at_the_box;
  term.on_key_request = [&](HeadlessTerminal& t) {
    for (int r = 0; r < 25; ++r) {
      if (t.screen().row_text(r, 0, 80).find("UPDATE FILES") != std::string::npos) {
        dates_at_the_box.push_back(program->sldatef);
        return;
      }
    }
  };
  EXPECT_EQ(select_date("010590", {keys::kEnter}), EntryDateChoice::kEnterData);
  ASSERT_FALSE(dates_at_the_box.empty());
  for (const std::string& d : dates_at_the_box) EXPECT_EQ(d, "12/20/89");
  EXPECT_EQ(program->sldatef, "01/05/90");
}

// ---- Failures: every one ends the program after its box ----

struct Failure {
  const char* name;
  int code;
  const char* newest;
  int loaded;          // the month loaded before, -1 none
  const char* broken;  // the file that is missing
  const char* date;    // typed and accepted; "" = leave with Esc, Enter
  bool roll_over;      // UPDATE FILES is answered
  Key give_up;         // the item of the file pop-up that gives up
};

class EntryDateFailureTest : public EntryDateTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(EntryDateFailureTest, ShowsItsBoxAndEnds) {
  const Failure& f = GetParam();
  files_for(f.newest, "12/20/89");
  if (f.loaded >= 0) loaded(f.loaded, 0xAA);
  std::filesystem::remove(data_file(f.broken));
  if (*f.date != '\0') {
    term.type(f.date);
    term.push(keys::kEnter);
  } else {
    term.push({keys::kEsc, keys::kEnter});
  }
  if (f.roll_over) term.push(keys::kEnter);
  term.push({f.give_up, keys::kEnter, 'k'});
  if (f.code == 22) term.push('k');
  EXPECT_EQ(end_status([&] { (void)select_entry_date(*program, 4, kProgramDrive); }), 0);
  EXPECT_EQ(term.keys_left(), 0u);
  const ScreenBuffer* box = first_seen(12, 24, "Error code " + std::to_string(f.code));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->row_text(10, 24, 25),
            f.code == 22 ? "Error-Reading Disk Files!" : "Error-Writing Disk Files!");
  EXPECT_EQ(box->row_text(14, 24, 34), "Check Disk and Drive, Then REBOOT!");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EntryDateFailureTest,
    ::testing::Values(Failure{"LeavingMonthly", 20, "01/01/90", 0, "f1.dat", "", false, '2'},
                      Failure{"LeavingMaster", 25, "01/01/90", 0, "fty.dat", "", false, '2'},
                      Failure{"ChangingMonthly", 21, "01/01/90", 0, "f1.dat", "120589", false, '2'},
                      Failure{"ChangingMaster", 26, "01/01/90", 0, "fty.dat", "120589", false, '2'},
                      Failure{"Reading", 22, "01/01/90", -1, "f3.dat", "111589", false, '3'},
                      Failure{"RollOverMonthly", 23, "12/01/89", 0, "f1.dat", "010590", true, '2'},
                      Failure{"RollOverMaster", 27, "12/01/89", 0, "fty.dat", "010590", true, '2'},
                      Failure{"RollOverZeroed", 24, "12/01/89", -1, "f4.dat", "010590", true, '2'},
                      Failure{"RollOverDone", 28, "12/01/89", -1, "fty.dat", "010590", true, '2'}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// Keeps every screen presented, also those shown without waiting for a key.
class RecordingTerminal : public HeadlessTerminal {
 public:
  void present(const ScreenBuffer& screen, const CursorState& cursor) override {
    presented.push_back(screen);
    HeadlessTerminal::present(screen, cursor);
  }
  std::vector<ScreenBuffer> presented;
};

TEST_F(EntryDateTest, TheSavingNoticeIsShownWhileSaving) {
  files_for("01/01/90", "01/15/90");
  RecordingTerminal recording;
  Kit recording_kit(recording, false);
  Program p(recording_kit);
  p.files = &files;
  p.program_dir = data.path();
  p.pty = program->pty;
  p.sldatef = program->sldatef;
  p.actfile = 0;
  recording.push({keys::kEsc, keys::kEnter});
  EXPECT_EQ(select_entry_date(p, 4, kProgramDrive), EntryDateChoice::kLeft);
  const auto shown = std::find_if(
      recording.presented.begin(), recording.presented.end(), [](const ScreenBuffer& s) {
        return s.row_text(13, 14, 51) == "  *  Currently UPDATING and SAVING YOUR FILES!  *  ";
      });
  ASSERT_NE(shown, recording.presented.end());
  EXPECT_EQ(screen_rows(*shown, 11, 15, 14, 51),
            (Lines{
                "                                                   ",
                "  ***********************************************  ",
                "  *  Currently UPDATING and SAVING YOUR FILES!  *  ",
                "  ***********************************************  ",
                "                                                   ",
            }));
  EXPECT_EQ(shown->attr_at(11, 14), recording_kit.attr_of(10));
  EXPECT_EQ(shown->attr_at(15, 64), recording_kit.attr_of(10));
  EXPECT_EQ(shown->row_text(6, 7, 66), std::string(66, ' '));  // on a cleared window
}

TEST_F(EntryDateTest, AFailedReadTellsTheStateOnTheConsole) {
  files_for("01/01/90", "01/15/90");
  std::filesystem::remove(data_file("f3.dat"));
  term.type("111589");
  term.push({keys::kEnter, '3', keys::kEnter, 'k', 'k'});
  EXPECT_EQ(end_status([&] { (void)select_entry_date(*program, 4, kProgramDrive); }), 0);
  EXPECT_EQ(screen_rows(seen().back(), 0, 4, 0, 50),
            (Lines{
                "                                                  ",
                " actfile = 2  sldatef = 11/15/89                  ",
                " selected mm/yy = 11/89    current mm/yy = 1/90   ",
                " Strike any key when ready!                       ",
                "                                                  ",
            }));
  EXPECT_NE(program->deferred_stderr.find("\n actfile = 2  sldatef = 11/15/89     "),
            std::string::npos);
}

TEST_F(EntryDateTest, RefusedWindowEndsWithTheConsoleBox) {
  files_for("01/01/90", "01/15/90");
  while (kit.window_open(1, 1, 1, 0) >= 0) {
  }
  term.push({'a', 'b'});
  EXPECT_EQ(end_status([&] { (void)select_entry_date(*program, 4, kProgramDrive); }), 0);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_NE(program->deferred_stderr.find("\n Error message 29\n"), std::string::npos);
  EXPECT_NE(program->deferred_stderr.find("\n Special Code "), std::string::npos);
}

// ---- A damaged master file ----

TEST_F(EntryDateTest, AMonthlyFileNameThatIsNoMonthlyFileIsNeverOpened) {
  const char* bad_names[] = {"../f3.dat", "/etc/passwd", "fty.dat", "f1.dat"};  // last: twice
  for (const char* bad : bad_names) {
    SCOPED_TRACE(bad);
    files_for("01/01/90", "01/15/90");
    store::master_fields(program->pty).set_monthly_file_name(2, bad);
    put_master_file(program->pty);
    const std::size_t log_from = files.log().size();
    term.type("111589");
    term.push({keys::kEnter, 'k', 'k'});
    EXPECT_EQ(end_status([&] { (void)select_entry_date(*program, 4, kProgramDrive); }), 0);
    EXPECT_NE(first_seen(12, 24, "Error code 22"), nullptr);
    EXPECT_EQ(files.log().size(), log_from);
  }
}

// A master file cut short, read into a cleared image: the names, the created
// mark and the newest month past its end are zeros.  Measured from month 0
// of year 0, every date is far ahead; the damaged names stop it with the
// reading box all the same, before any monthly file is touched.
TEST_F(EntryDateTest, AShortMasterFileStopsWithTheReadingBox) {
  for (const char* date : {"011590", "111589", "010591"}) {
    SCOPED_TRACE(date);
    files_for("01/01/90", "01/15/90");
    std::fill(program->pty.bytes.begin() + 30000, program->pty.bytes.end(), std::uint8_t{0});
    const std::size_t log_from = files.log().size();
    term.type(date);
    term.push({keys::kEnter, 'k', 'k'});
    EXPECT_EQ(end_status([&] { (void)select_entry_date(*program, 4, kProgramDrive); }), 0);
    EXPECT_EQ(term.keys_left(), 0u);
    const ScreenBuffer* box = first_seen(12, 24, "Error code 22");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->row_text(10, 24, 25), "Error-Reading Disk Files!");
    EXPECT_EQ(files.log().size(), log_from);
  }
}

TEST_F(EntryDateTest, RollOverStopsBeforeOverwritingWithADamagedNameList) {
  files_for("12/01/89", "12/20/89");
  // Months 1 and 3 on one file: zero-filling it for the new month would
  // destroy NOV 89, which is kept.
  store::master_fields(program->pty).set_monthly_file_name(3, "f2.dat");
  put_master_file(program->pty);
  term.type("010590");
  term.push({keys::kEnter, keys::kEnter, 'k'});
  EXPECT_EQ(end_status([&] { (void)select_entry_date(*program, 4, kProgramDrive); }), 0);
  EXPECT_NE(first_seen(12, 24, "Error code 24"), nullptr);
  EXPECT_TRUE(files_saved().empty());
  EXPECT_EQ(file_bytes("f2.dat"), filled(2));
}

}  // namespace
}  // namespace norbix::testing
