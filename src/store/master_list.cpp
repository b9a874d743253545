/*
 * Turns the text into a file image in one pass over its lines, writing each name through a
 * ListEntry view into a buffer that is sized and zeroed beforehand. A line is cut at '#', trimmed,
 * checked and then stored, in that order. The first bad line ends the build, and the partly filled
 * buffer is dropped.
 */
#include "store/master_list.h"

#include <cstdio>
#include <span>

#include "store/images.h"

namespace norbix::store {

namespace {

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

MasterListBuild failure(std::size_t line, const std::string& why) {
  MasterListBuild b;
  b.error = "line " + std::to_string(line) + ": " + why;
  return b;
}

}  // namespace

MasterListBuild build_master_list(std::string_view text, std::size_t entry_size) {
  if (entry_size != aerobic_list_entry_size && entry_size != bodybuilding_list_entry_size) {
    MasterListBuild b;
    b.error = "entry size must be 32 (aerobic) or 30 (bodybuilding)";
    return b;
  }
  std::vector<std::uint8_t> bytes(master_list_count * entry_size, 0);
  std::size_t count = 0;
  std::size_t line_no = 0;
  while (!text.empty()) {
    ++line_no;
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // With no final newline, eol is npos: the last line takes all the rest and text becomes empty,
    // which ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);

    // Cutting the comment before the character check lets comments hold any bytes.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;

    for (const char c : line) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u > 0x7E) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", u);
        return failure(line_no, std::string("character ") + hex + " is not printable ASCII in \"" +
                                    std::string(line) + "\"");
      }
    }
    if (line.size() > list_entry_layout::name_max) {
      return failure(line_no, "name longer than 24 characters: \"" + std::string(line) + "\"");
    }
    // Tested before the subspan below, so count * entry_size stays inside bytes; the 101st name
    // stops here.
    if (count == master_list_count) {
      return failure(line_no, "more than 100 names");
    }
    const ListEntry entry{std::span(bytes).subspan(count * entry_size, entry_size)};
    entry.set_master_no(static_cast<std::uint16_t>(count + 1));
    entry.set_name(line);
    ++count;
  }
  MasterListBuild b;
  b.bytes = std::move(bytes);
  return b;
}

}  // namespace norbix::store
