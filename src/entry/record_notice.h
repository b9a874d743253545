// Record notices shared by the three entry screens.
//
// For every measured column the master image keeps the first value ever
// entered, the highest and the lowest (0 = no record yet).  An accepted
// value that beats the highest or the lowest is announced and must be
// confirmed.  Each screen's field check calls these steps in its own order;
// the pieces here hold no state of their own.
#pragma once

#include <cstdint>
#include <string>

#include "screen/keys.h"
#include "kit/kit.h"
#include "records/recording.h"
#include "shell/program.h"

namespace norbix {

struct NoticeRequest {
  std::uint16_t value = 0;     // the new value
  std::uint16_t previous = 0;  // the record being beaten
  int tenths = 0;              // 1: the value is ten times the number shown
  int days_in_month = 0;       // filled in, not shown
  std::string word;            // "HIGHEST" or "LOWEST"
  std::string item;            // exercise or measurement name
  std::string phrase;          // column phrase in front of the name ("distance in ")
};

// The notice box; 1 when the user confirms the value (YES), 0 for NO or Esc.
// Ends the program (console error box, code 1) if its window cannot open.
int ask_record_notice(Program& program, const NoticeRequest& request);

// What the records layer needs to know about a value typed on an entry
// screen: the value, program.record_override and whether notices are on.
records::ValueToRecord value_to_record(const Program& program, std::uint16_t value);

// The talking half of recording a value: for Verdict::kAsk shows the notice
// (request carries item, phrase, tenths and days; value, previous and word
// are filled in here) and returns the answer; kAccept gives true at once.
// On a NO, program.entry_message is cleared so that no error pop-up follows.
// Not for kRefuse.
bool answer_recording(Program& program, const records::Recording& recording,
                      NoticeRequest request);

// The keys every entry form's key filter handles itself: F4 toggles
// hilo_notice_off and redraws the notice switch at row 0, column 60 of
// `main_window`; Alt+F / Alt+L / Alt+H set record_override to 1 / 2 / 3.
// Returns true when the key was one of these (the filter then reads on).
bool handle_record_key(Program& program, Key key, WindowId main_window);

}  // namespace norbix
