// The bytes of an import file, read in large blocks (a megabyte at a
// time), and inflated on the way when the file is gzip-compressed (by its
// first two bytes, 1f 8b, whatever its name: .fit.gz, .gpx.gz, .tcx.gz,
// .csv.gz).  Neither the file nor what it inflates to may be larger than
// kLargestImport: a file that inflates without end is refused part way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "records/status.h"

namespace norbix::tool {

// Larger than any activity a watch records in a day.
inline constexpr std::uint64_t kLargestImport = 256ull << 20;

// Hands the file's bytes to `take` block by block (inflated when it is
// gzip-compressed), in order; `take` returns false to stop early, which is
// no failure.  A failure, with the reason, when the file cannot be read, is
// damaged (gzip), or is larger than `largest`.  `compressed` tells whether
// it was.
records::Status read_import_blocks(const std::filesystem::path& path,
                                   const std::function<bool(std::string_view block)>& take,
                                   bool* compressed = nullptr,
                                   std::uint64_t largest = kLargestImport);

// The same for bytes in memory (the fuzz target's gzip input).
records::Status inflate_blocks(std::string_view bytes,
                               const std::function<bool(std::string_view block)>& take,
                               std::uint64_t largest = kLargestImport);

}  // namespace norbix::tool
