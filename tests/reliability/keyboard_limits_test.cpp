// Bad input through the keyboard: every field of the entry forms tried with
// its limit, the limit + 1 (where the field's picture lets it be typed), 0,
// an erased field, and keys the field does not take.  A refused value shows
// its reason, stores nothing and loses nothing: the value the field held
// before is still in the day record, on the disk too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program_rig.h"
#include "records/aerobic_columns.h"

namespace norbix::testing {
namespace {

constexpr const char* kErrorTitle = "Error in the no. entered!";

store::MonthlyImage monthly_of(const Bytes& bytes) {
  store::MonthlyImage image;
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.bytes.size()), image.bytes.begin());
  return image;
}

// What the user typed into the field, and what must come of it.
struct Typed {
  const char* what;
  std::vector<Key> keys;  // typed into the field, before the Enter that takes it
  const char* refusal;    // the reason shown, or null when it is taken
  int stored;             // the field's value afterwards (tenths where the field has them)
};

std::vector<Key> text(const char* s) {
  std::vector<Key> out;
  for (const char* c = s; *c != '\0'; ++c) out.push_back(static_cast<Key>(*c));
  return out;
}

// One run of the program: `lead` keys to the field, the typed keys, Enter;
// the terminal then closes, which saves the day as leaving would.
struct Outcome {
  ScreenBuffer screen;           // what the user saw after the Enter
  store::MonthlyImage day_file;  // the month's file afterwards
};

Outcome run_typed(const std::function<void(ProgramRig&)>& prepare, const std::vector<Key>& lead,
                  const std::vector<Key>& typed) {
  ProgramRig rig;
  prepare(rig);
  rig.start_keys();
  for (const Key k : lead) rig.term.push(k);
  for (const Key k : typed) rig.term.push(k);
  rig.term.push(keys::kEnter);
  rig.run();
  EXPECT_TRUE(rig.term.closed().has_value()) << "the program ended before the keys did";
  return {rig.term.screen_at_close, monthly_of(rig.bytes("f1.dat"))};
}

bool shows(const ScreenBuffer& s, const std::string& t) {
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    if (s.row_text(r).find(t) != std::string::npos) return true;
  }
  return false;
}

std::string screen_text(const ScreenBuffer& s) {
  std::string out;
  for (int r = 0; r < ScreenBuffer::kRows; ++r) out += s.row_text(r) + "\n";
  return out;
}

// ---- the aerobic row ----

// WALKING on 03/05/91 already holds a value in every column.
const aerobic::Values kAerobicBefore = {100, 50, 3, 45, 123, 5, 300};

void prepare_aerobic(ProgramRig& rig) {
  rig.put_files();
  store::MonthlyImage march;
  aerobic::set_values(store::day_record(march, 4).aerobic(0), kAerobicBefore);
  rig.put("f1.dat", Bytes(march.bytes.begin(), march.bytes.end()));
}

TEST(KeyboardLimitsTest, EveryAerobicColumn) {
  struct Column {
    const char* name;
    int column;
    std::vector<Typed> tries;
  };
  const Key F2 = keys::kF2;
  // The picture decides how many digits fit: a limit + 1 that does not fit
  // cannot be typed, and the keys beyond the picture are not taken.
  std::vector<Column> columns = {
      {"THR",
       aerobic::kThr,
       {{"the limit", text("250"), nullptr, 250},
        {"the limit + 1", text("251"), "Only 1 thru 250 allowed!", 100},
        {"the largest typed", text("999"), "Only 1 thru 250 allowed!", 100}}},
      {"DS",
       aerobic::kDs,
       {{"the limit", text("99.9"), nullptr, 999},
        // Two digits before the point: the third is the tenth.
        {"three digits", text("100"), nullptr, 100}}},
      {"NU",
       aerobic::kNu,
       {{"the limit", text("250"), nullptr, 250},
        {"the limit + 1", text("251"), "Only 1 thru 250 allowed!", 3}}},
      {"TIME",
       aerobic::kTime,
       {{"the limit", text("250"), nullptr, 250},
        {"the limit + 1", text("251"), "Only 1 thru 250 allowed!", 45}}},
      {"INT",
       aerobic::kInt,
       {{"the limit", text("6500.0"), nullptr, 65000},
        {"the limit + 1", text("6500.1"), "Only 0 thru 6500.0 allowed!", 123},
        {"the largest typed", text("9999.9"), "Only 0 thru 6500.0 allowed!", 123}}},
      {"EL",
       aerobic::kEl,
       {{"the limit", text("99"), nullptr, 99}, {"three digits", text("100"), nullptr, 10}}},
      {"CAL",
       aerobic::kCal,
       {{"the limit", text("9999"), nullptr, 9999}, {"five digits", text("10000"), nullptr, 1000}}},
  };
  for (Column& col : columns) {
    const int before = kAerobicBefore[static_cast<std::size_t>(col.column)];
    col.tries.push_back({"0", text("0"), nullptr, 0});
    col.tries.push_back({"erased (F2)", {F2}, nullptr, 0});
    col.tries.push_back({"letters and signs", text("a-x,"), nullptr, before});
  }
  for (const Column& col : columns) {
    for (const Typed& t : col.tries) {
      SCOPED_TRACE(std::string(col.name) + ": " + t.what);
      // Today's date, no preload, notices off (F4), then Enter up to the column.
      std::vector<Key> lead = {keys::kEnter, keys::kEnter, 'n', keys::kF4};
      for (int i = 0; i < col.column; ++i) lead.push_back(keys::kEnter);
      const Outcome o = run_typed(prepare_aerobic, lead, t.keys);
      if (t.refusal != nullptr) {
        EXPECT_TRUE(shows(o.screen, kErrorTitle)) << screen_text(o.screen);
        EXPECT_TRUE(shows(o.screen, t.refusal)) << screen_text(o.screen);
      } else {
        EXPECT_FALSE(shows(o.screen, kErrorTitle)) << screen_text(o.screen);
      }
      const aerobic::Values after = aerobic::values(store::day_record(o.day_file, 4).aerobic(0));
      for (int c = 0; c < aerobic::kColumnCount; ++c) {
        const int expected =
            c == col.column ? t.stored : kAerobicBefore[static_cast<std::size_t>(c)];
        EXPECT_EQ(after[static_cast<std::size_t>(c)], expected) << "column " << c;
      }
    }
  }
}

// ---- the physical form ----

// The picture of each of the 31 fields, as the form shows them.
struct PhysicalField {
  const char* name;
  const char* limit;   // the largest the picture takes
  int stored_limit;    // its stored value (tenths for the girths)
  const char* longer;  // one digit more than the picture holds
  int stored_longer;
};

const std::vector<PhysicalField> kPhysicalFields = {
    {"Weight", "999", 999, "1000", 100},
    {"Body Fat", "99", 99, "100", 10},
    {"Neck", "99.9", 999, "100", 100},
    {"Shoulders", "99.9", 999, "100", 100},
    {"Bust/Chest", "99.9", 999, "100", 100},
    {"Expanded", "99.9", 999, "100", 100},
    {"Waist/Ab", "99.9", 999, "100", 100},
    {"Hips", "99.9", 999, "100", 100},
    {"Height", "99.9", 999, "100", 100},
    {"Left Arm", "99.9", 999, "100", 100},
    {"Right Arm", "99.9", 999, "100", 100},
    {"Lt Forearm", "99.9", 999, "100", 100},
    {"Rt Forearm", "99.9", 999, "100", 100},
    {"Lt Thigh", "99.9", 999, "100", 100},
    {"Rt Thigh", "99.9", 999, "100", 100},
    {"Left Calf", "99.9", 999, "100", 100},
    {"Right Calf", "99.9", 999, "100", 100},
    {"Blood Press Sys", "999", 999, "1000", 100},
    {"/Dia", "999", 999, "1000", 100},
    {"Resting Heart Rate", "999", 999, "1000", 100},
    {"Immediate", "999", 999, "1000", 100},
    {"After 1 min.", "999", 999, "1000", 100},
    {"After 5 min.", "999", 999, "1000", 100},
    {"After 10 min.", "999", 999, "1000", 100},
    {"General Feeling", "99", 99, "100", 10},
    {"Total", "999", 999, "1000", 100},
    {"LDL", "999", 999, "1000", 100},
    {"HDL", "999", 999, "1000", 100},
    {"Triglycerides", "999", 999, "1000", 100},
    {"Glucose", "999", 999, "1000", 100},
    {"Miscellaneous", "9999", 9999, "10000", 1000},
};

// On 03/05/91 every measurement already holds 7 (0.7 inches for a girth).
void prepare_physical(ProgramRig& rig) {
  rig.put_files();
  store::MonthlyImage march;
  const store::PhysicalValues day = store::day_record(march, 4).physical_values();
  for (std::size_t i = 0; i < store::physical_count; ++i) day.set_value(i, 7);
  rig.put("f1.dat", Bytes(march.bytes.begin(), march.bytes.end()));
}

TEST(KeyboardLimitsTest, EveryPhysicalField) {
  ASSERT_EQ(kPhysicalFields.size(), store::physical_count);
  for (std::size_t field = 0; field < kPhysicalFields.size(); ++field) {
    const PhysicalField& f = kPhysicalFields[field];
    // The form takes no number its picture lets through: no range test,
    // so the limit + 1 is the digit the picture does not take.
    const std::vector<Typed> tries = {
        {"the limit", text(f.limit), nullptr, f.stored_limit},
        {"a digit more than the picture", text(f.longer), nullptr, f.stored_longer},
        {"0", text("0"), nullptr, 0},
        {"erased (F2)", {keys::kF2}, nullptr, 0},
        {"letters and signs", text("a-x,"), nullptr, 7},
    };
    for (const Typed& t : tries) {
      SCOPED_TRACE(std::string(f.name) + ": " + t.what);
      // PHYSICAL MEASUREMENTS, today's date, no preload, notices off, Enter
      // up to the field.
      std::vector<Key> lead = {keys::kDown,  keys::kDown, keys::kEnter,
                               keys::kEnter, 'n',         keys::kF4};
      for (std::size_t i = 0; i < field; ++i) lead.push_back(keys::kEnter);
      const Outcome o = run_typed(prepare_physical, lead, t.keys);
      EXPECT_FALSE(shows(o.screen, kErrorTitle)) << screen_text(o.screen);
      const store::ConstPhysicalValues after = store::day_record(o.day_file, 4).physical_values();
      for (std::size_t i = 0; i < store::physical_count; ++i) {
        EXPECT_EQ(after.value(i), i == field ? t.stored : 7) << "measurement " << i;
      }
    }
  }
}

// ---- the bodybuilding set ----

void prepare_bodybuilding(ProgramRig& rig) {
  rig.put_files();
  store::MonthlyImage march;
  const store::BodybuildingEntry bench = store::day_record(march, 4).bodybuilding(0);
  bench.set_reps(0, 10);
  bench.set_weight(0, 100);
  bench.set_rta(0, 15);
  rig.put("f1.dat", Bytes(march.bytes.begin(), march.bytes.end()));
}

TEST(KeyboardLimitsTest, EveryFieldOfABodybuildingSet) {
  struct Field {
    const char* name;
    int index;  // REPS 0, WGT 1, RTA 2
    int before;
    std::vector<Typed> tries;
  };
  std::vector<Field> fields = {
      {"REPS",
       0,
       10,
       {{"the limit", text("250"), nullptr, 250},
        {"the limit + 1", text("251"), "Only 1 thru 250 allowed!", 10},
        {"the largest typed", text("999"), "Only 1 thru 250 allowed!", 10}}},
      {"WGT",
       1,
       100,
       {{"the limit", text("2000"), nullptr, 2000},
        {"the limit + 1", text("2001"), "Only 1 thru 2000 allowed!", 100},
        {"the largest typed", text("9999"), "Only 1 thru 2000 allowed!", 100}}},
      {"RTA",
       2,
       15,
       {{"the limit", text("25.0"), nullptr, 250},
        {"the limit + 1", text("25.1"), "Only .1 thru 25.0 allowed!", 15},
        {"the largest typed", text("99.9"), "Only .1 thru 25.0 allowed!", 15}}},
  };
  for (Field& f : fields) {
    f.tries.push_back({"0", text("0"), nullptr, 0});
    f.tries.push_back({"erased (F2)", {keys::kF2}, nullptr, 0});
    f.tries.push_back({"letters and signs", text("a-x,"), nullptr, f.before});
  }
  for (const Field& f : fields) {
    for (const Typed& t : f.tries) {
      SCOPED_TRACE(std::string(f.name) + ": " + t.what);
      // BODYBUILDING, today's date, no preload, the set window of BENCH
      // PRESS, notices off, Enter up to the field.
      std::vector<Key> lead = {keys::kDown, keys::kEnter, keys::kEnter,
                               'n',         keys::kEnter, keys::kF4};
      for (int i = 0; i < f.index; ++i) lead.push_back(keys::kEnter);
      const Outcome o = run_typed(prepare_bodybuilding, lead, t.keys);
      if (t.refusal != nullptr) {
        EXPECT_TRUE(shows(o.screen, kErrorTitle)) << screen_text(o.screen);
        EXPECT_TRUE(shows(o.screen, t.refusal)) << screen_text(o.screen);
      } else {
        EXPECT_FALSE(shows(o.screen, kErrorTitle)) << screen_text(o.screen);
      }
      const store::ConstBodybuildingEntry after = store::day_record(o.day_file, 4).bodybuilding(0);
      const int values[] = {after.reps(0), after.weight(0), after.rta(0)};
      const int before[] = {10, 100, 15};
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(values[i], i == f.index ? t.stored : before[i]) << "field " << i;
      }
    }
  }
}

// ---- the entry date ----

TEST(KeyboardLimitsTest, TheEntryDate) {
  const struct {
    const char* typed;
    int actfile;  // the month loaded afterwards; 77: none, the date was not taken
  } cases[] = {
      {"033191", 0},   // the last day of the newest month
      {"022891", 1},   // the last day of February 91
      {"120190", 3},   // the first day of the oldest active month
      {"113090", 77},  // a day before it: refused as predating the files
      {"133191", 77},  // no 13th month
      {"000591", 77},  // no month 0
      {"030091", 77},  // no day 0
      {"033291", 77},  // no 32nd day
      {"022991", 77},  // 91 is no leap year
      {"043191", 77},  // April has 30 days
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ProgramRig rig;
    rig.put_files();
    rig.put("f2.dat", Bytes(store::esize, 0x22));
    rig.start_keys();
    rig.push({keys::kEnter});  // UPDATE RECORDS / AEROBICS
    rig.type(c.typed);
    rig.push({keys::kEnter});
    rig.run();
    EXPECT_EQ(rig.program->actfile, c.actfile);
    // Refused, the date screen is still there; nothing was written.
    if (c.actfile == kNoFile) {
      EXPECT_TRUE(shows(rig.term.screen_at_close, "Data Entry Date:") ||
                  shows(rig.term.screen_at_close, "predates your current files"))
          << screen_text(rig.term.screen_at_close);
      EXPECT_EQ(rig.bytes("f2.dat"), Bytes(store::esize, 0x22));
      const store::MasterImage original = rig_master();
      const Bytes master = rig.bytes("fty.dat");
      ASSERT_EQ(master.size(), original.bytes.size());
      for (std::size_t i = 0; i < master.size(); ++i) {
        ASSERT_EQ(master[i], original.bytes[i]) << "fty.dat changed at byte " << i;
      }
      for (const std::string& call : rig.files.log()) {
        EXPECT_TRUE(call.rfind("write ", 0) != 0 && call.rfind("rename ", 0) != 0) << call;
      }
    }
  }
}

}  // namespace
}  // namespace norbix::testing
