// The working state of the AEROBIC EXERCISE screen while it edits a row.
//
// One object, owned by enter_aerobic_data for the lifetime of the screen,
// is handed to every hook of the row form (key filter, field check, help,
// statistics).  Nothing of it survives the screen.
#pragma once

#include <cstdint>

#include "kit/kit.h"
#include "records/aerobic_columns.h"
#include "shell/program.h"

namespace norbix {

// Why a row form ended (row_move).
enum AerobicRowMove : int {
  kRowStay = 0,      // F10 or Esc: the date's rows are finished
  kRowPrevious = 1,  // Up
  kRowNext = 2,      // Down, or Enter in CAL
};

struct AerobicForm {
  explicit AerobicForm(Program& p) : program(p) {}

  Program& program;
  WindowId main_window = -1;  // the 20 x 78 screen; help lines at rows 2, 3
  int row = 0;                // aerobic_row: the exercise being edited, 0..14
  int day_index = 0;          // sel_day - 1, bounded to 0..30

  // What the row form's fields are bound to.  THR, NU, TIME, EL and CAL
  // directly; DS and INT through the two double buffers (value / 10.0),
  // which the field check turns back into tenths here.
  aerobic::Values values{};
  double ds_buffer = 0.0;
  double int_buffer = 0.0;

  // The row's records (marks blocks 0..2) as the statistics window shows
  // them: read from the master image when the row is entered and after
  // every field check.  The marks themselves change in the image, at once,
  // with each accepted value.
  aerobic::Values first{};
  aerobic::Values highest{};
  aerobic::Values lowest{};

  int row_move = kRowStay;
  int resume_field = 0;  // the column where editing resumes in the next row
};

}  // namespace norbix
