/*
 * Checks the start date first, then fills a zeroed image in place through views and returns it by
 * value, so a refused date yields no partly filled image. Names and birth date are read back from
 * the image before anything is derived from them, so derived fields match what was kept.
 */
#include "store/create.h"

#include "store/data_file_names.h"
#include "store/dates.h"
#include "store/tables.h"

namespace norbix::store {

std::optional<MasterImage> create_master_image(const NewUser& user) {
  const ScannedDate start = scan_date(user.start_date_text);
  // The count test matters because unread numbers stay 0: "3/5" would otherwise pass as year 0.
  // The day's range is not checked.
  if (start.count < 3 || start.month < 1 || start.month > 12 || start.year < 0 || start.year > 99)
    return std::nullopt;

  MasterImage pty;
  const MasterFields f = master_fields(pty);
  f.set_first_name(user.first_name);
  f.set_middle_initial(user.middle_initial);
  f.set_last_name(user.last_name);
  // Built from the stored (bounded) parts, so the full name always fits its
  // field: 12 + 1 + 1 + 1 + 12 characters and the NUL make 28 of 29 bytes.
  const std::string full = f.first_name() + " " + f.middle_initial() + " " + f.last_name();
  f.set_full_name(full);
  f.set_full_name_len(static_cast<std::int16_t>(f.full_name().size()));

  f.set_birth_date_text(user.birth_date_text);
  // Zeros matter here: scan_date assigns only the numbers it reads, so "3/x" stores 3, 0, 0.
  std::int16_t birth_month = 0, birth_day = 0, birth_year = 0;
  scan_date(f.birth_date_text(), birth_month, birth_day, birth_year);
  f.set_birth_month(birth_month);
  f.set_birth_day(birth_day);
  f.set_birth_year(birth_year);

  f.set_start_date_text(user.start_date_text);
  f.set_created_flag(1);
  f.set_last_saved_date(user.start_date_text);

  const int month = start.month;
  const int year = start.year;
  f.set_current_month(static_cast<std::int16_t>(month));
  f.set_current_year(static_cast<std::int16_t>(year));
  // Summary 0 is the start month, 1..3 the three months before it.
  for (int k = 0; k < 4; ++k) {
    // Adding 11 keeps the dividend positive. Start month 2 gives 2, 1, 12, 11; from k = 2 on, k >=
    // month, so the year drops by one.
    const int m = ((month + 11 - k) % 12) + 1;
    const MonthSummary s = month_summary(pty, static_cast<std::size_t>(k));
    s.set_days_in_month(days_of_month(m));
    s.set_month(static_cast<std::int16_t>(m));
    s.set_year(static_cast<std::int16_t>(k >= month ? year - 1 : year));
    s.set_month_name(month_name_of(m));
    f.set_monthly_file_name(static_cast<std::size_t>(k),
                            kMonthlyFileNames[static_cast<std::size_t>(k)]);
  }
  return pty;
}

}  // namespace norbix::store
