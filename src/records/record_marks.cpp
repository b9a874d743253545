#include "records/record_marks.h"

namespace norbix::records {

RecordMarks apply_override(RecordMarks marks, RecordOverride override, std::uint16_t value) {
  switch (override) {
    case RecordOverride::kFirst:
      marks.first = value;
      break;
    case RecordOverride::kLowest:
      marks.lowest = value;
      break;
    case RecordOverride::kHighest:
      marks.highest = value;
      break;
    case RecordOverride::kNone:
      break;
  }
  return marks;
}

RecordKind test_record(const RecordMarks& marks, std::uint16_t value) {
  RecordKind kind = RecordKind::kNone;
  if (value > marks.highest) kind = RecordKind::kHighest;
  // Tested second, so a value that beats both records counts as LOWEST.
  if (value < marks.lowest && value > 0) kind = RecordKind::kLowest;
  return kind;
}

void update_record(RecordKind kind, RecordMarks& marks, std::uint16_t value,
                   bool fill_zero_lowest) {
  if (kind == RecordKind::kHighest) {
    marks.highest = value;
    // A lowest of 0 is no record: the new highest is the lowest seen so far.
    if (fill_zero_lowest && marks.lowest == 0) marks.lowest = value;
  } else if (kind == RecordKind::kLowest) {
    marks.lowest = value;
  }
}

}  // namespace norbix::records
