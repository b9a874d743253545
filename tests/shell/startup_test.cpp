/*
 * Drives the program's opening screens with scripted keys and compares what they show, return and
 * store. Keys are queued in term before a screen function is called, since the call itself reads
 * them; the screens shown meanwhile are kept in seen() and examined afterwards. The order is that
 * of a session: welcome, basic thoughts, choice of the data drive with its lock and master file,
 * then today's date. The drive tests use a temporary data directory and look at the files, the
 * lock and the master image in program->pty, while the date tests put a master image there
 * directly. Expected texts and positions are spelled out cell by cell, so moving a window or
 * rewording a line on screen means changing them here too.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "records/directory_lock.h"
#include "shell/program_fixture.h"
#include "store/dates.h"
#include "text/cp437.h"

namespace norbix::testing {
namespace {

// Opens the main window before each test body, because the screen functions are handed its id.
// GoogleTest builds a new fixture for each test, so keys, screens and program state do not pass
// from one test to the next.
class StartupTest : public ProgramTest {
 protected:
  StartupTest() { main = open_main_window(); }
  // Holds -1 only until the constructor body has run.
  WindowId main = -1;
};

TEST_F(StartupTest, WelcomeScreen) {
  // The key must be queued before the call, which waits for it; keys_left() being 0 afterwards
  // shows that it was taken.
  term.push('x');
  show_welcome(*program, main);
  EXPECT_EQ(term.keys_left(), 0u);
  // An ASSERT, because the next line indexes seen() and must not run on an empty list.
  ASSERT_EQ(seen().size(), 1u);
  const ScreenBuffer& s = seen()[0];
  // Inside rows 8..14, columns 17..58 are screen rows 9..15, columns 18..59.
  EXPECT_EQ(screen_rows(s, 9, 15, 18, 42), (Lines{
                                               "                                          ",
                                               "               Welcome to                 ",
                                               "    Personal \"Norbix\" for Total Fitness   ",
                                               "                                          ",
                                               "    A keyboard log of your workouts and   ",
                                               "    body measurements, month by month.    ",
                                               "                                          ",
                                           }));
  // Turns the colours of 42 cells of a row into letters, one per cell: colour 5 gives r, 3 gives t
  // and 16 gives H. Colours need their own check because a blank cell reads the same in row_text()
  // whatever its colour.
  const auto marks = [&](int row) {
    return colour_marks(s, kit, row, 18, 42, {{5, 'r'}, {3, 't'}, {16, 'H'}});
  };
  EXPECT_EQ(marks(9), std::string(42, 'r'));
  // One cell of edge, 40 of text and one of edge make up the 42 columns.
  EXPECT_EQ(marks(10), "r" + std::string(40, 't') + "r");
  EXPECT_EQ(marks(11), "r" + std::string(40, 'H') + "r");
  // This row is blank as text but two-coloured: 1 edge cell, 10 in the text colour, then 31 in the
  // edge colour, 42 in all.
  EXPECT_EQ(marks(12), "r" + std::string(10, 't') + std::string(31, 'r'));
  EXPECT_EQ(marks(15), std::string(42, 'r'));
  EXPECT_EQ(s.row_text(23, 25, 28), " Press any key to continue. ");
  EXPECT_EQ(s.attr_at(23, 25), kit.attr_of(3));
  // The rest of the window is blank in its own colour.
  EXPECT_EQ(s.row_text(5, 1, 78), std::string(78, ' '));
  EXPECT_EQ(s.attr_at(5, 1), kit.attr_of(1));
}

TEST_F(StartupTest, BasicThoughtsScreen) {
  term.push(keys::kEnter);
  // True means go on to the next screen; Esc is the key that gives false, as the key test below
  // shows.
  EXPECT_TRUE(show_basic_thoughts(*program, main));
  const ScreenBuffer& s = seen()[0];
  // Sixteen rows from row 4 and 67 columns from column 6, so the trailing blanks of each line are
  // compared as well.
  EXPECT_EQ(screen_rows(s, 4, 19, 6, 67),
            (Lines{
                "                  **** A Few Basic Thoughts ****                   ",
                "                                                                   ",
                " 1. At times you will be offered menus to select from. Use the     ",
                "    ←(left), →(right), ↑(up), and ↓(down) arrow keys               ",
                "    to move between selections.                                    ",
                "                                                                   ",
                " 2. At times you will be ask to enter numbers and to a lesser      ",
                "    degree letters. No.s and letters are entered the same as on    ",
                "    other keyboards.                                               ",
                "                                                                   ",
                " 3. Use the Enter (carriage return) key to make selections.        ",
                "                                                                   ",
                " 4. REMEMBER, in case you feel lost there are (3) important keys.  ",
                "    -ESC- (usually in the upper left corner) will let you work     ",
                "    back thru the steps that got you where you are. -ENTER- and    ",
                "    F10 will move you forward or out of most screens.              ",
            }));
  EXPECT_EQ(s.row_text(23, 13, 53), "Press -ESC- to Go Back, or any other key to continue.");
  EXPECT_EQ(s.attr_at(4, 6), kit.attr_of(16));
  EXPECT_EQ(s.attr_at(6, 6), kit.attr_of(3));
  // Cells hold code page 437 bytes, where the left arrow is 0x1B and the right one 0x1A, while the
  // expected rows above are written as UTF-8. The column is 6 plus the 4 leading blanks, which
  // makes 10.
  EXPECT_EQ(s.at(7, 10).ch, 0x1B);  // ←
  EXPECT_EQ(s.at(7, 19).ch, 0x1A);  // →
}

TEST_F(StartupTest, BasicThoughtsEscGoesBackAnyOtherKeyOn) {
  const struct {
    Key key;
    // The expected return value: false for going back, true for going on.
    bool on;
  } cases[] = {{keys::kEsc, false}, {keys::kEnter, true}, {'a', true}, {keys::kF10, true}};
  for (const auto& c : cases) {
    term.push(c.key);
    EXPECT_EQ(show_basic_thoughts(*program, main), c.on) << c.key;
  }
}

TEST_F(StartupTest, DriveSelectionScreen) {
  // A single Esc leaves the drive choice before a drive is taken, so this test needs no master
  // file and can look at the first screen alone.
  term.push(keys::kEsc);
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kBack);
  const ScreenBuffer& s = seen()[0];
  // Ten lines of text, so that the pop-up fits above the frame's edge.
  EXPECT_EQ(screen_rows(s, 1, 11, 4, 70),
            (Lines{
                "                   **** DISK DRIVE SELECTION. ****                    ",
                "It is important for the program to know on which disk (or diskette)   ",
                "drive, the main program (Norbix not DOS) will be located, and on which",
                "disk(or diskette) you would like your data to be stored. Normally,    ",
                "Norbix will be located on the disk which it was originally installed. ",
                "This should not concern you on a regular basis. The data disk may be  ",
                "treated the same way, but an opportunity is provided to change the    ",
                "data disk drive each session. You will see that the first option      ",
                "offered is to use the Current Drive,i.e., the drive on which Norbix is",
                "installed and from which it operates.  However, one 360k diskette will",
                "not hold both Norbix and data.                                        ",
            }));
  EXPECT_EQ(s.attr_at(1, 6), kit.attr_of(16));
  EXPECT_EQ(s.attr_at(2, 6), kit.attr_of(3));
  // (A long temporary directory keeps its end, as below.)
  const std::string path_line =
      " Current Drive\\Path: " + cp437::fit_end(data.path().string() + "/", 49) + " ";
  // The length comes from the string built above, as the temporary directory's path differs from
  // run to run.
  EXPECT_EQ(s.row_text(12, 8, static_cast<int>(path_line.size())), path_line);
  EXPECT_EQ(s.attr_at(12, 8), kit.attr_of(9));
  // The help beside the pop-up, not under it.
  EXPECT_EQ(screen_rows(s, 17, 19, 53, 19),
            (Lines{"Use ↑↓ to highlight", "your choice, then  ", "press -ENTER-.     "}));
  // The pop-up under the place, its edge above the frame's.
  EXPECT_EQ(screen_rows(s, 13, 24, 6, 45), (Lines{
                                               " ╔═════════════════════════════════════════╗ ",
                                               " ║          Data Drive Selection           ║ ",
                                               " ║ 1. Current Drive\\Path                   ║ ",
                                               " ║ A.                                      ║ ",
                                               " ║ B.                                      ║ ",
                                               " ║ C.                                      ║ ",
                                               " ║ D.                                      ║ ",
                                               " ║─────────────────────────────────────────║ ",
                                               " ║ Select the disk drive for storing data. ║ ",
                                               " ║ Same as the current Systems Drive\\Path. ║ ",
                                               " ╚═════════════════════════════════════════╝ ",
                                               "═════════════════════════════════════════════",
                                           }));
  // Row 13 is the pop-up's edge and row 14 its title, so the first item is on row 15 and the
  // second on row 16.
  EXPECT_EQ(s.attr_at(15, 9), kit.attr_of(11));  // the first item is highlighted
  EXPECT_EQ(s.attr_at(16, 9), kit.attr_of(3));
}

// A place too long for the line keeps its end, where the data directory's
// own name is, and stays inside the window.
TEST_F(StartupTest, ALongPlaceKeepsItsEndOnTheDriveLine) {
  // The path is far longer than the 49 columns the line has for it, whatever the length of the
  // temporary directory's name.
  program->program_dir = "/home/" + std::string(60, 'a') + "/training/norbix-data";
  term.push(keys::kEsc);
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kBack);
  const ScreenBuffer& s = seen()[0];
  // Three dots, 24 letters and the 22 characters of the last two names with their slashes make 49.
  // The closing slash is not in program_dir; the screen adds it.
  const std::string shown = "..." + std::string(24, 'a') + "/training/norbix-data/";
  ASSERT_EQ(shown.size(), 49u);
  // The label takes 21 columns, the path 49 and the closing blank 1, so the 71 columns from 8 end
  // at 78.
  EXPECT_EQ(s.row_text(12, 8, 71), " Current Drive\\Path: " + shown + " ");
  // Column 79 is the frame's right edge, which a path one column longer would overwrite.
  EXPECT_EQ(s.row_text(12, 79, 1), "║");
}

// Each place gets a master file with a different newest month, from January for the current
// directory to May for drive D. The month found in the image therefore tells which file was read,
// and a mix-up of drives cannot pass.
TEST_F(StartupTest, EachChoiceReadsTheMasterFileOfItsPlace) {
  TempDir drives[4];
  const char* starts[] = {"02/01/91", "03/01/91", "04/01/91", "05/01/91"};
  put_master_file(master_starting("01/01/91"));
  for (int i = 0; i < 4; ++i) {
    // Index 0 is drive A, so data_drive is one more than the index here: A gives 1 and D gives 4.
    program->drive_dirs[static_cast<std::size_t>(i)] = drives[i].path();
    write_bytes(drives[i].path() / "fty.dat", bytes_of(master_starting(starts[i])));
  }
  // The cases cover the ways to reach an item: Enter on the one first highlighted, the arrows, and
  // a letter in either case. Up from the first item wraps round to the last, which is how the
  // fifth case gets to drive D. The current drive is recorded as 77, outside the 1 to 4 of the
  // lettered ones.
  const struct {
    std::initializer_list<Key> keys;
    std::int16_t drive;
    std::int16_t newest_month;
  } cases[] = {
      {{keys::kEnter}, 77, 1},     {{keys::kDown, keys::kEnter}, 1, 2}, {{'b', keys::kEnter}, 2, 3},
      {{'C', keys::kEnter}, 3, 4}, {{keys::kUp, keys::kEnter}, 4, 5},
  };
  // The same program runs through the five cases, so each load has to replace the master and the
  // drive number left by the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    term.push(c.keys);
    EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kLoaded);
    EXPECT_EQ(program->data_drive, c.drive);
    EXPECT_EQ(store::master_fields(program->pty).current_month(), c.newest_month);
  }
  // Choosing and reading a drive must leave its master file as it was, even after five choices in
  // a row.
  EXPECT_FALSE(anything_written());
}

TEST_F(StartupTest, ReadingTheMasterFileTurnsPreloadOff) {
  store::MasterImage image = master_starting("01/01/91");
  // The flag is set in the file so that its being cleared on loading can be seen.
  store::master_fields(image).set_preload_flag(1);
  put_master_file(image);
  term.push(keys::kEnter);
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kLoaded);
  // The expected image differs from the file in this flag alone, so comparing the bytes also shows
  // that loading changed nothing else.
  store::master_fields(image).set_preload_flag(0);
  EXPECT_EQ(bytes_of(program->pty), bytes_of(image));
}

TEST_F(StartupTest, MissingMasterFileOpenNewFileCreatesItEmpty) {
  // The master of the drive used before is not carried onto the new one:
  // the image is empty, as the new file is.
  program->pty = master_starting("06/01/90");
  // A second trace of the earlier drive: neither its months nor this flag may survive in the new
  // image.
  store::master_fields(program->pty).set_preload_flag(1);
  // The braces value-initialize the image, which is the empty master the test expects.
  const store::MasterImage expected{};

  term.push({keys::kEnter, keys::kDown, keys::kEnter});  // current drive, 2. OPEN NEW FILE
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kLoaded);
  EXPECT_TRUE(ever_seen("Unable to open or find a file for reading."));
  // Asserted first, as the next line reads the file. It is created with no bytes at all, not with
  // an empty image written out.
  ASSERT_TRUE(exists("fty.dat"));
  EXPECT_TRUE(file_bytes("fty.dat").empty());
  EXPECT_EQ(bytes_of(program->pty), bytes_of(expected));
}

// A directory whose lock another holder has: the user is told who holds
// it, and is back at the drive choice with nothing read or written there.
TEST_F(StartupTest, ADataDriveInUseIsRefusedBeforeAnyFileIsRead) {
  put_master_file(master_starting("06/01/90"));
  program->pty = master_starting("03/01/91");  // the drive used before
  // A copy, not a reference, so that a change made to the image by the refused choice shows up in
  // the comparison below.
  const store::MasterImage before = program->pty;
  // The other holder lives in this same process, so the lock has to tell two DirectoryLock objects
  // apart and not merely two processes. That is also why the message is expected to name the
  // test's own process id.
  records::DirectoryLock other;
  ASSERT_EQ(other.take(data.path()).outcome, records::LockOutcome::kHeld);

  // current drive, the in-use pop-up's GO BACK, then Esc at the drive choice
  term.push({keys::kEnter, keys::kEnter, keys::kEsc});
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kBack);
  EXPECT_TRUE(
      ever_seen("This data drive is in use by process " + std::to_string(::getpid()) + "."));
  EXPECT_TRUE(ever_seen(data.path().string()));
  // front() is evaluated only when the expectation fails, that is, when the log has an entry, so
  // it is not called on an empty log. The file put in place by the test does not count here: the
  // log is expected empty although it was written.
  EXPECT_TRUE(files.log().empty()) << files.log().front();
  EXPECT_EQ(bytes_of(program->pty), bytes_of(before));
  EXPECT_FALSE(program->data_lock.held());

  // Once it is free, the drive is taken and locked.
  other.release();
  term.push({keys::kEnter});
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kLoaded);
  EXPECT_TRUE(program->data_lock.held());
  // Shows that the lock is really held on the directory and not just noted in the program: another
  // taker is turned away.
  records::DirectoryLock third;
  EXPECT_EQ(third.take(data.path()).outcome, records::LockOutcome::kInUse);
}

// Where no lock can be had at all the drive is not used: the user is told
// why and where, and chooses again; nothing is read or written there.
TEST_F(StartupTest, ADriveThatCannotBeLockedIsRefused) {
  // A place that is no directory: there is nothing to lock.
  write_bytes(data_file("not-a-directory"), {1});
  program->program_dir = data_file("not-a-directory");
  // current drive, the pop-up's GO BACK, then Esc at the drive choice
  term.push({keys::kEnter, keys::kEnter, keys::kEsc});
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kBack);
  EXPECT_EQ(term.keys_left(), 0u);
  // The words after the colon are the system's text for ENOTDIR, so the user sees the actual cause
  // and not only that locking failed.
  EXPECT_TRUE(ever_seen("This data drive cannot be locked: Not a directory."));
  EXPECT_TRUE(ever_seen(data_file("not-a-directory").string()));
  EXPECT_FALSE(program->data_lock.held());
  EXPECT_TRUE(files.log().empty()) << files.log().front();
}

// A master file not read whole is not loaded: the user is told, and is
// back at the drive choice; the image holds nothing of it.
TEST_F(StartupTest, AMasterFileNotReadWholeIsNotLoaded) {
  std::vector<std::uint8_t> cut = bytes_of(master_starting("06/01/90"));
  // Shorter than the 50550 bytes of a full image, so the file opens well and the read ends early.
  // The message is expected to give both numbers.
  cut.resize(30000);
  write_bytes(data_file("fty.dat"), cut);
  // current drive, 3. GO BACK, then Esc at the drive choice
  term.push({keys::kEnter, '3', keys::kEnter, keys::kEsc});
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kBack);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_TRUE(ever_seen("fty.dat could not be read whole; it is not loaded."));
  EXPECT_TRUE(ever_seen("Only 30000 of 50550 bytes: "));
  // Not even the 30000 bytes that were read may stay in the image; a half-filled master could
  // later be saved as if it were whole.
  EXPECT_EQ(bytes_of(program->pty), bytes_of(store::MasterImage{}));
  // The cut file is kept byte for byte, so whatever it still holds is not lost by trying to load
  // it.
  EXPECT_EQ(file_bytes("fty.dat"), cut);
  EXPECT_FALSE(anything_written());
}

// "2. OPEN NEW FILE" after an open that failed, on a file that is there
// after all: it is not read, so its image is nothing to save over it.
TEST_F(StartupTest, OpenNewFileOnAFileThatHoldsBytesDoesNotLoadIt) {
  const std::vector<std::uint8_t> master = bytes_of(master_starting("06/01/90"));
  write_bytes(data_file("fty.dat"), master);
  // The file stays on disk with its full contents; only opening it is made to fail. That brings up
  // the pop-up with OPEN NEW FILE although there is a file, the situation in which creating a new
  // one would destroy data.
  files.fail(FsOp::kOpen, EACCES, {.file = "fty.dat"});
  // current drive, 2. OPEN NEW FILE, 3. GO BACK, then Esc at the drive choice
  term.push({keys::kEnter, '2', keys::kEnter, '3', keys::kEnter, keys::kEsc});
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kBack);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_TRUE(ever_seen("fty.dat could not be read whole; it is not loaded."));
  EXPECT_EQ(bytes_of(program->pty), bytes_of(store::MasterImage{}));
  // The file must be neither emptied nor replaced: choosing a new file does not give leave to
  // overwrite one that holds bytes.
  EXPECT_EQ(file_bytes("fty.dat"), master);
}

// Others may read the data directory: one line on the next screen says so.
TEST_F(StartupTest, ADirectoryOthersCanReadIsPointedOut) {
  put_master_file(master_starting("06/01/90"));
  for (const bool exposed : {false, true}) {
    SCOPED_TRACE(exposed);
    // permissions() replaces the whole mode by default, so the directory is exactly 700 in the
    // first round and 755 in the second, whatever mode it was created with.
    std::filesystem::permissions(
        data.path(), exposed ? std::filesystem::perms(0755) : std::filesystem::perms::owner_all);
    term.push({keys::kEnter});
    EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kLoaded);
    // The private directory must give an empty notice, not a reassuring one; the text for the
    // other case names the mode found.
    EXPECT_EQ(program->exposed_notice,
              exposed ? "Other users can read the data directory (mode 755): chmod 700 it." : "");
  }
  program->today_text = "06/15/90";  // in the newest month: no question asked
  term.push(keys::kEnter);
  confirm_today_date(*program, main);
  // back() is needed because the screens of the two drive choices come first in seen(). The 65
  // columns are the exact length of the notice.
  EXPECT_EQ(seen().back().row_text(20, 7, 65),
            "Other users can read the data directory (mode 755): chmod 700 it.");
}

// Temporary files a crash left are removed once the drive's lock is ours.
TEST_F(StartupTest, ChoosingADriveRemovesStaleTemporaryFiles) {
  put_master_file(master_starting("06/01/90"));
  write_bytes(data_file(".fty.dat.1234.5.tmp"), {1, 2, 3});
  // An ordinary file beside the stale one, to show that the clearing goes by the name and does not
  // sweep the directory.
  write_bytes(data_file("notes.txt"), {4});
  term.push({keys::kEnter});
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kLoaded);
  EXPECT_FALSE(exists(".fty.dat.1234.5.tmp"));
  EXPECT_TRUE(exists("notes.txt"));
}

TEST_F(StartupTest, GivingUpTheReadShowsTheDriveSelectionAgain) {
  // current drive, 3. REASSIGN?, then Esc on the drive pop-up shown again
  term.push({keys::kEnter, keys::kUp, keys::kEnter, keys::kEsc});
  EXPECT_EQ(select_data_drive(*program, main), DriveChoice::kBack);
  EXPECT_EQ(term.keys_left(), 0u);
  // Giving up must not leave behind the empty file that OPEN NEW FILE would have created.
  EXPECT_FALSE(exists("fty.dat"));
  // Four keys were answered by four screens: drive choice, failed open with the first item
  // highlighted, the same after Up, and the drive choice again. Up wraps from the first item to
  // the third.
  ASSERT_EQ(seen().size(), 4u);
  EXPECT_EQ(seen()[3].row_text(14, 8, 41), "          Data Drive Selection           ");
  // Thirty columns stop one short of the heading's last asterisk. Checking both the heading and
  // the pop-up shows that the whole screen is drawn again.
  EXPECT_EQ(seen()[3].row_text(1, 23, 30), "**** DISK DRIVE SELECTION. ***");
}

TEST_F(StartupTest, SystemDateHasATwoDigitYear) {
  // The clock gives the full year and the program keeps its last two digits. The years from 2000
  // on are the telling cases: 2000 must give 0 and 2026 must give 26, where counting from 1900
  // would give 100 and 126.
  const struct {
    int month, day, year;
    const char* text;
    std::int16_t two_digits;
  } cases[] = {
      {1, 15, 1990, "01/15/90", 90},
      {12, 31, 1999, "12/31/99", 99},
      {2, 29, 2000, "02/29/00", 0},
      {7, 4, 2026, "07/04/26", 26},  // not 126
  };
  for (const auto& c : cases) {
    clock_month = c.month;
    clock_day = c.day;
    clock_year = c.year;
    read_system_date(*program);
    EXPECT_EQ(program->today_text, c.text);
    EXPECT_EQ(program->today_month, c.month);
    EXPECT_EQ(program->today_day, c.day);
    EXPECT_EQ(program->today_year, c.two_digits);
  }
}

// The newest monthly file is JAN 90.
class TodayDateTest : public StartupTest {
 protected:
  // The image goes straight into memory, so the date tests need neither a drive choice nor a file.
  // The base constructor has already opened the main window by then.
  TodayDateTest() { program->pty = master_starting("01/15/90"); }
};

// The date is weighed by month against the newest monthly file, here JAN 90. The same month passes
// silently, an earlier one is explained and refused, and a later one passes only if the user
// confirms it.
TEST_F(TodayDateTest, CheckTodayDate) {
  // The year counts before the month: 02/15/89 is earlier than JAN 90 although February follows
  // January, and 01/15/91 is later although the month is the same. On the explanation an ordinary
  // key or Enter returns, whereas the verification waits for Enter or Esc: in the 01/15/91 case x
  // and F10 are swallowed and the Enter after them accepts. 02/30/92 is refused even though 1992
  // is a leap year.
  const struct {
    const char* date;
    std::initializer_list<Key> keys;
    bool accepted;
    const char* shown;  // a line of the window shown, "" = none
  } cases[] = {
      {"01/01/90", {}, true, ""},
      {"01/31/90", {}, true, ""},
      {"12/31/89", {'x'}, false, "The Date you entered 12/31/89 Predates your most recent"},
      {"02/15/89", {keys::kEnter}, false, "monthly file,i.e., JAN 90."},
      {"02/01/90", {keys::kEnter}, true, "PLEASE VERIFY THE DATE!"},
      {"02/01/90", {keys::kEsc}, false, "PLEASE VERIFY THE DATE!"},
      {"01/15/91",
       {'x', keys::kF10, keys::kEnter},
       true,
       "The Date you entered 01/15/91, is later in time than"},
      {"12/01/90", {keys::kEsc}, false, "your most recent monthly file,i.e., JAN 90."},
      // Not on the calendar: refused without a window.
      {"13/01/90", {}, false, ""},
      {"00/10/90", {}, false, ""},
      {"01/32/90", {}, false, ""},
      {"04/31/90", {}, false, ""},
      {"02/30/92", {}, false, ""},
      {"  /  /  ", {}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // Screens pile up over the cases, so the first one of this case is found at the count taken
    // before the call.
    const std::size_t before = seen().size();
    term.push(c.keys);
    EXPECT_EQ(check_today_date(*program, c.date), c.accepted);
    EXPECT_EQ(term.keys_left(), 0u);
    // No new screen may have been recorded: the date was accepted or refused without asking.
    if (c.shown[0] == '\0') {
      EXPECT_EQ(seen().size(), before);
    } else {
      // Guards the index used in the loop below.
      ASSERT_GT(seen().size(), before);
      bool found = false;
      for (int r = 0; r < ScreenBuffer::kRows; ++r) {
        found = found || seen()[before].row_text(r).find(c.shown) != std::string::npos;
      }
      EXPECT_TRUE(found);
    }
    // Whichever way the check ended, its window must be closed and the main one current again, as
    // the caller goes on drawing there.
    EXPECT_EQ(kit.current_window(), main);
  }
}

TEST_F(TodayDateTest, PredatingExplanation) {
  // An ordinary key is enough to leave, since the explanation offers no choice; the refusal itself
  // is covered by the table test above.
  term.push('x');
  (void)check_today_date(*program, "12/31/89");
  const ScreenBuffer& s = seen()[0];
  EXPECT_EQ(screen_rows(s, 2, 23, 6, 67),
            (Lines{
                "╔═════════════════════════════════════════════════════════════════╗",
                "║                                                                 ║",
                "║  The Date you entered 12/31/89 Predates your most recent        ║",
                "║  monthly file,i.e., JAN 90.                                     ║",
                "║  This is a result of either A or B below.                       ║",
                "║                                                                 ║",
                "║    A. You entered an invalid date.                              ║",
                "║                                                                 ║",
                "║       SOLUTION: Go back and correct the date.                   ║",
                "║                                                                 ║",
                "║    B. At some time in the past by accident or on purpose,       ║",
                "║       a later month was selected for data entry.  This caused   ║",
                "║       your files to be updated to correspond with the month     ║",
                "║       selected at that time,i.e., Rolled Over.                  ║",
                "║                                                                 ║",
                "║       SOLUTION: Go back and entered a date that corresponds     ║",
                "║       with the latest monthly file, JAN 90., or later.          ║",
                "║                                                                 ║",
                "║                                                                 ║",
                "║           Press any key to Return and Enter a new date.         ║",
                "║                                                                 ║",
                "╚═════════════════════════════════════════════════════════════════╝",
            }));
  // Column 9 is the first letter of the text, after the edge at column 6 and two blanks; text and
  // edge have different colours.
  EXPECT_EQ(s.attr_at(4, 9), kit.attr_of(8));
  EXPECT_EQ(s.attr_at(2, 6), kit.attr_of(16));
}

TEST_F(TodayDateTest, LaterDateVerification) {
  term.push(keys::kEnter);
  (void)check_today_date(*program, "02/01/90");
  // The box has the same place and size as the explanation for an earlier date, 22 rows by 67
  // columns.
  EXPECT_EQ(screen_rows(seen()[0], 2, 23, 6, 67),
            (Lines{
                "╔═════════════════════════════════════════════════════════════════╗",
                "║                                                                 ║",
                "║                                                                 ║",
                "║                                                                 ║",
                "║                                                                 ║",
                "║                    PLEASE VERIFY THE DATE!                      ║",
                "║                                                                 ║",
                "║     The Date you entered 02/01/90, is later in time than        ║",
                "║     your most recent monthly file,i.e., JAN 90.                 ║",
                "║                                                                 ║",
                "║     This may be correct, since it happens once each month.      ║",
                "║                                                                 ║",
                "║           Press ENTER, if the date is good.                     ║",
                "║                         -OR-                                    ║",
                "║           Press ESC, to go back and correct the date.           ║",
                "║                                                                 ║",
                "║                                                                 ║",
                "║                                                                 ║",
                "║                                                                 ║",
                "║                                                                 ║",
                "║                                                                 ║",
                "╚═════════════════════════════════════════════════════════════════╝",
            }));
}

TEST_F(TodayDateTest, TodaysDateScreen) {
  // Must come first: the screen offers the date held in the program, and this call fills it from
  // the test's clock, 01/15/90.
  read_system_date(*program);
  term.push(keys::kEnter);
  confirm_today_date(*program, main);
  const ScreenBuffer& s = seen()[0];
  EXPECT_EQ(screen_rows(s, 6, 17, 7, 66),
            (Lines{
                "                       **** IMPORTANT ****                        ",
                "                                                                  ",
                " This program uses the Today's Date in storing and tracking       ",
                " information. It is very important that the date be correct.      ",
                " The Today's Date displayed below was provided by this computer.  ",
                " If the date shown is in error, you should enter the correct date.",
                " When entering dates fill all positions, e.g., 03-05-90.          ",
                "           Press the -ENTER-  key if the date is correct.         ",
                "                              - or -                              ",
                "          Enter the correct date and press the -ENTER- KEY.       ",
                "                                                                  ",
                "                     TODAY'S DATE: 01/15/90                       ",
            }));
  EXPECT_EQ(s.attr_at(6, 7), kit.attr_of(16));
  // The line on how to fill in a date stands out in the heading's colour; the line after it is
  // back in the plain one.
  EXPECT_EQ(s.attr_at(12, 7), kit.attr_of(16));
  EXPECT_EQ(s.attr_at(13, 7), kit.attr_of(3));
  // The newest file is JAN 90 and the other three are the months before it, so the list runs back
  // over the turn of the year to OCT 89.
  EXPECT_EQ(screen_rows(s, 22, 23, 20, 40), (Lines{
                                                "  Your four (4) Active Monthly Files.   ",
                                                "     OCT 89  NOV 89  DEC 89  JAN 90     ",
                                            }));
  EXPECT_TRUE(term.cursor().visible);
  EXPECT_EQ(term.cursor().row, 17);
  // The cursor waits on the first digit of the date: the line starts at column 7, and 21 blanks
  // and the 14 characters of the label come before the digit, which makes 42.
  EXPECT_EQ(term.cursor().col, 42);
  EXPECT_FALSE(kit.cursor_visible());  // hidden again afterwards
}

// Walks the date field through acceptance, refusal and escape, and checks that the result lands
// both in today's date and in the date used for entries. The cases share one master image, and a
// later date confirmed in one must not move its newest month: the next case still takes 01/15/90
// without a question.
TEST_F(TodayDateTest, TheConfirmedDateBecomesTodayAndTheEntryDate) {
  const struct {
    // Digits only: the field steps over its slashes, so 012090 becomes 01/20/90. A refused date is
    // replaced by the old one, which is why a lone Enter after 013290 succeeds. The cursor also
    // returns to the start: after 133190 the four keys 0131 change month and day, and the year 90
    // stays, giving 01/31/90.
    const char* typed;  // over the system date 01/15/90
    std::initializer_list<Key> keys;
    const char* today;
  } cases[] = {
      {"", {keys::kEnter}, "01/15/90"},
      {"", {keys::kF10}, "01/15/90"},
      {"012090", {keys::kEnter}, "01/20/90"},
      // Later month: the verification box, then Enter.
      {"030190", {keys::kEnter, keys::kEnter}, "03/01/90"},
      // Later month refused with Esc in the box, then the shown date taken.
      {"030190", {keys::kEnter, keys::kEsc, keys::kEnter}, "01/15/90"},
      // Earlier month: explained, refused, the field back to the old date.
      {"123189", {keys::kEnter, 'x', keys::kEnter}, "01/15/90"},
      // Not on the calendar: refused; then a good one.
      {"133190", {keys::kEnter, '0', '1', '3', '1', keys::kEnter}, "01/31/90"},
      {"013290", {keys::kF10, keys::kEnter}, "01/15/90"},
      // Esc leaves at once with the date the screen opened with.
      {"123189", {keys::kEsc}, "01/15/90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " -> " + c.today);
    // Puts the date back to 01/15/90, which the case before may have changed.
    read_system_date(*program);
    // The typed digits have to be queued ahead of the keys, since the field takes them in that
    // order.
    term.type(c.typed);
    term.push(c.keys);
    confirm_today_date(*program, main);
    EXPECT_EQ(term.keys_left(), 0u);
    EXPECT_EQ(program->today_text, c.today);
    EXPECT_EQ(program->sldatef, c.today);
    // The numbers are taken from the expected text, so the text and the three numbers of each date
    // are held to agree with one another.
    const store::ScannedDate d = store::scan_date(c.today);
    EXPECT_EQ(program->today_month, d.month);
    EXPECT_EQ(program->today_day, d.day);
    EXPECT_EQ(program->today_year, d.year);
    EXPECT_EQ(program->sel_month, d.month);
    EXPECT_EQ(program->sel_day, d.day);
    EXPECT_EQ(program->sel_year, d.year);
  }
}

}  // namespace
}  // namespace norbix::testing
