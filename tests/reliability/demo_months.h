// The demo months the roll-over and unsaved-month tests start from, and
// the helpers they share to read them back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "answering_rig.h"
#include "common/build_dir.h"
#include "tool/demo.h"

namespace norbix::testing {

inline constexpr const char* kDemoFiles[] = {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat"};

// Four months of demo data (seed 7) ending 03/28/91 in `dir`: a date in
// JUN 91 rolls over by three months.
inline void write_demo_months(const std::filesystem::path& dir) {
  tool::DemoOptions options;
  options.dir = dir;
  options.executable_dir = build_dir();
  options.seed = 7;
  options.months = 4;
  options.end_date = "03/28/91";
  std::ostringstream out, err;
  ASSERT_EQ(tool::run_demo(options, out, err), 0) << err.str();
}

// The five data files of `dir`, by name.
inline std::map<std::string, Bytes> files_in(const std::filesystem::path& dir) {
  std::map<std::string, Bytes> out;
  for (const char* name : kDemoFiles) out[name] = read_bytes(dir / name);
  return out;
}

// An image holding the front of `bytes` (zeros behind a short file).
template <class Image>
Image image_of(const Bytes& bytes) {
  Image image;
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.bytes.size()), image.bytes.begin());
  return image;
}

}  // namespace norbix::testing
