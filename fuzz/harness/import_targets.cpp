// The fast target of norbix-tool import's readers: one file in memory, read
// as a CSV table, a GPX, TCX or FIT activity file, or gzip-compressed (then
// inflated, within a bound, and read by what it begins with), and the rows
// it gives checked.
#include <cmath>
#include <string_view>

#include "file_parts.h"
#include "targets.h"
#include "tool/activity_file.h"
#include "tool/activity_session.h"
#include "tool/fit_file.h"
#include "tool/import_csv.h"
#include "tool/import_source.h"

namespace norbix::fuzz {

namespace {

// The width read_as demands of a CSV row. A kind outside the three gives 0, so such a row passes
// only when it carries no values.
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

// Shared by the FIT and XML paths of read_as. A refusal with a reason is a normal end; a file that
// is read must give at least one activity, and each one is turned into a session.
void check_activities(const tool::ActivityFile& file) {
  require(file.ok() || !file.reason().empty(), "a refused file says why");
  if (!file.ok()) return;
  require(!file->empty(), "a file read gives an activity");
  // The same 120 to 160 for every date, so a session depends on the input alone.
  const tool::HeartRange range = [](const tool::ImportDate&) {
    return std::pair<int, int>(120, 160);
  };
  for (const tool::Activity& a : file.value()) {
    const tool::ActivitySession session = tool::activity_session(a, range);
    require(session.ok() || !session.reason().empty(), "an activity gives a session or a reason");
    // An activity refused with a reason is allowed and does not stop the ones after it from being
    // checked.
    if (!session.ok()) continue;
    require(session->values.size() == tool::kAerobicValues, "a session holds the seven columns");
    for (const auto& v : session->values) {
      // An unset value passes; only values that are present have the bound.
      require(!v || *v <= 1'000'000u, "a session's values are bounded");
    }
  }
}

// Declared ahead because import_readers calls it before its body, which stands in the second
// unnamed namespace block; both blocks are one namespace within this source file.
int read_as(std::uint8_t kind, std::string_view text);

}  // namespace

// An empty input has no choice byte, and size - 1 would wrap around. A single byte is valid: its
// reader gets an empty text.
int import_readers(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  return read_as(data[0], text);
}

namespace {

// The choice is taken modulo 5, so every byte value reaches a reader: 3 and 8 both pick FIT, 7
// picks TCX.
int read_as(std::uint8_t kind, std::string_view text) {
  if (kind % 5 == 4) {
    // gzip: inflated to at most a megabyte, then read by what it begins with.
    std::string inflated;
    const records::Status inflating = tool::inflate_blocks(
        text,
        [&](std::string_view block) {
          inflated.append(block);
          return true;
        },
        1u << 20);
    const bool ok = inflating.ok();
    require(ok || !inflating.reason().empty(), "a gzip refusal has a reason");
    require(inflated.size() <= (1u << 20), "inflating stops at its bound");
    if (!ok || inflated.empty()) return 0;
    // The order decides: FIT is tried first, and a text holding both tags is read as GPX. The
    // result is 0 to 3, never 4, so the call below recurses once at most; gzip within gzip goes to
    // one of the other readers.
    const std::uint8_t inner = static_cast<std::uint8_t>(
        tool::looks_like_fit(
            std::span(reinterpret_cast<const std::uint8_t*>(inflated.data()), inflated.size()))
            ? 3
        : inflated.find("<gpx") != std::string::npos                    ? 1
        : inflated.find("<TrainingCenterDatabase") != std::string::npos ? 2
                                                                        : 0);
    return read_as(inner, inflated);
  }
  if (kind % 5 == 3) {
    check_activities(tool::read_fit_file(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    return 0;
  }
  if (kind % 5 == 0) {
    const tool::ImportFile file = tool::read_import_csv(text);
    require(file.ok() || !file.reason().empty(), "a refused file says why");
    if (!file.ok()) return 0;
    for (const tool::ImportRow& row : file.value()) {
      require(row.values.size() == values_of(row.kind), "a row holds its kind's values");
      require(
          row.date.month >= 1 && row.date.month <= 12 && row.date.day >= 1 && row.date.day <= 31,
          "a row's date is a calendar date");
      require(row.kind == tool::ImportKind::kPhysical || row.exercise >= 1,
              "an exercise row names an exercise");
    }
    return 0;
  }
  // The XML readers take the file in pieces, as import hands them over.
  tool::ActivityFileReader reader(kind % 5 == 1 ? tool::ActivityFormat::kGpx
                                                : tool::ActivityFormat::kTcx);
  // Five bytes are fed as two and three, so a tag may be cut across the pieces. If the first feed
  // returns false the second is skipped, but finish is still called and its result checked.
  const std::size_t half = text.size() / 2;
  if (reader.feed(text.substr(0, half), false)) reader.feed(text.substr(half), true);
  check_activities(reader.finish());
  return 0;
}

}  // namespace

}  // namespace norbix::fuzz
