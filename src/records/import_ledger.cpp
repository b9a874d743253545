/*
 * Turns the ledger's text into entries and back, and answers whether an activity is already in it.
 * load_ledger_text brings the bytes in, read_ledger parses them, find and move_ledger_exercises
 * work on the entries in memory, and ledger_text makes the whole text again. Reader and writer
 * must agree on the header, the tabs and the time form, since one line that cannot be read refuses
 * the whole ledger.
 */
#include "records/import_ledger.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace norbix::records {

namespace {

constexpr std::string_view kHeader = "norbix imports 1";

// The cast matters where char is signed: without it the bytes of a UTF-8 letter, 0x80 and up,
// would be negative, fall below 0x20 and be turned into '?'.
std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

std::optional<std::int64_t> utc_seconds(std::string_view text) {
  // Exactly "YYYY-MM-DDThh:mm:ssZ".
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  // Gives -1 when one of the characters is not a digit, and the range checks below are set so that
  // this falls outside them: a bad year becomes -1901, a bad month -2.
  const auto number = [&](std::size_t at, std::size_t n) -> int {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  std::tm tm{};
  tm.tm_year = number(0, 4) - 1900;
  tm.tm_mon = number(5, 2) - 1;
  tm.tm_mday = number(8, 2);
  tm.tm_hour = number(11, 2);
  tm.tm_min = number(14, 2);
  tm.tm_sec = number(17, 2);
  if (tm.tm_year < -1899 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour < 0 ||
      tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 || tm.tm_sec > 59) {
    return std::nullopt;
  }
  const std::tm asked = tm;
  // timegm reads the fields as UTC and normalizes them in place, hence the copy: 2027-02-30 comes
  // back as March 2 and no longer matches.
  const std::time_t t = timegm(&tm);
  // timegm moves a day outside its month on: such a text is no time.
  if (tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon) return std::nullopt;
  return static_cast<std::int64_t>(t);
}

}  // namespace

const LedgerEntry* Ledger::find(std::int64_t start, int exercise) const {
  for (const LedgerEntry& e : entries) {
    const std::int64_t apart = e.start > start ? e.start - start : start - e.start;
    // Both ends count: starts exactly 60 seconds apart are the same activity, 61 are not. The
    // first match in ledger order wins, and the pointer lasts only until entries changes.
    if (e.exercise == exercise && apart <= kSameActivitySeconds) return &e;
  }
  return nullptr;
}

FileResult load_ledger_text(FileSystem& files, const std::filesystem::path& data_dir,
                            std::string& text) {
  text.clear();
  const int fd =
      files.open(data_dir / kImportLedgerFileName, OpenMode::kReadOnly, kPrivateFileMode);
  if (fd < 0) {
    const int error = files.error();
    if (error == ENOENT) return FileResult::done();
    if (error == ELOOP || error == ENXIO) return {FileOutcome::kNotRegular, FileStep::kOpen, error};
    return FileResult::failed(FileStep::kOpen, error);
  }
  FileStatus status;
  FileResult r = FileResult::done();
  if (files.fstat(fd, status) != 0) {
    r = FileResult::failed(FileStep::kCheck, files.error());
  } else if (!status.is_regular) {
    r = {FileOutcome::kNotRegular, FileStep::kCheck, 0};
  }
  char chunk[16384];
  while (r.ok()) {
    const std::ptrdiff_t n = files.read(fd, chunk, sizeof chunk);
    if (n < 0) r = FileResult::failed(FileStep::kRead, files.error());
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.size() > kLongestLedger) r = FileResult::failed(FileStep::kRead, EFBIG);
  }
  files.close(fd);
  // A failure part way must not leave a partial text that could be taken for a shorter ledger.
  if (!r.ok()) text.clear();
  return r;
}

bool move_ledger_exercises(Ledger& ledger, std::span<const int> source) {
  bool changed = false;
  std::vector<LedgerEntry> kept;
  for (LedgerEntry& e : ledger.entries) {
    int now = -1;
    // Entries count exercises from 1 and source counts from 0: with source {2, 0, 1}, exercise 3
    // matches source[0] and becomes exercise 1. No match leaves -1, and the entry is dropped.
    for (std::size_t n = 0; n < source.size(); ++n) {
      if (source[n] == e.exercise - 1) now = static_cast<int>(n) + 1;
    }
    changed = changed || now != e.exercise;
    if (now < 0) continue;
    e.exercise = now;
    kept.push_back(std::move(e));
  }
  ledger.entries = std::move(kept);
  return changed;
}

std::optional<std::string> utc_time_text(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!gmtime_r(&t, &tm) || tm.tm_year + 1900 < 1 || tm.tm_year + 1900 > 9999) return std::nullopt;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

Result<Ledger> read_ledger(std::string_view text) {
  Ledger out;
  if (text.empty()) return out;
  if (text.size() > kLongestLedger) {
    return Status::failure("it is far longer than any ledger of imports");
  }
  std::size_t line_no = 0;
  while (!text.empty()) {
    ++line_no;
    const std::size_t end = text.find('\n');
    // Every line needs its line end, the last one too; this is how a file cut off in the middle of
    // a line shows.
    if (end == std::string_view::npos) {
      return Status::failure("line " + std::to_string(line_no) +
                             " has no end (the file is cut short)");
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line_no == 1) {
      if (line != kHeader) {
        return Status::failure("line 1 is not \"norbix imports 1\"");
      }
      continue;
    }
    std::string_view fields[4];
    std::string_view rest = line;
    bool four = true;
    for (int f = 0; f < 3; ++f) {
      const std::size_t tab = rest.find('\t');
      if (tab == std::string_view::npos) {
        four = false;
        break;
      }
      fields[f] = rest.substr(0, tab);
      rest.remove_prefix(tab + 1);
    }
    fields[3] = rest;
    const std::string bad = "line " + std::to_string(line_no) + " ";
    if (!four) {
      return Status::failure(bad + "does not have its four fields");
    }
    const std::optional<std::int64_t> start = utc_seconds(fields[0]);
    if (!start) {
      return Status::failure(bad + "has no start time of the form 2027-01-05T07:12:00Z");
    }
    int exercise = 0;
    if (fields[1].size() < 1 || fields[1].size() > 2) exercise = -1;
    // A bad character sets -1, which then sticks. "12" gives 1, then 12; "07" is taken as 7; "00"
    // and "16" parse and fall to the range check.
    for (const char c : fields[1]) {
      if (c < '0' || c > '9') exercise = -1;
      if (exercise >= 0) exercise = exercise * 10 + (c - '0');
    }
    if (exercise < 1 || exercise > 15) {
      return Status::failure(bad + "has no exercise number 1 to 15");
    }
    out.entries.push_back({*start, exercise, std::string(fields[2]), std::string(fields[3])});
  }
  return out;
}

std::string ledger_text(const Ledger& ledger) {
  std::string text(kHeader);
  text += '\n';
  for (const LedgerEntry& e : ledger.entries) {
    // A time with no text of its own becomes the year 1, which utc_seconds still accepts, so one
    // such entry does not make the whole ledger unreadable.
    text += utc_time_text(e.start).value_or("0001-01-01T00:00:00Z");
    text += '\t' + std::to_string(e.exercise) + '\t' + printable(e.sport) + '\t' +
            printable(e.file) + '\n';
  }
  return text;
}

}  // namespace norbix::records
