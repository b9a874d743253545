// Where the build put norbix, norbix-tool, the master lists and its helper
// programs: the directory NORBIX_BUILD_DIR names (ctest sets it), else the
// build tree the test program itself was built in, so that a test program
// also runs straight from the build tree (build-test/tests/store_tests).
#pragma once

#include <stdlib.h>

#include <filesystem>

#ifndef NORBIX_DEFAULT_BUILD_DIR
#error "NORBIX_DEFAULT_BUILD_DIR names the build tree (tests/CMakeLists.txt)"
#endif

namespace norbix::testing {

inline std::filesystem::path build_dir() {
  const char* dir = ::getenv("NORBIX_BUILD_DIR");
  if (dir != nullptr && *dir != '\0') return dir;
  return NORBIX_DEFAULT_BUILD_DIR;
}

}  // namespace norbix::testing
