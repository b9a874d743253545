/*
 * Converts the girths between the whole tenths kept in `edit` and the inches the form works on;
 * the other measurements are left as they are.
 */
#include "entry/physical_form.h"

#include "records/tenths.h"

namespace norbix {

namespace {

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

void load_girth_edit(PhysicalForm& state) {
  for (int c = records::kFirstGirth; c <= records::kLastGirth; ++c) {
    // A stored 155 becomes 15.5; dividing by a double keeps the tenth that integer division would
    // drop.
    state.girth_edit[at(c - records::kFirstGirth)] = state.edit[at(c)] / 10.0;
  }
}

void store_girth_edit(PhysicalForm& state) {
  for (int c = records::kFirstGirth; c <= records::kLastGirth; ++c) {
    state.edit[at(c)] = records::to_tenths(state.girth_edit[at(c - records::kFirstGirth)]);
  }
}

records::EntryDay entry_day(PhysicalForm& state) {
  Program& program = state.program;
  return {program.pty, program.pte, program.actfile, state.day_index};
}

}  // namespace norbix
