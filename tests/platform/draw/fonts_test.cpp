/*
 * Exercises the program font, made from the Font line of the options file, from a default size or
 * from the font dialogue, and then how windows use it. Where a size depends on the display, the
 * expected value is measured there too instead of being written as a constant. The font under test
 * lives in module state that reset_font_state clears, while measured heights and widths are cached
 * in the window records. The queries read the record that is current, so a test about another
 * window must switch to it first.
 */
#include "platform/draw/fonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../temp_folder.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/window/window_record.h"

namespace hf::platform::draw {
namespace {

std::string captured_stdout() {
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

std::intptr_t default_window_procedure(display::window_handle w, std::uint32_t m, std::uintptr_t wp,
                              std::intptr_t lp) {
  return display::def_window_proc(w, m, wp, lp);
}

// HOME points at a folder of the test (for the options file); the headless
// display holds the main window (slot 0) and two graphics windows (slots 1
// and 2), each with its own context; slot 1 is current.
class Fonts : public ::testing::Test {
 protected:
  // The order matters: HOME is redirected before font code can read the options, the class is
  // registered before create_window names it, and the records are reset before handles are stored
  // in them.
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) saved_home_ = home, had_home_ = true;
    ::setenv("HOME", home_.path().c_str(), 1);

    ASSERT_TRUE(display::open_display({}));
    display::script::clear();
    window::reset_window_state();
    reset_font_state();
    display::window_class cls;
    cls.name = "font test";
    // r.dc is fetched once below and used through the whole test, so a font selected into it has
    // to stay selected; a private context gives that.
    cls.style = display::cs::own_dc;
    cls.procedure = default_window_procedure;
    ASSERT_TRUE(display::register_window_class(cls));
    for (int slot = 0; slot < 3; ++slot) {
      window::window_record& r = window::windows().table[slot];
      r.number = slot;
      r.handle = display::create_window("font test", "f", display::ws::popup, 0, 0, 200, 100, 0, 0);
      ASSERT_NE(r.handle, 0u);
      r.dc = display::get_dc(r.handle);
    }
    window::windows().current = &record(1);
  }

  void TearDown() override {
    if (had_home_)
      ::setenv("HOME", saved_home_.c_str(), 1);
    else
      ::unsetenv("HOME");
  }

  void write_options(const std::string& text) {
    std::filesystem::create_directories(home_.file(".hexforge"));
    home_.write(".hexforge/options", text);
  }

  static window::window_record& record(int slot) { return window::windows().table[slot]; }

  // Metrics of a font, measured in the spare context of slot 2.
  static display::text_metrics metrics_of(display::object_handle font) {
    display::text_metrics m;
    const display::object_handle before = display::select_object(record(2).dc, font);
    EXPECT_TRUE(display::get_text_metrics(record(2).dc, m));
    (void)display::select_object(record(2).dc, before);
    return m;
  }
  static display::text_metrics metrics_of(const display::logical_font& font) {
    return metrics_of(display::create_font(font));
  }

  testing::temp_folder home_;
  std::string saved_home_;
  bool had_home_ = false;
};

TEST_F(Fonts, RegistryValueForms) {
  struct font_case {
    const char* value;  // nullptr: no Font line
    int result;
    int height;  // of the font made (cell height), when made
  };
  const font_case cases[] = {
      {"\"Courier New\" 15 400 0", 1, 15},
      {"\"Courier New\" 15 700 1", 1, 15},
      {"\"Courier New\"  15 400 0", 1, 15},  // the integers are read as "%d" reads them
      {"\"Courier New\"15 400 0", 0, 0},     // a digit right after the closing quote
      {"\"Courier New\" 15 400", 0, 0},      // only two integers
      {"\"Courier New\" 15 x 0", 0, 0},
      {"Courier New 15 400 0", 0, 0},    // no opening quote
      {"\"Courier New 15 400 0", 0, 0},  // no closing quote
      {"\"Courier New\"", 0, 0},
      {"\"Courier New\" 99999999999 400 0", 0, 0},  // does not fit an integer
      {"\"A face name longer than thirty-one characters\" 17 400 0", 1, 17},
      {"", 0, 0},
      {nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(none)");
    // Without this reset, the font made by an earlier row would still be there when a failing row
    // expects handle 0.
    reset_font_state();
    write_options(c.value ? std::string("Font=") + c.value + "\n" : "MemoryLen=64\n");
    EXPECT_EQ(read_font_option(), c.result);
    if (c.result == 1) {
      ASSERT_NE(get_program_font(), 0u);
      EXPECT_EQ(metrics_of(get_program_font()).height, c.height);
    } else {
      EXPECT_EQ(get_program_font(), 0u);
    }
  }
}

TEST_F(Fonts, ValueLongerThanTheReadingBufferIsNotRead) {
  // The first 22 characters alone would parse, as in the first row of RegistryValueForms. With 240
  // spaces and the x the value has 263, and result 0 shows that it is not cut to its valid start;
  // the x keeps the spaces from being mere trailing blanks.
  write_options("Font=\"Courier New\" 15 400 0" + std::string(240, ' ') + "x\n");
  EXPECT_EQ(read_font_option(), 0);
}

TEST_F(Fonts, DefaultFontPixelsOrPoints) {
  // The point cases below depend on 96 pixels per inch: 12 points give 12 * 96 / 72 = 16 pixels.
  ASSERT_EQ(
      display::get_device_caps(display::get_dc(record(0).handle), display::caps::log_pixels_y), 96);
  display::logical_font thirteen_pixels;
  // The signs differ between the two interfaces: 13 pixels is a positive argument to
  // create_default_font but a negative height in logical_font, where a positive height is the cell
  // height.
  thirteen_pixels.height = -13;
  thirteen_pixels.weight = 700;
  thirteen_pixels.face_name = "Courier New";
  display::logical_font sixteen_pixels = thirteen_pixels;
  sixteen_pixels.height = -16;

  struct default_case {
    int n;
    display::logical_font same_as;
  };
  const default_case cases[] = {
      {13, thirteen_pixels},
      {-10, thirteen_pixels},  // 10 points at 96 per inch: 13.3 pixels
      {-12, sixteen_pixels},
      {16, sixteen_pixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    reset_font_state();
    ASSERT_EQ(create_default_font(c.n), 1);
    const display::text_metrics made = metrics_of(get_program_font());
    const display::text_metrics expected = metrics_of(c.same_as);
    EXPECT_EQ(made.height, expected.height);
    EXPECT_EQ(made.average_char_width, expected.average_char_width);
  }

  // A font that exists already stays.
  const display::object_handle existing = get_program_font();
  // The call still reports 1 although the size 40 is ignored, so 1 means that a font exists, not
  // that one was made.
  EXPECT_EQ(create_default_font(40), 1);
  EXPECT_EQ(get_program_font(), existing);
}

TEST_F(Fonts, FirstWindowTakesTheRegistryFontElseTheDefault) {
  write_options("Font=\"Courier New\" 21 400 0\n");
  // Stale measurements are planted so that the zeros below prove apply_window_font drops them;
  // get_char_height then measures anew and finds 21.
  record(1).char_height = 99;
  record(1).char_descent = 9;
  record(1).char_widths[0] = 5;
  apply_window_font(record(1));
  ASSERT_NE(get_program_font(), 0u);
  EXPECT_EQ(record(1).font, get_program_font());
  EXPECT_EQ(record(1).char_height, 0);
  EXPECT_EQ(record(1).char_descent, 0);
  EXPECT_EQ(record(1).char_widths[0], 0);
  EXPECT_EQ(get_char_height(), 21);

  // The font of height 21 has to go first, because a program font that exists is kept and the
  // default would not be made.
  reset_font_state();
  write_options("Font=broken\n");
  apply_window_font(record(1));
  EXPECT_EQ(get_char_height(), metrics_of(get_program_font()).height);
  display::logical_font thirteen;
  thirteen.height = -13;
  EXPECT_EQ(get_char_height(), metrics_of(thirteen).height);
}

TEST_F(Fonts, MetricsAndWidthsAreMeasuredOnceAndCached) {
  apply_window_font(record(1));
  display::text_metrics m;
  ASSERT_TRUE(display::get_text_metrics(record(1).dc, m));
  EXPECT_EQ(get_char_descent(), m.descent);
  EXPECT_EQ(get_char_height(), m.height);
  EXPECT_GT(m.height, 0);

  int widths[256] = {};
  ASSERT_TRUE(display::get_char_width32(record(1).dc, 0, 255, widths));
  EXPECT_EQ(get_text_width("abc", 3), widths['a'] + widths['b'] + widths['c']);
  EXPECT_EQ(get_text_width("abc", 2), widths['a'] + widths['b']);
  EXPECT_EQ(get_text_width("abc", 0), 0);
  EXPECT_EQ(get_text_width("abc", -4), 0);
  EXPECT_EQ(get_text_width("abc", 500), widths['a'] + widths['b'] + widths['c']);
  // Bytes above 0x7F must index as unsigned: 0xE9 is entry 233, while a signed char would give
  // -23.
  const std::string high_bytes = "\xE9\xFF";
  EXPECT_EQ(get_text_width(high_bytes, 2), widths[0xE9] + widths[0xFF]);

  // Character 0 counts at least 1 pixel: the table is marked as filled.
  EXPECT_EQ(record(1).char_widths[0], widths[0] == 0 ? 1 : widths[0]);
  // The explicit length is needed, as a view built from the bare literal would end at the null and
  // be empty.
  EXPECT_EQ(get_text_width(std::string_view("\0", 1), 1), record(1).char_widths[0]);

  // Later queries come from the record.
  record(1).char_height = 77;
  // The planted values are not real measurements, so getting them back shows that a nonzero height
  // and a nonzero entry 0 suppress a new query.
  record(1).char_widths['a'] = 1000;
  EXPECT_EQ(get_char_height(), 77);
  EXPECT_EQ(get_text_width("a", 1), 1000);
}

TEST_F(Fonts, WithoutCurrentWindowEverythingIsZero) {
  window::windows().current = nullptr;
  EXPECT_EQ(get_char_height(), 0);
  EXPECT_EQ(get_char_descent(), 0);
  EXPECT_EQ(get_text_width("abc", 3), 0);
}

TEST_F(Fonts, FailedWidthQueriesReportBothAndKeepTheTableEmpty) {
  // A default record has no open window behind it, so both width calls fail, one after the other.
  window::window_record unopened;
  window::windows().current = &unopened;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(get_text_width("abc", 3), 0);
  const std::string out = captured_stdout();
  EXPECT_EQ(out.rfind("Error: GetCharWidth32 failed (", 0), 0u) << out;
  EXPECT_NE(out.find(")\nError: GetCharWidth   failed ("), std::string::npos) << out;
  EXPECT_EQ(out.back(), '\n');
  // Entry 0 doubles as the filled mark, so leaving it 0 keeps the table from passing as measured.
  EXPECT_EQ(unopened.char_widths[0], 0);
}

TEST_F(Fonts, TextStyleIsTransparentAndBaselineAligned) {
  InitFontPrintStyle(record(1));
  // The setters return the previous value, so setting another mode reads back what
  // InitFontPrintStyle had chosen.
  EXPECT_EQ(display::set_bk_mode(record(1).dc, display::bk::opaque), display::bk::transparent);
  EXPECT_EQ(display::set_text_align(record(1).dc, 0),
            display::ta::left | display::ta::baseline | display::ta::no_update_cp);

  window::window_record unopened;
  ::testing::internal::CaptureStdout();
  InitFontPrintStyle(unopened);
  EXPECT_EQ(captured_stdout(),
            "Error: SetBkMode failed in InitFontPrintStyle\n"
            "Error: SetTextAllign failed in InitFontPrintStyle\n");
}

TEST_F(Fonts, ChosenFontGoesToEveryOpenWindow) {
  for (int slot = 0; slot < 3; ++slot) apply_window_font(record(slot));
  window::windows().current = &record(2);
  // Slots 2 and 1 get their old heights cached here, slot 0 does not; the new height must appear
  // in both situations.
  const int old_height = get_char_height();
  window::windows().current = &record(1);
  (void)get_char_height();

  display::logical_font chosen;
  chosen.height = -30;
  chosen.face_name = "Courier New";
  // The answer has to be queued before the call, as the headless dialogue takes it from the
  // script.
  display::script::choose_font_answer(chosen);
  choose_font();
  const display::object_handle font = get_program_font();
  const int new_height = metrics_of(chosen).height;
  // If both fonts had the same height, a stale cache would pass unnoticed in the loop.
  ASSERT_NE(new_height, old_height);
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(record(slot).font, font);
    window::windows().current = &record(slot);
    EXPECT_EQ(get_char_height(), new_height);
  }

  // A cancelled dialogue changes nothing.
  display::script::cancel_font_chooser();
  choose_font();
  EXPECT_EQ(get_program_font(), font);
  EXPECT_EQ(record(1).font, font);
}

TEST_F(Fonts, ConfirmedDialogueMakesTheChosenFont) {
  display::logical_font chosen;
  chosen.height = -24;
  chosen.face_name = "Courier New";
  display::script::choose_font_answer(chosen);
  const display::object_handle font = choose_font_dialog(0);
  ASSERT_NE(font, 0u);
  EXPECT_EQ(metrics_of(font).height, metrics_of(chosen).height);
  display::script::cancel_font_chooser();
  EXPECT_EQ(choose_font_dialog(0), 0u);
}

}  // namespace
}  // namespace hf::platform::draw
