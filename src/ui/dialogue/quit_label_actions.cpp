// The quit box, the label prompt of a stow and EXEC: the check for a missing
// required answer and the command line built from the dialogue tables.
#include "ui/dialogue/quit_label_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "ui/console/text_console.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/dialogue_stow.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/field_entry.h"
#include "ui/dialogue/field_location.h"
#include "ui/dialogue/field_navigation.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/widgets/widget_host.h"
#include "ui/windows/bevelled_buttons.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace quit_label_detail {

namespace pd = platform::draw;

// Word e (from 1) of an entry or line column.
int32_t word_of(const std::vector<int32_t>& column, int32_t e) { return column[static_cast<std::size_t>(e)]; }

constexpr int32_t no_action = 0;
constexpr int32_t quit_box_shown = 1;
constexpr int32_t label_prompt_active = 2;

// The box of the quit question and of the label prompt, in the middle of
// the text area, dialogue units.
struct action_box {
  float cx = 0, cy = 0, left = 0, right = 0, bottom = 0, top = 0, cw = 8, ch = 13;
};

action_box box_of(const dialogue_window_state& w) {
  action_box b;
  b.cw = w.cw;
  b.ch = w.ch;
  b.cx = (w.x0 + w.x1) / 2;
  b.cy = (w.yb + w.y1) / 2;
  b.left = b.cx - 8 * b.cw - w.bx;
  b.right = b.cx + 8 * b.cw + w.bx;
  b.bottom = b.cy - 3 * b.ch - w.by;
  b.top = b.cy + 3 * b.ch + w.by;
  return b;
}

// The YES (1) and NO (2) buttons: at one and three quarters of the box's
// width, five characters wide.
struct quit_button {
  float cx = 0, cy = 0, w = 0, h = 0;
  bool contains(float x, float y) const { return std::abs(x - cx) < w / 2 && std::abs(y - cy) < h / 2; }
};

quit_button button_of(const dialogue_window_state& w, int32_t which) {
  const action_box b = box_of(w);
  quit_button q;
  const float width = b.right - b.left;
  q.cx = b.left + (which == 1 ? 0.25f : 0.75f) * width;
  q.cy = b.cy - 2.25f * b.ch - w.by + 12 * w.sy;
  q.w = 5 * b.cw;
  q.h = 1.5f * b.ch;
  return q;
}

void draw_words(window_interface& wi, int32_t colour, float x, float y, std::string_view text) {
  set_dialogue_colour(wi, colour);
  pd::move_text(x, y);
  pd::draw_text(text, static_cast<int>(text.size()));
}

void draw_box(window_interface& wi, const action_box& b) {
  set_dialogue_colour(wi, 4);
  pd::fill_rectangle(b.left, b.bottom, b.right, b.top);
  set_dialogue_colour(wi, 3);
  pd::set_line_width(wi.panel_margin);
  pd::start_polyline();
  pd::add_vertex({b.left, b.bottom});
  pd::add_vertex({b.right, b.bottom});
  pd::add_vertex({b.right, b.top});
  pd::add_vertex({b.left, b.top});
  pd::add_vertex({b.left, b.bottom});
  pd::draw_polyline();
  pd::set_line_width(1);
}

void draw_quit_button(window_interface& wi, int32_t which, bool highlighted) {
  dialogue_session& s = wi.dialogue_box;
  const quit_button q = button_of(s.window, which);
  const std::string_view label = which == 1 ? "YES" : "NO";
  if (highlighted) {
    draw_button_face(s.button_style, 2, q.cx, q.cy, q.w, q.h, label, static_cast<int32_t>(label.size()));
  } else {
    draw_bevel_button(s.button_style, wi.registry, 1, q.cx, q.cy, q.w, q.h, label,
                      static_cast<int32_t>(label.size()));
  }
}

// Cell k of the label line: 0 holds the ">", typed characters from 1.
float label_cell_x(const action_box& b, int32_t k) { return b.cx - 6 * b.cw + static_cast<float>(k) * b.cw; }
float label_line_y(const action_box& b) { return b.top - 5 * b.ch; }

void fill_label_cell(window_interface& wi, int32_t k, int32_t colour) {
  const action_box b = box_of(wi.dialogue_box.window);
  const float x = label_cell_x(b, k), y = label_line_y(b);
  set_dialogue_colour(wi, colour);
  pd::fill_rectangle(x, y - 0.25f * b.ch, x + b.cw, y + 0.75f * b.ch);
}

void open_quit_box(window_interface& wi) {
  dialogue_session& s = wi.dialogue_box;
  if (s.window.quit_state == quit_box_shown) return;
  flush_drawing(wi.registry, 1);
  s.window.quit_state = quit_box_shown;
  s.stow.quit_button_hover = 0;
  const action_box b = box_of(s.window);
  draw_box(wi, b);
  draw_quit_button(wi, 1, false);
  draw_quit_button(wi, 2, false);
  draw_words(wi, 7, b.cx - 6 * b.cw, b.top - 2 * b.ch, "DO YOU REALLY");
  draw_words(wi, 7, b.cx - 6 * b.cw, b.top - 3 * b.ch, "WANT TO QUIT?");
  flush_drawing(wi.registry, 1);
}

void take_quit_box_event(window_interface& wi, int32_t x, int32_t y, int32_t value, int32_t& result) {
  dialogue_session& s = wi.dialogue_box;
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  const bool on_yes = button_of(s.window, 1).contains(fx, fy);
  const bool on_no = button_of(s.window, 2).contains(fx, fy);
  if (value == 1 && on_yes) {
    s.window.quit_state = no_action;
    result = action_quit_confirmed;
    close_dialogue_state(wi, 0);
    return;
  }
  if (value == 1 && on_no) {
    s.window.quit_state = no_action;
    draw_dialogue_text(wi, 1, 1);
    return;
  }
  const int32_t hover = on_yes ? 1 : on_no ? 2 : 0;
  if (hover == s.stow.quit_button_hover) return;
  s.stow.quit_button_hover = hover;
  draw_quit_button(wi, 1, hover == 1);
  draw_quit_button(wi, 2, hover == 2);
  flush_drawing(wi.registry, 1);
}

void open_label_prompt(window_interface& wi) {
  dialogue_session& s = wi.dialogue_box;
  flush_drawing(wi.registry, 1);
  const action_box b = box_of(s.window);
  draw_box(wi, b);
  draw_words(wi, 7, b.cx - 5 * b.cw, b.top - 2 * b.ch, "ENTER UP TO");
  draw_words(wi, 7, b.cx - 6 * b.cw, b.top - 3 * b.ch, "10 CHARACTERS");
  draw_words(wi, 7, b.cx - 6 * b.cw, b.top - 4 * b.ch, "FOR THE LABEL");
  draw_words(wi, 6, label_cell_x(b, 0), label_line_y(b), ">");
  s.stow.label_length = 0;
  s.stow.label = blank_stow_label();
  s.window.quit_state = label_prompt_active;
  fill_label_cell(wi, 1, 2);
  flush_drawing(wi.registry, 1);
}

// The label of a carriage return with nothing typed: the keyword's first
// min(L - 2, 9) characters and the entry's number as one digit (an asterisk
// from entry 10 on). False for a keyword under 2 characters.
bool default_label(const dialogue_item_tables& t, int32_t count, stow_label& label) {
  const std::string_view k = t.keyword();
  const auto length = static_cast<int32_t>(k.size());
  if (length < 2) return false;
  label = blank_stow_label();
  const int32_t n = std::min(length - 2, 9);
  std::copy_n(k.begin(), n, label.begin());
  const int32_t entry = count + 1;
  label[static_cast<std::size_t>(n)] = entry <= 9 ? static_cast<char>('0' + entry) : '*';
  return true;
}

void label_key(window_interface& wi, int32_t value, int32_t& status, int32_t& result) {
  dialogue_session& s = wi.dialogue_box;
  dialogue_stow_state& st = s.stow;
  const action_box b = box_of(s.window);
  if (value == 13) {
    s.window.quit_state = no_action;
    stow_label label = blank_stow_label();
    if (st.label_length == 0) {
      if (!default_label(s.tables, st.stow_count, label)) {
        // A keyword too short to name the entry: nothing is stowed.
        status = 1;
        beep(wi);
        result = action_stowed;
        close_dialogue_state(wi, 0);
        return;
      }
    } else {
      std::copy_n(st.label.begin(), st.label_length, label.begin());
    }
    stow_dialogue(wi, label, status);
    st.label = label;
    result = action_stowed;
    close_dialogue_state(wi, 0);
    return;
  }
  if (value == 8) {
    if (st.label_length == 0) {
      beep(wi);
      return;
    }
    fill_label_cell(wi, st.label_length + 1, 4);
    fill_label_cell(wi, st.label_length, 2);
    st.label[static_cast<std::size_t>(st.label_length - 1)] = ' ';
    st.label_length -= 1;
    flush_drawing(wi.registry, 1);
    return;
  }
  if (value < 32 || value > 255) return;
  if (value == ' ' && st.label_length == 0) return;
  if (st.label_length == stow_label_chars) {
    beep(wi);
    return;
  }
  const char c = static_cast<char>(value);
  st.label[static_cast<std::size_t>(st.label_length)] = c;
  st.label_length += 1;
  fill_label_cell(wi, st.label_length, 4);
  draw_words(wi, 7, label_cell_x(b, st.label_length), label_line_y(b), std::string_view(&c, 1));
  fill_label_cell(wi, st.label_length + 1, 2);
  flush_drawing(wi.registry, 1);
}

// The current field, still open, with typed text: it counts as answered
// when its text passes the check that Enter would make; it is then marked
// filled. Record-kept text is written back first so that the chain holds
// what the edit line shows. False when the check refuses the text.
bool settle_current_field(window_interface& wi) {
  dialogue_item_tables& t = wi.dialogue_box.tables;
  const int32_t f = t.edit.current_field;
  if (f <= 0 || f > t.entry_count || t.edit.typing_closed != 0) return true;
  if (t.field_value_locator(f) == 0 || t.field_value_length(f) <= 0) return true;
  if (locator_in_records(t.field_value_locator(f)) && store_field_text(wi, 0) != 0) return false;
  // The checker replays the text before the cursor, then checks the rest.
  set_field_entry_mode(wi);
  int32_t error = 0;
  check_field_before_leaving(wi, error);
  t.edit.setup_pending = 1;  // the checkers are set up again before the next key
  if (error != 0) return false;
  t.field_value_locator(f) = locator_with_filled(t.field_value_locator(f), true);
  return true;
}

// The dialogue scrolls to show entry e (its row, less one) and the page is drawn again.
void scroll_to_entry(window_interface& wi, int32_t e) {
  dialogue_item_tables& t = wi.dialogue_box.tables;
  int32_t end_cell = 0, entry_cell = -1, line = 0, moved = 0;
  if (locate_field_cell(wi, e, end_cell, entry_cell, line, 0, moved) && t.cols > 0 && entry_cell >= 0) {
    t.scroll_offset = std::max(entry_cell / t.cols - 1, 0);
  }
  draw_dialogue_text(wi, 1, 1);
}

// What the refusal calls entry e: a field's prompt; for a list, the title
// on the line before its first choice, else that choice's description.
std::string missing_item_name(const dialogue_item_tables& t, int32_t e) {
  auto text_of = [&t](int32_t from, int32_t to) {
    std::string text;
    for (int32_t p = std::max(from, 1); p <= std::min(to, dialogue_template_limit - 1); ++p) text.push_back(t.at(p));
    const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  };
  const int32_t code = word_of(t.text_end, e);
  if (code / choice_kind_factor == 0) return text_of(word_of(t.text_start, e), code);
  if (e > 1 && word_of(t.value_locator, e - 1) == 0 && word_of(t.text_end, e - 1) / choice_kind_factor == 0 &&
      !t.is_choice(e - 1)) {
    std::string title = text_of(word_of(t.text_start, e - 1), word_of(t.text_end, e - 1));
    if (!title.empty()) return title;
  }
  const int32_t start = word_of(t.text_start, e), end = code % choice_list_factor;
  int32_t p = start + 1;
  while (p <= end && t.at(p) != t.close_bracket) ++p;
  return text_of(p + 1, end);
}

// The refusal in the command window: which item EXEC still waits for, on a
// line of its own, then the prompt again with whatever was typed after it.
void report_missing_item(window_interface& wi, int32_t e, bool wrong_value) {
  const dialogue_item_tables& t = wi.dialogue_box.tables;
  const bool list = word_of(t.text_end, e) / choice_kind_factor != 0;
  const char* what = list ? "* CHOICE MISSING - " : wrong_value ? "* ANSWER NOT CORRECT - " : "* ANSWER MISSING - ";
  const std::string typed = typed_text(wi.console);
  if (!typed.empty()) console_erase_back(wi.console, 0, 1);
  console_show_line(wi.console, what + missing_item_name(t, e));
  std::fflush(stdout);
  console_write_prompt(wi.console, " ");
  if (!typed.empty()) console_write(wi.console, typed, typed.size(), -1, -1);
  beep(wi);
}

// The missing field becomes the current one, open for typing, as a pick
// of it would leave it; the field left keeps its text and its flag.
void open_missing_field(window_interface& wi, const unanswered_item& u) {
  dialogue_item_tables& t = wi.dialogue_box.tables;
  field_edit_state& ed = t.edit;
  if (u.entry != ed.current_field) {
    int32_t end_cell = 0, entry_cell = 0, line = u.line, moved = 0;
    if (!locate_field_cell(wi, u.entry, end_cell, entry_cell, line, 0, moved)) return;
    const int32_t length = std::max(t.field_value_length(u.entry), 0);
    t.field_value_locator(u.entry) = locator_with_filled(t.field_value_locator(u.entry), false);
    make_field_current(wi, u.entry, length + 1, end_cell - length);
    ed.current_line = u.line;
  }
  ed.typing_closed = 0;
  ed.setup_pending = 1;
}

void execute(window_interface& wi, int32_t mode, int32_t& status) {
  dialogue_item_tables& t = wi.dialogue_box.tables;
  const int32_t current = t.edit.current_field;
  const bool current_ok = settle_current_field(wi);
  unanswered_item u = find_unanswered_item(t);
  // A current value that its check refuses comes first.
  const bool wrong_value = !current_ok;
  if (wrong_value) u = {1, t.edit.current_line, current};
  if (u.found != 0) {
    if (t.field_value_locator(u.entry) != 0) {
      t.field_to_flag = u.entry;
      open_missing_field(wi, u);
    } else {
      t.list_to_flag = t.entry_text_end(u.entry) / choice_list_factor;
    }
    scroll_to_entry(wi, u.entry);
    report_missing_item(wi, u.entry, wrong_value);
    status = 1;
    return;
  }
  status = 0;
  (void)build_dialogue_command(wi, mode);
}

// Text store characters from..to (1-based, clamped to the store).
std::string store_text(const dialogue_item_tables& t, int32_t from, int32_t count) {
  std::string text;
  if (count <= 0) return text;
  const int32_t first = std::max(from, 1);
  const int32_t last = std::min(from + count - 1, dialogue_store_chars);
  for (int32_t p = first; p <= last; ++p) text.push_back(t.at(p));
  return text;
}

// Backslash-n (or N) becomes a blank and a line break.
void append_template_text(std::string& out, std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\\' && k + 1 < text.size() && (text[k + 1] == 'n' || text[k + 1] == 'N')) {
      out += " \n";
      ++k;
    } else {
      out.push_back(text[k]);
    }
  }
}

// The command words of a chosen choice: after its "[" (a leading "$"
// skipped) up to the closing bracket, which becomes a blank; nothing when
// the first character is a blank.
void append_choice_words(const dialogue_item_tables& t, int32_t e, std::string& out) {
  int32_t p = (word_of(t.text_start, e) % choice_list_factor) + 1;
  if (p < 1 || p > dialogue_template_limit || t.at(p) == ' ') return;
  if (t.at(p) == '$') ++p;
  const int32_t end = word_of(t.text_end, e) % choice_list_factor;
  std::string words;
  for (; p <= end && p < t.template_fill && t.at(p) != t.close_bracket; ++p) words.push_back(t.at(p));
  append_template_text(out, words);
  out.push_back(' ');
}

void strip_line_ends(std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (nl == std::string::npos) break;
    out.push_back('\n');
    start = nl + 1;
  }
  text = out;
}

}  // namespace quit_label_detail

using namespace quit_label_detail;

void close_dialogue_state(window_interface& wi, int32_t flag) {
  if (flag != 0) return;
  wi.dialogue_open = 0;
  wi.dialogue_box.window.quit_state = no_action;
}

unanswered_item find_unanswered_item(const dialogue_item_tables& t) {
  const int32_t lines = std::min(t.line_count, max_dialogue_lines);
  const int32_t entries = std::min(t.entry_count, max_dialogue_entries);
  for (int32_t line = 1; line <= lines; ++line) {
    const int32_t first = t.line_entry(line);
    const int32_t last = word_of(t.last_entry_words, line);
    for (int32_t e = std::max(first, 1); e <= std::min(last, entries); ++e) {
      const int32_t code = word_of(t.text_end, e);
      const int32_t kind = code / choice_kind_factor;
      if (kind != 0) {
        const int32_t group = code / choice_list_factor;
        const bool starts_group = e == 1 || word_of(t.text_end, e - 1) / choice_list_factor != group;
        if (!starts_group || (kind != 1 && kind != 4)) continue;
        bool chosen = false;
        for (int32_t g = e; g <= entries && word_of(t.text_end, g) / choice_list_factor == group; ++g)
          chosen = chosen || word_of(t.value_length, g) > 0;
        if (!chosen) return {1, line, e};
      } else if (const int32_t answer = word_of(t.value_locator, e); answer != 0) {
        if ((std::abs(answer) / locator_filled_step) % 2 == 0) return {1, line, e};
      }
    }
  }
  return {};
}

std::string build_dialogue_command(window_interface& wi, int32_t mode) {
  dialogue_session& s = wi.dialogue_box;
  dialogue_item_tables& t = s.tables;
  std::string out;
  append_template_text(out, t.keyword());
  out.push_back(' ');
  bool list_used = false;
  const int32_t lines = std::min(t.line_count, max_dialogue_lines);
  const int32_t entries = std::min(t.entry_count, max_dialogue_entries);
  for (int32_t line = 1; line <= lines; ++line) {
    const int32_t first = t.line_entry(line);
    const int32_t last = t.line_last_entry(line);
    // A literal's line shows nothing; its text is part of the command.
    if (first - last == 1 && first >= 1 && first <= entries) {
      const int32_t a = t.entry_text_start(first), b = t.entry_text_end(first);
      append_template_text(out, store_text(t, a, b - a + 1));
      continue;
    }
    for (int32_t e = std::max(first, 1); e <= std::min(last, entries); ++e) {
      const int32_t code = t.entry_text_end(e);
      const int32_t kind = code / choice_kind_factor;
      if (kind == 2 || kind == 4) list_used = true;
      if (kind != 0) {
        if (t.field_value_length(e) == 1) append_choice_words(t, e, out);
        continue;
      }
      const int32_t answer = t.field_value_locator(e);
      const int32_t length = t.field_value_length(e);
      if (answer < 0) {
        const int32_t first_record = locator_first_record(answer);
        if (first_record == 0) continue;
        std::string text;
        if (read_text_chain(s, first_record, length, text) != 0) text.clear();
        // The length is the authority: a chain may lead past its text.
        if (static_cast<int32_t>(text.size()) > length) text.resize(static_cast<std::size_t>(std::max(length, 0)));
        out += text;
        out.push_back(answer > -locator_form_step ? ';' : ' ');
      } else if (answer > 0) {
        // The current field's number lives in the edit line, typing open or
        // closed: Enter in the last field keeps it there and writes no slot,
        // and a slot written earlier may hold a value edited since.
        if (e == t.edit.current_field) {
          out += store_text(t, field_edit_line_start, std::min(length, field_edit_line_chars));
        } else if (locator_slot(answer) != 0) {
          out += store_text(t, locator_slot(answer), std::min(length, number_slot_chars));
        }
        out.push_back(' ');
      }
    }
  }
  if (list_used) out.push_back(';');
  const int32_t phase = wi.interface_phase_word;
  if (mode < 0 && (phase == 3 || phase == 10 || phase == 4)) {
    const int32_t choice = s.services.query_graphics_option ? s.services.query_graphics_option(7) : 0;
    const bool hardware = s.services.hardware_graphics_word && s.services.hardware_graphics_word() != 0;
    std::string_view redraw;
    if (!hardware) {
      redraw = choice == 7 ? "poor" : choice == 8 ? "disp" : choice == 9 ? "tvv" : "";
    } else {
      redraw = choice == 7 ? "zzzz" : (choice == 8 || choice == 9) ? "zzz" : "";
    }
    if (!redraw.empty()) {
      out.push_back('\n');
      out += redraw;
    }
  }
  strip_line_ends(out);
  s.stow.command_text = out;
  return out;
}

void run_quit_label_dialogue(window_interface& wi, int32_t mode, int32_t& status, int32_t x, int32_t y,
                             int32_t value, int32_t& result) {
  if (select_dialogue_window(wi) == 0) return;
  result = action_none;
  const int32_t state = wi.dialogue_box.window.quit_state;
  switch (mode) {
    case quit_box_open:
      open_quit_box(wi);
      return;
    case label_prompt_open:
      open_label_prompt(wi);
      return;
    case execute_dialogue:
    case -execute_dialogue:
      execute(wi, mode, status);
      return;
    case quit_box_event:
      if (state == quit_box_shown) take_quit_box_event(wi, x, y, value, result);
      return;
    case label_prompt_key:
      if (state == label_prompt_active) label_key(wi, value, status, result);
      return;
    default:
      return;
  }
}

}  // namespace hf::ui
