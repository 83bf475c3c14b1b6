// "Attach" and "Project" of the Graphics Environment panel: the text pieces
// (coordinate letters, 1P E13.6 values, the nearest equivalent angle, the
// PVPN line) and the command lines they compose on block and cylinder parts
// from a region picked in the computational window and a point, label or
// selection picked in the physical window.
#include <gtest/gtest.h>

#include <string>

#include "graphics/picture/window_labels.h"
#include "graphics/selection/object_selection_set.h"
#include "region_pick_fixture.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/mouse/polygon_surface_points.h"
#include "ui/picking/attach_project_commands.h"
#include "ui/picking/region_selection.h"

namespace hf::ui {
namespace {

TEST(AttachText, CoordinateLettersAndValues) {
  struct letters_case {
    bool x, y, z;
    const char* letters;
    int32_t count;
  };
  const letters_case cases[] = {{false, true, false, "y ", 1},
                                {true, false, true, "xz ", 2},
                                {false, false, false, "xyz ", 3},  // none on: all three
                                {true, true, true, "xyz ", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    const bool toggles[3] = {c.x, c.y, c.z};
    std::array<float, 3> values{};
    int32_t count = 0;
    EXPECT_EQ(coordinate_letter_field(toggles, {1, 0.25f, -3}, values, count), c.letters);
    EXPECT_EQ(count, c.count);
  }
  const float quarter[] = {0.25f};
  EXPECT_EQ(attach_value_text(quarter), "2.500000E-01 ");
  const float three[] = {1.0f, -2.5f, 0.0f};
  EXPECT_EQ(attach_value_text(three), "1.000000E+00 -2.500000E+00 0.000000E+00 ");
}

TEST(AttachText, NearestEquivalentAngle) {
  const struct {
    float theta, reference, expected;
  } cases[] = {
      {10, 350, 370},  {350, 10, -10}, {190, 0, -170}, {180, 0, 180},
      {-180, 0, 180},  {725, 0, 5},    {0, 720, 720},  {-350, 350, 370},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.theta << " from " << c.reference);
    EXPECT_FLOAT_EQ(nearest_equivalent_angle(c.theta, c.reference), c.expected);
  }
}

TEST(AttachText, ViewpointNodeNumbersInFull) {
  EXPECT_EQ(viewpoint_node_text(1, 2, 12, {0.25f, -1.0f, 0.0f}),
            "PVPN 1.2.12 XYZ 0.250000E+00 -0.100000E+01 0.000000E+00");
  EXPECT_EQ(viewpoint_node_text(123456, 7, 3, {1.5e-7f, 99999.9f, -7.0f}),
            "PVPN 123456.7.3 XYZ 0.150000E-06 0.999999E+05 -0.700000E+01");
}

class AttachProject : public test_support::RegionPickTest {
 protected:
  void SetUp() override {
    RegionPickTest::SetUp();
    g_->current_picture_window = 1;
    wi_.mouse_actions.part_index_counts = [this] { return cc_->part->space.reduced_index_counts; };
    wi_.mouse_actions.query_graphics_option = [this](int32_t code) -> int32_t {
      if (code >= 87 && code <= 89) return toggles_[static_cast<std::size_t>(code - 87)] ? code : 0;
      if (code == 50) return viewpoint_choice_ ? 50 : 0;  // "F5 Selects Pt." "VP Surf. Pt."
      return 0;
    };
  }
  // A pending picked point shown in the readout.
  void pick_point(float x, float y, float z) {
    show_point_coordinates(wi_, x, y, z, 1, 0);
    graphics::current_window_labels(*g_)->highlight = -1;
  }
  void select_objects(graphics::selection_kind kind, std::initializer_list<int64_t> members) {
    graphics::object_selection& s = g_->selection;
    graphics::zero_selection_bits(s);
    s.kind = static_cast<int32_t>(kind);
    graphics::set_selection_bit(s, 0, true);
    for (const int64_t m : members) graphics::set_selection_bit(s, m, true);
  }
  std::string take_queued() {
    std::string q = queued();
    wi_.queue.text.clear();
    wi_.queue.text_end = 0;
    return q;
  }

  std::array<bool, 3> toggles_{true, true, true};
  bool viewpoint_choice_ = false;
};

TEST_F(AttachProject, ViewpointNodeAtThePickedPoint) {
  viewpoint_choice_ = true;
  pick_point(0.25f, 0.0f, 5.0f);
  attach_action_command(pc_);  // no viewpoint node chosen with F5
  EXPECT_EQ(take_queued(), "");
  EXPECT_EQ(beeps_, 0);  // the system's alert, not the warning beep
  int32_t s = 3, p = 1, c = 12;
  remember_surface_point(wi_, s, p, c);
  attach_action_command(pc_);
  EXPECT_EQ(take_queued(), "PVPN 3.1.12 XYZ 0.250000E+00 0.000000E+00 0.500000E+01\n");
  graphics::current_window_labels(*g_)->highlight = 0;
  attach_action_command(pc_);  // nothing picked
  EXPECT_EQ(take_queued(), "");
}

constexpr const char* attach_brick = "block 1 2; 1 2; 1 2; 0 1; 0 1; 0 1;";

TEST_F(AttachProject, PointLabelAndSelectionCommands) {
  run_steps({attach_brick}, {[&] {
              select_index_box(pc_, {2, 2, 2}, {2, 2, 2});
              toggles_ = {false, true, false};
              pick_point(0.5f, 0.25f, 7.0f);
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "pb 2 2 2 2 2 2 y 2.500000E-01 \n");

              // One selected member of a kind that names no target.
              graphics::current_window_labels(*g_)->highlight = 0;
              select_objects(graphics::selection_kind::parts, {3});
              const int beeps = beeps_;
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "");
              EXPECT_EQ(beeps_, beeps + 1);

              // Edge 2 of surface 3 needs a region of one edge or one point.
              select_objects(graphics::selection_kind::curves, {4});
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "curs 2 2 2 2 2 2 4\n");
              // Running edge 10 is edge 2 of surface 3 (four edges a surface).
              surface_edge_source& edges = wi_.panel_actions.surface_edges.source;
              edges.surface_count = [] { return 3; };
              edges.edge_count = [](int32_t) { return 4; };
              select_objects(graphics::selection_kind::surface_edges, {10});
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "edge 2 2 2 2 2 2 3.2\n");

              select_index_box(pc_, {1, 1, 1}, {2, 1, 1});
              select_objects(graphics::selection_kind::surfaces, {7});
              attach_action_command(pc_);  // an edge is no face
              EXPECT_EQ(take_queued(), "");

              select_index_box(pc_, {1, 1, 2}, {2, 2, 2});  // the top face
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "patch 1 1 2 2 2 2 7\n");
              project_action_command(pc_);
              const std::string sfi = take_queued();
              EXPECT_EQ(sfi.rfind("sfi", 0), 0u) << sfi;
              EXPECT_NE(sfi.find(" sd 7\n"), std::string::npos) << sfi;
              select_objects(graphics::selection_kind::surfaces, {7, 9});
              project_action_command(pc_);
              EXPECT_EQ(take_queued(), "");  // " Error : Too Many Surfaces Selected."
              return std::vector<std::string>{};
            }});
}

TEST_F(AttachProject, LabelsNameTheTarget) {
  run_steps({"block 1 2 3; 1 2; 1 2; 0 1 2; 0 1; 0 1;"}, {[&] {
              const auto highlight_label = [&](std::string_view text, graphics::label_kind kind) {
                graphics::window_label_store* labels = graphics::current_window_labels(*g_);
                const bool stored = graphics::store_window_label(*g_, 0.5f, 0.5f, text, 0, kind);
                EXPECT_TRUE(stored);
                labels->highlight = labels->count;
              };
              highlight_label("4", graphics::label_kind::curve);
              select_index_box(pc_, {1, 1, 1}, {3, 1, 1});
              current_ruler_selection(wi_).set_position(1, 2, 1);  // and j = 2: two lines
              int beeps = beeps_;
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "");
              EXPECT_EQ(beeps_, beeps + 1);
              select_index_box(pc_, {2, 1, 1}, {3, 1, 1});  // one edge
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "curs 2 1 1 3 1 1 4\n");
              // A point label: "pbs" with the letters of the toggles.
              highlight_label("7.3", graphics::label_kind::curve_point);
              select_index_box(pc_, {2, 2, 2}, {2, 2, 2});
              toggles_ = {true, false, true};
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "pbs 2 2 2 2 2 2 xz 7.3\n");
              // Only a surface label can be a projection's target.
              beeps = beeps_;
              project_action_command(pc_);
              EXPECT_EQ(take_queued(), "");
              EXPECT_EQ(beeps_, beeps + 1);
              highlight_label("12", graphics::label_kind::surface);
              select_index_box(pc_, {1, 1, 2}, {3, 2, 2});
              project_action_command(pc_);
              const std::string sfi = take_queued();
              EXPECT_EQ(sfi.rfind("sfi", 0), 0u) << sfi;
              EXPECT_NE(sfi.find(" sd 12\n"), std::string::npos) << sfi;
              return std::vector<std::string>{};
            }});
}

TEST_F(AttachProject, CylindricalPointTakesNearestTurn) {
  run_steps({"cylinder 1 2; 1 2; 1 2; 1 2; 340 350; 0 1;"}, {[&] {
              EXPECT_EQ(part_coordinate_kind(pc_), 2);
              EXPECT_FLOAT_EQ(node_at(2, 2, 2)[1], 350.0f);
              select_index_box(pc_, {2, 2, 2}, {2, 2, 2});
              const float t = 10.0f * 3.14159265f / 180.0f;
              pick_point(2.0f * std::cos(t), 2.0f * std::sin(t), 0.5f);
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "pb 2 2 2 2 2 2 xyz 2.000000E+00 3.700000E+02 5.000000E-01 \n");
              // A region of two nodes: the reference is the centre of their
              // box, theta 345, and 10 still turns into 370.
              select_index_box(pc_, {2, 1, 2}, {2, 2, 2});
              pick_point(2.0f * std::cos(t), 2.0f * std::sin(t), 0.5f);
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "pb 2 1 2 2 2 2 xyz 2.000000E+00 3.700000E+02 5.000000E-01 \n");
              select_index_box(pc_, {2, 2, 2}, {2, 2, 2});
              // A point on the axis takes the reference angle.
              pick_point(0.0f, 0.0f, 0.5f);
              attach_action_command(pc_);
              EXPECT_EQ(take_queued(), "pb 2 2 2 2 2 2 xyz 0.000000E+00 3.500000E+02 5.000000E-01 \n");
              return std::vector<std::string>{};
            }});
}

}  // namespace
}  // namespace hf::ui
