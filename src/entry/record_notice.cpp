#include "entry/record_notice.h"

#include <cstdio>
#include <utility>

#include "entry/preload.h"
#include "kit/menu.h"
#include "shell/error_box.h"

namespace norbix {

namespace {

constexpr int kBoxColour = 8;
constexpr int kBorderColour = 16;
constexpr int kTextCol = 5;

std::string format(const char* fmt, auto... args) {
  char line[160];
  std::snprintf(line, sizeof line, fmt, args...);
  return line;
}

// The four lines of the box.  A tenths value is shown with its whole part
// padded to two places (" 3.5"), so the dot stays in one column.
void write_notice_lines(Kit& kit, WindowId box, const NoticeRequest& r) {
  const char* word = r.word.c_str();
  const unsigned value = r.value;
  const unsigned previous = r.previous;
  std::string lines[4];
  if (r.tenths == 1) {
    lines[0] = format("\"%2u.%1u\" will be the \"%s\" no. ever recorded in your", value / 10,
                      value % 10, word);
    lines[2] = format("\"%2u.%1u\" was the \"%s\" no. previously recorded.", previous / 10,
                      previous % 10, word);
    lines[3] = format("Do you want \"%2u.%1u\" recorded as the new \"%s\" no.?", value / 10,
                      value % 10, word);
  } else {
    lines[0] = format("\"%1u\" will be the \"%s\" no. ever recorded in your", value, word);
    lines[2] = format("\"%u\" was the \"%s\" no. previously recorded.", previous, word);
    lines[3] = format("Do you want \"%u\" recorded as the new \"%s\" no.?", value, word);
  }
  // The phrase ends in a blank of its own, so phrase and name stand two
  // blanks apart ("distance in  Walking"), as the users know the box.
  lines[1] = "file for \"" + r.phrase + " " + r.item + "\".";
  for (int row = 0; row < 4; ++row) kit.print_at(box, row, kTextCol, lines[row]);
}

}  // namespace

int ask_record_notice(Program& program, const NoticeRequest& request) {
  Kit& kit = program.kit;
  const WindowId before = kit.window_select(-1);
  const WindowId box = kit.window_open(9, 64, kBoxColour, 0);
  if (box < 0) {
    fail_window(program, 1, box);
  }
  kit.window_move(box, 9, 9);
  kit.window_set_border(box, kBorderColour, kDoubleBox);
  kit.window_show(box, 1);
  write_notice_lines(kit, box, request);

  PopupOptions o;
  o.row = 14;
  o.col = 24;
  o.colour = 16;
  o.highlight = 8;
  o.items = {{"YES ", "The no. entered is valid."}, {"NO", "Go back for correction."}};
  // NO, Esc and a pop-up the kit could not open all keep the old record.
  const int choice = popup_menu_run(kit, o);

  kit.window_close(box, before);
  return choice == 1 ? 1 : 0;
}

records::ValueToRecord value_to_record(const Program& program, std::uint16_t value) {
  records::ValueToRecord v;
  v.value = value;
  v.override = program.record_override;
  v.notices_on = !program.hilo_notice_off;
  return v;
}

namespace {

// The notice for a value beating `previous`; 1 for YES.
bool ask_about(Program& program, records::RecordKind kind, std::uint16_t value,
               std::uint16_t previous, NoticeRequest request) {
  request.value = value;
  request.previous = previous;
  request.word = kind == records::RecordKind::kHighest ? "HIGHEST" : "LOWEST";
  if (ask_record_notice(program, request) == 1) return true;
  // The user has just answered the box: no error pop-up on top of it.
  program.entry_message.reset();
  return false;
}

}  // namespace

bool answer_recording(Program& program, const records::Recording& recording,
                      NoticeRequest request) {
  if (recording.verdict != records::Verdict::kAsk) return true;
  return ask_about(program, recording.kind, recording.value, recording.previous,
                   std::move(request));
}

bool handle_record_key(Program& program, Key key, WindowId main_window) {
  switch (key) {
    case keys::kF4:
      program.hilo_notice_off = !program.hilo_notice_off;
      show_entry_switches(program, main_window, 0, 60, kNoticeSwitch);
      return true;
    case keys::kAltF:
      program.record_override = records::RecordOverride::kFirst;
      return true;
    case keys::kAltL:
      program.record_override = records::RecordOverride::kLowest;
      return true;
    case keys::kAltH:
      program.record_override = records::RecordOverride::kHighest;
      return true;
    default:
      return false;
  }
}

}  // namespace norbix
