#include "kit/form.h"

#include <utility>

#include "text/cp437.h"
#include "kit/field_edit.h"

namespace norbix {
namespace {

bool is_number(FieldKind kind) {
  return kind == FieldKind::kInt16 || kind == FieldKind::kUInt16 || kind == FieldKind::kDouble;
}

// One field's value as its binding holds it.
struct FieldValue {
  double number = 0.0;
  std::string text;
};

struct FieldState {
  FieldState(FieldDef d, FieldEdit e) : def(std::move(d)), edit(std::move(e)) {}
  FieldDef def;
  FieldEdit edit;
  FieldValue start;  // at the start of run(): what leaving by Esc restores
  FieldValue old;    // when the field became current: what a refusal restores
};

struct FixedText {
  int row;
  int col;
  std::string text;
  int colour;
};

}  // namespace

struct Form::Impl {
  explicit Impl(Form& f) : form(f) {}

  Form& form;
  std::vector<FieldState> fields;
  std::vector<FixedText> texts;
  bool running = false;
  bool insert = false;  // Ins holds for the whole run, across fields
  // What the notice row held before a notice covered it; empty when no
  // notice is shown.
  std::vector<Cell> under_notice;
  int notice_at = -1;

  void clear_notice() {
    if (under_notice.empty()) return;
    for (std::size_t c = 0; c < under_notice.size(); ++c) {
      kit().set_cell(form.window_, notice_at, static_cast<int>(c), under_notice[c]);
    }
    under_notice.clear();
  }

  Kit& kit() { return form.kit_; }
  int count() const { return static_cast<int>(fields.size()); }
  bool valid(int i) const { return i >= 0 && i < count(); }
  int wrap(int i) const {
    const int n = count();
    if (n == 0) return 0;
    return ((i % n) + n) % n;
  }
  FieldState& current() { return fields[static_cast<std::size_t>(form.current_)]; }

  // --- bindings --------------------------------------------------------------
  // A missing getter reads as 0 / "" and a missing setter stores nothing, so
  // a half-filled binding cannot crash the form.
  static FieldValue read(const FieldState& f) {
    FieldValue v;
    const FieldBinding& b = f.def.binding;
    if (is_number(f.def.kind)) {
      if (b.get_number) v.number = b.get_number();
    } else if (b.get_text) {
      v.text = b.get_text();
    }
    return v;
  }
  static void write(FieldState& f, const FieldValue& v) {
    const FieldBinding& b = f.def.binding;
    if (is_number(f.def.kind)) {
      if (b.set_number) b.set_number(v.number);
    } else if (b.set_text) {
      b.set_text(v.text);
    }
  }
  static void show(FieldState& f, const FieldValue& v) {
    if (is_number(f.def.kind)) {
      f.edit.show_number(v.number, f.def.kind != FieldKind::kDouble);
    } else {
      f.edit.show_text(v.text);
    }
  }
  // The typed text, converted to the field's kind.  Text fields lose their
  // trailing blanks; a date keeps all eight positions.
  static FieldValue typed(const FieldState& f) {
    FieldValue v;
    if (is_number(f.def.kind)) {
      v.number = f.edit.number();
    } else {
      v.text = f.edit.value_text(f.def.kind == FieldKind::kText);
    }
    return v;
  }
  static void show_opening(FieldState& f, const FieldValue& v) {
    if (f.def.options & kFieldShowBuffer) {
      show(f, v);
    } else {
      f.edit.clear();
    }
  }

  // --- drawing ---------------------------------------------------------------
  const FormSettings& settings() { return kit().form_settings(); }

  void draw_field(int i) {
    const FieldState& f = fields[static_cast<std::size_t>(i)];
    const int colour = settings().colours[running && i == form.current_ ? 2 : 1];
    const Cell proto{' ', kit().attr_of(colour)};
    const std::string& text = f.edit.text();
    for (std::size_t p = 0; p < text.size(); ++p) {
      Cell c = proto;
      c.ch = static_cast<std::uint8_t>(text[p]);
      kit().set_cell(form.window_, f.def.row, f.def.value_col + static_cast<int>(p), c);
    }
  }

  void draw_all() {
    const int prompt_colour = settings().colours[0];
    const int text_colour = settings().colours[3];
    for (const FixedText& t : texts) {
      kit().print_at_attr(form.window_, t.row, t.col, t.colour < 0 ? text_colour : t.colour,
                          t.text);
    }
    for (int i = 0; i < count(); ++i) {
      const FieldDef& d = fields[static_cast<std::size_t>(i)].def;
      if (!d.prompt.empty())
        kit().print_at_attr(form.window_, d.row, d.prompt_col, prompt_colour, d.prompt);
      draw_field(i);
    }
  }

  void place_cursor() {
    const FieldState& f = current();
    int col = f.def.value_col + f.edit.cursor();
    // Just after a full field the cursor may lie past the window's edge.
    const int cols = kit().window_cols(form.window_);
    if (cols > 0 && col >= cols) col = cols - 1;
    kit().cursor_at(form.window_, f.def.row, col);
  }

  // --- moving between fields ---------------------------------------------------
  // Make field i current; field_entry runs until it leaves the current field
  // alone.  The bound guards against a hook that keeps sending the engine
  // round in a circle.
  void enter(int i) {
    form.current_ = wrap(i);
    if (form.field_entry) {
      for (int guard = 0; guard <= 2 * count() + 1; ++guard) {
        const int before = form.current_;
        form.field_entry(form);
        form.current_ = wrap(form.current_);
        if (form.current_ == before) break;
      }
    }
    FieldState& f = current();
    f.old = read(f);
    f.edit.begin((f.def.options & kFieldAutoClear) != 0);
    f.edit.set_insert(insert);
    kit().window_scroll_to(form.window_, f.def.row);
    draw_field(form.current_);
  }

  // A hook other than the field check or field entry set the current field:
  // the field being edited is left without being taken (its typed text
  // gives way to its binding's value) and the one set is entered.
  void follow_hook(int edited) {
    form.current_ = wrap(form.current_);
    if (form.current_ == edited) return;
    const int target = form.current_;
    FieldState& left = fields[static_cast<std::size_t>(edited)];
    show(left, read(left));
    form.current_ = -1;  // so that the left field is drawn as a plain field
    draw_field(edited);
    enter(target);
  }

  // Take the current field: write its text to the binding and run the
  // check.  On refusal the binding and the text get back the value the field
  // had when it became current, the error display runs and the field stays
  // current.
  bool take_current() {
    const int i = form.current_;
    FieldState& f = current();
    write(f, typed(f));
    int accepted = 1;
    if (form.field_check) {
      accepted = form.field_check(form);
    } else if (f.def.refusal) {
      accepted = refuse_with_notice(form, f.def.refusal(f.edit.value_text(false))) ? 0 : 1;
    }
    if (accepted == 0) {
      form.current_ = i;
      write(f, f.old);
      show(f, read(f));
      f.edit.begin((f.def.options & kFieldAutoClear) != 0);
      draw_field(i);
      if (form.error_display) {
        form.error_display(form);
        form.current_ = i;
      }
      return false;
    }
    // Show what was kept, in the field's own format ("5" becomes "  5").
    show(f, read(f));
    form.current_ = wrap(form.current_);
    return true;
  }

  void step(int direction) {
    const int from = form.current_;
    if (!take_current()) return;
    const int at = form.current_;
    form.current_ = -1;
    draw_field(from);
    enter(at + direction);
  }

  // Esc or Ctrl-PgUp.  What was typed into the current field is stored
  // unchecked, so the hooks see it; a leave then restores every binding.
  bool escape() {
    FieldState& f = current();
    write(f, typed(f));
    bool leave = true;
    if (form.esc) leave = form.esc(form) == 1 || form.leave_;
    if (leave && form.leave_confirm) leave = form.leave_confirm(form) == 1;
    form.leave_ = false;
    if (!leave) return false;
    for (FieldState& g : fields) {
      write(g, g.start);
      show_opening(g, read(g));
    }
    return true;
  }

  void edit_key(FieldEdit& e, Key k) {
    switch (k) {
      case keys::kLeft:
        e.left();
        break;
      case keys::kRight:
        e.right();
        break;
      case keys::kHome:
        e.home();
        break;
      case keys::kEnd:
        e.end();
        break;
      case keys::kBackspace:
        e.backspace();
        break;
      case keys::kDel:
        e.del();
        break;
      case keys::kIns:
        insert = !insert;
        e.set_insert(insert);
        break;
      default:
        if (keys::is_char(k)) e.type(static_cast<std::uint8_t>(k));
        break;
    }
  }

  // A form without fields still answers the finish keys, Esc and F1.
  FormEnd run_empty() {
    for (;;) {
      const Key k = form.key_source ? form.key_source(form) : kit().key_get();
      const FormSettings& s = settings();
      if (k == s.finish_keys[0] || k == s.finish_keys[1]) return FormEnd::kFinished;
      if (k == keys::kEsc || k == keys::kCtrlPgUp) {
        bool leave = true;
        if (form.esc) leave = form.esc(form) == 1 || form.leave_;
        if (leave && form.leave_confirm) leave = form.leave_confirm(form) == 1;
        form.leave_ = false;
        if (leave) return FormEnd::kEscaped;
      } else if (k == keys::kF1 && form.help) {
        form.help(form);
      }
    }
  }

  FormEnd run() {
    form.leave_ = false;
    insert = false;
    if (fields.empty()) return run_empty();
    for (FieldState& f : fields) {
      f.start = read(f);
      show_opening(f, f.start);
    }
    const int first = wrap(form.current_);
    form.current_ = -1;  // every field is drawn plain until one is entered
    running = true;
    draw_all();
    enter(first);
    const FormEnd end = loop();
    clear_notice();
    running = false;
    for (int i = 0; i < count(); ++i) draw_field(i);
    return end;
  }

  FormEnd loop() {
    for (;;) {
      place_cursor();
      int edited = form.current_;
      const Key k = form.key_source ? form.key_source(form) : kit().key_get();
      clear_notice();
      follow_hook(edited);
      edited = form.current_;
      const FormSettings& s = settings();
      if (k == s.finish_keys[0] || k == s.finish_keys[1]) {
        if (take_current()) return FormEnd::kFinished;
        continue;
      }
      switch (k) {
        case keys::kEsc:
        case keys::kCtrlPgUp:
          if (escape()) return FormEnd::kEscaped;
          follow_hook(edited);
          draw_field(form.current_);
          continue;
        case keys::kF1:
          if (form.help) {
            form.help(form);
            follow_hook(edited);
          }
          continue;
        case keys::kEnter:
          // In a form of one field there is nowhere to go: Enter takes the
          // value and ends the form, as the date and number prompts expect.
          if (count() == 1) {
            if (take_current()) return FormEnd::kFinished;
            continue;
          }
          step(+1);
          continue;
        case keys::kTab:
        case keys::kDown:
          step(+1);
          continue;
        case keys::kShiftTab:
        case keys::kUp:
          step(-1);
          continue;
        default:
          break;
      }
      FieldState& f = current();
      if (k == s.erase_key) {
        f.edit.erase();
      } else {
        edit_key(f.edit, k);
      }
      draw_field(form.current_);
    }
  }
};

Form::Form(Kit& kit, WindowId window)
    : kit_(kit), window_(window), impl_(std::make_unique<Impl>(*this)) {}

Form::~Form() = default;

int Form::field_define(FieldDef def) {
  FieldEdit edit(cp437::from_utf8(def.mask), def.width);
  impl_->fields.emplace_back(std::move(def), std::move(edit));
  FieldState& f = impl_->fields.back();
  Impl::show_opening(f, Impl::read(f));
  return impl_->count() - 1;
}

void Form::text_define(int row, int col, std::string text, int colour) {
  impl_->texts.push_back(FixedText{row, col, std::move(text), colour});
}

FormEnd Form::run() {
  if (!kit_.window_valid(window_)) return FormEnd::kEscaped;
  return impl_->run();
}

void Form::set_current_field(int index) {
  current_ = impl_->count() > 0 ? impl_->wrap(index) : index;
}

void Form::notice(std::string_view text) {
  kit_.bell();
  const int cols = kit_.window_cols(window_);
  const int row = notice_row >= 0 ? notice_row : kit_.window_rows(window_) - 1;
  if (cols <= 0 || row < 0 || row >= kit_.window_rows(window_)) return;
  impl_->clear_notice();
  impl_->notice_at = row;
  for (int c = 0; c < cols; ++c) impl_->under_notice.push_back(kit_.cell(window_, row, c));
  kit_.print_at(window_, row, 0, std::string(static_cast<std::size_t>(cols), ' '));
  kit_.print_at_attr(window_, row, 2, kit_.form_settings().colours[2], text);
}

int Form::field_count() const {
  return impl_->count();
}

void Form::reload_field(int index) {
  if (!impl_->valid(index)) return;
  FieldState& f = impl_->fields[static_cast<std::size_t>(index)];
  Impl::show(f, Impl::read(f));
  if (impl_->running) impl_->draw_field(index);
}

bool refuse_with_notice(Form& form, std::string_view why) {
  if (why.empty()) return false;
  form.notice(why);
  return true;
}

std::string Form::field_text(int index) const {
  if (!impl_->valid(index)) return std::string();
  std::string out;
  for (char ch : impl_->fields[static_cast<std::size_t>(index)].edit.text()) {
    out += cp437::to_utf8(static_cast<std::uint8_t>(ch));
  }
  return out;
}

}  // namespace norbix
