#include "tool/demo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "records/aerobic_recording.h"
#include "records/data_directory.h"
#include "records/data_places.h"
#include "records/directory_lock.h"
#include "records/entry_date.h"
#include "records/file_system.h"
#include "records/month_history.h"
#include "records/physical_recording.h"
#include "records/set_recording.h"
#include "records/status.h"
#include "records/transaction.h"
#include "store/create.h"
#include "store/dates.h"
#include "store/master_list.h"
#include "store/scale.h"
#include "store/tables.h"
#include "tool/demo_training.h"
#include "tool/years.h"

namespace norbix::tool {

namespace {

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

using records::Status;

struct Date {
  int month = 0;
  int day = 0;
  int year = 0;  // two digits
};

// The calendar days from the first of the first month to the end date.
std::vector<Date> demo_dates(const Date& end, int months) {
  Date first{end.month, 1, end.year};
  for (int i = 1; i < months; ++i) {
    if (--first.month == 0) {
      first.month = 12;
      first.year = (first.year + 99) % 100;
    }
  }
  std::vector<Date> dates;
  for (Date d = first;;) {
    dates.push_back(d);
    if (d.month == end.month && d.day == end.day && d.year == end.year) break;
    if (++d.day > store::calendar_days(d.month, d.year)) {
      d.day = 1;
      if (++d.month == 13) {
        d.month = 1;
        d.year = (d.year + 1) % 100;
      }
    }
  }
  return dates;
}

std::string text_of(const Date& d) {
  return store::format_date(d.month, d.day, d.year);
}

// ---- the files ----

// The data directory as the demo reaches it: every file read and written
// whole through the records layer's data directory, crash-safe, so an
// interrupted demo leaves each file whole; the months that leave the four
// active ones are kept in the month history, as norbix keeps them.
class DemoFiles {
 public:
  explicit DemoFiles(const std::filesystem::path& dir) : dir_(files_, dir) {}

  // A file that is not there yet is made first: the demo creates the files.
  bool save(const std::string& name, std::span<const std::uint8_t> bytes) {
    return dir_.create_empty(name).ok() && dir_.save(name, bytes).ok();
  }
  // A short file fills the front of `bytes`.
  bool load(const std::string& name, std::span<std::uint8_t> bytes) {
    return dir_.load(name, bytes).ok();
  }

  records::SaveFile saver() {
    return [this](const std::string& name, std::span<const std::uint8_t> bytes) {
      return save(name, bytes);
    };
  }
  records::LoadFile loader() {
    return [this](const std::string& name, std::span<std::uint8_t> bytes) {
      return load(name, bytes);
    };
  }
  records::KeepMonth keeper() {
    return [this](const std::string& year_month, const store::MonthlyImage& days,
                  const store::MasterImage& master) {
      return records::save_history_month(files_, dir_.path(), year_month, days, master).ok();
    };
  }

 private:
  PosixFileSystem files_;
  records::DataDirectory dir_;
};

// ---- the master image before any data ----

// The master number of an exercise in a master list beside the program, or
// 0 when the list or the name is not there.
template <class List>
std::uint16_t master_number(const std::filesystem::path& executable_dir, std::string_view file,
                            std::string_view name) {
  const auto list = std::make_unique<List>();
  std::ifstream in(executable_dir / file, std::ios::binary);
  if (!in) return 0;
  in.read(reinterpret_cast<char*>(list->bytes.data()),
          static_cast<std::streamsize>(list->bytes.size()));
  for (std::size_t i = 0; i < store::master_list_count; ++i) {
    const store::ConstListEntry e = store::master_list_entry(std::as_const(*list), i);
    if (e.name() == name) return e.master_no();
  }
  return 0;
}

void fill_lists(store::MasterImage& pty, const std::filesystem::path& executable_dir) {
  for (std::size_t r = 0; r < demo::kAerobicExercises.size(); ++r) {
    const store::ListEntry e = store::aerobic_list(pty, r);
    e.set_personal_no(static_cast<std::uint16_t>(r + 1));
    e.set_name(demo::kAerobicExercises[r]);
    e.set_master_no(master_number<store::AerobicMasterList>(
        executable_dir, store::kAerobicListFileName, demo::kAerobicExercises[r]));
  }
  for (std::size_t s = 0; s < demo::kBodybuildingExercises.size(); ++s) {
    const store::ListEntry e = store::bodybuilding_list(pty, s);
    e.set_personal_no(static_cast<std::uint16_t>(s + 1));
    e.set_name(demo::kBodybuildingExercises[s]);
    e.set_master_no(master_number<store::BodybuildingMasterList>(
        executable_dir, store::kBodybuildingListFileName, demo::kBodybuildingExercises[s]));
  }
}

void fill_charts(store::MasterImage& pty) {
  const auto& charts = demo::demo_charts();
  for (std::size_t n = 0; n < charts.size(); ++n) {
    const store::ChartDef def = store::chart_def(pty, n + 1);
    for (std::size_t p = 0; p < store::chart_param_count; ++p) {
      const demo::DemoSlot& slot = charts[n][p];
      const store::ChartParam param = def.param(p);
      param.set_level(static_cast<std::uint8_t>(slot.level));
      param.set_item(static_cast<std::uint8_t>(slot.item));
      param.set_subcategory(static_cast<std::uint8_t>(slot.subcategory));
      param.set_high_decade(store::scale_decade(slot.high_index));
      param.set_high_step(store::scale_step(slot.high_index));
      param.set_low_decade(store::scale_decade(slot.low_index));
      param.set_low_step(store::scale_step(slot.low_index));
    }
  }
}

// The files as CREATE DATA FILES leaves them: the master image and four
// empty months.
Status write_new_files(DemoFiles& files, const store::MasterImage& pty) {
  if (!files.save(store::kMasterFileName, pty.bytes))
    return Status::failure("cannot write fty.dat");
  const auto empty = std::make_unique<store::MonthlyImage>();
  for (const char* name : store::kMonthlyFileNames) {
    if (!files.save(name, empty->bytes))
      return Status::failure(std::string("cannot write ") + name);
  }
  return Status();
}

// ---- the log being written ----

struct DemoLog {
  store::MasterImage pty;
  store::MonthlyImage pte;
  int actfile = records::kNoMonth;
};

Status cannot_write() {
  return Status::failure("the data files could not be written");
}

// The date chosen as on the entry-date screen: the month held is saved (with
// the date as last_saved_date) before another is loaded, and a date after
// the newest month rolls the files over.
Status choose_date(DemoLog& log, DemoFiles& files, const Date& date) {
  const std::string text = text_of(date);
  const records::DatePlan plan =
      records::plan_entry_date(log.pty, log.actfile, date.month, date.year);
  auto held_saved = [&] {
    return log.actfile == records::kNoMonth ||
           records::save_entry_files(log.pty, log.pte, log.actfile, text, files.saver()) ==
               records::SaveResult::kSaved;
  };
  switch (plan.choice) {
    case records::DateChoice::kSameMonth:
      break;
    case records::DateChoice::kLoadMonth:
      if (!held_saved()) return cannot_write();
      log.actfile = plan.month;
      if (records::load_month(log.pty, plan.month, log.pte, files.loader()) !=
          records::LoadResult::kLoaded) {
        return Status::failure("the month of " + text + " could not be read");
      }
      break;
    case records::DateChoice::kRollOver:
      if (!held_saved()) return cannot_write();
      if (records::roll_over_months(log.pty, log.pte, date.month, date.year, plan.months, text,
                                    files.loader(), files.saver(), files.keeper())
              .result != records::RollResult::kRolled) {
        return cannot_write();
      }
      log.actfile = 0;
      break;
    case records::DateChoice::kBeforeOldest:
    case records::DateChoice::kTooFarAhead:
      break;
  }
  if (log.actfile != 0) return Status::failure("the entry date " + text + " was not taken");
  return Status();
}

// ---- entering one day ----

// Values are entered with the record notices off and no override.
records::ValueToRecord as_typed(std::uint16_t v) {
  records::ValueToRecord value;
  value.value = v;
  value.notices_on = false;
  return value;
}

Status refused(const records::Recording& r, const std::string& what) {
  return Status::failure("the entry check refused " + what + " (" + r.refusal + ")");
}

void enter_physical(const records::EntryDay& day, const demo::DemoDay& values) {
  for (int c = 0; c < static_cast<int>(store::physical_count); ++c) {
    const std::uint16_t v = values.physical[at(c)];
    if (v == 0) continue;
    records::commit_physical_value(day, c, records::check_physical_value(day, c, as_typed(v)));
  }
}

Status enter_aerobic(const records::EntryDay& day, const demo::DemoDay& values) {
  for (int r = 0; r < static_cast<int>(demo::kAerobicExercises.size()); ++r) {
    for (int c = 0; c < aerobic::kColumnCount; ++c) {
      const std::uint16_t v = values.aerobic[at(r)][at(c)];
      if (v == 0) continue;
      const records::Recording rec = records::check_aerobic_value(day, r, c, as_typed(v));
      if (rec.verdict == records::Verdict::kRefuse) return refused(rec, "an aerobic value");
      records::commit_aerobic_value(day, r, c, rec);
    }
  }
  return Status();
}

Status enter_bodybuilding(const records::EntryDay& day, const demo::DemoDay& values) {
  using records::SetQuantity;
  for (int s = 0; s < static_cast<int>(demo::kBodybuildingExercises.size()); ++s) {
    for (int k = 0; k < static_cast<int>(store::set_count); ++k) {
      const demo::DemoSet& set = values.sets[at(s)][at(k)];
      if (set.reps == 0 && set.weight == 0 && set.rest == 0) continue;
      // All three fields of a set are taken, as leaving the set form does.
      for (const auto& [q, v] :
           {std::pair{SetQuantity::kReps, set.reps}, std::pair{SetQuantity::kWeight, set.weight},
            std::pair{SetQuantity::kRest, set.rest}}) {
        const records::Recording rec = records::check_set_value(day, s, k, q, as_typed(v));
        if (rec.verdict == records::Verdict::kRefuse) return refused(rec, "a set value");
        records::commit_set_value(day, s, k, q, rec);
      }
    }
  }
  return Status();
}

bool any_data(const demo::DemoDay& day) {
  auto zero = [](std::uint16_t v) { return v == 0; };
  if (!std::all_of(day.physical.begin(), day.physical.end(), zero)) return true;
  for (const auto& a : day.aerobic) {
    if (!std::all_of(a.begin(), a.end(), zero)) return true;
  }
  for (const auto& sets : day.sets) {
    for (const demo::DemoSet& s : sets) {
      if (s.reps != 0 || s.weight != 0 || s.rest != 0) return true;
    }
  }
  return false;
}

// The directory made when missing, locked against a running norbix, and
// empty but for the lock's own file.
Status claim_directory(const std::filesystem::path& dir, records::DirectoryLock& lock) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) {
    if (!std::filesystem::create_directories(dir, ec)) {
      return Status::failure("it cannot be made: " + ec.message());
    }
    // The log is health data: the directory made for it is the owner's alone.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  } else if (!std::filesystem::is_directory(dir, ec)) {
    return Status::failure("it is not a directory");
  }
  const records::LockResult locked = records::lock_data_directory(dir, lock);
  if (locked.outcome == records::LockOutcome::kInUse) {
    return Status::failure("it is " + records::lock_refusal(locked) +
                           "; demo writes only into a directory nobody uses");
  }
  if (locked.outcome != records::LockOutcome::kHeld) {
    return Status::failure("it " + records::lock_refusal(locked));
  }
  // A change cut short there is finished or undone first (and then the
  // directory is not empty).
  PosixFileSystem files;
  (void)records::recover_transaction(files, dir);
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().filename() == records::kLockFileName) continue;
    return Status::failure("it is not empty; demo writes only into an empty directory");
  }
  return Status();
}

// Where the demo builds its log before it is made one change in the data
// directory: a kill while it is built leaves no half log, only this folder
// (and the next demo then finds the directory not empty).
constexpr const char* kBuildingDir = ".demo-building";

// The log built in `building` becomes the data directory's in one change
// (records/transaction.h): its five files and its history/.
Status publish(const std::filesystem::path& building, const std::filesystem::path& dir) {
  PosixFileSystem files;
  records::DataDirectory from(files, building);
  records::Transaction change(files, dir);
  std::vector<std::uint8_t> bytes;
  auto read = [&](const std::filesystem::path& path, std::span<std::uint8_t> into) {
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
    return static_cast<bool>(in);
  };
  for (const std::string& month : records::history_months(files, building)) {
    const auto days = std::make_unique<store::MonthlyImage>();
    const auto master = std::make_unique<store::MasterImage>();
    const std::filesystem::path history = building / records::kHistoryDirName;
    if (!read(history / records::history_days_file(month), days->bytes) ||
        !read(history / records::history_master_file(month), master->bytes) ||
        !change.stage_history_month(month, *days, *master).ok()) {
      return Status::failure("the history month " + month + " cannot be written");
    }
  }
  for (const char* name :
       {store::kMonthlyFileNames[0], store::kMonthlyFileNames[1], store::kMonthlyFileNames[2],
        store::kMonthlyFileNames[3], store::kMasterFileName}) {
    std::ifstream in(building / name, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad() || !change.stage_data_file(name, bytes, true).ok()) {
      return Status::failure(std::string(name) + " cannot be written");
    }
  }
  const records::FileResult r = change.commit();
  if (!r.ok()) {
    return Status::failure(change.failed_file() + " cannot be written (" + std::strerror(r.error) +
                           ")");
  }
  std::error_code ec;
  std::filesystem::remove_all(building, ec);
  return Status();
}

// The log of `dates` built in `building`, then made the data directory's:
// the number of days entered, or why the demo stopped.
records::Result<int> build_log(const DemoOptions& options, const std::vector<Date>& dates,
                               const std::filesystem::path& building) {
  DemoFiles files(building);
  const auto log = std::make_unique<DemoLog>();
  int entered = 0;
  store::NewUser user;
  user.first_name = demo::kFirstName;
  user.middle_initial = demo::kMiddleInitial;
  user.last_name = demo::kLastName;
  user.birth_date_text = demo::kBirthDate;
  user.start_date_text = text_of(dates.front());
  const std::optional<store::MasterImage> fresh = store::create_master_image(user);
  if (!fresh) return Status::failure("the start date " + user.start_date_text + " is refused");
  log->pty = *fresh;
  fill_lists(log->pty, options.executable_dir);
  fill_charts(log->pty);
  if (Status written = write_new_files(files, log->pty); !written.ok()) return written;

  demo::DemoRandom random(options.seed);
  const int count = static_cast<int>(dates.size());
  std::string last_date = text_of(dates.front());
  for (int i = 0; i < count; ++i) {
    const Date& date = dates[at(i)];
    const demo::DemoDay day = demo::make_day(random, i, count, date.day);
    if (!any_data(day)) continue;
    if (Status chosen = choose_date(*log, files, date); !chosen.ok()) return chosen;
    last_date = text_of(date);
    const records::EntryDay entry{log->pty, log->pte, log->actfile, date.day - 1};
    enter_physical(entry, day);
    if (Status s = enter_aerobic(entry, day); !s.ok()) return s;
    if (Status s = enter_bodybuilding(entry, day); !s.ok()) return s;
    ++entered;
  }
  // Leaving data entry saves the month and the master file.
  if (log->actfile != records::kNoMonth &&
      records::save_entry_files(log->pty, log->pte, log->actfile, last_date, files.saver()) !=
          records::SaveResult::kSaved) {
    return cannot_write();
  }
  if (Status published = publish(building, options.dir); !published.ok()) return published;
  return entered;
}

}  // namespace

int run_demo(const DemoOptions& options, std::ostream& out, std::ostream& err) {
  const store::ScannedDate end_scan = store::scan_date(options.end_date);
  const Date end{end_scan.month, end_scan.day, end_scan.year};
  const std::vector<Date> dates = demo_dates(end, options.months);
  // The new files keep the start month and the three before it; none of
  // them may lie across the change from year 99 to year 00, because norbix
  // compares its two-digit years as plain numbers (a month of year 00 would
  // come before those of 99, and the months before JAN 00 would get the
  // year -1).
  const Date& start = dates.front();
  if (start.year > end.year || (start.year == 0 && start.month <= 3)) {
    err << "norbix-tool: demo: the months norbix keeps for " << text_of(start) << " to "
        << text_of(end)
        << " cross from year 99 to year 00, which norbix's two-digit years cannot follow; "
           "choose fewer months or another end date.\n";
    return 1;
  }

  records::DirectoryLock lock;
  if (Status claimed = claim_directory(options.dir, lock); !claimed.ok()) {
    err << "norbix-tool: demo: " << options.dir.string() << ": " << claimed.reason() << ".\n";
    return 1;
  }
  const std::filesystem::path building = options.dir / kBuildingDir;
  std::error_code made;
  if (!std::filesystem::create_directory(building, made)) {
    err << "norbix-tool: demo: " << building.string() << " cannot be made: " << made.message()
        << ".\n";
    return 1;
  }
  const records::Result<int> entered = build_log(options, dates, building);
  if (!entered.ok()) {
    err << "norbix-tool: demo: " << entered.reason() << " in " << options.dir.string() << ".\n";
    return 1;
  }
  out << "Demo data for " << demo::kFirstName << ' ' << demo::kMiddleInitial << ' '
      << demo::kLastName << " in " << options.dir.string() << ": " << entered.value()
      << " days from " << text_of(dates.front()) << " to " << text_of(end) << " (seed "
      << options.seed << ").\n";
  return 0;
}

}  // namespace norbix::tool
