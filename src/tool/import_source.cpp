#include "tool/import_source.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace norbix::tool {

namespace {

constexpr std::size_t kBlock = 1 << 20;
// What inflating hands over at a time.
constexpr std::size_t kInflated = 1 << 17;

std::string too_large(std::uint64_t largest) {
  return "it is larger than an import file can be (" + std::to_string(largest >> 20) + " MB)";
}

// Inflates gzip members one after the other, as gzip itself does.
class Inflater {
 public:
  Inflater() {
    ok_ = inflateInit2(&z_, 15 + 16) == Z_OK;
    out_.resize(kInflated);
  }
  ~Inflater() {
    if (ok_) inflateEnd(&z_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // `last`: no more input follows.  False with `why` on a fault; `stopped`
  // when `take` said stop.
  bool feed(std::string_view in, bool last, const std::function<bool(std::string_view)>& take,
            std::uint64_t largest, std::string& why, bool& stopped) {
    if (!ok_) {
      why = "there is not enough memory to inflate it";
      return false;
    }
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_.avail_in = static_cast<uInt>(in.size());
    while (z_.avail_in > 0 || (last && !ended_)) {
      if (ended_) {
        // Another member follows.
        if (inflateReset(&z_) != Z_OK) {
          why = "it is not a gzip file that inflates";
          return false;
        }
        ended_ = false;
      }
      z_.next_out = reinterpret_cast<Bytef*>(out_.data());
      z_.avail_out = static_cast<uInt>(out_.size());
      const int r = inflate(&z_, Z_NO_FLUSH);
      const std::size_t n = out_.size() - z_.avail_out;
      total_ += n;
      if (total_ > largest) {
        why = "it inflates to more than an import file can be (" + std::to_string(largest >> 20) +
              " MB)";
        return false;
      }
      if (n > 0 && !take(std::string_view(out_.data(), n))) {
        stopped = true;
        return true;
      }
      if (r == Z_STREAM_END) {
        ended_ = true;
        continue;
      }
      if (r == Z_BUF_ERROR && z_.avail_in == 0) {
        if (last) {
          why = "its gzip data is cut short";
          return false;
        }
        break;
      }
      if (r != Z_OK) {
        why = "its gzip data is damaged (" + std::string(z_.msg ? z_.msg : "inflate failed") + ")";
        return false;
      }
      if (last && z_.avail_in == 0 && n == 0) {
        why = "its gzip data is cut short";
        return false;
      }
    }
    return true;
  }

 private:
  z_stream z_{};
  bool ok_ = false;
  bool ended_ = false;
  std::uint64_t total_ = 0;
  std::vector<char> out_;
};

bool gzip_magic(std::string_view s) {
  return s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0x1f &&
         static_cast<unsigned char>(s[1]) == 0x8b;
}

}  // namespace

bool inflate_blocks(std::string_view bytes, const std::function<bool(std::string_view)>& take,
                    std::string& why, std::uint64_t largest) {
  Inflater inflater;
  bool stopped = false;
  return inflater.feed(bytes, true, take, largest, why, stopped);
}

bool read_import_blocks(const std::filesystem::path& path,
                        const std::function<bool(std::string_view)>& take, std::string& why,
                        bool* compressed, std::uint64_t largest) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = std::filesystem::exists(path, ec) ? "it is not a regular file" : "there is no such file";
    return false;
  }
  if (std::filesystem::file_size(path, ec) > largest) {
    why = too_large(largest);
    return false;
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
  if (!f) {
    why = "it cannot be opened";
    return false;
  }
  // One block for every file read, rather than a fresh megabyte each time.
  static thread_local std::vector<char> block(kBlock);
  std::unique_ptr<Inflater> inflater;
  bool first = true;
  std::uint64_t total = 0;
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), f.get());
    if (n < block.size() && std::ferror(f.get())) {
      why = "it cannot be read";
      return false;
    }
    const bool last = n < block.size();
    const std::string_view piece(block.data(), n);
    if (first) {
      first = false;
      if (gzip_magic(piece)) inflater = std::make_unique<Inflater>();
      if (compressed) *compressed = inflater != nullptr;
    }
    total += n;
    if (total > largest) {
      why = too_large(largest);
      return false;
    }
    if (inflater) {
      bool stopped = false;
      if (!inflater->feed(piece, last, take, largest, why, stopped)) return false;
      if (stopped) return true;
    } else if (n > 0 && !take(piece)) {
      return true;
    }
    if (last) return true;
  }
}

}  // namespace norbix::tool
