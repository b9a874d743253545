/*
 * Takes imported rows into in-memory images of the master file and the monthly files it names, and
 * writes back those that changed. A row's date is first placed among the active months, which may
 * roll the files over; then each of its values is checked, committed and compared with what stood
 * there. The rows of one call work on a copy of the state, which replaces the real one only when
 * the last row has passed. Loading comes first, then entering as often as needed, then saving,
 * which relies on the set of changed names gathered on the way.
 */
#include "tool/import_apply.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>

#include "records/aerobic_columns.h"
#include "records/aerobic_recording.h"
#include "records/physical_limits.h"
#include "records/physical_recording.h"
#include "records/set_recording.h"
#include "store/dates.h"
#include "store/monthly_files.h"
#include "tool/quantities.h"
#include "tool/table.h"
#include "tool/years.h"

namespace norbix::tool {

namespace {

constexpr int kAerobicSlots = 15;
constexpr int kBodybuildingSlots = 50;

// A negative number would wrap to a huge index, so callers check their range before coming here.
std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

std::string iso(const ImportDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// The newest month as four-digit year x 12 + month.
int month_number(int year, int month) {
  // The month counts from 0, so December 1999 gives 23999 and January 2000 gives 24000: a
  // difference of two such numbers is right across the end of a year.
  return year * 12 + (month - 1);
}

// The exercise number must already be known to lie in its list, as the slot is that number less
// one. Any kind but aerobic is looked up in the bodybuilding list.
std::string exercise_name(const store::MasterImage& pty, const ImportRow& row) {
  const std::size_t slot = at(row.exercise - 1);
  return utf8_of(row.kind == ImportKind::kAerobic ? store::aerobic_list(pty, slot).name()
                                                  : store::bodybuilding_list(pty, slot).name());
}

}  // namespace

// Everything is read into a local state that is moved into place at the end, so a failed load
// leaves the earlier data as they were.
bool ImportData::load(const records::LoadFile& load, std::string& why) {
  State s;
  if (!load(store::kMasterFileName, s.pty.bytes)) {
    why = "fty.dat cannot be read";
    return false;
  }
  // This must pass before the loop below, which takes each monthly file's name without asking
  // whether there is one.
  if (!store::monthly_file_names_valid(s.pty)) {
    why = "fty.dat's list of monthly files is damaged (norbix-tool check tells more)";
    return false;
  }
  for (std::size_t k = 0; k < records::kActiveMonths; ++k) {
    const std::string name = *store::monthly_file_name(s.pty, k);
    store::MonthlyImage& month = s.months[name];
    if (!load(name, month.bytes)) {
      why = name + " cannot be read";
      return false;
    }
  }
  state_ = std::move(s);
  return true;
}

std::string ImportData::enter(std::vector<ImportRow> rows, std::vector<std::string>& changes) {
  // The sort is stable so that rows of one day keep their order in the file: when two give the
  // same value of the same day, the later one stands.
  std::stable_sort(rows.begin(), rows.end(), [](const ImportRow& a, const ImportRow& b) {
    return std::tie(a.date.year, a.date.month, a.date.day) <
           std::tie(b.date.year, b.date.month, b.date.day);
  });
  // Rows are entered into a copy, and their lines gathered apart, because a later row may be
  // refused after earlier ones have changed the images or rolled the months.
  State work = state_;
  std::vector<std::string> lines;
  for (const ImportRow& row : rows) {
    const std::string why = enter_row(work, row, lines);
    if (!why.empty()) return row.where.empty() ? why : row.where + ": " + why;
  }
  state_ = std::move(work);
  changes.insert(changes.end(), lines.begin(), lines.end());
  return {};
}

// Runs the records' own roll-over against the images in memory: its loads and saves are answered
// from the state's maps, so the disk is not touched. Returns the empty string when it is done.
std::string ImportData::roll_over(State& s, int month, int two_digit_year, int n) {
  // The months that leave, as the roll-over hands them over; kept only
  // once it is done.
  std::vector<HistoryMonth> leaving;
  const records::KeepMonth keep = [&leaving](const std::string& year_month,
                                             const store::MonthlyImage& days,
                                             const store::MasterImage& master) {
    leaving.push_back({year_month, days, master});
    return true;
  };
  store::MonthlyImage scratch;
  const records::LoadFile load = [&](const std::string& name, std::span<std::uint8_t> bytes) {
    if (name == store::kMasterFileName) {
      std::copy(s.pty.bytes.begin(), s.pty.bytes.end(), bytes.begin());
      return true;
    }
    const auto it = s.months.find(name);
    if (it == s.months.end()) return false;
    std::copy(it->second.bytes.begin(), it->second.bytes.end(), bytes.begin());
    return true;
  };
  // The roll-over is given s.pty itself, so the master it saves is accepted here and not read
  // back.
  store::MasterImage saved_master;
  const records::SaveFile save = [&](const std::string& name, std::span<const std::uint8_t> bytes) {
    if (name == store::kMasterFileName) {
      std::copy(bytes.begin(), bytes.end(), saved_master.bytes.begin());
      return true;
    }
    const auto it = s.months.find(name);
    // Saving succeeds only for a file already among the months, so a roll-over writes over
    // existing images and cannot add another file.
    if (it == s.months.end()) return false;
    std::copy(bytes.begin(), bytes.end(), it->second.bytes.begin());
    s.changed.insert(name);
    return true;
  };
  const records::RollOutcome outcome = records::roll_over_months(
      s.pty, scratch, month, two_digit_year, n, s.last_date, load, save, keep);
  if (outcome.result != records::RollResult::kRolled) {
    return "the files cannot be rolled over to the new month";
  }
  s.changed.insert(store::kMasterFileName);
  for (HistoryMonth& h : leaving) s.history.push_back(std::move(h));
  return {};
}

// Returns the empty string or the reason for refusal. A refusal can come after the roll-over or
// after some of the row's values were committed to `s`, so the caller must throw that state away.
std::string ImportData::enter_row(State& s, const ImportRow& row,
                                  std::vector<std::string>& changes) {
  const std::string date = iso(row.date);
  const store::ConstMasterFields master = store::master_fields(std::as_const(s.pty));
  const Years years = years_of(s.pty);
  const int newest_month = master.current_month();
  const int newest_year = years.full(master.current_year());
  // With November 1999 newest, a row of February 2000 gives 24001 - 23998 = 3; a row of the newest
  // month gives 0, and older ones are negative.
  const int distance =
      month_number(row.date.year, row.date.month) - month_number(newest_year, newest_month);
  const std::string newest = month_label(newest_month, master.current_year());
  if (distance > records::kFurthestStep) {
    return date + " is more than three months after the newest month, " + newest +
           ": the four active months cannot take that date";
  }
  // With four active months the lowest distance taken is -3: when April is newest, January is
  // still accepted and December is not.
  if (distance < 1 - records::kActiveMonths) {
    return date + " is before the oldest of the four active months (the newest is " + newest +
           "): the four active months cannot take that date";
  }
  const int yy = row.date.year % 100;
  records::DatePlan plan = records::plan_entry_date(s.pty, records::kNoMonth, row.date.month, yy);
  // Two-digit years compared as numbers cannot follow the turn of a
  // century; the four-digit distance above is the true one.
  const bool agrees = (plan.choice == records::DateChoice::kRollOver && distance > 0) ||
                      (plan.choice != records::DateChoice::kRollOver && distance <= 0 &&
                       plan.choice != records::DateChoice::kBeforeOldest &&
                       plan.choice != records::DateChoice::kTooFarAhead);
  // With December 1999 newest and a row of January 2000 the distance is 1, so a plan other than a
  // roll-over ends here instead of putting the row in a wrong month.
  if (!agrees) {
    return date + " lies across a change of century from the newest month, which norbix's "
                  "two-digit years cannot follow";
  }
  char mmddyy[16];
  std::snprintf(mmddyy, sizeof mmddyy, "%02d/%02d/%02d", row.date.month, row.date.day, yy);
  // Rows come in date order: the last one entered is the newest.
  s.last_date = mmddyy;
  if (plan.choice == records::DateChoice::kRollOver) {
    // The plan is made again afterwards, since its month index has to fit the months as they stand
    // after the roll-over.
    const std::string why = roll_over(s, row.date.month, yy, plan.months);
    if (!why.empty()) return why;
    plan = records::plan_entry_date(s.pty, records::kNoMonth, row.date.month, yy);
  }
  const int k = plan.month;
  const std::string file = *store::monthly_file_name(s.pty, at(k));
  store::MonthlyImage& pte = s.months[file];
  // Days are counted from 0 here: the first of the month is day 0.
  const records::EntryDay day{s.pty, pte, k, row.date.day - 1};

  std::string what;
  if (row.kind == ImportKind::kPhysical) {
    what = "physical";
  } else {
    const int slots = row.kind == ImportKind::kAerobic ? kAerobicSlots : kBodybuildingSlots;
    const std::string list = row.kind == ImportKind::kAerobic ? "aerobic" : "bodybuilding";
    // The order matters: the name is looked up only once the number is known to be in range. A
    // slot with an empty name counts as no exercise.
    if (row.exercise < 1 || row.exercise > slots || exercise_name(s.pty, row).empty()) {
      return "there is no exercise " + std::to_string(row.exercise) + " in the personal " + list +
             " list";
    }
    what = exercise_name(s.pty, row);
  }

  bool changed = false;
  for (int i = 0; i < static_cast<int>(row.values.size()); ++i) {
    const std::optional<std::uint32_t>& value = row.values[at(i)];
    // A column without a value leaves the day's figure alone, whereas a 0 is entered and shown as
    // "(none)".
    if (!value) continue;
    std::string title;
    bool tenths = false;
    std::uint16_t before = 0;
    std::uint16_t largest = 0;
    if (row.kind == ImportKind::kPhysical) {
      title = physical_title(i);
      tenths = physical_in_tenths(i);
      // The old value has to be read before the commit below overwrites it, or no change could be
      // told.
      before = store::day_record(std::as_const(pte), at(day.day)).physical(at(i));
      largest = records::physical_largest(i);
    } else if (row.kind == ImportKind::kAerobic) {
      title = aerobic_title(i);
      tenths = aerobic::in_tenths(i);
      before = aerobic::value(
          store::day_record(std::as_const(pte), at(day.day)).aerobic(at(row.exercise - 1)), i);
      largest = records::aerobic_largest(i);
    } else {
      title = set_title(i);
      tenths = set_in_tenths(i);
      const store::ConstBodybuildingEntry e =
          store::day_record(std::as_const(pte), at(day.day)).bodybuilding(at(row.exercise - 1));
      // Columns run reps, weight, rta for each set in turn: column 7 is set index 2 (7 / 3) and
      // its weight (7 % 3 = 1).
      before = i % 3 == 0 ? e.reps(at(i / 3)) : i % 3 == 1 ? e.weight(at(i / 3)) : e.rta(at(i / 3));
    }
    const std::string shown = format_value(*value, tenths);
    // Bodybuilding values have no limit set here (`largest` stays 0), so their range is left to
    // check_set_value.
    if (row.kind != ImportKind::kBodybuilding && *value > largest) {
      return title + ": " + shown + " is out of range (at most " + format_value(largest, tenths) +
             ")";
    }
    // This has to come before the cast to 16 bits, which would turn 65537 into 1.
    if (*value > 0xFFFF) return title + ": " + shown + " is out of range";
    records::ValueToRecord v;
    v.value = static_cast<std::uint16_t>(*value);
    v.notices_on = false;
    records::Recording r;
    if (row.kind == ImportKind::kPhysical) {
      r = records::check_physical_value(day, i, v);
    } else if (row.kind == ImportKind::kAerobic) {
      r = records::check_aerobic_value(day, row.exercise - 1, i, v);
    } else {
      r = records::check_set_value(day, row.exercise - 1, i / 3,
                                   static_cast<records::SetQuantity>(i % 3), v);
    }
    if (r.verdict == records::Verdict::kRefuse) {
      return title + ": " + shown + " is out of range (" + r.refusal + ")";
    }
    // Each value is committed before the next column is checked, so later checks see the day with
    // the earlier values in it.
    if (row.kind == ImportKind::kPhysical) {
      records::commit_physical_value(day, i, r);
    } else if (row.kind == ImportKind::kAerobic) {
      records::commit_aerobic_value(day, row.exercise - 1, i, r);
    } else {
      records::commit_set_value(day, row.exercise - 1, i / 3,
                                static_cast<records::SetQuantity>(i % 3), r);
    }
    // An equal value has been committed all the same, but gives no line and does not mark the
    // files as changed.
    if (before == v.value) continue;
    changed = true;
    changes.push_back(date + " " + what + ", " + title + ": " +
                      (before == 0 ? std::string("(none)") : format_value(before, tenths)) +
                      " -> " + (v.value == 0 ? std::string("(none)") : shown));
  }
  if (changed) {
    s.changed.insert(file);
    s.changed.insert(store::kMasterFileName);
  }
  return {};
}

bool ImportData::save(const records::SaveFile& save, const SaveHistory& save_history,
                      std::string& why) const {
  for (const HistoryMonth& h : state_.history) {
    if (!save_history(h)) {
      why = "the history of " + h.name;
      return false;
    }
  }
  for (const auto& [name, month] : state_.months) {
    // The map holds all the months loaded; those untouched are not written again.
    if (!state_.changed.count(name)) continue;
    if (!save(name, month.bytes)) {
      why = name;
      return false;
    }
  }
  if (state_.changed.count(store::kMasterFileName)) {
    // This method is const, so save_master gets a copy; whatever it puts into that image does not
    // come back into the state.
    store::MasterImage pty = state_.pty;
    if (!records::save_master(pty, state_.last_date, save)) {
      why = store::kMasterFileName;
      return false;
    }
  }
  return true;
}

}  // namespace norbix::tool
