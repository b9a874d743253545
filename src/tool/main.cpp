// norbix-tool: the command-line companion of norbix (export, check, demo
// data, charts to files).  Everything it does is in the tool library; this
// file only hands it the arguments, the environment and today's date.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "records/data_places.h"
#include "tool/command_line.h"

int main(int argc, char** argv) {
  norbix::tool::ToolEnvironment environment;
  environment.executable_dir = norbix::records::executable_directory(argc > 0 ? argv[0] : nullptr);
  environment.env = [](const char* name) -> const char* { return std::getenv(name); };
  environment.today = [](int& month, int& day, int& year) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    month = local.tm_mon + 1;
    day = local.tm_mday;
    year = local.tm_year + 1900;
  };
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return norbix::tool::run_tool(args, environment, std::cout, std::cerr);
}
