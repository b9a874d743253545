// A Program for the command-line tool: the same program state the screens
// work on, on a headless terminal that no key ever reaches.
//
// The tool calls the program's own rules (entry checks, month figures, the
// entry-date selection, chart preparation), and they all take a Program.
// Here the kit draws into memory only.  A rule that would wait for a key
// (a pop-up after a failing file call, a notice box) finds the key script
// empty and throws KeysExhausted; the tool treats that as a failure of the
// operation, never as an answer.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/kit.h"
#include "platform/terminal_headless.h"
#include "records/file_system.h"
#include "shell/program.h"

namespace norbix::tool {

class ToolProgram {
 public:
  // Data drive 77 is `data_dir`; the master exercise lists that are not in
  // it are looked for in `executable_dir`, as the program does.  Record
  // notices are off: the tool enters values as they are.
  ToolProgram(const std::filesystem::path& data_dir, const std::filesystem::path& executable_dir);
  ToolProgram(const ToolProgram&) = delete;
  ToolProgram& operator=(const ToolProgram&) = delete;

  Program& program() { return *program_; }
  HeadlessTerminal& terminal() { return terminal_; }

 private:
  HeadlessTerminal terminal_;
  Kit kit_;
  PosixFileSystem files_;
  // Two data images: kept off the stack.
  std::unique_ptr<Program> program_;
};

}  // namespace norbix::tool
