/*
 * Saves a list whose exercises changed position together with the values recorded for them, as one
 * change to the data files. save_moved_list works on copies of the master image and of the months
 * it loads from the data drive, and takes the result into memory only after commit_change reports
 * the change as made. The ways out before that leave the list in program.pty as it was. The order
 * matters: a held month is saved first, the values to be deleted are looked up in the unmoved
 * images, and the user is asked before anything is committed.
 */
#include "lists/moved_list_save.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "kit/menu.h"
#include "records/entry_date.h"
#include "records/import_ledger.h"
#include "records/list_move_files.h"
#include "records/transaction.h"
#include "shell/data_location.h"
#include "shell/error_box.h"
#include "shell/file_access.h"
#include "shell/unsaved_month.h"
#include "store/images.h"
#include "store/layout.h"
#include "text/cp437.h"

namespace norbix {

namespace {

constexpr int kBoxColour = 8;
constexpr int kBoxHighlight = 16;

// Takes the image as a parameter because it serves both the live program.pty and the copy being
// prepared.
std::span<std::uint8_t> personal_list(store::MasterImage& pty, records::ListKind kind) {
  return kind == records::ListKind::kBodybuilding ? store::bodybuilding_list_bytes(pty)
                                                  : store::aerobic_list_bytes(pty);
}

std::string utf8_of(const std::string& cp437_bytes) {
  std::string out;
  // The cast matters where char is signed: without it, bytes from 0x80 up would arrive as negative
  // numbers.
  for (const char c : cp437_bytes) out += cp437::to_utf8(static_cast<std::uint8_t>(c));
  return out;
}

// Why a monthly file could not be taken, as the file pop-ups say it:
// "Input/output error: /home/ann/norbix/f3.dat", "Only 5000 of 60264 bytes:
// ...".
std::string why_not_read(const records::MonthsRead& read, const std::filesystem::path& path) {
  // Meant for a read that is not ok(). A failed read comes first, since the byte counts explain
  // only a read that worked but gave the wrong size. An error number of 0 has no system text,
  // hence the fixed wording.
  std::string line;
  if (!read.result.ok()) {
    line = read.result.error != 0 ? std::strerror(read.result.error) : "The read failed";
  } else if (read.verdict == records::ReadVerdict::kOversized) {
    line = std::to_string(read.file_size) + " bytes, not " + std::to_string(store::esize);
  } else {
    line = "Only " + std::to_string(read.bytes_read) + " of " + std::to_string(store::esize) +
           " bytes";
  }
  line += ": ";
  // The path gets only the width that the reason before it leaves free on the line.
  return line + cp437::fit_end(path.string(), kPopupLineWidth - cp437::width(line));
}

// Nothing was saved: the user is told why, and that the list is as it was.
void tell_not_saved(Program& program, const std::string& why) {
  PopupOptions o;
  o.row = 8;
  o.col = 15;
  o.colour = kBoxColour;
  o.highlight = kBoxHighlight;
  o.title = "The list stays as it was.";
  // With a single item, Enter and Esc come to the same thing, so the result carries no
  // information.
  o.items = {{"GO BACK", ""}};
  o.message = "Its values could not be moved, so nothing is saved.";
  o.note = why;
  (void)popup_menu_run(program.kit, o);
}

// True for "2. YES DELETE".  Esc, "1. NO" and a pop-up that cannot open
// back out.
bool confirm_delete(Program& program, const std::vector<std::string>& names,
                    const std::string& folder) {
  PopupOptions o;
  o.row = 8;
  o.col = 15;
  o.colour = kBoxColour;
  o.highlight = kBoxHighlight;
  o.title = "Delete Verification.";
  o.items = {{"1. NO", "Go back, and keep the list as it was!"},
             {"2. YES DELETE", "And, save the list without these values!"}};
  o.message = deleted_values_text(names, kPopupLineWidth);
  o.note = "The files as they are now are kept in previous/" + folder + "/.";
  // Only the second item gives 2; 0 for Esc, 1 for "1. NO" and the negative codes of an unopened
  // box all become false.
  return popup_menu_run(program.kit, o) == 2;
}

std::string previous_folder(Program& program, const std::filesystem::path& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the local time cannot be worked out, a zeroed tm is used instead of whatever the failed
  // call left behind.
  if (localtime_r(&now, &local) == nullptr) local = std::tm{};
  return records::free_previous_folder(*program.files, dir, local);
}

}  // namespace

// Breaks lines only between names: each name is joined with its comma or closing words into one
// piece, and a piece wider than the width stays whole on a line of its own. With names A and B and
// width 20, "Values of A," takes 12 and "B will be deleted." takes 18; 12 + 1 + 18 is 31, so B
// starts a new line.
std::string deleted_values_text(const std::vector<std::string>& names, int width) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string piece = (i == 0 ? "Values of " : "") + utf8_of(names[i]);
    piece += i + 1 < names.size() ? "," : " will be deleted.";
    pieces.push_back(piece);
  }
  std::string text;
  int used = 0;
  for (const std::string& piece : pieces) {
    const int w = cp437::width(piece);
    if (used > 0 && used + 1 + w > width) {
      text += "\n";
      used = 0;
    } else if (used > 0) {
      text += " ";
      ++used;
    }
    text += piece;
    used += w;
  }
  return text;
}

MovedSave save_moved_list(Program& program, records::ListKind kind,
                          std::span<const std::uint8_t> saved_list,
                          const records::ListMoves& moves) {
  // The held month's figures are in fty.dat already; its file must be on
  // the disk before the files are moved together.
  if (!save_month_before_master(program)) {
    tell_not_saved(program, held_month_name(program) + " is not saved yet.");
    return MovedSave::kNotSaved;
  }
  const std::optional<std::filesystem::path> dir = drive_directory(program, program.data_drive);
  // The code below dereferences program.files and dir freely, so both are settled here.
  if (program.files == nullptr || !dir || dir->empty()) {
    tell_not_saved(program, "The data drive is not ready.");
    return MovedSave::kNotSaved;
  }

  records::ActiveMonths months;
  const records::MonthsRead read = records::load_active_months(*program.files, *dir, months);
  if (!read.ok()) {
    tell_not_saved(program, why_not_read(read, *dir / read.file));
    return MovedSave::kNotSaved;
  }

  // Which values go is asked of the files as they are, before the moves.
  const std::span<const std::uint8_t> before = personal_list(program.pty, kind);
  std::vector<const store::MonthlyImage*> old_months;
  // Empty slots go in as null pointers, so the positions stay those of months.
  for (const auto& m : months) old_months.push_back(m.get());
  std::vector<std::string> deleted;
  for (const int p : moves.dropped) {
    // The positions in moves.dropped count in the old list, so both the values and the label are
    // taken from the images before the move.
    if (records::holds_values(kind, p, program.pty, old_months)) {
      deleted.push_back(records::exercise_label(kind, before, p));
    }
  }

  auto master = std::make_unique<store::MasterImage>(program.pty);
  records::move_master_values(*master, moves);
  // The new list is not yet in the copy at this point, so the comparison sees moved values only. A
  // change in the list alone gives kNothingMoved, and the caller then saves the list itself.
  bool changed = master->bytes != program.pty.bytes;
  records::ActiveMonths moved;
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (!months[i]) continue;
    moved[i] = std::make_unique<store::MonthlyImage>(*months[i]);
    records::move_month_values(*moved[i], moves);
    changed = changed || moved[i]->bytes != months[i]->bytes;
  }
  if (!changed) return MovedSave::kNothingMoved;

  // Chosen before the question is asked, because the pop-up names the folder and the change must
  // use the same one.
  const std::string folder = previous_folder(program, *dir);
  if (!deleted.empty() && !confirm_delete(program, deleted, folder)) return MovedSave::kBackedOut;

  const std::span<std::uint8_t> list = personal_list(*master, kind);
  std::copy_n(saved_list.begin(), std::min(saved_list.size(), list.size()), list.begin());
  // The ledger of imports names aerobic exercises by position: they move too.
  std::optional<std::string> ledger;
  // The ledger stays unset, and so does not enter the change as new text, unless it was read,
  // parsed and move_ledger_exercises returned true.
  if (kind == records::ListKind::kAerobic) {
    std::string text;
    if (records::load_ledger_text(*program.files, *dir, text).ok() && !text.empty()) {
      records::Result<records::Ledger> read = records::read_ledger(text);
      // A damaged ledger is left as it is: check tells of it.
      if (read.ok() && records::move_ledger_exercises(read.value(), moves.source)) {
        ledger = records::ledger_text(read.value());
      }
    }
  }
  const records::FileChange change = records::list_save_change(*master, moved, folder, ledger);
  switch (commit_change(program, program.data_drive, change,
                        "Problem is with the Monthly Data File.")) {
    case records::ChangeAnswer::kMade:
      break;
    case records::ChangeAnswer::kPassed:
      tell_not_saved(program, "The data files could not be written; they are as they were.");
      return MovedSave::kNotSaved;
    case records::ChangeAnswer::kGaveUp:
      error_box(program, "Error-Writing Disk Files!", "Check Disk and Drive, Then REBOOT!", 125,
                kErrorBoxWindow);
      if (records::journal_left(*program.files, *dir)) {
        // The change could be neither made nor undone: the next start
        // resolves it, and until then nothing more may be written.
        program.master_dirty = 0;
        program.actfile = kNoFile;
        end_program(program);
      }
      return MovedSave::kGaveUp;
  }

  // Memory follows the disk, not the other way round: on the failure paths above, program.pty
  // still holds the old list and values.
  program.pty = *master;
  // The month held in memory needs the same moves as its file, or a later save of it would put the
  // values back at their old positions. With actfile outside the active months, such as kNoFile,
  // pte is left alone.
  if (program.actfile >= 0 && program.actfile < records::kActiveMonths) {
    records::move_month_values(program.pte, moves);
  }
  return MovedSave::kSaved;
}

}  // namespace norbix
