// The widget pool, its bounds and scratch area, the size rules, and the
// building and layout operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

// A window interface whose pool measures an 8 x 16 font.
std::unique_ptr<window_interface> make_interface(widget_font_metrics m = {8, 16, 3}) {
  // The lambda holds its own copy of m, so the pool can still call it after this function has
  // returned. It must be in place before the pool first measures, because the first metrics are
  // kept and a later change of font is not picked up.
  auto wi = std::make_unique<window_interface>();
  wi->widgets.measure_font = [m] { return m; };
  return wi;
}

// A handle is the index of a widget's first field, and its type word sits just before it, at
// handle - 1. A panel takes 12 words with its type word: the type word at 362 gives handle 363,
// the next type word falls on 374, and so the button gets handle 375.
TEST(WidgetPool, FirstHandlesRecordsAndChildList) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  const int32_t panel = create_widget(tk, 1);
  EXPECT_EQ(panel, 363);
  EXPECT_EQ(tk.word(362), 1);
  const int32_t button = create_widget(tk, 2);
  EXPECT_EQ(button, 375);
  EXPECT_EQ(tk.current_panel, panel);

  // Each type takes its type word and fields; a scroll bar 14 more words.
  struct row {
    // handle_offset is the distance from the old pool top to the new handle, and words is how far
    // the top moves. Most types start with the type word, hence 1; the scroll bar has 14 words in
    // front of it, hence 15.
    int32_t code, handle_offset, words;
  };
  const row rows[] = {{3, 1, 22}, {4, 1, 11}, {5, 1, 12}, {7, 15, 28}, {8, 1, 4}, {2, 1, 9}};
  std::vector<int32_t> children{button};
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    const int32_t t = tk.pool_top;
    const int32_t w = create_widget(tk, r.code);
    EXPECT_EQ(w, t + r.handle_offset);
    EXPECT_EQ(tk.pool_top, t + r.words);
    EXPECT_EQ(tk.word(w - 1), r.code);
    children.push_back(w);
  }
  // The scroll bar's leading word holds 7 and its field 2 its own handle.
  const int32_t bar = children[4];
  // With the old top at t, word t holds 7, the type word at t + 14 holds 7 as well, and the handle
  // is t + 15. The loop above has already checked the second 7 through w - 1.
  EXPECT_EQ(tk.word(bar - 15), 7);
  EXPECT_EQ(tk.word(bar + 1), bar);
  // Text fields, labels and check boxes carry the metrics (16 / 4 = 4).
  for (int32_t w : {children[1], children[2], children[3]}) {
    EXPECT_EQ(tk.word(w + 6), 8);
    EXPECT_EQ(tk.word(w + 7), 16);
    EXPECT_EQ(tk.word(w + 8), 4);
  }
  // The children are chained from panel field 2 along field 1.
  std::vector<int32_t> chain;
  // Field 1 is the word at the handle itself, so word(c) gives the next child and 0 ends the
  // chain. New widgets are added at the tail, which keeps the chain in creation order.
  for (int32_t c = tk.word(panel + 1); c != 0; c = tk.word(c)) chain.push_back(c);
  EXPECT_EQ(chain, children);
}

// Not every result of create_widget is a handle: codes -4 to -2 return font measures, code -1 goes
// back to the previous panel, and 0 is returned both by that step and when nothing was created.
TEST(WidgetPool, MetricCodesPanelRestoreAndOtherCodes) {
  auto wi = make_interface({7, 15, 2});
  widget_toolkit& tk = wi->widgets;
  // Before any panel a child has nowhere to go.
  EXPECT_EQ(create_widget(tk, 2), 0);
  EXPECT_EQ(create_widget(tk, -4), 7);
  EXPECT_EQ(create_widget(tk, -3), 15);
  EXPECT_EQ(create_widget(tk, -2), 3);  // 15 / 4, fraction dropped
  // The font changes; the pool keeps the first metrics.
  tk.measure_font = [] { return widget_font_metrics{20, 30, 5}; };
  EXPECT_EQ(create_widget(tk, -4), 7);

  const int32_t outer = create_widget(tk, 1);
  const int32_t inner = create_widget(tk, 1);
  EXPECT_EQ(tk.current_panel, inner);
  // The inner panel was created while the outer one was current, so -1 makes the outer one current
  // again. A further -1 changes nothing, so an unmatched call does not lose the current panel.
  EXPECT_EQ(create_widget(tk, -1), 0);
  EXPECT_EQ(tk.current_panel, outer);
  EXPECT_EQ(create_widget(tk, -1), 0);
  EXPECT_EQ(tk.current_panel, outer);

  const int32_t top = tk.pool_top;
  // These codes lie outside the ranges -4 to -1 and 1 to 8. They must leave the pool top alone, or
  // a failed creation would leak words.
  for (int32_t code : {0, 9, -5, 1000}) EXPECT_EQ(create_widget(tk, code), 0) << code;
  EXPECT_EQ(tk.pool_top, top);
}

// Scratch widgets live in the low words of the pool and the permanent ones behind them. The test
// fills the scratch part completely and then compares the permanent part word by word with a copy
// taken beforehand.
TEST(WidgetPool, ScratchAreaIsClearedBoundedAndRestored) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  const int32_t permanent = create_widget(tk, 1);
  set_panel_size(tk, permanent, 11, 22);
  // The range ends before index 362, the type word of the permanent panel, so the rubbish covers
  // words 1 to 361 and the panel stays intact.
  std::fill(tk.pool.begin() + 1, tk.pool.begin() + 362, 99);  // leftovers of an earlier scratch panel
  const std::array<int32_t, widget_pool_words + 1> before = tk.pool;

  const widget_scratch_marks marks = begin_scratch_area(tk);
  const int32_t panel = create_widget(tk, 1);
  // The scratch pool starts at word 1, which takes the type word, so the first handle is 2. The
  // words from there on must read 0, since the 99s would otherwise turn up as field values such as
  // child links.
  EXPECT_EQ(panel, 2);
  for (int32_t i = 2; i <= widget_scratch_words; ++i) EXPECT_EQ(tk.word(i), 0) << i;
  // Buttons fill the scratch area; the one that does not fit gets 0.
  int32_t last = panel, count = 0;
  // The loop ends on handle 0, which a full scratch area returns. Each text is 300 characters
  // long, so the text store runs out well before the words do, and the later buttons test the cut.
  while (const int32_t b = create_widget(tk, 2)) {
    last = b;
    ++count;
    set_button_text(tk, b, std::string(300, 'x'), 300, 0);
  }
  // The scratch panel uses 12 words and each button 9, so the count is the number of whole buttons
  // in what remains.
  EXPECT_EQ(count, (widget_scratch_words - 12) / 9);
  // A button's last field is at handle + 7, so last + 8 is the first word after it and may be at
  // most one past the scratch area.
  EXPECT_LE(last + 8, widget_scratch_words + 1);
  EXPECT_LE(tk.pool_top, widget_first_permanent_word);
  EXPECT_EQ(tk.text_fill, widget_first_permanent_char);  // the texts were cut at 2271
  for (int32_t i = widget_first_permanent_word; i <= widget_pool_words; ++i)
    ASSERT_EQ(tk.pool[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << i;

  end_scratch_area(tk, marks);
  EXPECT_EQ(tk.pool_top, marks.pool_top);
  EXPECT_EQ(tk.text_fill, 2272);
  // Ending the scratch area puts the top back behind the permanent panel, whose record ends at
  // 373. The next panel therefore gets type word 374 and handle 375.
  EXPECT_EQ(create_widget(tk, 1), 375);
}

// Fields are created until the pool is full, each asking for 5 label characters and 200 of
// contents, so that both the word limit and the text limit are met.
TEST(WidgetPool, PoolAndStoreNeverOverflow) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  ASSERT_NE(create_widget(tk, 1), 0);
  int32_t made = 0;
  while (const int32_t f = create_widget(tk, 3)) {
    ++made;
    define_text_field(tk, f, "Label", 5, 1, 10, "contents", 8, 200);
    EXPECT_LE(tk.text_fill, widget_text_store_chars + 1);
    // A field defined after the texts have run out has 0 in both words, so the position check
    // applies to the fields that did get room.
    if (tk.word(f + 14) + tk.word(f + 13) > 0) {
      EXPECT_LE(tk.word(f + 1) + tk.word(f + 14) + tk.word(f + 13), widget_text_store_chars)
          << "the contents room and its blank end inside the store";
    }
  }
  EXPECT_EQ(made, (widget_pool_words - 374) / 22);
  // The top is the next free word, so a completely full pool leaves it one past the last word.
  EXPECT_LE(tk.pool_top, widget_pool_words + 1);
  // A scroll bar no longer fits: handle 0, the top stays.
  const int32_t top = tk.pool_top;
  // A scroll bar needs 28 words and a text field 22, so once a field no longer fits, a scroll bar
  // cannot fit either.
  EXPECT_EQ(create_widget(tk, 7), 0);
  EXPECT_EQ(tk.pool_top, top);
  // Out-of-pool handles read 0 and absorb writes.
  EXPECT_EQ(widget_type_of(tk, -3), widget_type::none);
  // word() yields something assignable even for an index outside the pool. The 5 must not be
  // readable afterwards, or one bad handle could affect the next.
  tk.word(6000) = 5;
  EXPECT_EQ(tk.word(6000), 0);
}

// With 8 x 16 cells and steps (5, 4), "Draw" plus one extra cell gives a width of 5 x 8 + 2 x 5 +
// 4 = 54 and a height of 16 + 2 x 4 + 4 = 28. A button without text has width 0 but keeps its
// height.
TEST(WidgetPool, SizeRulesAndSteps) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  set_panel_scale_steps(tk, 5, 4);
  const int32_t panel = create_widget(tk, 1);
  set_panel_size(tk, panel, 200, 90);
  const int32_t button = create_widget(tk, 2);
  set_button_text(tk, button, "Draw", 4, 1);
  const int32_t empty_button = create_widget(tk, 2);
  const int32_t label = create_widget(tk, 4);
  set_widget_text(tk, label, "Hello", 5, 1);
  const int32_t box = create_widget(tk, 5);
  set_widget_text(tk, box, "Wire", 4, 1);
  const int32_t separator = create_widget(tk, 8);

  struct row {
    int32_t w, width, height;
  };
  const row rows[] = {{panel, 200, 90},      {button, 54, 28}, {empty_button, 0, 28},
                      {label, 40, 16},       {box, 60, 20},    {separator, -1, -1}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.w);
    // Both outputs start at -1, so the separator's row shows that a type without a size leaves the
    // caller's values as they were.
    int32_t width = -1, height = -1;
    get_widget_size(*wi, r.w, width, height);
    EXPECT_EQ(width, r.width);
    EXPECT_EQ(height, r.height);
  }
  EXPECT_EQ(button_width(tk, 5), 54);
  EXPECT_EQ(button_height(tk), 28);

  // The pair 640 and 641 pins the edge between two step sets: 640 still belongs to the smallest
  // one.
  const std::pair<int32_t, std::array<int32_t, 2>> screens[] = {
      {640, {1, 0}}, {641, {1, 1}}, {900, {1, 1}}, {1024, {5, 2}}, {1280, {5, 4}}};
  for (const auto& [width, steps] : screens) EXPECT_EQ(panel_steps_for_screen(width), steps) << width;
}

TEST(WidgetPool, FlagOperationsAndPanelColours) {
  // The flag bits are 1 for on, 2 for disabled, 4 for hidden and 16 for the variant. The variant
  // setter works the other way round: false sets bit 16 and true clears it, so 16 + 1 becomes 1.
  EXPECT_EQ(set_flags_on(0, true), 1);
  EXPECT_EQ(set_flags_on(7, false), 6);
  EXPECT_EQ(set_flags_disabled(0, true), 2);
  EXPECT_EQ(set_flags_hidden(0, true), 4);
  EXPECT_EQ(set_flags_variant(0, false), 16);
  EXPECT_EQ(set_flags_variant(16 + 1, true), 1);
  EXPECT_TRUE(test_flags_visible(3));
  EXPECT_FALSE(test_flags_visible(4));
  EXPECT_TRUE(test_flags_bit4_clear(15));
  EXPECT_FALSE(test_flags_bit4_clear(16));

  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  const int32_t panel = create_widget(tk, 1);
  struct row {
    int32_t fill;
    bool frame, filled, light;
    int32_t background;  // the colour under the widgets
  };
  // With frame and fill present, the background is the fill colour, where -1 selects 3, or 4 for a
  // light panel. Without a frame or without a fill it is the panel's own background colour, the 9
  // passed below.
  const row rows[] = {{-1, true, true, false, 3}, {-1, true, true, true, 4}, {8, true, true, false, 8},
                      {8, false, true, false, 9}, {8, true, false, true, 9}};
  for (const row& r : rows) {
    set_widget_style(tk, panel, 9, r.fill, r.frame, true, r.filled, r.light);
    EXPECT_EQ(panel_background_colour(tk, panel), r.background) << r.fill << r.frame << r.filled << r.light;
  }
  // The style word packs the fill colour above bit 16 and the switches below it. The last row had
  // no fill, so the filled bit is missing here.
  EXPECT_EQ(tk.word(panel + 8), (8 << 16) | panel_style_frame | panel_style_raised | panel_style_light);
}

TEST(WidgetLayout, DefineTextFieldReservesLabelContentsAndBlank) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  create_widget(tk, 1);
  struct row {
    int32_t width, n, m;
    int32_t visible, first, caret;
    bool dark;
  };
  // A positive width sets flag bit 16, while a negative or zero one does not; its magnitude is the
  // visible width. The caret goes behind the text: 20 characters give caret 21, and 9 visible ones
  // then start at 20 - 9 + 1 = 12. Shorter text starts at 1.
  const row rows[] = {{-9, 20, 30, 9, 12, 21, false}, {12, 5, 30, 12, 1, 6, true}, {0, 0, 4, 0, 1, 1, false}};
  const std::string contents = "abcdefghijklmnopqrstuvwxyz";
  for (const row& r : rows) {
    SCOPED_TRACE(r.width);
    const int32_t f = create_widget(tk, 3);
    const int32_t start = tk.text_fill;
    define_text_field(tk, f, "Label:", 6, 7, r.width, contents, r.n, r.m);
    const text_field_record rec{{&tk, f}};
    EXPECT_EQ(rec.visible_width(), r.visible);
    EXPECT_EQ(rec.first_visible(), r.first);
    EXPECT_EQ(rec.caret(), r.caret);
    EXPECT_EQ(rec.length(), r.n);
    EXPECT_EQ(rec.max_length(), r.m);
    EXPECT_EQ(rec.label_length(), 6);
    EXPECT_EQ(rec.label_colour(), 7);
    EXPECT_EQ(!test_flags_bit4_clear(rec.flags()), r.dark);
    // The whole maximum is reserved, not just the current length: the first row takes 6 + 30 + 1 =
    // 37 characters although its contents have 20.
    EXPECT_EQ(tk.text_fill - start, 6 + r.m + 1);
    EXPECT_EQ(tk.text_view(rec.label_start(), 6 + r.n + 1), "Label:" + contents.substr(0, r.n) + " ");
  }
}

TEST(WidgetLayout, ButtonGroupsAndTabGroups) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  create_widget(tk, 1);
  const int32_t a = create_widget(tk, 2), b = create_widget(tk, 2), c = create_widget(tk, 2);
  const int32_t d = create_widget(tk, 2), e = create_widget(tk, 2);
  // The first call gives a and b a new number, 1. The second finds a already numbered and puts c
  // into the same group, and the third opens group 2.
  group_toggle_buttons(tk, a, b);
  group_toggle_buttons(tk, a, c);
  group_toggle_buttons(tk, d, e);
  EXPECT_EQ(tk.word(a + 5), 1);
  EXPECT_EQ(tk.word(b + 5), 1);
  EXPECT_EQ(tk.word(c + 5), 1);
  EXPECT_EQ(tk.word(e + 5), 2);
  EXPECT_FALSE(test_flags_bit4_clear(tk.word(c + 2)));
  // Grouping a button with itself takes it out of its group and marks it -1, a toggle of its own.
  // The others keep their number, and the counter does not move.
  group_toggle_buttons(tk, a, a);
  EXPECT_EQ(tk.word(a + 5), -1);
  EXPECT_EQ(tk.word(b + 5), 1);

  const int32_t f = create_widget(tk, 3), g = create_widget(tk, 3), h = create_widget(tk, 3);
  link_text_fields(tk, g, f);
  link_text_fields(tk, h, f);
  EXPECT_EQ(tk.word(f + 18), 1);
  EXPECT_EQ(tk.word(g + 18), 1);
  EXPECT_EQ(tk.word(h + 18), 1);
  link_text_fields(tk, h, h);
  EXPECT_EQ(tk.word(h + 18), -1);
  // Only text fields link; only buttons group.
  link_text_fields(tk, f, a);
  group_toggle_buttons(tk, a, f);
  EXPECT_EQ(tk.word(f + 18), 1);
  EXPECT_EQ(tk.word(f + 5), 0);
  // The refused calls and the self-links used no number, so the counters still show one link group
  // and two button groups.
  EXPECT_EQ(tk.field_link_counter, 1);
  EXPECT_EQ(tk.button_group_counter, 2);
}

// Positions are absolute, so a panel passes its own shift on to its children. Going from (100, 50)
// to (110, 45) adds (10, -5), which takes the first child from (110, 60) to (120, 55).
TEST(WidgetLayout, MovingAPanelMovesItsChildrenNotSeparators) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  const int32_t panel = create_widget(tk, 1);
  const int32_t kids[] = {create_widget(tk, 2), create_widget(tk, 3), create_widget(tk, 4), create_widget(tk, 5),
                          create_widget(tk, 7)};
  const int32_t separator = create_widget(tk, 8);
  define_separator(tk, separator, 2, 33);
  set_widget_position(tk, panel, 100, 50);
  for (int32_t i = 0; i < 5; ++i) set_widget_position(tk, kids[i], 110 + 20 * i, 60 + i);
  set_widget_position(tk, panel, 110, 45);
  int32_t i = 0;
  for (int32_t k : kids) {
    int32_t x = 0, y = 0;
    get_widget_position(tk, k, x, y);
    EXPECT_EQ(x, 120 + 20 * i) << k;
    EXPECT_EQ(y, 55 + i) << k;
    ++i;
  }
  // A separator stores its direction and distance where other widgets have different fields, and
  // it has no position, so a shift added to it would corrupt these values.
  EXPECT_EQ(tk.word(separator + 1), 2);
  EXPECT_EQ(tk.word(separator + 2), 33);
  int32_t x = -1, y = -1;
  get_widget_position(tk, separator, x, y);
  EXPECT_EQ(x, -1);
}

TEST(WidgetLayout, FrameListPanelAndPanelChains) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  const int32_t outer = create_widget(tk, 1);
  const int32_t list_panel = create_widget(tk, 1);
  const int32_t list = create_widget(tk, 6);
  ASSERT_EQ(list, list_panel + 12);
  const int32_t cell = create_widget(tk, 3);
  const int32_t bar = create_widget(tk, 7);
  // frame_list_panel is given a cell and finds the panel through these two links, from cell to
  // list and from list to panel. Both must be set before the call.
  tk.word(cell + 19) = list;  // the cell belongs to the list
  tk.word(list + 7) = list_panel;
  set_panel_size(tk, cell, 200, 100);
  set_widget_position(tk, cell, 30, 40);
  set_widget_position(tk, bar, 60, 70);
  frame_list_panel(tk, cell, 4, -1, 5, true);
  const panel_record p{{&tk, list_panel}};
  // The margin on each side is the 5 passed in plus 2, so 200 x 100 grows by 14 both ways, and the
  // scroll bar moves by 7 from (60, 70) to (67, 77).
  EXPECT_EQ(p.width(), 214);
  EXPECT_EQ(p.height(), 114);
  EXPECT_EQ(p.x(), 30);
  EXPECT_EQ(p.y(), 40);
  EXPECT_EQ(tk.word(bar + 3), 67);
  EXPECT_EQ(tk.word(bar + 4), 77);
  // The fill of -1 is kept as 255 in the upper part, and 15 means that all four style switches are
  // set.
  EXPECT_EQ(p.style(), (255 << 16) | 15);
  EXPECT_EQ(p.background(), 4);
  EXPECT_EQ(create_widget(tk, -1), 0);
  EXPECT_EQ(tk.current_panel, outer);

  // Chains: a, c; append b (through its list cell) gives a, c, b.
  const int32_t a = outer, c = create_widget(tk, 1);
  // Panels are linked forward through the word at the handle and backward through handle + 10.
  // Both directions have to agree after each append and detach.
  append_to_panel(tk, a, c);
  append_to_panel(tk, a, cell);
  EXPECT_EQ(tk.word(a), c);
  EXPECT_EQ(tk.word(c), list_panel);
  EXPECT_EQ(tk.word(list_panel + 10), c);
  append_to_panel(tk, c, a);  // already in the chain: no loop
  EXPECT_EQ(tk.word(list_panel), 0);
  detach_panel(tk, list_panel);
  EXPECT_EQ(tk.word(c), 0);
  EXPECT_EQ(tk.word(list_panel + 10), 0);
  EXPECT_EQ(tk.word(a), c);
}

// A text field defined when the scratch texts are used up gets no room; its
// edits then write nothing, in particular not the permanent texts that
// follow the scratch area.
TEST(WidgetLayout, AFieldWithoutRoomInTheScratchAreaWritesNothing) {
  auto wi = make_interface();
  widget_toolkit& tk = wi->widgets;
  create_widget(tk, 1);
  const int32_t label = create_widget(tk, 4);
  set_widget_text(tk, label, "Permanent", 9, 1);
  ASSERT_EQ(tk.word(label + 1), widget_first_permanent_char);
  const widget_scratch_marks marks = begin_scratch_area(tk);
  create_widget(tk, 1);
  const int32_t filler = create_widget(tk, 4);
  // The 3000 characters are cut at the end of the scratch texts. The fill mark then equals the
  // start of "Permanent", so one character too many would land in that text.
  set_widget_text(tk, filler, std::string(3000, 'x'), 3000, 1);
  ASSERT_EQ(tk.text_fill, widget_first_permanent_char);
  const int32_t f = create_widget(tk, 3);
  ASSERT_NE(f, 0);
  define_text_field(tk, f, "Lbl", 3, 1, 8, "abc", 3, 10);
  // The record exists but has a maximum of 0, and the three edits must respect that instead of the
  // 10 characters asked for above.
  set_field_contents(*wi, f, "zzz", 3, false);
  insert_field_chars(*wi, f, "q", 1);
  set_field_label(*wi, f, "L", 1, 0, false);
  const text_field_record rec{{&tk, f}};
  EXPECT_EQ(rec.max_length(), 0);
  EXPECT_EQ(rec.length(), 0);
  end_scratch_area(tk, marks);
  EXPECT_EQ(tk.text_view(widget_first_permanent_char, 9), "Permanent");
}

}  // namespace
}  // namespace hf::ui
