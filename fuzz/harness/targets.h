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

// ---- Fast targets: one file, or a few cut apart (file_parts.h), in
// memory, one operation and one property a run ----

// fty.dat and a monthly file decoded: every name and count that comes out
// is one the readers may use.
int master_file(const std::uint8_t* data, std::size_t size);

// fty.dat rolled over by 1..3 months: the summaries shift, the new months
// are real and empty, the file names stay four different names.
int rollover(const std::uint8_t* data, std::size_t size);

// The personal lists of fty.dat sorted and compacted: stably by number,
// emptied entries cleared, and a second sort changes nothing; the moves of
// the values worked out from the sort take each position's values from one
// source at most, and chart parameters follow their exercise.
int list_sort(const std::uint8_t* data, std::size_t size);

// The chart month reader over fty.dat and four monthly files, and one
// chart or pie the choices part picks prepared: counts bounded, numbers
// finite.
int chart_series(const std::uint8_t* data, std::size_t size);

// norbix-tool check of fty.dat, the newest month's file and the master
// lists, in memory: one group of checks a run, the first part picks it.
int tool_check(const std::uint8_t* data, std::size_t size);

// norbix-tool export of one table (the first part picks it and the
// format) of the same files in memory.
int tool_export(const std::uint8_t* data, std::size_t size);

// norbix-tool import's readers: the first byte picks CSV, GPX or TCX, the
// rest is the file; a file is read whole or refused whole, and every
// session made of an activity has the values an aerobic row holds.
int import_readers(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // its fuzzer is fuzz_<name>; its seeds are in corpus/<name>/
  TargetFunction run;
};

// Every target built here (the tool's only with the tool).
const std::vector<Target>& all_targets();

}  // namespace norbix::fuzz
