// The calendar check of date fields, shown in the form (declared in form.h).
#include <string>
#include <string_view>

#include "kit/form.h"

namespace norbix {

bool refuse_unless_date(Form& form, std::string_view text) {
  const std::string why = store::date_refusal(text);
  if (why.empty()) return false;
  form.notice(why);
  return true;
}

}  // namespace norbix
