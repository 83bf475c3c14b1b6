// Region picks and moves of region nodes: the selection operations and their
// progression, F5 and F6 in the physical window on a view turned off the
// axes, the index view's vertex pick, the drags that write "pb" and "mbi"
// (run back through the part loop) and a drag that the end of the events
// cancels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/view/index_projection.h"
#include "part/index_space/part_index_space.h"
#include "region_pick_fixture.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/region_node_moves.h"
#include "ui/picking/region_picks.h"
#include "ui/picking/region_selection.h"

namespace hf::ui {
namespace {

using test_support::RegionPickTest;
namespace ev = platform::window::event;

// A unit cube of one block whose only index values are 1 and 2 in each direction, so the expected
// nodes can be read off the model points: index 1 lies at coordinate 0 and index 2 at 1. The point
// (1, 0, 0) is node (2, 1, 1), and reduced and full indices are the same.
constexpr const char* region_test_brick = "block 1 2; 1 2; 1 2; 0 1; 0 1; 0 1;";
// A view turned about z and then x, so that no coordinate maps to one screen axis alone.
constexpr float region_skew_a = 0.4f, region_skew_b = 0.9f;

// Only the first counts[d] entries of a list belong to the progression, so only these are
// compared. The direction d counts from 0 here, while the calls to the picked lists count
// directions from 1.
std::vector<int32_t> region_progression_list(const part::index_progression& p, int d) {
  const auto& l = p.lists[static_cast<std::size_t>(d)];
  return {l.begin(), l.begin() + p.counts[static_cast<std::size_t>(d)]};
}

// The text of the queue up to its first newline.
std::string region_first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// No part is run here: the test sets the reduced counts itself and works on the marks alone, so it
// needs neither coordinates nor a view.
TEST_F(RegionPickTest, IndexBoxAndItsProgression) {
  part::part_index_space& space = cc_->part->space;
  space.reduced_index_counts = {6, 6, 6};
  part::highlight_marks& marks = cc_->part->grid_highlight;
  picked_index_lists lists{marks};

  // Interval n lies between indices n and n + 1. The corners differ in i (2 to 4), which marks
  // intervals 2 and 3, and in k (1 to 3), which marks intervals 1 and 2; they agree in j, which
  // marks the point 5 instead.
  select_index_box(pc_, {2, 5, 1}, {4, 5, 3});
  EXPECT_EQ(lists.interval(1, 2) + lists.interval(1, 3), 2);
  // The ends of a run are not marked as points as well, and the intervals next to the run, 1 and
  // 4, stay clear.
  EXPECT_EQ(lists.point(1, 2) + lists.point(1, 4) + lists.interval(1, 1) + lists.interval(1, 4), 0);
  EXPECT_EQ(lists.point(2, 5), 1);
  EXPECT_EQ(lists.interval(2, 4) + lists.interval(2, 5), 0);
  EXPECT_EQ(lists.interval(3, 1) + lists.interval(3, 2), 2);
  part::index_progression p = selection_progression(pc_);
  // A run of intervals becomes its two end indices, while a picked point becomes its negated
  // index, so j = 5 gives -5.
  EXPECT_EQ(region_progression_list(p, 0), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(region_progression_list(p, 1), (std::vector<int32_t>{-5}));
  EXPECT_EQ(region_progression_list(p, 2), (std::vector<int32_t>{1, 3}));
  // The rulers (and so Control+A and "mbi") see the same selection.
  std::string& text = wi_.index_rulers.picked_region_text;
  // The result is the length of the text, leading blank included: 5 characters for " 2 4;", 4 for
  // " -5;" and 5 for " 1 3;" make 14. With 2 as the fourth argument the text has the progression
  // form, one list for each direction.
  EXPECT_EQ(build_picked_region_text(current_ruler_selection(wi_), {6, 6, 6}, "", 2, text), 14);
  EXPECT_EQ(wi_.index_rulers.picked_region_text, " 2 4; -5; 1 3;");

  // Equal corners mark one point in each direction. The new box replaces the old one: i intervals
  // 2 and 3, set by the first box, must be clear again.
  select_index_box(pc_, {3, 3, 3}, {3, 3, 3});
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(lists.point(d, 3), 1);
    EXPECT_EQ(lists.interval(d, 2) + lists.interval(d, 3), 0);
  }
  // With 0 as the fourth argument the text is six plain indices, the low corner and then the high
  // corner, so a single node appears twice: one blank and six times "3 " make 13 characters. The
  // keyword is not put into the text.
  EXPECT_EQ(build_picked_region_text(current_ruler_selection(wi_), {6, 6, 6}, "pb", 0, text), 13);
  EXPECT_EQ(wi_.index_rulers.picked_region_text, " 3 3 3 3 3 3 ");

  // A point and a run of intervals; a direction with nothing picked spans
  // the whole direction; a direction of one index is -1.
  lists.clear();
  lists.set_point(1, 2, 1);
  lists.set_interval(1, 4, 1);
  lists.set_interval(1, 5, 1);
  // The counts decide how the marks are read, so they are changed before the progression is taken.
  // In i the 0 separates the point -2 from the run 4 to 6; the unmarked k direction gives its full
  // range 1 to 6.
  space.reduced_index_counts = {6, 1, 6};
  p = selection_progression(pc_);
  EXPECT_EQ(region_progression_list(p, 0), (std::vector<int32_t>{-2, 0, 4, 6}));
  EXPECT_EQ(region_progression_list(p, 1), (std::vector<int32_t>{-1}));
  EXPECT_EQ(region_progression_list(p, 2), (std::vector<int32_t>{1, 6}));
}

// All picks are made inside one step, because the selection and the remembered node must carry
// over from one pick to the next.
TEST_F(RegionPickTest, PickAndExtendOnATurnedView) {
  run_steps({region_test_brick}, {[&] {
              show_every_edge();
              set_view(region_skew_a, region_skew_b);
              // Nothing remembered yet: F6 only beeps.
              extend_region_to_pointer(pc_, pick_at({0, 0, 1}), 9);
              EXPECT_EQ(beeps_, 1);
              // Indices start at 1, so three zeros mean that no node is remembered; the refused
              // extension has not stored one either.
              EXPECT_EQ(recall_region_node(pc_), (region_node{0, 0, 0}));
              // Without the turn, z would not enter the pixel and (1, 1, 0) would lie under the
              // same pixel as (1, 1, 1). With it the corner falls at pixel (353, 303): u = 0.633
              // and v = 0.508 on a pane of 400 pixels that starts at 100.
              pick_region_node(pc_, pick_at({1, 1, 1}), 9);
              int32_t i = 0, j = 0, k = 0;
              EXPECT_EQ(single_picked_node(pc_, i, j, k), 1);
              EXPECT_EQ((region_node{i, j, k}), (region_node{2, 2, 2}));
              EXPECT_EQ(recall_region_node(pc_), (region_node{2, 2, 2}));
              EXPECT_EQ(write_picked_region_text(wi_, 1), 13);
              EXPECT_EQ(wi_.index_rulers.picked_region_text, " 2 2 2 2 2 2 ");

              // A second pick while a selection exists changes nothing.
              pick_region_node(pc_, pick_at({0, 0, 0}), 9);
              EXPECT_EQ(recall_region_node(pc_), (region_node{2, 2, 2}));

              // F6 on the opposite corner of the top face.
              extend_region_to_pointer(pc_, pick_at({0, 0, 1}), 9);
              EXPECT_EQ(write_picked_region_text(wi_, 2), 14);
              EXPECT_EQ(wi_.index_rulers.picked_region_text, " 1 2; 1 2; -2;");
              // The one beep is still that of the first extension: neither the ignored second pick
              // nor the successful extension adds another.
              EXPECT_EQ(beeps_, 1);
              EXPECT_EQ(queued(), "");  // picks write no command
              return std::vector<std::string>{};
            }});
}

TEST_F(RegionPickTest, DragAcrossThePictureExtendsTheBoxAndTheEndOfEventsCancelsIt) {
  run_steps({region_test_brick}, {[&] {
              show_every_edge();
              set_view(region_skew_a, region_skew_b);
              // The two motions end on different nodes, so the text shows which one was used. From
              // (2, 2, 2) to (2, 1, 1) gives " -2; 1 2; 1 2;", while the first motion, to node (1,
              // 2, 1), would give " 1 2; -2; 1 2;".
              const auto far = pixel_of({0, 1, 0});
              move_to(far[0], far[1]);
              const auto near = pixel_of({1, 0, 0});
              move_to(near[0], near[1]);  // only the latest motion counts
              release(near[0], near[1]);
              // The drag takes its motions and its release from the event ring, so they are posted
              // before the call, in the order in which the pointer would make them.
              pick_region_by_drag(pc_, pick_at({1, 1, 1}), 9);
              EXPECT_EQ(write_picked_region_text(wi_, 2), 14);
              EXPECT_EQ(wi_.index_rulers.picked_region_text, " -2; 1 2; 1 2;");

              // No release: the drag is cancelled, the picked node alone stays
              // selected; the same for a press released in place, and for
              // motion outside the pane.
              part::highlight_marks* marks = nullptr;
              EXPECT_TRUE(current_picked_index_lists(pc_, marks));
              const auto start = pixel_of({1, 1, 1});
              // Each case starts from an empty selection, since a pick does nothing while one
              // exists and the result of the case before would otherwise pass for a new one.
              const auto press_and = [&](auto&& events) {
                picked_index_lists{*marks}.clear();
                events();
                pick_region_by_drag(pc_, pick_at({1, 1, 1}), 9);
                int32_t i = 0, j = 0, k = 0;
                EXPECT_EQ(single_picked_node(pc_, i, j, k), 1);
                EXPECT_EQ((region_node{i, j, k}), (region_node{2, 2, 2}));
              };
              press_and([&] { move_to(near[0], near[1]); });
              press_and([&] { release(start[0], start[1]); });
              press_and([&] {
                // The pane covers pixels 100 to 500, so y = 20 lies below it although x is still
                // inside.
                move_to(near[0], 20);
                release(near[0], 20);
              });
              return std::vector<std::string>{};
            }});
}

TEST_F(RegionPickTest, IndexViewPickFindsTheVertexUnderThePointer) {
  // The reduced space has 3 x 2 x 3 vertices, fewer than the 5 x 4 x 3 full nodes. Reduced vertex
  // (2, 1, 3) is full node (3, 1, 3), so an answer in full indices would fail the checks.
  run_steps({"block 1 3 5; 1 4; 1 2 3; 0 1 2; 0 1; 0 1 2;"}, {[&] {
              show_every_edge();
              part::part_phase_state& st = *cc_->part;
              graphics::index_view_state& view = part_pictures_->index_view;
              view.index_scale = 0.15f;
              // The middle of the reduced index ranges 1 to 3, 1 to 2 and 1 to 3, so the view
              // turns about the centre of the grid.
              view.index_centre = {2.0f, 1.5f, 2.0f};
              const float c = std::cos(0.5f), s = std::sin(0.5f), cb = std::cos(0.7f), sb = std::sin(0.7f);
              // The product of a turn by 0.5 about z and then one by 0.7 about x, row by row, as
              // the fixture builds its physical view.
              view.index_rotation = {c, -s, 0, s * cb, c * cb, -sb, s * sb, c * sb, cb};
              const auto& r = st.space.reduced_index_counts;
              const auto n = static_cast<std::size_t>(r[0] * r[1] * r[2]);
              std::vector<float> sx(n), sy(n), depth(n);
              const part::attribute_reader attributes(cc_->run.ws, st.space, st.sizes.attribute_sections);
              graphics::index_part_view part;
              part.reduced_counts = r;
              part.corner_code = [&](int32_t i, int32_t j, int32_t k) {
                int32_t code = 0;
                return attributes.corner_attribute_code(i, j, k, code);
              };
              // Both a parallel and a perspective view are tried, because the way back from the
              // screen to index space has to undo the perspective as well.
              for (const float perspective : {0.0f, 0.6f}) {
                SCOPED_TRACE(perspective);
                view.index_perspective_angle = perspective;
                // The vertical screen coordinates come before the horizontal ones in this argument
                // list; swapping the two arrays would still compile, since both have the same
                // type.
                graphics::project_index_grid_3d(view, part, r[0], r[1], r[2], view.index_rotation, sy, sx, depth,
                                                {1, 1, 1}, perspective, 1.0f);
                // Vertex (2, 1, 3) of the reduced space, entry i + ni (j + nj k).
                const std::size_t at = static_cast<std::size_t>(1 + r[0] * (0 + r[1] * 2));
                // With the vertex's own depth the inverse must return the vertex itself. With ni =
                // 3 and nj = 2 its entry is 1 + 3 * (0 + 2 * 2) = 13.
                const index_point a = index_view_to_index_space(pc_, sx[at], sy[at], depth[at]);
                EXPECT_NEAR(a[0], 2.0f, 1e-3);
                EXPECT_NEAR(a[1], 1.0f, 1e-3);
                EXPECT_NEAR(a[2], 3.0f, 1e-3);
                int32_t i = 0, j = 0, k = 0;
                // A pointer has no depth, so the search gets the line of sight as two points, at
                // depths 0 and 1. The same point given twice defines no line, and the search then
                // returns 0.
                const index_point near = index_view_to_index_space(pc_, sx[at], sy[at], 0.0f);
                const index_point far = index_view_to_index_space(pc_, sx[at], sy[at], 1.0f);
                EXPECT_EQ(nearest_index_vertex(pc_, near, far, i, j, k), 1);
                EXPECT_EQ((region_node{i, j, k}), (region_node{2, 1, 3}));
                EXPECT_EQ(nearest_index_vertex(pc_, near, near, i, j, k), 0);
                // Through the pixel of the computational window's pane.
                const pane_rectangle& pane = wi_.picture_layout.computational_pane;
                // Rounding to whole pixels puts the pointer up to half a pixel off the projected
                // vertex in each direction, so the pick has to accept a near hit.
                const pointer_pick p{static_cast<int32_t>(std::lround(pane.left + sx[at] * (pane.right - pane.left))),
                                     static_cast<int32_t>(std::lround(pane.bottom + sy[at] * (pane.top - pane.bottom))),
                                     1.0f, 1.0f};
                part::highlight_marks* marks = nullptr;
                EXPECT_TRUE(current_picked_index_lists(pc_, marks));
                index_window_pick_node(pc_, p, 8);
                EXPECT_EQ(single_picked_node(pc_, i, j, k), 1);
                EXPECT_EQ((region_node{i, j, k}), (region_node{2, 1, 3}));

                // A drag from it to vertex (3, 2, 1) selects the box; dragging
                // back onto the first vertex selects it alone again.
                const std::size_t other = static_cast<std::size_t>(2 + r[0] * (1 + r[1] * 0));
                const auto pixel = [&](std::size_t e) {
                  return std::array<int32_t, 2>{
                      static_cast<int32_t>(std::lround(pane.left + sx[e] * (pane.right - pane.left))),
                      static_cast<int32_t>(std::lround(pane.bottom + sy[e] * (pane.top - pane.bottom)))};
                };
                const auto o = pixel(other);
                move_to(o[0], o[1]);
                release(o[0], o[1]);
                // A single node is held as points only, so clearing the point marks is enough to
                // empty the selection here.
                marks->index = {};
                index_window_pick_by_drag(pc_, p, 8);
                EXPECT_EQ(write_picked_region_text(wi_, 1), 13);
                // The corners (2, 1, 3) and (3, 2, 1) are sorted in each direction on its own,
                // which gives the low corner 2 1 1 and the high corner 3 2 3.
                EXPECT_EQ(wi_.index_rulers.picked_region_text, " 2 1 1 3 2 3 ");
                move_to(o[0], o[1]);
                // One pixel beside the press, so that this is a drag that comes back and not a
                // press released in place, while (2, 1, 3) is still the nearest vertex.
                move_to(p.x + 1, p.y);
                release(p.x + 1, p.y);
                // The box before this was held as intervals, so both kinds of mark must be emptied
                // now.
                marks->index = {};
                marks->interval = {};
                index_window_pick_by_drag(pc_, p, 8);
                EXPECT_EQ(single_picked_node(pc_, i, j, k), 1);
                EXPECT_EQ((region_node{i, j, k}), (region_node{2, 1, 3}));
                marks->index = {};
                marks->interval = {};

                // On the display picture a vertex that does not show is passed over.
                std::vector<int32_t> ranges(2 * n, 0);
                // Each vertex has two entries, first and last, and shows when first is not greater
                // than last. The zeros elsewhere therefore mean shown; for entry 13 the pair is at
                // 26 and 27.
                ranges[2 * at] = 1;  // first 1, last 0: (2, 1, 3) does not show
                picks_->region.computational_vertex_ranges = [&] { return std::span<const int32_t>(ranges); };
                part_pictures_->last_picture_kind_computational = 4;
                // Passing over the hidden vertex does not end the search: it still succeeds, with
                // another vertex.
                EXPECT_EQ(nearest_index_vertex(pc_, near, far, i, j, k), 1);
                EXPECT_NE((region_node{i, j, k}), (region_node{2, 1, 3}));
                ranges[2 * at] = 0;
                EXPECT_EQ(nearest_index_vertex(pc_, near, far, i, j, k), 1);
                EXPECT_EQ((region_node{i, j, k}), (region_node{2, 1, 3}));
                part_pictures_->last_picture_kind_computational = 0;
                // The callback returns a view of the local vector, so it must be removed before
                // the vector goes out of scope at the end of this pass.
                picks_->region.computational_vertex_ranges = nullptr;
              }
              return std::vector<std::string>{};
            }});
}

TEST_F(RegionPickTest, MovingOneNodeAlongXWritesPbThatPlacesIt) {
  // Declared outside the steps because the first one fills it and the second reads it. The part
  // loop runs the returned command between the two, so the second step sees the moved node.
  std::string line;
  run_steps({region_test_brick}, {[&] {
                             show_every_edge();
                             set_view(region_skew_a, region_skew_b);
                             move_points_ = true;
                             constrain_ = 42;  // "X"
                             // The pointer off the x line: the node still moves along x only.
                             const auto to = pixel_of({1.25f, 1.1f, 0.95f});
                             move_to(to[0], to[1]);
                             release(to[0], to[1]);
                             move_region_pick(pc_, pick_at({1, 1, 1}), 9);
                             line = region_first_line(queued());
                             return std::vector<std::string>{line};
                           },
                           [&] {
                             float x = 0;
                             EXPECT_EQ(std::sscanf(line.c_str(), "pb 2 2 2 2 2 2 xyz %f 1.00000 1.00000", &x), 1)
                                 << line;
                             EXPECT_GT(x, 1.1f) << line;
                             EXPECT_LT(x, 1.4f) << line;
                             EXPECT_EQ(line.find("  "), std::string::npos);
                             EXPECT_NE(line.back(), ' ');
                             const std::array<float, 3> p = node_at(2, 2, 2);
                             // The part loop read the same digits as the scan above, so the stored
                             // coordinate can be compared with the printed one.
                             EXPECT_FLOAT_EQ(p[0], x);
                             EXPECT_FLOAT_EQ(p[1], 1.0f);
                             EXPECT_FLOAT_EQ(p[2], 1.0f);
                             return std::vector<std::string>{};
                           }});
}

TEST_F(RegionPickTest, TheEndOfTheEventsCancelsTheNodeDrag) {
  run_steps({region_test_brick}, {[&] {
              show_every_edge();
              set_view(region_skew_a, region_skew_b);
              move_points_ = true;
              const auto to = pixel_of({1.25f, 1, 1});
              pick_region_node(pc_, pick_at({1, 1, 1}), 9);
              move_to(to[0], to[1]);  // no release follows
              move_region_pick(pc_, pick_at({1, 1, 1}), 9);
              EXPECT_EQ(queued(), "");
              EXPECT_EQ(beeps_, 0);
              // F5 in "Move Pts." keeps the node's point as the pick marker.
              int32_t op = -1;
              float x = 0, y = 0, z = 0;
              save_restore_pick_marker(pc_, op, x, y, z);
              EXPECT_EQ(op, 1);
              EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{1, 1, 1}));
              // Released outside the pane: the node is back at its start, nothing is written.
              move_to(to[0], to[1]);
              move_to(to[0], 20);
              release(to[0], 20);
              move_region_pick(pc_, pick_at({1, 1, 1}), 9);
              EXPECT_EQ(queued(), "");
              // A release where the press was writes nothing either.
              const auto at = pixel_of({1, 1, 1});
              release(at[0], at[1]);
              move_region_pick(pc_, pick_at({1, 1, 1}), 9);
              EXPECT_EQ(queued(), "");
              return std::vector<std::string>{};
            }});
}

TEST_F(RegionPickTest, MovingTheTopFaceWritesMbiThatMovesItsNodes) {
  std::string line;
  run_steps({region_test_brick}, {[&] {
                             show_every_edge();
                             set_view(region_skew_a, region_skew_b);
                             move_points_ = true;
                             constrain_ = 42;  // "X"
                             // The corners are given high to low on purpose of the text check: the
                             // command still lists 1 2 in both i and j.
                             select_index_box(pc_, {2, 2, 2}, {1, 1, 2});
                             const auto to = pixel_of({0.75f, 0.6f, 1.0f});
                             move_to(to[0], to[1]);
                             release(to[0], to[1]);
                             move_region_pick(pc_, pick_at({0.5f, 0.5f, 1.0f}), 9);
                             line = region_first_line(queued());
                             return std::vector<std::string>{line};
                           },
                           [&] {
                             float dx = 0;
                             EXPECT_EQ(std::sscanf(line.c_str(), "mbi 1 2; 1 2; -2; x %f", &dx), 1) << line;
                             // The number is an offset, not a coordinate. The pointer moves 0.25
                             // along x and also 0.1 along y, which shifts the result, so a range
                             // around 0.25 is allowed.
                             EXPECT_GT(dx, 0.1f);
                             EXPECT_LT(dx, 0.4f);
                             EXPECT_NE(line.back(), ' ');
                             // The two nodes started at x = 0 and x = 1, so the same offset must
                             // show up as dx and as 1 + dx.
                             EXPECT_NEAR(node_at(1, 1, 2)[0], dx, 1e-5);
                             EXPECT_NEAR(node_at(2, 2, 2)[0], 1 + dx, 1e-5);
                             EXPECT_FLOAT_EQ(node_at(2, 2, 2)[1], 1.0f);
                             EXPECT_FLOAT_EQ(node_at(2, 2, 1)[0], 1.0f);  // below the face: not moved
                             return std::vector<std::string>{};
                           }});
}

TEST_F(RegionPickTest, FrontViewMovesSeveralNodesInTheScreenPlane) {
  run_steps({region_test_brick}, {[&] {
              show_every_edge();
              set_view(region_skew_a, region_skew_b);
              move_points_ = true;
              constrain_ = 41;  // "Front View"
              select_index_box(pc_, {2, 2, 2}, {1, 1, 2});
              const auto to = pixel_of({0.75f, 0.6f, 1.0f});
              move_to(to[0], to[1]);
              release(to[0], to[1]);
              move_region_pick(pc_, pick_at({0.5f, 0.5f, 1.0f}), 9);
              float dx = 0, dy = 0, dz = 0;
              const std::string line = region_first_line(queued());
              // On this turned view a move in the screen plane has parts along all three axes, so
              // the command carries "xyz" and three numbers. It is only scanned: the step returns
              // no lines, so the part loop does not run it.
              EXPECT_EQ(std::sscanf(line.c_str(), "mbi 1 2; 1 2; -2; xyz %f %f %f", &dx, &dy, &dz), 3) << line;
              return std::vector<std::string>{};
            }});
}

TEST_F(RegionPickTest, ASelectionWithADeadNodeHasNoCentre) {
  run_steps({region_test_brick}, {[&] {
              select_index_box(pc_, {1, 1, 2}, {2, 2, 2});
              // The region list is built from the selection first, and the centre is then asked
              // for. For the four top corners the mean is (0.5, 0.5, 1).
              EXPECT_TRUE(selection_to_region_list(pc_));
              float x = 0, y = 0, z = 0;
              EXPECT_EQ(selection_centre(pc_, x, y, z), 1);
              EXPECT_FLOAT_EQ(x, 0.5f);
              EXPECT_FLOAT_EQ(y, 0.5f);
              EXPECT_FLOAT_EQ(z, 1.0f);
              // Node (1, 2, 2), full index (1, 2, 2): not live.
              cc_->run.ws.array(run::ws_slot::part_status)[2 + 4 * 1 + 0] = -13;
              // One such node is enough to refuse a centre; the other three are not averaged
              // without it.
              EXPECT_EQ(selection_centre(pc_, x, y, z), 0);
              return std::vector<std::string>{};
            }});
}

// Node (2, 1, 1) of the cylinder lies at r 2, theta 0, z 0.
constexpr const char* region_test_cylinder = "cylinder 1 2; 1 2; 1 2; 1 2; 0 90; 0 1;";

TEST_F(RegionPickTest, RadialDragAcrossTheAxisGivesANegativeRadiusAtTheStartAngle) {
  std::string line;
  run_steps({region_test_cylinder}, {[&] {
                                   show_every_edge();
                                   // The larger half-size is needed to keep the drag in the
                                   // picture: with the default, the start at x = 2 has u = 1.29
                                   // and the end at x = -1 has u = -0.09, both outside 0 to 1.
                                   // With 3 they are at 0.76 and 0.30.
                                   set_view(region_skew_a, region_skew_b, 3.0f, {0.5f, 0.5f, 0.5f});
                                   move_points_ = true;
                                   constrain_ = 42;  // "X": the radius alone
                                   const auto to = pixel_of({-1.0f, 0.0f, 0.0f});
                                   move_to(to[0], to[1]);
                                   release(to[0], to[1]);
                                   move_region_pick(pc_, pick_at({2.0f, 0.0f, 0.0f}), 9);
                                   line = region_first_line(queued());
                                   return std::vector<std::string>{line};
                                 },
                                 [&] {
                                   float r = 0;
                                   EXPECT_EQ(std::sscanf(line.c_str(), "pb 2 1 1 2 1 1 xyz %f 0.000000E+00 0.000000E+00",
                                                         &r),
                                             1)
                                       << line;
                                   // The pointer ends at x = -1, which could also be radius 1 at
                                   // 180 degrees. With the angle held at 0 the radius itself must
                                   // go negative, to about -1.
                                   EXPECT_LT(r, -0.5f) << line;
                                   EXPECT_GT(r, -1.5f) << line;
                                   const std::array<float, 3> p = node_at(2, 1, 1);
                                   // The part stores its nodes as r, theta and z, so the first
                                   // component is the radius as written and the second is the
                                   // unchanged angle.
                                   EXPECT_FLOAT_EQ(p[0], r);
                                   EXPECT_FLOAT_EQ(p[1], 0.0f);
                                   return std::vector<std::string>{};
                                 }});
}

TEST_F(RegionPickTest, SeveralCylinderNodesDoNotMoveInTheScreenPlane) {
  run_steps({region_test_cylinder}, {[&] {
              show_every_edge();
              set_view(region_skew_a, region_skew_b, 3.0f);
              move_points_ = true;
              select_index_box(pc_, {1, 1, 1}, {2, 1, 1});
              move_region_pick(pc_, pick_at({1.5f, 0.0f, 0.0f}), 9);
              // No events are posted, and a drag cancelled by their end does not beep, so this
              // beep is the refusal itself. The constraint is the fixture's default, "Screen
              // Plane".
              EXPECT_EQ(beeps_, 1);
              EXPECT_EQ(queued(), "");
              return std::vector<std::string>{};
            }});
}

TEST(RegionMoveText, MovedDirectionsAndTheNodeLine) {
  const struct {
    std::array<float, 3> offset;
    std::array<bool, 3> held;
    std::string text;
  } rows[] = {
      {{0, 0, 0}, {false, false, false}, ""},
      {{1e-7f, 0.5f, -1e-7f}, {true, false, true}, "y 0.500000"},
      {{0.25f, 0, -2}, {false, false, false}, "xz 0.250000 -2.00000"},
      {{1, 2, 3e7f}, {false, false, false}, "xyz 1.00000 2.00000 0.300000E+08"},
  };
  // A direction is left out when it is held, even with a rounding remainder such as 1e-7, or when
  // its offset is exactly 0. The letters of the rest are joined before their numbers, so (0.25, 0,
  // -2) gives "xz" and two values.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(moved_directions_text(r.offset, r.held), r.text);
  }
  // The node is written as a region with equal corners. Numbers keep six significant digits, so
  // 1.234567 becomes 1.23457; zero, -0.05 and 1e6 take the exponent form, while 250.5 stays plain.
  EXPECT_EQ(region_node_move_text(2, 2, 2, {1.234567f, 1, 0}), "pb 2 2 2 2 2 2 xyz 1.23457 1.00000 0.000000E+00");
  EXPECT_EQ(region_node_move_text(100, 3, 12, {-0.05f, 250.5f, 1e6f}),
            "pb 100 3 12 100 3 12 xyz -0.500000E-01 250.500 0.100000E+07");
}

}  // namespace
}  // namespace hf::ui
