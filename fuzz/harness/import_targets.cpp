// The fast target of norbix-tool import's readers: one file in memory, read
// as a CSV table or an activity file, and the rows it gives checked.
#include <cmath>
#include <string_view>

#include "targets.h"
#include "file_parts.h"
#include "tool/activity_file.h"
#include "tool/activity_session.h"
#include "tool/import_csv.h"

namespace norbix::fuzz {

namespace {

// The count a row of this kind must hold; import_readers compares it with the size of each CSV
// row's values. A kind outside the three cases gives 0.
std::size_t values_of(tool::ImportKind kind) {
  switch (kind) {
    case tool::ImportKind::kPhysical:
      return tool::kPhysicalValues;
    case tool::ImportKind::kAerobic:
      return tool::kAerobicValues;
    case tool::ImportKind::kBodybuilding:
      return tool::kSetValues;
  }
  return 0;
}

}  // namespace

int import_readers(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no format to pick, and size - 1 below would wrap round to a huge
  // length.
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // The remainder picks the reader: 0 is CSV, 1 GPX, 2 TCX, so a first byte of 7 gives 7 % 3 = 1,
  // GPX.
  if (data[0] % 3 == 0) {
    const tool::ImportFile file = tool::read_import_csv(text);
    require(file.error.empty() || file.rows.empty(), "a refused file gives no rows");
    for (const tool::ImportRow& row : file.rows) {
      require(row.values.size() == values_of(row.kind), "a row holds its kind's values");
      require(row.date.month >= 1 && row.date.month <= 12 && row.date.day >= 1 &&
                  row.date.day <= 31,
              "a row's date is a calendar date");
      require(row.kind == tool::ImportKind::kPhysical || row.exercise >= 1,
              "an exercise row names an exercise");
    }
    return 0;
  }
  const tool::ActivityFile file = tool::read_activity_file(
      text, data[0] % 3 == 1 ? tool::ActivityFormat::kGpx : tool::ActivityFormat::kTcx);
  require(file.error.empty() || file.activities.empty(), "a refused file gives no activities");
  // The same pair for every date, so the range adds nothing to a session that varies between runs.
  const tool::HeartRange range = [](const tool::ImportDate&) { return std::pair<int, int>(120, 160); };
  for (const tool::Activity& a : file.activities) {
    const std::optional<tool::ImportRow> row = tool::activity_session(a, range);
    // An activity that makes no session is passed over, not reported.
    if (!row) continue;
    require(row->values.size() == tool::kAerobicValues, "a session holds the seven columns");
  }
  return 0;
}

}  // namespace norbix::fuzz
