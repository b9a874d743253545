// norbix-tool import: CSV tables as export writes them, and GPX, TCX or FIT
// activity files from watches and phone apps, each of them also
// gzip-compressed (import_source.h), entered into the data files through
// the records' rules (records/import_entry.h: the tool reads the files,
// hands the rows over and prints what came of them).  A directory stands
// for every file in it and below whose name ends in .csv, .gpx, .tcx or .fit (each
// perhaps with .gz): a Strava or Garmin bulk export.  There, a CSV file
// that is none of norbix's tables (Strava's activities.csv, profile.csv)
// is passed over with a note rather than refused.
//
// Each file is read and entered on its own: by default a file that cannot
// be read, or any of whose rows or activities is refused, is reported with
// its name and the reasons and leaves nothing behind; the others go on.
// With skip_refused the good rows of a file are taken and the refused ones
// listed with their reasons.  A row dated after `today` is refused.  An
// activity adds to the day's session and goes into the ledger of imports;
// one the ledger holds changes nothing and is told so.  A date after the
// newest month rolls the files over only with roll_over (else the file is
// refused with the sentence that says what would happen); a roll-over is
// told before any change line.  Every value that changes is printed, a
// line each ("1991-03-05 RUNNING, Distance (mi): 3.1 -> 3.4"), and every
// record it beats ("new highest distance for RUNNING: 3.4 (was 3.1)").
// The sessions of one day and exercise from all the files are entered as
// their sum (records/import_entry.h): the day's lines are printed once,
// with the file of its last session, after a line naming the sessions
// when there are several; a file whose sessions went into a day told with
// another says so on its count line.
// With dry_run nothing is written; otherwise everything is written at the
// end as one change (the data files, the months that leave for history/,
// the ledger), while the data directory is locked against a running
// norbix.  With more than one file, one summary line ends the output; on a
// terminal (progress), a progress line on the error stream tells which
// file is being read.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "records/entry_date.h"
#include "records/file_change.h"
#include "records/import_entry.h"
#include "tool/import_rows.h"

namespace norbix::tool {

struct ImportOptions {
  std::vector<std::filesystem::path> files;  // files and directories
  // The aerobic exercise (1..15 in the personal list) an activity file's
  // sessions are entered for; 0 chooses by the activity's sport
  // (exercise_for_activity).
  int exercise = 0;
  bool dry_run = false;
  bool skip_refused = false;
  // A date after the newest month may roll the files over (the months
  // that leave go into history/); without it such a row is refused.
  bool roll_over = false;
  // Rows dated after this day are refused; year 0: no day is.
  ImportDate today;
  // Writes a progress line to the error stream (a terminal).
  bool progress = false;
};

// How import reaches the data directory.
struct ImportAccess {
  std::string dir;  // for messages
  // Takes the data directory's lock: a failure, with the reason, when
  // norbix or another writer has it.
  std::function<records::Status()> lock;
  records::LoadFile load;
  // The ledger of imported activities' text ("" when there is none).
  records::ImportEntry::LoadLedger load_ledger;
  // Makes the import's one change (records/transaction.h), so that a
  // failure or a kill anywhere leaves every file as it was, or every file
  // imported; a failure, with the file that failed, when it was not made.
  std::function<records::Status(const records::FileChange& change)> commit;
};

// Exit status 0 when every file was entered, 1 when any was refused or the
// files could not be read or written.
int run_import(const ImportOptions& options, const ImportAccess& access, std::ostream& out,
               std::ostream& err);

// run_import on the data directory `dir`: its files through the records'
// crash-safe saves, its lock, and its month history.
int import_into(const std::filesystem::path& dir, const ImportOptions& options, std::ostream& out,
                std::ostream& err);
// The same through `files` (tests put a file system that fails or stops
// at a chosen call in its place).
int import_into(FileSystem& files, const std::filesystem::path& dir, const ImportOptions& options,
                std::ostream& out, std::ostream& err);

// The aerobic exercise (1..15) that fits an activity's sport, by this
// table: the first word of the sport as the file writes it (TCX's Sport,
// GPX's <type>, FIT's sport), else of its name (GPX <name>, TCX <Notes>),
// that begins as the left column says, picks the sport; its exercise is
// the first in the personal list whose name's first word begins as the
// right column says, else the first with any such word.  Words are split
// at anything but letters and where a small letter meets a capital
// ("VirtualRide": virtual, ride), and compared without case.
//
//   sport       words in the file                  words of the exercise
//   running     run, jog                           RUN, JOG
//   cycling     ride, bik, cycl, bicycl, ebik,     CYCL, BIK, SPIN
//               spin
//   swimming    swim, pool, openwater              SWIM
//   walking     walk                               WALK
//   hiking      hik, backpack, mountaineer         HIK, BACKPACK, WALK
//   rowing      row                                ROW
//   paddling    paddl, kayak, canoe                KAYAK, CANOE
//   skiing      ski, nordic                        SKI
//   skating     skat                               SKAT
//   elliptical  ellipt                             ELLIPT
//   stairs      stair                              STAIR, STEP
//   snowshoeing snowsho                            SNOWSHO
//
// 0 when nothing fits; `sport_word`, when given, gets the file's word
// that chose the sport.
int exercise_for_activity(const store::MasterImage& pty, const std::string& sport,
                          const std::string& name, std::string* sport_word = nullptr);
int exercise_for_sport(const store::MasterImage& pty, const std::string& sport);

}  // namespace norbix::tool
