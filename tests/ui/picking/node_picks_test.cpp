// The nearest-node pick in the merge and part phases, the coordinates of
// labelled objects, and the keys that type the last pick at the prompt.
#include <gtest/gtest.h>

#include <string>

#include "core_pick_fixture.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_labels.h"
#include "region_pick_fixture.h"
#include "run/work_space/part_records.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/last_pick_keys.h"
#include "ui/picking/nearest_node_pick.h"
#include "ui/picking/picked_object_point.h"
#include "ui/picking/picking_state.h"

namespace hf::ui {
namespace {

using test_support::CorePickTest;

// Merge-phase fixture for node picks: a test lays out nodes, projects a model point to a pixel,
// picks there, then compares the returned number with the label, the readout and the stored pick.
// The node store, view and raster come from the base fixture.
class NodePickTest : public CorePickTest {
 protected:
  void SetUp() override {
    CorePickTest::SetUp();
    // Two words carry the phase and are set as a pair: 4 and 3 here for the merge phase, 3 and 2
    // where a test further down switches to the part phase.
    wi_.interface_phase_word = 4;
    cc_->run.io.phase_word = 3;
    g_->current_picture_window = 1;
    // The collectors open: a recorded pick becomes the last pick.
    picks_->core.collectors.point_list_window_current = [] { return 1; };
  }
  // Projects p to its pixel and picks there in window kind 9. On entry h is the half depth of the
  // pick ray; on return it holds the distance of the pick, so a caller that picks again with the
  // same h sets it anew.
  int32_t pick(const model_point& p, float& h) {
    const pointer_pick at = pick_at(p);
    return pick_nearest_node(pc_, at.x, at.y, at.scale_x, at.scale_y, h, 9);
  }
  // For tests that need just the node number: h starts fresh at the half depth on each call and
  // the distance is dropped.
  int32_t pick(const model_point& p) {
    float h = node_pick_half_depth;
    return pick(p, h);
  }
  std::string label() const {
    std::string text;
    (void)graphics::get_highlighted_label_text(*g_, text);
    return text;
  }
  // The length decides what counts as shown, not the size of the text, so a test can empty the
  // readout by setting the length to 0.
  std::string readout() const {
    const pick_readout_state& r = wi_.panel_actions.readout;
    return r.text.substr(0, static_cast<std::size_t>(r.length));
  }
};

TEST_F(NodePickTest, MergePhaseCornerIsMarkedLabelledAndKept) {
  set_unit_brick();
  float h = node_pick_half_depth;
  EXPECT_EQ(pick({1, 1, 1}, h), 8);
  // The pixel was computed from the corner itself, so the ray passes almost through node 8 and the
  // distance is near zero.
  EXPECT_LT(h, 1e-4f);
  EXPECT_EQ(label(), "8");
  EXPECT_EQ(graphics::current_window_labels(*g_)->highlight, -2);
  EXPECT_EQ(cc_->run.state.get_state_word(run::state_word::picked_node), 8);
  // Each number is followed by one blank, and the sign column of a positive number is squeezed
  // out.
  EXPECT_EQ(last_pick_coordinate_text(wi_), "1.0000000E+00 1.0000000E+00 1.0000000E+00 ");
  EXPECT_EQ(picks_->core.last_pick.current.flag, 1);
  // Another corner replaces the pick.
  EXPECT_EQ(pick({1, 0, 0}), 2);
  EXPECT_EQ(label(), "2");
  EXPECT_EQ(cc_->run.state.get_state_word(run::state_word::picked_node), 2);
  EXPECT_EQ(last_pick_coordinate_text(wi_), "1.0000000E+00 0.0000000E+00 0.0000000E+00 ");
  // The second pick moves the first one into previous: this x is that of corner (1, 1, 1).
  EXPECT_EQ(picks_->core.last_pick.previous.x, 1.0f);
}

// The third list names the entries whose own bit is set. Entry 3 makes its group pickable although
// entry 1 is not in the list, and the pick still reports merged number 1.
TEST_F(NodePickTest, TiesGoToTheFirstEntryAndGroupsToTheirFirstEntry) {
  // Entries 1 and 3 share merged number 1; entry 1's own bit is clear.
  // Entries 2 and 4 lie at one point with numbers 2 and 3.
  set_merge_nodes({{0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}}, {1, 2, 1, 3}, {2, 3, 4});
  EXPECT_EQ(pick({0, 0, 0}), 1);
  // Entries 2 and 4 are equally far from the ray; the earlier one wins, giving merged number 2 and
  // not 3.
  EXPECT_EQ(pick({1, 1, 0}), 2);
}

TEST_F(NodePickTest, NodeBehindTheEyeIsNotPicked) {
  // A node on the pick ray beyond the eye is the nearest; it is not picked.
  const model_point cursor{0.3f, 0.6f, 0.2f};
  // The projection gets its own point, so cursor keeps the coordinates for the pick below.
  model_point q = cursor;
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc_, q, 0, behind);
  pick_ray ray;
  ASSERT_TRUE(build_pick_ray(pc_, s.u, s.v, node_pick_half_depth, pick_ray_origin::cursor, ray));
  model_point beyond{};
  // Starting at the cursor point and going 50 direction lengths along the ray puts the node past
  // the eye but still on the ray, closer to it than node 1 at (5, 5, 5).
  for (std::size_t c = 0; c < 3; ++c) beyond[c] = ray.origin[c] + 50.0f * ray.direction[c];
  set_merge_nodes({{5, 5, 5}, beyond}, {1, 2}, {1, 2});
  // A marker value: the failed pick must leave the chosen node as it was, not reset it to 0.
  cc_->run.state.set_state_word(run::state_word::picked_node, 77);
  EXPECT_EQ(pick(cursor), 0);
  EXPECT_EQ(readout(), " No Node Found");
  EXPECT_EQ(cc_->run.state.get_state_word(run::state_word::picked_node), 77);
  EXPECT_EQ(picks_->core.last_pick.current.flag, 0);
}

TEST_F(NodePickTest, FailuresReportInTheReadout) {
  set_unit_brick();
  // No node at all.
  set_merge_nodes({}, {}, {});
  float h = node_pick_half_depth;
  EXPECT_EQ(pick({0, 0, 0}, h), 0);
  // With no node to measure, h comes back as the undefined distance instead of the half depth
  // passed in.
  EXPECT_EQ(h, undefined_pick_distance);
  EXPECT_EQ(readout(), " No Node Found");
  // A view with a zero axis scale.
  set_unit_brick();
  // The pixel is taken while the view is still valid, because the zero z scale set next leaves a
  // view that cannot be inverted.
  const pointer_pick at = pick_at({1, 1, 1});
  set_view(0.3f, {1.0f, 1.0f, 0.0f});
  // The failed pick above overwrote h, so the half depth is restored before the next call.
  h = node_pick_half_depth;
  EXPECT_EQ(pick_nearest_node(pc_, at.x, at.y, 1, 1, h, 9), 0);
  EXPECT_EQ(readout(), " Internal error");
  // No window of the kind: nothing happens.
  wi_.panel_actions.readout.length = 0;
  // The zero scale is still in force, yet no error text appears: a missing window ends the call
  // before the view is reported on.
  EXPECT_EQ(pick_nearest_node(pc_, at.x, at.y, 1, 1, h, 14), 0);
  EXPECT_EQ(wi_.panel_actions.readout.length, 0);
}

TEST_F(NodePickTest, HiddenNodeIsSkippedForTheNextVisible) {
  // Two nodes on nearly one line of sight: the nearer the eye covers the other.
  set_unit_brick();
  model_point front{1, 1, 1}, q = front;
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc_, q, 0, behind);
  // Raster cells hold (depth - base) * scale as 16-bit integers. With the base 1 below the front
  // corner and a scale of 1000, that corner comes to about 1000, well inside the range.
  offer_raster(256, 256, s.depth - 1.0f, 1000.0f);
  wi_.interface_phase_word = 4;
  merge_display_mode_ = 4;
  // Every cell shows the depth of the front corner: only it is visible.
  const auto front_units = static_cast<int16_t>(std::trunc((s.depth - (s.depth - 1.0f)) * 1000.0f));
  std::fill(raster_.begin(), raster_.end(), front_units);
  EXPECT_EQ(pick({1, 1, 1}), 8);
  // A pick at another corner still finds the visible front corner.
  EXPECT_EQ(pick({1, 1, 0}), 8);
}

TEST_F(NodePickTest, F7TypesTheTickedCoordinates) {
  set_unit_brick();
  ASSERT_EQ(pick({1, 1, 1}), 8);
  // These values replace those of node 8 and so are what the key types. The y value is 2^-13 =
  // 1.220703125E-04, cut to seven decimals in the text.
  float x = -2.5f, y = 0.0001220703125f, z = 1234.5f;
  show_point_coordinates(wi_, x, y, z, 1, 0);
  EXPECT_EQ(last_pick_coordinate_text(wi_), "-2.5000000E+00 1.2207031E-04 1.2345000E+03 ");
  // A ticked option answers with its own code, an unticked one with 0. Code 88 is the y toggle, so
  // y alone is typed; with none ticked the text is empty.
  wi_.mouse_actions.query_graphics_option = [](int32_t code) { return code == 88 ? 88 : 0; };
  EXPECT_EQ(last_pick_coordinate_text(wi_), "1.2207031E-04 ");
  wi_.mouse_actions.query_graphics_option = [](int32_t) { return 0; };
  EXPECT_EQ(last_pick_coordinate_text(wi_), "");
}

// --- Coordinates of labelled objects -----------------------------------

TEST_F(NodePickTest, LabelledObjectsGiveTheirPoints) {
  // Entries 1 and 2 share merged number 1, so merged node 2 is entry 3 at (4, 5, 6), and number 3
  // does not exist.
  set_merge_nodes({{1, 2, 3}, {1, 2, 3}, {4, 5, 6}}, {1, 1, 2}, {});
  model_point p{9, 9, 9};
  EXPECT_EQ(get_pick_object_point(pc_, 2, 0, 0, 3, p), 1);
  EXPECT_EQ(p, (model_point{4, 5, 6}));
  EXPECT_EQ(get_pick_object_point(pc_, 3, 0, 0, 3, p), 0);
  // Part-node kinds outside the part phase, kind 7 and unknown kinds: none.
  p = {9, 9, 9};
  // The nines in p are a marker: a kind that yields no point returns 0 and must leave the caller's
  // point untouched.
  for (const int32_t kind : {1, 2, 7, 8, 0, -1}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(get_pick_object_point(pc_, 1, 1, 1, kind, p), 0);
  }
  EXPECT_EQ(p, (model_point{9, 9, 9}));
}

TEST_F(NodePickTest, CurvePointWithoutNumberIsTheLast) {
  run::work_space& ws = cc_->run.ws;
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::curve3d_records, 13));
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::curve3d_points, 10));
  std::span<int32_t> r = ws.array(run::ws_slot::curve3d_records);
  std::fill(r.begin(), r.end(), 0);
  r[2] = 3;  // three points after position 1
  r[3] = 1;
  std::span<int32_t> pts = ws.array(run::ws_slot::curve3d_points);
  // Work arrays hold 32-bit integers, so reals are stored by their bit pattern. Words 1 to 9
  // receive 1 to 9 as x, y, z triples, which makes point 1 (1, 2, 3) and point 3 (7, 8, 9).
  for (int k = 0; k < 9; ++k) pts[static_cast<std::size_t>(1 + k)] = std::bit_cast<int32_t>(float(k + 1));
  model_point p{};
  // Point number 0 stands for the last point, here the third; number 4 below exceeds the count of
  // three and gives none.
  EXPECT_EQ(get_pick_object_point(pc_, 1, 0, 0, 5, p), 1);
  EXPECT_EQ(p, (model_point{7, 8, 9}));
  EXPECT_EQ(get_pick_object_point(pc_, 1, 1, 0, 5, p), 1);
  EXPECT_EQ(p, (model_point{1, 2, 3}));
  EXPECT_EQ(get_pick_object_point(pc_, 1, 4, 0, 5, p), 0);
  EXPECT_EQ(get_pick_object_point(pc_, 2, 1, 0, 5, p), 0);
}

TEST_F(NodePickTest, SurfaceWithoutGridDataGivesNoPoint) {
  run::work_space& ws = cc_->run.ws;
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 5));
  std::span<int32_t> h = ws.array(run::ws_slot::surface_table);
  std::fill(h.begin(), h.end(), 0);
  h[0] = 3;   // a defined surface
  h[2] = -1;  // no grid data
  model_point p{9, 9, 9};
  EXPECT_EQ(get_pick_object_point(pc_, 1, 0, 0, 6, p), 0);
  EXPECT_EQ(p, (model_point{9, 9, 9}));
  // A grid surface of 2 x 3 points: its last grid point.
  h[2] = 4;
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, 4 + 26 + 18));
  std::span<int32_t> d = ws.array(run::ws_slot::surface_index);
  std::fill(d.begin(), d.end(), 0);
  d[4] = std::bit_cast<int32_t>(2.0f);
  d[5] = std::bit_cast<int32_t>(3.0f);
  // All six x values come first, then the y and z values. Point n gets (n, 10 + n, 20 + n), so the
  // last one, n = 5, is (5, 15, 25).
  for (int a = 0; a < 3; ++a)
    for (int n = 0; n < 6; ++n)
      d[static_cast<std::size_t>(4 + 26 + 6 * a + n)] = std::bit_cast<int32_t>(float(10 * a + n));
  EXPECT_EQ(get_pick_object_point(pc_, 1, 0, 0, 6, p), 1);
  EXPECT_EQ(p, (model_point{5, 15, 25}));
  // The first index runs fastest: point (2, 1) is n = 1, hence (1, 11, 21). Index 3 in that
  // direction is beyond the count of 2.
  EXPECT_EQ(get_pick_object_point(pc_, 1, 2, 1, 6, p), 1);
  EXPECT_EQ(p, (model_point{1, 11, 21}));
  EXPECT_EQ(get_pick_object_point(pc_, 1, 3, 1, 6, p), 0);
}

TEST_F(NodePickTest, EarlierPartNodesFollowTheShownFlag) {
  set_merge_nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 2, 3}, {});
  run::work_space& ws = cc_->run.ws;
  // Part 1: one group of nodes 1, 2; part 2: node 3.
  const std::vector<int32_t> list{4, 2, 1, 2, 0, 3, 1, 3, 0, 0};
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::boundary_face_nodes, static_cast<int64_t>(list.size())));
  std::copy(list.begin(), list.end(), ws.array(run::ws_slot::boundary_face_nodes).begin());
  // A part takes 31 words here, with its shown flag at word 10, so part 2's flag is at 31 + 10.
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_ranges, 2 * 31));
  std::span<int32_t> parts = ws.array(run::ws_slot::part_ranges);
  std::fill(parts.begin(), parts.end(), 0);
  parts[10] = 1;       // part 1 shown
  parts[31 + 10] = 0;  // part 2 not shown
  model_point p{};
  // Starts at a value none of the calls below returns, so the 0 expected first must have been
  // written by the call.
  int32_t status = -1;
  earlier_part_node_point(pc_, 1, 2, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(p, (model_point{1, 0, 0}));
  earlier_part_node_point(pc_, 1, 3, p, status);
  // Status 1 covers both a node that the part does not list and, further down, a part that does
  // not exist; status 2 means the node's part is not shown.
  EXPECT_EQ(status, 1);
  earlier_part_node_point(pc_, 2, 3, p, status);
  EXPECT_EQ(status, 2);
  earlier_part_node_point(pc_, 5, 1, p, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(get_pick_object_point(pc_, 1, 1, 0, 4, p), 1);
  EXPECT_EQ(get_pick_object_point(pc_, 2, 3, 0, 4, p), 0);
  // The part phase's pick offers the shown part's outer nodes only: node 3
  // of the hidden part 2 lies nearer the cursor.
  wi_.interface_phase_word = 3;
  cc_->run.io.phase_word = 2;
  // The cursor is 0.1 from node 3 and 0.9 from node 2, yet node 2 is picked because part 2 is
  // hidden. The label reads part, then node: "1,2".
  EXPECT_EQ(pick({1.9f, 0, 0}), 2);
  std::string text;
  (void)graphics::get_highlighted_label_text(*g_, text);
  EXPECT_EQ(text, "1,2");
  parts[31 + 10] = 1;
  // Changing the flag alone is enough: the next pick reads it afresh and reaches node 3.
  EXPECT_EQ(pick({1.9f, 0, 0}), 3);
}

// --- Part phase ----------------------------------------------------------

using test_support::RegionPickTest;

TEST_F(RegionPickTest, PartNodePickLabelsTheIndices) {
  g_->current_picture_window = 1;
  set_view(0.4f, 0.3f);
  // The callback runs once the block command has been carried out, so the part exists when it
  // picks. The lines it returns would be run next; an empty list adds none.
  run_steps({"block 1 2; 1 2; 1 2; 0 1; 0 1; 0 1;"}, {[&] {
              float h = node_pick_half_depth;
              const pointer_pick at = pick_at({1, 1, 1});
              // The block has 2 x 2 x 2 nodes: the return value is the running number, 8 for the
              // far corner, while the label gives its indices i, j, k.
              EXPECT_EQ(pick_nearest_node(pc_, at.x, at.y, 1, 1, h, 9), 8);
              std::string text;
              (void)graphics::get_highlighted_label_text(*g_, text);
              EXPECT_EQ(text, "2,2,2");
              const pointer_pick origin = pick_at({0, 0, 0});
              EXPECT_EQ(pick_nearest_node(pc_, origin.x, origin.y, 1, 1, h, 9), 1);
              (void)graphics::get_highlighted_label_text(*g_, text);
              EXPECT_EQ(text, "1,1,1");
              return std::vector<std::string>{};
            }});
}

TEST_F(RegionPickTest, PartNodePickReachesEveryNodeOfTheShownFaces) {
  g_->current_picture_window = 1;
  set_view(0.4f, 0.3f);
  run_steps({"block 1 4; 1 4; 1 4; 0 1; 0 1; 0 1;"}, {[&] {
              struct node_case {
                model_point p;
                const char* label;
              };
              // The lattice of the block at thirds, as its mesh would place it.
              const float t = 1.0f / 3.0f;
              const auto& full = cc_->part->sizes.full_index_counts;
              // The node arrays are laid out by these counts, so they are checked before being
              // used to address nodes.
              EXPECT_EQ(full, (std::array<int32_t, 3>{4, 4, 4}));
              part::part_node_arrays nodes = part::node_arrays_of(cc_->run.ws, full[0], full[1], full[2]);
              for (int32_t k = 1; k <= 4; ++k)
                for (int32_t j = 1; j <= 4; ++j)
                  for (int32_t i = 1; i <= 4; ++i) {
                    // Coordinates are written straight into the part's arrays, index i going to (i
                    // - 1) / 3: 1 to 0, 2 to 1/3, 4 to 1.
                    const std::size_t at = nodes.node_position(i, j, k);
                    nodes.x.set(at, t * float(i - 1));
                    nodes.y.set(at, t * float(j - 1));
                    nodes.z.set(at, t * float(k - 1));
                  }
              // The expected labels follow from that spacing: (1/3, 2/3, 1) is i = 2, j = 3, k =
              // 4. The cases include points inside a face as well as points on block edges.
              for (const node_case& c : {node_case{{t, 2 * t, 1}, "2,3,4"}, node_case{{1, t, 1}, "4,2,4"},
                                         node_case{{2 * t, 0, t}, "3,1,2"}, node_case{{1, 1, 2 * t}, "4,4,3"}}) {
                SCOPED_TRACE(c.label);
                float h = node_pick_half_depth;
                const pointer_pick at = pick_at(c.p);
                EXPECT_GT(pick_nearest_node(pc_, at.x, at.y, 1, 1, h, 9), 0);
                std::string text;
                (void)graphics::get_highlighted_label_text(*g_, text);
                EXPECT_EQ(text, c.label);
              }
              return std::vector<std::string>{};
            }});
}

}  // namespace
}  // namespace hf::ui
