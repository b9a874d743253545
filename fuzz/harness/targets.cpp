#include "targets.h"

namespace norbix::fuzz {

const std::vector<Target>& all_targets() {
  static const std::vector<Target> targets = {
      {"startup_menu", startup_menu},
      {"entry_screens", entry_screens},
      {"exercise_lists", exercise_lists},
      {"chart_setup", chart_setup},
      {"chart_data", chart_data},
      {"tool_check_export", tool_check_export},
  };
  return targets;
}

}  // namespace norbix::fuzz
