/*
 * Wires a Program to the object's own terminal, kit and file system, which are declared before it
 * and so outlive it.
 */
#include "tool/tool_program.h"

namespace norbix::tool {

ToolProgram::ToolProgram(const std::filesystem::path& data_dir,
                         const std::filesystem::path& executable_dir)
    : terminal_(/*colours=*/true), kit_(terminal_), program_(std::make_unique<Program>(kit_)) {
  program_->files = &files_;
  program_->data_drive = kProgramDrive;
  program_->program_dir = data_dir;
  program_->executable_dir = executable_dir;
  program_->hilo_notice_off = 1;
}

}  // namespace norbix::tool
