/*
 * Checks build_master_list against texts written in the tests, then checks the two list files that
 * the build leaves on disk. The in-memory tests compare exact bytes, sizes and error strings, so a
 * change to the layout or to a message fails here. The on-disk tests pass the result of
 * read_built_file to expect_master_list, which checks structure and a minimum count instead of
 * particular names.
 */
#include "store/master_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/build_dir.h"
#include "store/images.h"

namespace norbix::store {
namespace {

using ByteVec = std::vector<std::uint8_t>;

// Entry i is the half-open range from i * size to (i + 1) * size, so entry 1 of a 32-byte list is
// bytes 32 to 63. Nothing is range-checked: assert the file size before calling.
ByteVec entry_bytes(const ByteVec& file, std::size_t size, std::size_t i) {
  return ByteVec(file.begin() + static_cast<std::ptrdiff_t>(i * size),
                 file.begin() + static_cast<std::ptrdiff_t>((i + 1) * size));
}

TEST(MasterListTest, EntriesAreNumberedInLineOrderAndPaddedWithZeros) {
  // The comment line and the blank line use up no number, so WALKING becomes entry 0 with number
  // 1.
  const auto built = build_master_list("# a comment\n\n  WALKING  \r\nJOGGING # fast\n", 32);
  ASSERT_TRUE(built.ok()) << built.error;
  ASSERT_EQ(built.bytes.size(), 3200u);
  ByteVec walking(32, 0);
  walking[0] = 1;  // master_no 1, personal_no 0
  for (std::size_t i = 0; i < 7; ++i) walking[4 + i] = static_cast<std::uint8_t>("WALKING"[i]);
  EXPECT_EQ(entry_bytes(built.bytes, 32, 0), walking);
  ByteVec jogging(32, 0);
  jogging[0] = 2;
  for (std::size_t i = 0; i < 7; ++i) jogging[4 + i] = static_cast<std::uint8_t>("JOGGING"[i]);
  EXPECT_EQ(entry_bytes(built.bytes, 32, 1), jogging);
  for (std::size_t i = 2; i < 100; ++i) ASSERT_EQ(entry_bytes(built.bytes, 32, i), ByteVec(32, 0));
}

TEST(MasterListTest, BodybuildingEntriesAreThirtyBytes) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "EXERCISE " + std::to_string(i) + "\n";
  const auto built = build_master_list(text, 30);
  ASSERT_TRUE(built.ok()) << built.error;
  // Must stop the test on a wrong size, because the copy below has no bounds check of its own.
  ASSERT_EQ(built.bytes.size(), 3000u);
  BodybuildingMasterList list;
  std::copy(built.bytes.begin(), built.bytes.end(), list.bytes.begin());
  EXPECT_EQ(master_list_entry(list, 99).master_no(), 100);
  EXPECT_EQ(master_list_entry(list, 99).name(), "EXERCISE 100");
  EXPECT_EQ(master_list_entry(list, 0).name(), "EXERCISE 1");
}

TEST(MasterListTest, RefusesWhatCannotBeStored) {
  std::string too_many;
  for (int i = 1; i <= 101; ++i) {
    too_many += 'X';
    too_many += std::to_string(i);
    too_many += '\n';
  }
  struct Case {
    const char* what;
    std::string text;
    std::size_t entry_size;
    std::string error;
  };
  const Case cases[] = {
      {"25 characters", "OK\nABCDEFGHIJKLMNOPQRSTUVWXY\n", 32,
       "line 2: name longer than 24 characters: \"ABCDEFGHIJKLMNOPQRSTUVWXY\""},
      {"UTF-8 letter", "CAF\xC3\x89 RUN\n", 32,
       "line 1: character 0xC3 is not printable ASCII in \"CAF\xC3\x89 RUN\""},
      {"control character", "A\tB\n", 30,
       "line 1: character 0x09 is not printable ASCII in \"A\tB\""},
      {"101 names", too_many, 30, "line 101: more than 100 names"},
      {"unknown entry size", "A\n", 31, "entry size must be 32 (aerobic) or 30 (bodybuilding)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto built = build_master_list(c.text, c.entry_size);
    EXPECT_FALSE(built.ok());
    EXPECT_EQ(built.error, c.error);
    EXPECT_TRUE(built.bytes.empty());
  }
  // Exactly 24 characters and exactly 100 names are fine.
  EXPECT_TRUE(build_master_list("ABCDEFGHIJKLMNOPQRSTUVWX\n", 32).ok());
  // Cuts the text where the last name starts, leaving X1 to X100.
  too_many.resize(too_many.rfind("X101"));
  EXPECT_TRUE(build_master_list(too_many, 30).ok());
}

// The files the build places beside the program.
ByteVec read_built_file(const char* name) {
  const std::filesystem::path dir = testing::build_dir();
  std::ifstream in(dir / name, std::ios::binary);
  // ADD_FAILURE does not end the function; the empty result then fails the size assertion in
  // expect_master_list before any entry is sliced.
  if (!in) {
    ADD_FAILURE() << name << " is missing in " << dir << " (build the master_lists target)";
    return {};
  }
  return ByteVec(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void expect_master_list(const ByteVec& file, std::size_t entry_size, std::size_t at_least) {
  ASSERT_EQ(file.size(), 100 * entry_size);
  std::set<std::string> names;
  std::size_t used = 0;
  for (std::size_t i = 0; i < 100; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const ByteVec e = entry_bytes(file, entry_size, i);
    const ConstListEntry entry{std::span<const std::uint8_t>(e)};
    // Number 0 marks an unused entry, which must be zero throughout. Gaps are accepted, since a
    // used entry is numbered by its position, not by a running count.
    if (entry.master_no() == 0) {
      EXPECT_EQ(e, ByteVec(entry_size, 0));
      continue;
    }
    ++used;
    EXPECT_EQ(entry.master_no(), i + 1);
    EXPECT_EQ(entry.personal_no(), 0);
    const std::string name = entry.name();
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
    for (const char c : name) {
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  std::string_view(" -.'/&").find(c) != std::string_view::npos)
          << name;
    }
    // NUL after the name and in the reserved bytes.
    for (std::size_t b = 4 + name.size(); b < entry_size; ++b) EXPECT_EQ(e[b], 0);
  }
  EXPECT_GE(used, at_least);
  // The first entry must be in use, so a gap cannot open the list.
  EXPECT_EQ(ConstListEntry{std::span<const std::uint8_t>(file).subspan(0, entry_size)}.master_no(),
            1);
}

TEST(MasterListTest, BuiltAerobicList) {
  expect_master_list(read_built_file("famlist.dat"), 32, 60);
}

TEST(MasterListTest, BuiltBodybuildingList) {
  expect_master_list(read_built_file("fbmlist.dat"), 30, 90);
}

}  // namespace
}  // namespace norbix::store
