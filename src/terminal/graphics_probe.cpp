#include "terminal/graphics_probe.h"

#include <algorithm>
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
  const char marker = params.empty() ? '\0' : params.front();
  const bool private_marker = marker == '?' || marker == '>' || marker == '=';
  const std::string_view body = private_marker ? params.substr(1) : params;
  const auto n = numbers(body);
  if (final_byte == 'c' && marker == '?') {
    out.complete = true;
    ++out.rounds;
    out.sixel_answers = 0;
    if (n) {
      for (std::size_t i = 1; i < n->size(); ++i) out.sixel = out.sixel || (*n)[i] == 4;
    }
    return true;
  }
  // The secondary and tertiary device attributes: no key ends so.
  if (final_byte == 'c' && (marker == '>' || marker == '=')) return true;
  if (final_byte == 't' && !private_marker && !params.empty()) {
    if (n && n->size() == 3 && (*n)[0] == 4) {
      if (auto s = size_of((*n)[2], (*n)[1])) out.text_area = s;
    }
    return true;
  }
  if (final_byte == 'S' && marker == '?') {
    // Item 2 is the graphics geometry; status 0 is success, other statuses
    // carry no size.  Other items (colour registers, mlterm's item 1) and
    // failures are answers all the same.
    if (n && n->size() == 3 && (*n)[0] == 1 && (*n)[1] == 0 && (*n)[2] > 0) {
      out.colour_registers = static_cast<int>(std::min<long>((*n)[2], kMaxPixels));
    }
    if (n && n->size() >= 2 && (*n)[0] == 2) {
      const int nth = out.sixel_answers++;
      if ((*n)[1] == 0 && n->size() == 4) {
        if (auto s = size_of((*n)[2], (*n)[3])) (nth == 0 ? out.sixel_geometry : out.sixel_max) = s;
      }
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

// One whole CSI or APC sequence, ESC included, as match_answer found it.
void take_sequence(std::string_view seq, ProbeAnswers& out) {
  if (seq.size() >= 3 && seq[1] == '[') {
    take_csi(seq.substr(2, seq.size() - 3), seq.back(), out);
  } else if (seq.size() >= 3 && seq[1] == '_') {
    const std::size_t end = seq.back() == '\a' ? seq.size() - 1 : seq.size() - 2;
    take_apc(seq.substr(2, end - 2), out);
  }
}

}  // namespace

std::string graphics_size_request() {
  return "\x1b[14t\x1b[?1;1;0S\x1b[?2;1;0S\x1b[?2;4;0S\x1b[c";
}

std::string graphics_probe_request() {
  return std::string(kKittyQuery) + graphics_size_request();
}

AnswerMatch match_answer(std::string_view b) {
  if (b.empty() || b[0] != kEsc) return AnswerMatch::kNo;
  if (b.size() == 1) return AnswerMatch::kMaybe;
  if (b[1] == '[') {
    std::size_t j = 2;
    while (j < b.size() && b[j] >= 0x30 && b[j] <= 0x3F) ++j;
    if (j == b.size()) return AnswerMatch::kMaybe;
    if (j + 1 != b.size()) return AnswerMatch::kNo;  // more after the final byte
    ProbeAnswers scratch;
    return take_csi(b.substr(2, j - 2), b[j], scratch) ? AnswerMatch::kAnswer : AnswerMatch::kNo;
  }
  if (b[1] == '_') {
    // Only the kitty protocol's answers (ESC _ G ...): ESC _ alone is Alt+_.
    if (b.size() == 2) return AnswerMatch::kMaybe;
    if (b[2] != 'G') return AnswerMatch::kNo;
    constexpr std::size_t kLongest = 4096;
    if (b.size() > kLongest) return AnswerMatch::kNo;
    for (std::size_t j = 3; j < b.size(); ++j) {
      if (b[j] == '\a') return j + 1 == b.size() ? AnswerMatch::kAnswer : AnswerMatch::kNo;
      if (b[j] == kEsc) {
        if (j + 1 == b.size()) return AnswerMatch::kMaybe;
        return b[j + 1] == '\\' && j + 2 == b.size() ? AnswerMatch::kAnswer : AnswerMatch::kNo;
      }
    }
    return AnswerMatch::kMaybe;
  }
  return AnswerMatch::kNo;
}

void AnswerFilter::pass_on(std::string_view bytes, std::vector<TermInput>& out) const {
  for (const char c : bytes) out.push_back(TermInput::character(static_cast<unsigned char>(c)));
}

void AnswerFilter::feed(TermInput input, std::vector<TermInput>& out) {
  const bool ascii = input.kind == TermInput::Kind::kChar && input.value < 0x80;
  if (held_.empty()) {
    if (ascii && input.value == 0x1B) {
      held_ = "\x1b";
    } else {
      out.push_back(input);
    }
    return;
  }
  if (!ascii) {
    pass_on(held_, out);
    held_.clear();
    out.push_back(input);
    return;
  }
  held_ += static_cast<char>(input.value);
  switch (match_answer(held_)) {
    case AnswerMatch::kMaybe:
      return;
    case AnswerMatch::kAnswer:
      take_sequence(held_, answers_);
      held_.clear();
      return;
    case AnswerMatch::kNo:
      // The ESC that broke a beginning may begin the next one.
      if (held_.size() > 1 && held_.back() == kEsc) {
        pass_on(std::string_view(held_).substr(0, held_.size() - 1), out);
        held_ = "\x1b";
      } else {
        pass_on(held_, out);
        held_.clear();
      }
      return;
  }
}

void AnswerFilter::flush(std::vector<TermInput>& out) {
  pass_on(held_, out);
  held_.clear();
}

int AnswerFilter::hold_ms(int esc_wait_ms) const {
  // Once only an answer begins so, its rest is waited for a little longer:
  // a terminal sends an answer in one write, but a link may split it.
  constexpr int kAnswerRestMs = 250;
  return held_.size() <= 2 ? esc_wait_ms : kAnswerRestMs;
}

std::optional<PixelSize> sixel_limit(const ProbeAnswers& answers) {
  std::optional<PixelSize> out = answers.sixel_geometry;
  if (answers.sixel_max) {
    if (!out) {
      out = answers.sixel_max;
    } else {
      out->width = std::min(out->width, answers.sixel_max->width);
      out->height = std::min(out->height, answers.sixel_max->height);
    }
  }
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
      kernel_window.valid() ? std::optional<PixelSize>(kernel_window) : std::nullopt,
      answers.sixel_geometry,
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
