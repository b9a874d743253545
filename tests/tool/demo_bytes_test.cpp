// The demo's bytes, pinned: the same seed, month count and end date must
// give exactly these files, whatever code path makes them.  A change here
// means the demo data (and every test, chart or tutorial made from it)
// changed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "common/build_dir.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

// FNV-1a, 64 bits: small, stable and defined here, so the pinned values do
// not depend on any library's hash.
std::uint64_t fnv1a64(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

struct Pinned {
  const char* file;
  std::size_t size;
  std::uint64_t hash;
};

void expect_files(const std::filesystem::path& dir, std::span<const Pinned> pinned) {
  for (const Pinned& p : pinned) {
    const std::vector<std::uint8_t> bytes = read_bytes(dir / p.file);
    EXPECT_EQ(bytes.size(), p.size) << p.file;
    EXPECT_EQ(fnv1a64(bytes), p.hash) << p.file << " hash 0x" << std::hex << fnv1a64(bytes);
  }
}

// In this process, with the small master lists of the tool tests.
TEST(DemoBytesTest, TwelveMonthsOfSeedElevenEndingJune91) {
  const ProgramsDir programs;
  const TempDir dir;
  const ToolRun r = run_tool(
      {"demo", (dir.path() / "d").string(), "--seed", "11", "--months", "12", "--end", "06/30/91"},
      programs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const Pinned pinned[] = {
      {"fty.dat", 50550, 0xf0a52f8cae833e71ull}, {"f1.dat", 60264, 0x0dbbceaa953b011cull},
      {"f2.dat", 60264, 0xd6d2a8d4ad26f088ull},  {"f3.dat", 60264, 0xfbd8c709d406fa6dull},
      {"f4.dat", 60264, 0x549e94a6c323001bull},
  };
  expect_files(dir.path() / "d", pinned);
}

// The built norbix-tool beside the master lists the build makes: only the
// master numbers in fty.dat's personal lists differ from the case above.
TEST(DemoBytesTest, TheBuiltToolGivesTheSameFiles) {
  const TempDir dir;
  const std::string command = norbix::testing::build_dir().string() + "/norbix-tool demo '" +
                              (dir.path() / "d").string() +
                              "' --seed 11 --months 12 --end 06/30/91 >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  const Pinned pinned[] = {
      {"fty.dat", 50550, 0x4bf9d7702c3b6a83ull}, {"f1.dat", 60264, 0x0dbbceaa953b011cull},
      {"f2.dat", 60264, 0xd6d2a8d4ad26f088ull},  {"f3.dat", 60264, 0xfbd8c709d406fa6dull},
      {"f4.dat", 60264, 0x549e94a6c323001bull},
  };
  expect_files(dir.path() / "d", pinned);
}

}  // namespace
}  // namespace norbix::tool::testing
