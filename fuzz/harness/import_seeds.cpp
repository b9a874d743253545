#include "import_seeds.h"

#include <string_view>

#include "tool/fit_file.h"

namespace norbix::fuzz {

namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& b, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// gzip's CRC-32 (polynomial 0xEDB88320, reflected), bit by bit.
std::uint32_t crc32(std::string_view s) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : s) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
  }
  return ~crc;
}

}  // namespace

Bytes import_fit_seed() {
  // 2026-05-03T07:00:00Z in FIT's seconds (from 1989-12-31 00:00 UTC).
  const std::uint32_t t = 1777791600u - 631065600u;
  Bytes r;
  // file_id: type 4 (activity).
  r.insert(r.end(), {0x40, 0, 0, 0, 0, 1, 0, 1, 0x00});
  r.insert(r.end(), {0x00, 4});
  // record, local 1: timestamp, position, enhanced altitude, heart rate,
  // distance; then one with a developer field (local 2, compressed below).
  r.insert(r.end(), {0x41, 0, 0,    20, 0, 6,    253, 4, 0x86, 0, 4, 0x85,
                     1,    4, 0x85, 78, 4, 0x86, 3,   1, 0x02, 5, 4, 0x86});
  for (int i = 0; i < 3; ++i) {
    r.push_back(0x01);
    put(r, t + 10u * static_cast<unsigned>(i), 4);
    put(r, 1000u * static_cast<unsigned>(i), 4);
    put(r, 0, 4);
    put(r, 3000, 4);
    put(r, 150, 1);
    put(r, 3000u * static_cast<unsigned>(i), 4);
  }
  r.insert(r.end(), {0x62, 0, 1, 0, 20, 1, 3, 1, 0x02, 1, 0, 2, 0});
  r.push_back(static_cast<std::uint8_t>(0x80 | (2 << 5) | ((t + 25) & 0x1F)));
  r.insert(r.end(), {140, 0xAB, 0xCD});
  // session, local 3: timestamp, start, sport, timer, distance, calories.
  r.insert(r.end(), {0x43, 0, 0,    18, 0, 6,    253, 4, 0x86, 2,  4, 0x86,
                     5,    1, 0x00, 8,  4, 0x86, 9,   4, 0x86, 11, 2, 0x84});
  r.push_back(0x03);
  put(r, t + 30, 4);
  put(r, t, 4);
  put(r, 1, 1);
  put(r, 30000, 4);
  put(r, 9000, 4);
  put(r, 12, 2);
  // activity, local 4: timestamp and local timestamp an hour east.
  r.insert(r.end(), {0x44, 0, 0, 34, 0, 2, 253, 4, 0x86, 5, 4, 0x86});
  r.push_back(0x04);
  put(r, t + 30, 4);
  put(r, t + 30 + 3600, 4);

  Bytes file = {14, 0x20, 0x08, 0x52};
  put(file, r.size(), 4);
  file.insert(file.end(), {'.', 'F', 'I', 'T'});
  put(file, tool::fit_crc(file), 2);
  file.insert(file.end(), r.begin(), r.end());
  put(file, tool::fit_crc(file), 2);
  // The choice byte goes in front of the file (built by push_back and
  // insert on a reserved vector: GCC 12 at -O3 misreads an insert into a
  // one-byte vector as an overflow).
  Bytes seed;
  seed.reserve(file.size() + 1);
  seed.push_back(3);
  seed.insert(seed.end(), file.begin(), file.end());
  return seed;
}

Bytes import_gzip_seed() {
  const std::string_view gpx =
      "<gpx version=\"1.1\"><trk><type>running</type><trkseg>"
      "<trkpt lat=\"0\" lon=\"0\"><time>2026-05-03T07:00:00+02:00</time></trkpt>"
      "<trkpt lat=\"0.001\" lon=\"0\"><time>2026-05-03T07:00:30+02:00</time></trkpt>"
      "</trkseg></trk></gpx>";
  // One gzip member holding one stored (uncompressed) deflate block.
  Bytes b = {4, 0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 0xff};
  b.push_back(1);  // the last block, stored
  put(b, gpx.size(), 2);
  put(b, ~gpx.size() & 0xFFFF, 2);
  b.insert(b.end(), gpx.begin(), gpx.end());
  put(b, crc32(gpx), 4);
  put(b, gpx.size(), 4);
  return b;
}

}  // namespace norbix::fuzz
