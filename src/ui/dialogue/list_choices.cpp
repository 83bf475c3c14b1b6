// List choices: the press on a choice of a dialogue list, the showing and
// hiding of the lines it governs, and the expansion of its suboption items
// from the definition file.
#include "ui/dialogue/list_choices.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "ui/dialogue/definition_files.h"
#include "ui/dialogue/definition_reading.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/widgets/widget_host.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace list_choices_detail {

// Names past this count are dropped without a message, and so are their suboption items.
inline constexpr int32_t max_block_names = 20;
// Deepest indent in cells. It has to agree with the limit the drawing uses, or the row counts
// below would be wrong for deeply nested lines.
inline constexpr int32_t max_indent_columns = 10;
inline constexpr int32_t definition_unit = 45;

// The sign of the last-entry word is the hidden flag and its magnitude stays the entry number, so
// 12 becomes -12 and showing the line gives 12 back. Taking the absolute value first makes hiding
// a hidden line harmless.
void hide_line(dialogue_item_tables& t, int32_t l) { t.line_last_entry(l) = -std::abs(t.line_last_entry(l)); }
void show_line(dialogue_item_tables& t, int32_t l) { t.line_last_entry(l) = std::abs(t.line_last_entry(l)); }

// A value locator of 0 rules out field prompts. The range check comes first because the entry
// number is used as an index right after it.
bool line_starts_with_choice(dialogue_item_tables& t, int32_t l) {
  const int32_t e = t.line_entry(l);
  return e >= 1 && e <= t.entry_count && t.field_value_locator(e) == 0 && t.is_choice(e);
}

// The key of choice `ordinal`'s block: "@", the ordinal, a blank.
std::string block_key(int32_t ordinal) { return "@" + std::to_string(ordinal) + " "; }

// The position after the key of the block of choice `ordinal` among the
// blocks that begin at p; 0 when none matches.
int32_t find_suboption_block(const dialogue_item_tables& t, int32_t p, int32_t ordinal) {
  if (ordinal < 1 || ordinal > 99) return 0;
  // The blank that ends the key keeps ordinal 1 from matching a block that begins "@12 ".
  const std::string key = block_key(ordinal);
  const auto n = static_cast<int32_t>(key.size());
  // Blocks follow one another without a gap, so the first character other than "@" ends the
  // search. With "@1 AB@@2 CD@" at position 100 and ordinal 2, the block at 100 fails, its closing
  // "@" is at 105, the next block starts at 106, and 109 is returned, the position of "C".
  while (p >= 1 && p < t.template_fill && t.at(p) == '@') {
    bool same = p + n <= t.template_fill;
    for (int32_t i = 0; same && i < n; ++i) same = t.at(p + i) == key[static_cast<std::size_t>(i)];
    if (same) return p + n;
    int32_t close = p + 1;
    while (close < t.template_fill && t.at(close) != '@') ++close;
    // A block without its closing "@" ends the search, since the start of a next block can't be
    // told.
    if (close >= t.template_fill) return 0;
    p = close + 1;  // the next block, when one follows at once
  }
  return 0;
}

void say_file_denied(window_interface& wi) {
  run::command_io* io = wi.dialogue_box.io;
  if (io != nullptr) run::write_console_line(*io, dialogue_file_denied_message);
  // Standard output gets the message too when there is no command io to carry it, or when windows
  // are enabled.
  if (io == nullptr || io->windows_enabled != 0) {
    std::fputs(dialogue_file_denied_message, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  beep(wi);
}

}  // namespace list_choices_detail

int32_t dialogue_line_rows(const dialogue_item_tables& t, int32_t bracket_display, int32_t l) {
  if (l < 1 || l > t.line_count) return 0;
  const int32_t first = t.line_entry(l);
  // Read with its sign: a hidden line has a negative last entry, falls below the first one and
  // counts no rows. Callers must therefore measure a line while it is shown.
  const int32_t last = t.last_entry_words[static_cast<std::size_t>(l)];
  if (last < first) return 0;
  const int32_t cols = t.cols;
  // Keeps the remainder and division by the column count further down from dividing by zero.
  if (cols < 1) return 1;
  int32_t column = std::min(t.line_depth(l) - 1, list_choices_detail::max_indent_columns);
  int32_t row = 0;
  for (int32_t e = first; e <= last && e <= t.entry_count; ++e) {
    const auto es = static_cast<std::size_t>(e);
    int32_t start = t.text_start[es];
    int32_t end = t.text_end[es];
    const bool choice = t.value_locator[es] == 0 && t.is_choice(e);
    if (choice) {
      // A choice's end word carries list data in multiples of the factor; the remainder is the
      // position of its last character.
      end %= choice_list_factor;
      if (!(bracket_display == 1 && start + 1 <= end && t.at(start + 1) != '$')) {
        // Starts at the third character of the choice. If no "]" is found, start ends up past the
        // end and the choice counts as its marker cell alone.
        int32_t close = start + 2;
        while (close <= end && t.at(close) != ']') ++close;
        start = close + 1;
      }
      column += 1;
    }
    // Word wrap as the drawing does it.
    int32_t pos = start;
    // With 20 columns, column 12 and "alpha beta", the room is 8, the last blank within it is the
    // 6th character, so 6 characters stay and "beta" goes to the next row, leaving column 4. When
    // the row is already full n is 0, and the loop still advances because the column returns to 0.
    while (pos <= end) {
      const int32_t remaining = end - pos + 1;
      int32_t n = std::max(0, std::min(remaining, cols - column));
      if (remaining > n) {
        for (int32_t b = pos + n - 1; b >= pos; --b) {
          if (t.at(b) == ' ') {
            n = b - pos + 1;
            break;
          }
        }
      }
      pos += n;
      if (pos <= end) {
        column = 0;
        ++row;
      } else {
        column += n;
      }
    }
    if (t.value_locator[es] != 0) {
      // A value may run over several rows: from column 18 with length 5 and 20 columns, cell 23
      // gives column 3 one row down. A value ending exactly at the row end also adds a row, which
      // holds the cell after it.
      const int32_t cell = column + t.value_length[es];
      column = cell % cols;
      row += cell / cols;
    }
  }
  return row + 1;
}

void toggle_list_choice(window_interface& wi, int32_t& choice, int32_t& line, int32_t& action, int32_t& first,
                        int32_t& last) {
  using namespace list_choices_detail;
  dialogue_session& s = wi.dialogue_box;
  dialogue_item_tables& t = s.tables;
  if (choice < 1 || choice > t.entry_count || line < 1 || line > t.line_count) return;
  // Number of sibling choices ahead of the pressed one, used to limit the backward walk. For a
  // list of entries 5 to 8 with 6 pressed, before is 1 and after is 2.
  const int32_t before = choice - first;
  const int32_t after = last - choice;
  const int32_t depth = t.line_depth(line);
  int32_t changed = 0;
  int32_t rows = 0;
  int32_t redraw_line = line;
  // Walks the lines of the pressed line's depth after (step 1) or before
  // (step -1) it, at most `count` of them, ending at a less deep line or
  // where `keep` says no.
  auto walk = [&](int32_t step, int32_t count, auto&& act) {
    int32_t done = 0;
    for (int32_t l = line + step; l >= 1 && l <= t.line_count && done < count; l += step) {
      const int32_t d = t.line_depth(l);
      if (d < depth) break;
      if (d > depth) continue;
      if (!act(l)) break;
      ++done;
    }
  };

  if (action == 0 || action == 1) {
    t.field_value_length(choice) = 1;
    if (action == 1) {
      walk(1, after, [&](int32_t l) {
        hide_line(t, l);
        return true;
      });
      walk(-1, before, [&](int32_t l) {
        // Measured before hiding, because a hidden line counts 0 rows.
        rows += dialogue_line_rows(t, s.window.bracket_display, l);
        hide_line(t, l);
        redraw_line = l;
        return true;
      });
      // Rows vanish above the pressed choice, so the scroll offset must shrink by as many to keep
      // it in place.
      rows = -rows;
      if (after > 0 || before > 0) changed = 1;
    }
    const bool has_items = line < t.line_count && t.line_depth(line + 1) > depth;
    if (has_items) {
      // The choice's own suboption lines; their choices start deselected.
      const int32_t sub = t.line_depth(line + 1);
      // Shows the first level below the choice and leaves deeper lines as they are: deselecting
      // hid them, and they wait for their own choice to be selected again.
      for (int32_t l = line + 1; l <= t.line_count && t.line_depth(l) >= sub; ++l) {
        if (t.line_depth(l) != sub) continue;
        show_line(t, l);
        const int32_t e = t.line_entry(l);
        if (e >= 1 && t.field_value_locator(e) == 0 && t.field_value_length(e) != 0) t.field_value_length(e) = 0;
      }
      changed = 1;
    } else if (last >= 1 && last <= t.entry_count) {
      // Expanded once: a choice with lines under it has had its items read.
      int32_t p = (t.entry_text_end(last) % choice_list_factor) + 1;
      if (const int32_t names = find_suboption_block(t, p, choice - first + 1); names > 0) {
        changed = 1;
        p = names;
        expand_choice_suboptions(wi, p, line);
      }
    }
  } else {
    t.field_value_length(choice) = 0;
    // Hides suboption lines of all depths, up to the next line that is no deeper than the pressed
    // one.
    for (int32_t l = line + 1; l <= t.line_count && t.line_depth(l) > depth; ++l) {
      hide_line(t, l);
      changed = 1;
    }
    if (action == 3) {
      walk(1, after, [&](int32_t l) {
        if (!line_starts_with_choice(t, l)) return false;
        show_line(t, l);
        return true;
      });
      walk(-1, before, [&](int32_t l) {
        if (!line_starts_with_choice(t, l)) return false;
        // Shown before it is measured, the reverse of the order used when selecting, since the row
        // count of a hidden line is 0.
        show_line(t, l);
        rows += dialogue_line_rows(t, s.window.bracket_display, l);
        redraw_line = l;
        return true;
      });
      changed = 1;
    }
  }
  if (rows != 0) {
    const int32_t offset = std::max(0, t.scroll_offset + rows);
    if (offset != t.scroll_offset) {
      t.scroll_offset = offset;
      redraw_line = 1;
    }
  }
  draw_dialogue_text(wi, redraw_line, changed);
}

void expand_choice_suboptions(window_interface& wi, int32_t& position, int32_t& line) {
  using namespace list_choices_detail;
  dialogue_session& s = wi.dialogue_box;
  dialogue_item_tables& t = s.tables;
  if (line < 1 || line > t.line_count || position < 1 || position >= t.template_fill) return;

  // The names of the block, single blanks between them.
  int32_t close = position;
  while (close < t.template_fill && t.at(close) != '@') ++close;
  std::vector<std::string> names;
  {
    const int32_t end = std::min(close - 1, position + definition_line_chars - 1);
    std::string word;
    // Runs one place past the end, where a made-up blank closes the last name.
    for (int32_t p = position; p <= end + 1; ++p) {
      const char c = p <= end ? t.at(p) : ' ';
      if (c != ' ') {
        word.push_back(c);
      } else if (!word.empty()) {
        if (static_cast<int32_t>(names.size()) < max_block_names) names.push_back(word);
        word.clear();
      }
    }
  }
  if (names.empty()) return;

  definition_file file = find_dialogue_definitions(wi.program_folder, t.keyword(), wi.interface_phase_word);
  definition_reader reader;
  // Leaves before any table is touched, so the choice has no lines under it and a later selection
  // tries again.
  if (!file.found() || !reader.open(file.path())) {
    say_file_denied(wi);
    return;
  }

  // Gather the texts of the names (a name given twice shares its text).
  const std::size_t count = names.size();
  std::vector<int32_t> text_start(count, 0), text_end(count, -1);
  std::vector<char> found(count, 0);
  std::size_t missing = count;
  const int32_t old_fill = t.template_fill;
  definition_line text_line{};
  int32_t length = 0;
  definition_read r = reader.read(text_line, length);
  std::string text;
  bool refused = false;
  while (r == definition_read::line && missing > 0) {
    std::size_t k = count;
    for (std::size_t c = 0; c < count && k == count; ++c) {
      if (!found[c] && line_begins_with_name(text_line, names[c]) > 0) k = c;
    }
    if (k == count) {
      r = reader.read(text_line, length);
      continue;
    }
    text.clear();
    // template_fill is the next free position counted from 1, so template_fill - 1 characters are
    // in use.
    const auto room = static_cast<std::size_t>(std::max(0, max_template_chars - (t.template_fill - 1)));
    // The loop goes on to test text_line without reading, so it relies on this call leaving the
    // next line to examine there, with its status in r.
    r = gather_item_text(reader, names[k], text_line, length, text, room);
    if (r == definition_read::too_long) {
      refused = true;
      break;
    }
    const int32_t start = t.template_fill;
    for (const char c : text) t.at(t.template_fill++) = c;
    // A repeated name gets the same text range and is cut again later, giving it lines of its own
    // over shared characters.
    for (std::size_t c = k; c < count; ++c) {
      if (found[c] || names[c] != names[k]) continue;
      found[c] = 1;
      text_start[c] = start;
      text_end[c] = t.template_fill - 1;
      --missing;
    }
  }
  if (r == definition_read::error && s.io != nullptr)
    run::report_read_error(*s.io, definition_unit, errno != 0 ? errno : EIO, 1);

  // Cut the texts, one level below the choice's line, in the order of the
  // names; a name never found brings nothing.
  const int32_t old_lines = t.line_count;
  const item_cut_options opts{0, line_depth_step * t.line_depth(line), false};
  for (std::size_t c = 0; c < count && !refused; ++c) {
    if (found[c] && !cut_item_text(t, text_start[c], text_end[c], opts)) refused = true;
  }
  if (refused) beep(wi);
  // The gathered text is given back only if no line was added; lines already cut still refer to
  // it.
  if (t.line_count == old_lines && t.template_fill > old_fill && refused) t.template_fill = old_fill;

  // The new lines follow the choice's line.
  const int32_t added = t.line_count - old_lines;
  if (added > 0 && line < old_lines) {
    const auto from = static_cast<std::ptrdiff_t>(line + 1);
    const auto mid = static_cast<std::ptrdiff_t>(old_lines + 1);
    const auto to = static_cast<std::ptrdiff_t>(t.line_count + 1);
    std::rotate(t.first_entry_words.begin() + from, t.first_entry_words.begin() + mid,
                t.first_entry_words.begin() + to);
    std::rotate(t.last_entry_words.begin() + from, t.last_entry_words.begin() + mid, t.last_entry_words.begin() + to);
    if (t.edit.current_line > line && t.edit.current_line <= old_lines) t.edit.current_line += added;
  }
}

}  // namespace hf::ui
