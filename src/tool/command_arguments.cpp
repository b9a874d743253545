#include "tool/command_arguments.h"

#include <getopt.h>

namespace norbix::tool {

namespace {

// getopt_long's codes: a long option of `known` (its place comes back in
// the index), --help and --version.
constexpr int kKnown = 0x100;
constexpr int kHelp = 0x101;
constexpr int kVersion = 0x102;

bool is_switch(const std::string& name, std::span<const OptionSpec> known) {
  if (name == "help" || name == "version") return true;
  for (const OptionSpec& o : known) {
    if (name == o.name) return !o.takes_value;
  }
  return false;
}

}  // namespace

records::Result<CommandArguments> split_arguments(const std::vector<std::string>& args,
                                                  std::span<const OptionSpec> known) {
  std::vector<option> table;
  for (const OptionSpec& o : known) {
    table.push_back({o.name, o.takes_value ? required_argument : no_argument, nullptr, kKnown});
  }
  table.push_back({"help", no_argument, nullptr, kHelp});
  table.push_back({"version", no_argument, nullptr, kVersion});
  table.push_back({nullptr, 0, nullptr, 0});

  // getopt_long wants argument 0 first and strings it may write to.
  std::vector<std::string> words = {"norbix-tool"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  CommandArguments a;
  auto add_option = [&a](const std::string& name, const std::string& value) {
    return a.options.emplace(name, value).second;
  };
  // 0, not 1: getopt starts afresh, forgetting any command line before.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int at = optind == 0 ? 1 : optind;  // the argument getopt_long reads now
    int index = -1;
    // "-": operands come back in their place as code 1, so nothing is
    // permuted whatever POSIXLY_CORRECT says; ":": a missing value is ':'.
    const int c = getopt_long(argc, argv.data(), "-:h", table.data(), &index);
    if (c == -1) {
      // Before the end only at "--", which ends no options here.
      if (at < argc) return records::Status::failure("unknown option '--'");
      return a;
    }
    if (c == 1) {
      if (a.command.empty()) {
        a.command = optarg;
      } else {
        a.operands.emplace_back(optarg);
      }
      continue;
    }
    const std::string& word = words[static_cast<std::size_t>(at)];
    if (word.compare(0, 2, "--") != 0) {
      // getopt_long reads "-hx" as -h then -x: only "-h" whole is the help.
      if (c == 'h' && word == "-h") {
        a.help = true;
        continue;
      }
      return records::Status::failure("unknown option '" + word + "'");
    }
    const std::size_t eq = word.find('=');
    const std::string name = word.substr(2, eq == std::string::npos ? eq : eq - 2);
    if (c == kHelp && name == "help") {
      a.help = true;
      continue;
    }
    if (c == kVersion && name == "version") {
      a.version = true;
      continue;
    }
    if (c == kKnown && name == table[static_cast<std::size_t>(index)].name) {
      if (!add_option(name, optarg != nullptr ? optarg : "")) {
        return records::Status::failure("option --" + name + " is given twice");
      }
      continue;
    }
    if (eq != std::string::npos && is_switch(name, known)) {
      return records::Status::failure("option --" + name + " takes no value");
    }
    // An unknown name, an abbreviation getopt_long would take for a known
    // one, or a known one without its value at the end: it takes the word
    // after '=' or the next argument, whatever getopt_long took.
    optind = at + 1;
    std::string value;
    if (eq != std::string::npos) {
      value = word.substr(eq + 1);
    } else if (optind < argc) {
      value = words[static_cast<std::size_t>(optind++)];
    } else {
      return records::Status::failure("option --" + name + " needs a value");
    }
    if (!add_option(name, value))
      return records::Status::failure("option --" + name + " is given twice");
  }
}

}  // namespace norbix::tool
