#include "terminal/graphics_probe.h"

#include <cstring>
#include <vector>

namespace norbix {
namespace {

constexpr char kEsc = '\x1b';
constexpr int kMaxPixels = 100000;
constexpr PixelSize kGuessedCell = {8, 16};

// The numbers of a CSI parameter string such as "4;350;640"; an empty
// field is 0, and a field that is no number makes the whole list unusable.
std::optional<std::vector<long>> numbers(std::string_view params) {
  std::vector<long> out;
  long value = 0;
  for (const char c : params) {
    if (c == ';') {
      out.push_back(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      // Capped, so that a flood of digits cannot overflow.
      value = value > kMaxPixels ? value : value * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  out.push_back(value);
  return out;
}

std::optional<PixelSize> size_of(long width, long height) {
  if (width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels) return std::nullopt;
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

// One CSI sequence's parameters and final byte: true when it was one of
// the answers.
bool take_csi(std::string_view params, char final_byte, ProbeAnswers& out) {
  const bool private_marker = !params.empty() && params.front() == '?';
  const std::string_view body = private_marker ? params.substr(1) : params;
  const auto n = numbers(body);
  if (!n) return false;
  if (final_byte == 'c' && private_marker) {
    out.complete = true;
    for (std::size_t i = 1; i < n->size(); ++i) out.sixel = out.sixel || (*n)[i] == 4;
    return true;
  }
  if (final_byte == 't' && !private_marker && n->size() == 3 && (*n)[0] == 4) {
    if (auto s = size_of((*n)[2], (*n)[1])) out.text_area = s;
    return true;
  }
  if (final_byte == 'S' && private_marker && n->size() >= 2 && (*n)[0] == 2) {
    // Status 0 is success; other statuses carry no geometry.
    if ((*n)[1] == 0 && n->size() == 4) {
      if (auto s = size_of((*n)[2], (*n)[3])) out.sixel_geometry = s;
    }
    return true;
  }
  return false;
}

// The body of an APC string (between ESC _ and ESC \): true when it was
// the kitty protocol's answer.
bool take_apc(std::string_view body, ProbeAnswers& out) {
  if (body.empty() || body.front() != 'G') return false;
  const std::size_t semi = body.find(';');
  const std::string_view keys =
      body.substr(1, semi == std::string_view::npos ? body.npos : semi - 1);
  const std::string_view message =
      semi == std::string_view::npos ? std::string_view() : body.substr(semi + 1);
  // Only the answer to our own query counts: its image id.
  bool ours = false;
  std::size_t start = 0;
  while (start <= keys.size()) {
    const std::size_t comma = keys.find(',', start);
    const std::string_view key =
        keys.substr(start, comma == std::string_view::npos ? keys.npos : comma - start);
    ours = ours || key == "i=31";
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (!ours) return false;
  out.kitty = out.kitty || message.substr(0, 2) == "OK";
  return true;
}

}  // namespace

std::string graphics_probe_request() {
  std::string out(kKittyQuery);
  out += "\x1b[14t";
  out += "\x1b[?2;1;0S";
  out += "\x1b[c";
  return out;
}

ProbeAnswers parse_probe_answers(std::string_view bytes) {
  ProbeAnswers out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != kEsc || i + 1 >= bytes.size() || (bytes[i + 1] != '[' && bytes[i + 1] != '_')) {
      out.other += bytes[i++];
      continue;
    }
    if (bytes[i + 1] == '[') {
      // CSI: parameter bytes 0x30..0x3F, intermediates 0x20..0x2F, one
      // final byte 0x40..0x7E.
      std::size_t j = i + 2;
      while (j < bytes.size() && bytes[j] >= 0x30 && bytes[j] <= 0x3F) ++j;
      const std::size_t params_end = j;
      while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F) ++j;
      if (j >= bytes.size()) {  // unfinished: more may come
        out.other.append(bytes.substr(i));
        break;
      }
      const std::string_view params = bytes.substr(i + 2, params_end - i - 2);
      const bool plain = params_end == j && bytes[j] >= 0x40 && bytes[j] <= 0x7E;
      if (!plain || !take_csi(params, bytes[j], out)) out.other.append(bytes.substr(i, j + 1 - i));
      i = j + 1;
      continue;
    }
    // APC, ended by ST (ESC \) or, as some terminals send it, BEL.
    std::size_t j = i + 2;
    while (j < bytes.size() && bytes[j] != '\a' &&
           !(bytes[j] == kEsc && j + 1 < bytes.size() && bytes[j + 1] == '\\')) {
      ++j;
    }
    if (j >= bytes.size()) {  // unfinished
      out.other.append(bytes.substr(i));
      break;
    }
    const std::size_t end = bytes[j] == '\a' ? j + 1 : j + 2;
    // An APC string is never a key, so one that is not our answer is
    // dropped rather than typed into a field.
    take_apc(bytes.substr(i + 2, j - i - 2), out);
    i = end;
  }
  return out;
}

GraphicsProtocol choose_graphics(const ProbeAnswers& answers, const char* forced) {
  if (forced != nullptr) {
    if (std::strcmp(forced, "sixel") == 0) return GraphicsProtocol::kSixel;
    if (std::strcmp(forced, "kitty") == 0) return GraphicsProtocol::kKitty;
    if (std::strcmp(forced, "none") == 0) return GraphicsProtocol::kNone;
  }
  if (answers.kitty) return GraphicsProtocol::kKitty;
  if (answers.sixel) return GraphicsProtocol::kSixel;
  return GraphicsProtocol::kNone;
}

PixelSize cell_pixels(const ProbeAnswers& answers, PixelSize kernel_window, int rows, int cols) {
  if (rows < 1 || cols < 1) return kGuessedCell;
  const std::optional<PixelSize> sources[] = {
      answers.text_area,
      answers.sixel_geometry,
      kernel_window.valid() ? std::optional<PixelSize>(kernel_window) : std::nullopt,
  };
  for (const auto& area : sources) {
    if (!area) continue;
    // Whole pixels per cell: a border around the text area is lost in the
    // division instead of making the cells too big.
    const PixelSize cell{area->width / cols, area->height / rows};
    if (cell.valid()) return cell;
  }
  return kGuessedCell;
}

}  // namespace norbix
