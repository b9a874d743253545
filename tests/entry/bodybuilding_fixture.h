// A Program ready for the bodybuilding screen and its hooks: a master image
// whose newest month is MAR 91, the monthly image of that month loaded
// (actfile 0), the entry date 03/15/91, and the data files in the data
// directory so that leaving the screen can save them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entry/bodybuilding_form.h"
#include "entry/entry_fixture.h"
#include "store/images.h"

namespace norbix::testing {

struct BodybuildingExercise {
  int slot;  // position in the personal list
  int number;
  std::string name;
};

// One set as the day record holds it (rest time in tenths).
struct SetValues {
  int reps;
  int weight;
  int rta;
};

class BodybuildingFixture : public EntryFixture {
 protected:
  BodybuildingFixture() {
    program->pty = master_starting("03/05/91");
    program->actfile = 0;
    set_entry_date(3, 15, 91);
  }

  store::MasterFields master() { return store::master_fields(program->pty); }

  void set_list(const std::vector<BodybuildingExercise>& exercises) {
    for (const BodybuildingExercise& e : exercises) {
      const store::ListEntry entry = store::bodybuilding_list(program->pty, at(e.slot));
      entry.set_personal_no(static_cast<std::uint16_t>(e.number));
      entry.set_master_no(static_cast<std::uint16_t>(e.number + 30));
      entry.set_name(e.name);
    }
  }
  // Exercises numbered 1..n in slots 0..n-1, named EXERCISE 1 .. EXERCISE n.
  void set_numbered_list(int n) {
    for (int s = 0; s < n; ++s) {
      set_list({{s, s + 1, "EXERCISE " + std::to_string(s + 1)}});
    }
  }

  // Exercise `slot` of day d (1..31) in the monthly image.
  store::BodybuildingEntry day(int d, int slot) {
    return store::day_record(program->pte, at(d - 1)).bodybuilding(at(slot));
  }
  void set_sets(store::BodybuildingEntry e, const std::vector<SetValues>& sets) {
    for (std::size_t k = 0; k < sets.size(); ++k) {
      e.set_reps(k, static_cast<std::uint8_t>(sets[k].reps));
      e.set_weight(k, static_cast<std::uint16_t>(sets[k].weight));
      e.set_rta(k, static_cast<std::uint8_t>(sets[k].rta));
    }
  }
  std::vector<SetValues> sets_of(store::ConstBodybuildingEntry e) {
    std::vector<SetValues> out;
    for (std::size_t k = 0; k < store::set_count; ++k) {
      out.push_back({e.reps(k), e.weight(k), e.rta(k)});
    }
    return out;
  }
  store::BodybuildingSummary month(int k, int slot) {
    return store::month_summary(program->pty, at(k)).bodybuilding(at(slot));
  }
  store::BodybuildingEntry marks(std::size_t block, int slot) {
    return store::bodybuilding_marks(program->pty, block, at(slot));
  }

  // The screen's main window: 20 x 78 inside at screen row 1, column 1.
  WindowId open_bodybuilding_window() {
    const WindowId w = kit.window_open(20, 78, 1, 1);
    kit.window_move(w, 1, 1);
    kit.window_set_border(w, 13, kDoubleBox);
    kit.window_show(w, 1);
    return w;
  }

  // fty.dat and f1.dat .. f4.dat as the images stand, for the saving when
  // the screen is left.
  void put_data_files() {
    put_master_file(program->pty);
    const store::MonthlyImage empty;
    const std::vector<std::uint8_t> bytes(empty.bytes.begin(), empty.bytes.end());
    for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
      write_bytes(data_file(name), bytes);
    }
  }

  static std::size_t at(int i) { return static_cast<std::size_t>(i); }
};

inline bool operator==(const SetValues& a, const SetValues& b) {
  return a.reps == b.reps && a.weight == b.weight && a.rta == b.rta;
}
inline std::ostream& operator<<(std::ostream& os, const SetValues& v) {
  return os << "{" << v.reps << ", " << v.weight << ", " << v.rta << "}";
}

}  // namespace norbix::testing
