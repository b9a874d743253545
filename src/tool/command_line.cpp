#include "tool/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "records/data_directory.h"
#include "store/dates.h"
#include "tool/chart_command.h"
#include "tool/check.h"
#include "tool/csv_writer.h"
#include "tool/data_set.h"
#include "tool/demo.h"
#include "tool/import_command.h"
#include "tool/export.h"
#include "tool/json_writer.h"
#include "tool/years.h"

namespace norbix::tool {

namespace {

constexpr const char* kUsage =
    "Usage: norbix-tool [--dir DIR] COMMAND [OPTIONS]\n"
    "\n"
    "The companion of norbix, the fitness log: it reads the data files (fty.dat,\n"
    "f1.dat .. f4.dat) and never writes them, except that demo creates new ones\n"
    "and import enters data into them.\n"
    "\n"
    "Commands:\n"
    "  export [--format csv|json] [--table NAME] [--output PATH] [--history]\n"
    "      All recorded data: CSV files, one per table, into the directory\n"
    "      --output; one table (--table) as CSV to standard output or --output;\n"
    "      or everything as one JSON document (--format json) to standard output\n"
    "      or --output.  Tables: user, physical, aerobic, bodybuilding,\n"
    "      monthly_physical, monthly_aerobic, monthly_bodybuilding, marks, lists,\n"
    "      charts.  --history: the daily tables hold the months kept in history/\n"
    "      too, before the four active months.\n"
    "  check\n"
    "      Reads every data file and tells in plain sentences what is wrong.\n"
    "      Exit status 0 when all is sound, 1 when something is wrong.\n"
    "  demo DIR [--seed N] [--months N] [--end MM/DD/YY]\n"
    "      Creates data files in the empty directory DIR and fills them with N\n"
    "      months (1..24, default 12) of training data ending on the end date\n"
    "      (default today), entered through norbix's own entry rules.  The same\n"
    "      seed (default 1), months and end date give the same files.\n"
    "  import FILE... [--exercise N] [--dry-run]\n"
    "      Enters CSV tables as export writes them (physical, aerobic,\n"
    "      bodybuilding; empty cells leave a value as it is) and GPX or TCX\n"
    "      activity files (one aerobic session per activity, for the personal\n"
    "      aerobic exercise N, or the one that fits a TCX activity's sport)\n"
    "      through norbix's own rules.  Prints each value that changes;\n"
    "      --dry-run writes nothing.  A file with a bad row is refused whole.\n"
    "  chart --chart N --period P [--style S] --output FILE [chart options]\n"
    "  chart --pie Q --period P [--slices N] --output FILE [chart options]\n"
    "      Draws one chart as norbix draws it, into FILE: PNG, PDF or SVG by its\n"
    "      extension.  N is the chart number 1..50; P is monthly-avg, monthly-tot,\n"
    "      30-days or 60-days; S is side-by-side (default), stacked or line.\n"
    "      Pies: Q is calories or wxr; P is 30-days or last-year; N slices 1..15\n"
    "      (default 15).  Chart options: --size WIDTHxHEIGHT (pixels, default\n"
    "      640x480, the shape of the screen), --scheme 0..4 (colour scheme,\n"
    "      default 0), --pattern 0..3 (fill patterns and exploded slices,\n"
    "      default 0), --today MM/DD/YY (the date the charts count up to,\n"
    "      default today).\n"
    "\n"
    "Options:\n"
    "  --dir DIR    the data directory; by default the one norbix uses: the\n"
    "               directory NORBIX_DATA_DIR names, else the directory of the\n"
    "               programs when it holds fty.dat, else $XDG_DATA_HOME/norbix\n"
    "               (~/.local/share/norbix).\n"
    "  -h, --help   this text\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 done, 1 failed (check: something is wrong), 2 a usage error.\n";

// A usage error: the message and the status.
struct Usage {
  std::string message;
};

struct Parsed {
  std::string command;
  std::map<std::string, std::string> options;  // without the leading "--"
  std::vector<std::string> operands;
  bool help = false;
  bool version = false;
};

std::optional<Usage> parse(const std::vector<std::string>& args, Parsed& p) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      p.help = true;
      continue;
    }
    if (a == "--version") {
      p.version = true;
      continue;
    }
    // The options that are switches, without a value.
    if (a == "--dry-run" || a == "--history") {
      const std::string name = a.substr(2);
      if (p.options.count(name) != 0) return Usage{"option " + a + " is given twice"};
      p.options[name] = "";
      continue;
    }
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      std::string name = a.substr(2);
      std::string value;
      const std::size_t eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return Usage{"option --" + name + " needs a value"};
      }
      if (p.options.count(name) != 0) return Usage{"option --" + name + " is given twice"};
      p.options[name] = value;
      continue;
    }
    if (a.size() > 1 && a[0] == '-') return Usage{"unknown option '" + a + "'"};
    if (p.command.empty()) {
      p.command = a;
    } else {
      p.operands.push_back(a);
    }
  }
  return std::nullopt;
}

std::optional<Usage> only_options(const Parsed& p, std::set<std::string> allowed) {
  allowed.insert("dir");
  for (const auto& [name, value] : p.options) {
    if (allowed.count(name) == 0) return Usage{"unknown option --" + name + " for " + p.command};
  }
  return std::nullopt;
}

const std::string* option(const Parsed& p, const std::string& name) {
  const auto it = p.options.find(name);
  return it == p.options.end() ? nullptr : &it->second;
}

// A whole number in [lo, hi].
std::optional<long long> number_in(const std::string& text, long long lo, long long hi) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::string today_text(const ToolEnvironment& environment) {
  int month = 1, day = 1, year = 2000;
  if (environment.today) environment.today(month, day, year);
  return store::format_date(month, day, ((year % 100) + 100) % 100);
}

std::filesystem::path data_dir(const Parsed& p, const ToolEnvironment& environment) {
  if (const std::string* dir = option(p, "dir")) return *dir;
  // Where norbix looks for "1. Current Drive\Path".
  return records::program_data_directory(environment.executable_dir, environment.env);
}

bool is_protected(const std::filesystem::path& path) {
  return records::is_data_file_name(path.filename().string());
}

// A command that cannot go on: its message for standard error (after
// "norbix-tool: COMMAND: ") and exit status 1.
struct Failure {
  std::string message;
};

// The data directory, when it is one.  A directory that is not there is one
// failure, not a missing file for each data file it should hold.
std::filesystem::path existing_data_dir(const Parsed& p, const ToolEnvironment& environment) {
  const std::filesystem::path dir = data_dir(p, environment);
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT) throw Failure{"the data directory " + dir.string() + " does not exist"};
    throw Failure{"cannot open the data directory " + dir.string() + ": " + std::strerror(errno)};
  }
  if (!S_ISDIR(st.st_mode)) {
    throw Failure{"the data directory " + dir.string() + " is not a directory"};
  }
  return dir;
}

// Fails, naming the cause the system gives (a read-only file system, a
// directory that is not there), unless files can be made in `dir`.
void check_writable_dir(const std::filesystem::path& dir, const std::string& what) {
  const std::filesystem::path d = dir.empty() ? std::filesystem::path(".") : dir;
  if (::access(d.c_str(), W_OK | X_OK) != 0) {
    throw Failure{"cannot write " + what + ": " + std::strerror(errno)};
  }
}

// The same for the directory an output file goes into.
void check_writable_file(const std::filesystem::path& file) {
  check_writable_dir(file.parent_path(), file.string());
}

// ---- export ----

int run_export(const Parsed& p, const ToolEnvironment& environment, std::ostream& out,
               std::ostream& err) {
  if (auto u = only_options(p, {"format", "table", "output", "history"})) throw *u;
  if (!p.operands.empty()) throw Usage{"export takes no operand '" + p.operands.front() + "'"};
  const std::string format = option(p, "format") ? *option(p, "format") : "csv";
  if (format != "csv" && format != "json") {
    throw Usage{"--format is csv or json, not '" + format + "'"};
  }
  const std::string* table_name = option(p, "table");
  const std::string* output = option(p, "output");
  const auto& names = export_table_names();
  if (table_name != nullptr) {
    if (format == "json") throw Usage{"--table is for CSV; JSON holds every table"};
    if (std::find(names.begin(), names.end(), *table_name) == names.end()) {
      std::string list;
      for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
      throw Usage{"there is no table '" + *table_name + "'; the tables are " + list};
    }
  }
  if (format == "csv" && table_name == nullptr && output == nullptr) {
    throw Usage{"CSV of every table needs --output DIR (or choose one table with --table)"};
  }
  const bool to_directory = format == "csv" && table_name == nullptr;
  if (output != nullptr && !to_directory && is_protected(*output)) {
    throw Usage{"will not write over the data file " + *output};
  }

  const std::filesystem::path dir = existing_data_dir(p, environment);
  if (output != nullptr && !to_directory) check_writable_file(*output);
  const std::unique_ptr<DataSet> data = load_data_set(dir, environment.executable_dir);
  if (option(p, "history") != nullptr) load_history(*data);
  if (!data->master.present) {
    err << "norbix-tool: export: " << data->master.path.string()
        << " cannot be read: " << data->master.error << ".\n";
    return kExitFailed;
  }
  if (to_directory) {
    std::error_code ec;
    std::filesystem::create_directories(*output, ec);
    if (ec) throw Failure{"cannot create the directory " + *output + ": " + ec.message()};
    check_writable_dir(*output, *output);
  }
  std::vector<std::string> notes;
  const std::vector<Table> tables = export_tables(*data, notes);
  for (const std::string& note : notes) err << "norbix-tool: export: " << note << '\n';

  auto write_to = [&](const std::filesystem::path& path, auto&& write) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) write(file);
    if (!file || !file.flush()) {
      err << "norbix-tool: export: cannot write " << path.string() << ": " << std::strerror(errno)
          << '\n';
      return false;
    }
    return true;
  };

  if (to_directory) {
    for (const Table& t : tables) {
      if (!write_to(std::filesystem::path(*output) / (t.name + ".csv"),
                    [&](std::ostream& o) { write_csv(o, t); })) {
        return kExitFailed;
      }
    }
    return kExitOk;
  }
  auto emit = [&](std::ostream& o) {
    if (format == "json") {
      write_json(o, tables);
    } else {
      const auto it = std::find_if(tables.begin(), tables.end(),
                                   [&](const Table& t) { return t.name == *table_name; });
      write_csv(o, *it);
    }
  };
  if (output == nullptr) {
    emit(out);
    return kExitOk;
  }
  return write_to(*output, emit) ? kExitOk : kExitFailed;
}

// ---- check ----

int run_check(const Parsed& p, const ToolEnvironment& environment, std::ostream& out) {
  if (auto u = only_options(p, {})) throw *u;
  if (!p.operands.empty()) throw Usage{"check takes no operand '" + p.operands.front() + "'"};
  const std::filesystem::path dir = existing_data_dir(p, environment);
  const std::unique_ptr<DataSet> data = load_data_set(dir, environment.executable_dir);
  load_history(*data);
  const CheckResult result = check_data_set(*data);
  for (const std::string& sentence : result.sentences) out << sentence << '\n';
  if (result.sound()) {
    out << "All data files in " << dir.string() << " are sound.\n";
    return kExitOk;
  }
  out << (result.problems == 1 ? "1 problem" : std::to_string(result.problems) + " problems")
      << " found in " << dir.string() << ".\n";
  return kExitFailed;
}

// ---- import ----

int run_import_command(const Parsed& p, const ToolEnvironment& environment, std::ostream& out,
                       std::ostream& err) {
  if (auto u = only_options(p, {"dir", "exercise", "dry-run"})) throw *u;
  if (p.operands.empty()) throw Usage{"import needs at least one FILE"};
  ImportOptions o;
  for (const std::string& f : p.operands) o.files.emplace_back(f);
  if (const std::string* n = option(p, "exercise")) {
    const std::optional<long long> v = number_in(*n, 1, 15);
    if (!v) throw Usage{"--exercise is an aerobic exercise's number 1 to 15, not '" + *n + "'"};
    o.exercise = static_cast<int>(*v);
  }
  o.dry_run = option(p, "dry-run") != nullptr;
  return import_into(data_dir(p, environment), o, out, err);
}

// ---- demo ----

int demo(const Parsed& p, const ToolEnvironment& environment, std::ostream& out,
         std::ostream& err) {
  if (auto u = only_options(p, {"seed", "months", "end"})) throw *u;
  if (option(p, "dir")) throw Usage{"demo takes its directory as DIR, not --dir"};
  if (p.operands.size() != 1) throw Usage{"demo needs one directory: norbix-tool demo DIR"};
  DemoOptions o;
  o.dir = p.operands.front();
  o.executable_dir = environment.executable_dir;
  if (const std::string* seed = option(p, "seed")) {
    const auto v = number_in(*seed, 0, 999999999999999999LL);
    if (!v) throw Usage{"--seed is a whole number, not '" + *seed + "'"};
    o.seed = static_cast<std::uint64_t>(*v);
  }
  if (const std::string* months = option(p, "months")) {
    const auto v = number_in(*months, 1, 24);
    if (!v) throw Usage{"--months is 1 to 24, not '" + *months + "'"};
    o.months = static_cast<int>(*v);
  }
  o.end_date = option(p, "end") ? *option(p, "end") : today_text(environment);
  if (!is_calendar_date(o.end_date))
    throw Usage{"--end is a date MM/DD/YY, not '" + o.end_date + "'"};
  // A directory that is not there yet is made by the demo, which says why
  // when it cannot be.
  std::error_code ec;
  if (std::filesystem::is_directory(o.dir, ec)) check_writable_dir(o.dir, o.dir.string());
  return run_demo(o, out, err);
}

// ---- chart ----

int chart(const Parsed& p, const ToolEnvironment& environment, std::ostream& out,
          std::ostream& err) {
  if (auto u = only_options(p, {"output", "size", "chart", "period", "style", "pie", "slices",
                                "scheme", "pattern", "today"})) {
    throw *u;
  }
  if (!p.operands.empty()) throw Usage{"chart takes no operand '" + p.operands.front() + "'"};
  ChartOptions o;
  o.executable_dir = environment.executable_dir;
  const std::string* output = option(p, "output");
  if (output == nullptr) throw Usage{"chart needs --output FILE (.png, .pdf or .svg)"};
  o.output = *output;
  std::string ext = o.output.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext != ".png" && ext != ".pdf" && ext != ".svg") {
    throw Usage{"--output must end in .png, .pdf or .svg"};
  }
  if (is_protected(o.output)) throw Usage{"will not write over the data file " + *output};

  const std::string* pie = option(p, "pie");
  const std::string* number = option(p, "chart");
  if ((pie == nullptr) == (number == nullptr)) {
    throw Usage{"chart needs either --chart N or --pie calories|wxr"};
  }
  const std::string* period = option(p, "period");
  if (period == nullptr) throw Usage{"chart needs --period"};
  if (pie != nullptr) {
    o.pie = true;
    if (option(p, "style")) throw Usage{"--style is for column and line charts, not pies"};
    if (*pie == "calories") {
      o.pie_quantity = 0;
    } else if (*pie == "wxr") {
      o.pie_quantity = 1;
    } else {
      throw Usage{"--pie is calories or wxr, not '" + *pie + "'"};
    }
    if (*period == "30-days") {
      o.pie_period = 0;
    } else if (*period == "last-year") {
      o.pie_period = 1;
    } else {
      throw Usage{"a pie's --period is 30-days or last-year, not '" + *period + "'"};
    }
    if (const std::string* slices = option(p, "slices")) {
      const auto v = number_in(*slices, 1, 15);
      if (!v) throw Usage{"--slices is 1 to 15, not '" + *slices + "'"};
      o.slices = static_cast<int>(*v);
    }
  } else {
    if (option(p, "slices")) throw Usage{"--slices is for pies"};
    const auto v = number_in(*number, 1, 50);
    if (!v) throw Usage{"--chart is a chart number 1 to 50, not '" + *number + "'"};
    o.chart = static_cast<int>(*v);
    const std::vector<std::string> periods = {"monthly-avg", "monthly-tot", "30-days", "60-days"};
    const auto it = std::find(periods.begin(), periods.end(), *period);
    if (it == periods.end()) {
      throw Usage{"--period is monthly-avg, monthly-tot, 30-days or 60-days, not '" + *period +
                  "'"};
    }
    o.period_kind = static_cast<int>(it - periods.begin());
    const std::vector<std::string> styles = {"side-by-side", "stacked", "line"};
    if (const std::string* style = option(p, "style")) {
      const auto s = std::find(styles.begin(), styles.end(), *style);
      if (s == styles.end()) {
        throw Usage{"--style is side-by-side, stacked or line, not '" + *style + "'"};
      }
      o.plot_style = static_cast<int>(s - styles.begin());
    }
  }
  if (const std::string* size = option(p, "size")) {
    const std::size_t x = size->find('x');
    const auto w = x == std::string::npos ? std::nullopt : number_in(size->substr(0, x), 1, 10000);
    const auto h = x == std::string::npos ? std::nullopt : number_in(size->substr(x + 1), 1, 10000);
    if (!w || !h) throw Usage{"--size is WIDTHxHEIGHT in pixels (1 to 10000), not '" + *size + "'"};
    o.width = static_cast<int>(*w);
    o.height = static_cast<int>(*h);
  }
  if (const std::string* scheme = option(p, "scheme")) {
    const auto v = number_in(*scheme, 0, 4);
    if (!v) throw Usage{"--scheme is 0 to 4, not '" + *scheme + "'"};
    o.colour_scheme = static_cast<int>(*v);
  }
  if (const std::string* pattern = option(p, "pattern")) {
    const auto v = number_in(*pattern, 0, 3);
    if (!v) throw Usage{"--pattern is 0 to 3, not '" + *pattern + "'"};
    o.pattern_mode = static_cast<int>(*v);
  }
  o.today = option(p, "today") ? *option(p, "today") : today_text(environment);
  if (!is_calendar_date(o.today)) throw Usage{"--today is a date MM/DD/YY, not '" + o.today + "'"};
  o.dir = existing_data_dir(p, environment);
  check_writable_file(o.output);
  return run_chart(o, out, err);
}

}  // namespace

int run_tool(const std::vector<std::string>& args, const ToolEnvironment& environment,
             std::ostream& out, std::ostream& err) {
  Parsed p;
  try {
    if (auto u = parse(args, p)) throw *u;
    if (p.help || p.command == "help") {
      out << kUsage;
      return kExitOk;
    }
    if (p.version) {
      out << "norbix-tool " << NORBIX_VERSION << '\n';
      return kExitOk;
    }
    if (p.command.empty()) throw Usage{"no command given"};
    if (p.command == "export") return run_export(p, environment, out, err);
    if (p.command == "check") return run_check(p, environment, out);
    if (p.command == "demo") return demo(p, environment, out, err);
    if (p.command == "import") return run_import_command(p, environment, out, err);
    if (p.command == "chart") return chart(p, environment, out, err);
    throw Usage{"unknown command '" + p.command + "'"};
  } catch (const Usage& u) {
    err << "norbix-tool: " << u.message << " (try norbix-tool --help)\n";
    return kExitUsage;
  } catch (const Failure& f) {
    err << "norbix-tool: " << p.command << ": " << f.message << ".\n";
    return kExitFailed;
  }
}

}  // namespace norbix::tool
