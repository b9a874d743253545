// Pictures of the graphics modes written as PNG files into one directory:
// for print-outs, for terminals that cannot show pixels, and for tests.
//
// Files are named norbix-0001.png, norbix-0002.png, ..., each number one
// above the highest already in the directory, so that pictures of earlier
// runs are never overwritten.  A picture is written to a temporary file in
// the directory first and renamed into place, so a file of that name is
// always a whole picture.
#pragma once

#include <filesystem>
#include <string>

#include "screen/pixel_page.h"

namespace norbix {

struct FrameFileResult {
  std::filesystem::path path;  // set when the picture was written
  std::string error;           // why it was not, otherwise
  bool ok() const { return error.empty(); }
};

class FrameFiles {
 public:
  // The directory is created (with its parents) on the first write.
  explicit FrameFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }

  // Writes the page as the monitor showed it: at least 640 pixels wide and
  // in the 4:3 shape of the screen (640 x 480 for the 640-pixel modes), so
  // that circles stay round.
  FrameFileResult write(const PixelPage& page) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace norbix
