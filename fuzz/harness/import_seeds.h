// Starting inputs of the import_readers target that are binary: a small
// FIT activity and a gzip-compressed GPX file, each behind the byte that
// picks its reader (3: FIT, 4: gzip).
#pragma once

#include <cstdint>
#include <vector>

namespace norbix::fuzz {

std::vector<std::uint8_t> import_fit_seed();
std::vector<std::uint8_t> import_gzip_seed();

}  // namespace norbix::fuzz
