// The norbix-tool command line: subcommands, options, help and exit status.
//
//   norbix-tool [--dir DIR] export [--format csv|json] [--table NAME] [--output PATH]
//   norbix-tool [--dir DIR] check
//   norbix-tool demo DIR [--seed N] [--months N] [--end MM/DD/YY]
//   norbix-tool [--dir DIR] import FILE... [--exercise N] [--dry-run]
//   norbix-tool [--dir DIR] chart ... --output FILE.png|.pdf|.svg
//   norbix-tool --help | --version
//
// Exit status: 0 done (check: all sound), 1 failed (check: something is
// wrong), 2 a usage error.  Messages go to `err`, results to `out`.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "records/data_places.h"

namespace norbix::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct ToolEnvironment {
  // The directory of the running tool: the default data directory (as the
  // program's own), and where the master exercise lists are found.
  std::filesystem::path executable_dir;
  // The environment (NORBIX_DATA_DIR); null gives nothing.
  records::EnvLookup env;
  // Today's date as (month, day, four-digit year), for the commands whose
  // date is not given on the command line.
  std::function<void(int& month, int& day, int& year)> today;
};

// `args` are the arguments after argument 0.  Reads them with getopt_long,
// whose state is global: one call at a time.
int run_tool(const std::vector<std::string>& args, const ToolEnvironment& environment,
             std::ostream& out, std::ostream& err);

}  // namespace norbix::tool
