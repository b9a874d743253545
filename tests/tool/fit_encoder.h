// A tiny FIT encoder for the tests, written from the protocol's
// description: definition and data messages, compressed timestamp
// headers, developer fields, either byte order, the header and file CRCs.
// It writes what the tests need, including files that are damaged on
// purpose; it is no part of the program.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tool/fit_file.h"

namespace norbix::tool::testing {

// Base types.
inline constexpr std::uint8_t kEnum = 0x00, kUint8 = 0x02, kUint16 = 0x84, kSint32 = 0x85,
                              kUint32 = 0x86;

struct FitField {
  std::uint8_t number;
  std::uint8_t size;
  std::uint8_t base;
};

class FitWriter {
 public:
  void define(int local, std::uint16_t global, std::vector<FitField> fields,
              bool big_endian = false, const std::vector<std::uint8_t>& developer_sizes = {}) {
    const bool developer = !developer_sizes.empty();
    records.push_back(static_cast<std::uint8_t>(0x40 | (developer ? 0x20 : 0) | local));
    records.push_back(0);
    records.push_back(big_endian ? 1 : 0);
    if (big_endian) {
      records.push_back(static_cast<std::uint8_t>(global >> 8));
      records.push_back(static_cast<std::uint8_t>(global));
    } else {
      records.push_back(static_cast<std::uint8_t>(global));
      records.push_back(static_cast<std::uint8_t>(global >> 8));
    }
    records.push_back(static_cast<std::uint8_t>(fields.size()));
    for (const FitField& f : fields) records.insert(records.end(), {f.number, f.size, f.base});
    if (developer) {
      records.push_back(static_cast<std::uint8_t>(developer_sizes.size()));
      std::uint8_t n = 0;
      for (std::uint8_t size : developer_sizes) records.insert(records.end(), {n++, size, 0});
    }
    Local& l = locals_[local];
    l.fields = std::move(fields);
    l.big_endian = big_endian;
    l.developer = 0;
    for (std::uint8_t size : developer_sizes) l.developer += size;
  }

  // One value per field, each written in its field's size.
  void data(int local, std::initializer_list<std::uint64_t> values) {
    records.push_back(static_cast<std::uint8_t>(local));
    values_of(local, values);
  }

  // A data message with a compressed timestamp header (local 0..3).
  void compressed(int local, int time_offset, std::initializer_list<std::uint64_t> values) {
    records.push_back(static_cast<std::uint8_t>(0x80 | (local << 5) | (time_offset & 0x1F)));
    values_of(local, values);
  }

  // The whole file: a 14-byte header with its CRC, the records, the CRC.
  std::vector<std::uint8_t> file() const {
    std::vector<std::uint8_t> out = {14, 0x20, 0x08, 0x52};
    const std::uint32_t n = static_cast<std::uint32_t>(records.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    out.insert(out.end(), {'.', 'F', 'I', 'T'});
    const std::uint16_t header_crc = fit_crc(out);
    out.push_back(static_cast<std::uint8_t>(header_crc));
    out.push_back(static_cast<std::uint8_t>(header_crc >> 8));
    out.insert(out.end(), records.begin(), records.end());
    const std::uint16_t crc = fit_crc(out);
    out.push_back(static_cast<std::uint8_t>(crc));
    out.push_back(static_cast<std::uint8_t>(crc >> 8));
    return out;
  }

  std::vector<std::uint8_t> records;

 private:
  struct Local {
    std::vector<FitField> fields;
    bool big_endian = false;
    int developer = 0;
  };

  void values_of(int local, std::initializer_list<std::uint64_t> values) {
    const Local& l = locals_[local];
    std::size_t i = 0;
    for (std::uint64_t v : values) {
      const int size = l.fields[i++].size;
      for (int b = 0; b < size; ++b) {
        const int shift = 8 * (l.big_endian ? size - 1 - b : b);
        records.push_back(static_cast<std::uint8_t>(shift < 64 ? v >> shift : 0));
      }
    }
    for (int d = 0; d < l.developer; ++d) records.push_back(0xAB);
  }

  Local locals_[16];
};

// Seconds since 1970 as FIT counts them (from 1989-12-31 00:00 UTC).
inline std::uint32_t fit_time(double unix_seconds) {
  return static_cast<std::uint32_t>(unix_seconds - 631065600.0);
}

}  // namespace norbix::tool::testing
