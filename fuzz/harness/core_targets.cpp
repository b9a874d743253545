// The fast targets of the records core and the store: one file (or a few,
// cut apart as file_parts.h says) decoded in memory, one operation run,
// one property checked.  No disk, no screen, no Program.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file_parts.h"
#include "records/chart_series.h"
#include "records/list_moves.h"
#include "records/list_sort.h"
#include "store/codec.h"
#include "store/dates.h"
#include "store/images.h"
#include "store/layout.h"
#include "store/monthly_files.h"
#include "store/rollover.h"
#include "store/tables.h"
#include "targets.h"

namespace norbix::fuzz {

namespace {

// The images of one run, kept between runs (a run clears them first), so
// that no run pays for allocating them.
template <class Image>
Image& cleared(Image& image, const Part& part) {
  // The fill removes what the previous run left. A part shorter than the image then leaves zeros
  // after its last byte, a longer one is cut at the image's size, and a missing one leaves the
  // whole image zero.
  image.bytes.fill(0);
  if (part)
    std::copy_n(part->begin(), std::min(part->size(), image.bytes.size()), image.bytes.begin());
  return image;
}

// An empty range counts as all zero.
bool all_zero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

// Part 0 is the master file and part 1 a single monthly file, which is read again for each of the
// first four months.
int master_file(const std::uint8_t* data, std::size_t size) {
  const std::vector<Part> parts = split_parts(data, size, 2);
  static store::MasterImage pty;
  static store::MonthlyImage pte;
  cleared(pty, parts[0]);
  cleared(pte, parts[1]);

  // Every number and name the readers take from the master file comes out
  // bounded: names that can be opened, day counts that can be looped over.
  const store::ConstMasterFields master = store::master_fields(std::as_const(pty));
  (void)store::scan_date(master.start_date_text());
  (void)store::scan_date(master.birth_date_text());
  require(master.full_name().size() <= store::master_layout::full_name.size,
          "a text within its field");
  // A name may be absent, since the bytes can be anything; only the names that are present are
  // kept for the check below.
  std::vector<std::string> names;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::optional<std::string> name = store::monthly_file_name(pty, k);
    require(!name || store::is_monthly_file_name(*name), "only f1..f4.dat are file names");
    if (name) names.push_back(*name);
  }
  if (store::monthly_file_names_valid(pty)) {
    // adjacent_find sees only neighbours, so the names are sorted first; otherwise f1, f2, f1
    // would pass as different.
    std::sort(names.begin(), names.end());
    require(names.size() == 4 && std::adjacent_find(names.begin(), names.end()) == names.end(),
            "valid names are four different files");
  }
  // The sum exists only so that every figure is really read; its value is not checked.
  std::uint32_t sum = 0;
  for (std::size_t k = 0; k < store::month_summary_count; ++k) {
    const store::ConstMonthSummary month = store::month_summary(std::as_const(pty), k);
    // The bounded count, not the stored one, drives the day loop below, so a damaged month cannot
    // send it past the 31 day records.
    const int days = store::bounded_days_in_month(month);
    require(days >= 1 && days <= 31, "a month's days are 1..31");
    (void)store::month_name_of(month.month());
    for (std::size_t r = 0; r < store::aerobic_count; ++r) sum += month.aerobic(r).cal_total();
    for (std::size_t s = 0; s < store::bodybuilding_count; ++s)
      sum += month.bodybuilding(s).wxr_total();
    // All summaries have their totals read, but only the first four, the ones with a monthly file
    // name, have days to go through.
    for (int d = 0; d < days && k < 4; ++d) {
      const store::ConstDayRecord day =
          store::day_record(std::as_const(pte), static_cast<std::size_t>(d));
      for (std::size_t i = 0; i < store::physical_count; ++i) sum += day.physical(i);
      for (std::size_t s = 0; s < store::bodybuilding_count; ++s) sum += day.bodybuilding(s).wxr();
    }
  }
  // A day past the 31 records names nothing.
  require(store::day_record(std::as_const(pte), store::day_count).bytes().empty(),
          "no day record past the file");
  (void)sum;
  return 0;
}

// Rolls a copy of the master file on by one to three months and compares it with the untouched
// original. The month and year may be nonsense; the roll-over must still succeed, and only the
// checks that need a real starting date are then left out.
int rollover(const std::uint8_t* data, std::size_t size) {
  const std::vector<Part> parts = split_parts(data, size, 1);
  static store::MasterImage before;
  static store::MasterImage after;
  cleared(before, parts[0]);
  const store::ConstMasterFields master = store::master_fields(std::as_const(before));
  const int month = master.current_month();
  const int year = master.current_year();
  const bool valid_names = store::monthly_file_names_valid(before);

  // A roll-over of n = 1..3 months to the month n after the newest one;
  // the input's size picks n, so that every master file meets all three.
  const int n = static_cast<int>(size % 3) + 1;
  // A year of at most 96 leaves room for the step into the next year, which gives at most 97.
  const bool real_month = month >= 1 && month <= 12 && year >= 0 && year <= 96;
  // The month is taken to 0..11 before the % and back to 1..12 after it. Month 11 of year 95 with
  // n = 3 gives (10 + 3) % 12 + 1 = 2, and as 11 + 3 is over 12 the year becomes 96.
  const int sel_month = real_month ? (month - 1 + n) % 12 + 1 : month;
  const int sel_year = real_month && month + n > 12 ? year + 1 : year;
  if (real_month) {
    require(store::month_distance(sel_month, sel_year, month, year) == n,
            "the month n after the newest is n months on");
  }
  after = before;
  std::vector<int> passes;
  // The callback records each pass as it happens; for n = 3 the record must read 3, 2, 1.
  require(store::roll_over(after, sel_month, sel_year, n, [&](int j) { passes.push_back(j); }),
          "a roll-over of 1..3 months is done");
  std::vector<int> expected;
  for (int j = n; j >= 1; --j) expected.push_back(j);
  require(passes == expected, "one pass a month, the oldest new month first");

  // The summaries moved n places on, the oldest lost; the new ones have a
  // real month, the selected one last; the file names stay four different
  // names.
  const auto un = static_cast<std::size_t>(n);
  // Summary 0 is the newest. With n = 2 the old summary 0 must now be at 2 and the old 1 at 3,
  // byte for byte; starting at n keeps k - un from going below zero.
  for (std::size_t k = un; k < store::month_summary_count; ++k) {
    const auto moved = store::month_summary(std::as_const(after), k).bytes();
    const auto was = store::month_summary(std::as_const(before), k - un).bytes();
    require(std::equal(moved.begin(), moved.end(), was.begin(), was.end()),
            "the summaries shift by the months rolled over");
  }
  for (std::size_t k = 0; k < un; ++k) {
    const store::ConstMonthSummary fresh = store::month_summary(std::as_const(after), k);
    require(fresh.month() >= 1 && fresh.month() <= 12, "a new month is a real month");
    // days_of_month is given the month alone, so the year has no say in the length expected of
    // February.
    require(fresh.days_in_month() == store::days_of_month(fresh.month()),
            "a new month has its days");
    // The range runs from the physical summary up to, but not including, the reserved word. The
    // fields before it, and the reserved word with whatever follows, are not part of this check.
    require(
        all_zero(fresh.bytes().subspan(store::month_summary_layout::physical_summary.offset,
                                       store::month_summary_layout::reserved_word_1608.offset -
                                           store::month_summary_layout::physical_summary.offset)),
        "a new month holds no figures");
  }
  if (real_month) {
    const store::ConstMonthSummary newest = store::month_summary(std::as_const(after), 0);
    require(newest.month() == sel_month && newest.year() == sel_year,
            "the newest is the selected month");
  }
  // Names that were already invalid need not be repaired; only valid ones must stay valid.
  require(!valid_names || store::monthly_file_names_valid(after), "the file names stay valid");
  return 0;
}

// Sorts each of the two exercise lists inside the master image and checks the result against a
// simple stable sort of copies. It then checks that chart parameters follow the exercises to their
// new positions.
int list_sort(const std::uint8_t* data, std::size_t size) {
  const std::vector<Part> parts = split_parts(data, size, 1);
  static store::MasterImage pty;
  cleared(pty, parts[0]);
  struct ListPlace {
    std::size_t offset, entry_size, count;
  };
  const ListPlace lists[] = {{store::master_layout::aerobic_list.offset,
                              store::aerobic_list_entry_size, store::aerobic_count},
                             {store::master_layout::bodybuilding_list.offset,
                              store::bodybuilding_list_entry_size, store::bodybuilding_count}};
  for (const ListPlace& place : lists) {
    // The span points into pty itself, so the sort below changes the master image. Everything
    // needed from the old order has to be copied out before that call.
    const std::span<std::uint8_t> list(pty.bytes.data() + place.offset,
                                       place.entry_size * place.count);
    using Entry = std::vector<std::uint8_t>;
    // Returns a copy, not a view, so entries taken before the sort keep their old bytes.
    auto entry = [&](std::size_t i) {
      return Entry(list.begin() + static_cast<std::ptrdiff_t>(i * place.entry_size),
                   list.begin() + static_cast<std::ptrdiff_t>((i + 1) * place.entry_size));
    };
    // A number of 0 marks an entry as not numbered.
    auto number = [&](const Entry& e) {
      return store::load_u16(e, store::list_entry_layout::personal_no);
    };
    std::vector<Entry> numbered;
    for (std::size_t i = 0; i < place.count; ++i) {
      if (number(entry(i)) != 0) numbered.push_back(entry(i));
    }
    const Entry first = entry(0);
    const Entry before(list.begin(), list.end());
    // The order returned by this first sort is what work_out_list_moves needs further down,
    // together with the bytes in before.
    const std::vector<std::size_t> order =
        records::sort_and_compact(list, place.entry_size, place.count);

    // The numbered entries first, by number, equal numbers in their old
    // order (a stable sort of what was there); then all-zero entries, but
    // for a first entry that keeps its bytes when nothing is numbered.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [&](const Entry& a, const Entry& b) { return number(a) < number(b); });
    // Numbers 5, 0, 3 must come out as 3, 5 and a cleared entry. With 0, 0, 0 the first entry
    // stays as it was and the other two are cleared.
    for (std::size_t i = 0; i < place.count; ++i) {
      const Entry e = entry(i);
      if (i < numbered.size()) {
        require(e == numbered[i], "numbered entries sorted stably by number");
      } else if (i == 0) {
        require(e == first, "with no numbered entry the first keeps its bytes");
      } else {
        require(all_zero(e), "entries without a number are cleared");
      }
    }
    // Sorting a sorted list changes nothing.
    const Entry sorted(list.begin(), list.end());
    // The order this second call returns is dropped on purpose: it describes a list that was
    // already sorted, not the move from the old one.
    records::sort_and_compact(list, place.entry_size, place.count);
    require(std::equal(sorted.begin(), sorted.end(), list.begin()),
            "sorting twice is sorting once");

    // The values follow the entries: whatever the chart bytes and lists
    // hold, each position ends with its source's values or none, and a
    // chart parameter of the list's level names where its item went.
    const records::ListKind kind = place.count == store::aerobic_count
                                       ? records::ListKind::kAerobic
                                       : records::ListKind::kBodybuilding;
    const records::ListMoves moves = records::work_out_list_moves(kind, before, order, true);
    require(moves.source.size() == place.count, "a source for every position");
    // Counts how often each old position is used as a source. kNoSource is not a position and must
    // not be used as an index.
    std::vector<int> seen(place.count, 0);
    for (const int from : moves.source) {
      if (from != records::kNoSource) ++seen[static_cast<std::size_t>(from)];
    }
    for (std::size_t p = 0; p < place.count; ++p) {
      const bool is_dropped = std::find(moves.dropped.begin(), moves.dropped.end(),
                                        static_cast<int>(p)) != moves.dropped.end();
      // Used once and not dropped, or unused and dropped: nothing else is allowed, so no
      // exercise's values can be doubled or vanish unrecorded.
      require(seen[p] <= 1 && (seen[p] == 0) == is_dropped,
              "each position is the source of one at most, or dropped");
    }
    static store::MasterImage moved;
    // pty has its entries sorted by now but its chart parameters still name the old positions, so
    // it serves as the old side of the comparison and moved as the new one.
    moved = pty;
    records::move_master_values(moved, moves);
    const int level = records::list_chart_level(kind);
    // Chart definitions are numbered from 1, their parameters from 0.
    for (std::size_t n = 1; n <= store::chart_def_count; ++n) {
      for (std::size_t p = 0; p < store::chart_param_count; ++p) {
        const store::ConstChartParam old_slot = store::chart_def(std::as_const(pty), n).param(p);
        const store::ConstChartParam new_slot = store::chart_def(std::as_const(moved), n).param(p);
        // An item past the end of the list names no exercise. Taking that case here also keeps the
        // old item within seen in the last branch.
        if (old_slot.level() != level || old_slot.item() >= place.count) {
          require(std::ranges::equal(old_slot.bytes(), new_slot.bytes()),
                  "other chart parameters are left alone");
        } else if (new_slot.level() != 0) {
          // source is indexed by the new position and gives the old one. If an exercise went from
          // 5 to 2, source[2] is 5, and a parameter that named item 5 must now name item 2.
          require(moves.source[new_slot.item()] == old_slot.item(),
                  "a chart parameter names where its exercise went");
        } else {
          require(all_zero(Entry(new_slot.bytes().begin(), new_slot.bytes().end())) &&
                      seen[old_slot.item()] == 0,
                  "a parameter is cleared only when its exercise's values went");
        }
      }
    }
  }
  return 0;
}

// Builds one chart or one pie from a master file and up to four monthly files, all in memory, and
// checks that counts stay within their arrays and the numbers are finite.
int chart_series(const std::uint8_t* data, std::size_t size) {
  // Part 0: the choices (chart, period, pie, slices, scheme, today's day);
  // part 1: fty.dat; parts 2..5: f1.dat .. f4.dat.
  const std::vector<Part> parts = split_parts(data, size, 6);
  const Part& choices = parts[0];
  static store::MasterImage pty;
  cleared(pty, parts[1]);
  // Both are allocated once and reused. The state is reset on each run, but months is not, so the
  // files_asked check below relies on read_daily_values starting its count afresh.
  static const auto months = std::make_unique<records::ChartMonths>();
  static const auto state = std::make_unique<records::AnalysisState>();
  *state = records::AnalysisState{};

  const store::ConstMasterFields master = store::master_fields(std::as_const(pty));
  records::ChartContext context;
  // Today in the newest month, or in the month the choices name.
  context.today_month =
      part_byte(choices, 5) % 2 == 0 ? master.current_month() : part_byte(choices, 5) % 14;
  // The range 0..32 takes in two days that no month has, 0 and 32.
  context.today_day = part_byte(choices, 6, 15) % 33;
  context.today_year =
      part_byte(choices, 7) % 2 == 0 ? master.current_year() : part_byte(choices, 7) % 100;
  // The text is made from the same three numbers, so it cannot disagree with them.
  context.today_text =
      store::format_date(context.today_month, context.today_day, context.today_year);
  context.colour_scheme = part_byte(choices, 4) % 7 - 1;

  // Stands in for reading a monthly file from disk. A missing part is reported as false, like a
  // file that is not there; a short one fills only the start of the buffer and leaves the rest as
  // the caller had it.
  const records::MonthLoader load = [&parts](const std::string& name,
                                             std::span<std::uint8_t> into) {
    // "f3.dat" gives '3' - '1' = 2 and so parts[4]. This depends on being asked only for f1 to f4,
    // the rule master_file checks.
    const std::size_t i = static_cast<std::size_t>(name[1] - '1');  // "f1.dat".."f4.dat"
    const Part& file = parts[2 + i];
    if (!file) return false;
    std::copy_n(file->begin(), std::min(file->size(), into.size()), into.begin());
    return true;
  };
  records::compute_span(pty, context, *state);
  require(state->span_months >= 0 && state->span_months <= 24 && state->span_days <= 60,
          "the span is bounded");
  records::read_daily_values(pty, context, load, *months, *state);
  require(months->files_asked <= 4, "at most four months are read");

  // One byte holds several choices: bit 0 is graphics, bit 1 picks pie or chart, and bits 2 and 3
  // give the pie's quantity and period or, together, the chart's period kind. A pick of 6 is a pie
  // with quantity 1 and period 0; a pick of 13 is a graphics chart of period kind 3.
  const std::uint8_t pick = part_byte(choices, 1);
  state->graphics_charts = pick & 1;
  if (pick & 2) {
    state->pie_quantity = (pick >> 2) & 1;
    state->pie_period = (pick >> 3) & 1;
    // A byte less 100 gives -100..155, so prepare_pie is asked for negative counts and for very
    // large ones, and has to bring them into range.
    state->series_count = static_cast<int>(part_byte(choices, 3, 15)) - 100;
    state->period_count = records::pie_period_count(*state);
    records::prepare_pie(pty, context, *state);
    require(state->series_count >= 0 && state->series_count <= records::kPieSlices,
            "slices bounded");
    for (int i = 0; i < state->series_count; ++i) {
      const double v = state->pie_values[static_cast<std::size_t>(i)];
      // An average over no days must not come out as NaN or infinity.
      require(std::isfinite(v) && v >= 0, "a slice is a finite average");
    }
    return 0;
  }
  state->period_kind = (pick >> 2) % 4;
  state->chart_index = part_byte(choices, 0) % records::kCharts;
  // Comes after graphics_charts and period_kind are set, because the count is worked out from the
  // state.
  state->period_count = records::chart_period_count(*state);
  records::prepare_chart(pty, context, *state);
  // This check has to come before the loop, which uses the count to index the series arrays.
  require(state->series_count >= 0 && state->series_count <= records::kSlots, "series bounded");
  for (int s = 0; s < state->series_count; ++s) {
    const auto su = static_cast<std::size_t>(s);
    require(std::isfinite(state->series_low[su]) && std::isfinite(state->series_high[su]),
            "finite limits");
    // Goes over the whole array of the series, not just the first period_count points, so unused
    // places must be finite too.
    for (const double v : state->series_values[su]) require(std::isfinite(v), "finite points");
  }
  return 0;
}

}  // namespace norbix::fuzz
