// A list save moves every value of an exercise with it: the day entries of
// a monthly file, the 24 month summaries, the four marks blocks and the
// chart parameters that name the exercise.  Each case edits the work list
// as the form would, sorts it as the save does, and checks the bytes at
// every position afterwards against the stamp of the position they should
// have come from.
#include "records/list_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "records/list_sort.h"
#include "store/layout.h"

namespace norbix::records {
namespace {

// The bytes stamped on position p's part of month summary / marks block /
// day `where`: all p + 1, but the first byte, which is where + 1, so that a
// part that went to another month or day is seen too.
std::vector<std::uint8_t> stamp(int p, std::size_t where, std::size_t size) {
  std::vector<std::uint8_t> bytes(size, static_cast<std::uint8_t>(p + 1));
  bytes[0] = static_cast<std::uint8_t>(where + 1);
  return bytes;
}

void put(std::span<std::uint8_t> to, const std::vector<std::uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), to.begin());
}

std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> b) {
  return {b.begin(), b.end()};
}

std::span<std::uint8_t> summary_part(ListKind kind, store::MasterImage& pty, std::size_t k, int p) {
  const auto m = store::month_summary(pty, k);
  const auto at = static_cast<std::size_t>(p);
  return kind == ListKind::kAerobic ? m.aerobic(at).bytes() : m.bodybuilding(at).bytes();
}

std::span<std::uint8_t> marks_part(ListKind kind, store::MasterImage& pty, std::size_t block,
                                   int p) {
  const auto at = static_cast<std::size_t>(p);
  return kind == ListKind::kAerobic ? store::aerobic_marks(pty, block, at).bytes()
                                    : store::bodybuilding_marks(pty, block, at).bytes();
}

std::span<std::uint8_t> day_part(ListKind kind, store::MonthlyImage& month, std::size_t d, int p) {
  const auto day = store::day_record(month, d);
  const auto at = static_cast<std::size_t>(p);
  return kind == ListKind::kAerobic ? day.aerobic(at).bytes() : day.bodybuilding(at).bytes();
}

// Chart p + 1 of the list's kind: slot A names position p of the list (with
// subcategory and scale bytes of its own), slot B the physical value p,
// slot C position p of the other list, slot D a position beyond the list.
using Slot = std::array<std::uint8_t, 8>;
Slot list_slot(ListKind kind, int p) {
  return {static_cast<std::uint8_t>(list_chart_level(kind)),
          static_cast<std::uint8_t>(p),
          3,
          1,
          0,
          2,
          0,
          0};
}
Slot physical_slot(int p) {
  return {1, static_cast<std::uint8_t>(p), 0, 0, 0, 4, 0, 0};
}
Slot other_list_slot(ListKind kind, int p) {
  const ListKind other = kind == ListKind::kAerobic ? ListKind::kBodybuilding : ListKind::kAerobic;
  return {static_cast<std::uint8_t>(list_chart_level(other)),
          static_cast<std::uint8_t>(p),
          1,
          0,
          0,
          0,
          0,
          0};
}
Slot beyond_slot(ListKind kind) {
  return {static_cast<std::uint8_t>(list_chart_level(kind)), 200, 1, 0, 0, 0, 0, 0};
}
Slot slot_at(const store::MasterImage& pty, int chart, int p) {
  Slot s{};
  const auto b = store::chart_def(pty, static_cast<std::size_t>(chart))
                     .param(static_cast<std::size_t>(p))
                     .bytes();
  std::copy(b.begin(), b.end(), s.begin());
  return s;
}
void set_slot(store::MasterImage& pty, int chart, int p, const Slot& s) {
  put(store::chart_def(pty, static_cast<std::size_t>(chart))
          .param(static_cast<std::size_t>(p))
          .bytes(),
      {s.begin(), s.end()});
}

// The personal list as the form starts it, and the work list of 100 entries
// it edits.
struct Lists {
  ListKind kind;
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> work;

  store::ListEntry entry(int i) {
    const std::size_t size = list_entry_size(kind);
    return store::ListEntry(std::span(work).subspan(static_cast<std::size_t>(i) * size, size));
  }
  void number(int i, int personal_no) {
    entry(i).set_personal_no(static_cast<std::uint16_t>(personal_no));
  }
  // "REPLACE THE EXISTING NO.": entry e takes the number of entry i, which
  // loses its number and its name.
  void replace(int e, int i) {
    number(e, entry(i).personal_no());
    number(i, 0);
    entry(i).set_name("");
  }
};

struct MoveCase {
  const char* what;
  ListKind kind;
  std::vector<const char*> names;  // the list before: numbers 1, 2, .. at positions 0, 1, ..
  bool master;                     // the work list is a master list (numbered by `edit`)
  void (*edit)(Lists&);
  // The list after the save, and where each of its first positions takes
  // its values from (kNoSource: none); every position after them keeps its
  // own.
  std::vector<const char*> after;
  std::vector<int> sources;
  std::vector<int> dropped;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.what;
}

constexpr int kStale = 9;  // no exercise before the form, yet holding values

const std::vector<const char*> kAerobic = {"RUNNING", "CYCLING", "SWIMMING", "ROWING", "WALKING"};

const MoveCase kCases[] = {
    {"RUNNING renumbered from 1 to 6",
     ListKind::kAerobic,
     kAerobic,
     false,
     [](Lists& l) { l.number(0, 6); },
     {"CYCLING", "SWIMMING", "ROWING", "WALKING", "RUNNING"},
     {1, 2, 3, 4, 0},
     {}},
    {"two numbers swapped",
     ListKind::kAerobic,
     kAerobic,
     false,
     [](Lists& l) {
       l.number(1, 3);
       l.number(2, 2);
     },
     {"RUNNING", "SWIMMING", "CYCLING", "ROWING", "WALKING"},
     {0, 2, 1, 3, 4},
     {}},
    {"CYCLING removed (number 0)",
     ListKind::kAerobic,
     kAerobic,
     false,
     [](Lists& l) { l.number(1, 0); },
     {"RUNNING", "SWIMMING", "ROWING", "WALKING", ""},
     {0, 2, 3, 4, kNoSource},
     {1}},
    {"ROWING takes no. 2 with REPLACE THE EXISTING NO.",
     ListKind::kAerobic,
     kAerobic,
     false,
     [](Lists& l) { l.replace(3, 1); },
     {"RUNNING", "ROWING", "SWIMMING", "WALKING", ""},
     {0, 3, 2, 4, kNoSource},
     {1}},
    {"a master selection replaces the list",
     ListKind::kAerobic,
     kAerobic,
     true,
     [](Lists& l) {
       l.number(7, 1);
       l.number(3, 2);
     },
     {"MASTER 8", "MASTER 4", "", "", ""},
     {kNoSource, kNoSource, kNoSource, kNoSource, kNoSource},
     {0, 1, 2, 3, 4}},
    {"a duplicate number is kept after its twin",
     ListKind::kAerobic,
     kAerobic,
     false,
     [](Lists& l) { l.number(4, 1); },
     {"RUNNING", "WALKING", "CYCLING", "SWIMMING", "ROWING"},
     {0, 4, 1, 2, 3},
     {}},
    {"an empty row numbered is a new exercise and starts empty",
     ListKind::kAerobic,
     kAerobic,
     false,
     [](Lists& l) {
       l.number(kStale, 6);
       l.entry(kStale).set_name("KAYAK");
       l.number(0, 7);
     },
     {"CYCLING", "SWIMMING", "ROWING", "WALKING", "KAYAK", "RUNNING"},
     {1, 2, 3, 4, kNoSource, 0},
     {5}},
    {"bodybuilding renumbered, sets and all",
     ListKind::kBodybuilding,
     {"BENCH PRESS", "SQUAT", "DEADLIFT"},
     false,
     [](Lists& l) { l.number(0, 9); },
     {"SQUAT", "DEADLIFT", "BENCH PRESS"},
     {1, 2, 0},
     {}},
    {"bodybuilding: the last exercise removed",
     ListKind::kBodybuilding,
     {"BENCH PRESS", "SQUAT", "DEADLIFT"},
     false,
     [](Lists& l) { l.number(2, 0); },
     {"BENCH PRESS", "SQUAT", ""},
     {0, 1, kNoSource},
     {2}},
};

class ListMovesTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ListMovesTest, EveryValueGoesWithItsExercise) {
  const MoveCase& c = GetParam();
  const int capacity = list_capacity(c.kind);
  const std::size_t size = list_entry_size(c.kind);

  Lists lists{c.kind, std::vector<std::uint8_t>(static_cast<std::size_t>(capacity) * size, 0),
              std::vector<std::uint8_t>(store::master_list_count * size, 0)};
  for (std::size_t i = 0; i < c.names.size(); ++i) {
    const store::ListEntry e{std::span(lists.before).subspan(i * size, size)};
    e.set_master_no(static_cast<std::uint16_t>(20 + i));
    e.set_personal_no(static_cast<std::uint16_t>(i + 1));
    e.set_name(c.names[i]);
  }
  if (c.master) {
    for (int i = 0; i < 100; ++i) lists.entry(i).set_name("MASTER " + std::to_string(i + 1));
  } else {
    std::copy(lists.before.begin(), lists.before.end(), lists.work.begin());
  }

  // Every exercise's values stamped with its position, and a position
  // without an exercise that holds values all the same.
  auto pty = std::make_unique<store::MasterImage>();
  auto month = std::make_unique<store::MonthlyImage>();
  std::vector<int> stamped;
  for (int p = 0; p < static_cast<int>(c.names.size()); ++p) stamped.push_back(p);
  if (capacity > kStale) stamped.push_back(kStale);
  for (const int p : stamped) {
    for (std::size_t k = 0; k < store::month_summary_count; ++k) {
      auto part = summary_part(c.kind, *pty, k, p);
      put(part, stamp(p, k, part.size()));
    }
    for (std::size_t b = 0; b < store::mark_block_count; ++b) {
      auto part = marks_part(c.kind, *pty, b, p);
      put(part, stamp(p, b, part.size()));
    }
    for (std::size_t d = 0; d < store::day_count; ++d) {
      auto part = day_part(c.kind, *month, d, p);
      put(part, stamp(p, d, part.size()));
    }
    set_slot(*pty, p + 1, 0, list_slot(c.kind, p));
    set_slot(*pty, p + 1, 1, physical_slot(p));
    set_slot(*pty, p + 1, 2, other_list_slot(c.kind, p));
    set_slot(*pty, p + 1, 3, beyond_slot(c.kind));
  }
  const auto old = std::make_unique<store::MasterImage>(*pty);

  c.edit(lists);
  const std::vector<std::size_t> order = sort_and_compact(
      lists.work, size, c.master ? store::master_list_count : static_cast<std::size_t>(capacity));
  for (std::size_t n = 0; n < c.after.size(); ++n) {
    EXPECT_EQ(lists.entry(static_cast<int>(n)).name(), c.after[n]) << "the list at position " << n;
  }
  const ListMoves moves = work_out_list_moves(c.kind, lists.before, order, !c.master);
  EXPECT_EQ(moves.dropped, c.dropped);
  std::vector<int> sources = c.sources;
  for (int n = static_cast<int>(sources.size()); n < capacity; ++n) sources.push_back(n);
  EXPECT_EQ(moves.source, sources);
  EXPECT_FALSE(moves.moves_nothing());

  move_master_values(*pty, moves);
  move_month_values(*month, moves);

  for (int n = 0; n < capacity; ++n) {
    const int from = sources[static_cast<std::size_t>(n)];
    const bool had = std::find(stamped.begin(), stamped.end(), from) != stamped.end();
    auto expected = [&](std::size_t where, std::size_t part_size) {
      return had ? stamp(from, where, part_size) : std::vector<std::uint8_t>(part_size, 0);
    };
    for (std::size_t k = 0; k < store::month_summary_count; ++k) {
      const auto part = summary_part(c.kind, *pty, k, n);
      ASSERT_EQ(bytes_of(part), expected(k, part.size())) << "summary " << k << ", position " << n;
    }
    for (std::size_t b = 0; b < store::mark_block_count; ++b) {
      const auto part = marks_part(c.kind, *pty, b, n);
      ASSERT_EQ(bytes_of(part), expected(b, part.size())) << "marks " << b << ", position " << n;
    }
    for (std::size_t d = 0; d < store::day_count; ++d) {
      const auto part = day_part(c.kind, *month, d, n);
      ASSERT_EQ(bytes_of(part), expected(d, part.size())) << "day " << d + 1 << ", position " << n;
    }
  }

  // The chart parameter naming an exercise names its new position, or is
  // cleared when its values went; the others are as they were.
  for (const int p : stamped) {
    const auto to = std::find(sources.begin(), sources.end(), p);
    Slot slot{};
    if (to != sources.end()) slot = list_slot(c.kind, static_cast<int>(to - sources.begin()));
    EXPECT_EQ(slot_at(*pty, p + 1, 0), slot) << "chart " << p + 1;
    EXPECT_EQ(slot_at(*pty, p + 1, 1), physical_slot(p));
    EXPECT_EQ(slot_at(*pty, p + 1, 2), other_list_slot(c.kind, p));
    EXPECT_EQ(slot_at(*pty, p + 1, 3), beyond_slot(c.kind));
  }

  // The other list's values and everything else of the image stay.
  const ListKind other =
      c.kind == ListKind::kAerobic ? ListKind::kBodybuilding : ListKind::kAerobic;
  for (std::size_t k = 0; k < store::month_summary_count; ++k) {
    for (int p = 0; p < list_capacity(other); ++p) {
      ASSERT_EQ(bytes_of(summary_part(other, *pty, k, p)),
                bytes_of(summary_part(other, *old, k, p)));
    }
  }
  EXPECT_TRUE(std::equal(pty->bytes.begin(), pty->bytes.begin() + 112, old->bytes.begin()));
}

INSTANTIATE_TEST_SUITE_P(Moves, ListMovesTest, ::testing::ValuesIn(kCases));

TEST(ListMovesTest, NamesEditedOrTheSameOrderMoveNothing) {
  const std::size_t size = list_entry_size(ListKind::kAerobic);
  std::vector<std::uint8_t> before(15 * size, 0);
  for (std::size_t i = 0; i < 3; ++i) {
    const store::ListEntry e{std::span(before).subspan(i * size, size)};
    e.set_personal_no(static_cast<std::uint16_t>(i + 1));
    e.set_name("X");
  }
  std::vector<std::uint8_t> work = before;
  work.resize(100 * size, 0);
  store::ListEntry{std::span(work).subspan(size, size)}.set_name("RENAMED");
  const std::vector<std::size_t> order = sort_and_compact(work, size, 15);
  const ListMoves moves = work_out_list_moves(ListKind::kAerobic, before, order, true);
  EXPECT_TRUE(moves.moves_nothing());
  EXPECT_TRUE(moves.dropped.empty());
}

TEST(ListMovesTest, TellsWhichPositionsHoldValuesAndWhatTheyAreCalled) {
  const std::size_t size = list_entry_size(ListKind::kBodybuilding);
  std::vector<std::uint8_t> list(50 * size, 0);
  const store::ListEntry named{std::span(list).subspan(0, size)};
  named.set_personal_no(1);
  named.set_name("BENCH PRESS");
  store::ListEntry{std::span(list).subspan(size, size)}.set_personal_no(2);  // no name
  EXPECT_EQ(exercise_label(ListKind::kBodybuilding, list, 0), "BENCH PRESS");
  EXPECT_EQ(exercise_label(ListKind::kBodybuilding, list, 1), "POSITION 2");
  EXPECT_EQ(exercise_label(ListKind::kBodybuilding, list, 7), "POSITION 8");

  // One value anywhere is enough: a day's set, a month figure, a mark, or
  // a chart parameter naming the position.
  auto pty = std::make_unique<store::MasterImage>();
  auto month = std::make_unique<store::MonthlyImage>();
  const std::vector<const store::MonthlyImage*> months = {nullptr, month.get()};
  for (int p = 0; p < 5; ++p) EXPECT_FALSE(holds_values(ListKind::kBodybuilding, p, *pty, months));
  store::day_record(*month, 30).bodybuilding(0).set_reps(5, 8);
  store::month_summary(*pty, 23).bodybuilding(1).set_days(1);
  store::bodybuilding_marks(*pty, 3, 2).set_rta(0, 5);
  set_slot(*pty, 50, 3, {3, 3, 0, 0, 0, 0, 0, 0});
  set_slot(*pty, 49, 3, {2, 4, 0, 0, 0, 0, 0, 0});  // an aerobic slot: not this list's
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(holds_values(ListKind::kBodybuilding, p, *pty, months), p < 4) << "position " << p;
  }
  EXPECT_TRUE(holds_values(ListKind::kAerobic, 4, *pty, months));
  EXPECT_FALSE(holds_values(ListKind::kAerobic, 0, *pty, months));
}

}  // namespace
}  // namespace norbix::records
