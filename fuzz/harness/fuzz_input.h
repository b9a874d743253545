// What one fuzz input stands for, and the program it is run in.
//
// Layout of an input (every part may be short or missing):
//   bytes 0..1   k, the number of keys (little-endian, at most kMaxKeys)
//   next k       the key script, one byte a key (key_of_byte)
//   next         fty.dat, up to 50550 bytes
//   the rest     a monthly file, up to 60264 bytes: f1.dat as it is, and
//                f2.dat .. f4.dat with every byte xored with 1, 2, 3, so
//                that the four differ; its first 3200 and next 3000 bytes
//                are also famlist.dat and fbmlist.dat
// Files shorter than their layout are written short, as a damaged disk
// leaves them.
//
// The runs are the program's own readers on those files, headless: a key
// script that runs out, a program that ends (ProgramEnd) or a terminal that
// closes are all normal ends of a run.  Anything else (a crash, a
// sanitizer report, an exception of another kind) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/kit.h"
#include "records/file_system.h"
#include "shell/program.h"
#include "terminal/terminal_headless.h"

namespace norbix::fuzz {

inline constexpr std::size_t kMaxKeys = 2000;

struct FuzzInput {
  std::vector<Key> keys;
  std::vector<std::uint8_t> master;
  std::vector<std::uint8_t> monthly;
};

FuzzInput split_input(const std::uint8_t* data, std::size_t size);

// The inverse of split_input, for the starting corpus: keys as bytes.
std::vector<std::uint8_t> join_input(const std::vector<std::uint8_t>& key_bytes,
                                     const std::vector<std::uint8_t>& master,
                                     const std::vector<std::uint8_t>& monthly);

// A key of the kit for one script byte: 0x00..0x5E the printable
// characters 0x20..0x7E; 0x5F..0x7F the control and function keys (Enter,
// Esc, the F-keys, arrows, ...); 0x80..0xFF the CP437 characters of that
// byte.
Key key_of_byte(std::uint8_t b);
// The script byte of a key key_of_byte gives (for writing seeds); 0x5F
// (Enter) for a key it cannot give.
std::uint8_t byte_of_key(Key k);

// A headless terminal that closes (SIGHUP) when its script runs out, so
// that the save forced by a closed terminal is run too.
class ScriptTerminal : public HeadlessTerminal {
 public:
  Key read_key() override;
  std::optional<int> closed() const override { return closed_; }

 private:
  std::optional<int> closed_;
};

// The real file calls, without flushing to the disk: a fuzzer saves
// thousands of times a second, and a flush proves nothing about a reader.
class UnflushedFileSystem : public PosixFileSystem {
 public:
  int fsync(int) override { return 0; }
  int sync_directory(const std::filesystem::path&) override { return 0; }
};

// One program over the data directory of this fuzzing process, which
// holds the input's files.  Today is 03/05/91.
class FuzzProgram {
 public:
  explicit FuzzProgram(const FuzzInput& input);
  ~FuzzProgram();
  FuzzProgram(const FuzzProgram&) = delete;
  FuzzProgram& operator=(const FuzzProgram&) = delete;

  Program& program() { return *program_; }
  ScriptTerminal& terminal() { return terminal_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  ScriptTerminal terminal_;
  Kit kit_;
  UnflushedFileSystem files_;
  std::filesystem::path dir_;
  std::unique_ptr<Program> program_;
};

// Runs `body`, taking the normal ends of a run (see above) as its end; the
// terminal's closing goes through the program's save as main does it.
void run_guarded(FuzzProgram& fp, const std::function<void()>& body);

// The directory of this fuzzing process (made once, removed at exit).
const std::filesystem::path& fuzz_directory();

}  // namespace norbix::fuzz
