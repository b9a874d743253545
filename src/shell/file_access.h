// Whole-file access with retry pop-ups, and the drive-not-ready handler.
//
// Every data file is read or written whole, in one call, between the file
// and a caller's buffer.  Each failing step (open, create, read, write,
// close) is put to the user in a pop-up menu offering to try again, to go
// on or to give up; the pop-up names the file through the caller's
// `message`, and says why on a last line of its own: the system's reason
// and the file's path ("Permission denied: /home/ann/norbix/fty.dat").
// How a call ended is a FileAnswer: done (also when the file was created
// empty, or the user chose to go on past a failure), given up (the caller
// treats it as failure), or done but the file failed to close and the user
// chose to go on (callers treat that as done).  A pop-up the kit cannot
// open counts as giving up.
//
// Names other than the seven data files (data_location.h) and unknown drive
// codes are refused with kGaveUp at once, without a pop-up or any file call;
// so is creating or writing a master list (famlist.dat, fbmlist.dat), which
// come with the program and are only read.
//
// The bytes go through the records layer (records/data_directory.h): a
// data file is read or written only when it is a regular file.  Anything
// else in its place (a FIFO, a device, a symbolic link, a directory) gets
// the pop-up "<name> is not a regular file." with "1. TRY AGAIN" and
// "2. ABORT" (and Esc) that give up; nothing is read or written.
//
// Drive not ready: before each step on a drive 1..4 whose directory is
// unnamed or missing, critical_error_handler asks the user to fix the disk
// and the step is retried silently once; if the drive is still not ready,
// the step's own pop-up follows, so the user can always give up.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "records/file_change.h"
#include "shell/program.h"

namespace norbix {

// How a read or write of a data file ended.
enum class FileAnswer {
  kDone,           // done; also when the file was created empty, or the
                   // user went on past a failure ("2. OPEN NEW FILE", Esc,
                   // "2. CONTINUE" at a failed read or write)
  kGaveUp,         // the user gave up, or the call was refused: a failure
  kDoneNotClosed,  // done, but the file failed to close and the user chose
                   // "2. CONTINUE" there; callers treat it as kDone
};

// Reads file `name` on `drive` into `buffer`, which is cleared first: a
// file shorter than the buffer fills only its front and leaves zeros behind
// it, never what the buffer held (another drive's or another month's
// bytes).  A missing file offers "2. OPEN NEW FILE", which creates it empty
// (the buffer is then all zeros).  A master list that cannot be opened is
// never created: its pop-up names the file and where it was looked for and
// offers "1. TRY AGAIN" and "2. REASSIGN?" (which gives up).
[[nodiscard]] FileAnswer read_data_file(Program& program, const std::string& name,
                                        std::span<std::uint8_t> buffer, int drive,
                                        const std::string& message);

// How loading an image that the program will write back ended.
enum class ImageAnswer {
  kLoaded,     // the image holds the whole file, or the file is empty (just
               // made) and the image all zeros; also after the user chose to
               // start the file afresh (the old one kept aside, see below)
  kNotLoaded,  // the file could not be read whole: the user went on past a
               // failed read ("2. CONTINUE", Esc), or it is shorter than the
               // image or far longer; the user was told, the image is all
               // zeros, and it must not be saved over the file
  kGaveUp,     // read_data_file gave up ("3. ABORT", ...): the image is zeros
};

// read_data_file for fty.dat and the monthly files, whose images are
// written back.  An image that is not the whole file (records::judge_read)
// is not loaded: a pop-up "<name> could not be read whole." says what was
// found (the reason, or how many bytes of how many) and offers
// "1. TRY AGAIN" (the whole read again), "2. REPLACE <name>" (its contents
// will be replaced: the file is renamed aside to
// "<name>.<date>T<time>.damaged" in the data directory and an empty one made
// in its place; the image is then loaded, all zeros) and "3. GO BACK" (also
// Esc), which leaves the file as it is.  "2. OPEN NEW FILE" on a file that
// turns out to hold bytes reads none of them: it is not loaded either.
[[nodiscard]] ImageAnswer load_data_image(Program& program, const std::string& name,
                                          std::span<std::uint8_t> buffer, int drive,
                                          const std::string& message);

// Makes file `name` on `drive` exist: created empty when missing, never
// truncated, and nothing is read.  Failing to create it gives the create
// pop-up ("1. TRY AGAIN", "2. REASSIGN?" which gives up); Esc there goes on
// to the read of a file that is not open, whose pop-up follows.  A master
// list is refused.
[[nodiscard]] FileAnswer ensure_data_file(Program& program, const std::string& name, int drive,
                                          const std::string& message);

// Replaces the front of the existing file `name` on `drive` with `bytes`;
// bytes of the file beyond bytes.size() are kept.  A missing file is not
// created (it gives the open pop-up).
//
// The save is crash-safe (records::FileSave): the new contents go to a
// temporary file of a unique name beside the old one, are flushed to the
// disk and renamed over the old file, and the directory is flushed.  A
// failure or a power cut at any point leaves the old file or the new one
// whole, never a mixture; a save that does not complete removes its
// temporary file.  Failing to open the old file gives the open pop-up;
// failing to write, flush or rename the temporary file the write pop-up
// ("2. CONTINUE" there leaves the old file as it was); failing to close the
// old file or to flush the directory the close pop-up, where going on still
// puts the new contents in place.  kDone also when the user went on without
// the new contents (save_data_file tells these apart).
[[nodiscard]] FileAnswer write_data_file(Program& program, const std::string& name,
                                         std::span<const std::uint8_t> bytes, int drive,
                                         const std::string& message);

// How a save ended, for callers that must know whether the new contents are
// on the disk.
enum class SaveAnswer {
  kSaved,           // the new contents are in place
  kSavedNotClosed,  // in place, but a close or the directory flush failed
                    // and the user chose "2. CONTINUE"
  kPassed,          // not saved: the user went on past a failure
                    // ("2. CONTINUE" or Esc); the old file is as it was
  kGaveUp,          // not saved: the user gave up (write_data_file's kGaveUp)
};

// write_data_file, telling a save the user went on without from one done.
[[nodiscard]] SaveAnswer save_data_file(Program& program, const std::string& name,
                                        std::span<const std::uint8_t> bytes, int drive,
                                        const std::string& message);

// Makes `change` in the data place of `drive` as one transaction
// (records/transaction.h): every file it names holds the new state, or
// every file is as it was.  A data file that is missing (and not to be
// created) gets the open pop-up ("Unable to open or find a file for
// writing.": "1. TRY AGAIN", "2. ABORT" and Esc give up), one that is not
// a regular file its own pop-up; any other failure the write pop-up
// ("Error writing to file.", with the reason and the path on the last
// line): "1. TRY AGAIN" starts the change afresh, "2. CONTINUE" (or Esc)
// goes on without it (kPassed), "3. ABORT" gives up.  The pop-ups name the
// file through `message`, or "Problem is with the Master Data File." for
// fty.dat.  When even the undo failed (the journal is left for the next
// start) it gives up without a pop-up: nothing more may be written.
// `failed` (when given) is set to the file of the last failure.
[[nodiscard]] records::ChangeAnswer commit_change(Program& program, int drive,
                                                  const records::FileChange& change,
                                                  const std::string& message,
                                                  std::string* failed = nullptr);

// Tells the user that drive `drive` (1..4, shown as A..D) is not ready:
// a 6 x 43 window of colour 8 at screen row 10, column 18, bordered
// "═║╔╗╝╚" in colour 16, waiting for one key.  Clears crit_error_flag on
// entry and sets it once the user has been told, so that the failing step is
// repeated without its pop-up.  The window that was current stays current.
// When the kit cannot open the window nothing is shown and the flag stays
// clear.
void critical_error_handler(Program& program, int drive);

}  // namespace norbix
