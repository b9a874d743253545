#include "records/import_entry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>
#include <utility>

#include "records/aerobic_columns.h"
#include "records/aerobic_recording.h"
#include "records/month_history.h"
#include "records/physical_limits.h"
#include "records/physical_recording.h"
#include "records/set_recording.h"
#include "store/data_file_names.h"
#include "store/monthly_files.h"

namespace norbix::records {

namespace {

constexpr int kAerobicSlots = 15;
constexpr int kBodybuildingSlots = 50;

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// Four-digit year x 12 + month - 1: months apart by subtraction.
int month_number(int year, int month) {
  return year * 12 + (month - 1);
}

bool earlier(const EntryDate& a, const EntryDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

std::uint16_t set_largest(int i) {
  static constexpr std::uint16_t kLargest[] = {kMostReps, kMostWeight, kMostRest};
  return kLargest[i % 3];
}

bool exercise_known(const store::MasterImage& pty, EntryKind kind, int exercise) {
  const int slots = kind == EntryKind::kAerobic ? kAerobicSlots : kBodybuildingSlots;
  if (exercise < 1 || exercise > slots) return false;
  const std::size_t slot = at(exercise - 1);
  return kind == EntryKind::kAerobic ? !store::aerobic_list(pty, slot).name().empty()
                                     : !store::bodybuilding_list(pty, slot).name().empty();
}

// INT and EL of two sessions: the mean weighted by their times.
std::uint32_t weighted_mean(std::uint32_t old_value, std::uint32_t old_time,
                            std::uint32_t new_value, std::uint32_t new_time) {
  if (old_value == 0) return new_value;
  const std::uint64_t weights = std::uint64_t{old_time} + new_time;
  if (weights == 0) return (old_value + new_value + 1) / 2;
  const std::uint64_t sum =
      std::uint64_t{old_value} * old_time + std::uint64_t{new_value} * new_time;
  return static_cast<std::uint32_t>((sum + weights / 2) / weights);
}

}  // namespace

// The sessions of one day and exercise that this import has brought so
// far, summed, waiting to be entered onto the day once (settle_day).
struct PendingDay {
  std::string month_file;  // the monthly file that holds the day
  int month = 0;           // its place among the four active months
  EntryDate date;
  int exercise = 0;
  aerobic::Values sums{};  // the day's values with the sessions added
  std::array<bool, aerobic::kColumnCount> given{};
  std::vector<DaySession> sessions;
};

struct ImportEntry::State {
  store::MasterImage pty;
  std::map<std::string, store::MonthlyImage> months;  // by file name
  std::set<std::string> changed;                      // data files to write
  std::vector<FileChange::Month> history;
  std::optional<EntryDate> newest_entered;
  Ledger ledger;
  bool ledger_changed = false;
  std::vector<PendingDay> pending;
  std::vector<DayTotal> settled;
};

namespace {

using State = ImportEntry::State;

// The months that leave when the files roll over by `n`: the oldest `n`
// of the four, oldest first.
std::vector<std::pair<int, int>> leaving_months(const store::MasterImage& pty, int n) {
  std::vector<std::pair<int, int>> out;
  for (int k = kActiveMonths - 1; k > kActiveMonths - 1 - n; --k) {
    const store::ConstMonthSummary s = store::month_summary(pty, at(k));
    out.emplace_back(s.month(), s.year());
  }
  return out;
}

// The roll-over of the entry screens (roll_over_change), made in memory:
// its change is taken into the import's one change.
bool roll_over(State& s, int month, int yy, int n, const std::string& saved_date, RollOver& told) {
  told.leaving = leaving_months(s.pty, n);
  const LoadFile load = [&](const std::string& name, std::span<std::uint8_t> bytes) {
    const auto it = s.months.find(name);
    if (it == s.months.end()) return false;
    std::copy(it->second.bytes.begin(), it->second.bytes.end(), bytes.begin());
    return true;
  };
  std::vector<std::string> emptied;
  std::vector<FileChange::Month> left;
  const CommitChange take = [&](const FileChange& change) {
    for (const FileChange::DataFile& f : change.data_files) {
      if (f.name != store::kMasterFileName) emptied.push_back(f.name);
    }
    left = change.history;
    return ChangeAnswer::kMade;
  };
  auto scratch = std::make_unique<store::MonthlyImage>();
  const RollOutcome outcome =
      roll_over_change(s.pty, *scratch, month, yy, n, saved_date, load, take);
  if (outcome.result != RollResult::kRolled) return false;
  for (const std::string& name : emptied) {
    s.months[name] = store::MonthlyImage{};
    s.changed.insert(name);
  }
  s.changed.insert(store::kMasterFileName);
  for (FileChange::Month& m : left) {
    told.kept.push_back(m.year_month);
    s.history.push_back(std::move(m));
  }
  return true;
}

void refuse_over(EntryRefusal& refusal, int column, std::uint32_t value, std::uint32_t on_day) {
  refusal.why = EntryRefusal::Why::kOutOfRange;
  refusal.column = column;
  refusal.value = value;
  refusal.on_day = on_day;
  refusal.largest = aerobic_largest(column);
}

// The values an activity leaves on the day: its own added to the day's
// session.  `refusal` is set when a sum goes past its column's largest.
std::vector<std::optional<std::uint32_t>> session_sums(const aerobic::Values& day,
                                                       const DayValues& row,
                                                       EntryRefusal& refusal) {
  using namespace aerobic;
  std::vector<std::optional<std::uint32_t>> out(kColumnCount);
  const auto given = [&](int c) -> std::optional<std::uint32_t> {
    return at(c) < row.values.size() ? row.values[at(c)] : std::nullopt;
  };
  const bool held = std::any_of(day.begin(), day.end(), [](std::uint16_t v) { return v != 0; });
  const std::uint32_t new_time = given(kTime).value_or(0);
  for (int c = 0; c < kColumnCount; ++c) {
    const std::optional<std::uint32_t> v = given(c);
    if (!v) continue;
    if (*v > aerobic_largest(c)) {
      refuse_over(refusal, c, *v, 0);
      return {};
    }
    std::uint32_t on_day = day[at(c)];
    if (c == kNu && on_day == 0 && held) on_day = 1;
    std::uint32_t sum = 0;
    if (c == kInt || c == kEl) {
      sum = weighted_mean(on_day, day[at(kTime)], *v, new_time);
      on_day = 0;
    } else {
      sum = on_day + *v;
    }
    if (sum > aerobic_largest(c)) {
      refuse_over(refusal, c, sum, on_day);
      return {};
    }
    out[at(c)] = sum;
  }
  return out;
}

// Enters `values` onto `row`'s day as the entry screen takes them: every
// value checked before any is taken, then each committed with its marks.
// False, with `out.refusal`, when one is out of range.
bool commit_values(State& s, const DayValues& row, const std::string& name, int k,
                   const std::vector<std::optional<std::uint32_t>>& values, RowOutcome& out) {
  EntryRefusal& refusal = out.refusal;
  store::MonthlyImage& pte = s.months[name];
  const EntryDay day{s.pty, pte, k, row.date.day - 1};
  const store::ConstDayRecord record = store::day_record(std::as_const(pte), at(day.day));
  const auto refuse = [&](EntryRefusal::Why why) {
    refusal.why = why;
    out.result = RowOutcome::Result::kRefused;
    return false;
  };
  using Why = EntryRefusal::Why;
  // Every value is checked before any is taken.
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    if (!values[at(i)]) continue;
    const std::uint32_t largest = row.kind == EntryKind::kPhysical  ? physical_largest(i)
                                  : row.kind == EntryKind::kAerobic ? aerobic_largest(i)
                                                                    : set_largest(i);
    if (*values[at(i)] > largest) {
      refusal.column = i;
      refusal.value = *values[at(i)];
      refusal.largest = largest;
      if (row.kind == EntryKind::kBodybuilding) {
        ValueToRecord v;
        v.value = 0xFFFF;
        v.notices_on = false;
        refusal.message =
            check_set_value(day, row.exercise - 1, i / 3, static_cast<SetQuantity>(i % 3), v)
                .refusal;
      }
      return refuse(Why::kOutOfRange);
    }
  }

  bool changed = false;
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    if (!values[at(i)]) continue;
    ValueToRecord v;
    v.value = static_cast<std::uint16_t>(*values[at(i)]);
    v.notices_on = false;
    const int slot = row.exercise - 1;
    std::uint16_t before = 0;
    Recording r;
    if (row.kind == EntryKind::kPhysical) {
      before = record.physical(at(i));
      r = check_physical_value(day, i, v);
    } else if (row.kind == EntryKind::kAerobic) {
      before = aerobic::value(record.aerobic(at(slot)), i);
      r = check_aerobic_value(day, slot, i, v);
    } else {
      const store::ConstBodybuildingEntry e = record.bodybuilding(at(slot));
      before = i % 3 == 0 ? e.reps(at(i / 3)) : i % 3 == 1 ? e.weight(at(i / 3)) : e.rta(at(i / 3));
      r = check_set_value(day, slot, i / 3, static_cast<SetQuantity>(i % 3), v);
    }
    if (r.verdict == Verdict::kRefuse) {  // the limits above are the same
      refusal.column = i;
      refusal.value = v.value;
      refusal.message = r.refusal;
      return refuse(Why::kOutOfRange);
    }
    if (row.kind == EntryKind::kPhysical) {
      commit_physical_value(day, i, r);
    } else if (row.kind == EntryKind::kAerobic) {
      commit_aerobic_value(day, slot, i, r);
    } else {
      commit_set_value(day, slot, i / 3, static_cast<SetQuantity>(i % 3), r);
    }
    // A new mark beating one that was there (a first value ever is none).
    const std::uint16_t previous = r.kind == RecordKind::kHighest ? r.kept.highest : r.kept.lowest;
    if (r.kind != RecordKind::kNone && r.kept.first != 0 && previous != 0 && before != v.value) {
      out.records.push_back({i, r.kind, previous, v.value});
    }
    if (before == v.value) continue;
    changed = true;
    out.changes.push_back({i, before, v.value});
  }
  if (changed) {
    s.changed.insert(name);
    s.changed.insert(store::kMasterFileName);
    if (!s.newest_entered || earlier(*s.newest_entered, row.date)) s.newest_entered = row.date;
  }
  return true;
}

bool same_day(const PendingDay& p, const std::string& name, const DayValues& row) {
  return p.month_file == name && p.date.day == row.date.day && p.exercise == row.exercise;
}

// The pending sessions of `row`'s day and exercise, begun from what the
// day holds (`held`) when this is the first.
PendingDay& pending_day(State& s, const std::string& name, int k, const DayValues& row,
                        const aerobic::Values& held) {
  for (PendingDay& p : s.pending) {
    if (same_day(p, name, row)) return p;
  }
  PendingDay& p = s.pending.emplace_back();
  p.month_file = name;
  p.month = k;
  p.date = row.date;
  p.exercise = row.exercise;
  p.sums = held;
  return p;
}

// Enters one day's summed sessions once, as if its total had been typed.
void enter_pending(State& s, PendingDay& p) {
  DayTotal total;
  total.sessions = std::move(p.sessions);
  RowOutcome& out = total.outcome;
  out.row.kind = EntryKind::kAerobic;
  out.row.date = p.date;
  out.row.exercise = p.exercise;
  std::vector<std::optional<std::uint32_t>> values(aerobic::kColumnCount);
  for (int c = 0; c < aerobic::kColumnCount; ++c) {
    if (p.given[at(c)]) values[at(c)] = p.sums[at(c)];
  }
  out.row.values = values;
  // Each sum was checked against its limit as its session came; a refusal
  // here would be a limit the sums do not know, and leaves the day as it was.
  out.result = commit_values(s, out.row, p.month_file, p.month, values, out)
                   ? RowOutcome::Result::kEntered
                   : RowOutcome::Result::kRefused;
  s.settled.push_back(std::move(total));
}

// A typed row for a day with pending sessions: they are entered first.
void settle_day(State& s, const std::string& name, const DayValues& row) {
  if (row.kind != EntryKind::kAerobic) return;
  for (auto it = s.pending.begin(); it != s.pending.end(); ++it) {
    if (same_day(*it, name, row)) {
      PendingDay p = std::move(*it);
      s.pending.erase(it);
      enter_pending(s, p);
      return;
    }
  }
}

// Every pending day, in date order (the first and last marks follow it).
void settle_all(State& s) {
  std::vector<PendingDay> pending = std::move(s.pending);
  s.pending.clear();
  std::stable_sort(pending.begin(), pending.end(), [](const PendingDay& a, const PendingDay& b) {
    return std::tie(a.date.year, a.date.month, a.date.day, a.exercise) <
           std::tie(b.date.year, b.date.month, b.date.day, b.exercise);
  });
  for (PendingDay& p : pending) enter_pending(s, p);
}

// Enters one row into `s`; false, with `out.refusal`, when it is refused
// (`s` is then part way and is thrown away by the caller).
bool enter_row(State& s, const DayValues& row, const std::string& file, const EntryOptions& options,
               RowOutcome& out) {
  using Why = EntryRefusal::Why;
  EntryRefusal& refusal = out.refusal;
  const store::ConstMasterFields master = store::master_fields(std::as_const(s.pty));
  const int newest_month = master.current_month();
  const int newest_yy = master.current_year();
  refusal.newest_month = newest_month;
  refusal.newest_year = newest_yy;
  const int distance = month_number(row.date.year, row.date.month) -
                       month_number(four_digit_year(newest_yy, newest_yy), newest_month);
  const auto refuse = [&](Why why) {
    refusal.why = why;
    out.result = RowOutcome::Result::kRefused;
    return false;
  };
  if (distance > kFurthestStep) return refuse(Why::kTooFarAhead);
  if (distance < 1 - kActiveMonths) return refuse(Why::kBeforeOldest);
  const int yy = row.date.year % 100;
  DatePlan plan = plan_entry_date(s.pty, kNoMonth, row.date.month, yy);
  // Two-digit years compared as numbers cannot follow the turn of a
  // century; the four-digit distance above is the true one.
  const bool agrees =
      (plan.choice == DateChoice::kRollOver && distance > 0) ||
      (plan.choice != DateChoice::kRollOver && distance <= 0 &&
       plan.choice != DateChoice::kBeforeOldest && plan.choice != DateChoice::kTooFarAhead);
  if (!agrees) return refuse(Why::kAcrossCentury);
  if (row.kind != EntryKind::kPhysical && !exercise_known(s.pty, row.kind, row.exercise)) {
    return refuse(Why::kNoExercise);
  }
  if (row.activity) {
    if (const LedgerEntry* e = s.ledger.find(row.activity->start, row.exercise)) {
      out.result = RowOutcome::Result::kAlreadyImported;
      out.earlier = *e;
      return true;
    }
  }
  char mmddyy[16];
  std::snprintf(mmddyy, sizeof mmddyy, "%02d/%02d/%02d", row.date.month, row.date.day, yy);
  if (plan.choice == DateChoice::kRollOver) {
    RollOver told;
    told.month = row.date.month;
    told.year = yy;
    told.months = plan.months;
    if (!options.roll_over) {
      told.leaving = leaving_months(s.pty, plan.months);
      out.roll_over = told;
      return refuse(Why::kRollOverNeeded);
    }
    // The pending days are entered before their months move.
    settle_all(s);
    if (!roll_over(s, row.date.month, yy, plan.months, mmddyy, told)) {
      return refuse(Why::kRollOverFailed);
    }
    out.roll_over = std::move(told);
    plan = plan_entry_date(s.pty, kNoMonth, row.date.month, yy);
  }
  const int k = plan.month;
  const std::string name = *store::monthly_file_name(s.pty, at(k));

  if (row.activity && row.kind == EntryKind::kAerobic) {
    const store::ConstDayRecord record =
        store::day_record(std::as_const(s.months[name]), at(row.date.day - 1));
    PendingDay& p =
        pending_day(s, name, k, row, aerobic::values(record.aerobic(at(row.exercise - 1))));
    const std::vector<std::optional<std::uint32_t>> sums = session_sums(p.sums, row, refusal);
    if (refusal.why != Why::kNone) return refuse(refusal.why);
    for (int c = 0; c < aerobic::kColumnCount; ++c) {
      if (!sums[at(c)]) continue;
      p.sums[at(c)] = static_cast<std::uint16_t>(*sums[at(c)]);
      p.given[at(c)] = true;
    }
    p.sessions.push_back({file, row.where});
    if (out.roll_over) {
      s.changed.insert(name);
      s.changed.insert(store::kMasterFileName);
    }
    s.ledger.entries.push_back({row.activity->start, row.exercise, row.activity->sport, file});
    s.ledger_changed = true;
    out.result = RowOutcome::Result::kEntered;
    return true;
  }
  // A typed row states what the day holds after the sessions before it.
  settle_day(s, name, row);
  if (!commit_values(s, row, name, k, row.values, out)) return refuse(Why::kOutOfRange);
  if (out.roll_over) {
    s.changed.insert(name);
    s.changed.insert(store::kMasterFileName);
  }
  out.result = RowOutcome::Result::kEntered;
  return true;
}

}  // namespace

ImportEntry::ImportEntry() : state_(std::make_unique<State>()) {}
ImportEntry::~ImportEntry() = default;

Status ImportEntry::load(const LoadFile& load, const LoadLedger& load_ledger) {
  auto s = std::make_unique<State>();
  if (!load(store::kMasterFileName, s->pty.bytes)) return Status::failure("fty.dat cannot be read");
  if (!store::monthly_file_names_valid(s->pty)) {
    return Status::failure(
        "fty.dat's list of monthly files is damaged (norbix-tool check tells more)");
  }
  for (std::size_t k = 0; k < kActiveMonths; ++k) {
    const std::string name = *store::monthly_file_name(s->pty, k);
    if (!load(name, s->months[name].bytes)) return Status::failure(name + " cannot be read");
  }
  std::string text;
  if (load_ledger && !load_ledger(text)) {
    return Status::failure(std::string(kImportLedgerFileName) + " cannot be read");
  }
  Result<Ledger> ledger = read_ledger(text);
  if (!ledger.ok()) {
    return Status::failure(std::string(kImportLedgerFileName) + " is damaged (" + ledger.reason() +
                           "; norbix-tool check tells more)");
  }
  s->ledger = std::move(ledger).value();
  state_ = std::move(s);
  return Status();
}

FileEntry ImportEntry::enter(EntryFile file, const EntryOptions& options) {
  std::stable_sort(file.rows.begin(), file.rows.end(),
                   [](const DayValues& a, const DayValues& b) { return earlier(a.date, b.date); });
  FileEntry out;
  std::unique_ptr<State> work;
  if (file.whole) work = std::make_unique<State>(*state_);
  for (DayValues& row : file.rows) {
    if (!file.whole) work = std::make_unique<State>(*state_);
    RowOutcome outcome;
    const bool ok = enter_row(*work, row, file.name, options, outcome);
    outcome.row = std::move(row);
    if (!ok && file.whole) {
      out.taken = false;
      out.rows.clear();
      out.rows.push_back(std::move(outcome));
      return out;
    }
    // The row's state becomes the state; the old one is dropped at the next row.
    if (ok && !file.whole) state_.swap(work);
    out.rows.push_back(std::move(outcome));
  }
  if (file.whole) state_ = std::move(work);
  return out;
}

const store::MasterImage& ImportEntry::master() const {
  return state_->pty;
}

bool ImportEntry::changed() const {
  return !state_->changed.empty() || state_->ledger_changed || !state_->history.empty();
}

namespace {

FileChange change_of(const State& s) {
  FileChange change;
  change.history = s.history;
  // The monthly files first and fty.dat last, as every save orders them.
  for (const auto& [name, month] : s.months) {
    if (s.changed.count(name))
      change.data_files.push_back({name, {month.bytes.begin(), month.bytes.end()}});
  }
  if (s.changed.count(store::kMasterFileName)) {
    auto pty = std::make_unique<store::MasterImage>(s.pty);
    if (s.newest_entered) {
      char mmddyy[16];
      std::snprintf(mmddyy, sizeof mmddyy, "%02d/%02d/%02d", s.newest_entered->month,
                    s.newest_entered->day, s.newest_entered->year % 100);
      store::master_fields(*pty).set_last_saved_date(mmddyy);
    }
    change.data_files.push_back({store::kMasterFileName, {pty->bytes.begin(), pty->bytes.end()}});
  }
  if (s.ledger_changed) {
    const std::string text = ledger_text(s.ledger);
    change.data_files.push_back({kImportLedgerFileName, {text.begin(), text.end()}, true});
  }
  return change;
}

}  // namespace

std::vector<DayTotal> ImportEntry::settle() {
  settle_all(*state_);
  std::vector<DayTotal> out = std::move(state_->settled);
  state_->settled.clear();
  return out;
}

FileChange ImportEntry::change() const {
  if (!state_->pending.empty()) {
    // The days still pending are entered on a copy: change() changes nothing.
    State settled = *state_;
    settle_all(settled);
    return change_of(settled);
  }
  return change_of(*state_);
}

}  // namespace norbix::records
