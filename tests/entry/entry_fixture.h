// What the fixtures of the entry screens share: a Program on a headless
// terminal (ProgramTest) with the entry date chosen as the date screen
// leaves it, and the data files a screen reads before it runs and leaves
// behind when it saves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "shell/program_fixture.h"
#include "store/images.h"

namespace norbix::testing {

class EntryFixture : public ProgramTest {
 protected:
  // The entry date month/day/year (a two-digit year), as text and numbers.
  void set_entry_date(int month, int day, int year) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year);
    program->sldatef = text;
    program->sel_month = static_cast<std::int16_t>(month);
    program->sel_day = static_cast<std::int16_t>(day);
    program->sel_year = static_cast<std::int16_t>(year);
  }

  // The newest month's file (f1.dat) before the screen runs.
  void put_month(const store::MonthlyImage& image) {
    write_bytes(data_file("f1.dat"),
                std::vector<std::uint8_t>(image.bytes.begin(), image.bytes.end()));
  }
  // What the screen left in f1.dat and fty.dat; a file not of its image's
  // size fails the test (and reads as much of the image as it holds).
  store::MonthlyImage saved_month() const {
    store::MonthlyImage image;
    const std::vector<std::uint8_t> bytes = file_bytes("f1.dat");
    EXPECT_EQ(bytes.size(), store::esize);
    std::copy_n(bytes.begin(), std::min(bytes.size(), store::esize), image.bytes.begin());
    return image;
  }
  store::MasterImage saved_master() const {
    store::MasterImage image;
    const std::vector<std::uint8_t> bytes = file_bytes("fty.dat");
    EXPECT_EQ(bytes.size(), store::tysize);
    std::copy_n(bytes.begin(), std::min(bytes.size(), store::tysize), image.bytes.begin());
    return image;
  }
};

}  // namespace norbix::testing
