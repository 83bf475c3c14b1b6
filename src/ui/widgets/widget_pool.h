// The widget pool of every panel: one fixed array of integer words holding
// all widget records, one fixed character store holding all their texts,
// the handles that name records, the flag and style words, the colours, the
// size rules and create_widget, which appends records. Building and layout
// operations follow at the end of this header; state and text access are in
// widget_state.h.
//
// Pool layout. A widget is one type word followed by its fields: the handle
// w names field 1, field k is pool word w + k - 1 and the type word is pool
// word w - 1 (field 0). Words 1 to 361 and characters 1 to 2271 are the
// scratch area of panels rebuilt whenever they are shown; permanent widgets
// start at word 362 (the first handle is 363) and character 2272.
//
// Bounds. Nothing is written outside the pool (5000 words), the store
// (10,000 characters) or, while a scratch panel is being built, outside the
// scratch area (361 words, 2271 characters): a widget that does not fit gets
// handle 0 and changes nothing; a text that does not fit is cut. Handles
// and store indices from callers are never trusted: a word outside the pool
// reads as 0 and writes to it are dropped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace hf::ui {

struct widget_host;

inline constexpr int32_t widget_pool_words = 5000;
inline constexpr int32_t widget_text_store_chars = 10'000;
inline constexpr int32_t widget_scratch_words = 361;
inline constexpr int32_t widget_scratch_chars = 2271;
inline constexpr int32_t widget_first_permanent_word = widget_scratch_words + 1;     // 362
inline constexpr int32_t widget_first_permanent_char = widget_scratch_chars + 1;     // 2272

// Type codes, stored in field 0 of a record.
enum class widget_type : int32_t {
  none = 0,
  panel = 1,
  button = 2,
  text_field = 3,
  label = 4,
  check_box = 5,
  list_editor = 6,
  scroll_bar = 7,
  separator = 8,
};

// The types placed in a panel at a position of their own, with a flag word:
// button, text field, label, check box and scroll bar.
[[nodiscard]] constexpr bool is_placed_child_type(widget_type t) {
  switch (t) {
    case widget_type::button:
    case widget_type::text_field:
    case widget_type::label:
    case widget_type::check_box:
    case widget_type::scroll_bar: return true;
    default: return false;
  }
}

// Fields after the type word of each type (index = type code); a scroll bar
// also takes 14 leading words that nothing reads.
inline constexpr std::array<int32_t, 9> widget_field_counts{0, 11, 8, 21, 10, 11, 23, 13, 3};
inline constexpr int32_t scroll_bar_leading_words = 14;

// Flag word (field 3 of types 1 to 5 and 7), bits from 0.
inline constexpr int32_t widget_flag_on = 1 << 0;        // pressed in / ticked
inline constexpr int32_t widget_flag_disabled = 1 << 1;  // greyed, ignores the pointer
inline constexpr int32_t widget_flag_hidden = 1 << 2;    // not drawn, not hit
inline constexpr int32_t widget_flag_variant = 1 << 4;   // group button / dark text field
inline constexpr int32_t widget_flag_frames_list = 1 << 7;  // panel framing a list editor
inline constexpr int32_t list_cell_column_shift = 8;     // bits 8-15 of a list text field
inline constexpr int32_t list_cell_row_shift = 16;       // bits 16-23 of a list text field

// The flag operations: setters return the changed flag word.
[[nodiscard]] int32_t set_flags_on(int32_t flags, bool on);
[[nodiscard]] int32_t set_flags_disabled(int32_t flags, bool disabled);
[[nodiscard]] int32_t set_flags_hidden(int32_t flags, bool hidden);
[[nodiscard]] int32_t set_flags_variant(int32_t flags, bool plain);  // bit 4 := NOT plain
[[nodiscard]] bool test_flags_on(int32_t flags);
[[nodiscard]] bool test_flags_disabled(int32_t flags);
[[nodiscard]] bool test_flags_visible(int32_t flags);
[[nodiscard]] bool test_flags_bit4_clear(int32_t flags);

// Panel style word (panel field 9).
inline constexpr int32_t panel_style_frame = 1 << 0;
inline constexpr int32_t panel_style_raised = 1 << 1;   // clear: sunken
inline constexpr int32_t panel_style_filled = 1 << 2;
inline constexpr int32_t panel_style_light = 1 << 3;    // light frame colours, default fill 4
inline constexpr int32_t panel_style_fill_shift = 16;   // bits 16-23: fill colour, 255 default
inline constexpr int32_t panel_style_default_fill = 255;

// Colour indices of widget_colour_table.
enum class widget_colour : int32_t {
  white = 0,
  black = 1,
  dark_grey = 2,
  grey = 3,
  light_grey = 4,
  red = 5,
  green = 6,
  blue = 7,
  yellow = 8,
  blue_grey = 9,
  light_red = 10,
};
using widget_rgb = std::array<float, 3>;
inline constexpr std::array<widget_rgb, 11> widget_colour_table{{
    {1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f},
    {0.2f, 0.2f, 0.2f},
    {0.4f, 0.4f, 0.4f},
    {0.6f, 0.6f, 0.6f},
    {1.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.0f},
    {0.4901f, 0.6196f, 0.7529f},
    {1.0f, 0.3f, 0.3f},
}};

// The character metrics of a window font, as the pool takes them.
struct widget_font_metrics {
  int32_t char_width = 8;  // of one blank
  int32_t char_height = 16;
  int32_t descent = 3;
};

// The button style: filled once by init_button_style, steps by
// set_panel_scale_steps.
struct widget_button_style {
  bool initialised = false;
  widget_rgb white{1, 1, 1};
  widget_rgb black{0, 0, 0};
  widget_rgb grey_02{0.2f, 0.2f, 0.2f};
  widget_rgb grey_04{0.4f, 0.4f, 0.4f};
  widget_rgb grey_06{0.6f, 0.6f, 0.6f};
  int32_t char_height = 16;
  int32_t char_width = 8;
  int32_t descent = 3;
  float text_lift = 1.0f;
  int32_t horizontal_step = 0;
  int32_t vertical_step = 0;
};

// The pool, the text store and the toolkit's counters: one for the process,
// a member of widget_host (`widgets`).
struct widget_toolkit {
  std::array<int32_t, widget_pool_words + 1> pool{};        // words 1..5000; [0] unused
  std::array<char, widget_text_store_chars + 1> text{};      // characters 1..10000; [0] unused
  int32_t pool_top = 0;   // widget_pool_top: next free word (0 before the first use)
  int32_t text_fill = 0;  // widget_text_fill: next free character
  bool first_use_done = false;
  // True while a scratch panel is built (begin_scratch_area, or a create
  // entered with the top at 1): records and texts then stay in the scratch
  // area.
  bool scratch_active = false;
  widget_font_metrics metrics{};  // taken at the first use, kept for the run
  widget_button_style button_style{};
  int32_t button_group_counter = 0;
  int32_t field_link_counter = 0;
  int32_t current_panel = 0;
  int32_t previous_panel = 0;
  // The metrics of the current window's font. Unset: the platform's.
  std::function<widget_font_metrics()> measure_font;

  // Pool word i (1..5000); outside the pool a scratch sink that reads 0.
  int32_t& word(int32_t i);
  int32_t word(int32_t i) const;
  // Store character i (1..10000); outside the store a sink that reads ' '.
  char& character(int32_t i);
  char character(int32_t i) const;
  // n characters of the store from index start, cut to the store.
  std::span<char> text_span(int32_t start, int32_t n);
  std::span<const char> text_span(int32_t start, int32_t n) const;
  std::string_view text_view(int32_t start, int32_t n) const;

 private:
  int32_t sink_word_ = 0;
  char sink_char_ = ' ';
};

// The end (exclusive) of the words and characters that building may use now.
[[nodiscard]] int32_t widget_word_limit(const widget_toolkit& tk);
[[nodiscard]] int32_t widget_char_limit(const widget_toolkit& tk);

// Appends up to n characters of text to the store at the fill index and
// returns the start index; the characters that do not fit are cut (count
// gives the number kept when not null).
int32_t append_widget_text(widget_toolkit& tk, std::string_view text, int32_t n, int32_t* count = nullptr);

// Scratch area of a panel rebuilt every time it is shown: begin saves the
// top and fill and sets both to 1 (running the first use before, when it has
// not run); end puts the saved values back, and the current and previous
// panel that the building moved.
struct widget_scratch_marks {
  int32_t pool_top = 0;
  int32_t text_fill = 0;
  bool scratch_active = false;
  int32_t current_panel = 0;
  int32_t previous_panel = 0;
};
[[nodiscard]] widget_scratch_marks begin_scratch_area(widget_toolkit& tk);
void end_scratch_area(widget_toolkit& tk, const widget_scratch_marks& marks);
// A new panel of width x height pixels at (1, 1) of its window, framed,
// raised and filled, in the given background and fill colours; 0 when the
// pool has no room.
int32_t create_window_panel(widget_toolkit& tk, int32_t width, int32_t height, int32_t background, int32_t fill);

// A record seen through its handle. Fields are 1-based as in the layout
// tables; field 0 is the type word. A view holds the toolkit and the handle
// only: it stays valid for the run (the pool never moves).
struct widget_record {
  widget_toolkit* tk = nullptr;
  int32_t handle = 0;

  int32_t& field(int32_t k) const { return tk->word(handle + k - 1); }
  [[nodiscard]] widget_type type() const;
  // Fields common to the types.
  int32_t& next() const { return field(1); }
  int32_t& flags() const { return field(3); }
  int32_t& x() const { return field(4); }
  int32_t& y() const { return field(5); }
  // The fields of the record, field 1 first, cut to the pool.
  [[nodiscard]] std::span<int32_t> fields() const;
};
[[nodiscard]] inline widget_record record_of(widget_toolkit& tk, int32_t w) { return {&tk, w}; }
[[nodiscard]] widget_type widget_type_of(const widget_toolkit& tk, int32_t w);

// Calls visit(child) for each child of a panel, in child order; the next
// handle is read before the visit, and the count bound stops a corrupted
// child list from looping.
template <class Visit>
void for_each_panel_child(widget_toolkit& tk, int32_t panel, Visit visit) {
  int32_t c = tk.word(panel + 1);
  for (int32_t steps = 0; c != 0 && steps < widget_pool_words; ++steps) {
    const int32_t next = tk.word(c);
    visit(c);
    c = next;
  }
}

// Panel (type 1).
struct panel_record : widget_record {
  int32_t& first_child() const { return field(2); }
  int32_t& width() const { return field(6); }
  int32_t& height() const { return field(7); }
  int32_t& style() const { return field(9); }
  int32_t& background() const { return field(10); }
  int32_t& appended_after() const { return field(11); }
};
// Button (type 2).
struct button_record : widget_record {
  int32_t& label_start() const { return field(2); }
  int32_t& group() const { return field(6); }  // 0 push, -1 lone toggle, > 0 exclusive group
  int32_t& label_length() const { return field(7); }
  int32_t& extra_cells() const { return field(8); }
};
// Text field (type 3). The store holds from label_start the label
// (label_length), then the contents (room for max_length), then one blank.
struct text_field_record : widget_record {
  int32_t& label_start() const { return field(2); }
  int32_t& visible_width() const { return field(6); }
  int32_t& char_width() const { return field(7); }
  int32_t& char_height() const { return field(8); }
  int32_t& baseline() const { return field(9); }
  int32_t& length() const { return field(10); }
  int32_t& first_visible() const { return field(11); }
  int32_t& has_caret() const { return field(12); }
  int32_t& caret() const { return field(13); }
  int32_t& max_length() const { return field(14); }
  int32_t& label_length() const { return field(15); }
  int32_t& label_colour() const { return field(16); }
  int32_t& selection_anchor() const { return field(17); }
  int32_t& selection_end() const { return field(18); }
  int32_t& tab_group() const { return field(19); }  // 0 unlinked, -1 excluded, > 0 group
  int32_t& owner_list() const { return field(20); }  // list editor, 0 free field
  [[nodiscard]] int32_t contents_start() const { return field(2) + field(15); }
};
// Label (type 4) and check box (type 5).
struct label_record : widget_record {
  int32_t& text_start() const { return field(2); }
  int32_t& length() const { return field(6); }
  int32_t& char_width() const { return field(7); }
  int32_t& char_height() const { return field(8); }
  int32_t& baseline() const { return field(9); }
  int32_t& colour() const { return field(10); }
};
// Separator (type 8): no flag word.
struct separator_record : widget_record {
  int32_t& orientation() const { return field(2); }  // 1 vertical, 2 horizontal
  int32_t& offset() const { return field(3); }
};
// Scroll bar (type 7).
struct scroll_bar_record : widget_record {
  int32_t& self() const { return field(2); }
  int32_t& width() const { return field(6); }
  int32_t& height() const { return field(7); }
  int32_t& range() const { return field(8); }
  int32_t& thumb_offset_word() const { return field(9); }  // a real in the word
  int32_t& small_step() const { return field(10); }
  int32_t& large_step() const { return field(11); }
  int32_t& last_change() const { return field(12); }
  int32_t& list_editor() const { return field(13); }
};
// List editor (type 6): its record follows its panel (handle = panel + 12).
struct list_editor_record : widget_record {
  int32_t& visible_rows() const { return field(4); }
  int32_t& first_cell() const { return field(7); }
  int32_t& panel() const { return field(8); }
  int32_t& scroll_bar() const { return field(9); }
  int32_t& insert_button() const { return field(11); }
  int32_t& clear_button() const { return field(12); }
  int32_t& insert_mode_box() const { return field(13); }
  int32_t& after_field() const { return field(14); }
  int32_t& append_button() const { return field(15); }
  int32_t& prepend_button() const { return field(16); }
  int32_t& delete_button() const { return field(17); }
  int32_t& from_field() const { return field(18); }
  int32_t& to_field() const { return field(19); }
  int32_t& request(int32_t i) const { return field(19 + i); }  // list_request words 1..3
};

// create_widget codes below the types.
inline constexpr int32_t widget_code_char_width = -4;
inline constexpr int32_t widget_code_char_height = -3;
inline constexpr int32_t widget_code_baseline = -2;
inline constexpr int32_t widget_code_restore_panel = -1;

// Codes 1..8 append a record and return its handle (0 when it does not fit
// or, for types 2..8, when there is no current panel); -4, -3, -2 the
// character width, height and quarter height; -1 makes previous_panel
// current again; other codes return 0.
int32_t create_widget(widget_toolkit& tk, int32_t code);
// Runs the first use of the pool when it has not run (create_widget does).
void ensure_widget_pool(widget_toolkit& tk);

void init_button_style(widget_toolkit& tk);
void set_panel_scale_steps(widget_toolkit& tk, int32_t horizontal, int32_t vertical);
// The steps from the screen width: <= 640 (1, 0), <= 900 (1, 1),
// <= 1024 (5, 2), wider (5, 4).
[[nodiscard]] std::array<int32_t, 2> panel_steps_for_screen(int32_t screen_width);
[[nodiscard]] int32_t button_width(const widget_toolkit& tk, int32_t cells);
[[nodiscard]] int32_t button_height(const widget_toolkit& tk);
// Sets width and height by the size rules; leaves them for a separator or
// a list editor record. A free text field measures with the field editor's
// steps, which the window interface holds.
void get_widget_size(const widget_host& wi, int32_t w, int32_t& width, int32_t& height);
// The colour under a panel's widgets: the fill colour when it has a frame
// and a fill, else its background colour.
[[nodiscard]] int32_t panel_background_colour(const widget_toolkit& tk, int32_t panel);
// A panel's fill colour (bits 16-23, 255 resolved to 4 with the light
// variant, else 3).
[[nodiscard]] int32_t panel_fill_colour(const widget_toolkit& tk, int32_t panel);

// ---- Building and layout (no drawing) ----

void set_button_text(widget_toolkit& tk, int32_t w, std::string_view text, int32_t n, int32_t extra);
void set_widget_text(widget_toolkit& tk, int32_t w, std::string_view text, int32_t n, int32_t colour);
void set_item_text(widget_toolkit& tk, int32_t w, std::string_view text, int32_t n, int32_t colour);
// Reserves label_length + maximum + 1 characters (cut to what fits).
void define_text_field(widget_toolkit& tk, int32_t w, std::string_view label, int32_t label_length,
                       int32_t label_colour, int32_t width, std::string_view contents, int32_t n, int32_t maximum);
void define_separator(widget_toolkit& tk, int32_t w, int32_t orientation, int32_t offset);
void group_toggle_buttons(widget_toolkit& tk, int32_t a, int32_t b);
void link_text_fields(widget_toolkit& tk, int32_t a, int32_t b);
void set_panel_size(widget_toolkit& tk, int32_t w, int32_t width, int32_t height);
void get_widget_position(const widget_toolkit& tk, int32_t w, int32_t& x, int32_t& y);
void set_widget_position(widget_toolkit& tk, int32_t w, int32_t x, int32_t y);
void set_widget_style(widget_toolkit& tk, int32_t w, int32_t background, int32_t fill, bool frame, bool raised,
                      bool filled, bool light);
void frame_list_panel(widget_toolkit& tk, int32_t w, int32_t background, int32_t fill, int32_t border, bool light);
void append_to_panel(widget_toolkit& tk, int32_t a, int32_t b);
void detach_panel(widget_toolkit& tk, int32_t w);
// The panel a widget stands for: a panel itself, the list panel of a list
// text field, else 0.
[[nodiscard]] int32_t resolve_to_panel(const widget_toolkit& tk, int32_t w);

}  // namespace hf::ui
