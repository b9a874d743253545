// The working state of the BODYBUILDING EXERCISE screen.
//
// One object, owned by enter_bodybuilding_data for the lifetime of the
// screen, is handed to the list mode, the set form's hooks and the field
// check.  Nothing of it survives the screen.
#pragma once

#include <cstdint>

#include "kit/kit.h"
#include "shell/program.h"

namespace norbix {

// Why a set form ended (set_move).
enum SetMove : int {
  kSetStay = 0,      // F10 or Esc: back to the list
  kSetPrevious = 1,  // Up
  kSetNext = 2,      // Down, or Enter in RTA
};

// The three fields of the set form, in their order on the set's row.
enum SetField : int {
  kRepsField = 0,
  kWeightField = 1,
  kRtaField = 2,
};
constexpr int kSetFieldCount = 3;

constexpr int kListRows = 15;  // exercises shown at a time
constexpr int kSetRows = 6;    // sets of an exercise

struct BodybuildingForm {
  explicit BodybuildingForm(Program& p) : program(p) {}

  Program& program;
  WindowId main_window = -1;  // the 20 x 78 screen
  WindowId set_window = -1;   // the 8 x 20 set window
  int day_index = 0;          // sel_day - 1, bounded to 0..30

  // The list.  Invariant: bb_current == bb_top + bb_line, and bb_current
  // lies below bb_count unless the list is empty (then all three are 0).
  int bb_count = 0;    // used entries of the personal list, counted on opening
  int bb_current = 0;  // slot of the highlighted exercise, 0..49
  int bb_top = 0;      // slot on the first list row
  int bb_line = 0;     // list row of the highlight, 0..14

  // The set being edited and the set form's edit values: reps and weight
  // directly, the rest time through rta_edit (minutes), which becomes
  // set_rta (tenths) when a field or the form is left.
  int set_row = 0;
  std::uint16_t set_reps = 0;
  std::uint16_t set_weight = 0;
  std::uint16_t set_rta = 0;
  double rta_edit = 0.0;

  int set_move = kSetStay;
  int resume_field = kRepsField;  // where editing resumes after a set move
};

}  // namespace norbix
