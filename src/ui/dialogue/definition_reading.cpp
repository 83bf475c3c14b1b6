// Reading a dialogue's definition: the header from the keyword line, the item
// texts gathered into the store, and the cutting of each text into entries and
// lines. The reading is staged in fresh tables so that a refused definition
// leaves the open dialogue as it was.
#include "ui/dialogue/definition_reading.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/field_checkers.h"
#include "ui/windows/dialogue_session.h"

namespace hf::ui {

namespace definition_reading_detail {

inline constexpr int32_t string_field_locator = -320'001;
inline constexpr int32_t number_list_locator = -1;
inline constexpr int32_t number_field_locator = 1;

// Cuts one item text; entries and lines are counted locally and handed back
// only when the whole text fitted.
class item_cutter {
 public:
  item_cutter(dialogue_item_tables& t, const item_cut_options& o)
      : t_(t), o_(o), e_(t.entry_count + 1), j_(t.line_count + 1), lists_(t.list_counter) {}

  bool cut(int32_t first, int32_t last) {
    if (first < 1 || last < first) return true;  // an empty text makes nothing
    switch (t_.at(first)) {
      case '$':
      case '%': cut_list(first, last); break;
      case '#': cut_fields(first, last); break;
      case '!': cut_literal(first, last); break;
      default: break;
    }
    if (!ok_) {
      t_.list_counter = lists_;
      return false;
    }
    t_.entry_count = e_ - 1;
    t_.line_count = j_ - 1;
    return true;
  }

 private:
  // True when entry e_ may be made.
  bool room_for_entry() {
    if (e_ > max_dialogue_entries) ok_ = false;
    return ok_;
  }

  void add_line(int32_t first_entry, int32_t last_entry) {
    if (j_ > max_dialogue_lines) {
      ok_ = false;
      return;
    }
    t_.line_first_entry(j_) = first_entry + o_.depth_offset;
    t_.line_last_entry(j_) = last_entry;
    ++j_;
  }

  void make_entry(int32_t start, int32_t end, int32_t locator) {
    t_.entry_text_start(e_) = start;
    t_.entry_text_end(e_) = end;
    t_.field_value_locator(e_) = locator;
    t_.field_value_length(e_) = 0;
  }

  // "(" at q: the title entry on a line of its own, up to the balancing ")".
  // Returns the position after that ")".
  int32_t cut_title(int32_t q, int32_t last) {
    int32_t depth = 1;
    int32_t p = q + 1;
    for (; p <= last; ++p) {
      const char c = t_.at(p);
      if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        break;
      }
    }
    if (!room_for_entry()) return last + 1;
    make_entry(q + 1, std::min(p, last + 1) - 1, 0);
    add_line(e_, e_);
    ++e_;
    return p + 1;
  }

  // "$", "%", "$$" or "%%": a title, then one entry and line per "[" up to
  // the next "[" or the "@" of the suboption blocks.
  void cut_list(int32_t first, int32_t last) {
    if (t_.list_counter >= max_dialogue_entries) {  // keeps the list word of a choice in range
      ok_ = false;
      return;
    }
    const int32_t list = ++t_.list_counter;
    int32_t kind = t_.at(first) == '$' ? 1 : 2;
    int32_t q = first + 1;
    if (q <= last && (t_.at(q) == '$' || t_.at(q) == '%')) {
      kind += 2;
      ++q;
    }
    if (q <= last && t_.at(q) == '(') q = cut_title(q, last);
    // Whatever stands before the first choice (blanks) is passed over.
    while (q <= last && t_.at(q) != '[' && t_.at(q) != '@') ++q;
    if (q > last || t_.at(q) != '[' || !ok_) return;
    const int32_t code = kind * choice_kind_factor + list * choice_list_factor;
    if (!room_for_entry()) return;
    t_.entry_text_start(e_) = q;
    t_.field_value_locator(e_) = 0;
    t_.field_value_length(e_) = 0;
    add_line(e_, e_);
    for (int32_t p = q + 1; p <= last && ok_; ++p) {
      const char c = t_.at(p);
      if (c == '[') {
        t_.entry_text_end(e_) = code + p - 1;
        ++e_;
        if (!room_for_entry()) return;
        t_.entry_text_start(e_) = p;
        t_.field_value_locator(e_) = 0;
        t_.field_value_length(e_) = 0;
        add_line(e_, e_);
      } else if (c == '@') {
        t_.entry_text_end(e_) = code + p - 1;
        ++e_;
        return;
      }
    }
    if (!ok_) return;
    t_.entry_text_end(e_) = code + last;
    ++e_;
  }

  // "#" (number), "##" (number list), "#%" (string) or "#" with a title only
  // (a comment): a title line, then one line of prompts per group, each
  // prompt ended by "|"; a "#" right after a bar starts the next group.
  void cut_fields(int32_t first, int32_t last) {
    int32_t q = first + 1;
    int32_t kind = number_field_locator;
    auto read_flag = [&] {
      if (q <= last && t_.at(q) == '#') {
        kind = number_list_locator;
        ++q;
      } else if (q <= last && t_.at(q) == '%') {
        kind = string_field_locator;
        if (o_.opens_fields) t_.edit.entry_mode = 0;
        ++q;
      } else {
        kind = number_field_locator;
      }
    };
    read_flag();
    for (;;) {
      if (q <= last && t_.at(q) == '(') q = cut_title(q, last);
      if (!ok_) return;
      if (q < last && t_.at(q) == '#') {
        kind = number_list_locator;
        ++q;
        continue;
      }
      const int32_t line_first = e_;
      int32_t prompt_start = q;
      bool next_group = false;
      for (int32_t p = q; p <= last; ++p) {
        if (t_.at(p) != '|') continue;
        if (!room_for_entry()) return;
        make_entry(prompt_start, p - 1, kind);
        open_field();
        ++e_;
        prompt_start = p + 1;
        if (p + 1 <= last && t_.at(p + 1) == '#') {
          next_group = true;
          q = p + 2;
          break;
        }
      }
      if (e_ > line_first) add_line(line_first, e_ - 1);
      if (!next_group || !ok_) return;
      read_flag();
    }
  }

  // "!text!": an entry on a line without visible entries.
  void cut_literal(int32_t first, int32_t last) {
    if (!room_for_entry()) return;
    int32_t end = last;
    for (int32_t p = first + 1; p <= last; ++p) {
      if (t_.at(p) == '!') {
        end = p - 1;
        break;
      }
    }
    add_line(e_, e_ - 1);
    if (!ok_) return;
    make_entry(first + 1, end, 0);
    ++e_;
  }

  // The first field of the dialogue becomes current; the marked items take
  // their first field.
  void open_field() {
    field_edit_state& ed = t_.edit;
    if (o_.opens_fields && ed.current_field == 0) {
      ed.current_field = e_;
      ed.current_line = j_;
      ed.typing_closed = 0;
      ed.cursor = 1;
      ed.window_start = 1;
      ed.window_end = 1;
      ed.line_length = 0;
      ed.setup_pending = 1;  // the entry mode of the field is set before the first key
    }
    if (o_.item > 0) {
      if (t_.marker_one_entry == -o_.item) t_.marker_one_entry = e_;
      if (t_.marker_two_entry == -o_.item) t_.marker_two_entry = e_;
    }
  }

  dialogue_item_tables& t_;
  const item_cut_options& o_;
  int32_t e_, j_;
  int32_t lists_;
  bool ok_ = true;
};

// Item name k of a header: columns word_starts[k] .. word_starts[k+1] - 2.
std::string_view header_item_name(const dialogue_item_tables& t, int32_t k) {
  const auto ks = static_cast<std::size_t>(k);
  const int32_t start = t.word_starts[ks];
  const int32_t len = t.word_starts[ks + 1] - start - 1;
  if (len <= 0) return {};
  return {t.header.data() + start - 1, static_cast<std::size_t>(len)};
}

}  // namespace definition_reading_detail

bool cut_item_text(dialogue_item_tables& t, int32_t first, int32_t last, const item_cut_options& opts) {
  return definition_reading_detail::item_cutter(t, opts).cut(first, last);
}

int32_t read_dialogue_lines(dialogue_session& s, definition_reader& reader, const definition_line& keyword_line,
                            int32_t name_length) {
  using definition_reading_detail::header_item_name;
  auto staged = std::make_unique<dialogue_item_tables>();
  dialogue_item_tables& t = *staged;
  const dialogue_item_tables& old = s.tables;
  // The page grid stays as laid out; the width follows the frame.
  t.rows = old.rows;
  t.left = old.left;
  t.top = old.top;
  t.height = old.height;
  t.margin = old.margin;
  const dialogue_window_state& w = s.window;
  t.width = (w.x1 - w.x0) - w.bx;
  t.cols = w.cw > 0 ? dialogue_whole_part(t.width / w.cw) - 1 : 0;
  t.scroll_offset = 0;

  // The header: every blank after the name ends a word.
  int32_t length = 0;
  line_length_50(keyword_line, length);
  int32_t count = 1;
  for (int32_t p = name_length + 1; p <= length; ++p) {
    if (keyword_line[static_cast<std::size_t>(p - 1)] != ' ') continue;
    if (count > max_header_words) return 1;
    t.word_starts[static_cast<std::size_t>(count)] = p + 1;
    ++count;
  }
  t.word_starts[static_cast<std::size_t>(count)] = length + 2;
  t.header_word_count = count;
  std::copy(keyword_line.begin(), keyword_line.end(), t.header.begin());
  const int32_t items = count - 1;
  for (int32_t k = 1; k <= items; ++k) {
    const std::string_view name = header_item_name(t, k);
    if (name == "1") t.marker_one_entry = -k;
    if (name == "2") t.marker_two_entry = -k;
  }

  // Gather the item texts. A line that begins with the name of an item still
  // missing defines every item of that name; other lines are passed over
  // while items are missing, and the first one after the last ends the
  // dialogue.
  std::vector<char> found(static_cast<std::size_t>(items) + 1, 0);
  int32_t missing = items;
  definition_line line{};
  definition_read r = reader.read(line, length);
  std::string text;
  while (r == definition_read::line && missing > 0) {
    int32_t k = 0;
    for (int32_t c = 1; c <= items && k == 0; ++c) {
      if (!found[static_cast<std::size_t>(c)] && line_begins_with_name(line, header_item_name(t, c)) > 0) k = c;
    }
    if (k == 0) {
      r = reader.read(line, length);
      continue;
    }
    const std::string_view name = header_item_name(t, k);
    text.clear();
    const auto room = static_cast<std::size_t>(max_template_chars - (t.template_fill - 1));
    r = gather_item_text(reader, name, line, length, text, room);
    if (r == definition_read::too_long) return 1;
    const int32_t start = t.template_fill;
    for (const char c : text) t.at(t.template_fill++) = c;
    for (int32_t c = k; c <= items; ++c) {
      if (found[static_cast<std::size_t>(c)] || header_item_name(t, c) != name) continue;
      found[static_cast<std::size_t>(c)] = 1;
      t.item_text_start[static_cast<std::size_t>(c)] = start;
      t.item_text_end[static_cast<std::size_t>(c)] = t.template_fill - 1;
      --missing;
    }
  }
  if (r == definition_read::error) return -1;
  if (missing > 0) return 1;

  // Cut every item into entries and lines.
  t.entry_count = 0;
  t.line_count = 0;
  for (int32_t k = 1; k <= items; ++k) {
    const auto ks = static_cast<std::size_t>(k);
    if (!cut_item_text(t, t.item_text_start[ks], t.item_text_end[ks], item_cut_options{k, 0, true})) return 1;
  }

  // A marked item without a field marks nothing.
  if (t.marker_one_entry < 0) t.marker_one_entry = 0;
  if (t.marker_two_entry < 0) t.marker_two_entry = 0;

  s.tables = std::move(t);
  s.window.bracket_display = 0;
  s.selection.active = 0;
  restart_dialogue_checkers(s.checkers);
  return 0;
}

}  // namespace hf::ui
