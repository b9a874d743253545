/*
 * Cuts one fuzz input into several files at a separator and joins files back into such an input,
 * and holds the small helpers the targets use to read choices and state properties. The parts are
 * views into the input, so they are valid only while it is.
 */
#include "file_parts.h"

#include <string.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace norbix::fuzz {

std::vector<Part> split_parts(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<Part> parts(count);
  if (data == nullptr || count == 0) return parts;
  const std::uint8_t* at = data;
  const std::uint8_t* const end = data + size;
  for (std::size_t i = 0; i < count; ++i) {
    // memmem: the separator is looked for by libc, outside the coverage
    // instrumentation, which would otherwise trace every byte compared.
    const void* found = i + 1 == count ? nullptr
                                       : memmem(at, static_cast<std::size_t>(end - at),
                                                kPartSeparator.data(), kPartSeparator.size());
    const std::uint8_t* cut = found ? static_cast<const std::uint8_t*>(found) : end;
    parts[i] = std::span<const std::uint8_t>(at, static_cast<std::size_t>(cut - at));
    // cut equals end only when no separator was found, so the remaining parts stay missing. Input
    // that ends in a separator goes on instead, and its next part is present but empty.
    if (cut == end) break;
    at = cut + kPartSeparator.size();
  }
  return parts;
}

// split_parts undoes this only if no part itself contains the separator.
std::vector<std::uint8_t> join_parts(const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.insert(out.end(), kPartSeparator.begin(), kPartSeparator.end());
    out.insert(out.end(), parts[i].begin(), parts[i].end());
  }
  return out;
}

std::uint8_t part_byte(const Part& part, std::size_t i, std::uint8_t fallback) {
  return part && i < part->size() ? (*part)[i] : fallback;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

}  // namespace norbix::fuzz
