/*
 * Feeds a file's contents to a callback in pieces, inflating them when the first two bytes are
 * those of gzip. read_import_blocks either passes each piece straight on or runs it through an
 * Inflater, which keeps zlib's state from one piece to the next; inflate_blocks uses the same
 * class on bytes already in memory. The size limit is applied both to the bytes read from a file
 * and to the bytes inflated. A callback that returns false ends the work with a success status.
 */
#include "tool/import_source.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace norbix::tool {

using records::Status;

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
    // 15 is zlib's largest window, and the added 16 makes it expect a gzip wrapper. A failed start
    // is remembered in ok_ and reported by feed, since a constructor has no status to return.
    ok_ = inflateInit2(&z_, 15 + 16) == Z_OK;
    out_.resize(kInflated);
  }
  ~Inflater() {
    if (ok_) inflateEnd(&z_);
  }
  // zlib's internal state belongs to this one z_stream; a copy would end it twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // `last`: no more input follows.  A failure on a fault; `stopped` when
  // `take` said stop.
  Status feed(std::string_view in, bool last, const std::function<bool(std::string_view)>& take,
              std::uint64_t largest, bool& stopped) {
    if (!ok_) {
      return Status::failure("there is not enough memory to inflate it");
    }
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_.avail_in = static_cast<uInt>(in.size());
    // On the last piece the loop goes on without input until the member has ended, either to drain
    // output that did not fit in out_ or to find that the data is cut short. On an earlier piece,
    // output still held back by zlib comes out in the next feed.
    while (z_.avail_in > 0 || (last && !ended_)) {
      if (ended_) {
        // Another member follows.
        if (inflateReset(&z_) != Z_OK) {
          return Status::failure("it is not a gzip file that inflates");
        }
        ended_ = false;
      }
      z_.next_out = reinterpret_cast<Bytef*>(out_.data());
      z_.avail_out = static_cast<uInt>(out_.size());
      const int r = inflate(&z_, Z_NO_FLUSH);
      const std::size_t n = out_.size() - z_.avail_out;
      total_ += n;
      // Checked before `take` is called, so the piece that crosses the limit is not handed on, and
      // a small file that inflates hugely stops within one output buffer of the limit.
      if (total_ > largest) {
        return Status::failure("it inflates to more than an import file can be (" +
                               std::to_string(largest >> 20) + " MB)");
      }
      if (n > 0 && !take(std::string_view(out_.data(), n))) {
        stopped = true;
        return Status();
      }
      if (r == Z_STREAM_END) {
        // The member's last output has been handed over above. Any bytes left are now read as the
        // start of another member; with none left, the loop ends.
        ended_ = true;
        continue;
      }
      // Z_BUF_ERROR means only that inflate could make no progress. With the input used up, that
      // is a wait for the next piece, or a cut file when none follows.
      if (r == Z_BUF_ERROR && z_.avail_in == 0) {
        if (last) {
          return Status::failure("its gzip data is cut short");
        }
        break;
      }
      if (r != Z_OK) {
        return Status::failure("its gzip data is damaged (" +
                               std::string(z_.msg ? z_.msg : "inflate failed") + ")");
      }
      if (last && z_.avail_in == 0 && n == 0) {
        return Status::failure("its gzip data is cut short");
      }
    }
    return Status();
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

Status inflate_blocks(std::string_view bytes, const std::function<bool(std::string_view)>& take,
                      std::uint64_t largest) {
  Inflater inflater;
  bool stopped = false;
  return inflater.feed(bytes, true, take, largest, stopped);
}

Status read_import_blocks(const std::filesystem::path& path,
                          const std::function<bool(std::string_view)>& take, bool* compressed,
                          std::uint64_t largest) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    return Status::failure(std::filesystem::exists(path, ec) ? "it is not a regular file"
                                                             : "there is no such file");
  }
  if (std::filesystem::file_size(path, ec) > largest) {
    return Status::failure(too_large(largest));
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
  if (!f) {
    return Status::failure("it cannot be opened");
  }
  // One block for every file read, rather than a fresh megabyte each time.
  static thread_local std::vector<char> block(kBlock);
  std::unique_ptr<Inflater> inflater;
  bool first = true;
  std::uint64_t total = 0;
  for (;;) {
    // Each piece is a view into a buffer shared by the whole thread and overwritten by the next
    // read. `take` must copy what it wants to keep, and must not read another import file on the
    // same thread.
    const std::size_t n = std::fread(block.data(), 1, block.size(), f.get());
    if (n < block.size() && std::ferror(f.get())) {
      return Status::failure("it cannot be read");
    }
    // Once an error is ruled out, a short read means the end. A file of exactly one megabyte gives
    // a full block and then an empty one marked last, which tells the Inflater that nothing
    // follows.
    const bool last = n < block.size();
    const std::string_view piece(block.data(), n);
    if (first) {
      first = false;
      if (gzip_magic(piece)) inflater = std::make_unique<Inflater>();
      if (compressed) *compressed = inflater != nullptr;
    }
    total += n;
    // The bytes are counted again here because the file may have grown since its size was asked
    // for.
    if (total > largest) {
      return Status::failure(too_large(largest));
    }
    if (inflater) {
      bool stopped = false;
      if (Status fed = inflater->feed(piece, last, take, largest, stopped); !fed.ok()) return fed;
      if (stopped) return Status();
    } else if (n > 0 && !take(piece)) {
      return Status();
    }
    if (last) return Status();
  }
}

}  // namespace norbix::tool
