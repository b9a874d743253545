// Whole-file access with retry pop-ups, and the drive-not-ready handler.
//
// Every data file is read or written whole, in one call, between the file
// and a caller's buffer.  Each failing step (open, create, read, write,
// close) is put to the user in a pop-up menu offering to try again, to go
// on or to give up; the pop-up names the file through the caller's
// `message`.  Results: 0 done (also: created empty, or the user chose to go
// on past a failure), 1 the user gave up (the caller treats it as failure),
// 2 done but the file failed to close and the user chose to go on (callers
// treat 2 like 0).  A pop-up the kit cannot open counts as giving up.
//
// Names other than the seven data files (data_location.h) and unknown drive
// codes are refused with 1 at once, without a pop-up or any file call.
//
// Drive not ready: before each step on a drive 1..4 whose directory is
// unnamed or missing, critical_error_handler asks the user to fix the disk
// and the step is retried silently once; if the drive is still not ready,
// the step's own pop-up follows, so the user can always give up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/program.h"

namespace norbix {

// Reads `count` bytes of file `name` on `drive` into `buffer`.  A file
// shorter than `count` fills only the front of the buffer; the rest keeps
// what it held.  With create_only 1 the file is only made to exist (created
// empty when missing, never truncated) and nothing is read.  A missing file
// offers "2. OPEN NEW FILE", which creates it empty and leaves the buffer
// as it was.
int read_data_file(Program& program, const std::string& name, std::uint8_t* buffer,
                   std::size_t count, int create_only, int drive, const std::string& message);

// Replaces the first `count` bytes of the existing file `name` on `drive`
// with `buffer`; bytes of the file beyond `count` are kept.  A missing file
// is not created (it gives the open pop-up).
//
// The save is crash-safe: the new contents go to a temporary file beside
// the old one (".<name>.tmp"), are flushed to the disk and renamed over the
// old file, and the directory is flushed.  A failure or a power cut at any
// point leaves the old file or the new one whole, never a mixture; a save
// that does not complete removes its temporary file.  Failing to open the
// old file gives the open pop-up, failing to write or flush the temporary
// file the write pop-up ("2. CONTINUE" there leaves the old file as it was),
// failing to close or rename the close pop-up.
int write_data_file(Program& program, const std::string& name, const std::uint8_t* buffer,
                    std::size_t count, int drive, const std::string& message);

// Tells the user that drive `drive` (1..4, shown as A..D) is not ready:
// a 6 x 43 window of colour 8 at screen row 10, column 18, bordered
// "═║╔╗╝╚" in colour 16, waiting for one key.  Sets crit_error_flag to 0 on
// entry and to 1 once the user has been told, so that the failing step is
// repeated without its pop-up.  The window that was current stays current.
// When the kit cannot open the window nothing is shown and the flag stays 0.
void critical_error_handler(Program& program, int drive);

}  // namespace norbix
