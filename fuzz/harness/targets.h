// The fuzz targets: each runs one input (fuzz_input.h) through a group of
// the program's readers and returns 0, as libFuzzer expects.  The same
// functions replay the starting corpus and the regression fixtures in the
// ordinary test suite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace norbix::fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

// Start-up with its screens, the main menu and everything behind it, driven
// by the key script; the terminal closes when the script runs out.
int startup_menu(const std::uint8_t* data, std::size_t size);

// One entry screen (the first key picks it: aerobic, bodybuilding,
// physical) with its date selection, forms, notices and statistics window.
int entry_screens(const std::uint8_t* data, std::size_t size);

// The exercise lists screen, with the master lists taken from the input.
int exercise_lists(const std::uint8_t* data, std::size_t size);

// The chart setup screen.
int chart_setup(const std::uint8_t* data, std::size_t size);

// The chart data: read_daily_values over the four monthly files, the
// span, prepare_chart for every chart and period, the pie averages, the
// cumulative totals, and both chart drawings (characters and pixels).
int chart_data(const std::uint8_t* data, std::size_t size);

// norbix-tool check and export (CSV and JSON) of the files.
int tool_check_export(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // its fuzzer is fuzz_<name>; its seeds are in corpus/<name>/
  TargetFunction run;
};

// Every target built here (tool_check_export only with the tool).
const std::vector<Target>& all_targets();

}  // namespace norbix::fuzz
