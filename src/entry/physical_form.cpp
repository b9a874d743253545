#include "entry/physical_form.h"

#include <algorithm>
#include <cmath>

namespace norbix {

namespace {

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

std::uint16_t girth_tenths(double inches) {
  if (std::isnan(inches)) return 0;
  // The 0.01 keeps a tenth whose double lies below it (2.3 is 2.2999.. in
  // binary) from becoming the tenth below (22).
  const double tenths = std::trunc((inches + 0.01) * 10.0);
  return static_cast<std::uint16_t>(std::clamp(tenths, 0.0, 65535.0));
}

void load_girth_edit(PhysicalForm& state) {
  for (int c = kFirstGirth; c <= kLastGirth; ++c) {
    state.girth_edit[at(c - kFirstGirth)] = state.edit[at(c)] / 10.0;
  }
}

void store_girth_edit(PhysicalForm& state) {
  for (int c = kFirstGirth; c <= kLastGirth; ++c) {
    state.edit[at(c)] = girth_tenths(state.girth_edit[at(c - kFirstGirth)]);
  }
}

records::EntryDay entry_day(PhysicalForm& state) {
  Program& program = state.program;
  return {program.pty, program.pte, program.actfile, state.day_index};
}

void update_physical_month(Program& program, int c) {
  records::update_physical_month({program.pty, program.pte, program.actfile, 0}, c);
}

}  // namespace norbix
