#include "tool/import_command.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "records/directory_lock.h"
#include "records/file_system.h"
#include "records/month_history.h"
#include "records/target_heart_rate.h"
#include "tool/activity_file.h"
#include "tool/activity_session.h"
#include "tool/import_csv.h"
#include "tool/table.h"

namespace norbix::tool {

namespace {

// Larger than any activity a watch records in a day.
constexpr std::uintmax_t kLargestFile = 256u << 20;

enum class FileKind { kCsv, kGpx, kTcx };

bool read_whole(const std::filesystem::path& path, std::string& text, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = std::filesystem::exists(path, ec) ? "it is not a regular file" : "there is no such file";
    return false;
  }
  if (std::filesystem::file_size(path, ec) > kLargestFile) {
    why = "it is larger than an import file can be (256 MB)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "it cannot be opened";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    why = "it cannot be read";
    return false;
  }
  return true;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// By the name's ending; else by what the file begins with.
FileKind kind_of(const std::filesystem::path& path, std::string_view text) {
  const std::string ext = lower(path.extension().string());
  if (ext == ".gpx") return FileKind::kGpx;
  if (ext == ".tcx") return FileKind::kTcx;
  if (ext == ".csv") return FileKind::kCsv;
  const std::string_view head = text.substr(0, 4096);
  if (head.find("<gpx") != std::string_view::npos) return FileKind::kGpx;
  if (head.find("<TrainingCenterDatabase") != std::string_view::npos) return FileKind::kTcx;
  return FileKind::kCsv;
}

// The sessions of an activity file, each for its exercise.
std::string activity_rows(const std::string& text, FileKind kind, const ImportOptions& options,
                          const store::MasterImage& pty, const std::string& file,
                          std::vector<ImportRow>& rows, std::ostream& out) {
  const ActivityFile activities =
      read_activity_file(text, kind == FileKind::kGpx ? ActivityFormat::kGpx : ActivityFormat::kTcx);
  if (!activities.error.empty()) return activities.error;
  const HeartRange range = [&pty](const ImportDate& d) {
    const records::HeartRates rates = records::target_heart_rates(pty, d.month, d.year % 100);
    return std::pair<int, int>(rates.range_low, rates.range_high);
  };
  int n = 0;
  for (const Activity& a : activities.activities) {
    ++n;
    const std::string where = "activity " + std::to_string(n);
    std::optional<ImportRow> row = activity_session(a, range);
    if (!row) return where + ": it has no time to tell the day it was on";
    row->where = where;
    row->exercise = options.exercise;
    if (row->exercise == 0) {
      row->exercise = exercise_for_sport(pty, a.sport);
      if (row->exercise == 0) {
        return where + ": no exercise of the personal aerobic list fits its sport" +
               (a.sport.empty() ? std::string() : " (" + a.sport + ")") +
               "; name one with --exercise N";
      }
      out << file << ": " << where << " (" << a.sport << ") is entered as exercise "
          << row->exercise << ", "
          << utf8_of(store::aerobic_list(pty, static_cast<std::size_t>(row->exercise - 1)).name())
          << ".\n";
    }
    rows.push_back(std::move(*row));
  }
  return {};
}

}  // namespace

int exercise_for_sport(const store::MasterImage& pty, const std::string& sport) {
  static const struct {
    const char* sport;
    std::vector<const char*> words;
  } kSports[] = {
      {"running", {"RUN", "JOG"}},
      {"biking", {"CYCL", "BIK"}},
      {"swimming", {"SWIM"}},
      {"walking", {"WALK"}},
  };
  const std::string s = lower(sport);
  for (const auto& entry : kSports) {
    if (s != entry.sport) continue;
    for (std::size_t r = 0; r < 15; ++r) {
      const std::string name(store::aerobic_list(pty, r).name());
      for (const char* word : entry.words) {
        if (name.find(word) != std::string::npos) return static_cast<int>(r + 1);
      }
    }
  }
  return 0;
}

int run_import(const ImportOptions& options, const ImportAccess& access, std::ostream& out,
               std::ostream& err) {
  std::string why;
  if (!options.dry_run && !access.lock(why)) {
    err << "norbix-tool: import: " << access.dir << ": " << why << ".\n";
    return 1;
  }
  ImportData data;
  if (!data.load(access.load, why)) {
    err << "norbix-tool: import: " << access.dir << ": " << why << ".\n";
    return 1;
  }
  bool refused = false;
  std::size_t changed = 0;
  // What changes is told once it is written (or, in a dry run, at the end).
  std::ostringstream told;
  for (const std::filesystem::path& path : options.files) {
    const std::string file = path.string();
    std::string text;
    std::vector<ImportRow> rows;
    std::string problem;
    if (read_whole(path, text, problem)) {
      const FileKind kind = kind_of(path, text);
      if (kind == FileKind::kCsv) {
        ImportFile csv = read_import_csv(text);
        problem = csv.error;
        rows = std::move(csv.rows);
      } else {
        problem = activity_rows(text, kind, options, data.master(), file, rows, told);
      }
    }
    std::vector<std::string> lines;
    if (problem.empty()) problem = data.enter(std::move(rows), lines);
    if (!problem.empty()) {
      err << "norbix-tool: import: " << file << ": " << problem << "; nothing of it is imported.\n";
      refused = true;
      continue;
    }
    for (const std::string& line : lines) told << line << "\n";
    told << file << ": " << lines.size() << (lines.size() == 1 ? " value" : " values")
         << (options.dry_run ? " would change" : " changed") << ".\n";
    changed += lines.size();
  }
  for (const HistoryMonth& h : data.history()) {
    told << h.name << " leaves the four active months"
         << (options.dry_run ? " and would be kept" : " and is kept") << " in history/.\n";
  }
  if (options.dry_run) {
    out << told.str() << "Dry run: nothing was written.\n";
  } else if (changed > 0 || !data.history().empty()) {
    if (!data.save(access.save, access.save_history, why)) {
      err << "norbix-tool: import: " << access.dir << ": " << why
          << " could not be written, so nothing more was; the files written before it are "
             "whole.  Import the files again once the disk is right.\n";
      return 1;
    }
    out << told.str();
  }
  return refused ? 1 : 0;
}

int import_into(const std::filesystem::path& dir, const ImportOptions& options, std::ostream& out,
                std::ostream& err) {
  PosixFileSystem files;
  records::DataDirectory data(files, dir);
  records::DirectoryLock lock;
  ImportAccess access;
  access.dir = dir.string();
  access.lock = [&](std::string& why) {
    const records::LockResult r = records::lock_data_directory(dir, lock);
    if (r.outcome == records::LockOutcome::kHeld) return true;
    if (r.outcome == records::LockOutcome::kInUse) {
      why = "the data directory is in use by process " + std::to_string(r.holder) +
            " (norbix); import when it has ended";
    } else {
      why = std::string("the data directory cannot be locked: ") + std::strerror(r.error);
    }
    return false;
  };
  // A file not read whole (cut short, or far longer than its image) is not
  // imported into: saved, its image would replace what the read missed.
  access.load = [&](const std::string& name, std::span<std::uint8_t> bytes) {
    std::size_t read = 0;
    std::uint64_t size = 0;
    if (!data.load(name, bytes, &read, &size).ok()) return false;
    const records::ReadVerdict verdict = records::judge_read(size, read, bytes.size());
    return verdict == records::ReadVerdict::kWhole || verdict == records::ReadVerdict::kEmpty;
  };
  access.save = [&](const std::string& name, std::span<const std::uint8_t> bytes) {
    return data.save(name, bytes).ok();
  };
  access.save_history = [&](const HistoryMonth& h) {
    return records::save_history_month(files, dir, h.name, h.days, h.master).ok();
  };
  return run_import(options, access, out, err);
}

}  // namespace norbix::tool
