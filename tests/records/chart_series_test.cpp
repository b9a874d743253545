// The chart month reader on its own: each month is read into an image of
// its own through the loader it is given, only under a valid file name,
// and a month the loader cannot give reads as empty days.
#include "records/chart_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/create.h"
#include "store/images.h"

namespace norbix::records {
namespace {

class ChartMonthReader : public ::testing::Test {
 protected:
  ChartMonthReader() {
    store::NewUser user;
    user.first_name = "ANN";
    user.last_name = "COOK";
    user.birth_date_text = "05/10/60";
    user.start_date_text = "03/01/91";
    pty = store::create_master_image(user).value();  // newest month MAR 91 in f1.dat
    const store::ChartParam a = store::chart_def(pty, 1).param(0);
    a.set_level(1);  // Body Weight
    context.today_month = 3;
    context.today_day = 10;
    context.today_year = 91;
  }

  // Body weight `v` on day d (1..31) of the file `name`.
  void weigh(const std::string& name, int d, int v) {
    auto& image = files[name];
    image.resize(store::esize);
    store::MonthlyImage m;
    std::copy(image.begin(), image.end(), m.bytes.begin());
    store::day_record(m, static_cast<std::size_t>(d - 1))
        .set_physical(0, static_cast<std::uint16_t>(v));
    image.assign(m.bytes.begin(), m.bytes.end());
  }

  void read() {
    const MonthLoader load = [this](const std::string& name, std::span<std::uint8_t> into) {
      asked.push_back(name);
      const auto it = files.find(name);
      if (it == files.end()) {
        std::fill(into.begin(), into.end(), std::uint8_t{0xEE});  // a read that broke off
        return false;
      }
      std::copy_n(it->second.begin(), std::min(it->second.size(), into.size()), into.begin());
      return true;
    };
    read_daily_values(pty, context, load, *months, *state);
  }
  int weight(int day_back) const {
    return state->daily_values[static_cast<std::size_t>(day_back)][0][0];
  }

  store::MasterImage pty;
  ChartContext context;
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::vector<std::string> asked;
  std::unique_ptr<ChartMonths> months = std::make_unique<ChartMonths>();
  std::unique_ptr<AnalysisState> state = std::make_unique<AnalysisState>();
};

TEST_F(ChartMonthReader, ReadsEachMonthIntoItsOwnImageUntilSixtyDays) {
  weigh("f1.dat", 10, 180);  // today, MAR 91
  weigh("f2.dat", 29, 178);  // FEB 91's last day (its summary says 29)
  weigh("f3.dat", 31, 175);  // JAN 91's last day
  read();
  EXPECT_EQ(weight(0), 180);
  EXPECT_EQ(weight(10), 178);
  EXPECT_EQ(weight(39), 175);
  // 10 + 29 + 31 days: DEC 90 was not needed.
  EXPECT_EQ(asked, (std::vector<std::string>{"f1.dat", "f2.dat", "f3.dat"}));
  EXPECT_EQ(months->read, (std::array<bool, 4>{true, true, true, false}));
  EXPECT_EQ(store::day_record(months->days[1], 28).physical(0), 178);
}

TEST_F(ChartMonthReader, AMonthThatCannotBeReadOrHasNoValidNameIsEmpty) {
  weigh("f1.dat", 10, 180);
  weigh("f3.dat", 31, 175);
  store::master_fields(pty).set_monthly_file_name(2, "../fty.dat");
  state->daily_values[39][0][0] = 99;  // what was there before
  read();
  // f2.dat is missing: its broken-off bytes are not taken as days.
  EXPECT_EQ(weight(10), 0);
  EXPECT_EQ(months->days[1].bytes, store::MonthlyImage{}.bytes);
  // The damaged name is never asked for, and its days are empty.
  EXPECT_EQ(weight(39), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"f1.dat", "f2.dat"}));
  EXPECT_EQ(months->read, (std::array<bool, 4>{true, false, false, false}));
}

}  // namespace
}  // namespace norbix::records
