/*
 * Turns a loaded data set into named tables and streams them to a TableSink. export_table picks
 * one builder by name, and each builder calls begin, then row for what it keeps, then end. The
 * daily builders share for_each_day, which walks history months before the active ones; the
 * monthly builders share for_each_month. Cells are pushed in the order of the column titles, so a
 * change to one needs the same change to the other. The data set is only read, and whatever the
 * daily walk cannot read becomes a sentence in `notes`.
 */
#include "tool/export.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "records/aerobic_columns.h"
#include "records/chart_slots.h"
#include "store/dates.h"
#include "store/monthly_files.h"
#include "store/scale.h"
#include "store/tables.h"
#include "tool/quantities.h"
#include "tool/years.h"

namespace norbix::tool {

namespace {

using store::ConstListEntry;
using store::ConstMonthSummary;
using store::MasterImage;

// The loops here count in int, some of them downwards to 0, while the store is indexed by size_t.
// A negative argument would wrap to a huge index, so it must be ruled out before the call, as
// for_each_day does with a history month's k.
std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// The store's counts as int, so that the signed loop counters below compare with them without
// mixing signed and unsigned values.
constexpr int kPhysical = static_cast<int>(store::physical_count);
constexpr int kAerobic = static_cast<int>(store::aerobic_count);
constexpr int kBodybuilding = static_cast<int>(store::bodybuilding_count);
constexpr int kSets = static_cast<int>(store::set_count);

// Tells whether a row has anything to show after its first `from` cells, which are labels such as
// the date and the exercise. An aerobic row starts with three labels, so its caller passes 3;
// counting them would keep each row because of its date. `from` must not be greater than the
// number of cells.
bool any_value(const Row& cells, std::size_t from) {
  return std::any_of(cells.begin() + static_cast<std::ptrdiff_t>(from), cells.end(),
                     [](const Cell& c) { return c.kind != Cell::Kind::kEmpty; });
}

// Whether every byte is 0 (the first, and each the same as the one before
// it): an exercise not done, whose row would be left out anyway, is passed
// over before its cells are made.
bool all_zero(std::span<const std::uint8_t> bytes) {
  // The empty test must come first: bytes[0] needs a byte, and size() - 1 would wrap. For 0 0 5
  // the compare sets 0 0 against 0 5 and finds a difference; a single byte compares a length of 0
  // and rests on the first test alone.
  return bytes.empty() ||
         (bytes[0] == 0 && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

// An exercise's personal number and name (for data at position r/s).
void add_exercise(Row& row, ConstListEntry entry) {
  // Two cells are pushed in either case, an empty one standing in for a missing name, so that the
  // cells after them stay under their titles.
  row.push_back(value_cell(entry.personal_no()));
  const std::string name = entry.name();
  row.push_back(name.empty() ? Cell::empty() : Cell::of_text(utf8_of(name)));
}

// A month outside 1 to 12 marks a summary that holds no month. Callers test this before they make
// a date or month text from it.
bool has_header(ConstMonthSummary summary) {
  return summary.month() >= 1 && summary.month() <= 12;
}

// ---- user ----

void user_table(const MasterImage& pty, TableSink& out) {
  const store::ConstMasterFields f = store::master_fields(pty);
  // The years object is built from the same image as the dates, and it writes both the three date
  // fields and the newest month.
  const Years years = years_of(pty);
  // Summary 0 is the newest month; higher indexes go back in time, which is why the loops further
  // down count from the top to 0.
  const ConstMonthSummary newest = store::month_summary(pty, 0);
  out.begin({"user",
             {"Name", "First Name", "Middle Initial", "Last Name", "Birth Date", "Start Date",
              "Last Saved", "Newest Month", "Preload"},
             true});
  auto text = [](const std::string& s) {
    return s.empty() ? Cell::empty() : Cell::of_text(utf8_of(s));
  };
  // One row is written without an any_value test, so a user whose fields are all blank still gets
  // a row. The preload cell reads "yes" for the flag value 1 alone, and "no" for any other value.
  out.row({
      text(f.full_name()),
      text(f.first_name()),
      text(f.middle_initial()),
      text(f.last_name()),
      years.date_text(f.birth_date_text()),
      years.date_text(f.start_date_text()),
      years.date_text(f.last_saved_date()),
      has_header(newest) ? Cell::of_text(years.month(newest.month(), newest.year()))
                         : Cell::empty(),
      Cell::of_text(f.preload_flag() == 1 ? "yes" : "no"),
  });
  out.end();
}

// ---- the daily values ----

// Calls each(date, day record, names) for the days of the months kept in
// history (when the data set lists them), oldest first, then for the days
// 1 .. days_in_month of the four active months, oldest first.  `names` is
// the master image whose personal lists name the day's exercises: each
// history month's own copy of fty.dat, else fty.dat.  A history month is
// read just before its days and gone after them, so the day record and
// `names` are only lent for the call.  Says in `notes` which months are
// left out, and why.
template <class Each>
void for_each_day(const DataSet& data, std::vector<std::string>& notes, Each each) {
  // Only the days a date can be chosen for: a summary counts 29 days for
  // every February, and no date reaches the 29th in the other years.
  auto days_of = [&](const Years& years, ConstMonthSummary summary, const store::MonthlyImage& days,
                     const MasterImage& names) {
    // The smaller of the two counts wins: a February stored with 29 days in a year of 28 gives
    // min(29, 28) = 28, so the 29th is never asked for.
    const int last = std::min(store::bounded_days_in_month(summary),
                              store::calendar_days(summary.month(), summary.year()));
    for (int d = 1; d <= last; ++d) {
      // Dates count days from 1 and the monthly image from 0, so day 1 is record 0 and day 31 is
      // record 30.
      each(years.date(summary.month(), d, summary.year()), store::day_record(days, at(d - 1)),
           names);
    }
  };
  for_each_history_month(data, [&](const HistoryMonthFiles& h) {
    // A negative result means that no summary in the month's own master copy belongs to it.
    // Without one there is neither a month nor a day count to walk, so the month is treated like
    // one with a missing file.
    const int k = history_summary_index(h);
    if (!h.days_file.present() || !h.master_file.present() || k < 0) {
      notes.push_back("history/" + h.month +
                      " cannot be read whole, so its days are left out (norbix-tool check tells "
                      "more).");
      // This return leaves the lambda, not for_each_day: the walk goes on with the next history
      // month.
      return;
    }
    // The copy's own newest month reads its years as they were then.
    days_of(years_of(h.master), store::month_summary(h.master, at(k)), h.days, h.master);
  });
  // This test comes after the history walk, so damaged names cost the active months alone; the
  // history rows have already been handed on by then.
  if (!store::monthly_file_names_valid(data.pty)) {
    notes.push_back(
        "The monthly file names in fty.dat are damaged, so the daily values are left out "
        "(norbix-tool check tells more).");
    return;
  }
  // The active months take their years from the current master file, whereas each history month
  // above used its own copy.
  const Years years = years_of(data.pty);
  // Index 0 is the newest month, so counting down gives the oldest first and carries on in the
  // order of the history months.
  for (int k = static_cast<int>(kMonthlyFiles) - 1; k >= 0; --k) {
    const ConstMonthSummary summary = store::month_summary(data.pty, at(k));
    // A summary without a month is an unused place, not a loss, so it is passed over without a
    // note.
    if (!has_header(summary)) continue;
    const store::MonthlyImage* days = month_days(data, at(k));
    if (days == nullptr) {
      // The file entry is needed just for its name and the reason in the note. A negative index is
      // raised to 0 so that the lookup stays inside the array.
      const FileFound& file =
          data.monthly_files[at(std::max(0, monthly_file_index(data.pty, at(k))))];
      notes.push_back(file.name + " (" + month_label(summary.month(), summary.year()) +
                      ") cannot be read (" + file.read.reason() + "), so its days are left out.");
      continue;
    }
    days_of(years, summary, *days, data.pty);
  }
}

// Makes one row for each day that has a physical value. begin comes before the walk and end after
// it, so a data set without such days still yields a table with its titles.
void physical_table(const DataSet& data, std::vector<std::string>& notes, TableSink& out) {
  TableHead t{"physical", {"Date"}, false};
  for (int i = 0; i < kPhysical; ++i) t.columns.push_back(physical_title(i));
  out.begin(t);
  for_each_day(data, notes,
               [&](const std::string& date, store::ConstDayRecord day, const MasterImage&) {
                 if (all_zero(day.physical_values().bytes())) return;
                 Row row{Cell::of_text(date)};
                 row.reserve(t.columns.size());
                 // The cells follow the order in which the titles were added above, one for each
                 // quantity; physical_in_tenths decides for each whether the stored number is
                 // shown with a decimal.
                 for (int i = 0; i < kPhysical; ++i) {
                   row.push_back(value_cell(day.physical(at(i)), physical_in_tenths(i)));
                 }
                 // The byte test above is only a shortcut. This one decides, by looking at the
                 // finished cells after the date.
                 if (any_value(row, 1)) out.row(row);
               });
  out.end();
}

// Makes up to kAerobic rows for a day, one for each list position with values. The position r
// joins the two halves of a row: the values come from the day record and the exercise from the
// list at the same place.
void aerobic_table(const DataSet& data, std::vector<std::string>& notes, TableSink& out) {
  TableHead t{"aerobic", {"Date", "Exercise No.", "Exercise"}, false};
  for (int c = 0; c < aerobic::kColumnCount; ++c) t.columns.push_back(aerobic_title(c));
  out.begin(t);
  for_each_day(
      data, notes,
      [&](const std::string& date, store::ConstDayRecord day, const MasterImage& names) {
        for (int r = 0; r < kAerobic; ++r) {
          if (all_zero(day.aerobic(at(r)).bytes())) continue;
          Row row{Cell::of_text(date)};
          row.reserve(t.columns.size());
          // The exercise is looked up in `names`, not in data.pty, because a history month's
          // positions may have held other exercises than they do now.
          add_exercise(row, store::aerobic_list(names, at(r)));
          for (int c = 0; c < aerobic::kColumnCount; ++c) {
            row.push_back(value_cell(aerobic::value(day.aerobic(at(r)), c), aerobic::in_tenths(c)));
          }
          if (any_value(row, 3)) out.row(row);
        }
      });
  out.end();
}

// Works as aerobic_table does, but a row spreads the sets of one exercise sideways: reps, weight
// and rest for set 1, then for set 2 and so on, and the totals at the end.
void bodybuilding_table(const DataSet& data, std::vector<std::string>& notes, TableSink& out) {
  TableHead t{"bodybuilding", {"Date", "Exercise No.", "Exercise"}, false};
  for (int i = 0; i < 3 * kSets; ++i) t.columns.push_back(set_title(i));
  for (const char* total : kSetTotalTitles) t.columns.push_back(total);
  out.begin(t);
  for_each_day(
      data, notes,
      [&](const std::string& date, store::ConstDayRecord day, const MasterImage& names) {
        for (int s = 0; s < kBodybuilding; ++s) {
          const store::ConstBodybuildingEntry e = day.bodybuilding(at(s));
          if (all_zero(e.bytes())) continue;
          Row row{Cell::of_text(date)};
          row.reserve(t.columns.size());
          add_exercise(row, store::bodybuilding_list(names, at(s)));
          for (int i = 0; i < 3 * kSets; ++i) {
            // The column number gives both the set and the quantity. Column 7 is set index 7 / 3 =
            // 2, the third set, and 7 % 3 = 1, its weight. set_title and set_in_tenths take the
            // same i, so all of them must agree on this order.
            const std::size_t k = at(i / 3);
            const std::uint16_t v = i % 3 == 0 ? e.reps(k) : i % 3 == 1 ? e.weight(k) : e.rta(k);
            row.push_back(value_cell(v, set_in_tenths(i)));
          }
          // These four cells stand under kSetTotalTitles and must keep its order and its count.
          // The rest average is stored in tenths, hence the other cell maker.
          row.push_back(value_cell(e.sets()));
          row.push_back(value_cell(e.reps_total()));
          row.push_back(value_cell(e.wxr()));
          row.push_back(tenths_cell(e.rta_avg()));
          if (any_value(row, 3)) out.row(row);
        }
      });
  out.end();
}

// ---- the month summaries ----

// Calls each(month text, summary) for the summaries with a month, oldest
// first.
template <class Each>
void for_each_month(const MasterImage& pty, Each each) {
  // The years are worked out once from the master image and used for each of its summaries.
  const Years years = years_of(pty);
  for (int k = static_cast<int>(store::month_summary_count) - 1; k >= 0; --k) {
    const ConstMonthSummary summary = store::month_summary(pty, at(k));
    if (has_header(summary)) each(years.month(summary.month(), summary.year()), summary);
  }
}

// The monthly counterpart of physical_table: one row a month, taken from the summaries in the
// master file, so no monthly file has to be readable for it.
void monthly_physical_table(const MasterImage& pty, TableSink& out) {
  TableHead t{"monthly_physical", {"Month"}, false};
  for (int i = 0; i < kPhysical; ++i) t.columns.push_back(physical_title(i));
  out.begin(t);
  for_each_month(pty, [&](const std::string& month, ConstMonthSummary summary) {
    Row row{Cell::of_text(month)};
    row.reserve(t.columns.size());
    for (int i = 0; i < kPhysical; ++i) {
      row.push_back(value_cell(summary.physical_summary(at(i)), physical_in_tenths(i)));
    }
    if (any_value(row, 1)) out.row(row);
  });
  out.end();
}

void monthly_aerobic_table(const MasterImage& pty, TableSink& out) {
  TableHead t{"monthly_aerobic", {"Month", "Exercise No.", "Exercise"}, false};
  // Each quantity takes three columns, days, total and average. The row loop below pushes its
  // cells in the same threes.
  for (int c = 0; c < aerobic::kColumnCount; ++c) {
    const std::string word = aerobic_word(c);
    t.columns.push_back(word + " Days");
    t.columns.push_back(with_unit(word + " Total", aerobic_unit(c)));
    t.columns.push_back(with_unit(word + " Average", aerobic_unit(c)));
  }
  out.begin(t);
  for_each_month(pty, [&](const std::string& month, ConstMonthSummary summary) {
    for (int r = 0; r < kAerobic; ++r) {
      const store::ConstAerobicSummary s = summary.aerobic(at(r));
      if (all_zero(s.bytes())) continue;
      Row row{Cell::of_text(month)};
      row.reserve(t.columns.size());
      add_exercise(row, store::aerobic_list(pty, at(r)));
      // The numbers themselves are tested here, not the cells: count_cell shows a 0 as a value, so
      // any_value would find something in each row and keep exercises that were not done.
      bool any = false;
      for (int c = 0; c < aerobic::kColumnCount; ++c) {
        const bool tenths = aerobic::in_tenths(c);
        const std::uint32_t count = aerobic::month_count(s, c);
        const std::uint32_t total = aerobic::month_total(s, c);
        const std::uint32_t average = aerobic::month_average(s, c);
        any = any || count != 0 || total != 0 || average != 0;
        row.push_back(count_cell(count));
        row.push_back(value_cell(total, tenths));
        row.push_back(value_cell(average, tenths));
      }
      if (any) out.row(row);
    }
  });
  out.end();
}

void monthly_bodybuilding_table(const MasterImage& pty, TableSink& out) {
  const TableHead t{"monthly_bodybuilding",
                    {"Month", "Exercise No.", "Exercise", "Days", "Sets Total", "Reps Total",
                     "Weight x Reps Total", "Sets Average", "Reps Average", "Weight x Reps Average",
                     "Rest Average (min)"},
                    false};
  // No notes are taken here or in the other monthly tables, since they read nothing but the master
  // image.
  out.begin(t);
  for_each_month(pty, [&](const std::string& month, ConstMonthSummary summary) {
    for (int s = 0; s < kBodybuilding; ++s) {
      const store::ConstBodybuildingSummary b = summary.bodybuilding(at(s));
      if (all_zero(b.bytes())) continue;
      Row row{Cell::of_text(month)};
      row.reserve(t.columns.size());
      add_exercise(row, store::bodybuilding_list(pty, at(s)));
      row.push_back(count_cell(b.days()));
      row.push_back(value_cell(b.sets_total()));
      row.push_back(value_cell(b.reps_total()));
      row.push_back(value_cell(b.wxr_total()));
      row.push_back(value_cell(b.sets_avg()));
      row.push_back(value_cell(b.reps_avg()));
      row.push_back(value_cell(b.wxr_avg()));
      row.push_back(tenths_cell(b.rta_avg()));
      // The days cell at index 3 is filled even for 0, so any_value starts after it at 4 and the
      // day count is tested by itself.
      if (b.days() != 0 || any_value(row, 4)) out.row(row);
    }
  });
  out.end();
}

// ---- marks ----

void marks_table(const MasterImage& pty, TableSink& out) {
  out.begin({"marks",
             {"Group", "Exercise No.", "Exercise", "Quantity", "Set", "First", "Highest", "Lowest",
              "Last"},
             false});
  // The first five cells of each marks row are labels: group, number, exercise, quantity and set.
  // The marks start at index 5, and a row with none of them is dropped.
  auto push = [&out](const Row& row) {
    if (any_value(row, 5)) out.row(row);
  };
  for (int i = 0; i < kPhysical; ++i) {
    const bool tenths = physical_in_tenths(i);
    Row row{Cell::of_text("Physical"), Cell::empty(), Cell::empty(),
            Cell::of_text(physical_title(i)), Cell::empty()};
    // The blocks from mark_first to mark_last, both included, fill the columns First, Highest,
    // Lowest and Last in that order. The range must give exactly those four cells.
    for (std::size_t block = store::mark_first; block <= store::mark_last; ++block) {
      row.push_back(value_cell(store::physical_marks(pty, block).value(at(i)), tenths));
    }
    push(row);
  }
  for (int r = 0; r < kAerobic; ++r) {
    for (int c = 0; c < aerobic::kColumnCount; ++c) {
      Row row{Cell::of_text("Aerobic")};
      add_exercise(row, store::aerobic_list(pty, at(r)));
      row.push_back(Cell::of_text(aerobic_title(c)));
      // Aerobic quantities have no sets, so the Set cell is left empty to keep the marks under
      // their titles.
      row.push_back(Cell::empty());
      for (std::size_t block = store::mark_first; block <= store::mark_last; ++block) {
        row.push_back(value_cell(aerobic::value(store::aerobic_marks(pty, block, at(r)), c),
                                 aerobic::in_tenths(c)));
      }
      push(row);
    }
  }
  // First, highest and lowest are kept once per quantity (in set 1); the
  // last values entered are kept for each of the six sets.
  struct SetQuantity {
    const char* title;
    bool tenths;
    // A lambda without captures converts to this pointer only if its return type is the same, so
    // the return type is spelled out where the entry's own getter may return something else.
    std::uint16_t (*get)(store::ConstBodybuildingEntry, std::size_t);
  };
  const std::array<SetQuantity, 3> quantities = {{
      {"Reps", false,
       [](store::ConstBodybuildingEntry e, std::size_t k) -> std::uint16_t { return e.reps(k); }},
      {"Weight (lb)", false,
       [](store::ConstBodybuildingEntry e, std::size_t k) { return e.weight(k); }},
      {"Rest (min)", true,
       [](store::ConstBodybuildingEntry e, std::size_t k) -> std::uint16_t { return e.rta(k); }},
  }};
  for (int s = 0; s < kBodybuilding; ++s) {
    for (const SetQuantity& q : quantities) {
      for (int k = 0; k < kSets; ++k) {
        Row row{Cell::of_text("Bodybuilding")};
        add_exercise(row, store::bodybuilding_list(pty, at(s)));
        row.push_back(Cell::of_text(q.title));
        row.push_back(count_cell(static_cast<std::uint32_t>(k + 1)));
        // The loop stops before mark_last, whose cell is pushed after it for each set. Sets 2 and
        // up get empty cells here, so that their last value still lands in the ninth column.
        for (std::size_t block = store::mark_first; block < store::mark_last; ++block) {
          row.push_back(
              k == 0 ? value_cell(q.get(store::bodybuilding_marks(pty, block, at(s)), 0), q.tenths)
                     : Cell::empty());
        }
        row.push_back(value_cell(
            q.get(store::bodybuilding_marks(pty, store::mark_last, at(s)), at(k)), q.tenths));
        push(row);
      }
    }
  }
  out.end();
}

// ---- lists and charts ----

void lists_table(const MasterImage& pty, TableSink& out) {
  out.begin({"lists", {"List", "Position", "Personal No.", "Master No.", "Exercise"}, false});
  auto add = [&out](const char* list, int position, ConstListEntry e) {
    // A position is dropped only when number, name and master number are all blank. The others
    // keep their own position, so a blank third place makes the rows go from 2 to 4.
    if (e.personal_no() == 0 && e.name().empty() && e.master_no() == 0) return;
    out.row({Cell::of_text(list), count_cell(static_cast<std::uint32_t>(position)),
             value_cell(e.personal_no()), value_cell(e.master_no()),
             e.name().empty() ? Cell::empty() : Cell::of_text(utf8_of(e.name()))});
  };
  for (int r = 0; r < kAerobic; ++r) add("Aerobic", r + 1, store::aerobic_list(pty, at(r)));
  for (int s = 0; s < kBodybuilding; ++s) {
    add("Bodybuilding", s + 1, store::bodybuilding_list(pty, at(s)));
  }
  out.end();
}

void charts_table(const MasterImage& pty, TableSink& out) {
  out.begin({"charts",
             {"Chart", "Parameter", "Kind", "Exercise No.", "Item", "Subcategory", "Scale",
              "Low Limit", "High Limit"},
             false});
  // Indexed by the level of a slot. The empty first text is never shown, because slots of
  // kLevelNone are skipped before the lookup.
  constexpr std::array<const char*, records::kLevelCount> kKinds = {"", "Physical", "Aerobic",
                                                                    "Bodybuilding"};
  // Charts are numbered from 1, and chart_def takes that number as it is, unlike the zero-based
  // indexes elsewhere.
  for (int n = 1; n <= static_cast<int>(store::chart_def_count); ++n) {
    const store::ConstChartDef def = store::chart_def(pty, at(n));
    for (int p = 0; p < static_cast<int>(store::chart_param_count); ++p) {
      const store::ConstChartParam slot = def.param(at(p));
      const int level = records::slot_level(slot);
      if (level == records::kLevelNone) continue;
      Row row{count_cell(static_cast<std::uint32_t>(n)),
              Cell::of_text(std::string(1, static_cast<char>('A' + p))),
              Cell::of_text(kKinds[at(level)])};
      // The stored item is checked against the list's length before the lookup, because a slot can
      // hold a number beyond it. Such an item, like a physical one, which has no exercise, gets an
      // empty number cell.
      if (level == records::kLevelAerobic && slot.item() < store::aerobic_count) {
        row.push_back(value_cell(store::aerobic_list(pty, slot.item()).personal_no()));
      } else if (level == records::kLevelBodybuilding && slot.item() < store::bodybuilding_count) {
        row.push_back(value_cell(store::bodybuilding_list(pty, slot.item()).personal_no()));
      } else {
        row.push_back(Cell::empty());
      }
      const std::string name = records::item_name(pty, level, slot.item());
      row.push_back(name.empty() ? Cell::empty() : Cell::of_text(utf8_of(name)));
      const auto subcategories = records::level_subcategories(level);
      // The same guard for the subcategory: a stored number past the end of the level's list gives
      // an empty cell instead of a read outside it.
      row.push_back(slot.subcategory() < subcategories.size()
                        ? Cell::of_text(std::string(subcategories[slot.subcategory()].long_label))
                        : Cell::empty());
      const int high = store::stored_high_index(slot.high_decade(), slot.high_step());
      const int low = store::stored_low_index(slot.low_decade(), slot.low_step());
      // Both indexes at 0 stand for automatic scaling, and the limits stay empty. One of them
      // alone is not enough: low 0 with high 5 is a fixed scale, and both limits are written.
      if (high == 0 && low == 0) {
        row.push_back(Cell::of_text("auto"));
        row.push_back(Cell::empty());
        row.push_back(Cell::empty());
      } else {
        row.push_back(Cell::of_text("fixed"));
        row.push_back(count_cell(store::low_limit_value(low)));
        row.push_back(count_cell(store::scale_value(high)));
      }
      out.row(row);
    }
  }
  out.end();
}

// ---- the ledger of imported activities ----

void imports_table(const DataSet& data, TableSink& out) {
  out.begin({"imports", {"Start (UTC)", "Exercise No.", "Exercise", "Sport", "File"}, false});
  for (const records::LedgerEntry& e : data.imports.entries) {
    // A start time that cannot be written as text becomes an empty text, and the row is kept; no
    // ledger entry is left out.
    Row row{Cell::of_text(records::utc_time_text(e.start).value_or(""))};
    // The ledger counts exercises from 1, so exercise 3 is list index 2. The name is the one that
    // position has in the current master file.
    add_exercise(row, store::aerobic_list(data.pty, at(e.exercise - 1)));
    row.push_back(Cell::of_text(e.sport));
    row.push_back(Cell::of_text(e.file));
    out.row(row);
  }
  out.end();
}

}  // namespace

// The list is built at the first call and lives until the program ends, so the reference stays
// valid. A new table needs its name here and a matching line in export_table; a name without that
// line would export nothing, silently.
const std::vector<std::string>& export_table_names() {
  static const std::vector<std::string> names = {"user",
                                                 "physical",
                                                 "aerobic",
                                                 "bodybuilding",
                                                 "monthly_physical",
                                                 "monthly_aerobic",
                                                 "monthly_bodybuilding",
                                                 "marks",
                                                 "lists",
                                                 "charts",
                                                 "imports"};
  return names;
}

// The names differ from each other, so at most one of these lines runs, and for an unknown name
// `out` receives no call, not even begin. `notes` is added to and never cleared: a caller who
// exports the three daily tables with one vector gets the same sentences three times.
void export_table(const DataSet& data, std::string_view name, TableSink& out,
                  std::vector<std::string>& notes) {
  if (name == "user") user_table(data.pty, out);
  if (name == "physical") physical_table(data, notes, out);
  if (name == "aerobic") aerobic_table(data, notes, out);
  if (name == "bodybuilding") bodybuilding_table(data, notes, out);
  if (name == "monthly_physical") monthly_physical_table(data.pty, out);
  if (name == "monthly_aerobic") monthly_aerobic_table(data.pty, out);
  if (name == "monthly_bodybuilding") monthly_bodybuilding_table(data.pty, out);
  if (name == "marks") marks_table(data.pty, out);
  if (name == "lists") lists_table(data.pty, out);
  if (name == "charts") charts_table(data.pty, out);
  if (name == "imports") imports_table(data, out);
}

}  // namespace norbix::tool
