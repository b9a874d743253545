/*
 * Keeps a month's days and the master image of that moment as a pair of files in a history
 * directory, and finds the kept months again. A save makes the directory if needed, clears
 * unfinished temporaries, then writes the master copy and last the days. Nothing is remembered
 * between calls: the file name alone carries the month, so the functions that build names and
 * history_month_of, which reads them, must agree. The listing and the clean-up both decide through
 * history_month_of.
 */
#include "records/month_history.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace norbix::records {

namespace {

int posix_year(int yy) {
  return yy >= 69 ? 1900 + yy : 2000 + yy;
}

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The history directory, made when missing.
FileResult history_directory(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return FileResult::done();
  if (!std::filesystem::create_directory(dir, ec)) {
    // create_directory can return false without setting an error; EEXIST then stands in, so that
    // the failure still carries a nonzero code.
    return FileResult::failed(FileStep::kOpen, ec ? ec.value() : EEXIST);
  }
  // The outcome is not looked at: a directory whose mode cannot be changed is still used.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  return FileResult::done();
}

// Whether `name` is the temporary file of a history save: "." + a history
// file's name + ".<pid>.<n>.tmp".
bool history_temporary(std::string_view name) {
  if (name.size() < 16 || name[0] != '.' || name.substr(name.size() - 4) != ".tmp") return false;
  // For ".1990-12.fty.dat.71.0.tmp" this leaves "1990-12.fty.dat.71.0"; the cut after ".dat" and
  // the loss of ".fty.dat" give "1990-12", which is then tested as a days file name, so one rule
  // covers both files of a month.
  const std::string_view inner = name.substr(1, name.size() - 5);
  const std::size_t dat = inner.find(".dat.");
  if (dat == std::string_view::npos) return false;
  std::string_view file = inner.substr(0, dat + 4);
  const std::size_t fty = file.find(".fty.dat");
  if (fty != std::string_view::npos)
    file = file.substr(0, fty);
  else
    file = file.substr(0, file.size() - 4);
  return history_month_of(std::string(file) + ".dat").has_value();
}

// Temporary files of history saves that never finished (a crash): the
// caller holds the data directory's lock, so no save of ours is running.
void remove_stale_temporaries(FileSystem& files, const std::filesystem::path& dir) {
  std::vector<std::string> names;
  if (files.list_directory(dir, names) != 0) return;
  for (const std::string& name : names) {
    if (history_temporary(name)) files.unlink(dir / name);
  }
}

}  // namespace

int four_digit_year(int yy, int newest_yy) {
  if (yy < 0 || yy > 99) return yy;
  if (newest_yy < 0 || newest_yy > 99) return posix_year(yy);
  const int newest = posix_year(newest_yy);
  // Steps back from the newest year by the distance between the two-digit years, 0 to 99. With
  // newest 2003, 98 gives (3 - 98 + 100) % 100 = 5 and so 1998, while 4 gives 99 and so 1904.
  return newest - ((newest % 100 - yy + 100) % 100);
}

std::optional<std::string> history_month_name(const store::MasterImage& pty, int k) {
  if (k < 0 || k >= static_cast<int>(store::month_summary_count)) return std::nullopt;
  const store::ConstMonthSummary summary = store::month_summary(pty, static_cast<std::size_t>(k));
  const int month = summary.month();
  if (month < 1 || month > 12) return std::nullopt;
  const int year = four_digit_year(summary.year(), store::month_summary(pty, 0).year());
  // A stored year outside 0..99 comes through unchanged, so this bound keeps the name to four
  // digits.
  if (year < 0 || year > 9999) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", year, month);
  return std::string(text);
}

std::string history_days_file(std::string_view year_month) {
  return std::string(year_month) + ".dat";
}

std::string history_master_file(std::string_view year_month) {
  return std::string(year_month) + ".fty.dat";
}

std::optional<std::string> history_month_of(std::string_view file) {
  // The exact length is tested first, which makes the fixed positions below valid and turns away
  // the master copies, so a month is not listed twice.
  if (file.size() != 11 || file.substr(7) != ".dat" || file[4] != '-') return std::nullopt;
  if (!digits(file.substr(0, 4)) || !digits(file.substr(5, 2))) return std::nullopt;
  const int month = (file[5] - '0') * 10 + (file[6] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  return std::string(file.substr(0, 7));
}

FileResult save_history_month(FileSystem& files, const std::filesystem::path& data_dir,
                              std::string_view year_month, const store::MonthlyImage& days,
                              const store::MasterImage& master) {
  const std::filesystem::path dir = data_dir / kHistoryDirName;
  FileResult r = history_directory(dir);
  if (!r.ok()) return r;
  remove_stale_temporaries(files, dir);
  // A history file is new, or replaces one of the same month wholly, so an
  // interrupted save leaves no history file of that name, or a whole one.
  r = save_whole_file(files, dir / history_master_file(year_month), master.bytes);
  // Stopping here leaves the days file as it was, so a month not kept before does not show up in
  // history_months.
  if (!r.ok()) return r;
  return save_whole_file(files, dir / history_days_file(year_month), days.bytes);
}

void remove_stale_history_temporaries(FileSystem& files, const std::filesystem::path& data_dir) {
  remove_stale_temporaries(files, data_dir / kHistoryDirName);
}

std::vector<std::string> history_months(FileSystem& files, const std::filesystem::path& data_dir) {
  std::vector<std::string> names;
  std::vector<std::string> months;
  if (files.list_directory(data_dir / kHistoryDirName, names) != 0) return months;
  for (const std::string& name : names) {
    if (const std::optional<std::string> m = history_month_of(name)) months.push_back(*m);
  }
  // The names have fixed-width digits with the year first, so text order is date order.
  std::sort(months.begin(), months.end());
  return months;
}

}  // namespace norbix::records
