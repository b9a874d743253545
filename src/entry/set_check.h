// The field check of the bodybuilding set form, and the day totals and
// month summary that every accepted set value brings up to date.
#pragma once

#include <cstdint>

#include "entry/bodybuilding_form.h"
#include "records/set_recording.h"
#include "store/images.h"

namespace norbix {

// The limits, the day totals and the month summary are rules of the
// records layer.

// The set's day for the records layer: month program.actfile, day
// state.day_index.
records::EntryDay set_entry_day(BodybuildingForm& state);

// The field check of the set form for field `field` (kRepsField ..
// kRtaField) of set state.set_row of exercise state.bb_current on day
// state.day_index.  Returns 1 to accept, 0 to refuse.
//
// First state.set_rta is worked out from state.rta_edit.  Then the records
// layer decides (records::check_set_value, set_recording.h): a value above
// the field's largest is refused with its message in program.entry_message
// (a pending override stays pending); a new highest or lowest value is
// asked about in the record notice, and NO refuses the value with
// no entry_message, keeping the override.  An accepted value reaches the
// day record, the marks, the last value, the day totals and the month
// summary at once; the exercise's list row and the highlight bar are then
// drawn again.
int check_set_field(BodybuildingForm& state, int field);

}  // namespace norbix
