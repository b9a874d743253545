// The records layer: the rules of the log, shared by the screens,
// norbix-tool and the fuzz targets.  Nothing here opens a window, reads a
// key or prints: every operation returns what happened, and where a person
// has to decide (a new highest, a roll-over that empties files, a directory
// in use) it returns the question and the caller asks.
#pragma once

namespace norbix::records {}
