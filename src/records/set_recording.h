// Recording one field of a bodybuilding set (reps, weight, rest time in
// tenths of a minute) for a day, with the exercise's marks
// (bodybuilding_marks blocks 0..3), the day totals and the month summary.
// The two steps are those of recording.h.
#pragma once

#include <array>
#include <cstdint>

#include "records/recording.h"
#include "store/images.h"
#include "store/layout.h"

namespace norbix::records {

// The three quantities of a set, in their order on the set's row.
enum class SetQuantity : int { kReps = 0, kWeight = 1, kRest = 2 };

// The largest values a set may hold: reps and rest time (tenths) fit the
// byte fields of a bodybuilding_entry; the caps keep the day's figures in
// what the list and the statistics can show.
constexpr std::uint16_t kMostReps = 250;
constexpr std::uint16_t kMostWeight = 2000;
constexpr std::uint16_t kMostRest = 250;  // 25.0 minutes
constexpr std::uint32_t kMostWxr = 65000;
constexpr std::uint16_t kMostRepsTotal = 999;

// Quantity q of set `set` (0..5) of exercise `slot` (0..49) taking `v`.  A
// value above the largest is refused with "Only 1 thru 250 allowed!",
// "Only 1 thru 2000 allowed!" or "Only .1 thru 25.0 allowed!".  The marks
// of a quantity live in set 1 of blocks 0..2.  The override is applied (and
// stays applied after a NO); a new HIGHEST or LOWEST is asked about only
// when the quantity had a first value ever before the override and notices
// are on.  Taken, a value of a quantity without a first value ever sets all
// three marks; otherwise a new highest or lowest becomes that mark (a lowest
// of 0 is left alone).  A slot outside 0..49 or a set outside 0..5 is
// accepted and changes nothing.
[[nodiscard]] Recording check_set_value(const EntryDay& day, int slot, int set, SetQuantity q,
                                        const ValueToRecord& v);

// The value taken: the day's set, the marks, the set's last value (block
// 3; only when v > 0), the day totals of the exercise and its month summary.
void commit_set_value(const EntryDay& day, int slot, int set, SetQuantity q, const Recording& r);
// The person said NO: only the override reaches the marks.
void decline_set_value(const EntryDay& day, int slot, int set, SetQuantity q, const Recording& r);

// The day totals of one exercise from its six sets.  A set counts when
// both its weight and its reps are nonzero: only counted sets add to wxr
// (capped at 65000) and sets; every set adds its reps to reps_total (capped
// at 999) and its rest time to the rest sum.  rta_avg is the rest sum
// divided by the counted sets, or the plain sum when none counts.
void update_day_totals(store::BodybuildingEntry entry);

// The month summary of exercise `slot` in `month`, from the day records
// 0 .. days_in_month - 1 (bounded to 1..31) of `pte` whose wxr is nonzero:
// the totals of wxr, reps_total and sets, their averages over those days,
// the average of the days' rta_avg, and the number of days.  Averages drop
// the fraction and are 0 when no day counts; the rest average saturates at
// 255 (25.5 minutes) rather than losing its high bits in its byte.
void update_bodybuilding_month(store::MonthSummary month, const store::MonthlyImage& pte, int slot);

// The six sets of an exercise as a set window shows them: the day's, or
// the last values entered (the preload) until the day takes them.
struct SetValues {
  std::uint16_t reps = 0;
  std::uint16_t weight = 0;
  std::uint16_t rta = 0;  // tenths of a minute

  std::uint16_t& operator[](SetQuantity q);
  bool operator==(const SetValues&) const = default;
};
using ExerciseSets = std::array<SetValues, store::set_count>;

// The sets exercise `slot` holds on the day, and its last values (block 3
// of the marks: what a preload offers).  A slot outside 0..49 gives empty
// sets.
ExerciseSets day_sets(const EntryDay& day, int slot);
ExerciseSets last_sets(const store::MasterImage& pty, int slot);

// The day's six sets of the exercise replaced by `sets` (as a set window
// finished with them shows them), with its day totals and month summary
// worked out again.  The marks are not touched: values that never passed
// check_set_value (a preload taken whole) are ones entered before.
void set_day_sets(const EntryDay& day, int slot, const ExerciseSets& sets);

}  // namespace norbix::records
