// The records layer: the rules of the log, shared by the screens,
// norbix-tool and the fuzz targets.  Nothing here opens a window, reads a
// key or prints: every operation returns what happened, and where a person
// has to decide (a new highest, a roll-over that empties files, a directory
// in use) it returns the question and the caller asks.
//
// What is here so far:
//   record_marks.h        first / highest / lowest and their tests
//   recording.h           the check-then-commit steps of recording a value
//   physical_recording.h  a physical measurement
//   aerobic_recording.h   an aerobic column (aerobic_columns.h: the seven columns)
//   set_recording.h       a bodybuilding set field, day totals, month summary
//   entry_date.h          the entry date, loading a month, the roll-over,
//                         the month saved before fty.dat
//   tenths.h              a typed number as the tenths a field keeps
//   target_heart_rate.h   the heart rates for the age on a day
//   statistics.h          the 24-month statistics and the cumulative totals
//   day_values.h          a day's values as an import brings them
//   import_entry.h        entering imported rows with every rule, as one change
//   import_ledger.h       the ledger of imported activities (imports.txt)
#pragma once

namespace norbix::records {}
