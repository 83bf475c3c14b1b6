// The index-space node pick and the "Front View" drag on a block part run
// through the control phase.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "region_pick_fixture.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/surface_point_pick.h"

namespace hf::ui {
namespace {

// Runs a small part through the control phase and calls test steps while it is defined; the lines
// a step returns are run as commands before the next step, which is how a dragged node's "pb"
// command is checked for its effect. The steps set a view, turn model points into pixels and call
// the picks and drags directly, with the pointer events posted beforehand. Picks leave marks in
// the part's grid highlight, which later picks look at. This brick is the unit cube: node (i, j,
// k) lies at (i - 1, j - 1, k - 1), so the point {1, 0, 1} is node (2, 1, 2).
constexpr const char* index_pick_brick = "block 1 2; 1 2; 1 2; 0 1; 0 1; 0 1;";

class IndexNodePick : public test_support::RegionPickTest {
 protected:
  // Scales the view set last by f about the cube's centre.
  void scale_view(float f) {
    // The centre is stored already transformed, so it must grow by the same factor as the matrix;
    // otherwise it would belong to the old scale.
    for (float& m : g_->matrix.view_matrix) m *= f;
    for (float& c : g_->matrix.transformed_centre) c *= f;
  }
  index_pick_pane pane() { return physical_pick_pane(pc_, 1.0f, 1.0f); }
  // Clicks on the pixel of model point p. The result is 1 for a picked node, 0 when no node
  // qualifies and 2 when the lists already hold a pick; in the last two cases the tests expect the
  // indices 0, 0, 0.
  std::array<int32_t, 3> pick(const std::array<float, 3>& p, int32_t& result) {
    const auto px = pixel_of(p);
    int32_t i = 0, j = 0, k = 0;
    result = pick_index_node(pc_, px[0], px[1], pane(), i, j, k);
    return {i, j, k};
  }
  // Needed between two picks of one step, since a pick is refused while marks are set.
  void clear_lists() { cc_->part->grid_highlight = part::highlight_marks{}; }
};

TEST_F(IndexNodePick, NearestNodeOnASkewedViewIsMarkedOnce) {
  run_steps({index_pick_brick}, {[&] {
              show_every_edge();
              set_view(0.4f, 0.9f);
              int32_t result = -1;
              EXPECT_EQ(pick({1, 0, 1}, result), (std::array<int32_t, 3>{2, 1, 2}));
              EXPECT_EQ(result, 1);
              picked_index_lists lists{cc_->part->grid_highlight};
              // One mark for each direction: index 2 in i, 1 in j and 2 in k.
              EXPECT_EQ(lists.point(1, 2) + lists.point(2, 1) + lists.point(3, 2), 3);
              // A second click while the lists hold a pick does nothing.
              EXPECT_EQ(pick({0, 1, 0}, result), (std::array<int32_t, 3>{0, 0, 0}));
              EXPECT_EQ(result, 2);
              int32_t i = 0, j = 0, k = 0;
              // The node read back from the marks is still the first one, so the refused click has
              // changed nothing.
              EXPECT_EQ(single_picked_node(pc_, i, j, k), 1);
              EXPECT_EQ((std::array<int32_t, 3>{i, j, k}), (std::array<int32_t, 3>{2, 1, 2}));
              // Without shown edges no node is a candidate.
              clear_lists();
              const part::region_display_flags flags = part::part_region_display_flags(cc_->run.ws, *cc_->part);
              // The flags object is const, but its edges refer to the part's own storage, so this
              // fill hides the edges for the next pick.
              std::fill(flags.edges.begin(), flags.edges.end(), 0);
              EXPECT_EQ(pick({1, 0, 1}, result), (std::array<int32_t, 3>{0, 0, 0}));
              EXPECT_EQ(result, 0);
              return std::vector<std::string>{};
            }});
}

TEST_F(IndexNodePick, TheControlPhaseStartsWithEmptyLists) {
  // lists works on the part's own marks, not on a copy, so it sees them cleared by the run below.
  picked_index_lists lists{cc_->part->grid_highlight};
  lists.set_point(1, 2, 1);
  lists.set_interval(3, 1, 1);
  run_steps({}, {});
  EXPECT_FALSE(lists.any_set({3, 3, 3}));
}

TEST_F(IndexNodePick, NodesBeyondTheNearEndAreNeverPickedThoseBehindTheFarEndAre) {
  run_steps({index_pick_brick}, {[&] {
              show_every_edge();
              // Looking from below: z = 0 is nearest to the eye, and (1, 1, 0)
              // and (1, 1, 1) share a pixel. The tie keeps the first in k order.
              set_view(0.0f, static_cast<float>(M_PI));
              int32_t result = -1;
              EXPECT_EQ(pick({1, 1, 0}, result), (std::array<int32_t, 3>{2, 2, 1}));
              EXPECT_EQ(result, 1);
              // Three times larger, z = 0 lies beyond the ray's near end (depth
              // +0.5) and z = 1 behind its far end: the far node is picked.
              clear_lists();
              scale_view(6.0f);
              // The pixel is worked out again in the enlarged view, so the cursor is still on the
              // node and only the depth limits change the answer.
              EXPECT_EQ(pick({1, 1, 0}, result), (std::array<int32_t, 3>{2, 2, 2}));
              EXPECT_EQ(result, 1);
              return std::vector<std::string>{};
            }});
}

TEST_F(IndexNodePick, OnTheHiddenLinePictureOnlyNodesTheRasterShowsExactlyArePicked) {
  run_steps({index_pick_brick}, {[&] {
              show_every_edge();
              set_view(0.4f, 0.9f);
              part_pictures_->last_picture_kind_physical = 4;
              // Width and height differ, so mixing up columns and rows would lead to another cell.
              constexpr int32_t w = 100, h = 80;
              std::vector<int16_t> raster(static_cast<std::size_t>(w * h), 0);
              rendered_depth_pictures pictures;
              pictures.last_picture_kind_physical = 4;
              pictures.part_display = {raster, w, h, 1000.0f, -1.0f, false};
              // The raster is handed over anew at each call, so a cell changed between two picks
              // counts for the next one.
              wi_.mouse_actions.read_depth_pictures = [&] {
                pictures.part_display.depth = raster;
                return pictures;
              };
              // Only node (2, 1, 2) is what the raster shows at its cell.
              model_point p = node_at(2, 1, 2);
              int32_t behind = 0;
              const screen_point s = model_to_screen_point(pc_, p, 0, behind);
              // The column counts from 0 at the left: u = 0.255 gives trunc(26.5) - 1 = 25. The
              // row counts from the top while v grows upwards: v = 0.75 gives trunc(21) - 1 = 20.
              const auto column = static_cast<int32_t>(std::trunc(s.u * w + 1)) - 1;
              const auto row = static_cast<int32_t>(std::trunc((1 - s.v) * h + 1)) - 1;
              // The raster holds depth in steps of a thousandth above -1, so a depth of -0.5 is
              // stored as 500. The pick wants an exact match, so the value must be truncated the
              // same way here.
              const auto q = static_cast<int16_t>(std::trunc((s.depth + 1.0f) * 1000.0f));
              int16_t& cell = raster[static_cast<std::size_t>(row * w + column)];
              cell = q;
              int32_t result = -1;
              // The cursor on another node: the one visible node is the nearest.
              EXPECT_EQ(pick({0, 1, 0}, result), (std::array<int32_t, 3>{2, 1, 2}));
              EXPECT_EQ(result, 1);
              clear_lists();
              cell = static_cast<int16_t>(q + 1);  // one unit off: hidden
              EXPECT_EQ(pick({1, 0, 1}, result), (std::array<int32_t, 3>{0, 0, 0}));
              EXPECT_EQ(result, 0);
              return std::vector<std::string>{};
            }});
}

TEST_F(IndexNodePick, FrontViewDragWritesAPbCommandThatRunsAsTyped) {
  std::array<float, 3> target{};
  run_steps({index_pick_brick},
            {[&] {
               show_every_edge();
               set_view(0.4f, 0.9f);
               part_pictures_->last_picture_kind_physical = 4;  // the hidden-line picture
               surface_drag_points d;
               d.p0 = node_at(2, 2, 2);
               int32_t behind = 0;
               // The call gets a copy, so d.p0 keeps the node's point whatever happens to the
               // argument.
               model_point p0 = d.p0;
               const screen_point s = model_to_screen_point(pc_, p0, 0, behind);
               d.s0 = d.s = {s.u, s.v, s.depth};
               const index_pick_pane pn = pane();
               // a and b are the same point in pane coordinates, start and current position being
               // equal at the press.
               d.a = d.b = {pn.ax * s.u + pn.bx, pn.ay * s.v + pn.by};
               const auto start = pixel_of(d.p0);
               // The events must be waiting before the drag is called, because it follows the
               // pointer itself and returns only when it is over.
               move_to(start[0] + 40, start[1] - 30);
               release(start[0] + 40, start[1] - 30);
               int32_t status = -1;
               drag_node_on_surface(pc_, d, 2, 2, 2, pn, 0, status);
               EXPECT_EQ(status, 0);
               // After the drag s0 no longer holds the screen point set above but the coordinates
               // written into the command, which the next step compares with the node.
               target = d.s0;
               std::string text = queued();
               EXPECT_EQ(text.rfind("pb 2 2 2 2 2 2 xyz ", 0), 0u) << "[" << text << "] " << text.size();
               if (!text.empty() && text.back() == '\n') text.pop_back();
               // The queue is emptied because the command is run from the returned text.
               wi_.queue.text_end = 0;
               return std::vector<std::string>{text};
             },
             [&] {
               const std::array<float, 3> moved = node_at(2, 2, 2);
               // The tolerance grows with the value, as the coordinates have passed through
               // printed text: a target of 1 allows 2e-4.
               for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(moved[c], target[c], 1e-4f * (1 + std::abs(target[c])));
               return std::vector<std::string>{};
             }});
}

TEST_F(IndexNodePick, FrontViewDragOnACylinderTakesTheShortWayRoundTheCut) {
  // Angles 150 to 210 degrees: node (2, 2, 2) lies at 210 = -150 degrees.
  std::array<float, 3> written{};
  run_steps({"cylinder 1 2; 1 2; 1 2; 1 2; 150 210; 0 1;"},
            {[&] {
               show_every_edge();
               set_view(0.0f, 0.0f);  // looking down z: pixels follow x and y
               scale_view(0.4f);
               // Both centres are put at the origin, which places the cylinder's axis there
               // instead of the centre of the unit cube.
               g_->matrix.transformed_centre = {0, 0, 0};
               g_->matrix.centre = {0, 0, 0};
               part_pictures_->last_picture_kind_physical = 4;
               const float rad = static_cast<float>(M_PI / 180);
               surface_drag_points d;
               // The drag wants Cartesian coordinates while node_at gives the part's own (radius,
               // angle, z) here, so the point is computed: about (-1.73, -1, 1).
               d.p0 = {2 * std::cos(210 * rad), 2 * std::sin(210 * rad), 1};
               int32_t behind = 0;
               model_point p0 = d.p0;
               const screen_point s = model_to_screen_point(pc_, p0, 0, behind);
               d.s0 = d.s = {s.u, s.v, s.depth};
               const index_pick_pane pn = pane();
               d.a = d.b = {pn.ax * s.u + pn.bx, pn.ay * s.v + pn.by};
               // The pointer goes to 170 degrees and crosses the cut at 180. Taken from -150 to
               // 170 the plain difference is +320; less a full turn it is -40, and 210 - 40 = 170.
               const auto to = pixel_of({2 * std::cos(170 * rad), 2 * std::sin(170 * rad), 1});
               move_to(to[0], to[1]);
               release(to[0], to[1]);
               int32_t status = -1;
               drag_node_on_surface(pc_, d, 2, 2, 2, pn, 0, status);
               EXPECT_EQ(status, 0);
               written = d.s0;
               std::string text = queued();
               if (!text.empty() && text.back() == '\n') text.pop_back();
               wi_.queue.text_end = 0;
               return std::vector<std::string>{text};
             },
             [&] {
               // The stored angle moved by -40 degrees, not by +320.
               EXPECT_NEAR(written[1], 170.0f, 1.0f);
               // The angle may be off by a degree and the radius by 0.02 because the pointer stops
               // on whole pixels.
               EXPECT_NEAR(written[0], 2.0f, 0.02f);
               EXPECT_NEAR(node_at(2, 2, 2)[1], written[1], 1e-3f);
               return std::vector<std::string>{};
             }});
}

TEST_F(IndexNodePick, SurfacePointPickTakesTheRasterDepthUnderTheCursor) {
  set_view(0.4f, 0.9f);
  constexpr int32_t w = 40, h = 40;
  std::vector<int16_t> raster(static_cast<std::size_t>(w * h), 0);  // all background
  // Row 20, column 10 is the only cell that is not background.
  raster[static_cast<std::size_t>(20 * w + 10)] = 500;
  rendered_depth_pictures pictures;
  pictures.last_picture_kind_physical = 4;
  pictures.part_display = {raster, w, h, 1000.0f, -1.0f, false};
  wi_.mouse_actions.read_depth_pictures = [&] { return pictures; };
  int erased = 0;
  wi_.mouse_actions.erase_window_highlight = [&] { ++erased; };
  // Called with -1, show_point_coordinates hands back the coordinates shown last through its
  // arguments.
  const auto readout = [&] {
    float x = 0, y = 0, z = 0;
    show_point_coordinates(wi_, x, y, z, -1, 1);
    return model_point{x, y, z};
  };
  struct click {
    float u, v, depth;  // the view point, and the depth the raster gives there
  };
  // Column 10, row 20 holds 500: depth -1 + 0.5; elsewhere the background
  // depth -1. u = 0 (the pane's edge) is still inside the view.
  for (const click& c : {click{10.5f / w, 1 - 20.5f / h, -0.5f}, click{0.7f, 0.3f, -1.0f}, click{0.0f, 0.5f, -1.0f}}) {
    const int32_t px = static_cast<int32_t>(pane_offset + pane_size * c.u);
    const int32_t py = static_cast<int32_t>(pane_offset + pane_size * c.v);
    pick_surface_point_at_cursor(pc_, px, py, 1.0f, 1.0f, 9);
    model_point expected{};
    // The expected point starts from the truncated pixel and not from c.u and c.v, since the pick
    // knows only the pixel.
    const float u = (static_cast<float>(px) - pane_offset) / pane_size, v = (static_cast<float>(py) - pane_offset) / pane_size;
    ASSERT_TRUE(screen_to_model_point(pc_, {u, v, c.depth}, expected));
    const model_point shown = readout();
    for (std::size_t q = 0; q < 3; ++q) EXPECT_NEAR(shown[q], expected[q], 1e-4f) << c.u;
  }
  EXPECT_EQ(beeps_, 0);
  // Each click erases the old highlight once.
  EXPECT_EQ(erased, 3);
  // Left of the view: the error after the highlight was erased.
  pick_surface_point_at_cursor(pc_, static_cast<int32_t>(pane_offset) - 5, 200, 1.0f, 1.0f, 9);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(erased, 4);
}

}  // namespace
}  // namespace hf::ui
