// The constant tables that go with the data: month names, days in a month
// and the names of the 31 physical values.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "store/layout.h"

namespace norbix::store {

// Index 0 is the placeholder "XXX"; 1..12 are "JAN".."DEC".
inline constexpr std::array<std::string_view, 13> month_names = {
    "XXX", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The names of physical values 0..30, as notices, statistics and charts show
// them (each at most 24 characters).
inline constexpr std::array<std::string_view, physical_count> physical_names = {
    "Body Weight",
    "% Body Fat",
    "Neck",
    "Shoulders",
    "Bust/Chest",
    "Expanded Chest",
    "Waist/Ab",
    "Hips",
    "Height",
    "Left Arm",
    "Right Arm",
    "Lt Forearm",
    "Rt Forearm",
    "Lt Thigh",
    "Rt Thigh",
    "Left Calf",
    "Right Calf",
    "Systolic BP",
    "Diastolic BP",
    "Resting Heart Rate",
    "Immediate Heart Rate",
    "Heart Rate after 1 min.",
    "Heart Rate after 5 min.",
    "Heart Rate after 10 min.",
    "General Feeling",
    "Total Cholestrol",
    "LDL Cholestrol",
    "HDL Cholestrol",
    "Triglycerides",
    "Glucose",
    "Miscellaneous",
};

// Bounded lookups for a month number that may come from a file: a month
// outside 1..12 gives "XXX" and 0 days.  The days are those of a month
// summary: February has 29 in every year (the calendar's leap February,
// store/dates.h), since the monthly file has a record for the 29th and
// every month-to-date loop counts it.
std::string_view month_name_of(int month);
std::int16_t days_of_month(int month);

}  // namespace norbix::store
