// Widget state and text access on the headless screen: groups, on/off and
// disabling, visibility with and without redraw, texts and numbers, and the
// provider and callback routines.
#include <gtest/gtest.h>

#include <string>

#include "headless_screen.h"
#include "platform/display/core_access.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_table.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

class WidgetState : public test_support::HeadlessScreen {
 protected:
  // The panel covers (20, 30) to (319, 229), with fill colour 4 and background colour 9. The font
  // measure is set before the first widget is created, since the pool keeps the first metrics it
  // takes.
  void SetUp() override {
    HeadlessScreen::SetUp();
    platform::window::select_window(0);
    wi_.services.beep = [this] { ++beeps_; };
    wi_.widgets.measure_font = [] { return widget_font_metrics{8, 16, 3}; };
    set_panel_scale_steps(tk(), 5, 4);
    panel_ = create_widget(tk(), 1);
    set_widget_position(tk(), panel_, 20, 30);
    set_panel_size(tk(), panel_, 300, 200);
    set_widget_style(tk(), panel_, 9, 4, true, true, true, false);
  }

  widget_toolkit& tk() { return wi_.widgets; }

  // The field has no label and is 10 cells wide. Its maximum of 40 leaves room for the longer
  // texts that the tests write into it later.
  int32_t field(std::string_view contents, int32_t maximum = 40) {
    const int32_t f = create_widget(tk(), 3);
    define_text_field(tk(), f, "", 0, 1, 10, contents, static_cast<int32_t>(contents.size()), maximum);
    return f;
  }
  std::string contents(int32_t f) {
    const text_field_record r{{&tk(), f}};
    return std::string(tk().text_view(r.contents_start(), r.length()));
  }

  // The colour (0xRRGGBB) of window pixel (x, y), y upward.
  uint32_t pixel(int x, int y) const {
    // The raster counts rows from the top while the tests count from the bottom, so y = 0 reads
    // row height - 1. Without a raster the result has bits above the 24 colour bits and so matches
    // no 0xRRGGBB value.
    const auto* r = platform::display::internal::client_raster(main_);
    return r == nullptr ? 0xdeadbeef : r->pixel(x, r->height() - 1 - y);
  }

  window_interface wi_;
  int32_t panel_ = 0;
  int beeps_ = 0;
};

TEST_F(WidgetState, GroupsOnOffAndDisabling) {
  const int32_t push = create_widget(tk(), 2);
  set_button_text(tk(), push, "Go", 2, 1);
  const int32_t lone = create_widget(tk(), 2);
  group_toggle_buttons(tk(), lone, lone);
  const int32_t a = create_widget(tk(), 2), b = create_widget(tk(), 2);
  group_toggle_buttons(tk(), a, b);
  const int32_t box = create_widget(tk(), 5);
  const int32_t label = create_widget(tk(), 4);
  // A second panel with a button of the same group number.
  const int32_t other_panel = create_widget(tk(), 1);
  const int32_t c = create_widget(tk(), 2);
  // The group number is copied by hand, because grouping across the panels would not show whether
  // the search stops at the panel's edge.
  tk().word(c + 5) = tk().word(a + 5);
  tk().word(c + 2) |= widget_flag_on;

  mark_widget_on(tk(), push);
  // The results differ by kind: -1 means the widget belongs to no group, even though this push
  // button is on, 0 means that nothing in the group is on, and otherwise the handle that is on is
  // returned.
  EXPECT_EQ(find_selected_in_group(tk(), panel_, push), -1);
  EXPECT_EQ(find_selected_in_group(tk(), panel_, lone), 0);
  EXPECT_EQ(find_selected_in_group(tk(), panel_, a), 0);
  EXPECT_EQ(find_selected_in_group(tk(), panel_, label), -1);
  set_widget_on(wi_, panel_, lone, true);
  set_widget_on(wi_, panel_, b, true);
  // Turning a on must turn b off, since both share a group number. The lone button turned on
  // before stays on, because its -1 is not a shared number.
  set_widget_on(wi_, panel_, a, true);
  EXPECT_EQ(find_selected_in_group(tk(), panel_, lone), lone);
  EXPECT_EQ(find_selected_in_group(tk(), panel_, b), a);
  EXPECT_FALSE(is_widget_on(tk(), b));
  EXPECT_TRUE(is_widget_on(tk(), c)) << "the group rule stays inside the panel";
  EXPECT_EQ(find_selected_in_group(tk(), other_panel, c), c);

  // Disabling turns buttons off for good; a disabled button ignores
  // set_widget_on, a disabled check box does not.
  set_widget_disabled(wi_, panel_, a, true);
  EXPECT_TRUE(is_widget_disabled(tk(), a));
  // The order matters: a is on when it is disabled, is then refused while disabled, and is still
  // off after being enabled again, so the earlier state is not restored.
  set_widget_on(wi_, panel_, a, true);
  EXPECT_FALSE(is_widget_on(tk(), a));
  set_widget_disabled(wi_, panel_, a, false);
  EXPECT_FALSE(is_widget_on(tk(), a));
  set_widget_disabled(wi_, panel_, box, true);
  set_widget_on(wi_, panel_, box, true);
  EXPECT_TRUE(is_widget_on(tk(), box));
  EXPECT_EQ(find_selected_in_group(tk(), panel_, box), box);
  // Labels have no disabled state here.
  set_widget_disabled(wi_, panel_, label, true);
  EXPECT_FALSE(is_widget_disabled(tk(), label));
}

TEST_F(WidgetState, HidingAPanelClearsCaretsAndLeavesItsBackground) {
  const int32_t f = field("abc");
  set_widget_position(tk(), f, 40, 60);
  // The caret words are set by hand, as if the field were being edited, so that the zeros expected
  // later can come from nothing but the hiding.
  tk().word(f + 11) = 1;
  tk().word(f + 16) = 1;
  tk().word(f + 17) = 3;
  draw_panel(wi_, panel_);
  // The point lies inside the panel and clear of the field, so it shows the plain fill.
  const uint32_t face = pixel(150, 130);

  // The blue-grey of colour 9 (the panel's field 10), drawn beside the panel.
  set_brush_colour(9);
  namespace draw = platform::draw;
  draw::begin_polygon();
  // The square lies to the right of the panel, whose last column is 319. It gives the expected
  // colour by drawing it, without relying on a fixed colour value.
  for (const auto& p : {std::array<int32_t, 2>{400, 400}, {410, 400}, {410, 410}, {400, 410}}) draw::add_vertex_int(p);
  draw::fill_polygon();
  const uint32_t blue_grey = pixel(405, 405);
  // If the two colours were equal, the checks below would pass even when hiding the panel painted
  // nothing.
  ASSERT_NE(blue_grey, face);

  set_widget_visible(wi_, panel_, panel_, false, true);
  EXPECT_FALSE(is_widget_visible(tk(), panel_));
  EXPECT_EQ(tk().word(f + 11), 0);
  EXPECT_EQ(tk().word(f + 16), 0);
  EXPECT_EQ(tk().word(f + 17), 0);
  EXPECT_EQ(pixel(150, 130), blue_grey);
  // This point lies inside the field, so the background has to cover the panel's children too.
  EXPECT_EQ(pixel(45, 65), blue_grey);
  // Shown again without redraw: the area keeps the background until drawn.
  set_widget_visible(wi_, panel_, panel_, true, false);
  EXPECT_TRUE(is_widget_visible(tk(), panel_));
  EXPECT_EQ(pixel(150, 130), blue_grey);
  draw_all_widgets(wi_, panel_);
  EXPECT_EQ(pixel(150, 130), face);
  // A hidden field loses its caret; separators have no flag word.
  tk().word(f + 11) = 1;
  set_widget_visible(wi_, panel_, f, false, true);
  EXPECT_EQ(tk().word(f + 11), 0);
  const int32_t separator = create_widget(tk(), 8);
  define_separator(tk(), separator, 1, 9);
  set_widget_visible(wi_, panel_, separator, false, true);
  // The distance occupies the word where other widgets keep their flags. Setting the hidden bit
  // there would turn 9 into 13.
  EXPECT_EQ(tk().word(separator + 2), 9);
}

TEST_F(WidgetState, ReplacingTextsAndFormattingNumbers) {
  const int32_t button = create_widget(tk(), 2);
  set_button_text(tk(), button, "Cancel", 6, 0);
  replace_widget_text(wi_, panel_, button, "OK", 2);
  // A replacement keeps the reserved length of 6. "OK" leaves 4 blanks, two on each side, while a
  // text that is too long is cut. Labels below are filled up on the right instead.
  EXPECT_EQ(tk().text_view(tk().word(button + 1), 6), "  OK  ");
  replace_widget_text(wi_, panel_, button, "Overlong", 8);
  EXPECT_EQ(tk().text_view(tk().word(button + 1), 6), "Overlo");
  const int32_t label = create_widget(tk(), 4);
  set_widget_text(tk(), label, "Pick: none", 10, 1);
  set_widget_position(tk(), label, 40, 150);
  set_brush_colour(4);
  replace_widget_text(wi_, panel_, label, "12", 2);
  EXPECT_EQ(tk().text_view(tk().word(label + 1), 10), "12        ");

  const int32_t f = field("old");
  struct row {
    field_number value;
    field_number_kind kind;
    std::string text;
  };
  // A value of -1 means "no number" and empties the field; for a real it is the bit pattern of the
  // first word, and for a double of both words. The digits are those of the stored value: 1.0e12f
  // is really 999999995904, hence 9.99999996E+11.
  const row rows[] = {
      {field_number::of_integer(42), field_number_kind::integer, "42"},
      {field_number::of_integer(-7), field_number_kind::integer, "-7"},
      {field_number::of_integer(-1), field_number_kind::integer, ""},
      {field_number::of_real(1.5f), field_number_kind::real, "1.50000000"},
      {field_number::of_real(-2.5e-3f), field_number_kind::real, "-2.49999994E-03"},
      {field_number::of_real(1.0e12f), field_number_kind::real, "9.99999996E+11"},
      {field_number{{-1, 0}}, field_number_kind::real, ""},
      {field_number::of_double(0.25), field_number_kind::double_precision, "0.25000000000000000"},
      {field_number{{-1, -1}}, field_number_kind::double_precision, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    // All rows use the same field, so the empty results also show that the text of the row before
    // has been removed.
    set_field_number(wi_, panel_, f, r.value, r.kind);
    EXPECT_EQ(contents(f), r.text);
  }
}

// Status 0 means a number was read and 1 that there was none to read, which is silent. A malformed
// or overflowing number gives the error status and one beep.
TEST_F(WidgetState, ReadingFieldsAsTextAndNumbers) {
  struct row {
    std::string text;
    field_number_kind kind;
    int32_t status;
    double value;  // when status is 0
    int beeps;
  };
  // A comma ends the number, so " 17, 4" reads 17. An exponent may be written with d or with a
  // bare sign: "1.5+3" is 1.5 x 1000. The 29-digit text gives the silent status 1, whereas 11
  // digits that exceed 32 bits are an error.
  const row rows[] = {
      {"12x", field_number_kind::integer, -1, 0, 1},  {"   ", field_number_kind::integer, 1, 0, 0},
      {"", field_number_kind::real, 1, 0, 0},         {" 17, 4", field_number_kind::integer, 0, 17, 0},
      {"+3", field_number_kind::integer, 0, 3, 0},    {"1.5d2", field_number_kind::double_precision, 0, 150, 0},
      {"-2.5", field_number_kind::real, 0, -2.5, 0},  {"1.5+3", field_number_kind::real, 0, 1500, 0},
      {"e5", field_number_kind::real, -1, 0, 1},      {std::string(29, '1'), field_number_kind::integer, 1, 0, 0},
      {"99999999999", field_number_kind::integer, -1, 0, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const int32_t f = field(r.text);
    // The 77 and the status 5 are markers: the status must be overwritten in every row, the value
    // when a number was read.
    field_number value = field_number::of_integer(77);
    int32_t status = 5;
    beeps_ = 0;
    read_field_number(wi_, f, value, r.kind, status);
    EXPECT_EQ(status, r.status < 0 ? field_read_error : r.status);
    EXPECT_EQ(beeps_, r.beeps);
    if (r.status == 0) {
      const double got = r.kind == field_number_kind::integer ? value.as_integer()
                         : r.kind == field_number_kind::real  ? value.as_real()
                                                              : value.as_double();
      // The real values in the table, -2.5 and 1500, are exact in single precision, so widening
      // them to double loses nothing.
      EXPECT_DOUBLE_EQ(got, r.value);
    } else {
      EXPECT_EQ(value.as_integer(), 77);
    }
  }

  const int32_t f = field("abcd");
  char buffer[12];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  EXPECT_EQ(get_field_text(tk(), f, buffer, 10), 4);
  // The explicit length 5 keeps the zero byte in the comparison, which shows that the text is
  // terminated when there is room. With room for 3, nothing is written behind the third character,
  // and the # survives.
  EXPECT_EQ(std::string(buffer, 5), std::string("abcd\0", 5));
  std::fill(std::begin(buffer), std::end(buffer), '#');
  EXPECT_EQ(get_field_text(tk(), f, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 4), "abc#");
  EXPECT_EQ(get_field_text(tk(), panel_, buffer, 3), -1);
}

TEST_F(WidgetState, ProvidersAndCallbacksReachTheTextInPlace) {
  const int32_t label = create_widget(tk(), 4);
  set_widget_text(tk(), label, "......", 6, 1);
  const int32_t f = field("keep");
  int32_t seen_request = 0, seen_argument = 0;
  // The routine writes straight into the widget's characters and reports the new length. The
  // request tells it which kind of widget is asking: 3 for the label and 1 for the text field.
  const widget_text_routine write_ok = [&](int32_t& argument, std::span<char> text, int32_t& length,
                                           int32_t request) {
    seen_request = request;
    seen_argument = argument;
    EXPECT_EQ(static_cast<int32_t>(text.size()), length);
    const std::string word = "row 7";
    std::copy(word.begin(), word.end(), text.begin());
    length = static_cast<int32_t>(word.size());
    return true;
  };
  update_widget_text(wi_, panel_, label, write_ok, 31);
  EXPECT_EQ(seen_request, 3);
  EXPECT_EQ(seen_argument, 31);
  // Five characters were written over six dots and the rest is not blanked, so the last dot
  // remains. The field below takes over the reported length instead.
  EXPECT_EQ(tk().text_view(tk().word(label + 1), 6), "row 7.");
  update_widget_text(wi_, panel_, f, write_ok, 1);
  EXPECT_EQ(seen_request, 1);
  EXPECT_EQ(contents(f), "row 7");
  const widget_text_routine refuse = [](int32_t&, std::span<char>, int32_t&, int32_t) { return false; };
  // A refusal is not ignored: the field ends up empty and does not keep its previous text.
  update_widget_text(wi_, panel_, f, refuse, 1);
  EXPECT_EQ(contents(f), "");

  const int32_t g = field("3.5");
  int32_t failed = 0;
  std::string got;
  call_field_callback(
      wi_, g,
      [&](int32_t argument, std::string_view text, int32_t length, int32_t code) {
        // The pieces are joined as text/argument/code, so one comparison covers all the values
        // handed to the callback.
        got = std::string(text.substr(0, static_cast<std::size_t>(length))) + "/" + std::to_string(argument) + "/" +
              std::to_string(code);
        return true;
      },
      9, failed);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(got, "3.5/9/4");
  beeps_ = 0;
  call_field_callback(wi_, g, [](int32_t, std::string_view, int32_t, int32_t) { return false; }, 0, failed);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(beeps_, 1);
  failed = 0;
  // The callback would succeed, but a label is not a text field, so the call counts as failed.
  // failed is reset first so that the 1 can come from this call alone.
  call_field_callback(wi_, label, [](int32_t, std::string_view, int32_t, int32_t) { return true; }, 0, failed);
  EXPECT_EQ(failed, 1);
}

TEST_F(WidgetState, CaretThroughTheEditorAndScrollBarValues) {
  const int32_t f = field("abc");
  const int32_t g = field("xyz");
  set_widget_disabled(wi_, panel_, g, true);
  draw_panel(wi_, panel_);
  // The request for the disabled field g must neither give it the caret nor take the caret away
  // from f.
  edit_text_field(wi_, f, true);
  edit_text_field(wi_, g, true);
  EXPECT_EQ(tk().word(f + 11), 1);
  EXPECT_EQ(tk().word(g + 11), 0) << "a disabled field does not take the caret";
  edit_text_field(wi_, f, false);
  EXPECT_EQ(tk().word(f + 11), 0);
  // For a text field, marking it on means giving it the caret, so word 11 changes as it does
  // through the editor.
  mark_widget_on(tk(), f);
  EXPECT_EQ(tk().word(f + 11), 1);
  set_widget_disabled(wi_, panel_, f, true);
  EXPECT_EQ(tk().word(f + 11), 0) << "disabling takes the caret";

  const int32_t bar = create_widget(tk(), 7);
  set_widget_position(tk(), bar, 250, 40);
  set_scroll_bar(tk(), bar, 15, 150, 100, 0.0f, 0, 1, 10);
  // The scroll bar starts with value 0 and range 100. The value and the range are set together,
  // and a negative range changes the value alone.
  set_scroll_bar_value(wi_, bar, 40, -1);
  EXPECT_EQ(get_scroll_value(tk(), bar), 40);
  EXPECT_EQ(tk().word(bar + 7), 100) << "a negative range keeps the old one";
  set_scroll_bar_value(wi_, bar, 10, 20);
  EXPECT_EQ(tk().word(bar + 7), 20);
  EXPECT_EQ(get_scroll_value(tk(), bar), 10);
  set_widget_visible(wi_, panel_, bar, false, false);
  // Both new numbers differ from the current 10 and 20, so an update of the hidden bar would show
  // in the range.
  set_scroll_bar_value(wi_, bar, 5, 50);
  EXPECT_EQ(tk().word(bar + 7), 20) << "a hidden scroll bar is left alone";
}

}  // namespace
}  // namespace hf::ui
