// A monthly save that the user goes on past ("2. CONTINUE") on a full disk
// must not lose the day.  fty.dat is not written while the month is only in
// memory (its figures would count a day the monthly file lacks); the month
// is offered again at the next save (choosing another month, leaving data
// entry), at EXIT, before a master-only save and after a closed terminal;
// and leaving without it takes a second, explicit answer, after which every
// file is as it was on the disk.  norbix-tool check finds nothing at every
// end.
#include "shell/unsaved_month.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "answering_rig.h"
#include "demo_months.h"
#include "records/physical_recording.h"
#include "shell/emergency_save.h"
#include "shell/file_access.h"
#include "shell/main_menu.h"
#include "shell/select_entry_date.h"
#include "store/images.h"
#include "store/monthly_files.h"
#include "tool/check.h"
#include "tool/data_set.h"
#include "tool/demo.h"

namespace norbix::testing {
namespace {

constexpr const char* kNotSavedNotice = "The entries for MAR 91 could not be saved.";
constexpr const char* kLossPopup = "MAR 91 is NOT SAVED on the disk!";
constexpr int kDay = 28;  // the 29th: after the demo's last day
constexpr std::uint16_t kWeight = 1655;

bool shows(const ScreenBuffer& s, const std::string& text) {
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    if (s.row_text(r).find(text) != std::string::npos) return true;
  }
  return false;
}

// Demo data ending 03/28/91, MAR 91 loaded in an entry form, and a weight
// accepted for the 29th; the held month's file cannot be written (a full
// disk) until heal().  The user answers "2. CONTINUE" to the file pop-ups,
// a key to the notice, and the loss pop-up as on_loss says.
class FullDisk {
 public:
  void start() {
    const std::filesystem::path demo = demo_dir.path() / "demo";
    ASSERT_NO_FATAL_FAILURE(write_demo_months(demo));
    before = files_in(demo);
    for (const auto& [name, bytes] : before) rig.put(name, bytes);

    Program& p = program();
    p.pty = image_of<store::MasterImage>(before.at("fty.dat"));
    held = store::monthly_file_name(p.pty, 0).value();
    p.pte = image_of<store::MonthlyImage>(before.at(held));
    p.actfile = 0;
    p.monthly_in_entry = true;
    p.sldatef = "03/28/91";
    const records::EntryDay day{p.pty, p.pte, 0, kDay};
    records::ValueToRecord value;
    value.value = kWeight;
    value.notices_on = false;
    records::commit_physical_value(day, 0, records::check_physical_value(day, 0, value));

    rig.answer = Answer::kContinue;
    rig.files.fail(FsOp::kWrite, ENOSPC, {"." + held + ".tmp", 0, -1});
    const auto answer_file_popups = rig.term.on_key_request;
    rig.term.on_key_request = [this, answer_file_popups](HeadlessTerminal& t) {
      if (t.keys_left() == 0 && shows(t.screen(), kNotSavedNotice)) {
        ++notices;
        t.push('x');
        for (const Key k : after_notice) t.push(k);
        after_notice.clear();
        return;
      }
      if (t.keys_left() == 0 && shows(t.screen(), kLossPopup)) {
        ++loss_popups;
        EXPECT_TRUE(shows(t.screen(), "The entries for MAR 91 since the last save will be lost."));
        if (loss_popups == 1) {
          const std::vector<std::string> box = {
              "╔══════════════════════════════════════════════════════════╗",
              "║             MAR 91 is NOT SAVED on the disk!             ║",
              "║ 1. TRY AGAIN                                             ║",
              "║ 2. LOSE THEM                                             ║",
              "║ 3. GO BACK                                               ║",
              "║──────────────────────────────────────────────────────────║",
              "║ The entries for MAR 91 since the last save will be lost. ║",
              "║ User check disk, then retry.                             ║",
              "║ The Master Data File stays as it was at the last save.   ║",
              "╚══════════════════════════════════════════════════════════╝",
          };
          for (int r = 0; r < static_cast<int>(box.size()); ++r) {
            EXPECT_EQ(t.screen().row_text(8 + r, 12, 60), box[static_cast<std::size_t>(r)]);
          }
        }
        if (on_loss) on_loss(*this);
        return;
      }
      answer_file_popups(t);
    };
  }

  Program& program() { return *rig.program; }

  // Data entry left (Esc, Enter), or `date` chosen, in select_entry_date;
  // its result, or nullopt when the program ended.
  std::optional<EntryDateChoice> select(const std::string& date = "") {
    if (date.empty()) {
      rig.term.push({keys::kEsc, keys::kEnter});
    } else {
      rig.term.type(date.c_str());
      rig.term.push(keys::kEnter);
    }
    try {
      return select_entry_date(program(), 4, kProgramDrive);
    } catch (const ProgramEnd&) {
      return std::nullopt;
    }
  }

  // EXIT/MISC from the menu's first bar, the item `downs` below 1. EXIT
  // (confirmed with Ctrl-F10 when it is EXIT); then what on_loss answers.
  MenuExit leave_from_menu(int downs = 0) {
    const WindowId main = rig.kit.window_open(23, 78, 1, 1);
    rig.term.push(keys::kLeft);
    for (int i = 0; i < downs; ++i) rig.term.push(keys::kDown);
    rig.term.push(keys::kEnter);
    if (downs == 0) rig.term.push(keys::kCtrlF10);
    return run_main_menu(program(), main, ScreenTable{});
  }

  std::map<std::string, Bytes> on_disk() const {
    std::map<std::string, Bytes> out;
    for (const char* name : kDemoFiles) out[name] = rig.bytes(name);
    return out;
  }

  std::string problems() const {
    const std::unique_ptr<tool::DataSet> data = tool::load_data_set(rig.dir.path(), build_dir());
    std::string out;
    for (const std::string& s : tool::check_data_set(*data).sentences) out += "  " + s + "\n";
    return out;
  }

  // The weight of the 29th as the monthly file on the disk holds it.
  std::uint16_t weight_on_disk() const {
    const auto pte = image_of<store::MonthlyImage>(rig.bytes(held));
    return store::day_record(std::as_const(pte), kDay).physical(0);
  }

  // Whether a save of fty.dat was begun since log entry `from`.
  bool master_tried_since(std::size_t from) const {
    const std::vector<std::string>& log = rig.files.log();
    for (std::size_t i = from; i < log.size(); ++i) {
      if (log[i] == "open .fty.dat.tmp") return true;
    }
    return false;
  }

  // Leaving data entry on the full disk: the write pop-up, "2. CONTINUE",
  // the notice; nothing on the disk changed, the month is held unsaved.
  void leave_on_full_disk() {
    const std::size_t from = rig.files.log().size();
    ASSERT_EQ(select(), EntryDateChoice::kLeft);
    EXPECT_EQ(rig.boxes, std::vector<std::string>{kWriteBox});
    EXPECT_FALSE(master_tried_since(from)) << "fty.dat was written after the failed month";
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(on_disk() == before) << "a file changed";
    EXPECT_TRUE(program().monthly_unsaved);
    EXPECT_EQ(program().actfile, 0);
    rig.boxes.clear();
  }

  TempDir demo_dir;
  AnsweringRig rig;
  std::map<std::string, Bytes> before;
  std::string held;
  int notices = 0;
  int loss_popups = 0;
  std::vector<Key> after_notice;  // keys after the notice's key, once
  std::function<void(FullDisk&)> on_loss;
};

TEST(UnsavedMonthTest, TheDaySurvivesAPassedSaveOnceTheDiskIsBack) {
  const struct {
    const char* what;
    bool disk_back;  // before the next save; otherwise at the loss pop-up
    int loss_popups;
    std::function<void(FullDisk&)> next_save;
  } cases[] = {
      {"leaving data entry again", true, 0,
       [](FullDisk& t) { EXPECT_EQ(t.select(), EntryDateChoice::kLeft); }},
      {"entering more for the same month, then leaving", true, 0,
       [](FullDisk& t) {
         EXPECT_EQ(t.select("032991"), EntryDateChoice::kEnterData);
         EXPECT_EQ(t.select(), EntryDateChoice::kLeft);
       }},
      {"choosing another month", true, 0,
       [](FullDisk& t) {
         EXPECT_EQ(t.select("021591"), EntryDateChoice::kEnterData);
         EXPECT_EQ(t.program().actfile, 1);
       }},
      {"EXIT", true, 0, [](FullDisk& t) { EXPECT_EQ(t.leave_from_menu(), MenuExit::kEnd); }},
      {"EXIT, the disk back at the loss pop-up and 1. TRY AGAIN", false, 1,
       [](FullDisk& t) {
         t.on_loss = [](FullDisk& d) {
           d.rig.files.heal();
           d.rig.term.push({'1', keys::kEnter});
         };
         EXPECT_EQ(t.leave_from_menu(), MenuExit::kEnd);
       }},
      {"EXIT, Esc at the loss pop-up (back to the menu), then EXIT again", false, 1,
       [](FullDisk& t) {
         t.on_loss = [](FullDisk& d) {
           d.rig.files.heal();
           // The menu comes back on EXIT/MISC.
           d.rig.term.push({keys::kEsc, keys::kEnter, keys::kCtrlF10});
         };
         EXPECT_EQ(t.leave_from_menu(), MenuExit::kEnd);
         EXPECT_EQ(t.rig.term.keys_left(), 0u);
       }},
      {"CHANGE DISK DRIVE", true, 0,
       [](FullDisk& t) {
         EXPECT_EQ(t.leave_from_menu(1), MenuExit::kChangeDrive);
         EXPECT_EQ(t.program().actfile, kNoFile);
       }},
      {"a save of the master file alone (the lists, chart setup)", true, 0,
       [](FullDisk& t) {
         ASSERT_TRUE(save_month_before_master(t.program()));
         Program& p = t.program();
         EXPECT_EQ(write_data_file(p, "fty.dat", p.pty.bytes, kProgramDrive,
                                   "Problem is with the Master Data File."),
                   FileAnswer::kDone);
       }},
      {"the save after a closed terminal", true, 0,
       [](FullDisk& t) {
         EXPECT_EQ(save_after_terminal_closed(t.program(), TerminalClosed(SIGHUP)), 128 + SIGHUP);
         EXPECT_NE(t.program().deferred_stderr.find("saved " + t.held + " and fty.dat"),
                   std::string::npos)
             << t.program().deferred_stderr;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FullDisk t;
    ASSERT_NO_FATAL_FAILURE(t.start());
    ASSERT_NO_FATAL_FAILURE(t.leave_on_full_disk());
    if (c.disk_back) t.rig.files.heal();
    c.next_save(t);
    EXPECT_EQ(t.loss_popups, c.loss_popups);
    EXPECT_EQ(t.rig.boxes,
              c.disk_back ? std::vector<std::string>{} : std::vector<std::string>{kWriteBox});
    EXPECT_FALSE(t.program().monthly_unsaved);
    EXPECT_EQ(t.weight_on_disk(), kWeight) << "the day was lost";
    const Program& p = t.program();
    EXPECT_TRUE(t.rig.bytes("fty.dat") == Bytes(p.pty.bytes.begin(), p.pty.bytes.end()))
        << "fty.dat is not the master image";
    EXPECT_EQ(t.problems(), "");
  }
}

TEST(UnsavedMonthTest, LeavingWithoutTheMonthNeedsASecondAnswerAndWritesNoMasterFile) {
  const struct {
    const char* what;
    int downs;
    MenuExit exit;
  } cases[] = {
      {"EXIT", 0, MenuExit::kEnd},
      {"CHANGE DISK DRIVE", 1, MenuExit::kChangeDrive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FullDisk t;
    ASSERT_NO_FATAL_FAILURE(t.start());
    ASSERT_NO_FATAL_FAILURE(t.leave_on_full_disk());
    t.on_loss = [](FullDisk& d) { d.rig.term.push({'2', keys::kEnter}); };
    const std::size_t from = t.rig.files.log().size();
    EXPECT_EQ(t.leave_from_menu(c.downs), c.exit);
    EXPECT_EQ(t.loss_popups, 1);
    EXPECT_EQ(t.rig.boxes, std::vector<std::string>{kWriteBox});
    EXPECT_FALSE(t.master_tried_since(from));
    EXPECT_TRUE(t.on_disk() == t.before) << "a file changed";
    EXPECT_EQ(t.problems(), "");
    EXPECT_EQ(t.program().actfile, kNoFile);
    EXPECT_FALSE(t.program().monthly_unsaved);
    EXPECT_EQ(t.program().master_dirty, 0);
    EXPECT_NE(t.program().deferred_stderr.find("the entries for MAR 91 since the last save were "
                                               "not saved"),
              std::string::npos);
  }
}

// While the disk stays full nothing lets go of the month or writes fty.dat:
// another month is not loaded in its place (the date screen comes back
// with the month's date), and a save of the master file alone or the save
// after a closed terminal leaves every file as it was.
TEST(UnsavedMonthTest, WhileTheDiskStaysFullTheMonthIsKeptAndFtyDatIsNotWritten) {
  const struct {
    const char* what;
    std::function<void(FullDisk&)> save;
  } cases[] = {
      {"choosing another month, then leaving",
       [](FullDisk& t) {
         t.after_notice = {keys::kEsc, keys::kEnter};
         EXPECT_EQ(t.select("021591"), EntryDateChoice::kLeft);
         EXPECT_EQ(t.notices, 3);
         EXPECT_EQ(t.rig.boxes, (std::vector<std::string>{kWriteBox, kWriteBox}));
         EXPECT_EQ(t.program().sldatef, "03/28/91");
       }},
      {"a save of the master file alone",
       [](FullDisk& t) {
         EXPECT_FALSE(save_month_before_master(t.program()));
         EXPECT_EQ(t.rig.boxes, std::vector<std::string>{kWriteBox});
       }},
      {"the save after a closed terminal",
       [](FullDisk& t) {
         EXPECT_EQ(save_after_terminal_closed(t.program(), TerminalClosed(SIGTERM)), 128 + SIGTERM);
         EXPECT_NE(t.program().deferred_stderr.find("could not save " + t.held + " (the file"),
                   std::string::npos)
             << t.program().deferred_stderr;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FullDisk t;
    ASSERT_NO_FATAL_FAILURE(t.start());
    ASSERT_NO_FATAL_FAILURE(t.leave_on_full_disk());
    const std::size_t from = t.rig.files.log().size();
    c.save(t);
    EXPECT_FALSE(t.master_tried_since(from));
    EXPECT_TRUE(t.on_disk() == t.before) << "a file changed";
    EXPECT_EQ(t.program().actfile, 0);
    EXPECT_EQ(t.loss_popups, 0);
  }
}

}  // namespace
}  // namespace norbix::testing
