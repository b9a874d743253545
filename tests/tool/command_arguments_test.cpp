// How norbix-tool's arguments are taken apart: options in either form and
// in any place, switches, operands, and the faults that end the command
// line; then the same faults as the person sees them (message, status 2).
#include "tool/command_arguments.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

// The flag tells whether an option takes a value. help and version are not in the table, yet
// split_arguments knows them and reports them as flags of their own.
constexpr OptionSpec kKnown[] = {
    {"dir", true}, {"format", true}, {"output", true}, {"history", false}, {"dry-run", false}};

TEST(CommandArgumentsTest, SplitsOptionsOperandsAndSwitchesInAnyOrder) {
  // The two flags default to false, so only rows that ask for help or the version spell them out.
  struct Case {
    std::vector<std::string> args;
    std::string command;
    std::map<std::string, std::string> options;
    std::vector<std::string> operands;
    bool help = false;
    bool version = false;
  };
  // An empty value is still a value: "--dir=" stores dir with "", the same entry a switch gets, so
  // presence in the map is what marks an option as given. A lone "-" is an operand. --help may be
  // repeated, unlike the options that land in the map.
  const Case cases[] = {
      {{"--dir", "d", "export", "--format", "json"},
       "export",
       {{"dir", "d"}, {"format", "json"}},
       {}},
      {{"export", "--dir=d", "--format=json"}, "export", {{"dir", "d"}, {"format", "json"}}, {}},
      {{"import", "a.csv", "--dry-run", "b.gpx", "-"},
       "import",
       {{"dry-run", ""}},
       {"a.csv", "b.gpx", "-"}},
      // A value is the next argument whatever it looks like.
      {{"demo", "d", "--format", "-3", "--dir", "--help"},
       "demo",
       {{"format", "-3"}, {"dir", "--help"}},
       {"d"}},
      {{"--dir=", "check"}, "check", {{"dir", ""}}, {}},
      // Unknown names and abbreviations take a value; the command refuses them.
      {{"export", "--colour", "red", "--form", "csv", "--hist=no", "--dry", "x"},
       "export",
       {{"colour", "red"}, {"form", "csv"}, {"hist", "no"}, {"dry", "x"}},
       {}},
      {{"export", "-h"}, "export", {}, {}, true},
      {{"--help", "--version", "--help"}, "", {}, {}, true, true},
      {{}, "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const records::Result<CommandArguments> r = split_arguments(c.args, kKnown);
    // ASSERT and not EXPECT, because value() below is only meaningful on success; a failure here
    // ends the test and leaves the later rows unrun.
    ASSERT_TRUE(r.ok()) << r.reason();
    const CommandArguments& a = r.value();
    EXPECT_EQ(a.command, c.command);
    // The whole map is compared, so an option that was stored but not expected fails the row too.
    EXPECT_EQ(a.options, c.options);
    EXPECT_EQ(a.operands, c.operands);
    EXPECT_EQ(a.help, c.help);
    EXPECT_EQ(a.version, c.version);
  }
}

TEST(CommandArgumentsTest, TheFirstFaultEndsTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Repeats are caught across both forms and for unknown names as well. A cluster is refused as a
  // whole: "-hx" is quoted in full and does not count as -h followed by something unknown.
  const Case cases[] = {
      {{"export", "--format", "csv", "--format=json"}, "option --format is given twice"},
      {{"import", "a", "--dry-run", "--dry-run"}, "option --dry-run is given twice"},
      {{"export", "--colour", "a", "--colour", "b"}, "option --colour is given twice"},
      {{"export", "--output"}, "option --output needs a value"},
      {{"export", "--colour"}, "option --colour needs a value"},
      {{"export", "--history=no"}, "option --history takes no value"},
      {{"--help=1"}, "option --help takes no value"},
      {{"--version=yes"}, "option --version takes no value"},
      {{"export", "-x"}, "unknown option '-x'"},
      {{"export", "-hx"}, "unknown option '-hx'"},
      {{"-xh"}, "unknown option '-xh'"},
      {{"export", "--", "a"}, "unknown option '--'"},
      {{"export", "--"}, "unknown option '--'"},
      // The first of two faults is the one told.
      {{"-5", "--output"}, "unknown option '-5'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const records::Result<CommandArguments> r = split_arguments(c.args, kKnown);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.reason(), c.message);
    // getopt_long's state from a command line that ended half-way does not
    // reach the next one.
    const records::Result<CommandArguments> next = split_arguments({"check", "--dir", "d"}, kKnown);
    // The same good command line is split after every faulty row, so a row that leaves something
    // behind fails under its own trace.
    ASSERT_TRUE(next.ok()) << next.reason();
    EXPECT_EQ(next->options.at("dir"), "d");
  }
}

TEST(CommandArgumentsTest, UsageErrorsOfTheWholeCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // These rows run the whole tool, where each command also checks the names it was given. The
  // command is judged before its options: "frob --colour red" complains of frob, not of --colour.
  // An option that one command accepts is still unknown to another, as --dry-run is to demo.
  const Case cases[] = {
      {{}, "no command given"},
      {{"--dir", "d"}, "no command given"},
      {{"frob", "--colour", "red"}, "unknown command 'frob'"},
      {{"export", "--colour", "red"}, "unknown option --colour for export"},
      {{"export", "--form", "json"}, "unknown option --form for export"},
      {{"check", "--format", "csv"}, "unknown option --format for check"},
      {{"demo", "d", "--dry-run"}, "unknown option --dry-run for demo"},
      {{"chart", "--history"}, "unknown option --history for chart"},
      {{"import", "a.csv", "--dry-run=yes"}, "option --dry-run takes no value"},
      {{"--dir", "d", "--dir", "e", "check"}, "option --dir is given twice"},
      {{"check", "--dir"}, "option --dir needs a value"},
      {{"check", "-hx"}, "unknown option '-hx'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The full text of stderr is compared, so a second message or a missing hint fails.
    EXPECT_EQ(r.err, "norbix-tool: " + c.message + " (try norbix-tool --help)\n");
  }
}

// Help wins over faults that would otherwise give status 2: the unknown option --colour and the
// unknown command frob both end in status 0 here.
TEST(CommandArgumentsTest, HelpAndVersionFromAnyPlace) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"help"}, {"export", "--colour", "red", "--help"}, {"-h", "frob"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix test and the
    // rest of the help text may change freely.
    EXPECT_EQ(r.out.rfind("Usage: norbix-tool [--dir DIR] COMMAND [OPTIONS]\n", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
  }
  const ToolRun r = run_tool({"check", "--version"});
  EXPECT_EQ(r.status, 0);
  // The std::string at the front makes + join text; two plain literals cannot be added.
  EXPECT_EQ(r.out, std::string("norbix-tool ") + NORBIX_VERSION + "\n");
}

}  // namespace
}  // namespace norbix::tool::testing
