#include "shell/emergency_save.h"

#include <signal.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/entry_date.h"
#include "shell/file_access.h"
#include "store/data_file_names.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

constexpr const char* kMasterFile = store::kMasterFileName;

// True when the file was written.  A failure's pop-up waits for a key on
// the closed terminal, which throws: the step is given up there.  A save
// passed over is no save either (then no fty.dat follows a monthly file).
bool write_quietly(Program& program, const std::string& name, std::span<const std::uint8_t> bytes,
                   const char* message) {
  try {
    switch (save_data_file(program, name, bytes, program.data_drive, message)) {
      case SaveAnswer::kSaved:
      case SaveAnswer::kSavedNotClosed:
        return true;
      case SaveAnswer::kPassed:
      case SaveAnswer::kGaveUp:
        break;
    }
    return false;
  } catch (const TerminalClosed&) {
    return false;
  }
}

std::string reason(int signal) {
  switch (signal) {
    case 0:
      return "the terminal was lost";
    case SIGHUP:
      return "ended by SIGHUP";
    case SIGTERM:
      return "ended by SIGTERM";
    case SIGINT:
      return "ended by SIGINT";
    case SIGQUIT:
      return "ended by SIGQUIT";
    default:
      return "ended by signal " + std::to_string(signal);
  }
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += " and ";
    out += n;
  }
  return out;
}

}  // namespace

int save_after_terminal_closed(Program& program, const TerminalClosed& closed) {
  std::vector<std::string> saved;
  std::vector<std::string> failed;
  bool master_wanted = program.actfile != kNoFile || program.master_dirty != 0;

  if (program.master_unsettled) {
    master_wanted = false;
  } else if ((program.monthly_in_entry || program.monthly_unsaved) && program.actfile != kNoFile) {
    // An unsaved month gets its save at last, with fty.dat, which counts
    // its days: one change, so that a second signal or a full disk never
    // leaves one without the other.  A name list that names no monthly file
    // is never used as a path.
    const std::optional<std::string> name =
        program.actfile >= 0
            ? store::monthly_file_name(program.pty, static_cast<std::size_t>(program.actfile))
            : std::nullopt;
    const records::CommitChange commit = [&program](const records::FileChange& change) {
      try {
        return commit_change(program, program.data_drive, change,
                             "Problem is with the Monthly Data File.");
      } catch (const TerminalClosed&) {
        return records::ChangeAnswer::kGaveUp;
      }
    };
    if (name &&
        records::save_entry_change(program.pty, program.pte, program.actfile, program.sldatef,
                                   commit) == records::SaveResult::kSaved) {
      saved.push_back(*name);
      saved.push_back(kMasterFile);
      program.monthly_unsaved = false;
      program.master_dirty = 0;
    } else {
      failed.push_back(name ? *name : std::string("the monthly file"));
    }
    master_wanted = false;
  }
  if (master_wanted) {
    if (write_quietly(program, kMasterFile, program.pty.bytes,
                      "Problem is with the Master Data File.")) {
      saved.push_back(kMasterFile);
      program.master_dirty = 0;
    } else {
      failed.push_back(kMasterFile);
    }
  }

  std::string line = "norbix: " + reason(closed.signal());
  if (saved.empty() && failed.empty()) line += "; nothing needed saving";
  if (!saved.empty()) line += "; saved " + joined(saved);
  if (!failed.empty()) {
    line += "; could not save " + joined(failed) + " (the file on the disk is as it was)";
  }
  if (program.master_unsettled) line += "; the files were being rebuilt and were left as they are";
  program.deferred_stderr += line + "\n";
  program.monthly_in_entry = false;
  return closed.signal() == 0 ? 1 : 128 + closed.signal();
}

}  // namespace norbix
