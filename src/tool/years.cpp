/*
 * Places two-digit years in the hundred years that end at the newest month's year, and writes
 * dates in ISO form from them. years_of picks that newest year from a master image; date and month
 * both go through full.
 */
#include "tool/years.h"

#include <cstdio>

#include "store/dates.h"

namespace norbix::tool {

namespace {

int posix_year(int yy) {
  return yy >= 69 ? 1900 + yy : 2000 + yy;
}

}  // namespace

Years::Years(int newest) : newest_(newest >= 0 && newest <= 99 ? posix_year(newest) : -1) {}

int Years::full(int yy) const {
  if (yy < 0 || yy > 99) return yy;
  if (newest_ < 0) return posix_year(yy);
  // With newest 2024, 68 lies (24 - 68 + 100) % 100 = 56 years back, so 1968; adding 100 keeps the
  // remainder from going negative.
  return newest_ - ((newest_ % 100 - yy + 100) % 100);
}

std::string Years::date(int month, int day, int yy) const {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", full(yy), month, day);
  return text;
}

std::string Years::month(int month, int yy) const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", full(yy), month);
  return text;
}

Cell Years::date_text(std::string_view text) const {
  if (text.empty()) return Cell::empty();
  const store::ScannedDate d = store::scan_date(text);
  if (d.count == 3 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 && d.year >= 0 &&
      d.year <= 99) {
    return Cell::of_text(date(d.month, d.day, d.year));
  }
  return Cell::of_text(utf8_of(text));
}

Years years_of(const store::MasterImage& pty) {
  const store::ConstMonthSummary newest = store::month_summary(pty, 0);
  // Without a month of 1..12 in summary 0, the master fields' current year stands in.
  const bool real = newest.month() >= 1 && newest.month() <= 12;
  return Years(real ? newest.year() : store::master_fields(pty).current_year());
}

}  // namespace norbix::tool
