/*
 * Puts the texts of the date selection into a window that the caller opens and closes, and brings
 * back the user's consent to a roll-over. Each pass of the selection draws the date screen, runs
 * the date form over it, and then shows a refusal, a warning or nothing more. The functions that
 * wait for an answer in the window clear it before they return, so the next pass draws on an empty
 * one. Nothing is kept between calls; the master image is read here but not changed.
 */
#include "shell/entry_date_screen.h"

#include <utility>

#include "kit/menu.h"
#include "shell/error_box.h"
#include "shell/main_menu.h"
#include "store/images.h"

namespace norbix::entry_date {

namespace {

// Colour numbers for the kit's prints. By use, kText colours the headlines and key instructions,
// and kHeading the explanatory paragraphs.
constexpr int kText = 3;
constexpr int kHeading = 16;
constexpr int kSavedDate = 7;
constexpr int kSaving = 10;

}  // namespace

void draw_date_screen(Program& program, WindowId window) {
  Kit& kit = program.kit;
  kit.print_at_attr(window, 5, 6, kText,
                    "            SELECT THE DATE YOU WANT TO ENTER DATA FOR.           ");
  kit.print_lines(window, 6, 6, kHeading,
                  {
                      "                                                                  ",
                      "   You are allowed to update the current month, or any of the     ",
                      "   three (3) previous months. Or, if you have missed several      ",
                      "   months, you are allowed to skip up to 3 months at a time.      ",
                  });
  // Rows 5 to 10 and 12 to 16 are filled here; row 11 stays free because the date form puts its
  // prompt and field there.
  kit.print_at_attr(window, 10, 6, kText,
                    "              Date data last saved:                               ");
  // Printed over the blank tail of the line above, so it must come second or those blanks would
  // wipe it. Column 43 is also where the form's date field starts, which lines the two dates up.
  kit.print_at_attr(window, 10, 43, kSavedDate,
                    store::master_fields(std::as_const(program.pty)).last_saved_date());
  kit.print_lines(window, 12, 6, kText,
                  {
                      "           Press the -ENTER- key if the date is correct.          ",
                      "                              - or -                              ",
                      "         Enter the correct date, and press the -ENTER- KEY.       ",
                      "                              - or -                              ",
                      "           When finished entering data, press -ESC- key.          ",
                  });
  show_active_months(program, window, 21, 23);
  kit.window_show(window, 1);
}

// Prints without clearing first, since the caller has already cleared the date screen. With four
// active months and December 91 current, September 91 lies 3 months back and is accepted, while
// August 91 lies 4 back and ends here.
void explain_predating(Program& program, WindowId window) {
  Kit& kit = program.kit;
  kit.print_at(window, 8, 19, "You have selected a date for Data Entry which");
  kit.print_at(window, 9, 19, "predates your current files. This means the  ");
  kit.print_at(window, 10, 19, "date you entered is older than your earliest ");
  kit.print_at(window, 11, 19, "active monthly file.");
  kit.print_at(window, 13, 19, "Press ANY KEY to return for correction.");
  kit.key_get();
  kit.window_clear(window);
}

// Clears the window itself before printing, unlike explain_predating, so text left from an earlier
// step cannot show through.
void explain_roll_over_abandoned(Program& program, WindowId window, bool restored) {
  Kit& kit = program.kit;
  kit.window_clear(window);
  kit.print_at(window, 8, 15, "The files could not be updated for the new month.");
  if (restored) {
    kit.print_at(window, 9, 15, "Nothing was changed: your files are as they were.");
  } else {
    kit.print_at(window, 9, 15, "Some files could not be put back as they were:");
    kit.print_at(window, 10, 15, "check the disk before entering more data.");
  }
  kit.print_at(window, 13, 19, "Press ANY KEY to return for correction.");
  kit.key_get();
  kit.window_clear(window);
}

// The month name is inserted without being shortened: the 36 fixed characters starting at column
// 12 leave 30 of the window's 78 columns for it.
void explain_month_unsaved(Program& program, WindowId window, const std::string& month) {
  Kit& kit = program.kit;
  kit.window_clear(window);
  kit.print_at(window, 8, 12, "The entries for " + month + " could not be saved.");
  kit.print_at(window, 9, 12, "They are kept in memory only, and saved again when you");
  kit.print_at(window, 10, 12, "choose another month, leave data entry, or EXIT.");
  kit.print_at(window, 11, 12, "Until then the Master Data File is not written either.");
  kit.print_at(window, 13, 19, "Press ANY KEY to continue.");
  kit.key_get();
  kit.window_clear(window);
}

bool confirm_roll_over(Program& program, WindowId window) {
  Kit& kit = program.kit;
  kit.window_clear(window);
  kit.print_at_attr(window, 4, 5, kText,
                    "                          IMPORTANT                               ");
  // Eleven lines from row 5 end at row 15, which keeps the warning readable above the pop-up at
  // row 18.
  kit.print_lines(window, 5, 5, kHeading,
                  {
                      "  It is NORMAL for Norbix to keep all raw data entered for the    ",
                      "  current month, plus the 3 previous months, as well as, monthly  ",
                      "  averages and cumulative totals for the past 24 months. Anytime  ",
                      "  there is a change of months (from the last time data was        ",
                      "  entered), the program will automatically discard data that is   ",
                      "  out of date. For example, if the new month were December 91,    ",
                      "  the program would automatically discard all raw data prior to   ",
                      "  September 91, as well as, averages and cumulative data prior    ",
                      "  to December 89.                                                 ",
                      "  Consequently, if you desire to review any data before it is     ",
                      "  deleted, please do so before updating.                          ",
                  });
  PopupOptions o;
  o.row = 18;
  o.col = 15;
  o.colour = 6;
  o.highlight = 14;
  // The answer is the item's position, so UPDATE FILES has to stay first: swapping the two would
  // turn NO into consent.
  o.items = {{"UPDATE FILES", "Ready to move on!"}, {"NO", "Go back and Enter another date!"}};
  const int choice = popup_menu_run(kit, o);
  kit.window_clear(window);
  // Anything but 1 counts as a refusal, including 0 for Esc and a negative result for a pop-up
  // that did not open. Old months are therefore not discarded on a question the user never saw.
  return choice == 1;
}

void show_saving(Program& program, WindowId window) {
  Kit& kit = program.kit;
  kit.window_clear(window);
  kit.print_lines(window, 10, 13, kSaving,
                  {
                      "                                                   ",
                      "  ***********************************************  ",
                      "  *  Currently UPDATING and SAVING YOUR FILES!  *  ",
                      "  ***********************************************  ",
                      "                                                   ",
                  });
  // No key is awaited here, and the caller goes straight on to writing files, so the notice has to
  // be pushed out now.
  kit.flush();
}

// A new Console starts with an empty screen, so text from an earlier fatal box does not remain
// above these lines.
void show_console_lines(Program& program, const std::string& lines) {
  Console console(program.kit.terminal());
  console.print(lines);
  // Kept before the wait, because waiting on a closed terminal throws and the lines would then be
  // lost. The added newline ends the last line for whatever is appended next.
  program.deferred_stderr += lines + "\n";
  console.wait_key();
}

}  // namespace norbix::entry_date
