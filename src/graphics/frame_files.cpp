/*
 * Saves a page as the next numbered PNG in a directory. Each write scans the directory afresh for
 * the highest number, encodes the page in memory, writes a temporary file and renames it. No
 * counter is kept between calls, and a failure at any step returns with its error set and no path.
 */
#include "graphics/frame_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>

#include "graphics/frame_encode.h"

namespace norbix {
namespace {

constexpr std::string_view kPrefix = "norbix-";
constexpr std::string_view kSuffix = ".png";

// The number of a file named norbix-<digits>.png, or -1.
long frame_number(const std::string& name) {
  // The size test with <= demands at least one character between prefix and suffix.
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
    return -1;
  }
  const std::string digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // Nine digits fit even a 32-bit long, with room for the + 1 in write.
  if (digits.size() > 9) return -1;
  long n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

FrameFileResult FrameFiles::write(const PixelPage& page) const {
  namespace fs = std::filesystem;
  FrameFileResult result;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    result.error = ec.message();
    return result;
  }
  // Other names count as -1 and never beat this 0, so an empty directory starts at 1.
  long highest = 0;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    highest = std::max(highest, frame_number(it->path().filename().string()));
  }
  if (ec) {
    result.error = ec.message();
    return result;
  }

  const int width = std::max(640, page.width());
  const std::vector<std::uint8_t> png = encode_png(page, width, width * 3 / 4);
  if (png.empty()) {
    result.error = "the picture could not be encoded";
    return result;
  }
  char name[32];
  std::snprintf(name, sizeof name, "norbix-%04ld.png", highest + 1);
  const fs::path target = dir_ / name;
  // The name no longer ends in .png, so frame_number ignores a temporary file left behind.
  const fs::path temporary = dir_ / (std::string(name) + ".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so a late write failure shows in the test below.
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      result.error = "the file could not be written";
      return result;
    }
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    // The message is taken before remove overwrites ec.
    result.error = ec.message();
    fs::remove(temporary, ec);
    return result;
  }
  result.path = target;
  return result;
}

}  // namespace norbix
