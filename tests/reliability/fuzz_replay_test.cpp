// The fuzz targets' seed corpus and every regression fixture (an input a
// fuzzer once found a fault with) run through the same target functions
// with this build, under its sanitizers: none of them may fault again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "answering_rig.h"
#include "targets.h"

namespace norbix::fuzz {
namespace {

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  if (!std::filesystem::is_directory(dir)) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().filename().string().front() != '.') out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(FuzzReplayTest, EverySeedAndEveryRegressionFixtureRunsCleanly) {
  const std::filesystem::path fuzz_dir = NORBIX_FUZZ_DIR;
  int seeds = 0, fixtures = 0;
  for (const Target& target : all_targets()) {
    SCOPED_TRACE(target.name);
    // Nothing at all is an input too.
    EXPECT_EQ(target.run(nullptr, 0), 0);
    const std::vector<std::filesystem::path> corpus = inputs_in(fuzz_dir / "corpus" / target.name);
    EXPECT_FALSE(corpus.empty()) << "no seed corpus for " << target.name;
    for (const std::filesystem::path& file : corpus) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
      EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
      ++seeds;
    }
    for (const std::filesystem::path& file : inputs_in(fuzz_dir / "regressions" / target.name)) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
      EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
      ++fixtures;
    }
  }
  testing::note_counts("fuzz replay: " + std::to_string(all_targets().size()) + " targets, " +
                       std::to_string(seeds) + " seeds and " + std::to_string(fixtures) +
                       " regression fixtures run cleanly");
}

}  // namespace
}  // namespace norbix::fuzz
