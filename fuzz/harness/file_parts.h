// The inputs of the fast fuzz targets: a few files side by side, cut at a
// separator line, so that a mutation inside one file changes that file
// only (no count in front that shifts every byte, no copies of one file
// standing for the others).
//
//   part 0 SEP part 1 SEP part 2 ...      SEP = kPartSeparator
//
// A part the input does not reach is missing; an empty part is a file of
// no bytes.  Bytes after the last part a target takes belong to that part.
// fuzz/parts.dict gives libFuzzer the separator, so that it can add and
// remove parts too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace norbix::fuzz {

inline constexpr std::string_view kPartSeparator = "\n--norbix-part--\n";

using Part = std::optional<std::span<const std::uint8_t>>;

// The first `count` parts of the input (views into it).
std::vector<Part> split_parts(const std::uint8_t* data, std::size_t size, std::size_t count);

// The inverse, for the seeds: the parts joined with the separator.
std::vector<std::uint8_t> join_parts(const std::vector<std::vector<std::uint8_t>>& parts);

// A byte of a part, or `fallback` past its end or for a missing part.
std::uint8_t part_byte(const Part& part, std::size_t i, std::uint8_t fallback = 0);

// Stops the run as a finding when `holds` is false: the property `what` of
// the code under test does not hold.  (abort, so that libFuzzer and the
// test suite both see it.)
void require(bool holds, const char* what);

}  // namespace norbix::fuzz
