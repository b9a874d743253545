// Activity files in the FIT protocol (Garmin's "Export Original", and the
// activities/*.fit.gz of a Strava bulk export): a small, strict decoder of
// the published protocol, written from its description.
//
// A FIT file is a header (12 or 14 bytes: its size, the protocol and
// profile versions, the size of the data, ".FIT", and in the 14-byte form
// a CRC of the first 12 bytes, which may be 0), the data records, and a
// CRC-16 of everything before it.  Several such files may follow each
// other (a chained file).  A record begins with a header byte: a normal
// header says whether a definition or a data message follows and for
// which of 16 local message types; a compressed-timestamp header is a data
// message of local type 0..3 whose time is the last full timestamp moved
// on by its five low bits.  A definition names the global message, the
// byte order of its fields (architecture 0: little-endian, 1: big), and
// each field's number, size and base type, then any developer fields
// (their sizes only: they are skipped).  Values equal to their base type's
// "invalid" are absent.
//
// Read from the global profile: file_id (0: type must be 4, an activity),
// session (18: start_time 2, sport 5, total_elapsed_time 7,
// total_timer_time 8 in ms, total_distance 9 in cm, total_calories 11),
// lap (19: the same fields, sport 25), record (20: timestamp 253,
// position_lat 0 and position_long 1 in semicircles, altitude 2 and
// enhanced_altitude 78 in fifths of a metre above -500 m, heart_rate 3,
// distance 5 in cm), and activity (34: timestamp 253 and local_timestamp 5,
// whose difference is the local time's offset from UTC).  Times count
// seconds from 1989-12-31 00:00 UTC.
//
// Each session is one activity, with the records timed within it; a file
// without sessions makes one activity of its laps, or else of its records.
// Refused, with the byte where the fault lies: a bad header or CRC, a file
// cut short or running past its data size, a data message of a local type
// never defined, a field of size 0 or running past the message, an
// architecture other than 0 or 1, a compressed timestamp before any full
// one, a FIT file that is not an activity, and one with no session, lap or
// record.
#pragma once

#include <cstdint>
#include <span>

#include "tool/activity_file.h"

namespace norbix::tool {

ActivityFile read_fit_file(std::span<const std::uint8_t> bytes);

// The FIT protocol's CRC-16 (polynomial 0x8005, reflected, starting at 0)
// of `bytes`, continuing from `crc`.
std::uint16_t fit_crc(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0);

// Whether the bytes look like a FIT file: ".FIT" at bytes 8 to 11.
bool looks_like_fit(std::span<const std::uint8_t> head);

}  // namespace norbix::tool
