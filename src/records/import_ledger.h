// The ledger of imported activities: one line for each activity file
// session import entered, so that the same activity imported again (the
// same file once more, or the same run exported as GPX and as TCX) is
// known and changes nothing.
//
// The file is kImportLedgerFileName in the data directory, a text file
// written whole with the data files it goes with, in the same change
// (transaction.h), and made with the data files' mode (kPrivateFileMode,
// data_directory.h).  Its
// format (docs/file_format.md):
//
//   norbix imports 1
//   <start>\t<exercise>\t<sport>\t<file>
//   ...
//
// <start> is the activity's start in UTC, "2027-01-05T07:12:00Z"; <exercise>
// the number (1..15) of the aerobic exercise it was entered for; <sport>
// the file's own word for the sport (may be empty); <file> the path it was
// read from.  Tabs, line ends and other control characters in <sport> and
// <file> are written as '?'.  A missing file is an empty ledger.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/data_directory.h"
#include "records/file_system.h"
#include "records/status.h"

namespace norbix::records {

inline constexpr const char* kImportLedgerFileName = "imports.txt";
// Two activities of the same exercise starting this close are one.
inline constexpr std::int64_t kSameActivitySeconds = 60;
// A ledger longer than this is not one of ours.
inline constexpr std::size_t kLongestLedger = 64u << 20;

struct LedgerEntry {
  std::int64_t start = 0;  // seconds since 1970, UTC
  int exercise = 0;        // 1..15
  std::string sport;
  std::string file;
};

struct Ledger {
  std::vector<LedgerEntry> entries;

  // The entry of the same activity: the same exercise, starting within
  // kSameActivitySeconds.  Null when there is none.
  const LedgerEntry* find(std::int64_t start, int exercise) const;
};

// The ledger a text holds, or why the text is damaged ("line 3 has no end
// (the file is cut short)"); an empty text is an empty ledger.
Result<Ledger> read_ledger(std::string_view text);
std::string ledger_text(const Ledger& ledger);

// The ledger's text from `data_dir`: empty when there is none.  A ledger
// that is not a regular file, or is longer than kLongestLedger, is not
// read (kNotRegular, or kFailed with EFBIG).
FileResult load_ledger_text(FileSystem& files, const std::filesystem::path& data_dir,
                            std::string& text);

// The ledger after a save of the personal aerobic list that moves values
// (list_moves.h; source[n]: the position, 0-based, whose values position n
// takes): each entry follows its exercise to its new position, and an entry
// whose exercise leaves is dropped (its values are deleted with it, so
// importing the activity again enters it again).  True when it changed.
bool move_ledger_exercises(Ledger& ledger, std::span<const int> source);

// "2027-01-05T07:12:00Z"; nothing for a time outside the years 1..9999.
std::optional<std::string> utc_time_text(std::int64_t seconds);

}  // namespace norbix::records
