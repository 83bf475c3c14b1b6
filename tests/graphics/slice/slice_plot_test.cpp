// The plot of the 2D slice window: tick choice and labels, the value and
// read-out texts, and showing columns: a full redraw for a new or reset
// surface, a new curve on the same axes for another column, and the ranges
// that fall back to the grid's own where the reference surface has no block.
#include "graphics/slice/slice_plot.h"

#include <gtest/gtest.h>

#include <limits>

#include "graphics/slice/slice_cursor.h"
#include "slice/slice_fixture.h"

namespace hf::graphics::slice_test {
namespace {

struct ticks_case {
  float a, b;
  int32_t nmax;
  int32_t first, last;
  float step;
  int32_t digits, exponent;
};
constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();
const ticks_case ticks_cases[] = {
    {0, 1500, 10, -1, 8, 200, 2, 3},  // axis -200 .. 1600
    {1500, 0, 10, -1, 8, 200, 2, 3},  // either order
    {0, 50, 10, -1, 5, 10, 1, 1},     // axis -10 .. 50
    {5, 5, 10, 0, 2, 5, 7, 1},        // one value: 0 .. 10
    {0, 0, 10, -1, 1, 1, 2, 0},       // -1 .. 1
    {-5, -5, 10, -2, 0, 5, 7, 1},     // -10 .. 0
    {0, 50, 1, -1, 1, 1, 2, 0},       // no room for two ticks: as a range 0 at 0
    {nan_value, 3, 10, -1, 1, 1, 2, 0},  // no number: the axis -1 .. 1
    {0, 2.5f, 2, -1, 1, 2.5f, 2, 0},  // a step of 2.5 takes one more digit
};

TEST(SliceAxisTicks, TableOfRanges) {
  for (const ticks_case& c : ticks_cases) {
    SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b << " at most " << c.nmax);
    const axis_ticks t = nice_axis_ticks(c.a, c.b, c.nmax);
    EXPECT_EQ(t.first, c.first);
    EXPECT_EQ(t.last, c.last);
    EXPECT_FLOAT_EQ(t.step, c.step);
    EXPECT_EQ(t.digits, c.digits);
    EXPECT_EQ(t.exponent, c.exponent);
  }
}

TEST(SliceAxisTicks, LabelsOfTheTwoTestedAxes) {
  const axis_ticks wide = nice_axis_ticks(0, 1500, 10);
  const tick_label_form wf = tick_label_form_of(wide);
  EXPECT_EQ(wf.decimals, 1);
  EXPECT_EQ(wf.exponent, 3);  // the scale label "(x10 )" raised 3
  EXPECT_EQ(tick_label_field(wide, wf, -1), "-0.2");
  EXPECT_EQ(tick_label_field(wide, wf, 0), " 0.0");
  EXPECT_EQ(tick_label_field(wide, wf, 8), " 1.6");
  EXPECT_EQ(horizontal_tick_label(" 1.6"), " 1.6");
  EXPECT_EQ(horizontal_tick_label("-0.2"), "-0.2");
  EXPECT_EQ(horizontal_tick_label("   12."), " 12.");

  const axis_ticks narrow = nice_axis_ticks(0, 50, 10);
  const tick_label_form nf = tick_label_form_of(narrow);
  EXPECT_EQ(nf.decimals, 0);
  EXPECT_EQ(nf.exponent, 1);
  EXPECT_EQ(tick_label_field(narrow, nf, -1), "-1.");
  EXPECT_EQ(tick_label_field(narrow, nf, 5), " 5.");

  // An exponent below the digits labels the values unscaled: (unity).
  const axis_ticks t{0, 10, 2.5f, 3, 1};
  const tick_label_form f = tick_label_form_of(t);
  EXPECT_EQ(f.exponent, 0);
  EXPECT_EQ(f.decimals, 1);
  EXPECT_EQ(tick_label_field(t, f, 10), " 25.0");
}

TEST(SliceTexts, ValueAndReadout) {
  EXPECT_EQ(format_slice_value(45.0f), "  45.000    ");
  EXPECT_EQ(format_slice_value(270.0f), "  270.00    ");
  EXPECT_EQ(format_slice_value(0.5f), " 0.50000    ");
  EXPECT_EQ(format_slice_value(-123456.7f), "-1.23457E+05");
  EXPECT_EQ(format_slice_value(0.05f), " 5.00000E-02");
  for (float v : {45.0f, -123456.7f, 0.0f, 99999.99f}) EXPECT_EQ(format_slice_value(v).size(), 12u) << v;

  const std::string r = slice_readout_text(1500.0f, -2.5f);
  EXPECT_EQ(r.find(' '), std::string::npos);
  EXPECT_EQ(r.front(), '(');
  EXPECT_EQ(r.back(), ')');
  EXPECT_EQ(r, "(1500.0,-2.5)");
}

TEST_F(SliceWindowTest, FirstShowingOpensTheWindowAndDrawsTheAxes) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 2);
  ASSERT_NE(w_->state.kind, 0);
  const slice_window_state& st = w_->state;
  EXPECT_EQ(st.shown_surface, 1);
  EXPECT_EQ(st.shown_column, 2);
  EXPECT_EQ(st.title, "Angle = ");
  EXPECT_FLOAT_EQ(st.horizontal_low, -200.0f);  // whole ticks of 0 .. 1500
  EXPECT_FLOAT_EQ(st.horizontal_high, 1600.0f);
  EXPECT_LE(st.vertical_low, 0.0f);  // whole ticks around 0 .. 50
  EXPECT_GE(st.vertical_high, 50.0f);
  EXPECT_LT(st.vertical_high, 60.0f);
  EXPECT_GT(st.plot_width, 100.0f);
  EXPECT_EQ(parameters(1).real(16), 1.0f);
  const int id = slice_id();
  EXPECT_GT(count_colour(id, 0xff0000u), 400);  // the frame and ticks
  EXPECT_GT(count_colour(id, 0xffffffu), 50);   // the curve, title and labels

  // Another column: the axes stay, the old curve goes.
  const std::vector<uint32_t> before = pixels_of(id);
  show_slice(c, 1, 3);
  EXPECT_EQ(st.shown_column, 3);
  EXPECT_FLOAT_EQ(st.horizontal_low, -200.0f);
  const std::vector<uint32_t> after = pixels_of(id);
  int red_lost = 0;
  for (std::size_t k = 0; k < before.size(); ++k) red_lost += before[k] == 0xff0000u && after[k] != 0xff0000u;
  EXPECT_LT(red_lost, 10);  // only where the old curve crossed a tick
  EXPECT_NE(before, after);

  // A column out of range beeps and changes nothing.
  show_slice(c, 1, 5);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(st.shown_column, 3);
  EXPECT_EQ(pixels_of(id), after);
}

TEST_F(SliceWindowTest, AResetShownFlagRedrawsTheWholeWindow) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 1, 1);
  EXPECT_EQ(slice_cursor(c, 3), 3);
  parameters(1).set_real(16, 0.0f);  // the surface was defined anew
  show_slice(c, 1, 1);
  EXPECT_EQ(slice_cursor(c, slice_cursor_query), 0);  // forgotten by the full redraw
  EXPECT_EQ(parameters(1).real(16), 1.0f);
}

TEST_F(SliceWindowTest, VerticalRangeOfAMissingReferenceIsTheGridsOwn) {
  grid_layout layout = quarter_grid();
  layout.reference = 7;  // no such surface
  layout.z_low = 0, layout.z_high = 1500;
  add_grid(1, layout);
  layout.reference = 1;  // the first grid: its block gives the range
  layout.z_low = 0, layout.z_high = 50;
  add_grid(2, layout);
  slice_call c = call();
  show_slice(c, 1, 1);
  const float high = w_->state.vertical_high;
  EXPECT_GE(high, 1500.0f);
  EXPECT_LT(high, 1700.0f);
  show_slice(c, 2, 1);  // its own block says 0 .. 50
  EXPECT_EQ(w_->state.shown_surface, 2);
  EXPECT_FLOAT_EQ(w_->state.vertical_high, high);
}

TEST_F(SliceWindowTest, TheGreenStretchIsKeptInsideTheColumn) {
  grid_layout layout = quarter_grid();
  layout.first_point = 2, layout.last_point = 50;  // past the 5 points
  add_grid(1, layout);
  slice_call c = call();
  show_slice(c, 1, 1);
  EXPECT_GT(count_colour(slice_id(), 0x00ff00u), 20);
  // A first point of 0 shows no stretch.
  parameters(1).set_real(6, 0.0f);
  parameters(1).set_real(16, 0.0f);
  show_slice(c, 1, 2);
  EXPECT_EQ(count_colour(slice_id(), 0x00ff00u), 0);
}

TEST_F(SliceWindowTest, NothingForAMissingGrid) {
  add_grid(1, quarter_grid());
  slice_call c = call();
  show_slice(c, 3, 1);  // no such surface: the window opens, nothing is shown
  EXPECT_NE(w_->state.kind, 0);
  EXPECT_EQ(w_->state.shown_surface, 0);
  EXPECT_EQ(beeps_, 0);
  // A block whose point count reaches past the surface index is no grid.
  ws_.array(run::ws_slot::surface_index)[0] = geometry::word_of(1.0e6f);
  show_slice(c, 1, 1);
  EXPECT_EQ(w_->state.shown_surface, 0);
  slice_grid grid;
  EXPECT_FALSE(bind_slice_grid(ws_, surface_count_, 1, false, grid));
}

TEST_F(SliceWindowTest, NothingOutsideTheMergePhase) {
  add_grid(1, quarter_grid());
  phase_ = 3;
  slice_call c = call();
  show_slice(c, 1, 1);
  EXPECT_EQ(w_->state.kind, 0);
  EXPECT_EQ(open_slice_window(c, 1), 0);
}

}  // namespace
}  // namespace hf::graphics::slice_test
