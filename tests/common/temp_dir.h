// A fresh directory for one test: norbix-<tag>-XXXXXX in the system's
// temporary directory (TMPDIR when it is set, else /tmp), made with mkdtemp
// so that parallel tests never share one, and removed with everything in it
// when the object goes.  path() is empty when it could not be made; a test
// that needs the directory checks that first.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace norbix::testing {

class TempDir {
 public:
  explicit TempDir(std::string_view tag = "test") {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string name = (base / ("norbix-" + std::string(tag) + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace norbix::testing
