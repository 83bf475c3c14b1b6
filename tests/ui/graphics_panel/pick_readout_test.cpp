// The pick readout and ID fields on the open panel: the field texts, the
// centred and cut readout, a clear that blanks the readout, the point given
// back in Cartesian form; and, without the panel, the stored settings.
#include "ui/graphics_panel/pick_readout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "open_panel_fixture.h"
#include "ui/graphics_panel/graphics_panel_events.h"

namespace hf::ui {
namespace {

namespace pc = panel_code;

class PickReadout : public test_support::OpenPanelTest {
 protected:
  int32_t width() const { return wi_.graphics_panel.option_widgets[readout_width_word]; }
};

TEST_F(PickReadout, IdFieldsShowThePickedIdentifiers) {
  struct id_case {
    int32_t field, a, b, c;
    std::string text;
  };
  const id_case cases[] = {
      {pc::edge_field, 12, 7, 0, "12.7"},     {pc::edge_field, 12, 250, 0, "12.250"},
      {pc::edge_field, 12, 1500, 0, "12.1500"}, {pc::node_field, 5, 0, 0, "5"},
      {pc::node_field, 5, 3, 0, "5.3"},       {pc::node_field, 5, 3, 9, "5 3 9"},
      {pc::vertex_field, 1, 2, 3, "1 2 3"},   {pc::vertex_field, 101, 22, 3, "101 22 3"},
      {pc::curve_field, 42, 0, 0, "42"},      {pc::point_field, 8, 0, 0, "8"},
  };
  for (const id_case& c : cases) {
    SCOPED_TRACE(c.text);
    show_picked_id(wi_, c.field, c.a, c.b, c.c);
    EXPECT_EQ(widget_text(c.field), c.text);
  }
  int32_t offered = 0;
  wi_.panel_actions.hooks.offer_surface_to_point_list = [&offered](int32_t s) { offered = s; };
  show_picked_id(wi_, pc::surface_field, 17, 0, 0);
  EXPECT_EQ(widget_text(pc::surface_field), "17");
  EXPECT_EQ(offered, 17);
  const std::string label = widget_text(pc::label_field);
  show_picked_id(wi_, pc::label_field, 3, 0, 0);  // the Label field shows nothing
  EXPECT_EQ(widget_text(pc::label_field), label);
  show_id_field_text(wi_, pc::node_field, "Many");
  EXPECT_EQ(widget_text(pc::node_field), "Many");
  show_id_field_text(wi_, pc::pick_readout, "None");  // not an ID field
  EXPECT_NE(widget_text(pc::pick_readout), "None");
}

// The node and region picks of one phase are index triples or node numbers
// that mean nothing in the next: the phase change empties their ID fields,
// and leaves the geometry picks.
TEST_F(PickReadout, PhaseChangeEmptiesTheNodeAndRegionFields) {
  show_picked_id(wi_, pc::node_field, 5, 5, 5);
  show_picked_id(wi_, pc::vertex_field, 1, 2, 3);
  show_picked_id(wi_, pc::curve_field, 42, 0, 0);
  ASSERT_EQ(widget_text(pc::node_field), "5 5 5");
  enter_merge_phase();
  EXPECT_EQ(widget_text(pc::node_field), "");
  EXPECT_EQ(widget_text(pc::vertex_field), "");
  EXPECT_EQ(widget_text(pc::curve_field), "42");
  show_picked_id(wi_, pc::node_field, 17, 0, 0);
  wi_.interface_phase_word = 3;
  set_panel_phase_states(wi_, 3);
  EXPECT_EQ(widget_text(pc::node_field), "");
}

TEST_F(PickReadout, TheReadoutCentresCutsAndClearsItsText) {
  ASSERT_GT(width(), 35);
  // Each coordinate in its shortest decimal that reads back: nothing of a
  // large value is dropped, and a 1.2 shows no single-precision tail.
  const struct {
    float x, y, z;
    std::string text;
  } points[] = {{-12.5F, -1.125F, 100.75F, "-12.5,-1.125,100.75"},
                {0.0F, 1.2F, 3.0F, "0,1.2,3"},
                {-0.0F, 123456.79F, 1.0e-7F, "0,123456.79,1e-07"},
                {-1234567.9F, 0.1F, 98765.43F, "-1234567.9,0.1,98765.43"}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.text);
    float x = p.x, y = p.y, z = p.z;
    show_point_coordinates(wi_, x, y, z, 1, 0);
    EXPECT_EQ(wi_.panel_actions.readout.text, p.text);
    const std::string shown = widget_text(pc::pick_readout);
    ASSERT_EQ(static_cast<int32_t>(shown.size()), width());
    EXPECT_EQ(shown.find(p.text), static_cast<std::size_t>((width() - static_cast<int32_t>(p.text.size()) + 1) / 2));
    // The three read back as the point.
    const std::size_t a = p.text.find(','), b = p.text.find(',', a + 1);
    EXPECT_EQ(std::stof(p.text.substr(0, a)), p.x);
    EXPECT_EQ(std::stof(p.text.substr(a + 1, b - a - 1)), p.y);
    EXPECT_EQ(std::stof(p.text.substr(b + 1)), p.z);
  }
  float x = 1, y = 2, z = 3;

  const std::string long_text(60, 'q');
  show_pick_readout(wi_, long_text, 60);
  EXPECT_EQ(wi_.panel_actions.readout.length, pick_readout_chars);  // stored cut to 48
  // A message is cut to the readout's width, without the coordinates' margin.
  ASSERT_LT(width(), 50);
  const auto w = static_cast<std::size_t>(width());
  EXPECT_EQ(widget_text(pc::pick_readout), std::string(w, 'q'));
  // One as wide as the readout shows whole, also when shown again.
  const std::string message = "Choose A Surface, Curve, or Edge" + std::string(w - 32, '!');
  show_pick_readout(wi_, message, static_cast<int32_t>(w));
  EXPECT_EQ(widget_text(pc::pick_readout), message);
  show_pick_readout(wi_, "", -1);
  EXPECT_EQ(widget_text(pc::pick_readout), message);
  // A point wider than the readout keeps a blank at either end, shown again
  // too; the next message has none.
  x = -1.2345679e-38F, y = -9.8765432e+37F, z = -1.1111111e-37F;
  show_point_coordinates(wi_, x, y, z, 1, 0);
  const std::string point = wi_.panel_actions.readout.text;
  ASSERT_GT(point.size(), w);
  EXPECT_EQ(widget_text(pc::pick_readout), " " + point.substr(0, w - 2) + " ");
  show_pick_readout(wi_, "", -1);
  EXPECT_EQ(widget_text(pc::pick_readout), " " + point.substr(0, w - 2) + " ");
  show_pick_readout(wi_, message, static_cast<int32_t>(w));
  EXPECT_EQ(widget_text(pc::pick_readout), message);

  // A clear is drawn blank at once; showing the stored text again then
  // draws nothing.
  show_point_coordinates(wi_, x, y, z, 0, 0);
  EXPECT_EQ(widget_text(pc::pick_readout), std::string(static_cast<std::size_t>(width()), ' '));
  show_pick_readout(wi_, "", -1);
  EXPECT_EQ(widget_text(pc::pick_readout), std::string(static_cast<std::size_t>(width()), ' '));
  EXPECT_EQ(wi_.panel_actions.readout.length, 0);
}

TEST(PickReadoutLine, CentresTruncatingTheHalfAMarginForCoordinatesOnly) {
  const struct {
    std::string_view text;
    int32_t width;
    bool margin;
    std::string line;
  } cases[] = {
      {"ab", 7, true, "   ab  "},    {"abc", 7, true, "  abc  "},   {"abc", 5, true, " abc "},
      {"abcdefgh", 5, true, " abc "}, {"abcde", 5, true, " abc "},   {"ab", 7, false, "   ab  "},
      {"abc", 5, false, " abc "},    {"abcd", 5, false, " abcd"},   {"abcde", 5, false, "abcde"},
      {"abcdefgh", 5, false, "abcde"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.margin ? " with a margin" : ""));
    EXPECT_EQ(pick_readout_line(c.text, c.width, c.margin), c.line);
  }
}

TEST(PickReadoutWithoutPanel, StoresThePointTargetAndAutodraw) {
  window_interface wi;
  float x = 2, y = 90, z = 5;
  show_point_coordinates(wi, x, y, z, 1, polar_point_kind);
  show_picked_id(wi, panel_code::curve_field, 3, 0, 0);  // no panel: nothing
  float rx = 0, ry = 0, rz = 0;
  show_point_coordinates(wi, rx, ry, rz, -1, 0);
  EXPECT_NEAR(rx, 0.0f, 1e-5f);
  EXPECT_NEAR(ry, 2.0f, 1e-5f);
  EXPECT_EQ(rz, 5.0f);
  show_point_coordinates(wi, rx, ry, rz, -1, 1);
  EXPECT_EQ(rx, 2.0f);
  EXPECT_EQ(ry, 90.0f);
  show_pick_readout(wi, "Project to Curve 4", 18);
  EXPECT_EQ(wi.panel_actions.readout.text, "Project to Curve 4");

  int32_t number = 12, second = 3, kind = target_surface_edge;
  keep_projection_target(wi, number, second, kind, 1);
  number = second = kind = 0;
  keep_projection_target(wi, number, second, kind, -1);
  EXPECT_EQ(number * 100 + second * 10 + kind, 1233);
  keep_projection_target(wi, number, second, kind, 0);
  keep_projection_target(wi, number, second, kind, -1);
  EXPECT_EQ(number + second + kind, 0);

  int32_t run_setting = 0;  // the run's autodraw setting
  wi.panel_actions.readout.autodraw_word = &run_setting;
  set_autodraw(wi, 7);
  EXPECT_EQ(run_setting, 1);
  EXPECT_TRUE(is_autodraw_on(wi));
  int32_t value = 0;
  autodraw_flag_value(wi, value);
  EXPECT_FALSE(is_autodraw_on(wi));
  value = -1;
  autodraw_flag_value(wi, value);
  EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace hf::ui
