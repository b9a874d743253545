// norbix-tool's arguments taken apart by glibc's getopt_long: the command
// word, the options by name and the operands, in any order.
//
// An option is `--name value` or `--name=value`; a switch (`takes_value`
// false) stands alone.  A name is matched whole, never as an abbreviation.
// A `--name` that is not among the known options still takes a value, so
// that the command can say which of its options it is not; "-h" is the
// help, and any other argument that starts with "-" (but "-" itself, an
// operand) is an unknown option.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "records/status.h"

namespace norbix::tool {

struct OptionSpec {
  const char* name;  // without the leading "--"
  bool takes_value;
};

struct CommandArguments {
  std::string command;                         // the first operand; empty when there is none
  std::map<std::string, std::string> options;  // by name; a switch's value is ""
  std::vector<std::string> operands;           // the operands after the command
  bool help = false;                           // -h or --help
  bool version = false;                        // --version
};

// `args` are the arguments after argument 0; `known` the options there are
// (--help and --version are known always).  The first fault ends it: an
// option given twice, a value missing at the end, a value given to a
// switch, an unknown "-" argument.  A failure's reason is the usage
// error, shown as "norbix-tool: REASON (try norbix-tool --help)" with exit
// status 2.
//
// getopt_long keeps its state in globals (optind, opterr): not for more
// than one thread at a time.
records::Result<CommandArguments> split_arguments(const std::vector<std::string>& args,
                                                  std::span<const OptionSpec> known);

}  // namespace norbix::tool
