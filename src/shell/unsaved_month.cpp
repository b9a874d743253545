/*
 * Retries the save of a month held only in memory and turns the outcome into leave to write the
 * master file or to abandon the data. Both save_month_before_master and keep_or_lose_month go
 * through save_unsaved_month, which clears monthly_unsaved only after a successful save. Program
 * carries the state: actfile selects the month, pte holds the bytes to write and pty the names and
 * summaries.
 */
#include "shell/unsaved_month.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "kit/menu.h"
#include "shell/file_access.h"
#include "store/images.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

constexpr const char* kMonthlyMessage = "Problem is with the Monthly Data File.";

// The values are the 1-based positions of the pop-up's items, so the two must be reordered
// together.
enum LossItem : int { kTryAgain = 1, kLoseThem = 2, kGoBack = 3 };

// The second answer: what leaving now loses, and the way back to the save.
int ask_about_loss(Program& program, const std::string& month, const std::string& leaving) {
  PopupOptions o;
  o.row = 8;
  o.col = 12;
  o.colour = 8;
  o.highlight = 16;
  o.title = month + " is NOT SAVED on the disk!";
  o.items = {{"1. TRY AGAIN", "User check disk, then retry."},
             {"2. LOSE THEM", leaving + " without the entries: they are lost."},
             {"3. GO BACK", "Keep the entries in memory for now."}};
  o.message = "The entries for " + month + " since the last save will be lost.";
  o.note = "The Master Data File stays as it was at the last save.";
  return popup_menu_run(program.kit, o);
}

}  // namespace

void mark_month_unsaved(Program& program, const std::string& saved_date) {
  program.monthly_unsaved = true;
  store::master_fields(program.pty).set_last_saved_date(saved_date);
}

std::string held_month_name(const Program& program) {
  // Only 0 to 3 index a month summary. The check precedes the cast to size_t, where a negative
  // actfile would become a huge index; kNoFile also ends here.
  if (program.actfile < 0 || program.actfile > 3) return "the month";
  const store::ConstMonthSummary month =
      store::month_summary(std::as_const(program.pty), static_cast<std::size_t>(program.actfile));
  char text[32];
  std::snprintf(text, sizeof text, "%s %d", month.month_name().c_str(), month.year());
  return text;
}

MonthSave save_unsaved_month(Program& program) {
  if (!program.monthly_unsaved) return MonthSave::kSaved;
  // A name list that names no monthly file is never used as a path.
  const std::optional<std::string> name =
      program.actfile >= 0
          ? store::monthly_file_name(program.pty, static_cast<std::size_t>(program.actfile))
          : std::nullopt;
  // The flag stays set, so save_month_before_master answers false and fty.dat is held back.
  if (!name) return MonthSave::kGaveUp;
  switch (save_data_file(program, *name, program.pte.bytes, program.data_drive, kMonthlyMessage)) {
    case SaveAnswer::kSaved:
    case SaveAnswer::kSavedNotClosed:
      program.monthly_unsaved = false;
      return MonthSave::kSaved;
    case SaveAnswer::kPassed:
      return MonthSave::kPassed;
    case SaveAnswer::kGaveUp:
      break;
  }
  return MonthSave::kGaveUp;
}

bool save_month_before_master(Program& program) {
  return save_unsaved_month(program) == MonthSave::kSaved;
}

LeaveChoice keep_or_lose_month(Program& program, const std::string& leaving) {
  for (;;) {
    if (save_unsaved_month(program) == MonthSave::kSaved) return LeaveChoice::kNothingLost;
    // Taken before the answer is handled, since LOSE THEM resets actfile and the name could no
    // longer be looked up.
    const std::string month = held_month_name(program);
    switch (ask_about_loss(program, month, leaving)) {
      case kTryAgain:
        continue;
      case kLoseThem:
        program.deferred_stderr += "norbix: the entries for " + month +
                                   " since the last save were not saved; fty.dat was left as "
                                   "it was\n";
        // These go together: clearing monthly_unsaved alone would let save_month_before_master
        // return true while master_dirty still asked for a write, and fty.dat would then count
        // days the monthly file lacks.
        program.monthly_unsaved = false;
        program.master_dirty = 0;
        program.actfile = kNoFile;
        return LeaveChoice::kLoseMonth;
      // Covers GO BACK, 0 for Esc and a negative pop-up result; the month stays marked and in
      // memory.
      default:
        return LeaveChoice::kStay;
    }
  }
}

}  // namespace norbix
