// List editor panel: building the panel of cells, scroll bar and controls,
// loading and showing rows through the owner's provider, and the queries on
// the cells and the current line.
#include "ui/widgets/list_editor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_host.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui {

namespace list_editor_detail {

// Room the panel keeps between the controls of a row, in character widths.
constexpr int32_t control_gap_cells = 1;
constexpr int32_t check_box_gap_cells = 2;

// One row of controls, filled from index 0 by add_to_row. The arrays hold four widgets, and
// add_to_row does not check count, so a row must not get a fifth. width includes the gaps; height
// is that of the tallest widget.
struct row_layout {
  std::array<int32_t, 4> widgets{};
  std::array<int32_t, 4> gaps_before{};  // pixels left of each widget
  int32_t count = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Sizes of the widgets while the panel is built (its cells are still free
// fields then).
int32_t widget_width(const widget_host& wi, int32_t w) {
  int32_t width = 0, height = 0;
  get_widget_size(wi, w, width, height);
  return width;
}

int32_t widget_height(const widget_host& wi, int32_t w) {
  int32_t width = 0, height = 0;
  get_widget_size(wi, w, width, height);
  return height;
}

void add_to_row(widget_host& wi, row_layout& row, int32_t w, int32_t gap) {
  const int32_t i = row.count++;
  row.widgets[static_cast<std::size_t>(i)] = w;
  row.gaps_before[static_cast<std::size_t>(i)] = i == 0 ? 0 : gap;
  row.width += (i == 0 ? 0 : gap) + widget_width(wi, w);
  row.height = std::max(row.height, widget_height(wi, w));
}

// Places a row's widgets from y up, centred in the panel's width and each
// centred in the row's height.
void place_row(widget_host& wi, const row_layout& row, int32_t panel_width, int32_t y) {
  // The gaps are already part of row.width, so halving what is left over centres the whole row: a
  // 150 wide row in a 200 wide panel starts at x = 25.
  int32_t x = (panel_width - row.width) / 2;
  for (int32_t i = 0; i < row.count; ++i) {
    const int32_t w = row.widgets[static_cast<std::size_t>(i)];
    x += row.gaps_before[static_cast<std::size_t>(i)];
    set_widget_position(wi.widgets, w, x, y + (row.height - widget_height(wi, w)) / 2);
    x += widget_width(wi, w);
  }
}

int32_t make_button(widget_toolkit& tk, std::string_view label) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::button));
  if (w != 0) set_button_text(tk, w, label, static_cast<int32_t>(label.size()), 0);
  return w;
}

// Returns 0 when the widget cannot be made, as make_button does; build_list_panel tests all the
// controls together afterwards.
int32_t make_small_field(widget_toolkit& tk, std::string_view label) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::text_field));
  if (w != 0)
    define_text_field(tk, w, label, static_cast<int32_t>(label.size()), static_cast<int32_t>(widget_colour::black),
                      5, "", 0, 4);
  return w;
}

// The line number right-justified in `width` characters; asterisks when it
// does not fit, as an integer format overflows.
std::string line_number_text(int32_t line, int32_t width) {
  std::string text = std::to_string(line);
  if (static_cast<int32_t>(text.size()) > width) return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// value works both ways: it carries the item number in for requests such as has_value, and the
// answer out for requests such as max_lines. The one-character buffer only satisfies the
// provider's signature; its text is dropped. An empty provider counts as a refusal.
bool ask_provider(const list_provider& provider, int32_t request, int32_t& value) {
  if (!provider) return false;
  char blank = ' ';
  int32_t count = 0;
  return provider(value, std::span<char>(&blank, 1), count, request);
}

// A failed read also returns 0, so only status tells it apart from a field that holds 0.
int32_t read_integer_field(widget_host& wi, int32_t w, int32_t& status) {
  field_number value = field_number::of_integer(0);
  read_field_number(wi, w, value, field_number_kind::integer, status);
  return status == 0 ? value.as_integer() : 0;
}

}  // namespace list_editor_detail

namespace led = list_editor_detail;

// Finds the record through the cell's owner link, so any tagged cell can stand for the list. Both
// widget types are checked; on a mismatch the result has handle 0, which callers test before they
// use any field.
list_record list_record_of(widget_toolkit& tk, int32_t list) {
  if (widget_type_of(tk, list) != widget_type::text_field) return list_record{{{&tk, 0}}};
  const int32_t record = text_field_record{{&tk, list}}.owner_list();
  if (widget_type_of(tk, record) != widget_type::list_editor) return list_record{{{&tk, 0}}};
  return list_record{{{&tk, record}}};
}

// Creates all widgets first, then measures and places them, and fills the record last, because the
// layout needs real widget sizes and the record needs the finished handles. Returns the first
// cell, which serves as the list's handle elsewhere, or 0 on failure.
int32_t build_list_panel(widget_host& wi, int32_t background, int32_t label_colour, int32_t columns,
                         int32_t rows, int32_t number_width, int32_t cell_width, int32_t cell_max_length) {
  widget_toolkit& tk = wi.widgets;
  // The cell chain's row and column live in 8 bits each of the flag word.
  if (columns < 1 || rows < 1 || columns > 255 || rows > 255) return 0;
  // At least one blank is kept, since show_list_rows writes line numbers only into a label whose
  // length is above 0.
  number_width = std::clamp(number_width, 1, 9);

  const int32_t panel = create_widget(tk, static_cast<int32_t>(widget_type::panel));
  if (panel == 0) return 0;
  const int32_t record = create_widget(tk, static_cast<int32_t>(widget_type::list_editor));
  const std::string number_blanks(static_cast<std::size_t>(number_width), ' ');
  // From here on a failure only clears this flag instead of returning, so that the restore_panel
  // call below runs on the failing path too.
  bool complete = record != 0;

  // The cells, row by row, in one Tab group.
  int32_t first = 0, w1 = 0, w2 = 0, h = 0;
  std::vector<int32_t> cells;
  for (int32_t r = 1; r <= rows && complete; ++r) {
    for (int32_t k = 1; k <= columns && complete; ++k) {
      const int32_t cell = create_widget(tk, static_cast<int32_t>(widget_type::text_field));
      if (cell == 0) {
        complete = false;
        break;
      }
      // Only column 1 has a label: blanks that reserve room for the line number shown later.
      const std::string_view label = k == 1 ? std::string_view(number_blanks) : std::string_view();
      define_text_field(tk, cell, label, static_cast<int32_t>(label.size()), label_colour, cell_width, "", 0,
                        cell_max_length);
      if (first == 0) {
        first = cell;
        w1 = text_field_width(wi, cell);
        h = text_field_height(wi, cell);
      } else if (k == 2 && w2 == 0) {
        // Column 1 is wider by its label, so the other columns are measured separately. With a
        // single column w2 stays 0 and the grid is just w1 wide.
        w2 = text_field_width(wi, cell);
      }
      // init_list_record follows these links and gives out rows and columns by position, so the
      // cells must be linked row by row, as they are created.
      link_text_fields(tk, first, cell);
      cells.push_back(cell);
    }
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Turns the index back into a row and column. y grows upwards, so row 1 gets the highest
    // position. With 3 columns and 10 rows, i = 4 is row 2, column 2, placed at x = w1, y = 8 * h.
    const int32_t r = static_cast<int32_t>(i) / columns + 1;
    const int32_t k = static_cast<int32_t>(i) % columns + 1;
    set_widget_position(tk, cells[i], k == 1 ? 0 : w1 + w2 * (k - 2), (rows - r) * h);
  }
  const int32_t grid_width = w1 + w2 * (columns - 1);

  int32_t bar = 0;
  if (complete) {
    bar = create_widget(tk, static_cast<int32_t>(widget_type::scroll_bar));
    complete = bar != 0;
  }
  if (complete) {
    set_widget_position(tk, bar, grid_width + 5, 0);
    set_scroll_bar(tk, bar, scroll_bar_standard_width, rows * h, 0, 0.0f, 0, 1, rows);
    // The bar and the record point at each other. init_list_record does not touch the scroll_bar
    // field, so the link set here survives it.
    scroll_bar_record{{&tk, bar}}.list_editor() = record;
    list_record{{{&tk, record}}}.scroll_bar() = bar;
  }

  list_controls c;
  if (complete) {
    c.insert = led::make_button(tk, "Insert");
    c.after = led::make_small_field(tk, "after");
    c.clear = led::make_button(tk, "Clear");
    c.append = led::make_button(tk, "Append");
    c.prepend = led::make_button(tk, "Prepend");
    c.insert_mode = create_widget(tk, static_cast<int32_t>(widget_type::check_box));
    if (c.insert_mode != 0)
      set_widget_text(tk, c.insert_mode, "Insert Mode", 11, static_cast<int32_t>(widget_colour::black));
    c.remove = led::make_button(tk, "Delete");
    c.from = led::make_small_field(tk, "from");
    c.to = led::make_small_field(tk, "to");
    complete = c.insert && c.after && c.clear && c.append && c.prepend && c.insert_mode && c.remove && c.from && c.to;
  }
  if (!complete) {
    create_widget(tk, widget_code_restore_panel);
    return 0;
  }
  // The after field is linked only to itself, and from and to only to each other. That keeps them
  // out of the cell chain, which is searched by position and expects nothing but cells.
  link_text_fields(tk, c.after, c.after);
  link_text_fields(tk, c.from, c.to);

  // With this code create_widget returns the character width, not a new widget.
  const int32_t cw = create_widget(tk, widget_code_char_width);
  led::row_layout top, middle, bottom;
  led::add_to_row(wi, top, c.insert, 0);
  led::add_to_row(wi, top, c.after, led::control_gap_cells * cw);
  led::add_to_row(wi, top, c.clear, led::control_gap_cells * cw);
  led::add_to_row(wi, middle, c.append, 0);
  led::add_to_row(wi, middle, c.prepend, 0);
  led::add_to_row(wi, middle, c.insert_mode, led::check_box_gap_cells * cw);
  led::add_to_row(wi, bottom, c.remove, 0);
  led::add_to_row(wi, bottom, c.from, led::control_gap_cells * cw);
  led::add_to_row(wi, bottom, c.to, led::control_gap_cells * cw);

  // The grid's share is its width plus 20: the scroll bar starts 5 to the right of the cells,
  // which leaves 15 for it.
  const int32_t panel_width = std::max({top.width, middle.width, bottom.width, grid_width + 20});
  const int32_t grid_top = rows * h + 5;
  // The rows are stacked upwards from the grid, so each one starts at the summed heights of those
  // below it.
  led::place_row(wi, bottom, panel_width, grid_top);
  led::place_row(wi, middle, panel_width, grid_top + bottom.height);
  led::place_row(wi, top, panel_width, grid_top + bottom.height + middle.height);
  set_panel_size(tk, panel, panel_width, grid_top + bottom.height + middle.height + top.height);
  // The record's field 1 holds F, not a sibling link: the panel's children
  // start at the first cell, and the record stays out of their chain.
  if (panel_record{{&tk, panel}}.first_child() == record) panel_record{{&tk, panel}}.first_child() = first;
  set_widget_style(tk, panel, background, -1, false, false, false, false);

  // The list starts with one line in use out of one; load_list replaces these values with the
  // provider's.
  init_list_record(tk, panel, record, first, columns, rows, 1, 1, 1, c);
  create_widget(tk, widget_code_restore_panel);
  return first;
}

// Expects rows * columns text fields linked in row order from first_cell. Each is tagged with its
// place and its owner, which is what list_record_of and list_cell_field rely on.
void init_list_record(widget_toolkit& tk, int32_t panel, int32_t record, int32_t first_cell, int32_t columns,
                      int32_t rows, int32_t first_line, int32_t lines_in_use, int32_t max_lines,
                      const list_controls& controls) {
  list_record rec{{{&tk, record}}};
  rec.first_line() = first_line;
  rec.lines_in_use() = lines_in_use;
  rec.max_lines() = max_lines;
  rec.visible_rows() = rows;
  rec.columns() = columns;
  rec.insert_mode() = 0;
  rec.first_cell() = first_cell;
  rec.panel() = panel;
  // 0 means no current line, as lines count from 1.
  rec.current_line() = 0;
  rec.insert_button() = controls.insert;
  rec.clear_button() = controls.clear;
  rec.insert_mode_box() = controls.insert_mode;
  rec.after_field() = controls.after;
  rec.append_button() = controls.append;
  rec.prepend_button() = controls.prepend;
  rec.delete_button() = controls.remove;
  rec.from_field() = controls.from;
  rec.to_field() = controls.to;
  widget_record{&tk, panel}.flags() |= widget_flag_frames_list;

  int32_t cell = first_cell;
  for (int32_t r = 1; r <= rows; ++r) {
    for (int32_t k = 1; k <= columns; ++k) {
      // A chain that ends early stops the tagging; the record's fields are already set by then.
      if (widget_type_of(tk, cell) != widget_type::text_field) return;
      text_field_record field{{&tk, cell}};
      // The bits are ORed in, so the row and column bits of a cell must still be 0 here. Tagging a
      // cell again with another place would mix the two.
      field.flags() |= (r << list_cell_row_shift) | (k << list_cell_column_shift);
      field.owner_list() = record;
      cell = field.next();
    }
  }
}

void load_list(widget_host& wi, int32_t list, const list_provider& provider) {
  const list_record rec = list_record_of(wi.widgets, list);
  if (rec.handle == 0) return;
  int32_t first = 0, maximum = 0, used = 0;
  // All three answers are fetched before anything is stored, so a refusal leaves the record and
  // the shown rows as they were.
  if (!led::ask_provider(provider, list_provider_request::first_line, first)) return;
  if (!led::ask_provider(provider, list_provider_request::max_lines, maximum)) return;
  if (!led::ask_provider(provider, list_provider_request::lines_in_use, used)) return;
  rec.first_line() = std::max(first, 1);
  rec.max_lines() = std::max(maximum, 0);
  // Needs the new max_lines, so it must come after it. With a maximum of 50, a reported 80 lines
  // become 50.
  rec.lines_in_use() = std::clamp(used, 0, rec.max_lines());
  const int32_t f = rec.first_line(), c = rec.lines_in_use(), rows = rec.visible_rows();
  if (rec.scroll_bar() != 0) set_scroll_bar_value(wi, rec.scroll_bar(), f - 1, std::max(c, 1) - 1);
  // The rows show lines F, F + 1, ... and so the items from line F on.
  const int32_t filled = std::clamp(c - f + 1, 0, rows);
  show_list_rows(wi, list, provider, (f - 1) * rec.columns() + 1, 2, 1, filled);
  show_list_rows(wi, list, provider, 0, -1, filled + 1, rows - filled);
  // Each load turns insert mode on. is_insert_mode reads the record and not the check box, so the
  // two must be set together.
  rec.insert_mode() = 1;
  set_widget_on(wi, rec.panel(), rec.insert_mode_box(), true);
}

// A positive mode fills the cells from the provider, 0 blanks them but leaves them enabled, and a
// negative mode blanks and disables them. first_item matters only when filling.
void show_list_rows(widget_host& wi, int32_t list, const list_provider& provider, int32_t first_item,
                    int32_t mode, int32_t first_row, int32_t count) {
  widget_toolkit& tk = wi.widgets;
  const list_record rec = list_record_of(tk, list);
  if (rec.handle == 0 || first_row < 1) return;
  const int32_t rows = rec.visible_rows(), columns = rec.columns(), panel = rec.panel();
  // Cuts the count at the last visible row; a zero or negative result simply skips the loop.
  count = std::min(count, rows - first_row + 1);
  const widget_text_routine fill = [&provider](int32_t item, std::span<char> text, int32_t& length,
                                               int32_t request) {
    // The provider takes the item by reference and may overwrite it, so it gets a copy.
    int32_t value = item;
    return provider && provider(value, text, length, request);
  };
  for (int32_t i = 0; i < count; ++i) {
    const int32_t row = first_row + i;
    // Rows past the last line in use get their number as well, since this does not depend on mode.
    const int32_t line = rec.first_line() + row - 1;
    const int32_t head = list_cell_field(tk, list, 1, row);
    const int32_t width = text_field_record{{&tk, head}}.label_length();
    if (head != 0 && width > 0) set_field_label_in_panel(wi, panel, head, width, led::line_number_text(line, width));
    for (int32_t k = 1; k <= columns; ++k) {
      const int32_t cell = list_cell_field(tk, list, k, row);
      if (cell == 0) continue;
      set_widget_disabled(wi, panel, cell, mode < 0);
      if (mode > 0)
        update_widget_text(wi, panel, cell, fill, first_item + i * columns + k - 1);
      else
        replace_widget_text(wi, panel, cell, "", 0);
    }
  }
}

void refresh_list_lines(widget_host& wi, int32_t list, const list_provider& provider, int32_t from,
                        int32_t to) {
  const list_record rec = list_record_of(wi.widgets, list);
  if (rec.handle == 0) return;
  const int32_t f = rec.first_line();
  const int32_t lo = std::max(f, from);
  // Lines past those in use stay disabled.
  const int32_t hi = std::min({f + rec.visible_rows() - 1, to, rec.lines_in_use()});
  if (lo > hi) return;
  show_list_rows(wi, list, provider, (lo - 1) * rec.columns() + 1, 2, lo - f + 1, hi - lo + 1);
}

int32_t list_cell_field(const widget_toolkit& tk, int32_t list, int32_t column, int32_t row) {
  if (widget_type_of(tk, list) != widget_type::text_field) return 0;
  // The toolkit is const here, while list_record_of takes a mutable one, so the fields are read by
  // word offset. These offsets must stay in step with the record accessors.
  const int32_t record = tk.word(list + 19);
  if (record == 0 || widget_type_of(tk, record) != widget_type::list_editor) return 0;
  const int32_t cells = tk.word(record + 3) * tk.word(record + 4);  // R * K
  // The row's 8 bits sit directly above the column's, so one comparison checks both: row 2, column
  // 3 is 2 * 256 + 3 = 515.
  const int32_t wanted = (row << 8) + column;
  int32_t cell = list;
  // The step limit ends the search even if the links form a ring. Starting from the first cell
  // reaches the whole grid whether the chain closes or ends in 0.
  for (int32_t i = 0; i < cells && cell != 0; ++i) {
    if (widget_type_of(tk, cell) != widget_type::text_field) return 0;
    if (((tk.word(cell + 2) >> list_cell_column_shift) & 0xFFFF) == wanted) return cell;
    cell = tk.word(cell);
  }
  return 0;
}

int32_t list_first_field(const widget_toolkit& tk, int32_t w) {
  if (widget_type_of(tk, w) != widget_type::text_field) return 0;
  const int32_t record = tk.word(w + 19);
  if (record == 0 || widget_type_of(tk, record) != widget_type::list_editor) return 0;
  return tk.word(record + 6);
}

// This is the row on the panel, from 1; the list line is row + first_line - 1.
int32_t list_cell_row(const widget_toolkit& tk, int32_t cell) {
  if (widget_type_of(tk, cell) != widget_type::text_field) return 0;
  return (tk.word(cell + 2) >> list_cell_row_shift) & 0xFF;
}

int32_t list_cell_column(const widget_toolkit& tk, int32_t cell) {
  if (widget_type_of(tk, cell) != widget_type::text_field) return 0;
  return (tk.word(cell + 2) >> list_cell_column_shift) & 0xFF;
}

int32_t first_missing_column(widget_host& wi, int32_t list, const list_provider& provider, int32_t line) {
  const list_record rec = list_record_of(wi.widgets, list);
  if (rec.handle == 0) return 0;
  for (int32_t k = 1; k <= rec.columns(); ++k) {
    int32_t item = (line - 1) * rec.columns() + k;
    if (!led::ask_provider(provider, list_provider_request::has_value, item)) return k;
  }
  return 0;
}

namespace list_editor_detail {

void write_after_field(widget_host& wi, const list_record& rec, int32_t line) {
  set_field_number(wi, rec.panel(), rec.after_field(), field_number::of_integer(line), field_number_kind::integer);
}

}  // namespace list_editor_detail

void note_current_line(widget_host& wi, int32_t cell) {
  const list_record rec = list_record_of(wi.widgets, cell);
  if (rec.handle == 0) return;
  const int32_t line = list_cell_row(wi.widgets, cell) + rec.first_line() - 1;
  rec.current_line() = line;
  led::write_after_field(wi, rec, line);
}

void set_current_list_line(widget_host& wi, int32_t list, int32_t line) {
  const list_record rec = list_record_of(wi.widgets, list);
  // Leaving early for an unchanged line also keeps whatever the after field shows at that moment.
  if (rec.handle == 0 || line < 1 || line > rec.lines_in_use() || line == rec.current_line()) return;
  rec.current_line() = line;
  led::write_after_field(wi, rec, line);
}

int32_t list_caret_cell(widget_toolkit& tk, int32_t list) {
  const list_record rec = list_record_of(tk, list);
  if (rec.handle == 0) return 0;
  int32_t cell = rec.first_cell();
  for (int32_t i = 0; i < rec.visible_rows() * rec.columns() && cell != 0; ++i) {
    const text_field_record field{{&tk, cell}};
    if (field.type() != widget_type::text_field) return 0;
    if (field.has_caret() == 1) return cell;
    cell = field.next();
  }
  return 0;
}

int32_t current_list_line(widget_host& wi, int32_t list) {
  const list_record rec = list_record_of(wi.widgets, list);
  if (rec.handle == 0) return 0;
  if (const int32_t caret = list_caret_cell(wi.widgets, list); caret != 0)
    return list_cell_row(wi.widgets, caret) + rec.first_line() - 1;
  const int32_t c = rec.lines_in_use();
  // The remembered line is checked again because the list may have become shorter since it was
  // stored.
  if (rec.current_line() >= 1 && rec.current_line() <= c) return -rec.current_line();
  int32_t status = 1;
  const int32_t after = led::read_integer_field(wi, rec.after_field(), status);
  if (status == 0 && after >= 1 && after <= c) return -after;
  return 0;
}

bool is_insert_mode(const widget_toolkit& tk, int32_t list) {
  if (widget_type_of(tk, list) != widget_type::text_field) return false;
  const int32_t record = tk.word(list + 19);
  return widget_type_of(tk, record) == widget_type::list_editor && tk.word(record + 5) == 1;
}

// Without a list, status is 2 and both lines are 0. Otherwise status is the sum of the two fields'
// read results.
void read_line_range(widget_host& wi, int32_t list, int32_t& from, int32_t& to, int32_t& status) {
  const list_record rec = list_record_of(wi.widgets, list);
  from = 0;
  to = 0;
  status = 2;
  if (rec.handle == 0) return;
  int32_t from_status = 1, to_status = 1;
  from = led::read_integer_field(wi, rec.from_field(), from_status);
  to = led::read_integer_field(wi, rec.to_field(), to_status);
  status = from_status + to_status;
  const int32_t caret = list_caret_cell(wi.widgets, list);
  // If either field cannot be read, the caret's line replaces both ends, but status stays
  // non-zero. A caller must therefore look at from and to as well before treating the range as
  // missing.
  if (status != 0 && caret != 0) from = to = list_cell_row(wi.widgets, caret) + rec.first_line() - 1;
  // The fields are blanked once they or the caret have given a range. With neither, their text
  // stays, and an end that could be read keeps its value.
  if (status == 0 || caret != 0) {
    replace_widget_text(wi, rec.panel(), rec.from_field(), "", 0);
    replace_widget_text(wi, rec.panel(), rec.to_field(), "", 0);
  }
}

}  // namespace hf::ui
