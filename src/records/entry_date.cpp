#include "records/entry_date.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "records/month_history.h"
#include "store/monthly_files.h"
#include "store/rollover.h"

namespace norbix::records {

namespace {

std::optional<std::string> name_of(const store::MasterImage& pty, int k) {
  if (k < 0) return std::nullopt;
  return store::monthly_file_name(pty, static_cast<std::size_t>(k));
}

// The files a roll-over by n months empties, oldest new month first.
std::vector<std::string> files_emptied(const store::MasterImage& pty, int n) {
  std::vector<std::string> names;
  if (!store::monthly_file_names_valid(pty)) return names;
  // Each pass gives the new month the file of the oldest active month.
  auto copy = std::make_unique<store::MasterImage>(pty);
  store::roll_over(*copy, 1, 0, n, [&](int) { names.push_back(*name_of(*copy, 0)); });
  return names;
}

// The master image rolled over by n months to month sel_month of year
// sel_year, with `names` the files emptied, oldest new month first; null
// for an n out of 1..kFurthestStep or a damaged name list (emptying a file
// that the list gives to two months, or one that is no monthly file, would
// destroy a month that is kept).
std::unique_ptr<store::MasterImage> rolled_master(const store::MasterImage& pty, int sel_month,
                                                  int sel_year, int n,
                                                  std::vector<std::string>& names) {
  names.clear();
  if (n < 1 || n > kFurthestStep || !store::monthly_file_names_valid(pty)) return nullptr;
  auto rolled = std::make_unique<store::MasterImage>(pty);
  store::roll_over(*rolled, sel_month, sel_year, n,
                   [&](int) { names.push_back(*name_of(*rolled, 0)); });
  const store::MasterFields master = store::master_fields(*rolled);
  master.set_current_month(static_cast<std::int16_t>(sel_month));
  master.set_current_year(static_cast<std::int16_t>(sel_year));
  return rolled;
}

}  // namespace

DatePlan plan_entry_date(const store::MasterImage& pty, int actfile, int sel_month, int sel_year,
                         int active_months) {
  const store::ConstMasterFields master = store::master_fields(pty);
  const int distance =
      store::month_distance(sel_month, sel_year, master.current_month(), master.current_year());
  const int active = std::clamp(active_months, 1, kActiveMonths);
  DatePlan plan;
  if (distance <= 0) {
    const long long back = -static_cast<long long>(distance);
    if (back > active - 1) {
      plan.choice = DateChoice::kBeforeOldest;
      return plan;
    }
    plan.month = static_cast<int>(back);
    plan.choice = plan.month == actfile ? DateChoice::kSameMonth : DateChoice::kLoadMonth;
    return plan;
  }
  if (distance > kFurthestStep) {
    plan.choice = DateChoice::kTooFarAhead;
    return plan;
  }
  plan.choice = DateChoice::kRollOver;
  plan.months = distance;
  plan.emptied = files_emptied(pty, distance);
  return plan;
}

bool save_master(store::MasterImage& pty, std::string_view saved_date, const SaveFile& save) {
  store::master_fields(pty).set_last_saved_date(saved_date);
  return save(store::kMasterFileName, pty.bytes);
}

SaveResult save_entry_files(store::MasterImage& pty, const store::MonthlyImage& pte, int actfile,
                            std::string_view saved_date, const SaveFile& save) {
  const std::optional<std::string> name = name_of(pty, actfile);
  if (!name || !save(*name, pte.bytes)) return SaveResult::kMonthlyFailed;
  return save_master(pty, saved_date, save) ? SaveResult::kSaved : SaveResult::kMasterFailed;
}

LoadResult load_month(const store::MasterImage& pty, int k, store::MonthlyImage& pte,
                      const LoadFile& load) {
  pte = store::MonthlyImage{};
  if (!store::monthly_file_names_valid(pty)) return LoadResult::kNamesInvalid;
  const std::optional<std::string> name = name_of(pty, k);
  if (!name) return LoadResult::kNamesInvalid;
  if (!load(*name, pte.bytes)) {
    // Half a read must never be saved as the month.
    pte = store::MonthlyImage{};
    return LoadResult::kReadFailed;
  }
  return LoadResult::kLoaded;
}

RollOutcome roll_over_months(store::MasterImage& pty, store::MonthlyImage& pte, int sel_month,
                             int sel_year, int n, std::string_view saved_date, const LoadFile& load,
                             const SaveFile& save, const KeepMonth& keep) {
  RollOutcome out;
  std::vector<std::string> names;
  std::unique_ptr<store::MasterImage> rolled = rolled_master(pty, sel_month, sel_year, n, names);
  if (!rolled) {
    out.result = RollResult::kNamesInvalid;
    return out;
  }

  // The old months, so that an abandoned roll-over can put them back.
  std::vector<store::MonthlyImage> backups(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!load(names[i], backups[i].bytes)) {
      out.result = RollResult::kBackupFailed;
      out.file = names[i];
      return out;
    }
  }
  // The months that leave, before anything is emptied: file i of the
  // sequence held month summary 3 - i.
  for (std::size_t i = 0; keep && i < names.size(); ++i) {
    const auto& days = backups[i].bytes;
    if (std::all_of(days.begin(), days.end(), [](std::uint8_t b) { return b == 0; })) continue;
    const std::optional<std::string> month =
        history_month_name(pty, kActiveMonths - 1 - static_cast<int>(i));
    if (month && !keep(*month, backups[i], pty)) {
      out.result = RollResult::kHistoryFailed;
      out.file = history_days_file(*month);
      return out;
    }
  }

  const auto empty = std::make_unique<store::MonthlyImage>();
  std::size_t emptied = 0;
  // Puts back the files emptied so far; true when all went back.
  auto put_back = [&] {
    bool all = true;
    for (std::size_t i = 0; i < emptied; ++i) {
      try {
        all = save(names[i], backups[i].bytes) && all;
      } catch (...) {
        all = false;
      }
    }
    return all;
  };
  try {
    for (; emptied < names.size(); ++emptied) {
      if (!save(names[emptied], empty->bytes)) {
        out.result = RollResult::kEmptyingFailed;
        out.file = names[emptied];
        out.restored = put_back();
        return out;
      }
    }
    if (!save_master(*rolled, saved_date, save)) {
      out.result = RollResult::kMasterFailed;
      out.file = store::kMasterFileName;
      // A save can fail after its new file took the old one's place (the
      // directory flush): then the roll-over is on the disk, and putting
      // the old months back would pair them with the new names.  What
      // fty.dat holds now decides.
      const auto on_disk = std::make_unique<store::MasterImage>();
      const bool read = load(store::kMasterFileName, on_disk->bytes);
      if (read && on_disk->bytes == rolled->bytes) {
        out.restored = false;
        out.stands = true;
        pty = *rolled;
        pte = *empty;
      } else if (read && on_disk->bytes == pty.bytes) {
        out.restored = put_back();
      } else {
        out.restored = false;
      }
      return out;
    }
  } catch (...) {
    put_back();
    throw;
  }
  pty = *rolled;
  pte = *empty;
  return out;
}

SaveResult save_entry_change(store::MasterImage& pty, const store::MonthlyImage& pte, int actfile,
                             std::string_view saved_date, const CommitChange& commit) {
  const std::optional<std::string> name = name_of(pty, actfile);
  if (!name || !store::monthly_file_names_valid(pty)) return SaveResult::kMonthlyFailed;
  auto master = std::make_unique<store::MasterImage>(pty);
  store::master_fields(*master).set_last_saved_date(saved_date);
  FileChange change;
  change.data_files.push_back({*name, {pte.bytes.begin(), pte.bytes.end()}});
  change.data_files.push_back(
      {store::kMasterFileName, {master->bytes.begin(), master->bytes.end()}});
  if (commit(change) != ChangeAnswer::kMade) return SaveResult::kMonthlyFailed;
  pty = *master;
  return SaveResult::kSaved;
}

RollOutcome roll_over_change(store::MasterImage& pty, store::MonthlyImage& pte, int sel_month,
                             int sel_year, int n, std::string_view saved_date, const LoadFile& load,
                             const CommitChange& commit) {
  RollOutcome out;
  std::vector<std::string> names;
  std::unique_ptr<store::MasterImage> rolled = rolled_master(pty, sel_month, sel_year, n, names);
  if (!rolled) {
    out.result = RollResult::kNamesInvalid;
    return out;
  }
  const store::MasterFields master = store::master_fields(*rolled);
  master.set_last_saved_date(saved_date);

  FileChange change;
  const auto old_master = std::make_shared<const store::MasterImage>(pty);
  const auto empty = std::make_unique<store::MonthlyImage>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The month leaving through file i: summary 3 - i of the old fty.dat.
    auto days = std::make_shared<store::MonthlyImage>();
    if (!load(names[i], days->bytes)) {
      out.result = RollResult::kBackupFailed;
      out.file = names[i];
      return out;
    }
    const bool holds_values =
        std::any_of(days->bytes.begin(), days->bytes.end(), [](std::uint8_t b) { return b != 0; });
    const std::optional<std::string> month =
        history_month_name(pty, kActiveMonths - 1 - static_cast<int>(i));
    if (holds_values && month) change.history.push_back({*month, days, old_master});
    change.data_files.push_back({names[i], {empty->bytes.begin(), empty->bytes.end()}});
  }
  change.data_files.push_back(
      {store::kMasterFileName, {rolled->bytes.begin(), rolled->bytes.end()}});
  const ChangeAnswer answer = commit(change);
  if (answer != ChangeAnswer::kMade) {
    out.result = RollResult::kEmptyingFailed;
    out.restored = true;
    out.gave_up = answer == ChangeAnswer::kGaveUp;
    return out;
  }
  pty = *rolled;
  pte = *empty;
  return out;
}

}  // namespace norbix::records
