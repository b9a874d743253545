/*
 * Turns the files named on the command line into rows, enters them into the data, and tells the
 * user what changed. Files are read and parsed, on other threads when that pays, but are entered
 * one after another on the calling thread. Days that sum several sessions are settled only after
 * the last file, so the output is held in per-file reports until then. Nothing is written before
 * all files have been entered: the whole run is committed as one change, and the normal output
 * follows it. The data directory's lock, loading and commit are passed in as functions, which
 * keeps the import itself apart from the disk.
 */
#include "tool/import_command.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <thread>
#include <tuple>

#include "records/directory_lock.h"
#include "records/file_change.h"
#include "records/file_system.h"
#include "records/import_entry.h"
#include "records/import_ledger.h"
#include "records/month_history.h"
#include "records/target_heart_rate.h"
#include "records/transaction.h"
#include "tool/activity_file.h"
#include "tool/activity_session.h"
#include "tool/fit_file.h"
#include "tool/import_csv.h"
#include "tool/import_report.h"
#include "tool/import_source.h"
#include "tool/journal_start.h"
#include "tool/table.h"

namespace norbix::tool {

namespace {

// kUnknown means that the name did not settle the kind; the file's first bytes then do.
enum class FileKind { kUnknown, kCsv, kGpx, kTcx, kFit };

std::string lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for the negative values
  // a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// By the name's ending, a ".gz" after it looked past.
FileKind kind_of_name(const std::filesystem::path& path) {
  std::string name = lower(path.filename().string());
  // "ride.fit.gz" is judged as "ride.fit". A name that is nothing but ".gz" is left whole.
  if (name.size() > 3 && name.ends_with(".gz")) name.resize(name.size() - 3);
  if (name.ends_with(".gpx")) return FileKind::kGpx;
  if (name.ends_with(".tcx")) return FileKind::kTcx;
  if (name.ends_with(".fit")) return FileKind::kFit;
  if (name.ends_with(".csv")) return FileKind::kCsv;
  return FileKind::kUnknown;
}

// By what the file begins with.
FileKind kind_of_text(std::string_view head) {
  // Just the first 4096 bytes are searched for a tag. What matches nothing is taken as CSV, so
  // kUnknown is never returned from here.
  head = head.substr(0, 4096);
  if (looks_like_fit(std::span(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()))) {
    return FileKind::kFit;
  }
  if (head.find("<gpx") != std::string_view::npos) return FileKind::kGpx;
  if (head.find("<TrainingCenterDatabase") != std::string_view::npos) return FileKind::kTcx;
  return FileKind::kCsv;
}

// What one file gave: its good rows, the rows or activities it refuses,
// or why the whole file is refused or passed over.
struct FileRows {
  std::vector<ImportRow> rows;
  std::vector<std::string> refused;  // "activity 2 (line 14): why"
  records::Status read;              // why the whole file is refused
  std::string note;                  // passed over, and why
  // How activities found their exercise: (the activity's `where`, line).
  std::vector<std::pair<std::string, std::string>> told;
};

std::string iso(const ImportDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

bool after(const ImportDate& a, const ImportDate& b) {
  return std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day);
}

// The sessions of an activity file, each for its exercise.
void activity_rows(const std::vector<Activity>& activities, const ImportOptions& options,
                   const store::MasterImage& pty, const std::string& file, FileRows& out) {
  // The heart rate range is looked up for the month of the activity's own date, from the master as
  // it stands while this file is turned into rows.
  const HeartRange range = [&pty](const ImportDate& d) {
    const records::HeartRates rates = records::target_heart_rates(pty, d.month, d.year % 100);
    return std::pair<int, int>(rates.range_low, rates.range_high);
  };
  int n = 0;
  for (const Activity& a : activities) {
    // Refused activities are counted too, so the number told is the activity's place in the file.
    ++n;
    const std::string where =
        "activity " + std::to_string(n) + (a.where.empty() ? "" : " (" + a.where + ")");
    ActivitySession session = activity_session(a, range);
    if (!session.ok()) {
      out.refused.push_back(where + ": " + session.reason());
      continue;
    }
    ImportRow& row = session.value();
    // The label is used in messages and also as the key by which run_import pairs `told` lines
    // with rows already imported.
    row.where = where;
    row.exercise = options.exercise;
    // Exercise 0 means that none was named, so it is found from the sport and, failing that, the
    // activity's name.
    if (row.exercise == 0) {
      std::string word;
      row.exercise = exercise_for_activity(pty, a.sport, a.name, &word);
      if (row.exercise == 0) {
        const std::string said = a.sport.empty() ? a.name : a.sport;
        out.refused.push_back(where + ": no exercise of the personal aerobic list fits its sport" +
                              (said.empty() ? std::string() : " (" + said + ")") +
                              "; name one with --exercise N");
        continue;
      }
      out.told.emplace_back(
          where,
          file + ": activity " + std::to_string(n) + " (" + (a.sport.empty() ? a.name : a.sport) +
              ") is entered as exercise " + std::to_string(row.exercise) + ", " +
              utf8_of(store::aerobic_list(pty, static_cast<std::size_t>(row.exercise - 1)).name()) +
              ".");
    }
    out.rows.push_back(std::move(row));
  }
}

bool strava_list(std::string_view text) {
  // A UTF-8 byte order mark may stand before the header and would hide it from the comparison.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text.substr(0, 12) == "Activity ID," || text.substr(0, 14) == "\"Activity ID\",";
}

// One file as its reader left it: a CSV file's rows, or the activities of
// an activity file (made into sessions later, where the data are at hand).
struct ParsedFile {
  FileRows out;
  std::optional<std::vector<Activity>> activities;
};

// Reads one file, in blocks, through the reader of its kind.  It touches
// nothing but the file: files may be read on other threads.
ParsedFile read_file(const std::filesystem::path& path, bool in_directory) {
  ParsedFile parsed;
  FileRows& out = parsed.out;
  // A known ending decides the kind; the content is looked at only when the name says nothing.
  FileKind kind = kind_of_name(path);
  std::unique_ptr<ActivityFileReader> xml;
  std::string bytes;  // CSV and FIT files are read whole
  bool first = true;
  const auto take = [&](std::string_view block) {
    // The kind must be settled on the first block, because the XML reader has to exist before any
    // byte is fed to it.
    if (first) {
      first = false;
      if (kind == FileKind::kUnknown) kind = kind_of_text(block);
      if (kind == FileKind::kGpx || kind == FileKind::kTcx) {
        xml = std::make_unique<ActivityFileReader>(kind == FileKind::kGpx ? ActivityFormat::kGpx
                                                                          : ActivityFormat::kTcx);
      }
    }
    // GPX and TCX are parsed block by block, so their text is never held whole here; other kinds
    // are gathered in `bytes`.
    if (xml) return xml->feed(block, false);
    bytes.append(block);
    return true;
  };
  if (const records::Status read = read_import_blocks(path, take); !read.ok()) {
    out.read = read;
    return parsed;
  }
  // The kind is still unknown here only if no block came at all: an empty file whose name says
  // nothing goes on as CSV.
  if (kind == FileKind::kUnknown) kind = kind_of_text(bytes);
  std::optional<ActivityFile> activities;
  if (xml) {
    activities = xml->finish();
  } else if (kind == FileKind::kGpx || kind == FileKind::kTcx) {
    // A GPX or TCX file that gave no block has no reader, so empty text is parsed in its place and
    // the outcome comes from the same parser.
    activities = read_activity_file(
        "", kind == FileKind::kGpx ? ActivityFormat::kGpx : ActivityFormat::kTcx);
  } else if (kind == FileKind::kFit) {
    activities =
        read_fit_file(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  } else {
    // This is asked before the CSV reader runs, and for files named directly as well as those
    // found in a directory.
    if (strava_list(bytes)) {
      out.note =
          "a list of activities as Strava exports it, not one of norbix's tables: passed "
          "over (the activities themselves are read from their own files)";
      return parsed;
    }
    ImportFile csv = read_import_csv(bytes);
    // The test rests on the opening words of read_import_csv's message, so the two must be changed
    // together. A file found in a directory is passed over for a strange header; one the user
    // named is refused.
    if (in_directory && csv.reason().rfind("line 1: the header is none of", 0) == 0) {
      out.note = "not one of norbix's tables: passed over";
      return parsed;
    }
    if (csv.ok()) {
      out.rows = std::move(csv).value();
    } else {
      out.read = csv.status();
    }
    return parsed;
  }
  if (!activities->ok()) {
    out.read = activities->status();
    return parsed;
  }
  parsed.activities = std::move(*activities).value();
  return parsed;
}

// What one file, or one passed over, puts in the output, kept until the
// days summed from the sessions of all the files are known.
struct FileReport {
  std::string file;  // as named; empty for a line that is no file's
  std::vector<std::string> lines, notes;
  std::size_t values = 0;
  // Stays false for files passed over, which changed nothing and end without a count.
  bool counted = false;  // ends with the count of values changed
  // Its activities summed into a day told under another file.
  std::size_t elsewhere = 0;
  // A set, so that a file is named once even when several days were summed into it.
  std::set<std::string> elsewhere_files;
};

// The files import reads: those named, and for a directory every file in
// it and below whose name is one import knows, in name order.
struct ImportFileName {
  std::filesystem::path path;
  // Makes a foreign CSV file something to pass over and not a refusal.
  bool in_directory = false;
};

// Reads the files ahead of the one being entered, on as many threads as
// the machine has cores, up to four (reading GPX is most of an import's
// time), at most a few files ahead so that memory stays bounded.
class ReadAhead {
 public:
  // Keeps a reference to `files`, which must outlive this object and not change meanwhile.
  // hardware_concurrency may return 0, hence the floor of 1.
  explicit ReadAhead(const std::vector<ImportFileName>& files) : files_(files) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores and 10 files this gives 4 threads and a window of 5; with 3 files, 3 threads
    // and a window of 4.
    const std::size_t threads = std::min<std::size_t>(std::min(cores, 4u), files.size());
    window_ = threads + 1;
    // No workers means that take() reads each file itself, on the caller's thread.
    if (threads <= 1) return;  // one file, or one core: read as it comes
    for (std::size_t t = 0; t < threads; ++t) workers_.emplace_back([this] { work(); });
  }
  ~ReadAhead() {
    {
      // The flag is set under the mutex so that a worker about to wait cannot miss it. Joining
      // then waits for files still being read, so no thread outlives the members it uses.
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // File `i`, read; files are taken in order.
  ParsedFile take(std::size_t i) {
    if (workers_.empty()) return read_file(files_[i].path, files_[i].in_directory);
    std::unique_lock<std::mutex> lock(mutex_);
    // Files must be asked for in order from 0: the window moves only with what was taken, so a
    // file far ahead might never be started and this would wait for ever.
    changed_.wait(lock, [&] { return ready_.count(i) > 0; });
    ParsedFile f = std::move(ready_[i]);
    ready_.erase(i);
    consumed_ = i + 1;
    // Workers and the taker wait on the same condition variable, so all are woken and each tests
    // its own condition.
    changed_.notify_all();
    return f;
  }

 private:
  void work() {
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // With a window of 5 and nothing taken, files 0 to 4 may be started; taking file 0 lets
        // file 5 begin. This bounds the parsed files held in memory when entering is slower than
        // reading.
        changed_.wait(
            lock, [&] { return stop_ || next_ >= files_.size() || next_ < consumed_ + window_; });
        if (stop_ || next_ >= files_.size()) return;
        // The index is claimed under the lock, so no two threads read the same file; the reading
        // itself runs without it.
        i = next_++;
      }
      ParsedFile f = read_file(files_[i].path, files_[i].in_directory);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        ready_[i] = std::move(f);
      }
      changed_.notify_all();
    }
  }

  const std::vector<ImportFileName>& files_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::size_t, ParsedFile> ready_;
  // next_ is the next file to claim and consumed_ the number already taken; both are guarded by
  // mutex_, as are ready_ and stop_.
  std::size_t next_ = 0, consumed_ = 0, window_ = 2;
  bool stop_ = false;
};

std::vector<ImportFileName> files_to_read(const std::vector<std::filesystem::path>& named) {
  std::vector<ImportFileName> out;
  for (const std::filesystem::path& p : named) {
    std::error_code ec;
    // A path that is not a directory is kept whatever its ending, and even if it does not exist:
    // the failure is then told when it is read.
    if (!std::filesystem::is_directory(p, ec)) {
      out.push_back({p, false});
      continue;
    }
    std::vector<std::filesystem::path> found;
    std::filesystem::recursive_directory_iterator it(
        p, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // A separate error code for each entry, so that one whose type cannot be read is skipped
      // without ending the walk.
      std::error_code fec;
      if (it->is_regular_file(fec) && kind_of_name(it->path()) != FileKind::kUnknown) {
        found.push_back(it->path());
      }
    }
    // Directory iteration has no set order; sorting makes the order of entry, and so the output,
    // the same from run to run.
    std::sort(found.begin(), found.end());
    for (std::filesystem::path& f : found) out.push_back({std::move(f), true});
  }
  return out;
}

// A progress line on the terminal, wiped before anything else is written.
class Progress {
 public:
  Progress(bool on, std::ostream& err) : on_(on), err_(err) {}
  void show(std::size_t i, std::size_t n, const std::string& file) {
    if (!on_) return;
    // The carriage return and the escape sequence bring the cursor back and clear the line, so a
    // shorter name leaves nothing of a longer one behind.
    err_ << "\r\x1b[Kimport: " << i << "/" << n << " " << file << std::flush;
    shown_ = true;
  }
  void wipe() {
    // Writes nothing unless a line is showing, so with progress off no control codes reach the
    // error stream.
    if (!shown_) return;
    err_ << "\r\x1b[K" << std::flush;
    shown_ = false;
  }

 private:
  bool on_;
  std::ostream& err_;
  bool shown_ = false;
};

// The words of a text: runs of letters, split where a small letter meets a
// capital; in small letters.
std::vector<std::string> words_of(const std::string& text) {
  // "TrailRun 5k" gives "trail", "run" and "k"; "GPS" stays one word, as no small letter comes
  // before its capitals. `prev` keeps the character before it is lowered, which is what makes the
  // split visible.
  std::vector<std::string> words;
  std::string w;
  char prev = 0;
  for (const char c : text) {
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
    if (!letter || (std::isupper(static_cast<unsigned char>(c)) &&
                    std::islower(static_cast<unsigned char>(prev)))) {
      if (!w.empty()) words.push_back(w);
      w.clear();
    }
    if (letter) w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    prev = c;
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

// Both lists hold beginnings of words, so "bik" fits "bike" and "biking". The first is matched
// against the activity's text, the second against the names in the personal aerobic list.
struct SportRule {
  std::vector<const char*> file_words;      // small letters
  std::vector<const char*> exercise_words;  // capitals
};

const std::vector<SportRule>& sport_rules() {
  static const std::vector<SportRule> kRules = {
      {{"run", "jog"}, {"RUN", "JOG"}},
      {{"ride", "bik", "cycl", "bicycl", "ebik", "spin"}, {"CYCL", "BIK", "SPIN"}},
      {{"swim", "pool", "openwater"}, {"SWIM"}},
      {{"walk"}, {"WALK"}},
      {{"hik", "backpack", "mountaineer"}, {"HIK", "BACKPACK", "WALK"}},
      {{"row"}, {"ROW"}},
      {{"paddl", "kayak", "canoe"}, {"KAYAK", "CANOE"}},
      {{"ski", "nordic"}, {"SKI"}},
      {{"skat"}, {"SKAT"}},
      {{"ellipt"}, {"ELLIPT"}},
      {{"stair"}, {"STAIR", "STEP"}},
      {{"snowsho"}, {"SNOWSHO"}},
  };
  return kRules;
}

bool begins(const std::string& word, const char* start) {
  return word.rfind(start, 0) == 0;
}

// The first word that fits any rule decides, whatever the order of the rules: "Morning Walk and
// Run" is a walk. `word` is written only on a match and may be null.
const SportRule* rule_for(const std::string& text, std::string* word) {
  for (const std::string& w : words_of(text)) {
    for (const SportRule& r : sport_rules()) {
      for (const char* start : r.file_words) {
        if (begins(w, start)) {
          if (word) *word = w;
          return &r;
        }
      }
    }
  }
  return nullptr;
}

}  // namespace

int exercise_for_activity(const store::MasterImage& pty, const std::string& sport,
                          const std::string& name, std::string* sport_word) {
  // The name is tried only when the sport fits no rule: "Workout" with the name "Evening Swim"
  // becomes a swim. A sport that fits a rule but no exercise gives 0 without a look at the name.
  const SportRule* rule = rule_for(sport, sport_word);
  if (!rule) rule = rule_for(name, sport_word);
  if (!rule) return 0;
  // The first pass looks at the first word of each exercise and the second at all words. For a
  // run, "RUNNING" in slot 4 thus wins over "TREADMILL RUN" in slot 1. Within a pass the lowest
  // slot wins, whichever of the rule's words it fits.
  for (const bool first_word_only : {true, false}) {
    for (std::size_t r = 0; r < 15; ++r) {
      const std::string exercise(store::aerobic_list(pty, r).name());
      std::vector<std::string> words = words_of(exercise);
      if (first_word_only && words.size() > 1) words.resize(1);
      for (const std::string& w : words) {
        for (const char* start : rule->exercise_words) {
          // words_of gives small letters while the rules keep capitals, so the rule's word is
          // lowered first. Exercises are numbered from 1, which leaves 0 to mean none.
          if (begins(w, lower(start).c_str())) return static_cast<int>(r + 1);
        }
      }
    }
  }
  return 0;
}

int exercise_for_sport(const store::MasterImage& pty, const std::string& sport) {
  return exercise_for_activity(pty, sport, "");
}

// Returns 0 when everything was taken or passed over, and 1 when anything was refused or the data
// could not be locked, loaded or written. A 1 therefore does not mean that nothing was imported:
// the files that were taken are still written.
int run_import(const ImportOptions& options, const ImportAccess& access, std::ostream& out,
               std::ostream& err) {
  if (!options.dry_run) {
    // The lock comes before the load, so that the data read are still the data on the disk when
    // the change is committed.
    if (const records::Status locked = access.lock(); !locked.ok()) {
      err << "norbix-tool: import: " << access.dir << ": " << locked.reason() << ".\n";
      return 1;
    }
  }
  records::ImportEntry entry;
  if (const records::Status loaded = entry.load(access.load, access.load_ledger); !loaded.ok()) {
    err << "norbix-tool: import: " << access.dir << ": " << loaded.reason() << ".\n";
    return 1;
  }
  records::EntryOptions entry_options;
  entry_options.roll_over = options.roll_over;
  const std::vector<ImportFileName> files = files_to_read(options.files);
  bool refused = false;
  std::size_t taken = 0, refused_files = 0, passed_over = 0, refused_parts = 0;
  Progress progress(options.progress && files.size() > 1, err);
  // What changes is told once it is written (or, in a dry run, at the end);
  // a roll-over before any change line.
  std::ostringstream rolls, told;
  std::vector<FileReport> reports;
  // Holds places in `reports` and not pointers, because that vector grows and may move its
  // elements.
  std::map<std::string, std::size_t> report_of;  // by the name given to the records
  std::size_t index = 0;
  // Declared after `files`, so it is destroyed first and its threads have ended before the list
  // goes.
  ReadAhead ahead(files);
  for (const ImportFileName& name : files) {
    const std::string file = name.path.string();
    progress.show(index + 1, files.size(), file);
    ParsedFile parsed = ahead.take(index++);
    FileRows got = std::move(parsed.out);
    // Done here and not by the reading threads, because it needs the master, which entering
    // earlier files may have changed.
    if (parsed.activities) activity_rows(*parsed.activities, options, entry.master(), file, got);
    // A year of 0 in `today` turns this check off.
    if (got.read.ok() && got.note.empty() && options.today.year != 0) {
      // Nothing is entered for a day that has not come.
      std::vector<ImportRow> kept;
      for (ImportRow& row : got.rows) {
        if (after(row.date, options.today)) {
          got.refused.push_back((row.where.empty() ? "" : row.where + ": ") + iso(row.date) +
                                " is after today, " + iso(options.today) +
                                " (--today sets another day when the clock is wrong)");
        } else {
          kept.push_back(std::move(row));
        }
      }
      got.rows = std::move(kept);
    }
    if (!got.note.empty()) {
      reports.emplace_back().notes.push_back(file + ": " + got.note + ".");
      // A file passed over does not count as refused and leaves the exit status alone.
      ++passed_over;
      continue;
    }
    std::string problem = got.read.reason();
    // Without --skip-refused a single refused part refuses the whole file, before any of its rows
    // are entered.
    if (problem.empty() && !got.refused.empty() && !options.skip_refused) {
      problem = got.refused.size() == 1
                    ? got.refused.front()
                    : std::to_string(got.refused.size()) +
                          " of its parts are refused (--skip-refused takes the others): " + [&] {
                            std::string all;
                            for (const std::string& r : got.refused) {
                              all += (all.empty() ? "" : "; ") + r;
                            }
                            return all;
                          }();
    }
    records::FileEntry entered;
    std::string entered_name;
    if (problem.empty()) {
      std::error_code ec;
      // The absolute, normalized path makes "x.csv" and "./x.csv" the same file to the records. If
      // it cannot be had, the path is used as given.
      std::filesystem::path whole_path = std::filesystem::absolute(name.path, ec);
      if (ec) whole_path = name.path;
      entered_name = whole_path.lexically_normal().string();
      entered =
          entry.enter({entered_name, std::move(got.rows), !options.skip_refused}, entry_options);
      // The reason is taken from the last outcome in the list, the row at which entering stopped.
      if (!entered.taken) problem = refusal_text(entered.rows.back());
    }
    progress.wipe();
    if (!problem.empty()) {
      err << "norbix-tool: import: " << file << ": " << problem << "; nothing of it is imported.\n";
      refused = true;
      ++refused_files;
      continue;
    }
    FileReport report;
    report.file = file;
    report.counted = true;
    std::vector<std::string>& lines = report.lines;
    std::vector<std::string>& notes = report.notes;
    std::size_t& values = report.values;
    std::set<std::string> before;  // activities imported before: no word on their exercise
    for (const records::RowOutcome& row : entered.rows) {
      if (row.result == records::RowOutcome::Result::kRefused) {
        // Rows refused while entering join those refused earlier, so the loop further down tells
        // them all in one manner.
        got.refused.push_back(refusal_text(row));
        continue;
      }
      if (row.result == records::RowOutcome::Result::kAlreadyImported) {
        notes.push_back(file + ": " + already_imported_text(row, entry.master()) + ".");
        before.insert(row.row.where);
        continue;
      }
      if (row.roll_over) {
        rolls << roll_over_sentence(*row.roll_over) << ".\n";
        for (const std::string& month : row.roll_over->kept) {
          notes.push_back(month + " leaves the four active months" +
                          (options.dry_run ? " and would be kept" : " and is kept") +
                          " in history/.");
        }
      }
      for (std::string& line : change_lines(row, entry.master())) lines.push_back(std::move(line));
      values += row.changes.size();
      for (std::string& line : record_lines(row, entry.master())) lines.push_back(std::move(line));
    }
    for (const std::string& r : got.refused) {
      err << "norbix-tool: import: " << file << ": " << r << "; refused, the rest of the file is "
          << "taken.\n";
    }
    // Set even though the rest of the file is taken, so the exit status shows that something was
    // left out.
    if (!got.refused.empty()) refused = true;
    refused_parts += got.refused.size();
    ++taken;
    std::vector<std::string> said;
    for (auto& [where, line] : got.told) {
      // How an exercise was chosen is of no interest for an activity imported before, since
      // nothing is entered for it this time.
      if (!before.count(where)) said.push_back(std::move(line));
    }
    lines.insert(lines.begin(), said.begin(), said.end());
    // The size before the push is the place the report is about to get. If a file is named twice,
    // the later report takes over the name.
    report_of[entered_name] = reports.size();
    reports.push_back(std::move(report));
  }
  progress.wipe();
  // The sessions of each day, summed over every file, are told with the
  // file of the day's last session.
  for (const records::DayTotal& total : entry.settle()) {
    if (total.sessions.empty()) continue;
    const auto last = report_of.find(total.sessions.back().file);
    // A day whose last session lies in a file not taken in this run has no report to be told
    // under.
    if (last == report_of.end()) continue;
    FileReport& r = reports[last->second];
    if (total.outcome.result == records::RowOutcome::Result::kRefused) {
      err << "norbix-tool: import: " << r.file << ": " << refusal_text(total.outcome) << ".\n";
      refused = true;
      continue;
    }
    if (total.sessions.size() > 1) {
      std::vector<std::string> names;
      for (const records::DaySession& d : total.sessions) {
        const auto it = report_of.find(d.file);
        // A session may come from a file of an earlier run, which has no report here; it then goes
        // by its recorded name.
        names.push_back(it == report_of.end() ? d.file : reports[it->second].file);
      }
      r.lines.push_back(sessions_line(total, names, entry.master()));
    }
    for (std::string& line : change_lines(total.outcome, entry.master())) {
      r.lines.push_back(std::move(line));
    }
    r.values += total.outcome.changes.size();
    for (std::string& line : record_lines(total.outcome, entry.master())) {
      r.lines.push_back(std::move(line));
    }
    for (const records::DaySession& d : total.sessions) {
      const auto from = report_of.find(d.file);
      // If a.gpx and b.gpx each hold a run of one day and b's is the last, the day's lines and
      // values go to b, and a's report counts one activity summed elsewhere.
      if (from == report_of.end() || from == last) continue;
      ++reports[from->second].elsewhere;
      reports[from->second].elsewhere_files.insert(r.file);
    }
  }
  for (const FileReport& r : reports) {
    for (const std::string& line : r.lines) told << line << "\n";
    for (const std::string& line : r.notes) told << line << "\n";
    if (!r.counted) continue;
    told << r.file << ": " << r.values << (r.values == 1 ? " value" : " values")
         << (options.dry_run ? " would change" : " changed");
    if (r.elsewhere > 0) {
      told << "; " << r.elsewhere << (r.elsewhere == 1 ? " activity is" : " activities are")
           << " summed into its day, told with "
           << (r.elsewhere_files.size() == 1 ? *r.elsewhere_files.begin()
                                             : std::string("the later files"));
    }
    told << ".\n";
  }
  if (files.size() > 1) {
    told << files.size() << " files: " << taken << " taken, " << refused_files << " refused, "
         << passed_over << " passed over";
    if (refused_parts > 0) told << "; " << refused_parts << " refused within the files taken";
    told << ".\n";
  }
  // A dry run has done all the checking and entering in memory and leaves before the commit. It
  // returns 1 for refusals just as a real run would.
  if (options.dry_run) {
    out << rolls.str() << told.str() << "Dry run: nothing was written.\n";
    return refused ? 1 : 0;
  }
  if (entry.changed()) {
    // The output gathered so far is printed only after this succeeds, so a failed write never
    // claims that values changed.
    if (const records::Status made = access.commit(entry.change()); !made.ok()) {
      err << "norbix-tool: import: " << access.dir << ": " << made.reason()
          << " could not be written, so nothing was changed: every file is as it was.  Import "
             "the files again once the disk is right.\n";
      return 1;
    }
  }
  out << rolls.str() << told.str();
  return refused ? 1 : 0;
}

int import_into(const std::filesystem::path& dir, const ImportOptions& given, std::ostream& out,
                std::ostream& err) {
  ImportOptions options = given;
  // Progress is shown when asked for, or whenever the error stream is a terminal.
  options.progress = options.progress || ::isatty(STDERR_FILENO) == 1;
  PosixFileSystem files;
  return import_into(files, dir, options, out, err);
}

int import_into(FileSystem& files, const std::filesystem::path& dir, const ImportOptions& options,
                std::ostream& out, std::ostream& err) {
  // A dry run takes no lock for its reading, but reads no half change.
  if (options.dry_run) {
    if (const records::Status settled = settle_journal_for_reading(dir, "import", err);
        !settled.ok()) {
      err << "norbix-tool: import: " << dir.string() << ": " << settled.reason() << ".\n";
      return 1;
    }
  }
  records::DataDirectory data(files, dir);
  // The lock object lives in this function and not in the lambda that fills it, so it lasts until
  // run_import has committed. The lambdas below hold references to these locals and must not be
  // used after the return.
  records::DirectoryLock lock;
  ImportAccess access;
  access.dir = dir.string();
  access.lock = [&]() -> records::Status {
    const records::LockResult r = records::lock_data_directory(dir, lock);
    // Any journal is settled once the lock is held and before anything is loaded, so run_import
    // reads the files as that leaves them.
    if (r.outcome == records::LockOutcome::kHeld) return settle_journal(files, dir, "import", err);
    if (r.outcome == records::LockOutcome::kInUse) {
      return records::Status::failure("the data directory is " + records::lock_refusal(r) +
                                      " (norbix); import when it has ended");
    }
    return records::Status::failure("the data directory " + records::lock_refusal(r));
  };
  // A file not read whole (cut short, or far longer than its image) is not
  // imported into: saved, its image would replace what the read missed.
  access.load = [&](const std::string& name, std::span<std::uint8_t> bytes) {
    std::size_t read = 0;
    std::uint64_t size = 0;
    if (!data.load(name, bytes, &read, &size).ok()) return false;
    const records::ReadVerdict verdict = records::judge_read(size, read, bytes.size());
    // An empty file is accepted along with a whole one; any other verdict makes the load fail.
    return verdict == records::ReadVerdict::kWhole || verdict == records::ReadVerdict::kEmpty;
  };
  access.load_ledger = [&](std::string& text) {
    return records::load_ledger_text(files, dir, text).ok();
  };
  // Every file import writes is one change (records/transaction.h).
  access.commit = [&](const records::FileChange& change) -> records::Status {
    records::Transaction t(files, dir);
    records::FileResult r = records::stage_change(t, change);
    // The commit is tried only when every file could be staged; `r` then holds whichever result
    // came last, for the reason below.
    if (r.ok()) r = t.commit();
    if (r.ok()) return records::Status();
    const char* reason = "not a regular file";
    // A system error gives the most exact reason and goes first; the outcome is looked at only
    // when there is none.
    if (r.error != 0) {
      reason = std::strerror(r.error);
    } else if (r.outcome == records::FileOutcome::kOversized) {
      reason = "far longer than it should be";
    } else if (r.outcome == records::FileOutcome::kMissing) {
      reason = "missing";
    }
    return records::Status::failure(t.failed_file() + " (" + reason + ")");
  };
  return run_import(options, access, out, err);
}

}  // namespace norbix::tool
