/*
 * Drives create_data_files() with scripted keys and checks the screens it shows, the files it
 * leaves and the program state afterwards. Keys must be queued before the call, in the order the
 * screens take them: the warning, the form, the final confirmation, any file pop-up, then the
 * closing notice. Where a test checks that no keys are left, it shows that the run asked for just
 * that many. The screens are read back in the same order, so seen()[0] is the warning, seen()[1]
 * the form and seen()[2] the final confirmation. The files are compared with an image built by the
 * store code and also at fixed offsets.
 */
#include "shell/create_data_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "shell/program_fixture.h"
#include "store/layout.h"

namespace norbix::testing {
namespace {

class CreateDataFilesTest : public ProgramTest {
 protected:
  // A caller's window is opened first so that tests can check it is current again after the call.
  // The date set here is what the form offers as its start date; it differs from the dates most
  // tests type, so a typed date that was not taken would show.
  CreateDataFilesTest() {
    main = open_main_window();
    program->today_text = "01/15/90";
  }

  // Ctrl-F10 on the warning, the five fields, F10, Ctrl-F10 to create,
  // `while_writing` (answers to file pop-ups), and a key for the notice
  // that the program ends.
  void push_full_run(const char* first, const char* initial, const char* last, const char* birth,
                     const char* start, std::initializer_list<Key> while_writing = {}) {
    // The order of the pushes is the order of the screens. A key too many or too few shifts all
    // later ones: a missing Enter, for example, would put the last name into the initial's field.
    term.push(keys::kCtrlF10);
    // An empty string types nothing, so only its Enter is sent and the field is left blank; this
    // is how tests leave out the initial.
    for (const char* typed : {first, initial, last, birth}) {
      term.type(typed);
      term.push(keys::kEnter);
    }
    // The start date is the last field and already holds today's date, which the typed digits
    // replace. No Enter follows, because F10 completes the form from the field it is in.
    term.type(start);
    term.push({keys::kF10, keys::kCtrlF10});
    // These must come before the final blank. Otherwise the blank would go to the file pop-up and
    // the notice would get a key meant for the pop-up.
    term.push(while_writing);
    term.push(' ');
  }

  // Takes the values as the form should hand them on, not as they are typed: "JANE" and "07/04/60"
  // here match "jane" and "070460" in push_full_run(). Comparing whole images shows that each
  // value reached its place, while the offset checks in NewFilesFromTheForm pin the layout without
  // relying on the store code.
  static store::MasterImage expected_master(const char* first, const char* initial,
                                            const char* last, const char* birth,
                                            const char* start) {
    store::NewUser user{first, initial, last, birth, start};
    return store::create_master_image(user).value();
  }

  // Reads a text field of at most `size` bytes and stops early at a zero byte, so whatever follows
  // the terminator in the field is not compared. The offset is not checked against the length of
  // `bytes`; callers need a file of full size.
  std::string text_at(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                      std::size_t size) {
    std::string out;
    for (std::size_t i = offset; i < offset + size && bytes[i] != 0; ++i) {
      out += static_cast<char>(bytes[i]);
    }
    return out;
  }
  // Reads two bytes, low byte first, whatever the byte order of the host. The bytes 5B 00 give 91,
  // and FF FF gives -1 through the cast to a signed 16-bit value.
  static int i16_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes[offset] | bytes[offset + 1] << 8);
  }

  WindowId main = -1;
};

TEST_F(CreateDataFilesTest, WarningScreen) {
  term.push(keys::kEsc);
  create_data_files(*program);
  const ScreenBuffer& s = seen()[0];
  EXPECT_EQ(screen_rows(s, 6, 18, 8, 63),
            (Lines{
                "                                                               ",
                " This installation procedure is used to create data files for  ",
                " storing the user's data(records). Normally(unless there is a  ",
                " problem), once these data files are created there will be no  ",
                " need to execute this section again. BE AWARE, while creating  ",
                " new data files this routine will delete(erase) any existing   ",
                " Norbix data files on the active drive:(and pathname if used)! ",
                "                                                               ",
                "  Use the -ESC- key to exit, and save all existing data files! ",
                "                             -or-                              ",
                "             To proceed on creating new data files.            ",
                "    Hold the -Ctrl- key down while depressing the -F10- key!   ",
                "                                                               ",
            }));
  // Looks at 65 columns from column 7, one more on each side than the 63-column panel that starts
  // at column 8. The single dots at both ends show that the panel's colour stops exactly at its
  // edges.
  EXPECT_EQ(colour_marks(s, kit, 6, 7, 65, {{8, 'w'}, {1, '.'}}), "." + std::string(63, 'w') + ".");
  EXPECT_EQ(s.attr_at(0, 0), kit.attr_of(13));  // the screen's own bordered window
  // Closed afterwards: the caller's window is current and on top again.
  EXPECT_EQ(kit.current_window(), main);
}

TEST_F(CreateDataFilesTest, EscOnTheWarningWritesNothing) {
  // Enter and a plain F10 are among the ignored keys because they are the likely slips: only F10
  // together with Ctrl may go on from the warning.
  term.push({'x', keys::kEnter, keys::kF10, keys::kEsc});  // other keys are ignored
  create_data_files(*program);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_TRUE(files.log().empty());
  EXPECT_FALSE(exists("fty.dat"));
}

TEST_F(CreateDataFilesTest, FormScreen) {
  // Three keys are needed to get out: the first Esc leaves the form but not the procedure, which
  // goes on to the final confirmation, and the second Esc ends it there.
  term.push({keys::kCtrlF10, keys::kEsc, keys::kEsc});
  create_data_files(*program);
  const ScreenBuffer& s = seen()[1];
  EXPECT_EQ(screen_rows(s, 5, 19, 7, 66),
            (Lines{
                "                       **** IMPORTANT ****                        ",
                " This program uses the date in storing and tracking information.  ",
                " It is very important that the date be correct. The start date    ",
                " displayed below was provided by this computer. If the date       ",
                " shown is in error, you should enter the correct date. When       ",
                " entering dates fill all positions,e.g,03/05/91.                  ",
                "                                                                  ",
                "    Please enter your name and the correct dates (if necessary).  ",
                "              After each entry press the -ENTER- KEY.             ",
                "                    Press -F10- when complete.                    ",
                "                                                                  ",
                "                                                                  ",
                "First:                     MI:       Last:                        ",
                "                                                                  ",
                "Date-of-Birth:   /  /                  Start Date: 01/15/90       ",
            }));
  EXPECT_EQ(s.attr_at(5, 7), kit.attr_of(16));
  EXPECT_EQ(s.attr_at(12, 7), kit.attr_of(3));
  EXPECT_FALSE(kit.cursor_visible());  // shown only while the form runs
}

TEST_F(CreateDataFilesTest, FinalConfirmation) {
  // F10 on the untouched form is enough to reach the final step, so blank names do not hold the
  // user in the form.
  term.push({keys::kCtrlF10, keys::kF10, keys::kEsc});
  create_data_files(*program);
  const ScreenBuffer& s = seen()[2];
  EXPECT_EQ(screen_rows(s, 10, 15, 8, 63),
            (Lines{
                "                                                               ",
                "       To take the final step in creating new data files.      ",
                "    Hold the -Ctrl- key down while depressing the -F10- key!   ",
                "                             -or-                              ",
                "  Use the -ESC- key to exit, and save all existing data files! ",
                "                                                               ",
            }));
  EXPECT_EQ(s.attr_at(10, 8), kit.attr_of(8));
}

TEST_F(CreateDataFilesTest, EscAtTheFinalConfirmationWritesNothing) {
  // The old master file is filled with a byte pattern that a new image would not have, so even a
  // partly overwritten file would fail the comparison below.
  write_bytes(data_file("fty.dat"), std::vector<std::uint8_t>(store::tysize, 0x55));
  term.push(keys::kCtrlF10);
  term.type("ann");
  term.push({keys::kF10, 'x', keys::kEsc});
  create_data_files(*program);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_FALSE(anything_written());
  EXPECT_EQ(file_bytes("fty.dat"), std::vector<std::uint8_t>(store::tysize, 0x55));
  EXPECT_FALSE(exists("f1.dat"));
}

TEST_F(CreateDataFilesTest, NewFilesFromTheForm) {
  push_full_run("jane", "q", "doe", "070460", "030591");
  create_data_files(*program);
  EXPECT_EQ(term.keys_left(), 0u);

  const std::vector<std::uint8_t> fty = file_bytes("fty.dat");
  // This has to be an ASSERT: the offset reads below index the vector without a bounds check, and
  // a short file must stop the test before them.
  ASSERT_EQ(fty.size(), store::tysize);
  EXPECT_EQ(fty, bytes_of(expected_master("JANE", "Q", "DOE", "07/04/60", "03/05/91")));
  // A few fields by their offsets: the name in upper case, the dates, and
  // the four active months MAR 91 (f1.dat) back to DEC 90 (f4.dat).
  EXPECT_EQ(text_at(fty, 43, 29), "JANE Q DOE");
  // The length of the full name, stored apart from the text: "JANE Q DOE" is 4 + 1 + 1 + 1 + 3 =
  // 10 characters.
  EXPECT_EQ(i16_at(fty, 72), 10);
  EXPECT_EQ(text_at(fty, 4, 10), "03/05/91");
  EXPECT_EQ(text_at(fty, 84, 10), "07/04/60");
  EXPECT_EQ(text_at(fty, 50376, 10), "03/05/91");
  EXPECT_EQ(i16_at(fty, 50446), 3);
  EXPECT_EQ(i16_at(fty, 50448), 91);
  // The months run backwards from the start date, newest first, and cross into the year before
  // when they must. FEB is held with 29 days although 1991 is not a leap year, so a count taken
  // from the calendar would fail here.
  const struct {
    const char* name;
    int month, year, days;
    const char* file;
  } months[] = {{"MAR", 3, 91, 31, "f1.dat"},
                {"FEB", 2, 91, 29, "f2.dat"},
                {"JAN", 1, 91, 31, "f3.dat"},
                {"DEC", 12, 90, 31, "f4.dat"}};
  for (std::size_t k = 0; k < 4; ++k) {
    // The month records are 1620 bytes apart, which puts them at 112, 1732, 3352 and 4972. Within
    // a record the day count comes first, then the name at +2, the month number at +6 and the
    // two-digit year at +8. The file names are in a separate table with 12 bytes for each.
    const std::size_t at = 112 + 1620 * k;
    EXPECT_EQ(i16_at(fty, at), months[k].days);
    EXPECT_EQ(text_at(fty, at + 2, 4), months[k].name);
    EXPECT_EQ(i16_at(fty, at + 6), months[k].month);
    EXPECT_EQ(i16_at(fty, at + 8), months[k].year);
    EXPECT_EQ(text_at(fty, 50386 + 12 * k, 12), months[k].file);
  }
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    EXPECT_EQ(file_bytes(name), std::vector<std::uint8_t>(store::esize, 0)) << name;
  }
  // The start date was read into today's numbers.
  EXPECT_EQ(program->today_text, "03/05/91");
  EXPECT_EQ(program->today_month, 3);
  EXPECT_EQ(program->today_day, 5);
  EXPECT_EQ(program->today_year, 91);
}

TEST_F(CreateDataFilesTest, TheCreatingBoxIsShownWhileTheFilesAreWritten) {
  push_full_run("jane", "", "doe", "070460", "030591");
  // The box fills rows 10 to 16 and the notice starts at row 17, so the later notice covers none
  // of it and both can be read from one screen.
  create_data_files(*program);
  // After the box was drawn only the closing notice waited for a key, so
  // the box is still in view on the last screen presented, above the
  // notice.
  EXPECT_EQ(screen_rows(term.screen(), 10, 16, 15, 49),
            (Lines{
                "       **********************************        ",
                "       *        CREATING FILES!         *        ",
                "       *                                *        ",
                "       *  DO NOT REMOVE Diskette while  *        ",
                "       *    this message is in view!    *        ",
                "       *                                *        ",
                "       **********************************        ",
            }));
  EXPECT_EQ(term.screen().attr_at(10, 15), kit.attr_of(5));
}

TEST_F(CreateDataFilesTest, TheProgramSaysThatItEndsAndTheNextStartUsesTheNewFiles) {
  push_full_run("jane", "", "doe", "070460", "030591");
  create_data_files(*program);
  EXPECT_EQ(term.keys_left(), 0u);
  // The last screen: the notice, waiting for its key, over the creating box.
  EXPECT_EQ(screen_rows(term.screen(), 17, 20, 12, 56),
            (Lines{
                "╔══════════════════════════════════════════════════════╗",
                "║  Norbix ends now.  The next start uses the new       ║",
                "║  data files.                Press any key to end.    ║",
                "╚══════════════════════════════════════════════════════╝",
            }));
  EXPECT_EQ(term.screen().attr_at(18, 14), kit.attr_of(8));
  // Closed with the screen's window: the caller's window is current again.
  EXPECT_EQ(kit.current_window(), main);
}

TEST_F(CreateDataFilesTest, ExistingFilesAreOverwrittenAndTheMasterListsKept) {
  // The old files get fills other than zero, since the new monthly files are all zeros: a file
  // that was skipped would otherwise look newly made.
  write_bytes(data_file("fty.dat"), std::vector<std::uint8_t>(store::tysize, 0x55));
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    write_bytes(data_file(name), std::vector<std::uint8_t>(store::esize, 0xAA));
  }
  // The two lists belong to the user rather than to one log, so they must come through byte for
  // byte; each has its own letter so that a mix-up would show too.
  const std::vector<std::uint8_t> list(store::famlist_size, 'L');
  write_bytes(data_file("famlist.dat"), list);
  write_bytes(data_file("fbmlist.dat"), std::vector<std::uint8_t>(store::fbmlist_size, 'M'));

  push_full_run("al", "", "ray", "010150", "011591");
  create_data_files(*program);
  EXPECT_EQ(file_bytes("fty.dat"),
            bytes_of(expected_master("AL", "", "RAY", "01/01/50", "01/15/91")));
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    EXPECT_EQ(file_bytes(name), std::vector<std::uint8_t>(store::esize, 0)) << name;
  }
  EXPECT_EQ(file_bytes("famlist.dat"), list);
  EXPECT_EQ(file_bytes("fbmlist.dat"), std::vector<std::uint8_t>(store::fbmlist_size, 'M'));
  // An empty initial leaves two blanks; a January start reaches back into
  // the year before.
  const std::vector<std::uint8_t> fty = file_bytes("fty.dat");
  EXPECT_EQ(text_at(fty, 43, 29), "AL  RAY");
  // The fourth record, k = 3, starts at 112 + 4860 = 4972. Counting back from JAN 91 gives DEC,
  // NOV and then OCT 90, so both the name and the year are checked after the turn of the year.
  EXPECT_EQ(text_at(fty, 112 + 1620 * 3 + 2, 4), "OCT");
  EXPECT_EQ(i16_at(fty, 112 + 1620 * 3 + 8), 90);
}

TEST_F(CreateDataFilesTest, EscInTheFormGoesOnWithTheValuesItOpenedWith) {
  // Esc here does not cancel the creation. The typed "jane" is dropped, the form's opening values
  // stand, and Ctrl-F10 then creates files with blank names and the start date 01/15/90.
  term.push(keys::kCtrlF10);
  term.type("jane");
  term.push({keys::kEsc, keys::kCtrlF10, ' '});
  create_data_files(*program);
  EXPECT_EQ(file_bytes("fty.dat"), bytes_of(expected_master("", "", "", "", "01/15/90")));
}

TEST_F(CreateDataFilesTest, WithoutItsWindowTheProgramEnds) {
  // Uses up every window the kit can give, so that the window create_data_files() needs cannot be
  // opened. The loop ends at the first negative id.
  while (kit.window_open(1, 1, 1, 0) >= 0) {
  }
  term.push({' ', ' '});  // the console error box and its special code
  EXPECT_THROW(create_data_files(*program), ProgramEnd);
  EXPECT_NE(program->deferred_stderr.find("Error message 130"), std::string::npos);
  // The window is opened before any file is touched, so a failure here cannot leave the data half
  // replaced.
  EXPECT_TRUE(files.log().empty());
}

TEST_F(CreateDataFilesTest, AFailingFileLeavesNoneOfTheNewFiles) {
  // f2.dat cannot take its name: the write pop-up, 2. CONTINUE, then the
  // notice that nothing was written.
  files.fail(FsOp::kRename, EACCES, {.file = "f2.dat", .times = -1});
  // Down moves the pop-up's choice from the first item to 2. CONTINUE and Enter takes it. The
  // blank that push_full_run() adds then answers the failure notice instead of the one that says
  // the program ends.
  push_full_run("jane", "q", "doe", "070460", "030591", {keys::kDown, keys::kEnter});
  create_data_files(*program);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_TRUE(ever_seen("Error writing to file."));
  EXPECT_TRUE(ever_seen("The new data files could not be written, so the"));
  // The new files stand or fall together: fty.dat and the monthly files that could be written must
  // be gone as well, or a master file would refer to months that are not there.
  for (const char* name : {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    EXPECT_FALSE(exists(name)) << name;
  }
  EXPECT_TRUE(temporary_files(data_file("")).empty());
}

TEST_F(CreateDataFilesTest, AnOldLogIsMovedIntoPreviousAndTheFinalStepSaysSo) {
  // Each old file has its own fill, so the checks below can tell which one arrived under which
  // name. Only f3.dat of the four monthly files exists, so the move must also cope with a log that
  // lacks some of them.
  const std::vector<std::uint8_t> old_master(store::tysize, 0x41);
  write_bytes(data_file("fty.dat"), old_master);
  write_bytes(data_file("f3.dat"), std::vector<std::uint8_t>(store::esize, 0x33));
  std::filesystem::create_directory(data_file("history"));
  write_bytes(data_file("history") / "1989-11.dat", std::vector<std::uint8_t>(store::esize, 9));
  // The ledger of what the old log imported goes with it: the new log
  // holds none of those activities.
  const std::string ledger = "norbix imports 1\n1991-03-08T07:00:00Z\t1\trunning\t/a.gpx\n";
  write_bytes(data_file("imports.txt"), std::vector<std::uint8_t>(ledger.begin(), ledger.end()));
  push_full_run("jane", "q", "doe", "070460", "030591");
  create_data_files(*program);
  EXPECT_TRUE(ever_seen(" The log already here (fty.dat, f1.dat .. f4.dat, history/) is"));
  EXPECT_TRUE(ever_seen(" moved into previous/"));
  EXPECT_TRUE(ever_seen(" the exercise lists typed before are cleared with it, and the"));
  // One dated folder holds the old log whole; the new log has no history.
  std::vector<std::filesystem::path> folders;
  for (const auto& e : std::filesystem::directory_iterator(data_file("previous"))) {
    folders.push_back(e.path());
  }
  // Must stop the test on failure, because folders[0] is used from here on.
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(read_bytes(folders[0] / "fty.dat"), old_master);
  EXPECT_EQ(read_bytes(folders[0] / "f3.dat"), std::vector<std::uint8_t>(store::esize, 0x33));
  EXPECT_EQ(read_bytes(folders[0] / "history" / "1989-11.dat"),
            std::vector<std::uint8_t>(store::esize, 9));
  EXPECT_FALSE(std::filesystem::exists(data_file("history")));
  EXPECT_EQ(read_bytes(folders[0] / "imports.txt"),
            std::vector<std::uint8_t>(ledger.begin(), ledger.end()));
  EXPECT_FALSE(std::filesystem::exists(data_file("imports.txt")));
  EXPECT_EQ(file_bytes("fty.dat"),
            bytes_of(expected_master("JANE", "Q", "DOE", "07/04/60", "03/05/91")));
  EXPECT_EQ(file_bytes("f3.dat"), std::vector<std::uint8_t>(store::esize, 0));
}

// The empty fty.dat that OPEN NEW FILE leaves before the first creation
// is no log: nothing goes into previous/ and the final step says nothing of
// one.
TEST_F(CreateDataFilesTest, AnEmptyMasterFileIsNoLogToKeep) {
  write_bytes(data_file("fty.dat"), {});
  push_full_run("jane", "q", "doe", "070460", "030591");
  create_data_files(*program);
  EXPECT_FALSE(ever_seen(" moved into previous/"));
  EXPECT_TRUE(ever_seen(" The exercise lists typed before are cleared: the new files"));
  EXPECT_FALSE(std::filesystem::exists(data_file("previous")));
  EXPECT_EQ(file_bytes("fty.dat"),
            bytes_of(expected_master("JANE", "Q", "DOE", "07/04/60", "03/05/91")));
}

}  // namespace
}  // namespace norbix::testing
