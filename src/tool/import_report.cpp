/*
 * Turns the outcome of entering import rows into the text shown to the user. The public functions
 * take a row, day or roll-over result that the records code has filled in and only word it, so
 * nothing here decides whether a row is accepted. A column number in such a result has meaning
 * only together with the row's kind; title_of and in_tenths make that pairing for refusals,
 * changes and new records alike. Functions that name an exercise also need the personal lists in
 * the MasterImage. No state is kept between calls.
 */
#include "tool/import_report.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

#include "records/aerobic_columns.h"
#include "tool/quantities.h"
#include "tool/table.h"

namespace norbix::tool {

namespace {

using records::EntryKind;
using records::EntryRefusal;
using records::RowOutcome;

// The same i names a different column in each kind's table, and a kind that is neither physical
// nor aerobic is taken as a bodybuilding set. in_tenths has to choose by the same kind, or a value
// would be printed at another column's scale.
std::string title_of(EntryKind kind, int i) {
  return kind == EntryKind::kPhysical  ? physical_title(i)
         : kind == EntryKind::kAerobic ? aerobic_title(i)
                                       : set_title(i);
}

bool in_tenths(EntryKind kind, int i) {
  return kind == EntryKind::kPhysical  ? physical_in_tenths(i)
         : kind == EntryKind::kAerobic ? aerobic::in_tenths(i)
                                       : set_in_tenths(i);
}

// Exercise numbers count from 1 and list slots from 0, so exercise 3 is slot 2. The caller must
// pass a row whose exercise exists: a number of 0 would wrap round to a huge slot. A refusal for a
// missing exercise therefore gives the bare number instead of a name.
std::string exercise_name(const store::MasterImage& pty, const records::DayValues& row) {
  const std::size_t slot = static_cast<std::size_t>(row.exercise - 1);
  return utf8_of(row.kind == EntryKind::kAerobic ? store::aerobic_list(pty, slot).name()
                                                 : store::bodybuilding_list(pty, slot).name());
}

// "Distance (mi)" as a sentence names it: "distance"; "THR (min)": "THR".
std::string plain_word(std::string title) {
  const std::size_t unit = title.find(" (");
  if (unit != std::string::npos) title.resize(unit);
  std::string out;
  std::size_t start = 0;
  while (start <= title.size()) {
    std::size_t end = title.find(' ', start);
    // The last word has no space after it, so it ends at the title's length and start moves one
    // past that, which stops the loop. "Body Weight" has 11 characters: its words start at 0 and
    // 5, and start finishes at 12.
    if (end == std::string::npos) end = title.size();
    std::string word = title.substr(start, end - start);
    // A word of two or more characters without a lowercase letter is taken as an abbreviation and
    // keeps its capitals; a single letter does not count as one and is lowered. The casts to
    // unsigned char are needed because the cctype functions are undefined for negative values,
    // which UTF-8 bytes can be in a plain char.
    bool capitals = word.size() > 1;
    for (const char c : word) capitals = capitals && !std::islower(static_cast<unsigned char>(c));
    if (!capitals) {
      for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    out += (out.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out;
}

std::string prefixed(const RowOutcome& row, const std::string& text) {
  return row.row.where.empty() ? text : row.row.where + ": " + text;
}

}  // namespace

std::string iso_date(const records::EntryDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

std::string roll_over_sentence(const records::RollOver& roll) {
  std::string text = "the files roll over to " + month_label(roll.month, roll.year);
  // Only the first and last leaving months are named, so `leaving` must be in order of time for
  // ".." to read as a span. Its entries are pairs of month and year, and with none the sentence
  // ends at the new month.
  if (roll.leaving.empty()) return text;
  text += "; " + month_label(roll.leaving.front().first, roll.leaving.front().second);
  if (roll.leaving.size() == 1) return text + " leaves for history/";
  return text + " .. " + month_label(roll.leaving.back().first, roll.leaving.back().second) +
         " leave for history/";
}

std::string refusal_text(const RowOutcome& row) {
  const EntryRefusal& r = row.refusal;
  const std::string date = iso_date(row.row.date);
  const std::string newest = month_label(r.newest_month, r.newest_year);
  std::string text;
  switch (r.why) {
    // A row that was not refused leaves the text empty, so only its place in the file, if it has
    // one, comes back.
    case EntryRefusal::Why::kNone:
      break;
    case EntryRefusal::Why::kTooFarAhead:
      text = date + " is more than three months after the newest month, " + newest +
             ": the four active months cannot take that date";
      break;
    case EntryRefusal::Why::kBeforeOldest:
      text = date + " is before the oldest of the four active months (the newest is " + newest +
             "): the four active months cannot take that date";
      break;
    case EntryRefusal::Why::kAcrossCentury:
      text = date +
             " lies across a change of century from the newest month, which norbix's "
             "two-digit years cannot follow";
      break;
    case EntryRefusal::Why::kRollOverNeeded:
      // The roll-over's details may be unset even for this reason; general words then stand in for
      // the months.
      text = (row.roll_over ? roll_over_sentence(*row.roll_over)
                            : std::string("the files roll over")) +
             "; an import rolls the files over only with --roll-over";
      break;
    case EntryRefusal::Why::kRollOverFailed:
      text = "the files cannot be rolled over to the new month";
      break;
    case EntryRefusal::Why::kNoExercise:
      text = "there is no exercise " + std::to_string(row.row.exercise) + " in the personal " +
             (row.row.kind == EntryKind::kAerobic ? "aerobic" : "bodybuilding") + " list";
      break;
    case EntryRefusal::Why::kOutOfRange: {
      const bool tenths = in_tenths(row.row.kind, r.column);
      const std::string title = title_of(row.row.kind, r.column);
      // For a bodybuilding value the refusal brings the limit already worded; for the other kinds
      // it is built from `largest`, at the column's own scale.
      const std::string limit = row.row.kind == EntryKind::kBodybuilding
                                    ? std::string(r.message)
                                    : "at most " + format_value(r.largest, tenths);
      // r.value is the day's whole total, not this row's share. With 600 tenths on the day and a
      // total of 1200, the text says 60.0 on the day already and 60.0 more make 120.0.
      if (r.on_day > 0) {
        text = title + ": " + format_value(r.on_day, tenths) + " on the day already and " +
               format_value(r.value - r.on_day, tenths) + " more make " +
               format_value(r.value, tenths) + ", out of range (" + limit + ")";
      } else {
        text = title + ": " + format_value(r.value, tenths) + " is out of range (" + limit + ")";
      }
      break;
    }
  }
  return prefixed(row, text);
}

std::vector<std::string> change_lines(const RowOutcome& row, const store::MasterImage& pty) {
  std::vector<std::string> lines;
  // The lists are searched only for kinds that have an exercise; a physical row has no name to
  // find there.
  const std::string what =
      row.row.kind == EntryKind::kPhysical ? std::string("physical") : exercise_name(pty, row.row);
  for (const records::ValueChange& c : row.changes) {
    const bool tenths = in_tenths(row.row.kind, c.column);
    // A stored 0 stands for an empty value, so clearing a cell that held 3.1 reads "3.1 ->
    // (none)".
    lines.push_back(
        iso_date(row.row.date) + " " + what + ", " + title_of(row.row.kind, c.column) + ": " +
        (c.before == 0 ? std::string("(none)") : format_value(c.before, tenths)) + " -> " +
        (c.after == 0 ? std::string("(none)") : format_value(c.after, tenths)));
  }
  return lines;
}

std::vector<std::string> record_lines(const RowOutcome& row, const store::MasterImage& pty) {
  std::vector<std::string> lines;
  for (const records::NewRecord& n : row.records) {
    const bool tenths = in_tenths(row.row.kind, n.column);
    std::string line = n.kind == records::RecordKind::kHighest ? "new highest " : "new lowest ";
    line += plain_word(title_of(row.row.kind, n.column));
    if (row.row.kind != EntryKind::kPhysical) line += " for " + exercise_name(pty, row.row);
    line +=
        ": " + format_value(n.value, tenths) + " (was " + format_value(n.previous, tenths) + ")";
    lines.push_back(line);
  }
  return lines;
}

std::string sessions_line(const records::DayTotal& total, const std::vector<std::string>& files,
                          const store::MasterImage& pty) {
  const RowOutcome& day = total.outcome;
  const std::string head = iso_date(day.row.date) + " " + exercise_name(pty, day.row) + ": " +
                           std::to_string(total.sessions.size()) + " sessions summed";
  std::string all;
  std::set<std::string> different;
  for (std::size_t i = 0; i < total.sessions.size(); ++i) {
    const std::string& where = total.sessions[i].where;
    // `files` is matched to the sessions by position; where it is too short, the file kept in the
    // session itself is used. Only the last part of the path is shown.
    const std::string name =
        std::filesystem::path(i < files.size() ? files[i] : total.sessions[i].file)
            .filename()
            .string();
    // The set holds a name once, so three sessions out of one file end as "from 1 file".
    different.insert(name);
    all += (all.empty() ? ": " : ", ") + name + (where.empty() ? "" : " " + where);
  }
  // The width is counted in bytes over head and list together, and at exactly 100 the full list is
  // still given.
  constexpr std::size_t kLineWidth = 100;
  if (head.size() + all.size() <= kLineWidth) return head + all;
  return head + ", from " + std::to_string(different.size()) +
         (different.size() == 1 ? " file" : " files");
}

// The file and start time come from the ledger entry of the earlier import, while the exercise is
// looked up from the row at hand. A start that cannot be written as a time shows as "?".
std::string already_imported_text(const RowOutcome& row, const store::MasterImage& pty) {
  const records::LedgerEntry& e = row.earlier;
  return prefixed(row, "imported before, from " + e.file + " (" + exercise_name(pty, row.row) +
                           " at " + records::utc_time_text(e.start).value_or("?") +
                           "): nothing changes");
}

}  // namespace norbix::tool
