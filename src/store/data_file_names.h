// The names of the seven data files of a data directory, each written once.
// They are the files' own lower-case names; no path is ever built from a
// name read from a file (monthly_files.h checks those against these).
#pragma once

#include <array>

namespace norbix::store {

inline constexpr const char* kMasterFileName = "fty.dat";
inline constexpr std::array<const char*, 4> kMonthlyFileNames = {"f1.dat", "f2.dat", "f3.dat",
                                                                 "f4.dat"};
inline constexpr const char* kAerobicListFileName = "famlist.dat";
inline constexpr const char* kBodybuildingListFileName = "fbmlist.dat";

}  // namespace norbix::store
