// The month history: every month that leaves the four active ones in a
// roll-over is kept whole in history/ inside the data directory, so that
// no day is ever lost.  Each month is two files:
//   history/YYYY-MM.dat      its monthly file (60264 bytes) as it was;
//   history/YYYY-MM.fty.dat  fty.dat as it was at that moment, so that the
//                            exercise names and lists of the time stay with
//                            the days.
// The screens never read history; norbix-tool exports and checks it.
//
// Four-digit years are read as export reads them: a two-digit year is the
// latest year with those digits that is not after the newest month's year,
// and the newest month's own year is read the POSIX way (69..99 as
// 1969..1999, 00..68 as 2000..2068).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/data_directory.h"
#include "store/images.h"

namespace norbix::records {

inline constexpr const char* kHistoryDirName = "history";

// The four-digit year of two-digit year `yy` in files whose newest month
// lies in two-digit year `newest_yy`.  A year outside 0..99 is returned as
// it is; a newest year outside 0..99 reads every year the POSIX way.
int four_digit_year(int yy, int newest_yy);

// "YYYY-MM" of month summary k (0..23) of `pty`; nothing when the summary's
// month is not 1..12.
std::optional<std::string> history_month_name(const store::MasterImage& pty, int k);

// "1990-12.dat" and "1990-12.fty.dat" for "1990-12".
std::string history_days_file(std::string_view year_month);
std::string history_master_file(std::string_view year_month);

// "YYYY-MM" when `file` is a history days file name ("1990-12.dat").
std::optional<std::string> history_month_of(std::string_view file);

// Writes the month's two files crash-safe into data_dir/history (made with
// mode 0700 when missing): the master copy first, then the days, so that a
// days file is never there without the names that go with it.  A month
// kept before is written again.  Temporary files that earlier history
// saves left behind (a crash) are removed first: the caller holds the data
// directory's lock.
FileResult save_history_month(FileSystem& files, const std::filesystem::path& data_dir,
                              std::string_view year_month, const store::MonthlyImage& days,
                              const store::MasterImage& master);

// Removes the temporary files that history saves cut short left in
// data_dir/history (the caller holds the lock; run it after
// recover_transaction, which may still need them).
void remove_stale_history_temporaries(FileSystem& files, const std::filesystem::path& data_dir);

// The months kept, oldest first ("1990-07", ...): the days files of
// data_dir/history whose names read as a month.
std::vector<std::string> history_months(FileSystem& files, const std::filesystem::path& data_dir);

}  // namespace norbix::records
