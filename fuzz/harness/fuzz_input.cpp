/*
 * Turns raw fuzz bytes into a key script and data files, and sets up a Program that runs on them
 * with a scripted terminal, a private directory and a fixed date. split_input cuts the bytes, the
 * FuzzProgram constructor queues the keys and writes the files, and run_guarded runs a body and
 * absorbs the expected ways for it to end. join_input and byte_of_key go the other way, for
 * building seeds.
 */
#include "fuzz_input.h"

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <string>
#include <system_error>

#include "shell/emergency_save.h"
#include "store/layout.h"

namespace norbix::fuzz {

namespace {

// The control and function keys, in the order of their script bytes from
// 0x5F; Enter and Esc come first as the ones most screens wait for.
constexpr std::array<Key, 33> kSpecialKeys = {
    keys::kEnter,     keys::kEsc,       keys::kF10,      keys::kTab,     keys::kShiftTab,
    keys::kBackspace, keys::kF1,        keys::kF2,       keys::kF3,      keys::kF4,
    keys::kF5,        keys::kF6,        keys::kF7,       keys::kF8,      keys::kF9,
    keys::kUp,        keys::kDown,      keys::kLeft,     keys::kRight,   keys::kPgUp,
    keys::kPgDn,      keys::kHome,      keys::kEnd,      keys::kIns,     keys::kDel,
    keys::kCtrlLeft,  keys::kCtrlRight, keys::kCtrlPgUp, keys::kCtrlF10, keys::kAltF1,
    keys::kAltF,      keys::kAltL,      keys::kAltH,
};
constexpr std::uint8_t kFirstSpecial = 0x5F;

void write_file(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
}

// Owns one temporary directory and removes it with its contents when destroyed. Copying is ruled
// out, as two owners would delete the same path.
class FuzzDirectory {
 public:
  FuzzDirectory() {
    char name[] = "/tmp/norbix-fuzz-XXXXXX";
    // mkdtemp writes the final name over the Xs, hence the writable array. On failure path_ stays
    // empty and the destructor removes nothing.
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~FuzzDirectory() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  FuzzDirectory(const FuzzDirectory&) = delete;
  FuzzDirectory& operator=(const FuzzDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

// Bytes 0x00..0x5E are printable characters (0x21 gives 0x41, 'A'), 0x5F..0x7F index the 33
// special keys, and higher bytes stand for themselves.
Key key_of_byte(std::uint8_t b) {
  if (b < kFirstSpecial) return static_cast<Key>(0x20 + b);
  if (b < 0x80)
    return kSpecialKeys[static_cast<std::size_t>(b - kFirstSpecial) % kSpecialKeys.size()];
  return b;
}

// A key that no byte stands for becomes the byte of Enter.
std::uint8_t byte_of_key(Key k) {
  if (k >= 0x20 && k < 0x20 + kFirstSpecial) return static_cast<std::uint8_t>(k - 0x20);
  if (k >= 0x80 && k <= 0xFF) return static_cast<std::uint8_t>(k);
  for (std::size_t i = 0; i < kSpecialKeys.size(); ++i) {
    if (kSpecialKeys[i] == k) return static_cast<std::uint8_t>(kFirstSpecial + i);
  }
  return kFirstSpecial;
}

// The layout is a two-byte key count, the keys, the master file, then the monthly file. Short
// input shortens or empties the later pieces, and bytes past the monthly file are ignored.
FuzzInput split_input(const std::uint8_t* data, std::size_t size) {
  FuzzInput in;
  std::size_t at = 0;
  auto take = [&](std::size_t n) {
    const std::size_t got = std::min(n, size - at);
    const std::uint8_t* from = data + at;
    at += got;
    return std::vector<std::uint8_t>(from, from + got);
  };
  const std::vector<std::uint8_t> count = take(2);
  // The count is little-endian: bytes 05 01 mean 261 keys. It is capped before the keys are taken,
  // so bytes beyond the cap fall to the master file.
  std::size_t k = count.size() == 2 ? (count[0] | (count[1] << 8)) : 0;
  k = std::min(k, kMaxKeys);
  for (const std::uint8_t b : take(k)) in.keys.push_back(key_of_byte(b));
  in.master = take(store::tysize);
  in.monthly = take(store::esize);
  return in;
}

std::vector<std::uint8_t> join_input(const std::vector<std::uint8_t>& key_bytes,
                                     const std::vector<std::uint8_t>& master,
                                     const std::vector<std::uint8_t>& monthly) {
  const std::size_t k = std::min(key_bytes.size(), kMaxKeys);
  // A master file shorter than its size would take the monthly bytes as
  // its own: seeds always carry the whole master part when they carry more
  // (zeros after the given bytes).
  const std::size_t master_size = monthly.empty() ? master.size() : store::tysize;
  const std::size_t master_given = std::min(master.size(), master_size);
  // Sized once and filled in place: growing the vector part by part makes
  // g++ 12 at -O3 report copies past its first two bytes that cannot happen.
  std::vector<std::uint8_t> out(2 + k + master_size + monthly.size(), 0);
  out[0] = static_cast<std::uint8_t>(k & 0xFF);
  out[1] = static_cast<std::uint8_t>(k >> 8);
  auto at = out.begin() + 2;
  at = std::copy_n(key_bytes.begin(), k, at);
  std::copy_n(master.begin(), master_given, at);
  // Moves on by the full master part, not by the bytes given, which leaves the zero padding in
  // between.
  at += static_cast<std::ptrdiff_t>(master_size);
  std::copy(monthly.begin(), monthly.end(), at);
  return out;
}

// An exhausted script acts as a hang-up. closed_ stays set, so each later call throws again.
Key ScriptTerminal::read_key() {
  if (!closed_ && keys_left() == 0) closed_ = SIGHUP;
  if (closed_) throw TerminalClosed(*closed_);
  return HeadlessTerminal::read_key();
}

// Created on first use and shared by all runs of the process; each FuzzProgram overwrites the
// files of the one before.
const std::filesystem::path& fuzz_directory() {
  static const FuzzDirectory dir;
  return dir.path();
}

FuzzProgram::FuzzProgram(const FuzzInput& input)
    : kit_(terminal_, false), dir_(fuzz_directory()), program_(std::make_unique<Program>(kit_)) {
  for (const Key k : input.keys) terminal_.push(k);
  write_file(dir_ / "fty.dat", input.master.data(), input.master.size());
  static const char* const kMonthly[] = {"f1.dat", "f2.dat", "f3.dat", "f4.dat"};
  std::vector<std::uint8_t> variant = input.monthly;
  for (int f = 0; f < 4; ++f) {
    for (std::size_t i = 0; i < variant.size(); ++i) {
      // Computed from the input each time, so the changes do not pile up: a byte 0x04 becomes 04,
      // 05, 06 and 07 in the four files.
      variant[i] = static_cast<std::uint8_t>(input.monthly[i] ^ f);
    }
    write_file(dir_ / kMonthly[f], variant.data(), variant.size());
  }
  // The monthly bytes are used again for the two lists, one after the other. fam never exceeds
  // their size, so the subtraction below cannot wrap.
  const std::size_t fam = std::min<std::size_t>(input.monthly.size(), store::famlist_size);
  write_file(dir_ / "famlist.dat", input.monthly.data(), fam);
  const std::size_t fbm = std::min<std::size_t>(input.monthly.size() - fam, store::fbmlist_size);
  write_file(dir_ / "fbmlist.dat", input.monthly.data() + fam, fbm);

  program_->files = &files_;
  program_->program_dir = dir_;
  program_->executable_dir = dir_;
  // A fixed date makes a run depend on its input alone. It agrees with the today fields below,
  // which hold the year as 91.
  program_->system_date = [](int& m, int& d, int& y) {
    m = 3;
    d = 5;
    y = 1991;
  };
  program_->today_text = "03/05/91";
  program_->today_month = 3;
  program_->today_day = 5;
  program_->today_year = 91;
  program_->sldatef = "03/05/91";
}

FuzzProgram::~FuzzProgram() = default;

// Other exceptions pass through and so count as findings.
void run_guarded(FuzzProgram& fp, const std::function<void()>& body) {
  try {
    body();
  } catch (const TerminalClosed& closed) {
    save_after_terminal_closed(fp.program(), closed);
  } catch (const ProgramEnd&) {
  } catch (const KeysExhausted&) {
  }
}

}  // namespace norbix::fuzz
