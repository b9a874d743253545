// The working state of the PHYSICAL DATA screen for one date, and the
// small operations on it that the screen and its field check share.
//
// One object, owned by enter_physical_data for the lifetime of the screen,
// is handed to every hook of the form (key filter, field check,
// statistics).  Nothing of it survives the screen.
//
// Measurement numbers 0..30 are at once the form's field indexes, the
// indexes of the physical part of a day record, of physical_marks and of
// physical_summary.  Numbers 2..16 are girths, kept in tenths of an inch
// and edited as doubles.
#pragma once

#include <array>
#include <cstdint>

#include "kit/kit.h"
#include "records/physical_limits.h"
#include "records/physical_recording.h"
#include "shell/program.h"
#include "store/layout.h"

namespace norbix {

constexpr int kPhysicalFieldCount = static_cast<int>(store::physical_count);
constexpr int kGirthCount = records::kLastGirth - records::kFirstGirth + 1;

struct PhysicalForm {
  explicit PhysicalForm(Program& p) : program(p) {}

  Program& program;
  WindowId main_window = -1;  // the 19 x 78 screen; switches on row 0
  int day_index = 0;          // sel_day - 1, bounded to 0..30

  // What the form's fields are bound to: the girths' edit buffers (inches),
  // girth_edit[c - kFirstGirth] for measurement c, and `edit` for the
  // others.  The day record gets a value only when the field check has
  // taken it (records::commit_physical_value), so a value waiting for its
  // record notice is never in the images; leaving the form with F10 then
  // hands the day every value the form shows (preloaded ones too).
  std::array<double, kGirthCount> girth_edit{};
  records::PhysicalDay edit{};

  // A field jump asked for by Ctrl+Left / Ctrl+Right: the field check makes
  // jump_target current, and the engine's step to the next field then
  // lands on the neighbour.
  int jump_pending = 0;
  int jump_target = 0;
};

// girth_edit from `edit` (stored value / 10.0), and back into `edit` as
// tenths (records::to_tenths).
void load_girth_edit(PhysicalForm& state);
void store_girth_edit(PhysicalForm& state);

// The day being edited, for the records layer: month program.actfile, day
// state.day_index.
records::EntryDay entry_day(PhysicalForm& state);

}  // namespace norbix
