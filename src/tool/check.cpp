/*
 * Checks a loaded data set against the rules its files should keep and words each breach as a
 * sentence for a report. check_data_set() runs the groups of checks the caller asks for and hands
 * each the same Findings, which counts, groups and caps the sentences until result() puts the
 * report together. The data set is only read: figures are checked by letting the records functions
 * work them out again in a copy of the stored bytes and comparing the two. Whatever rests on
 * fty.dat runs only once that file is known to be present. Months in history/ come one at a time
 * through a callback, so each is judged within its own call.
 */
#include "tool/check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "records/aerobic_columns.h"
#include "records/aerobic_recording.h"
#include "records/chart_slots.h"
#include "records/month_history.h"
#include "records/physical_recording.h"
#include "records/set_recording.h"
#include "records/transaction.h"
#include "store/dates.h"
#include "store/layout.h"
#include "store/monthly_files.h"
#include "store/scale.h"
#include "store/tables.h"
#include "tool/quantities.h"
#include "tool/table.h"
#include "tool/years.h"

namespace norbix::tool {

namespace {

using store::ConstMonthSummary;
using store::MasterImage;

// Casts an int loop counter to the size type the store functions take. The argument must not be
// negative: -1 would become a huge index, which is why callers test for "none" values first.
std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// The limit applies to each topic by itself and once more to the remarks as a whole.
constexpr int kTold = 10;  // sentences told of one kind in one place

// The sentences, grouped by what they are about, so that a badly damaged
// file gives a readable report rather than thousands of lines.
class Findings {
 public:
  // Counts the problem before it decides whether to tell it, so the total stays right however many
  // sentences are held back. With 13 problems in one topic, 10 sentences are kept, `more` ends at
  // 3 and the count rises by 13.
  void add(std::string_view topic, std::string sentence) {
    ++problems_;
    // Topics are matched by their exact text. Checks that pass the same text, such as "the files",
    // share one group and one limit of ten, even when other topics were reported in between.
    auto it = std::find_if(topics_.begin(), topics_.end(),
                           [&](const Topic& t) { return t.name == topic; });
    if (it == topics_.end()) {
      topics_.push_back({std::string(topic), {}, 0});
      // The iterator is taken afresh because push_back may move the vector's storage, which would
      // leave the old one dangling.
      it = topics_.end() - 1;
    }
    if (static_cast<int>(it->told.size()) < kTold) {
      it->told.push_back(std::move(sentence));
    } else {
      ++it->more;
    }
  }

  // Told, but not counted as a problem.
  void remark(std::string sentence) {
    // Remarks have no topics: the first ten from all the checks are kept and the rest only
    // counted. None of them raises the number of problems.
    if (static_cast<int>(remarks_.size()) < kTold) {
      remarks_.push_back(std::move(sentence));
    } else {
      ++more_remarks_;
    }
  }

  // Builds the report from what has been collected without changing it. Groups come out in the
  // order in which each topic was first reported, each followed by its own line for the sentences
  // held back. Those extra lines are not problems themselves, so `problems` may be larger or
  // smaller than the number of sentences.
  CheckResult result() const {
    CheckResult r;
    r.problems = problems_;
    r.remarks = remarks_;
    if (more_remarks_ > 0) {
      r.remarks.push_back("... and " + std::to_string(more_remarks_) + " more like these.");
    }
    for (const Topic& t : topics_) {
      r.sentences.insert(r.sentences.end(), t.told.begin(), t.told.end());
      if (t.more > 0) {
        r.sentences.push_back("... and " + std::to_string(t.more) + " more " +
                              (t.more == 1 ? "problem" : "problems") + " like these in " + t.name +
                              ".");
      }
    }
    return r;
  }

 private:
  struct Topic {
    std::string name;
    // Never grows past kTold; whatever comes later only raises `more`.
    std::vector<std::string> told;
    int more = 0;
  };
  std::vector<Topic> topics_;
  int problems_ = 0;
  std::vector<std::string> remarks_;
  int more_remarks_ = 0;
};

// A sentence starting with `text`.
std::string capital(std::string text) {
  // Only the ASCII letters a to z are changed. An empty text, a digit or a byte of a longer UTF-8
  // character comes back as it was.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Text from the data files is in code page 437 while the report is UTF-8, so a stored name has to
// be converted before it goes into a sentence.
std::string quoted(const std::string& cp437_text) {
  return "\"" + utf8_of(cp437_text) + "\"";
}

// ---- the files ----

void check_file(Findings& f, const FileFound& file, std::uintmax_t size, const char* what,
                bool show_path) {
  // A file that could not be read gives this one finding and no more; comparing its size as well
  // would only report the same trouble twice.
  if (!file.present()) {
    f.add("the files", file.name + (show_path ? " (" + file.path.string() + ")" : "") +
                           " cannot be read: " + file.read.reason() + ".");
    return;
  }
  // The size must match exactly, so a file one byte too long is told just like one cut short.
  if (file.size != size) {
    f.add("the files", file.name + " has " + std::to_string(file.size) + " bytes; " + what +
                           " has " + std::to_string(size) + ".");
  }
}

// ---- monthly file names ----

void check_file_names(Findings& f, const MasterImage& pty) {
  const store::ConstMasterFields master = store::master_fields(pty);
  // Maps each accepted file name to the first summary that uses it. If summaries 0, 2 and 3 all
  // name f1.dat, the findings pair 0 with 2 and 0 with 3, never 2 with 3.
  std::map<std::string, int> first_use;
  for (int k = 0; k < static_cast<int>(kMonthlyFiles); ++k) {
    const std::string name = master.monthly_file_name(at(k));
    // A name that is not accepted is told here and kept out of the map, so two summaries with the
    // same bad name are not reported as sharing a file as well.
    if (!store::monthly_file_name(pty, at(k))) {
      f.add("the monthly file names", "Monthly file name " + std::to_string(k) + " in fty.dat is " +
                                          quoted(name) +
                                          "; only f1.dat, f2.dat, f3.dat and f4.dat are used.");
      continue;
    }
    // emplace leaves an existing entry alone, so on a repeat `it` still points at the earlier
    // summary, whose number the sentence needs.
    const auto [it, fresh] = first_use.emplace(name, k);
    if (!fresh) {
      f.add("the monthly file names", "Month summaries " + std::to_string(it->second) + " and " +
                                          std::to_string(k) + " both name " + name +
                                          " as the file of their days.");
    }
  }
}

// ---- month headers ----

struct Header {
  // real_header() is what fills this in, after its range test, so a Header in use has a month from
  // 1 to 12 and a year from 0 to 99.
  int month = 0;
  int year = 0;
};

// Whether every byte is 0: the first one, and each the same as the one
// before it (one memcmp over the span, which is quick on whole days).
bool all_zero(std::span<const std::uint8_t> bytes) {
  // The empty test has to come first, since bytes[0] and the size less one both need at least one
  // byte. For 00 00 05 the first byte is 0, then the pairs 0/0 and 0/5 are compared, and the
  // second pair makes the result false. A single byte compares nothing further and is decided by
  // bytes[0] alone.
  return bytes.empty() ||
         (bytes[0] == 0 && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

// Gives the month and year only when both are in range. Callers use the empty result to leave out
// work that needs a real calendar month, such as finding the month before it or working out its
// figures.
std::optional<Header> real_header(ConstMonthSummary s) {
  if (s.month() < 1 || s.month() > 12 || s.year() < 0 || s.year() > 99) return std::nullopt;
  return Header{s.month(), s.year()};
}

std::string summary_name(int k) {
  return "Month summary " + std::to_string(k);
}

// Walks the summaries from the newest, number 0, towards older ones. Each is checked by itself and
// then against the one before it in the walk, which must be exactly one month later.
void check_headers(Findings& f, const MasterImage& pty) {
  const char* topic = "the month summaries";
  bool newer_empty = false;
  // The header the next summary is compared with. It is emptied whenever a summary has no usable
  // month or year, so one bad header is told once and does not also make its older neighbour look
  // out of sequence.
  std::optional<Header> newer;
  for (int k = 0; k < static_cast<int>(store::month_summary_count); ++k) {
    const ConstMonthSummary s = store::month_summary(pty, at(k));
    // Month 0 marks an unused summary. Among the first four that is itself a problem; further down
    // it is normal, provided the rest of the summary is zero too.
    if (s.month() == 0) {
      if (k < static_cast<int>(kMonthlyFiles)) {
        f.add(topic, summary_name(k) + " holds no month; the four newest summaries always do.");
      } else if (!all_zero(s.bytes())) {
        f.add(topic, summary_name(k) +
                         " holds no month (month 0), but its other bytes are not all zero as an "
                         "unused summary's are.");
      }
      newer_empty = true;
      newer.reset();
      continue;
    }
    // Without a real month there is no name, length or neighbour to compare with, so the other
    // checks are skipped for this summary.
    if (s.month() < 1 || s.month() > 12) {
      f.add(topic, summary_name(k) + " names month " + std::to_string(s.month()) +
                       "; months are 1 to 12.");
      newer.reset();
      continue;
    }
    // A bad year does not end the checks: the month's name and length do not depend on it and are
    // still compared below. Only the sequence check drops out, because real_header() then gives
    // nothing.
    if (s.year() < 0 || s.year() > 99) {
      f.add(topic, summary_name(k) + " has the year " + std::to_string(s.year()) +
                       "; years are kept as two digits (0 to 99).");
    }
    const std::string label = month_label(s.month(), s.year());
    const std::string_view name = store::month_name_of(s.month());
    if (s.month_name() != name) {
      f.add(topic, summary_name(k) + " (" + label + ") is named " + quoted(s.month_name()) +
                       " instead of \"" + std::string(name) + "\".");
    }
    // The expected length comes from the month alone, without the year, so a February is held to
    // the same number of days in every year.
    const int days = store::days_of_month(s.month());
    if (s.days_in_month() != days) {
      f.add(topic, summary_name(k) + " (" + label + ") says it has " +
                       std::to_string(s.days_in_month()) + " days; " + std::string(name) + " has " +
                       std::to_string(days) + ".");
    }
    if (newer_empty) {
      f.add(topic, summary_name(k) + " holds " + label + ", but month summary " +
                       std::to_string(k - 1) + ", a newer one, holds no month.");
    }
    const std::optional<Header> here = real_header(s);
    if (newer && here) {
      // Going back from January leads to December of the year before: after 1/91 the next summary
      // must hold 12/90, and after 3/91 it must hold 2/91.
      const int expected_month = newer->month == 1 ? 12 : newer->month - 1;
      const int expected_year = newer->month == 1 ? newer->year - 1 : newer->year;
      if (here->month != expected_month || here->year != expected_year) {
        f.add(topic, summary_name(k) + " holds " + label + ", but the month before month summary " +
                         std::to_string(k - 1) + " (" + month_label(newer->month, newer->year) +
                         ") is " + month_label(expected_month, expected_year) + ".");
      }
    }
    // Set even if the sequence was wrong, so each summary is judged against its direct neighbour
    // and one gap in the months gives one finding instead of one for every older month.
    newer = here;
    newer_empty = false;
  }

  // fty.dat keeps the newest month twice, in its master fields and in summary 0, and the two have
  // to agree. This runs after the loop and compares the raw values, so it also speaks up when
  // summary 0 is unusable.
  const store::ConstMasterFields master = store::master_fields(pty);
  const ConstMonthSummary newest = store::month_summary(pty, 0);
  if (master.current_month() != newest.month() || master.current_year() != newest.year()) {
    f.add(topic, "fty.dat gives " + std::to_string(master.current_month()) + "/" +
                     std::to_string(master.current_year()) +
                     " as the newest month (current_month/current_year), but month summary 0 "
                     "holds " +
                     month_label(newest.month(), newest.year()) + ".");
  }
}

// ---- summaries against the daily values ----

std::string exercise_label(const char* kind, int position, store::ConstListEntry entry) {
  // Without both a name and a personal number the entry cannot be recognised by its label, so the
  // list position is given instead, counted from 1: position 0 reads "at position 1".
  const std::string name = entry.name();
  if (name.empty() || entry.personal_no() == 0) {
    return std::string("the ") + kind + " exercise at position " + std::to_string(position + 1);
  }
  return utf8_of(name) + " (no. " + std::to_string(entry.personal_no()) + ")";
}

std::string aerobic_figures(store::ConstAerobicSummary s, int c) {
  // Whether a column is kept in tenths matters for its total and average; the count of days is a
  // plain number in any column.
  const bool tenths = aerobic::in_tenths(c);
  return "days " + std::to_string(aerobic::month_count(s, c)) + ", total " +
         format_value(aerobic::month_total(s, c), tenths) + ", average " +
         format_value(aerobic::month_average(s, c), tenths);
}

// Spells out the figures of one summary. The same function words the stored and the recalculated
// side, so the reader can compare the two halves of the sentence item by item.
std::string bodybuilding_figures(store::ConstBodybuildingSummary s) {
  return "days " + std::to_string(s.days()) + ", sets " + std::to_string(s.sets_total()) +
         ", reps " + std::to_string(s.reps_total()) + ", weight x reps " +
         std::to_string(s.wxr_total()) + " (a day: sets " + std::to_string(s.sets_avg()) +
         ", reps " + std::to_string(s.reps_avg()) + ", weight x reps " +
         std::to_string(s.wxr_avg()) + ", rest " + format_value(s.rta_avg(), true) + ")";
}

std::string day_totals(store::ConstBodybuildingEntry e) {
  return "sets " + std::to_string(e.sets()) + ", reps " + std::to_string(e.reps_total()) +
         ", weight x reps " + std::to_string(e.wxr()) + ", rest " + format_value(e.rta_avg(), true);
}

// Spans of different length count as different, because std::equal is given both ends.
bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The month figures of month summary k as the program's own rules work
// them out from the month's days, against what the summary says.
// One month's summary against its days; `where` names the month in the
// sentences ("MAR 91 (f1.dat)").
void check_figures(Findings& f, ConstMonthSummary stored, const store::MonthlyImage& month_days,
                   const MasterImage& names, const std::string& file, const std::string& where) {
  const store::MonthlyImage* days = &month_days;
  const std::string& topic = where;

  // The summary worked out again, in a copy of its bytes.
  std::array<std::uint8_t, store::month_summary_size> copy{};
  // Starting from the stored bytes, rather than from zeros, means that whatever the records
  // functions do not write stays equal on both sides and cannot show up as a difference.
  std::copy(stored.bytes().begin(), stored.bytes().end(), copy.begin());
  // `worked` is a view that writes into `copy`, so it is valid only as long as that array; the
  // stored summary is not touched.
  const store::MonthSummary worked{std::span<std::uint8_t>(copy)};
  // These three loops bring every figure up to date before anything is compared. Comparing earlier
  // would set stored values against stored values and find nothing.
  for (int i = 0; i < static_cast<int>(store::physical_count); ++i) {
    records::physical_month_figure(worked, *days, i);
  }
  for (int r = 0; r < static_cast<int>(store::aerobic_count); ++r) {
    for (int c = 0; c < aerobic::kColumnCount; ++c) {
      records::aerobic_month_figures(worked, *days, r, c);
    }
  }
  for (int s = 0; s < static_cast<int>(store::bodybuilding_count); ++s) {
    records::update_bodybuilding_month(worked, *days, s);
  }

  for (int i = 0; i < static_cast<int>(store::physical_count); ++i) {
    const std::uint16_t said = stored.physical_summary(at(i));
    const std::uint16_t given = worked.physical_summary(at(i));
    // Equal figures give no sentence, so a sound month adds nothing to the report.
    if (said == given) continue;
    const bool tenths = physical_in_tenths(i);
    f.add(topic, where + ": the month average of " + std::string(store::physical_names[at(i)]) +
                     " is " + format_value(said, tenths) + ", but the daily values give " +
                     format_value(given, tenths) + ".");
  }
  for (int r = 0; r < static_cast<int>(store::aerobic_count); ++r) {
    const store::ConstAerobicSummary said = stored.aerobic(at(r));
    const store::ConstAerobicSummary given = worked.aerobic(at(r));
    for (int c = 0; c < aerobic::kColumnCount; ++c) {
      // Count, total and average of a column are judged together: if one differs, a single
      // sentence shows all three for both sides, which helps to tell a wrong average from a missed
      // day.
      if (aerobic::month_count(said, c) == aerobic::month_count(given, c) &&
          aerobic::month_total(said, c) == aerobic::month_total(given, c) &&
          aerobic::month_average(said, c) == aerobic::month_average(given, c)) {
        continue;
      }
      f.add(topic, where + ": the " + aerobic_word(c) + " figures of " +
                       exercise_label("aerobic", r, store::aerobic_list(names, at(r))) + " are " +
                       aerobic_figures(said, c) + "; the daily values give " +
                       aerobic_figures(given, c) + ".");
    }
  }
  for (int s = 0; s < static_cast<int>(store::bodybuilding_count); ++s) {
    const store::ConstBodybuildingSummary said = stored.bodybuilding(at(s));
    const store::ConstBodybuildingSummary given = worked.bodybuilding(at(s));
    // Byte 17 is reserved and never written.
    if (same_bytes(said.bytes().first(17), given.bytes().first(17))) continue;
    f.add(topic, where + ": the month summary of " +
                     exercise_label("bodybuilding", s, store::bodybuilding_list(names, at(s))) +
                     " is " + bodybuilding_figures(said) + "; the daily values give " +
                     bodybuilding_figures(given) + ".");
  }

  // Each day's bodybuilding totals against its six sets, and days past the
  // month's end (which no date can reach, so nothing shows them; in a
  // February of a year that does not divide by 4 that is the 29th too).
  const int last = std::min(store::bounded_days_in_month(stored),
                            store::calendar_days(stored.month(), stored.year()));
  for (int d = 0; d < static_cast<int>(store::day_count); ++d) {
    const store::ConstDayRecord day = store::day_record(*days, at(d));
    // `d` counts from 0, so this is true from the day after the last one. With `last` at 28, d =
    // 28 stands for the 29th, and any byte other than zero there is told.
    if (d >= last) {
      if (!all_zero(day.bytes())) {
        f.add(topic, file + " holds values on day " + std::to_string(d + 1) + ", but " +
                         month_label(stored.month(), stored.year()) + " has " +
                         std::to_string(last) + " days.");
      }
      continue;
    }
    for (int s = 0; s < static_cast<int>(store::bodybuilding_count); ++s) {
      const store::ConstBodybuildingEntry entry = day.bodybuilding(at(s));
      // An exercise not done that day: its totals are zero as its sets.
      if (all_zero(entry.bytes())) continue;
      // The totals are worked out again in a copy holding the same six sets. The bytes were equal
      // before update_day_totals() ran, so a difference afterwards can only lie in what that
      // function wrote.
      std::array<std::uint8_t, store::bodybuilding_entry_size> copy{};
      std::copy(entry.bytes().begin(), entry.bytes().end(), copy.begin());
      // A writable view onto `copy`: the update below changes the array, which is then compared
      // with the stored entry.
      const store::BodybuildingEntry totals{std::span<std::uint8_t>(copy)};
      records::update_day_totals(totals);
      // The whole entry is compared, not only the four totals that day_totals() puts into the
      // sentence.
      if (same_bytes(entry.bytes(), copy)) continue;
      f.add(topic, years_of(names).date(stored.month(), d + 1, stored.year()) + " (" + file +
                       "): the day totals of " +
                       exercise_label("bodybuilding", s, store::bodybuilding_list(names, at(s))) +
                       " are " + day_totals(entry) + "; its six sets give " +
                       day_totals(store::ConstBodybuildingEntry(totals)) + ".");
    }
  }
}

// Checks one of the four active months, where fty.dat holds both the summary and the exercise
// names.
void check_month_figures(Findings& f, const DataSet& data, int k) {
  const ConstMonthSummary stored = store::month_summary(data.pty, at(k));
  const store::MonthlyImage* days = month_days(data, at(k));
  // Without the days there is nothing to work the figures out from, and without a real month no
  // label or calendar length. The causes are told by the checks of the files and of the summaries,
  // so this returns silently.
  if (days == nullptr || !real_header(stored)) return;
  const std::string file = data.monthly_files[at(monthly_file_index(data.pty, at(k)))].name;
  check_figures(f, stored, *days, data.pty, file,
                month_label(stored.month(), stored.year()) + " (" + file + ")");
}

// The months kept in history/: each a whole monthly file and a whole
// fty.dat whose four active months hold the month the name says, with that
// month's summary matching its days.  Read one month at a time.
void check_history(Findings& f, const DataSet& data) {
  // Told after every month's own findings (they are few: at most one for
  // each of the four active months).
  std::vector<std::string> still_active;
  // A return inside the callback ends the work on that month only; the loop goes on to the next.
  for_each_history_month(data, [&](const HistoryMonthFiles& h) {
    // A month is kept only when it leaves the four active ones: a copy of a
    // month that is still active is a roll-over that did not finish.
    if (data.master.present()) {
      for (int k = 0; k < static_cast<int>(kMonthlyFiles); ++k) {
        if (records::history_month_name(data.pty, k) != h.month) continue;
        const store::MonthlyImage* days = month_days(data, at(k));
        const std::string file = data.monthly_files[at(monthly_file_index(data.pty, at(k)))].name;
        // Compares the complete monthly files byte for byte, so one changed day is enough to call
        // them different.
        const bool same = days != nullptr && days->bytes == h.days.bytes;
        still_active.push_back(
            h.days_file.name + " keeps " + h.month + ", which is still one of the four " +
            "active months (" + file + ")" +
            (same ? ", with the same days: export --history lists them twice"
                  : ", with other days than " + file +
                        " holds: one of them is not what "
                        "the log says about that month") +
            ".  A roll-over cut short left it; compare the two before you remove the "
            "history copy.");
      }
    }
    // Both files are looked at before the return below, so a month that has lost both gets two
    // findings.
    check_file(f, h.days_file, store::esize, "a monthly data file", false);
    check_file(f, h.master_file, store::tysize, "a master data file", false);
    // The days come from one file and the summary they must match from the other, so the
    // comparison needs both.
    if (!h.days_file.present() || !h.master_file.present()) return;
    const int k = history_summary_index(h);
    if (k < 0) {
      f.add("the month history", h.master_file.name + " holds no month " + h.month +
                                     " among its four active months, so " + h.days_file.name +
                                     " belongs to no month it names.");
      return;
    }
    // The summary and the names come from the fty.dat kept with the month, not from the active
    // one, whose lists may since have been sorted or changed so that a position now means another
    // exercise.
    const ConstMonthSummary stored = store::month_summary(h.master, at(k));
    check_figures(f, stored, h.days, h.master, h.days_file.name,
                  month_label(stored.month(), stored.year()) + " (" + h.days_file.name + ")");
  });
  for (std::string& sentence : still_active) f.add("the month history", std::move(sentence));
  // Every conflicting copy gets its own finding. If no month can be read from the file's name, "?"
  // stands in its place so that the sentence can still be built.
  for (const std::string& name : data.history_conflicts) {
    const std::string month = records::history_conflict_month_of(name).value_or("?");
    f.add("the month history",
          "history/" + name + " is a second copy of " + month + " with other days than history/" +
              records::history_days_file(month) +
              "; history/ never replaces a month, so both are kept: compare them, keep the "
              "right one as history/" +
              records::history_days_file(month) + " and remove the other.");
  }
}

// ---- marks ----

// A 16-bit mark of 65535: no entry form accepts a value that large (the
// damage of a file filled with 0xFF bytes), and the statistics windows
// would show it as a record.
void check_marks(Findings& f, const MasterImage& pty) {
  // Shared with check_one_mark(), so both kinds of finding about marks end up in one group and
  // count towards the same limit.
  const char* topic = "the marks";
  // Indexed by block number, so the words must stay in the order of the mark blocks in fty.dat.
  static constexpr std::array<const char*, store::mark_block_count> kBlock = {"first", "highest",
                                                                              "lowest", "last"};
  constexpr std::uint16_t kNever = 0xFFFF;
  // Starts the sentence in lower case and lets capital() raise the first letter; only the block
  // and the quantity change from call to call.
  auto add = [&](std::size_t block, const std::string& what) {
    f.add(topic, capital(std::string("the ") + kBlock[block] + " mark of " + what +
                         " is 65535, which no entry gives."));
  };
  for (std::size_t b = 0; b < store::mark_block_count; ++b) {
    const auto physical = store::physical_marks(pty, b);
    for (std::size_t i = 0; i < store::physical_count; ++i) {
      if (physical.value(i) == kNever) add(b, std::string(store::physical_names[i]));
    }
    for (std::size_t r = 0; r < store::aerobic_count; ++r) {
      const store::ConstAerobicEntry e = store::aerobic_marks(pty, b, r);
      // The columns to test are named one by one, so a column added elsewhere is not covered here
      // until it is listed.
      for (const int c : {aerobic::kDs, aerobic::kInt, aerobic::kCal}) {
        if (aerobic::value(e, c) != kNever) continue;
        add(b, aerobic_word(c) + " of " +
                   exercise_label("aerobic", static_cast<int>(r), store::aerobic_list(pty, r)));
      }
    }
    for (std::size_t s = 0; s < store::bodybuilding_count; ++s) {
      const store::ConstBodybuildingEntry e = store::bodybuilding_marks(pty, b, s);
      // The last block keeps a weight for each set; for the others only the first weight is looked
      // at. With b counting from 0, b + 1 equals the block count just for that last one.
      const std::size_t sets = b + 1 == store::mark_block_count ? store::set_count : 1;
      for (std::size_t k = 0; k < sets; ++k) {
        if (e.weight(k) != kNever) continue;
        add(b, "the weight of " + exercise_label("bodybuilding", static_cast<int>(s),
                                                 store::bodybuilding_list(pty, s)));
        // One finding for each exercise and block is enough: an entry filled with 0xFF bytes would
        // otherwise repeat the same sentence for every set.
        break;
      }
    }
  }
}

// ---- leftover temporary files ----

void check_journal(Findings& f, const DataSet& data) {
  // A journal that is still there counts as a problem whatever state the data is in, because
  // figures found wrong further on may come from the half-made change.
  if (!data.journal_left) return;
  f.add("the files",
        std::string("A change to the data files was cut short: its journal ") +
            records::kJournalFileName +
            " is still in the data directory, so the files may hold half of it; norbix, or "
            "norbix-tool import, export or chart, finishes or undoes it when it starts there.");
}

void check_imports(Findings& f, const DataSet& data) {
  if (data.imports_read.ok()) return;
  f.add("the files", std::string(records::kImportLedgerFileName) +
                         ", the ledger of imported activities, " + data.imports_read.reason() +
                         "; import refuses to run until it is mended (docs/file_format.md) or "
                         "removed, and without it an activity imported again is added twice.");
}

void check_temporaries(Findings& f, const DataSet& data) {
  // Each file is named by itself, but they share the limit of the "the files" topic with sizes,
  // journal and ledger, so a long list ends in a count.
  for (const std::string& name : data.leftover_temporaries) {
    f.add("the files", name +
                           " in the data directory is a temporary file that an interrupted "
                           "save left behind; norbix never reads it, and it can be removed.");
  }
}

// ---- history/ itself ----

void check_history_directory(Findings& f, const DataSet& data) {
  if (data.history_not_directory) {
    f.add("the month history",
          "history in the data directory is not a directory, so no month that leaves the four "
          "active ones can be kept; move it away and norbix makes the directory again.");
  }
  for (const std::string& name : data.history_temporaries) {
    f.add("the month history",
          "history/" + name +
              " is a temporary file that an interrupted save left behind; norbix never reads "
              "it, and it can be removed.");
  }
}

// ---- marks against the days ----

// One month of days the marks must cover, lent for one call.
struct MonthOfDays {
  // A reference, not a copy: a history month's image is lent by the callback, so a MonthOfDays
  // must not be kept after the call that receives it.
  const store::MonthlyImage& days;
  std::string name;  // "MAR 91" or "MAR 91 (history/1991-03.dat)"
  // How many days to read, starting at the first. Days stored beyond it are left out of the
  // extremes.
  int length;
  // The fty.dat whose lists name the month's exercise positions: the
  // active one, or a history month's own copy.
  const store::MasterImage& names;
  // Turns off the comparison of names in take_month(): the quantities were named from these same
  // lists, so the positions agree by construction.
  bool active;  // `names` is the active fty.dat
};

// One measured quantity with its highest and lowest marks, and the largest
// and smallest value of the days taken so far (zeros, nothing entered,
// aside) with the first day that holds each.
struct MarkedQuantity {
  // The wording for the report, fixed when the quantity is set up.
  std::string what;
  bool tenths = false;
  // Zero means that no mark is set, for `high` and `low` alike, and switches off the comparisons
  // that would use it.
  int high = 0;
  int low = 0;
  // Either this or `exercise` is set and the other stays -1. take_month() looks at this one first
  // and then reads the day's physical or aerobic values accordingly.
  int physical = -1;  // the physical value, or else
  int exercise = -1;  // the aerobic list position
  int column = 0;     // and its column,
  // Lets a history month be matched by exercise rather than by position, since the lists may have
  // been in another order then.
  std::string name;   // the exercise's name in the active lists
  // Zero in `max` or `min` means that no value has been met yet. That is unambiguous because zeros
  // in the days are skipped.
  int max = 0;
  int min = 0;
  std::string max_at;
  std::string min_at;
};

// Takes one month's days into every quantity's extremes.  A history month
// counts for an aerobic exercise only where its own fty.dat puts the same
// exercise (by name) at that position.
void take_month(std::vector<MarkedQuantity>& quantities, const MonthOfDays& m) {
  // Every quantity is taken through the month before the next month is read, so a history file
  // need not be opened again for each of them.
  for (MarkedQuantity& q : quantities) {
    // If position 3 is running today but was rowing in an old month's own list, that month's
    // values belong to another exercise and are passed over. Physical values have fixed places and
    // need no such test.
    if (q.exercise >= 0 && !m.active &&
        store::aerobic_list(m.names, at(q.exercise)).name() != q.name) {
      continue;
    }
    for (int d = 0; d < m.length; ++d) {
      const store::ConstDayRecord day = store::day_record(m.days, at(d));
      const int v = q.physical >= 0 ? day.physical(at(q.physical))
                                    : aerobic::value(day.aerobic(at(q.exercise)), q.column);
      // A zero is a day without an entry. Counting it would make 0 the smallest value of nearly
      // everything.
      if (v == 0) continue;
      // Only a strictly larger value replaces the maximum, so of equal days the one met first is
      // named. First means in the order of reading, which starts with the newest active month, not
      // the earliest date.
      if (v > q.max) {
        q.max = v;
        q.max_at = m.name + " day " + std::to_string(d + 1);
      }
      // The test for 0 lets the first value in, as nothing could be smaller than the starting 0.
      // For the days 70, 0, 65 the minimum becomes 70, stays there, and then becomes 65.
      if (q.min == 0 || v < q.min) {
        q.min = v;
        q.min_at = m.name + " day " + std::to_string(d + 1);
      }
    }
  }
}

// Every day kept: the four active months, then history/ one month at a
// time.
void take_every_month(std::vector<MarkedQuantity>& quantities, const DataSet& data) {
  for (std::size_t k = 0; k < kMonthlyFiles; ++k) {
    const store::MonthlyImage* days = month_days(data, k);
    const ConstMonthSummary s = store::month_summary(data.pty, k);
    // An active month without its days or with an unusable header is left out, so the extremes
    // cover only what could be read.
    if (days != nullptr && real_header(s)) {
      take_month(quantities, {*days, month_label(s.month(), s.year()),
                              store::bounded_days_in_month(s), data.pty, true});
    }
  }
  for_each_history_month(data, [&](const HistoryMonthFiles& h) {
    const int k = history_summary_index(h);
    // Such a month is left out silently here; check_history() is where it is reported.
    if (k < 0 || !h.days_file.present()) return;
    const ConstMonthSummary s = store::month_summary(h.master, at(k));
    take_month(quantities,
               {h.days, month_label(s.month(), s.year()) + " (" + h.days_file.name + ")",
                store::bounded_days_in_month(s), h.master, false});
  });
}

// One quantity's highest and lowest marks against its days.
void check_one_mark(Findings& f, const MarkedQuantity& q) {
  // Prints a value in the same form as the mark it is compared with, with tenths where the
  // quantity has them.
  const auto shown = [&q](int v) { return format_value(v, q.tenths); };
  // Both marks must be set, since an unset one is 0 and would look like a low value. Equal marks
  // are fine, as after a single entry. A high of 60 under a low of 75 is a counted problem, while
  // the two comparisons below give remarks, because a user may have chosen such a mark by hand.
  if (q.high != 0 && q.low != 0 && q.high < q.low) {
    f.add("the marks",
          capital("the highest mark of " + q.what + " (" + shown(q.high) +
                  ") is below its lowest (" + shown(q.low) + "), which no entry leaves."));
  }
  // With a mark of 180 and a day of 185 this remarks on the mark and names the day. Days that all
  // stay below the mark are no news: the record may come from a month that is no longer kept.
  if (q.high != 0 && q.max > q.high) {
    f.remark(capital("the highest mark of " + q.what + " is " + shown(q.high) + ", but " +
                     q.max_at + " holds " + shown(q.max) +
                     "; Alt+H in the entry screen sets it so on purpose, else it is out of "
                     "date."));
  }
  // A minimum of 0 means that no day had a value; without that test every quantity with a low mark
  // and no entries would be remarked on.
  if (q.low != 0 && q.min != 0 && q.min < q.low) {
    f.remark(capital("the lowest mark of " + q.what + " is " + shown(q.low) + ", but " + q.min_at +
                     " holds " + shown(q.min) +
                     "; Alt+L in the entry screen sets it so on purpose, else it is out of "
                     "date."));
  }
}

// The highest and lowest physical and aerobic marks against every day
// kept, all quantities in one pass over the months.
void check_marks_against_days(Findings& f, const DataSet& data) {
  // Collected completely before any month is read, so that each history month has to be loaded
  // only once for all quantities.
  std::vector<MarkedQuantity> quantities;
  const auto highest = store::physical_marks(data.pty, store::mark_highest);
  const auto lowest = store::physical_marks(data.pty, store::mark_lowest);
  for (std::size_t i = 0; i < store::physical_count; ++i) {
    MarkedQuantity q;
    q.what = physical_title(static_cast<int>(i));
    q.tenths = physical_in_tenths(static_cast<int>(i));
    q.high = highest.value(i);
    q.low = lowest.value(i);
    q.physical = static_cast<int>(i);
    quantities.push_back(std::move(q));
  }
  for (std::size_t r = 0; r < store::aerobic_count; ++r) {
    const store::ConstListEntry exercise = store::aerobic_list(data.pty, r);
    // A position without a personal number holds no exercise, so its marks have nothing to be
    // compared with.
    if (exercise.personal_no() == 0) continue;
    const auto high = store::aerobic_marks(data.pty, store::mark_highest, r);
    const auto low = store::aerobic_marks(data.pty, store::mark_lowest, r);
    for (int c = 0; c < aerobic::kColumnCount; ++c) {
      MarkedQuantity q;
      q.what = aerobic_title(c) + " of " + exercise_label("aerobic", static_cast<int>(r), exercise);
      q.tenths = aerobic::in_tenths(c);
      q.high = aerobic::value(high, c);
      q.low = aerobic::value(low, c);
      q.exercise = static_cast<int>(r);
      q.column = c;
      // Taken from the active list, because that is the exercise the marks above belong to.
      q.name = exercise.name();
      quantities.push_back(std::move(q));
    }
  }
  // Has to run before the comparison below: until then every extreme is 0, and the remarks about
  // days would never appear.
  take_every_month(quantities, data);
  for (const MarkedQuantity& q : quantities) check_one_mark(f, q);
}

// ---- lists ----

// The name field of a list entry: a NUL must end it, and the bytes before
// it must be characters (no control bytes).  entry_name() names the entry
// in a sentence; it is only asked for when there is something to tell.
template <class Name>
void check_name(Findings& f, const std::string& topic, const Name& entry_name,
                store::ConstListEntry entry) {
  // Takes the raw bytes of the field, because a text already cut at its end could not show a
  // missing NUL or what lies around it.
  const auto name = entry.bytes().subspan(store::list_entry_layout::name.offset,
                                          store::list_entry_layout::name.size);
  // The search stays within the field, so a name without a NUL does not lead into the bytes of the
  // next field.
  const void* nul = std::memchr(name.data(), 0, name.size());
  // Marks where the text stops: at the first NUL, or at the end of the field if there is none.
  // Bytes after the NUL are not looked at.
  const auto end = nul == nullptr
                       ? name.end()
                       : name.begin() + (static_cast<const std::uint8_t*>(nul) - name.data());
  if (end == name.end()) {
    f.add(topic,
          "The name of " + entry_name() + " fills its field without the NUL byte that ends it.");
  }
  // Control bytes are those below 0x20 and 0x7F. Bytes from 0x80 up pass, since code page 437 has
  // letters and other characters there. Only the first bad byte is reported, however many there
  // are.
  const auto bad =
      std::find_if(name.begin(), end, [](std::uint8_t b) { return b < 0x20 || b == 0x7F; });
  if (bad != end) {
    // Room enough for the four characters of a text such as "0x1B" and its NUL.
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", *bad);
    f.add(topic, "The name of " + entry_name() + " holds the byte " + byte +
                     ", which is no printable character.");
  }
}

template <class EntryAt>
void check_personal_list(Findings& f, const char* kind, int count, int limit, EntryAt entry_at) {
  const std::string topic = std::string("the ") + kind + " list";
  bool any_number = false;
  // Found out before the main loop, because the verdict on the first entry depends on whether any
  // later entry has a number.
  for (int i = 0; i < count; ++i) any_number = any_number || entry_at(i).personal_no() != 0;
  // Once set it stays set, so every used entry behind a gap is told, and none of them is also
  // tested for order. For the numbers 1, 3, 0, 2 the last is reported only as coming after an
  // empty entry.
  bool after_empty = false;
  // The number of the used entry just before this one, even if that one was out of order. In 1, 4,
  // 3, 5 only the 3 is told, because 5 is compared with 3.
  int last_number = 0;
  for (int i = 0; i < count; ++i) {
    const store::ConstListEntry e = entry_at(i);
    const auto entry_name = [&] {
      return "entry " + std::to_string(i + 1) + " of the " + kind + " list";
    };
    const int number = e.personal_no();
    check_name(f, topic, entry_name, e);
    // Master numbers from 0 up to the length of the list are accepted; only one above it is told.
    if (e.master_no() > store::master_list_count) {
      f.add(topic, capital(entry_name()) + " has the master number " +
                       std::to_string(e.master_no()) + "; the master lists have " +
                       std::to_string(store::master_list_count) + " entries.");
    }
    if (number == 0) {
      const bool zero = all_zero(e.bytes());
      // Sorting never clears the first entry: with no numbered entry at
      // all it keeps its name.
      if (!zero && (i > 0 || any_number)) {
        f.add(topic, capital(entry_name()) +
                         " has no personal number, but its bytes are not all zero as an empty "
                         "entry's are.");
      }
      after_empty = true;
      continue;
    }
    // Names the entry with its exercise and number, for findings that concern a used entry;
    // entry_name() gives just the position.
    const auto which = [&] {
      return entry_name() + " (" + utf8_of(e.name()) + ", no. " + std::to_string(number) + ")";
    };
    // The entry is not dropped after this finding: its place in the list is still judged below.
    if (number > limit) {
      f.add(topic, capital(which()) + " has a personal number above " + std::to_string(limit) +
                       "; the " + kind + " list numbers 1 to " + std::to_string(limit) + ".");
    }
    if (after_empty) {
      f.add(topic, capital(which()) +
                       " comes after an empty entry; the list keeps its used entries first.");
    } else if (number < last_number) {
      f.add(topic, capital(which()) + " comes after no. " + std::to_string(last_number) +
                       "; the list is kept in number order.");
    }
    last_number = number;
  }
}

template <class List>
void check_master_list(Findings& f, const FileFound& file, const List& list, int limit) {
  // Nothing can be said about the entries of a list that was not read; check_file() is the one
  // that reports the missing file.
  if (!file.present()) return;
  const std::string topic = file.name;
  for (int i = 0; i < static_cast<int>(store::master_list_count); ++i) {
    const store::ConstListEntry e = store::master_list_entry(list, at(i));
    const auto entry_name = [&] { return "entry " + std::to_string(i + 1) + " of " + file.name; };
    check_name(f, topic, entry_name, e);
    // The limit is the length of the matching personal list, as passed in by check_data_set(). A 0
    // passes, and so does a number given to two entries: each is looked at by itself.
    if (e.personal_no() > limit) {
      f.add(topic, capital(entry_name()) + " carries the personal number " +
                       std::to_string(e.personal_no()) + "; at most " + std::to_string(limit) +
                       " can be given.");
    }
  }
}

// ---- chart definitions ----

void check_scale(Findings& f, const std::string& slot_name, store::ConstChartParam slot) {
  const char* topic = "the chart definitions";
  // Turns a stored decade and step into one position on the scale, so that limits can be compared
  // as plain numbers. With six steps to a decade, decade 2 and step 3 give 2 * 6 + 3 = 15. A pair
  // out of range is told and gives no position, which keeps it away from the lookups in
  // scale_value().
  auto rung = [&](const char* which, std::uint8_t decade, std::uint8_t step) -> std::optional<int> {
    if (decade < store::scale_decades.size() && step < store::scale_steps.size()) {
      return decade * store::scale_step_count + step;
    }
    f.add(topic, slot_name + " stores its " + which + " scale limit as decade " +
                     std::to_string(decade) + ", step " + std::to_string(step) +
                     "; both run from 0 to 5.");
    return std::nullopt;
  };
  const std::optional<int> high = rung("high", slot.high_decade(), slot.high_step());
  // Both limits are worked out before either is tested, so a slot with two bad limits gets a
  // finding for each.
  const std::optional<int> low = rung("low", slot.low_decade(), slot.low_step());
  if (!high || !low) return;
  // A low limit that is itself too high is told alone; comparing it with the high limit would add
  // a second sentence about the same value.
  if (*low > store::scale_low_index_max) {
    f.add(topic, slot_name + " has " + std::to_string(store::scale_value(*low)) +
                     " as its low scale limit; the low limit goes up to " +
                     std::to_string(store::scale_value(store::scale_low_index_max)) + ".");
  } else if (*low != 0 && *high <= *low) {
    f.add(topic, slot_name + " has the high scale limit " +
                     std::to_string(store::scale_value(*high)) +
                     ", which is not above its low limit " +
                     std::to_string(store::scale_value(*low)) + ".");
  }
}

void check_charts(Findings& f, const MasterImage& pty) {
  const char* topic = "the chart definitions";
  // Charts are numbered from 1 in chart_def() as well as in the sentences, while the parameters
  // count from 0 and are shown as letters from A.
  for (int n = 1; n <= static_cast<int>(store::chart_def_count); ++n) {
    const store::ConstChartDef def = store::chart_def(pty, at(n));
    for (int p = 0; p < static_cast<int>(store::chart_param_count); ++p) {
      const store::ConstChartParam slot = def.param(at(p));
      const int level = slot.level();
      if (level == records::kLevelNone) continue;  // unassigned, whatever else it holds
      const std::string slot_name = "Chart " + std::to_string(n) + ", parameter " +
                                    std::string(1, static_cast<char>('A' + p)) + ",";
      // Goes on to the next slot, because the capacity and the subcategories are looked up by
      // level and exist only for the known ones.
      if (level >= records::kLevelCount) {
        f.add(topic, slot_name + " has the level " + std::to_string(level) +
                         "; levels run from 0 (none) to 3 (bodybuilding).");
        continue;
      }
      const int capacity = records::level_capacity(level);
      // Items count from 0, so the capacity itself is already one too many: with a capacity of 10
      // the last valid item is 9.
      if (slot.item() >= capacity) {
        const char* what = level == records::kLevelPhysical  ? "physical value"
                           : level == records::kLevelAerobic ? "aerobic list position"
                                                             : "bodybuilding list position";
        f.add(topic, slot_name + " names " + what + " " + std::to_string(slot.item()) +
                         "; they run from 0 to " + std::to_string(capacity - 1) + ".");
      }
      // Only the aerobic and bodybuilding levels are divided into subcategories, so whatever a
      // physical slot holds in that field is ignored.
      if (level != records::kLevelPhysical) {
        const auto subcategories = records::level_subcategories(level);
        if (slot.subcategory() >= subcategories.size()) {
          f.add(topic, slot_name + " has the subcategory " + std::to_string(slot.subcategory()) +
                           "; the " +
                           (level == records::kLevelAerobic ? "aerobic" : "bodybuilding") +
                           " subcategories run from 0 to " +
                           std::to_string(subcategories.size() - 1) + ".");
        }
      }
      // Runs even when the item or the subcategory was wrong, since the scale limits do not depend
      // on them.
      check_scale(f, slot_name, slot);
    }
  }
}

}  // namespace

// The entry point. Each call starts with an empty Findings and returns its result by value, so
// calls for single parts do not affect one another. The order of the blocks below is the order of
// the report, as topics are listed by their first finding.
CheckResult check_data_set(const DataSet& data, CheckPart part) {
  Findings f;
  // True for the one part asked for, and for every part when the caller wants all of them.
  const auto wanted = [part](CheckPart p) { return part == CheckPart::kAll || part == p; };
  if (wanted(CheckPart::kFiles)) {
    check_file(f, data.master, store::tysize, "a master data file", false);
    for (const FileFound& file : data.monthly_files) {
      check_file(f, file, store::esize, "a monthly data file", false);
    }
    check_file(f, data.famlist_file, store::famlist_size, "the master aerobic list", true);
    check_file(f, data.fbmlist_file, store::fbmlist_size, "the master bodybuilding list", true);
    check_journal(f, data);
    check_imports(f, data);
    check_temporaries(f, data);
  }
  // These lists have files of their own, so they can be checked before the test for fty.dat below
  // and even when that file is missing.
  if (wanted(CheckPart::kMasterLists)) {
    check_master_list(f, data.famlist_file, data.famlist, static_cast<int>(store::aerobic_count));
    check_master_list(f, data.fbmlist_file, data.fbmlist,
                      static_cast<int>(store::bodybuilding_count));
  }
  // Everything after this reads data.pty, which holds nothing to judge if fty.dat was not read. A
  // check added below may rely on it; one that does not need it belongs above this line.
  if (!data.master.present()) return f.result();

  if (wanted(CheckPart::kMonths)) {
    check_file_names(f, data.pty);
    check_headers(f, data.pty);
  }
  if (wanted(CheckPart::kMonthFigures)) {
    for (int k = 0; k < static_cast<int>(kMonthlyFiles); ++k) check_month_figures(f, data, k);
  }
  if (wanted(CheckPart::kMarks)) {
    check_marks(f, data.pty);
    check_marks_against_days(f, data);
  }
  if (wanted(CheckPart::kLists)) {
    // Count and limit are the same number because a list has as many places as personal numbers:
    // entries are numbered from 1 to its length.
    check_personal_list(f, "aerobic", static_cast<int>(store::aerobic_count),
                        static_cast<int>(store::aerobic_count),
                        [&](int i) { return store::aerobic_list(data.pty, at(i)); });
    check_personal_list(f, "bodybuilding", static_cast<int>(store::bodybuilding_count),
                        static_cast<int>(store::bodybuilding_count),
                        [&](int i) { return store::bodybuilding_list(data.pty, at(i)); });
  }
  if (wanted(CheckPart::kCharts)) check_charts(f, data.pty);
  if (wanted(CheckPart::kHistory)) {
    // The state of the directory itself is reported first, ahead of what is found in the months it
    // holds.
    check_history_directory(f, data);
    check_history(f, data);
  }
  return f.result();
}

}  // namespace norbix::tool
