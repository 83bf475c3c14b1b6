// Graphics Environment panel layout: the table of its elements by option
// code, the build of the widgets and their geometry, the initial states,
// opening the window, and the query of the selected member of a group.
#include "ui/graphics_panel/graphics_panel_layout.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/window/window_table.h"
#include "ui/graphics_panel/graphics_panel_events.h"
#include "ui/graphics_panel/picture_panel_options.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace graphics_panel_detail {

namespace pc = panel_code;

// The kind picks the creation path in create_element and the reading of a row's extra. form_groups
// and the turning on of first states look at buttons alone.
enum class element : int8_t { button, text_field, label, check_box };

// The panel that holds an element.
enum class holder : int8_t { root, tab, move_points, display_list, labels, pick };

// Exclusive groups; `lone` is H.W., on and off by itself.
enum class option_group : int8_t {
  // Rows with this value are left out by form_groups, so pressing one of them releases no
  // neighbour through a group.
  none,
  // form_groups passes such a button to the toolkit as both members of the pair, which makes it a
  // group of one.
  lone,
  window,
  picture,
  motion,
  tab,
  constraint,
  apply_to,
  object,
  pick_mode
};

// The state an element has when the panel is first shown.
enum class first_state : int8_t { normal, on, hidden, disabled };

// One row is the source for an element's creation, its width, its group and its first state. The
// extra cells bring buttons that share a column or a row to one length: "Undo" 4 + 4, "History" 7
// + 1 and "Resume" 6 + 2 all give 8 cells. Several layouts step by the width of a single member,
// so a changed text needs its extra adjusted to keep the sum.
struct option_row {
  int32_t code;
  element kind;
  holder in;
  option_group group;
  std::string_view text;
  int32_t extra;  // extra character cells of a button; the colour of a label or check box
  first_state first;
};

// The table stores colours as plain integers because its extra column also holds cell counts.
constexpr int32_t black = static_cast<int32_t>(widget_colour::black);
constexpr int32_t yellow = static_cast<int32_t>(widget_colour::yellow);

using e = element;
using h = holder;
using g = option_group;
using f = first_state;

// Every element but the panels and the tab panel's separator, in the order
// the widgets are created within their panels. extra is a button's extra
// character cells, or the text colour of a label, check box or ID-field
// label; the readout (83) gets its blanks once the panel width is known.
constexpr option_row option_rows[] = {
    // code kind           in                group           text                  extra   first
    {1,    e::button,      h::root,          g::none,        "Draw",               1, f::normal},
    {2,    e::button,      h::root,          g::none,        "Cent",               1, f::normal},
    {3,    e::button,      h::root,          g::none,        "Rest",               1, f::normal},
    {4,    e::button,      h::root,          g::window,      "Comp",               1, f::normal},
    {5,    e::button,      h::root,          g::window,      "Phys",               1, f::on},
    {6,    e::button,      h::root,          g::window,      "Both",               1, f::normal},
    {7,    e::button,      h::root,          g::picture,     "Wire",               1, f::on},
    {8,    e::button,      h::root,          g::picture,     "Hide",               1, f::normal},
    {9,    e::button,      h::root,          g::picture,     "Fill",               1, f::normal},
    {10,   e::button,      h::root,          g::lone,        "H.W.",               1, f::disabled},
    {11,   e::button,      h::root,          g::motion,      "Rotate",             0, f::on},
    {12,   e::button,      h::root,          g::motion,      "Move",               2, f::normal},
    {13,   e::button,      h::root,          g::motion,      "Zoom",               2, f::normal},
    {14,   e::button,      h::root,          g::motion,      "Frame",              1, f::normal},
    {16,   e::button,      h::root,          g::none,        "Delete",             2, f::normal},
    {17,   e::button,      h::root,          g::none,        "Attach",             2, f::normal},
    {18,   e::button,      h::root,          g::none,        "Project",            1, f::normal},
    {19,   e::button,      h::root,          g::none,        "Undo",               4, f::normal},
    {20,   e::button,      h::root,          g::none,        "History",            1, f::normal},
    {21,   e::button,      h::root,          g::none,        "Resume",             2, f::disabled},
    {96,   e::label,       h::root,          g::none,        "Picture: ",          black, f::normal},
    {97,   e::label,       h::root,          g::none,        " Motion: ",          black, f::normal},
    {98,   e::label,       h::root,          g::none,        "   Mesh: ",          black, f::normal},
    {99,   e::label,       h::root,          g::none,        "   Edit: ",          black, f::normal},
    {65,   e::button,      h::tab,           g::tab,         "Pick",               0, f::normal},
    {39,   e::button,      h::tab,           g::tab,         "Move Pts.",          0, f::normal},
    {53,   e::button,      h::tab,           g::tab,         "Display List",       0, f::on},
    {28,   e::button,      h::tab,           g::tab,         "Labels",             0, f::normal},
    {40,   e::button,      h::move_points,   g::constraint,  "Screen Plane",       0, f::on},
    {41,   e::button,      h::move_points,   g::constraint,  "Front View",         2, f::normal},
    {42,   e::button,      h::move_points,   g::constraint,  "X",                  1, f::normal},
    {43,   e::button,      h::move_points,   g::constraint,  "Y",                  1, f::normal},
    {44,   e::button,      h::move_points,   g::constraint,  "Z",                  1, f::normal},
    {45,   e::button,      h::move_points,   g::constraint,  "XY",                 0, f::normal},
    {46,   e::button,      h::move_points,   g::constraint,  "XZ",                 0, f::normal},
    {47,   e::button,      h::move_points,   g::constraint,  "YZ",                 0, f::normal},
    {91,   e::button,      h::move_points,   g::constraint,  "Rotate",             6, f::normal},
    {48,   e::button,      h::move_points,   g::apply_to,    "Region",             0, f::on},
    {49,   e::button,      h::move_points,   g::apply_to,    "Node",               0, f::normal},
    {50,   e::button,      h::move_points,   g::apply_to,    "VP Surf. Pt.",       0, f::normal},
    {51,   e::button,      h::move_points,   g::apply_to,    "List Pt.",           4, f::disabled},
    {52,   e::label,       h::move_points,   g::none,        "F5 Selects Pt.",     yellow, f::hidden},
    {100,  e::label,       h::move_points,   g::none,        "Constrain to",       black, f::normal},
    {101,  e::label,       h::move_points,   g::none,        "Apply to",           black, f::normal},
    {54,   e::button,      h::display_list,  g::object,      "Surface",            0, f::on},
    {55,   e::button,      h::display_list,  g::object,      "Curve",              2, f::normal},
    {56,   e::button,      h::display_list,  g::object,      "Region",             2, f::normal},
    {57,   e::button,      h::display_list,  g::object,      "Material",           0, f::normal},
    {58,   e::button,      h::display_list,  g::object,      "Part",               4, f::normal},
    {59,   e::button,      h::display_list,  g::object,      "Point",              2, f::normal},
    {60,   e::button,      h::display_list,  g::none,        "Add",                3, f::normal},
    {61,   e::button,      h::display_list,  g::none,        "Remove",             0, f::normal},
    {62,   e::button,      h::display_list,  g::none,        "Show Only",          0, f::normal},
    {63,   e::button,      h::display_list,  g::none,        "Show All",           1, f::normal},
    {64,   e::button,      h::display_list,  g::none,        "Show None",          0, f::normal},
    {102,  e::label,       h::display_list,  g::none,        "Apply Action to:",   black, f::normal},
    {103,  e::label,       h::display_list,  g::none,        "Action:",            black, f::normal},
    {29,   e::button,      h::labels,        g::none,        "Off",                1, f::normal},
    {30,   e::button,      h::labels,        g::none,        "Surface",            4, f::normal},
    {31,   e::button,      h::labels,        g::none,        "Surf Point",         1, f::normal},
    {32,   e::button,      h::labels,        g::none,        "Surf Edge",          2, f::normal},
    {33,   e::button,      h::labels,        g::none,        "Curve",              6, f::normal},
    {34,   e::button,      h::labels,        g::none,        "Curve Point",        0, f::normal},
    {35,   e::button,      h::labels,        g::none,        "Material",           3, f::normal},
    {36,   e::button,      h::labels,        g::none,        "Part",               7, f::normal},
    {37,   e::button,      h::labels,        g::none,        "Node",               7, f::normal},
    {38,   e::button,      h::labels,        g::none,        "Beams",              6, f::normal},
    {92,   e::button,      h::labels,        g::none,        "Shells",             5, f::normal},
    {93,   e::button,      h::labels,        g::none,        "Q-Shells",           3, f::normal},
    {94,   e::button,      h::labels,        g::none,        "Bricks",             5, f::normal},
    {95,   e::button,      h::labels,        g::none,        "Q-Bricks",           3, f::normal},
    {66,   e::button,      h::pick,          g::pick_mode,   "Label",              0, f::on},
    {67,   e::text_field,  h::pick,          g::none,        " Label",             black, f::hidden},
    {68,   e::button,      h::pick,          g::pick_mode,   "Surface",            0, f::normal},
    {69,   e::text_field,  h::pick,          g::none,        " Surf.",             black, f::hidden},
    {70,   e::button,      h::pick,          g::pick_mode,   "Curve",              0, f::normal},
    {71,   e::text_field,  h::pick,          g::none,        " Curve",             black, f::hidden},
    {72,   e::button,      h::pick,          g::pick_mode,   "Edge",               1, f::normal},
    {73,   e::text_field,  h::pick,          g::none,        "  Edge",             black, f::hidden},
    {74,   e::button,      h::pick,          g::pick_mode,   "Region",             0, f::normal},
    {75,   e::text_field,  h::pick,          g::none,        "Vertex",             black, f::hidden},
    {76,   e::button,      h::pick,          g::pick_mode,   "Node",               0, f::normal},
    {77,   e::text_field,  h::pick,          g::none,        "  Node",             black, f::hidden},
    {78,   e::button,      h::pick,          g::pick_mode,   "List Pt",            0, f::disabled},
    {79,   e::text_field,  h::pick,          g::none,        "Pt. ID",             black, f::hidden},
    {80,   e::button,      h::pick,          g::none,        "Show",               0, f::hidden},
    {81,   e::button,      h::pick,          g::pick_mode,   "Projection",         0, f::normal},
    {82,   e::button,      h::pick,          g::pick_mode,   "Z-Buffer",           0, f::normal},
    {83,   e::label,       h::pick,          g::none,        "",                   black, f::normal},
    {84,   e::button,      h::pick,          g::pick_mode,   "Sets",               1, f::normal},
    {87,   e::check_box,   h::pick,          g::none,        "X",                  black, f::on},
    {88,   e::check_box,   h::pick,          g::none,        "Y",                  black, f::on},
    {89,   e::check_box,   h::pick,          g::none,        "Z",                  black, f::on},
    {90,   e::label,       h::pick,          g::none,        "F9 or F7 Prints: ",  yellow, f::normal},
    {104,  e::label,       h::pick,          g::none,        "Lasso ",             black, f::normal},
    {105,  e::label,       h::pick,          g::none,        "Nearest ",           black, f::normal},
    {106,  e::label,       h::pick,          g::none,        "Point by ",          black, f::normal},
};

// The panels in the order they are created, with their option codes.
constexpr std::pair<holder, int32_t> panel_codes[] = {
    {h::root, pc::root_panel},          {h::tab, pc::tab_panel},
    {h::move_points, pc::move_points_page}, {h::display_list, pc::display_list_page},
    {h::labels, pc::labels_page},       {h::pick, pc::pick_page},
};

// Maps a holder to the option code under which the handle of its panel is stored. It is constexpr
// and scans the short list, so a new page needs its pair in panel_codes.
constexpr int32_t panel_code_of(holder p) {
  for (const auto& [in, code] : panel_codes)
    if (in == p) return code;
  // Not reached for a holder listed in panel_codes, which today covers every enumerator.
  return 0;
}

// Linear search by code. The codes are not in ascending order in the table (21 is followed by 96,
// 47 by 91), so a binary search would not work here.
const option_row* find_row(int32_t code) {
  for (const option_row& r : option_rows)
    if (r.code == code) return &r;
  // The panels have no row, so their codes end here; callers must test for null before using the
  // result.
  return nullptr;
}

// The ID fields: a 6-character label, 9 visible characters in the light
// style, empty, at most 15 characters.
constexpr int32_t id_field_label_length = 6;
constexpr int32_t id_field_width = -9;
constexpr int32_t id_field_maximum = 15;

// The readout label's text is at most this many blanks (a wider readout is
// cut to it).
constexpr int32_t readout_blank_limit = 50;

// Writable access to the word of a code, without a range check. The same array also holds the
// readout width and the Resume word, which are not widget handles; option_widget filters those two
// out, this function does not.
int32_t& word_of(window_interface& wi, int32_t code) {
  return wi.graphics_panel.option_widgets[static_cast<std::size_t>(code)];
}

// Sizes of the build: button height, label (character) height, text-field
// and check-box height, character width, the panel width.
struct panel_metrics {
  // Filled by measure(). Until then every size is 0, so wl() returns 0 and no layout method may
  // run.
  int32_t h = 0, hl = 0, hf = 0, hx = 0, cw = 0, width = 0;
};

// Used once, for a temporary object in build_graphics_panel. It keeps references to the interface
// and its toolkit, and the handles it creates go into the interface's option words, so nothing is
// lost when the builder goes away.
class panel_builder {
 public:
  explicit panel_builder(window_interface& wi) : wi_(wi), tk_(wi.widgets) {}

  // Runs the whole construction; the private steps depend on each other's results and are not
  // meant to be called in another order.
  void build();

 private:
  // Reads the stored word directly, so a widget that could not be created yields 0 here and the
  // placing calls receive that 0.
  int32_t handle(int32_t code) const { return wi_.graphics_panel.option_widgets[static_cast<std::size_t>(code)]; }
  // wB and wL of the layout: a button's and a label's width by code.
  int32_t wb(int32_t code) const {
    // The width comes from the table text plus the extra cells, not from the created widget:
    // "Phys" with 1 extra is measured as a button of 5 characters. An unknown code counts as 0
    // wide.
    const option_row* r = find_row(code);
    return r ? button_width(tk_, static_cast<int32_t>(r->text.size()) + r->extra) : 0;
  }
  int32_t wl(int32_t code) const {
    // Blanks in the text count as cells. "Picture: ", " Motion: ", "   Mesh: " and "   Edit: " are
    // padded to 9 characters each, so the buttons after them start at the same x.
    const option_row* r = find_row(code);
    return r ? static_cast<int32_t>(r->text.size()) * m_.cw : 0;
  }
  void place(int32_t code, int32_t x, int32_t y) { set_widget_position(tk_, handle(code), x, y); }
  // A label on a button row, raised to the row's middle.
  void place_row_label(int32_t code, int32_t x, int32_t row_y) { place(code, x, row_y + (m_.h - m_.hl) / 2); }
  // Buttons side by side from x.
  int32_t place_run(std::initializer_list<int32_t> codes, int32_t x, int32_t y) {
    // Each button starts where the previous one ends, with no gap, and the returned x is the right
    // end of the run.
    for (int32_t c : codes) {
      place(c, x, y);
      x += wb(c);
    }
    return x;
  }
  // Must add up the same widths as place_run, since callers use it to centre or right-align a run
  // before placing it.
  int32_t run_width(std::initializer_list<int32_t> codes) const {
    int32_t w = 0;
    for (int32_t c : codes) w += wb(c);
    return w;
  }

  void create_elements();
  void create_element(const option_row& r);
  void form_groups();
  void measure();
  void lay_out_root();
  void lay_out_tab_panel();
  void lay_out_move_points();
  void lay_out_display_list();
  void lay_out_labels();
  void lay_out_pick();

  window_interface& wi_;
  widget_toolkit& tk_;
  panel_metrics m_;
};

// Creates one widget and stores its handle under the row's code, even when the handle is 0. A
// failed creation thus leaves a 0 word that option_widget reports as no widget, and the text is
// not set.
void panel_builder::create_element(const option_row& r) {
  const int32_t n = static_cast<int32_t>(r.text.size());
  switch (r.kind) {
    case e::button: {
      const int32_t w = create_widget(tk_, static_cast<int32_t>(widget_type::button));
      word_of(wi_, r.code) = w;
      if (w != 0) set_button_text(tk_, w, r.text, n, r.extra);
      return;
    }
    case e::text_field: {
      const int32_t w = create_widget(tk_, static_cast<int32_t>(widget_type::text_field));
      word_of(wi_, r.code) = w;
      if (w != 0)
        define_text_field(tk_, w, r.text, id_field_label_length, r.extra, id_field_width, "", 0, id_field_maximum);
      return;
    }
    case e::label:
    case e::check_box: {
      const auto type = r.kind == e::label ? widget_type::label : widget_type::check_box;
      const int32_t w = create_widget(tk_, static_cast<int32_t>(type));
      word_of(wi_, r.code) = w;
      // The readout's text is given once the panel width is known.
      if (w != 0 && r.code != pc::pick_readout) set_widget_text(tk_, w, r.text, n, r.extra);
      return;
    }
  }
}

// Creates each panel and, directly after it, the elements it holds. Nothing else in this method
// ties an element to its panel, so the nested order has to stay.
void panel_builder::create_elements() {
  for (const auto& [in, code] : panel_codes) {
    const int32_t panel = create_widget(tk_, static_cast<int32_t>(widget_type::panel));
    word_of(wi_, code) = panel;
    // Without the panel its elements are not created either, so their words keep the value they
    // had before.
    if (panel == 0) continue;
    for (const option_row& r : option_rows)
      if (r.in == in) create_element(r);
    // The separator has no option code; its handle goes into a field of its own, where
    // lay_out_tab_panel finds it.
    if (in == h::tab) wi_.graphics_panel.separator = create_widget(tk_, static_cast<int32_t>(widget_type::separator));
  }
  // The chain: root, tab panel, then the four pages after the tab panel.
  append_to_panel(tk_, handle(pc::root_panel), handle(pc::tab_panel));
  // The pages are attached after the tab panel in this order. All four get the same place and size
  // later, and visibility decides which one is seen.
  for (int32_t page : {pc::move_points_page, pc::display_list_page, pc::labels_page, pc::pick_page})
    append_to_panel(tk_, handle(pc::tab_panel), handle(page));
}

// Needs the handles, so it runs after create_elements. For the window group the first row is code
// 4: row 4 makes no call, row 5 joins 4 with 5, and row 6 joins 4 with 6.
void panel_builder::form_groups() {
  for (const option_row& r : option_rows) {
    if (r.kind != e::button || r.group == g::none) continue;
    if (r.group == g::lone) {
      // Pairing the button with itself gives it a group, so that query_graphics_option can ask for
      // its selected member in the same way as for the larger groups.
      group_toggle_buttons(tk_, handle(r.code), handle(r.code));
      continue;
    }
    // Each member joins the group of the first member of its group.
    for (const option_row& first : option_rows) {
      // Walks to the first row of the same group in table order, which need not be the lowest
      // code: for the tabs it is 65, ahead of 39, 53 and 28.
      if (first.group != r.group) continue;
      if (first.code != r.code) group_toggle_buttons(tk_, handle(first.code), handle(r.code));
      // Stops at the first member whether or not a call was made; going on would pair the button
      // with the later members as well.
      break;
    }
  }
}

// Runs after create_elements, because the heights of text fields and check boxes are read from
// widgets that already exist.
void panel_builder::measure() {
  // With these two codes create_widget returns a character measure instead of a handle. The width
  // must be known before the panel width below, since wl() multiplies by it.
  m_.cw = create_widget(tk_, widget_code_char_width);
  m_.hl = create_widget(tk_, widget_code_char_height);
  m_.h = button_height(tk_);
  m_.hf = text_field_height(wi_, handle(pc::surface_field));
  int32_t w = 0;
  get_widget_size(wi_, handle(pc::check_x), w, m_.hx);
  // The wider of two rows decides. The top row has six buttons of 5 cells; its 16 spare units are
  // margins of 6 on both sides and a gap of 4 between the two runs of three. The other candidate
  // is the Motion label with its four buttons of 6 cells.
  m_.width = std::max(6 * wb(pc::phys) + 16, wl(97) + 4 * wb(pc::rotate) + 16);
}

// Stacks the rows from the bottom up, y growing upwards. With a button height of 20, Edit is at 6,
// Mesh at 30, the tab panel fills 54 to 204, Motion is at 208, Picture at 232 and the top row at
// 256, giving a panel height of 282. A change to one row height constant moves the sums of those
// above it.
void panel_builder::lay_out_root() {
  const int32_t width = m_.width, hb = m_.h;
  const int32_t e_width = wl(99);
  const int32_t x = 6 + e_width;
  place_row_label(99, 6, 6);
  // All six buttons of the Edit and Mesh rows are 8 cells wide, so the width of Undo serves as the
  // column step for both rows.
  for (int32_t i = 0; int32_t c : {pc::undo, pc::history, pc::resume}) place(c, x + i++ * wb(pc::undo), 6);
  place_row_label(98, 6, hb + 10);
  for (int32_t i = 0; int32_t c : {pc::mesh_delete, pc::attach, pc::project}) place(c, x + i++ * wb(pc::undo), hb + 10);
  const int32_t motion_y = 8 * hb + 48;
  place_row_label(97, 6, motion_y);
  // Rotate, Move, Zoom and Frame all come to 6 cells with their extras, so one width fits as the
  // step.
  for (int32_t i = 0; int32_t c : {pc::rotate, pc::move, pc::zoom, pc::frame}) place(c, x + i++ * wb(pc::rotate), motion_y);
  const int32_t picture_y = 9 * hb + 52;
  place_row_label(96, 6, picture_y);
  for (int32_t i = 0; int32_t c : {pc::wire, pc::hide, pc::fill}) place(c, x + i++ * wb(pc::wire), picture_y);
  // Set against the right margin, apart from the three picture modes. The width of Wire can be
  // used because both buttons are 5 cells.
  place(pc::hardware, width - 6 - wb(pc::wire), picture_y);
  const int32_t top_y = 10 * hb + 56;
  for (int32_t i = 0; int32_t c : {pc::draw, pc::cent, pc::rest}) place(c, 6 + i++ * wb(pc::draw), top_y);
  // Placed from the right edge inwards, so from left to right the buttons read Phys, Both, Comp.
  place(pc::comp, width - 6 - wb(pc::comp), top_y);
  place(pc::both, width - 6 - wb(pc::comp) - wb(pc::both), top_y);
  place(pc::phys, width - 6 - wb(pc::comp) - wb(pc::both) - wb(pc::phys), top_y);
  set_panel_size(tk_, handle(pc::root_panel), width, 11 * hb + 62);
}

// The tabs stand above the separator line, and the free space below it is where the pages are laid
// over this panel. Tab and separator positions count from the corner of the tab panel, which
// itself is set at 6 from the left.
void panel_builder::lay_out_tab_panel() {
  const int32_t width = m_.width - 12, hb = m_.h;
  const auto tabs = {pc::pick_tab, pc::move_points_tab, pc::display_list_tab, pc::labels_tab};
  place_run(tabs, (width - run_width(tabs)) / 2, 5 * hb + 24);
  define_separator(tk_, wi_.graphics_panel.separator, 2, 5 * hb + 19);
  set_panel_size(tk_, handle(pc::tab_panel), width, 6 * hb + 30);
  set_widget_position(tk_, handle(pc::tab_panel), 6, 2 * hb + 14);
}

// The two columns grow upwards from y0, with their headings above the buttons.
void panel_builder::lay_out_move_points() {
  const int32_t hb = m_.h;
  // Leaves equal space below and above the contents. With a button height of 20 and a label height
  // of 12, y0 is 10, the headings start at 94 and end at 106, and the page height of 116 leaves 10
  // again.
  const int32_t y0 = (hb - m_.hl + 12) / 2;
  const int32_t heading_y = y0 + 4 * hb + 4;
  // Right column, ending at W - 20.
  const int32_t wx = wb(42);
  // Right-aligned at 4 units inside the page, which is 16 narrower than the panel. The one-letter
  // buttons have 1 extra cell and the two-letter ones none, so all six are 2 cells wide and share
  // a step.
  const int32_t axes_x = m_.width - 20 - 6 * wx;
  for (int32_t i = 0; int32_t c : {42, 43, 44, 45, 46, 47}) place(c, axes_x + i++ * wx, y0);
  // Front View, Screen Plane and Rotate are each 12 cells long, so a single centred x lines up all
  // three.
  const int32_t view_x = axes_x + (6 * wx - wb(pc::front_view)) / 2;
  place(pc::front_view, view_x, y0 + hb);
  place(pc::screen_plane, view_x, y0 + 2 * hb);
  place(pc::constrain_rotate, view_x, y0 + 3 * hb);
  place(100, axes_x + (6 * wx - wl(100)) / 2, heading_y);
  // Left column, centred in M from x 4.
  const int32_t m = std::max({wl(101), wb(pc::apply_region) + wb(pc::apply_node), wb(pc::apply_surface_point),
                              wl(pc::f5_label)});
  // Takes the x of the List Pt. button directly above it, so the label starts at that button's
  // left edge. It stays hidden in the first state.
  place_row_label(pc::f5_label, (m - wb(pc::apply_list_point)) / 2 + 4, y0);
  // VP Surf. Pt. has 12 characters and List Pt. 8 plus 4 extra cells, so this x centres both.
  const int32_t point_x = (m - wb(pc::apply_surface_point)) / 2 + 4;
  place(pc::apply_list_point, point_x, y0 + hb);
  place(pc::apply_surface_point, point_x, y0 + 2 * hb);
  place_run({pc::apply_region, pc::apply_node}, 4 + (m - wb(pc::apply_region) - wb(pc::apply_node)) / 2,
            y0 + 3 * hb);
  place(101, 4 + (m - wl(101)) / 2, heading_y);
}

// Same scheme as the Move Pts. page, with three button rows instead of four.
void panel_builder::lay_out_display_list() {
  const int32_t hb = m_.h;
  // Centres three rows and a heading in the page: button height 20 and label height 12 give y0 20,
  // headings from 84 to 96, and 20 left of the 116.
  const int32_t y0 = (2 * hb - m_.hl + 12) / 2;
  const int32_t heading_y = y0 + 3 * hb + 4;
  // Left pair from x 4.
  const int32_t second_x = 4 + wb(pc::object_surface);
  // Listed from the bottom row up, so Surface and Material end at the top. The left column is 7
  // cells wide in each row and the right one 8, which lets one second_x serve all rows.
  const int32_t rows[3][2] = {{pc::object_point, pc::object_region},
                              {pc::object_curve, pc::object_part},
                              {pc::object_surface, pc::object_material}};
  for (int32_t r = 0; r < 3; ++r) {
    place(rows[r][0], 4, y0 + r * hb);
    place(rows[r][1], second_x, y0 + r * hb);
  }
  const int32_t left_width = wb(pc::object_surface) + wb(pc::object_material);
  place(102, 4 + (left_width - wl(102)) / 2, heading_y);
  // Right pair ending at W - 20.
  const int32_t second = m_.width - 20 - wb(pc::show_only);
  const int32_t first = second - wb(pc::add);
  // The bottom row has no partner in the first column.
  place(pc::show_none, second, y0);
  place(pc::remove, first, y0 + hb);
  place(pc::show_all, second, y0 + hb);
  place(pc::add, first, y0 + 2 * hb);
  place(pc::show_only, second, y0 + 2 * hb);
  place(103, first + (wb(pc::add) + wb(pc::show_only) - wl(103)) / 2, heading_y);
}

// All buttons in the grid are 11 cells wide with their extras, so the width of Beams is the column
// width. Half of what three columns leave free is the left margin.
void panel_builder::lay_out_labels() {
  const int32_t hb = m_.h, column = wb(pc::labels_beams);
  const int32_t x0 = (m_.width - 16 - 3 * column) / 2;
  // Rows from the top (4) down, columns left to right; 0 an empty cell.
  const int32_t grid[5][3] = {{95, 0, 34},      // row 0: Q-Bricks, -, Curve Point
                              {94, 0, 33},      // row 1: Bricks, -, Curve
                              {93, 35, 31},     // row 2: Q-Shells, Material, Surf Point
                              {92, 37, 32},     // row 3: Shells, Node, Surf Edge
                              {38, 36, 30}};    // row 4: Beams, Part, Surface
  // r counts upwards from the bottom, so the first grid row is the lowest. Five rows from y 8
  // leave 8 free at the top of the page.
  for (int32_t r = 0; r < 5; ++r)
    for (int32_t c = 0; c < 3; ++c)
      if (grid[r][c] != 0) place(grid[r][c], x0 + c * column, 8 + r * hb);
  // Off is shorter and sits in the middle of the two empty cells of the centre column. With a
  // button height of 20 those cells span 8 to 48 and the button 18 to 38.
  place(pc::labels_off, x0 + column + (column - wb(pc::labels_off)) / 2, 8 + hb - hb / 2);
}

// The rows are worked out from the top, A to E. The lower ones depend on the text-field height,
// which comes from the font and may exceed the button height. It also reads the stored readout
// width, so build() has to write that first.
void panel_builder::lay_out_pick() {
  const int32_t hb = m_.h, page_width = m_.width - 16, right = m_.width - 20;
  // Row A: Label; "Lasso ", Surface, Curve, Edge.
  const int32_t a_y = 4 * hb + 8;
  place(pc::pick_label, 4, a_y);
  const auto lasso = {pc::pick_surface, pc::pick_curve, pc::pick_edge};
  // Both mode runs end at the same right edge. Surface, Curve and Edge add up to 17 cells, as do
  // Region, Node and List Pt, and each row label is set directly before its run.
  const int32_t lasso_x = right - run_width(lasso);
  place_run(lasso, lasso_x, a_y);
  place_row_label(104, lasso_x - wl(104), a_y);
  // Row B: Sets; "Nearest ", Region, Node, List Pt.
  const int32_t b_y = 3 * hb + 8;
  place(pc::pick_sets, 4, b_y);
  const auto nearest = {pc::pick_region, pc::pick_node, pc::pick_list_point};
  const int32_t nearest_x = right - run_width(nearest);
  place_run(nearest, nearest_x, b_y);
  place_row_label(105, nearest_x - wl(105), b_y);
  // Row C: the ID fields and Show; the F9 label and the X, Y, Z boxes.
  const int32_t c_y = 3 * hb - m_.hf + 4;
  const int32_t field_width = text_field_width(wi_, handle(pc::surface_field));
  // The ID fields have every second code, the mode buttons lying between them. They are all put on
  // the same spot, so at most one of them may be visible at a time.
  for (int32_t code = pc::label_field; code <= pc::point_field; code += 2) place(code, 4, c_y);
  int32_t box_width = 0, box_height = 0;
  get_widget_size(wi_, handle(pc::check_x), box_width, box_height);
  const int32_t box_y = c_y + (m_.hf - m_.hx) / 2;
  // Three boxes with one character between neighbours, the last ending at the right edge.
  int32_t box_x = right - 3 * box_width - 2 * m_.cw;
  const int32_t boxes_x = box_x;
  for (int32_t code : {pc::check_x, pc::check_y, pc::check_z}) {
    place(code, box_x, box_y);
    box_x += box_width + m_.cw;
  }
  place(pc::f9_label, boxes_x - wl(pc::f9_label), box_y + (m_.hx - m_.hl) / 2);
  // Rows D and E. Text fields much taller than the buttons would put the
  // readout below the page, over the Mesh and Edit rows: then the readout
  // stands at the page's bottom and row D just above it, both below the
  // field's row.
  int32_t d_y = 3 * hb - 2 * m_.hf;
  int32_t e_y = 3 * hb - 3 * m_.hf;
  // With button height 20, field height 24 and label height 12, the field row is at 40 and the
  // first values are 12 for row D and -12 for the readout. The readout moves to 1 and row D to 14,
  // just above the label. With a field height of 18 the values 24 and 6 stand as they are.
  if (e_y < 1) {
    e_y = 1;
    d_y = std::max(d_y, e_y + m_.hl + 1);
    // Row D would run into the fields, so it is pushed down to end at their lower edge. With a
    // field height of 32 the fields are at 32; row D at 14 would end at 34, so it goes to 12 and
    // the readout to 0. The readout never goes below 0.
    if (d_y + hb > c_y) {
      d_y = c_y - hb;
      e_y = std::max(0, std::min(e_y, d_y - m_.hl));
    }
  }
  // Show stands right after the field unless, with the font's cells, it
  // would reach the check boxes (the F9 label hides while a field shows, the
  // boxes stay): then it starts row D below the field, and the field keeps
  // its nine visible characters.
  const int32_t show_x = 4 + field_width;
  // One character of spare room is kept between Show and the first check box.
  const bool show_below = show_x + wb(pc::show) + m_.cw > boxes_x;
  place(pc::show, show_below ? 4 : show_x, show_below ? d_y : c_y);
  // Row D: "Point by ", Projection, Z-Buffer, centred in the page (clear of
  // Show when it stands there).
  const int32_t point_by_width = wl(106) + wb(pc::pick_projection) + wb(pc::pick_z_buffer);
  int32_t d_x = (page_width - point_by_width) / 2;
  // First moved right to clear Show by one character, then limited so the row ends at the right
  // edge. The limit is applied last and therefore wins if both cannot be met.
  if (show_below) d_x = std::min(std::max(d_x, 4 + wb(pc::show) + m_.cw), right - point_by_width);
  place_row_label(106, d_x, d_y);
  place_run({pc::pick_projection, pc::pick_z_buffer}, d_x + wl(106), d_y);
  // Row E: the readout, centred.
  const int32_t readout = wi_.graphics_panel.option_widgets[readout_width_word];
  // Centred by the stored count of blanks rather than by wl(), because the readout's table text is
  // empty and would measure 0.
  place(pc::pick_readout, (page_width - readout * m_.cw) / 2, e_y);
}

// The order matters: groups need handles, the metrics need existing widgets, and the layouts need
// the metrics. It creates and places widgets but sets no hidden or pressed states, apart from the
// check boxes; those follow in set_initial_states.
void panel_builder::build() {
  create_elements();
  form_groups();
  measure();
  // The readout: as many blanks as characters fit the page, at most 50.
  const int32_t readout = std::min(m_.cw > 0 ? (m_.width - 16) / m_.cw : 0, readout_blank_limit);
  // Stored in the option array as a plain count for lay_out_pick to use. A page 300 wide with
  // characters of 8 gives 37, and a character width of 0 gives 0 instead of a division by zero.
  wi_.graphics_panel.option_widgets[readout_width_word] = readout;
  set_widget_text(tk_, handle(pc::pick_readout), std::string(static_cast<std::size_t>(readout), ' '), readout,
                  black);
  // The check boxes get their first state here, since set_initial_states turns on buttons only.
  for (int32_t code : {pc::check_x, pc::check_y, pc::check_z}) mark_widget_on(tk_, handle(code));
  lay_out_root();
  lay_out_tab_panel();
  // All pages have one size, so switching tabs leaves the surroundings as they are. With a button
  // height of 20 a page is 116 high and, placed at 56, ends at 172, just under the separator at
  // 173.
  for (int32_t page : {pc::move_points_page, pc::display_list_page, pc::labels_page, pc::pick_page})
    set_panel_size(tk_, handle(page), m_.width - 16, 5 * m_.h + 16);
  lay_out_move_points();
  lay_out_display_list();
  lay_out_labels();
  lay_out_pick();
  for (int32_t page : {pc::move_points_page, pc::display_list_page, pc::labels_page, pc::pick_page})
    set_widget_position(tk_, handle(page), 8, 2 * m_.h + 16);
  const int32_t blue_grey = static_cast<int32_t>(widget_colour::blue_grey);
  const int32_t grey = static_cast<int32_t>(widget_colour::grey);
  set_widget_style(tk_, handle(pc::root_panel), blue_grey, blue_grey, true, true, true, false);
  set_widget_style(tk_, handle(pc::tab_panel), blue_grey, -1, true, true, true, false);
  for (int32_t page : {pc::move_points_page, pc::display_list_page, pc::labels_page, pc::pick_page})
    set_widget_style(tk_, handle(page), grey, -1, false, false, false, false);
}

// The panel that holds the element of code.
int32_t holder_panel(const window_interface& wi, int32_t code) {
  // The panels have no table row, so their own word is returned here. The range test relies on the
  // four page codes being consecutive.
  if (code == pc::root_panel || code == pc::tab_panel || (code >= pc::move_points_page && code <= pc::pick_page))
    return wi.graphics_panel.option_widgets[static_cast<std::size_t>(code)];
  const option_row* r = find_row(code);
  // A code without a row gives 0 instead of a panel handle.
  return r ? wi.graphics_panel.option_widgets[static_cast<std::size_t>(panel_code_of(r->in))] : 0;
}

// Brings the new panel to the first states of the table. Hiding and switching on come before the
// single full draw, with drawing turned off for the hiding, and the disabling is done after it.
void set_initial_states(window_interface& wi) {
  const auto w = [&wi](int32_t code) { return option_widget(wi, code); };
  // The display-list page is left out because its tab is the one that starts on.
  for (int32_t page : {pc::move_points_page, pc::labels_page, pc::pick_page})
    set_widget_visible(wi, w(page), w(page), false, false);
  for (const option_row& r : option_rows)
    if (r.first == f::hidden) set_widget_visible(wi, holder_panel(wi, r.code), w(r.code), false, false);
  // Check boxes are passed over, as build() has already marked them.
  for (const option_row& r : option_rows)
    if (r.first == f::on && r.kind == e::button) set_widget_on(wi, holder_panel(wi, r.code), w(r.code), true);
  draw_all_widgets(wi, w(pc::root_panel));
  // The disabled buttons are named one by one here; the disabled entries of the table are not read
  // by this function but by get_option_flags. A new disabled row therefore needs a call here too.
  set_widget_disabled(wi, w(pc::root_panel), w(pc::hardware), true);
  // A nonzero Resume word leaves the button usable from the start.
  if (wi.graphics_panel.option_widgets[resume_word] == 0)
    set_widget_disabled(wi, w(pc::root_panel), w(pc::resume), true);
  set_widget_disabled(wi, w(pc::pick_page), w(pc::pick_list_point), true);
  set_widget_disabled(wi, w(pc::move_points_page), w(pc::apply_list_point), true);
}

// The member of the group that is on as the panel first shows it.
int32_t first_member_on(option_group group) {
  // Answers for a group while its widgets have no states yet; for the motion group this is 11. It
  // must agree with what set_initial_states turns on, and does so by reading the same table.
  for (const option_row& r : option_rows)
    if (r.group == group && r.first == f::on) return r.code;
  // Reached for a group with no member on at first, such as the lone one.
  return 0;
}

// The option code of the group member on in panel (asked through member).
int32_t member_on(const window_interface& wi, int32_t panel_code, int32_t member) {
  // The result is translated from a widget handle back to an option code, with 0 when no member of
  // the group is on.
  const int32_t found = find_selected_in_group(wi.widgets, option_widget(wi, panel_code), option_widget(wi, member));
  return found > 0 ? option_code_of(wi, found) : 0;
}

}  // namespace graphics_panel_detail

namespace gpd = graphics_panel_detail;

// Checked lookup of a widget handle. The two excluded words hold a count and a state, so returning
// them would pass off a readout width of 37 as widget 37.
int32_t option_widget(const window_interface& wi, int32_t code) {
  if (code < 1 || code > graphics_option_count || code == readout_width_word || code == resume_word) return 0;
  return wi.graphics_panel.option_widgets[static_cast<std::size_t>(code)];
}

// Reverse lookup by scanning all codes, panels included.
int32_t option_code_of(const window_interface& wi, int32_t widget) {
  // Without this test a 0 would match the first code whose widget is absent and be reported as
  // that option.
  if (widget <= 0) return 0;
  for (int32_t code = 1; code <= graphics_option_count; ++code)
    if (option_widget(wi, code) == widget) return code;
  return 0;
}

// Works in stages, one per call. The first call creates and lays out the widgets, so the size is
// known before a window exists; the second sets the first states and draws; later calls just
// redraw and so keep the user's choices.
void build_graphics_panel(window_interface& wi, int32_t& width, int32_t& height) {
  graphics_panel_state& s = wi.graphics_panel;
  switch (s.build_count) {
    case 0:
      gpd::panel_builder(wi).build();
      s.build_count = 1;
      break;
    case 1:
      gpd::set_initial_states(wi);
      s.build_count = 2;
      break;
    default:
      draw_all_widgets(wi, option_widget(wi, panel_code::root_panel));
      break;
  }
  // Given on every call, whichever stage was run.
  width = graphics_panel_width(wi);
  height = graphics_panel_height(wi);
}

// The root panel encloses everything else, so its size is the size of the window contents. It is
// set in build(), which has to come first.
int32_t graphics_panel_width(const window_interface& wi) {
  int32_t width = 0, height = 0;
  get_widget_size(wi, option_widget(wi, panel_code::root_panel), width, height);
  return width;
}

int32_t graphics_panel_height(const window_interface& wi) {
  int32_t width = 0, height = 0;
  get_widget_size(wi, option_widget(wi, panel_code::root_panel), width, height);
  return height;
}

// x0 and y0 are given and the opposite corner is returned. On the first opening the panel is built
// twice: once for its size, then again inside the new window for its states. Reopening finds the
// build count at 2 and just redraws.
void open_graphics_panel(window_interface& wi, int32_t x0, int32_t& x1, int32_t y0, int32_t& y1) {
  namespace pw = platform::window;
  // From the panel's first opening on, the picture windows keep its choices.
  wi.graphics_panel.window_choices = {[&wi](picture_window_record& r) { save_panel_options(wi, r); },
                                      [&wi](const picture_window_record& r) { apply_panel_options(wi, r); }};
  // In this phase no panel is opened and x1 and y1 stay as the caller left them.
  if (wi.interface_phase_word == 2) return;
  graphics_panel_state& s = wi.graphics_panel;
  if (get_window_handle(wi.registry, graphics_panel_kind) == 0) {
    int32_t width = 0, height = 0;
    // Needed before the window is opened, since the corners are computed from the built widgets.
    if (s.opened_once == 0 && s.build_count == 0) build_graphics_panel(wi, width, height);
    width = graphics_panel_width(wi);
    height = graphics_panel_height(wi);
    // The corners are inclusive: x0 100 and a width of 300 give x1 399.
    x1 = x0 + width - 1;
    y1 = y0 + height - 1;
    const window_corners corners{x0, x1, y0, y1};
    // Recorded even when no windows exist or the opening fails.
    wi.registry.geometry[graphics_panel_kind] = corners;
    if (wi.windows_exist && open_standard_window(wi.registry, corners, "Environment", graphics_panel_kind) != 0) {
      // Equal minimum and maximum fix the client area to the panel, whose layout is not recomputed
      // on resizing.
      pw::set_min_client_size(width, height);
      pw::set_max_client_size(width, height);
    }
    if (get_window_handle(wi.registry, -graphics_panel_kind) != 0) {
      // Must follow the opening of the window, because from the second stage on this call draws.
      build_graphics_panel(wi, width, height);
      pw::set_window_label("Graphics");
      s.opened_once = 1;
      if (get_window_handle(wi.registry, -kind_number(window_kind::computational)) != 0) pw::raise_window();
    }
  }
  // Computed again outside the branch, so a caller also gets the corner when the panel was already
  // open.
  x1 = x0 + graphics_panel_width(wi) - 1;
  y1 = y0 + graphics_panel_height(wi) - 1;
  if (get_window_handle(wi.registry, graphics_panel_kind) == 0) return;
  // Comes after the initial states, so the settings of the current phase have the last word over
  // them.
  set_panel_phase_states(wi, wi.interface_phase_word);
  // The handle is asked for once more after the phase change, and the hook is optional.
  if (get_window_handle(wi.registry, graphics_panel_kind) != 0 && s.hooks.restore_from_current_window)
    s.hooks.restore_from_current_window();
}

// For a member of an exclusive group it returns the code of the member that is on, not a yes or
// no: asking for 4 while Phys is on gives 5. For H.W. and the check boxes it is the code itself or
// 0.
int32_t query_graphics_option(const window_interface& wi, int32_t code) {
  using gpd::option_group;
  namespace pc = panel_code;
  // At a count of 1 the widgets exist but their states are not set, so the table still has to
  // answer.
  const bool built = wi.graphics_panel.build_count >= 2;
  // The group a code asks about, and the panel that holds the group.
  const auto answer = [&](option_group group, int32_t panel, int32_t member) {
    return built ? gpd::member_on(wi, panel, member) : gpd::first_member_on(group);
  };
  // Relies on consecutive codes: 4 to 6 are the window choice and 7 to 9 the picture mode.
  if (code >= pc::comp && code <= pc::fill) {
    const auto group = code <= pc::both ? option_group::window : option_group::picture;
    return answer(group, pc::root_panel, code);
  }
  if (code >= pc::rotate && code <= pc::frame) return answer(option_group::motion, pc::root_panel, code);
  if (code == pc::hardware) return built ? gpd::member_on(wi, pc::root_panel, code) : 0;
  if (code == pc::move_points_tab || code == pc::display_list_tab || code == pc::labels_tab || code == pc::pick_tab)
    return answer(option_group::tab, pc::tab_panel, code);
  if (code >= pc::apply_region && code <= pc::apply_list_point)
    return answer(option_group::apply_to, pc::move_points_page, code);
  if (code >= pc::object_surface && code <= pc::object_point)
    return answer(option_group::object, pc::display_list_page, code);
  // The boxes are independent of each other, so each answers for itself. Before the panel is shown
  // they count as on.
  if (code >= pc::check_x && code <= pc::check_z) {
    if (!built) return code;
    return is_widget_on(wi.widgets, option_widget(wi, code)) ? code : 0;
  }
  const bool constraint = (code >= pc::screen_plane && code <= 47) || code == pc::constrain_rotate;
  const bool pick_mode = code == pc::pick_label || code == pc::pick_surface || code == pc::pick_curve ||
                         code == pc::pick_edge || code == pc::pick_region || code == pc::pick_node ||
                         code == pc::pick_list_point || code == pc::pick_projection || code == pc::pick_z_buffer;
  // Any other code, such as that of a plain command button, has no state to report.
  if (!constraint && !pick_mode) return 0;
  // A constraint code and a pick-mode code are answered alike; the open tab decides which group is
  // reported. Asking for 66 with the Move Pts. tab on can thus return 40. The inner call asks for
  // a tab code, which is answered further up, so the recursion ends after one level.
  if (query_graphics_option(wi, pc::move_points_tab) == pc::move_points_tab)
    return answer(option_group::constraint, pc::move_points_page, pc::screen_plane);
  return answer(option_group::pick_mode, pc::pick_page, pc::pick_label);
}

// Gives the flag word of an element, from the widget once the panel has been shown and from the
// table before that.
int32_t get_option_flags(const window_interface& wi, int32_t code) {
  const int32_t w = option_widget(wi, code);
  if (wi.graphics_panel.build_count >= 2 && w != 0) {
    // These types are sorted out before the read below and yield no flags.
    const widget_type t = widget_type_of(wi.widgets, w);
    if (t == widget_type::separator || t == widget_type::list_editor || t == widget_type::none) return 0;
    // The flags are read from the toolkit's storage at offset 2 from the handle.
    return wi.widgets.word(w + 2);
  }
  // Before the panel is shown: the flags of its first states.
  const gpd::option_row* r = gpd::find_row(code);
  // Panels have no row. The three pages that set_initial_states hides report hidden; the
  // display-list page, the other panels and unknown codes report 0.
  if (r == nullptr) {
    const bool hidden_page = code == panel_code::move_points_page || code == panel_code::labels_page ||
                             code == panel_code::pick_page;
    return hidden_page ? widget_flag_hidden : 0;
  }
  // A row has a single first state, so at most one flag is returned here, while a live widget's
  // whole word may combine several.
  switch (r->first) {
    case gpd::first_state::on: return widget_flag_on;
    case gpd::first_state::hidden: return widget_flag_hidden;
    case gpd::first_state::disabled: return widget_flag_disabled;
    default: return 0;
  }
}

}  // namespace hf::ui
