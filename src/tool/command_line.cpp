/*
 * Turns an argument list into the run of one command and an exit status. run_tool has the words
 * split and checked against the command's own options, then hands them to that command's reader,
 * which builds a plain request or a usage error. Work on the data directory starts after that
 * reader has accepted the options, so a mistyped option ends with the usage status before any data
 * is loaded. The run functions then test the directories they need before the costly or writing
 * steps, and report failures through fail in one shape. The table of options per command drives
 * both the splitting and the check of which command takes what.
 */
#include "tool/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "records/data_directory.h"
#include "records/file_system.h"
#include "store/dates.h"
#include "tool/chart_command.h"
#include "tool/check.h"
#include "tool/command_arguments.h"
#include "tool/csv_writer.h"
#include "tool/data_set.h"
#include "tool/demo.h"
#include "tool/export.h"
#include "tool/import_command.h"
#include "tool/journal_start.h"
#include "tool/json_writer.h"
#include "tool/years.h"

namespace norbix::tool {

namespace {

using records::Result;
using records::Status;

// The ranges, defaults and words told here are enforced elsewhere: option names in
// command_options, ranges in the number_in calls of the read functions, word lists in the one_of
// calls. A change in one of those places needs the same change in this text.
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
    "  import FILE|DIR... [--exercise N] [--dry-run] [--skip-refused]\n"
    "         [--roll-over] [--today MM/DD/YY]\n"
    "      Enters CSV tables as export writes them (physical, aerobic,\n"
    "      bodybuilding; empty cells leave a value as it is) and GPX, TCX or FIT\n"
    "      activity files, each also gzip-compressed (one aerobic session per\n"
    "      activity, for the personal aerobic exercise N, or the one that fits\n"
    "      the activity's sport), through norbix's own rules.  A directory\n"
    "      stands for every such file in it and below (a bulk export).  Prints\n"
    "      each value that changes; --dry-run writes nothing.  A file with a\n"
    "      refused row or activity is refused whole; --skip-refused takes the\n"
    "      rest of it and lists what is refused.  Dates after today (--today,\n"
    "      default today) are refused.  Activities of one day and exercise add\n"
    "      up; one imported before (imports.txt) changes nothing.  A date after\n"
    "      the newest month rolls the files over only with --roll-over.\n"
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

// The options of each command, besides --dir, -h, --help and --version.
const std::map<std::string, std::vector<OptionSpec>>& command_options() {
  // Built once, at the first call. The keys are also the list of valid command words, since
  // read_command_line looks the command up here. A new command needs an entry here and its own
  // branch in run_tool, whose last case takes whatever is left as chart.
  static const std::map<std::string, std::vector<OptionSpec>> table = {
      {"export", {{"format", true}, {"table", true}, {"output", true}, {"history", false}}},
      {"check", {}},
      {"demo", {{"seed", true}, {"months", true}, {"end", true}}},
      {"import",
       {{"exercise", true},
        {"dry-run", false},
        {"skip-refused", false},
        {"roll-over", false},
        {"today", true}}},
      {"chart",
       {{"output", true},
        {"size", true},
        {"chart", true},
        {"period", true},
        {"style", true},
        {"pie", true},
        {"slices", true},
        {"scheme", true},
        {"pattern", true},
        {"today", true}}},
  };
  return table;
}

// Every option of every command, once, and --dir.
std::vector<OptionSpec> known_options() {
  // --dir stands here and in no command's list, so only_options lets it through by name.
  std::vector<OptionSpec> known = {{"dir", true}};
  for (const auto& [command, options] : command_options()) {
    for (const OptionSpec& o : options) {
      // Compares the characters, because the names are plain C strings and == would compare
      // addresses. --output (export, chart) and --today (import, chart) are met twice and kept
      // once. The first entry decides whether the option takes a value, so commands that share a
      // name must agree on that.
      const auto same = [&](const OptionSpec& k) { return std::strcmp(k.name, o.name) == 0; };
      if (std::none_of(known.begin(), known.end(), same)) known.push_back(o);
    }
  }
  return known;
}

using Parsed = CommandArguments;

// Refuses an option that belongs to another command or to none. The splitting accepts both so that
// the message can name the command: "export --seed 3" splits without fault and fails here with
// "unknown option --seed for export". Options are kept in a map, so of several wrong ones the
// first by name is told.
Status only_options(const Parsed& p, const std::vector<OptionSpec>& allowed) {
  for (const auto& [name, value] : p.options) {
    const auto same = [&name = name](const OptionSpec& o) { return name == o.name; };
    if (name != "dir" && std::none_of(allowed.begin(), allowed.end(), same)) {
      return Status::failure("unknown option --" + name + " for " + p.command);
    }
  }
  return Status();
}

// Null means the option was not given. A switch that was given yields a pointer to an empty text,
// so callers test the pointer and not the text. The pointer leads into p.options and holds only as
// long as p does.
const std::string* option(const Parsed& p, const std::string& name) {
  const auto it = p.options.find(name);
  return it == p.options.end() ? nullptr : &it->second;
}

// A whole number in [lo, hi].
std::optional<long long> number_in(const std::string& text, long long lo, long long hi) {
  // Eighteen digits are at most 999999999999999999, which fits a long long, so the sum below
  // cannot overflow. The limit counts characters, so leading zeros use it up too: "007" is 7, but
  // nineteen zeros are refused.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    // Signs, spaces and decimal points end here as well, so "-1" and "+5" are no numbers even
    // where the range would allow the value.
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// Today's date in the same MM/DD/YY form the date options take, so callers can use it as a default
// and check both alike. Without a clock in the environment the date is the first of January 2000.
std::string today_text(const ToolEnvironment& environment) {
  int month = 1, day = 1, year = 2000;
  if (environment.today) environment.today(month, day, year);
  // Leaves two digits of the year: 2024 gives 24. Adding 100 before the second remainder keeps a
  // negative year in 0..99, since % keeps the sign in C++: -1 gives 99.
  return store::format_date(month, day, ((year % 100) + 100) % 100);
}

// A --dir is taken as given, whether it exists or not; data_dir_there tells that later. Demo does
// not come through here, as it names its directory by operand.
std::filesystem::path data_dir(const Parsed& p, const ToolEnvironment& environment) {
  if (const std::string* dir = option(p, "dir")) return *dir;
  // Where norbix looks for "1. Current Drive\Path".
  return records::program_data_directory(environment.executable_dir, environment.env);
}

// Looks at the last part of the path alone, so a data file's name is refused as output in whatever
// directory it would stand.
bool is_protected(const std::filesystem::path& path) {
  return records::is_data_file_name(path.filename().string());
}

// A command that cannot go on: says why on `err`, after "norbix-tool:
// COMMAND: ", and gives exit status 1.
int fail(std::ostream& err, const std::string& command, const std::string& why) {
  // The full stop is added here, so a reason must come without one.
  err << "norbix-tool: " << command << ": " << why << ".\n";
  return kExitFailed;
}
int fail(std::ostream& err, const std::string& command, const Status& status) {
  return fail(err, command, status.reason());
}

// Why `dir` is no data directory, or success when it is one.  A directory
// that is not there is one failure, not a missing file for each data file
// it should hold.
Status data_dir_there(const std::filesystem::path& dir) {
  // stat follows symbolic links, so a link to a directory counts as a directory.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      return Status::failure("the data directory " + dir.string() + " does not exist");
    }
    return Status::failure("cannot open the data directory " + dir.string() + ": " +
                           std::strerror(errno));
  }
  if (!S_ISDIR(st.st_mode)) {
    return Status::failure("the data directory " + dir.string() + " is not a directory");
  }
  return Status();
}

// The cause the system gives (a read-only file system, a directory that is
// not there) why files cannot be made in `dir`, or success when they can.
Status writable_dir(const std::filesystem::path& dir, const std::string& what) {
  // The parent of a bare name such as "out.csv" is the empty path, which access would refuse as
  // not there; it stands for the current directory.
  const std::filesystem::path d = dir.empty() ? std::filesystem::path(".") : dir;
  // Making a file in a directory needs both write and search permission on it. The permissions of
  // a file already there are not looked at; they show when it is opened.
  if (::access(d.c_str(), W_OK | X_OK) != 0) {
    return Status::failure("cannot write " + what + ": " + std::strerror(errno));
  }
  return Status();
}

// The same for the directory an output file goes into.
Status writable_file(const std::filesystem::path& file) {
  return writable_dir(file.parent_path(), file.string());
}

// ---- export ----

struct ExportRequest {
  bool json = false;
  std::optional<std::string> table;   // one table as CSV
  std::optional<std::string> output;  // a directory for every table as CSV, else a file
  // True exactly when neither JSON nor a single table is asked for. read_export then insists on an
  // output, and run_export dereferences output relying on that.
  bool to_directory = false;
  bool history = false;
};

// Settles which of the three shapes the export has: all tables into a directory, one table as CSV,
// or one JSON document. It reads no data; what the disk says about the output comes in run_export.
Result<ExportRequest> read_export(const Parsed& p) {
  if (!p.operands.empty())
    return Status::failure("export takes no operand '" + p.operands.front() + "'");
  const std::string format = option(p, "format") ? *option(p, "format") : "csv";
  if (format != "csv" && format != "json") {
    return Status::failure("--format is csv or json, not '" + format + "'");
  }
  ExportRequest r;
  r.json = format == "json";
  if (const std::string* table = option(p, "table")) r.table = *table;
  if (const std::string* output = option(p, "output")) r.output = *output;
  r.history = option(p, "history") != nullptr;
  const auto& names = export_table_names();
  if (r.table) {
    if (r.json) return Status::failure("--table is for CSV; JSON holds every table");
    // run_export passes the name on to export_table unchecked, so an unknown one has to stop here.
    if (std::find(names.begin(), names.end(), *r.table) == names.end()) {
      std::string list;
      for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
      return Status::failure("there is no table '" + *r.table + "'; the tables are " + list);
    }
  }
  r.to_directory = !r.json && !r.table;
  if (r.to_directory && !r.output) {
    return Status::failure(
        "CSV of every table needs --output DIR (or choose one table with --table)");
  }
  // Asked only for a single output file. In the directory case the output names a directory, and
  // the files in it are called after the tables with ".csv" added.
  if (r.output && !r.to_directory && is_protected(*r.output)) {
    return Status::failure("will not write over the data file " + *r.output);
  }
  return r;
}

// The order matters: the data directory, the journal and a single output file are settled before
// the data is loaded, and the output directory is made only once the master file is known to be
// readable, so those failures leave no new directory behind.
int run_export(const ExportRequest& r, const std::filesystem::path& dir,
               const ToolEnvironment& environment, std::ostream& out, std::ostream& err) {
  if (Status s = data_dir_there(dir); !s.ok()) return fail(err, "export", s);
  if (Status s = settle_journal_for_reading(dir, "export", err); !s.ok()) {
    return fail(err, "export", s);
  }
  if (r.output && !r.to_directory) {
    if (Status s = writable_file(*r.output); !s.ok()) return fail(err, "export", s);
  }
  const std::unique_ptr<DataSet> data = load_data_set(dir, environment.executable_dir);
  // Without --history the kept months are not loaded here, and the daily tables hold the active
  // months alone.
  if (r.history) load_history(*data);
  for (const std::string& name : data->history_conflicts) {
    err << "norbix-tool: export: history/" << name
        << " is a second copy of a month with other days; it is not exported (norbix-tool check "
           "tells more).\n";
  }
  // A conflict in history/ above is only told and the export goes on, but without the master file
  // it ends. The message is put together here instead of by fail because it names the file and the
  // read failure.
  if (!data->master.present()) {
    err << "norbix-tool: export: " << data->master.path.string()
        << " cannot be read: " << data->master.read.reason() << ".\n";
    return kExitFailed;
  }
  if (r.to_directory) {
    // With an error code the call reports failure instead of throwing, and a directory that is
    // already there is no error. Whether files can be made in it is a separate question, asked
    // just below.
    std::error_code ec;
    std::filesystem::create_directories(*r.output, ec);
    if (ec) {
      return fail(err, "export", "cannot create the directory " + *r.output + ": " + ec.message());
    }
    if (Status s = writable_dir(*r.output, *r.output); !s.ok()) return fail(err, "export", s);
  }
  // Each daily table tells of the same months it leaves out: once is enough.
  std::vector<std::string> told;
  std::vector<std::string> notes;
  // Tells what export_table left in notes and empties it for the next table. What was told stays
  // in told for the whole run, so a month left out of three daily tables gives one line, not
  // three.
  auto tell_notes = [&] {
    for (const std::string& note : notes) {
      if (std::find(told.begin(), told.end(), note) != told.end()) continue;
      err << "norbix-tool: export: " << note << '\n';
      told.push_back(note);
    }
    notes.clear();
  };

  // A file that cannot be written is told as the system tells it, with no
  // full stop after the system's words.
  auto write_to = [&](const std::filesystem::path& path, auto&& write) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // When the file cannot be opened the table is not made at all, and the open failure is what
    // gets reported.
    if (file) write(file);
    // The flush comes before the verdict because a full disk may show only when the buffer goes
    // out. Left to the destructor, that error would be lost and the export would count as done.
    const Status written =
        file && file.flush()
            ? Status()
            : Status::failure("cannot write " + path.string() + ": " + std::strerror(errno));
    if (!written.ok()) err << "norbix-tool: export: " << written.reason() << '\n';
    return written;
  };

  // Each table is written as it is made, row by row, never held whole.
  if (r.to_directory) {
    for (const std::string& name : export_table_names()) {
      const Status written =
          write_to(std::filesystem::path(*r.output) / (name + ".csv"), [&](std::ostream& o) {
            CsvWriter csv(o);
            export_table(*data, name, csv, notes);
          });
      // The notes are told before the result is looked at, so they are not lost when this table's
      // file fails. The first failure ends the loop; tables written before it stay.
      tell_notes();
      if (!written.ok()) return kExitFailed;
    }
    return kExitOk;
  }
  // One body for standard output and for a file, so both get the same bytes.
  auto emit = [&](std::ostream& o) {
    if (r.json) {
      // A single writer spans all tables, because they are parts of one document; finish may come
      // only after the last of them. CSV has a writer for each table instead.
      JsonWriter json(o);
      for (const std::string& name : export_table_names()) {
        export_table(*data, name, json, notes);
        tell_notes();
      }
      json.finish();
    } else {
      CsvWriter csv(o);
      export_table(*data, *r.table, csv, notes);
      tell_notes();
    }
  };
  if (!r.output) {
    emit(out);
    return kExitOk;
  }
  return write_to(*r.output, emit).ok() ? kExitOk : kExitFailed;
}

// ---- check ----

int run_check(const std::filesystem::path& dir, const ToolEnvironment& environment,
              std::ostream& out, std::ostream& err) {
  if (Status s = data_dir_there(dir); !s.ok()) return fail(err, "check", s);
  // A missing master file does not end the command here as it does in export: check_data_set still
  // checks the files and master lists and tells what is wrong.
  const std::unique_ptr<DataSet> data = load_data_set(dir, environment.executable_dir);
  // Loaded without being asked for, since the checks of history/ work on what the data set holds.
  load_history(*data);
  const CheckResult result = check_data_set(*data);
  for (const std::string& sentence : result.sentences) out << sentence << '\n';
  // Remarks are printed but leave the exit status alone: a data set with remarks and no problems
  // still ends as sound with status 0.
  for (const std::string& remark : result.remarks) out << "Remark: " << remark << '\n';
  if (result.sound()) {
    out << "All data files in " << dir.string() << " are sound.\n";
    return kExitOk;
  }
  // Counts problems, not sentences. Many problems of one kind are told by the first few and a
  // closing sentence, so there can be fewer lines above than the number given here.
  out << (result.problems == 1 ? "1 problem" : std::to_string(result.problems) + " problems")
      << " found in " << dir.string() << ".\n";
  return kExitFailed;
}

// ---- import ----

Result<ImportOptions> read_import(const Parsed& p, const ToolEnvironment& environment) {
  // Builds the import's options from the words alone; the files named are not opened here. Without
  // --exercise the field keeps its default.
  if (p.operands.empty()) return Status::failure("import needs at least one FILE");
  ImportOptions o;
  for (const std::string& f : p.operands) o.files.emplace_back(f);
  if (const std::string* n = option(p, "exercise")) {
    const std::optional<long long> v = number_in(*n, 1, 15);
    if (!v)
      return Status::failure("--exercise is an aerobic exercise's number 1 to 15, not '" + *n +
                             "'");
    o.exercise = static_cast<int>(*v);
  }
  o.dry_run = option(p, "dry-run") != nullptr;
  o.skip_refused = option(p, "skip-refused") != nullptr;
  o.roll_over = option(p, "roll-over") != nullptr;
  const std::string today = option(p, "today") ? *option(p, "today") : today_text(environment);
  // This check must come before the cuts below: they rely on two digits at places 0, 3 and 6, and
  // std::stoi throws on text that is no number.
  if (!store::is_valid_date_text(today))
    return Status::failure("--today is a date MM/DD/YY, not '" + today + "'");
  // Read the POSIX way: 69..99 as 1969..1999, 00..68 as 2000..2068.
  const int yy = std::stoi(today.substr(6, 2));
  // The order is year, month, day, unlike the text: "03/09/24" becomes 2024, 3, 9 and "12/31/99"
  // becomes 1999, 12, 31.
  o.today = {yy >= 69 ? 1900 + yy : 2000 + yy, std::stoi(today.substr(0, 2)),
             std::stoi(today.substr(3, 2))};
  return o;
}

// ---- demo ----

Result<DemoOptions> read_demo(const Parsed& p, const ToolEnvironment& environment) {
  // --dir passes only_options for every command, so the one command that does not take it has to
  // refuse it itself.
  if (option(p, "dir")) return Status::failure("demo takes its directory as DIR, not --dir");
  if (p.operands.size() != 1)
    return Status::failure("demo needs one directory: norbix-tool demo DIR");
  DemoOptions o;
  o.dir = p.operands.front();
  o.executable_dir = environment.executable_dir;
  if (const std::string* seed = option(p, "seed")) {
    // The upper limit is eighteen nines, the longest text number_in reads. The value is never
    // negative, so the cast to an unsigned type below keeps it.
    const auto v = number_in(*seed, 0, 999999999999999999LL);
    if (!v) return Status::failure("--seed is a whole number, not '" + *seed + "'");
    o.seed = static_cast<std::uint64_t>(*v);
  }
  if (const std::string* months = option(p, "months")) {
    const auto v = number_in(*months, 1, 24);
    if (!v) return Status::failure("--months is 1 to 24, not '" + *months + "'");
    o.months = static_cast<int>(*v);
  }
  // The default goes through the same check as a date that was typed.
  o.end_date = option(p, "end") ? *option(p, "end") : today_text(environment);
  if (!store::is_valid_date_text(o.end_date)) {
    return Status::failure("--end is a date MM/DD/YY, not '" + o.end_date + "'");
  }
  return o;
}

int demo(const DemoOptions& o, std::ostream& out, std::ostream& err) {
  // A directory that is not there yet is made by the demo, which says why
  // when it cannot be.
  std::error_code ec;
  // With an error code, a path that cannot be looked at gives false instead of an exception, and
  // run_demo then deals with it.
  if (std::filesystem::is_directory(o.dir, ec)) {
    if (Status s = writable_dir(o.dir, o.dir.string()); !s.ok()) return fail(err, "demo", s);
  }
  return run_demo(o, out, err);
}

// ---- chart ----

// The place of `value` in `names`, if it is there.
std::optional<int> one_of(const std::string& value, const std::vector<std::string>& names) {
  // Callers store the place as the option's value, so the order of a list carries meaning and must
  // not be changed for looks: "monthly-avg" is 0 and "60-days" is 3. Place 0 is a match too; test
  // the optional itself, not the number in it.
  const auto it = std::find(names.begin(), names.end(), value);
  if (it == names.end()) return std::nullopt;
  return static_cast<int>(it - names.begin());
}

// Checks the whole request, column chart or pie, before anything is drawn. Options not given leave
// the fields of ChartOptions at their defaults, except the date and the directory, which are
// filled in at the end.
Result<ChartOptions> read_chart(const Parsed& p, const ToolEnvironment& environment) {
  if (!p.operands.empty())
    return Status::failure("chart takes no operand '" + p.operands.front() + "'");
  ChartOptions o;
  o.executable_dir = environment.executable_dir;
  const std::string* output = option(p, "output");
  if (output == nullptr) return Status::failure("chart needs --output FILE (.png, .pdf or .svg)");
  o.output = *output;
  std::string ext = o.output.extension().string();
  // Only this copy is lowered, so "Week.PNG" is accepted and the file keeps its name. The unsigned
  // char matters: tolower is undefined for the negative values a plain char can hold.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!one_of(ext, {".png", ".pdf", ".svg"})) {
    return Status::failure("--output must end in .png, .pdf or .svg");
  }
  if (is_protected(o.output))
    return Status::failure("will not write over the data file " + *output);

  const std::string* pie = option(p, "pie");
  const std::string* number = option(p, "chart");
  // The two tests are equal when both options are given or both are missing; either way it is
  // unclear what to draw.
  if ((pie == nullptr) == (number == nullptr)) {
    return Status::failure("chart needs either --chart N or --pie calories|wxr");
  }
  const std::string* period = option(p, "period");
  if (period == nullptr) return Status::failure("chart needs --period");
  if (pie != nullptr) {
    o.pie = true;
    if (option(p, "style"))
      return Status::failure("--style is for column and line charts, not pies");
    const std::optional<int> quantity = one_of(*pie, {"calories", "wxr"});
    if (!quantity) return Status::failure("--pie is calories or wxr, not '" + *pie + "'");
    o.pie_quantity = *quantity;
    // Pies have periods of their own, and the places differ from those of the other charts:
    // "30-days" is 0 here and 2 in the list for column and line charts. The two results therefore
    // go into different fields.
    const std::optional<int> pie_period = one_of(*period, {"30-days", "last-year"});
    if (!pie_period) {
      return Status::failure("a pie's --period is 30-days or last-year, not '" + *period + "'");
    }
    o.pie_period = *pie_period;
    if (const std::string* slices = option(p, "slices")) {
      const auto v = number_in(*slices, 1, 15);
      if (!v) return Status::failure("--slices is 1 to 15, not '" + *slices + "'");
      o.slices = static_cast<int>(*v);
    }
  } else {
    // Each kind refuses the option that has meaning only for the other, instead of ignoring it.
    if (option(p, "slices")) return Status::failure("--slices is for pies");
    const auto v = number_in(*number, 1, 50);
    if (!v) return Status::failure("--chart is a chart number 1 to 50, not '" + *number + "'");
    o.chart = static_cast<int>(*v);
    const std::optional<int> kind =
        one_of(*period, {"monthly-avg", "monthly-tot", "30-days", "60-days"});
    if (!kind) {
      return Status::failure("--period is monthly-avg, monthly-tot, 30-days or 60-days, not '" +
                             *period + "'");
    }
    o.period_kind = *kind;
    if (const std::string* style = option(p, "style")) {
      const std::optional<int> s = one_of(*style, {"side-by-side", "stacked", "line"});
      if (!s)
        return Status::failure("--style is side-by-side, stacked or line, not '" + *style + "'");
      o.plot_style = *s;
    }
  }
  if (const std::string* size = option(p, "size")) {
    const std::size_t x = size->find('x');
    // "800x600" splits at place 3 into 800 and 600. The cut is at the first x, so "800x600x2"
    // leaves "600x2", which number_in refuses, as it does the empty side of "x600".
    const auto w = x == std::string::npos ? std::nullopt : number_in(size->substr(0, x), 1, 10000);
    const auto h = x == std::string::npos ? std::nullopt : number_in(size->substr(x + 1), 1, 10000);
    if (!w || !h) {
      return Status::failure("--size is WIDTHxHEIGHT in pixels (1 to 10000), not '" + *size + "'");
    }
    o.width = static_cast<int>(*w);
    o.height = static_cast<int>(*h);
  }
  if (const std::string* scheme = option(p, "scheme")) {
    const auto v = number_in(*scheme, 0, 4);
    if (!v) return Status::failure("--scheme is 0 to 4, not '" + *scheme + "'");
    o.colour_scheme = static_cast<int>(*v);
  }
  if (const std::string* pattern = option(p, "pattern")) {
    const auto v = number_in(*pattern, 0, 3);
    if (!v) return Status::failure("--pattern is 0 to 3, not '" + *pattern + "'");
    o.pattern_mode = static_cast<int>(*v);
  }
  o.today = option(p, "today") ? *option(p, "today") : today_text(environment);
  if (!store::is_valid_date_text(o.today))
    return Status::failure("--today is a date MM/DD/YY, not '" + o.today + "'");
  // Chart options carry their data directory with them, while export, check and import get it as
  // an argument of its own.
  o.dir = data_dir(p, environment);
  return o;
}

int chart(const ChartOptions& o, std::ostream& out, std::ostream& err) {
  // Both directories are tested first, so a wrong path is told before the data is loaded or a
  // chart drawn.
  if (Status s = data_dir_there(o.dir); !s.ok()) return fail(err, "chart", s);
  if (Status s = writable_file(o.output); !s.ok()) return fail(err, "chart", s);
  return run_chart(o, out, err);
}

// The command line read to the end, or its usage error.
Result<Parsed> read_command_line(const std::vector<std::string>& args) {
  // Kept for all later calls. The entries point to the string literals of the option table, which
  // last as long as the program.
  static const std::vector<OptionSpec> known = known_options();
  Result<Parsed> p = split_arguments(args, known);
  if (!p.ok()) return p;
  // Help and version return before the command is looked at, so they work with no command or an
  // unknown one. The command may thus be empty in the result, and run_tool has to answer these
  // cases first. A fault found while splitting still comes before them.
  if (p->help || p->version || p->command == "help") return p;
  if (p->command.empty()) return Status::failure("no command given");
  const auto it = command_options().find(p->command);
  if (it == command_options().end()) {
    return Status::failure("unknown command '" + p->command + "'");
  }
  if (Status only = only_options(p.value(), it->second); !only.ok()) return only;
  // check has no options to read and so no reader of its own; its operands are refused here, where
  // the other commands do it in theirs.
  if (p->command == "check" && !p->operands.empty()) {
    return Status::failure("check takes no operand '" + p->operands.front() + "'");
  }
  return p;
}

// Runs the command `read` gives for the command line `p`, or shows its
// usage error.
// One line on standard error when others than the owner may read or change
// the data directory: the health data in it should be private.
void note_exposed_directory(const std::filesystem::path& dir, std::ostream& err) {
  // Only tells; the command goes on and its exit status stays the same. No mode back means there
  // is nothing to say.
  PosixFileSystem files;
  const std::optional<unsigned> mode = records::exposed_directory_mode(files, dir);
  if (!mode) return;
  char text[8];
  // Octal with leading zeros, in the form chmod takes: the bits rwxr-xr-x print as 755.
  std::snprintf(text, sizeof text, "%03o", *mode);
  err << "norbix-tool: the data directory " << dir.string() << " (mode " << text
      << ") can be read or changed by other users; chmod 700 it to keep your health data "
         "private.\n";
}

// A step of reading the command line fails only with a usage error.
template <typename Options, typename Run>
int read_then_run(const Result<Options>& read, std::ostream& err, Run&& run) {
  // Used at two levels: run_tool reads the command line through it, and inside that the command's
  // own options. A usage error of either level thus looks the same and ends with the same status,
  // and run is called only with a value that was read.
  if (!read.ok()) {
    err << "norbix-tool: " << read.reason() << " (try norbix-tool --help)\n";
    return kExitUsage;
  }
  return run(read.value());
}

}  // namespace

// The tool's single entry. Text goes to the two streams given and the result is the exit status,
// so a caller can run it without a process of its own.
int run_tool(const std::vector<std::string>& args, const ToolEnvironment& environment,
             std::ostream& out, std::ostream& err) {
  return read_then_run(read_command_line(args), err, [&](const Parsed& p) {
    // Help comes before version, so with both given the usage text is shown.
    if (p.help || p.command == "help") {
      out << kUsage;
      return kExitOk;
    }
    if (p.version) {
      out << "norbix-tool " << NORBIX_VERSION << '\n';
      return kExitOk;
    }
    if (p.command == "export") {
      return read_then_run(read_export(p), err, [&](const ExportRequest& r) {
        // The remark about the directory's mode waits until the options have been read, so a usage
        // error stands alone on standard error.
        note_exposed_directory(data_dir(p, environment), err);
        return run_export(r, data_dir(p, environment), environment, out, err);
      });
    }
    if (p.command == "check") {
      note_exposed_directory(data_dir(p, environment), err);
      return run_check(data_dir(p, environment), environment, out, err);
    }
    if (p.command == "demo") {
      return read_then_run(read_demo(p, environment), err,
                           [&](const DemoOptions& o) { return demo(o, out, err); });
    }
    if (p.command == "import") {
      return read_then_run(read_import(p, environment), err, [&](const ImportOptions& o) {
        note_exposed_directory(data_dir(p, environment), err);
        return import_into(data_dir(p, environment), o, out, err);
      });
    }
    // No test for the name is needed: read_command_line lets through only the commands of the
    // option table, and the others have returned above. Another command's branch must stand before
    // this line.
    return read_then_run(read_chart(p, environment), err, [&](const ChartOptions& o) {
      note_exposed_directory(o.dir, err);
      return chart(o, out, err);
    });
  });
}

}  // namespace norbix::tool
