/*
 * Holds the one table that pairs each target's name with its function, so that callers can run
 * through the targets or find one by name.
 */
#include "targets.h"

namespace norbix::fuzz {

const std::vector<Target>& all_targets() {
  // Built on the first call and kept, so the returned reference stays good between calls.
  static const std::vector<Target> targets = {
      {"startup_menu", startup_menu},     {"entry_screens", entry_screens},
      {"exercise_lists", exercise_lists}, {"chart_setup", chart_setup},
      {"chart_data", chart_data},         {"tool_check_export", tool_check_export},
      {"master_file", master_file},       {"rollover", rollover},
      {"list_sort", list_sort},           {"chart_series", chart_series},
      {"tool_check", tool_check},         {"tool_export", tool_export},
      {"import_readers", import_readers},
  };
  return targets;
}

}  // namespace norbix::fuzz
