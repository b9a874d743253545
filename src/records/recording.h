// What recording one value asks of the screen, shared by the physical, the
// aerobic and the bodybuilding rules.
//
// Recording is two steps.  The check (check_physical_value,
// check_aerobic_value, check_set_value) looks at the images and changes
// nothing: it says whether the value is refused (and why, in the words the
// screen shows), whether the person must be asked about a new HIGHEST or
// LOWEST, or whether it is simply taken.  Then, once the screen has its
// answer, exactly one of two calls changes the images:
//   - commit: the value is taken.  The day record, the first / highest /
//     lowest / last marks and the month figures are all brought up to date
//     in this one call, so the images are whole (fit to be saved as they
//     stand) after every accepted value;
//   - decline: the person answered NO.  Only what stays whatever the
//     answer (an Alt+F/L/H override already used, and for the physical
//     measurements a first value ever) reaches the marks; the value itself
//     is not in the images.
// A refused value needs neither: nothing was used, a pending override
// stays pending.
//
// A value waiting for its question's answer is therefore never in the
// images, and a save at that moment (the terminal closed) writes the
// images as they were before it.
#pragma once

#include <cstdint>

#include "records/record_marks.h"
#include "store/images.h"

namespace norbix::records {

// The day a value is recorded for: the master image, the monthly image of
// month summary `month` (actfile, 0..3), and day index `day` (0..30).  A
// month outside 0..3 has no summary: the month figures are then left alone.
struct EntryDay {
  store::MasterImage& pty;
  store::MonthlyImage& pte;
  int month = 0;
  int day = 0;
};

// What is known before the check: the value in stored form (tenths where
// the column keeps tenths), the pending override and whether record
// notices are on (hilo_notice_off 0).
struct ValueToRecord {
  std::uint16_t value = 0;
  RecordOverride override = RecordOverride::kNone;
  bool notices_on = true;
};

enum class Verdict {
  kAccept,  // take it: commit
  kAsk,     // ask about the new record (kind, previous), then commit or decline
  kRefuse,  // out of range: show `refusal`; nothing changes, the override stays pending
};

struct Recording {
  Verdict verdict = Verdict::kAccept;
  const char* refusal = "";             // kRefuse: the message, e.g. "Only 1 thru 250 allowed!"
  RecordKind kind = RecordKind::kNone;  // the record the value beats (kAsk, or notices off)
  std::uint16_t value = 0;
  std::uint16_t previous = 0;  // kAsk: the highest or lowest being beaten
  RecordMarks kept;            // the marks whatever the answer (decline writes these)
  RecordMarks accepted;        // the marks once the value is taken (commit writes these)
};

}  // namespace norbix::records
