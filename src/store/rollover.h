// The image side of the monthly roll-over: when data is entered for a month
// after the newest one, the oldest month's file is reused for the new month
// and the 24 month summaries shift by one.  Reading and writing the files
// between the steps is the caller's business.
#pragma once

#include <functional>

#include "store/images.h"

namespace norbix::store {

// Months from the newest month (current_month/current_year) to the selected
// month: positive = after it, 0 = the newest month, negative = months back.
// Years are two-digit numbers compared as they are, so year 00 counts as
// earlier than 99 (the program does not handle a change of century).
int month_distance(int sel_month, int sel_year, int current_month, int current_year);

// One pass of the roll-over, for the new month j months before the selected
// one (j = n .. 1 over a roll-over of n months):
//   1. rotate monthly_file_names: 4 <- 3, 3 <- 2, 2 <- 1, 1 <- 0, 0 <- 4 (the
//      oldest active month's file now belongs to the new month);
//   2. shift month summaries: k <- k - 1 for k = 23 .. 1 (23 is lost);
//   3. zero month summary 0 and give it the header of month
//      m = ((sel_month + 12 - j) mod 12) + 1, year sel_year (less 1 when
//      m > sel_month), with days_in_month and month_name from the tables;
//   4. copy the reserved words at 1608 and 1616 from summary 1 to summary 0.
// The caller then writes the zeroed monthly image to monthly_file_names[0].
// current_month, current_year and last_saved_date are not changed.
// sel_month outside 1..12 is taken modulo 12 for m, so the header always
// names a real month.
void roll_over_one_month(MasterImage& pty, int sel_month, int sel_year, int j);

// The whole image sequence of an n-month roll-over (n = 1..3): passes
// j = n, n - 1, .. 1, the oldest new month first, calling after_pass(j)
// (when given) after each pass so the caller can write the reused file.
// Returns false and changes nothing when n is outside 1..3.
bool roll_over(MasterImage& pty, int sel_month, int sel_year, int n,
               const std::function<void(int j)>& after_pass = {});

}  // namespace norbix::store
