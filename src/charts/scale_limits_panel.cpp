/*
 * Lets the user set the low and high range limits of the current chart slot with the arrow keys.
 * choose_scale_limits draws the fixed texts once, then loops: draw_limits shows the working
 * limits, a key changes them, and they are drawn again. The limits are a working value read from
 * the slot at the start and written back only on Enter, so the other ways out leave the slot as it
 * was.
 */
#include "charts/scale_limits_panel.h"

#include <array>
#include <cstdio>

#include "records/chart_slots.h"
#include "screen/keys.h"
#include "store/scale.h"

namespace norbix::charts {

namespace {

constexpr std::array<const char*, 8> kHelp = {
    "Selecting the RANGE SCALE LIMITS (using →← ↑↓) allows customizing Trend      ",
    "Graphs for maximum interpretation. The difference between the high and low   ",
    "limits will determine the graphs range of value for a particular parameter.  ",
    "The high should be 25 percent higher than the largest no. you expect to      ",
    "enter. The low should be 25 percent lower than the lowest no. you expect     ",
    "to enter. Zero is always a safe low scale limit. By selecting AUTOSCALE  the ",
    "program will automatically calculate an appropriate scale factor for you.    ",
    "Select AUTOSCALE by reducing both low and high SCALE LIMITS to zero with ↓.  ",
};

constexpr int kLimitsRow = 2;

void draw_limits(ChartSetupScreen& screen, const records::ScaleLimits& limits) {
  Kit& kit = screen.kit();
  const WindowId w = screen.panel;
  // Clears the highlight of the previous pass over columns 26 to 47, which takes in both numbers
  // and the AUTOSCALE text, before one part is highlighted again.
  kit.area_set_attr(w, kLimitsRow, 26, 22, kSetupPlain);
  if (limits.autoscale()) {
    kit.print_at_attr(w, kLimitsRow, 28, kSetupHighlight, "     AUTOSCALE      ");
    return;
  }
  char number[16];
  std::snprintf(number, sizeof number, " %ld",
                static_cast<long>(store::low_limit_value(limits.low)));
  // The low number is right-aligned in columns 28 to 35 and the high one left-aligned from 40, so
  // both close up around " to ". The padding to eight columns also wipes digits left by a longer
  // number or by AUTOSCALE.
  kit.printf_at(w, kLimitsRow, 28, "%8s", number);
  kit.print_at(w, kLimitsRow, 36, " to ");
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(store::scale_value(limits.high)));
  kit.printf_at(w, kLimitsRow, 40, "%-8s", number);
  if (limits.high_selected) {
    kit.area_set_attr(w, kLimitsRow, 39, 9, kSetupHighlight);
  } else {
    kit.area_set_attr(w, kLimitsRow, 28, 9, kSetupHighlight);
  }
}

}  // namespace

SetupStep choose_scale_limits(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  const WindowId w = screen.panel;
  kit.window_clear(w);
  kit.print_at_attr(w, 0, 26, kSetupMark, "RANGE SCALE LIMITS");
  for (std::size_t i = 0; i < kHelp.size(); ++i) {
    // The help fills rows 4 to 11, clear of the limits row, so draw_limits never has to print it
    // again.
    kit.print_at(w, 4 + static_cast<int>(i), 1, kHelp[i]);
  }

  records::ScaleLimits limits = records::ScaleLimits::from_slot(screen.param());
  for (;;) {
    draw_limits(screen, limits);
    const Key k = kit.key_get();
    switch (k) {
      case keys::kLeft:
      case keys::kRight:
        limits.switch_limit();
        break;
      case keys::kUp:
        limits.raise();
        break;
      case keys::kDown:
        limits.lower();
        break;
      case keys::kEnter: {
        kit.window_clear(w);
        // The next step is returned only after the slot holds the new limits.
        limits.store_into(screen.param());
        return SetupStep::kChartNumber;
      }
      case keys::kEsc:
        return records::slot_level(screen.param()) == records::kLevelPhysical
                   ? SetupStep::kItem
                   : SetupStep::kSubcategory;
      case keys::kF10:
        return SetupStep::kLeave;
      default:
        break;
    }
  }
}

}  // namespace norbix::charts
