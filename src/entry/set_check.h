// The field check of the bodybuilding set form, and the day totals and
// month summary that every accepted set value brings up to date.
#pragma once

#include <cstdint>

#include "entry/bodybuilding_form.h"
#include "store/images.h"

namespace norbix {

// The largest values a set may hold: reps and rest time (tenths) fit the
// byte fields of a bodybuilding_entry; the caps keep the day's figures in
// what the list and the statistics can show.
constexpr std::uint16_t kMostReps = 250;
constexpr std::uint16_t kMostWeight = 2000;
constexpr std::uint16_t kMostRest = 250;  // 25.0 minutes
constexpr std::uint32_t kMostWxr = 65000;
constexpr std::uint16_t kMostRepsTotal = 999;

// Minutes as typed into the RTA field, in tenths: the integer part of
// (x + 0.01) x 10 (the 0.01 keeps a typed 1.3, slightly below 1.3 as a
// double, from becoming 12).  Negative and NaN give 0; large values
// saturate at 65535, so the range test refuses them.
std::uint16_t rest_tenths(double minutes);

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

// The field check of the set form for field `field` (kRepsField ..
// kRtaField) of set state.set_row of exercise state.bb_current on day
// state.day_index.  Returns 1 to accept, 0 to refuse.
//
// First state.set_rta is worked out from state.rta_edit.  A value above the
// field's largest is refused with "Only 1 thru 250 allowed!", "Only 1 thru
// 2000 allowed!" or "Only .1 thru 25.0 allowed!" in program.entry_message;
// 0 is always in range.  Then the exercise's marks of that quantity (set 1
// of marks blocks 0..2): a pending Alt+F/L/H override is applied (and stays
// applied after a refusal), a new highest or lowest value is announced when
// the quantity has a first-ever value and notices are on, and NO refuses
// the value with entry_message "xxx".  An accepted value is stored in the
// day record, becomes the set's last value (block 3) when it is not 0, and
// sets all three marks when the quantity had no first-ever value; a new
// highest or lowest becomes that mark (a lowest of 0 is left alone).  The
// day totals, the exercise's list row with the highlight bar, and the month
// summary of month program.actfile are then worked out again.
int check_set_field(BodybuildingForm& state, int field);

}  // namespace norbix
