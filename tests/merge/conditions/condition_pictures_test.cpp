// The condition and free-boundary pictures over a merged model read from its
// scratch files: the epb, vhg and mdep items, the free faces and edges of the
// face tables, and the moved-node runs of the last merge, which none of them
// may touch.
#include <gtest/gtest.h>

#include <numeric>

#include "../face_tables/merged_model_fixture.h"
#include "merge/commands/display_state.h"
#include "merge/conditions/condition_command.h"
#include "merge/conditions/condition_element_faces.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "../../solver/command_text_source.h"
#include "merge/face_tables/face_tables.h"
#include "merge/face_tables/free_boundaries.h"
#include "merge/merge_state.h"
#include "../../run/input/command_text_fixture.h"

namespace hf::merge::condition_pictures_test {

using testing_support::lattice;
using testing_support::merged_model;

constexpr int brick_range = 7;
constexpr int shell_range = 5;

// A row of three bricks (material 1) and two shells on the far end
// (material 2) in one part, with the merge-phase state around it.
struct picture_model {
  picture_model() {
    m.set_nodes(g.points());
    std::span<int32_t> merged = global_node_table(m.rc()).block(3);
    std::iota(merged.begin(), merged.end(), 1);
    m.set_parts(1);
    m.set_materials(2);
    m.set_part_range(1, brick_range, 1, 3);
    m.set_part_range(1, shell_range, 1, 2);
    // The face word marks the outer faces of each brick (bits 1 to 6 for faces 1 to 6).
    for (int32_t i = 0; i < 3; ++i) m.add_brick(g.cell(i, 0, 0), 1, 0b111111);
    // Two shells in the plane x = 4 beyond the last brick, and off it.
    const auto node = [&](int32_t i, int32_t j, int32_t k) { return 1 + i + g.ni * (j + g.nj * k); };
    m.add_shell({node(4, 0, 0), node(4, 1, 0), node(4, 1, 1), node(4, 0, 1)}, 2, 0);
    m.add_shell({node(4, 1, 0), node(4, 2, 0), node(4, 2, 1), node(4, 1, 1)}, 2, 0);
  }
  merge_context ctx() { return merge_context{m.rc(), phase, faces, display, hooks}; }
  void add_record(int32_t element, int32_t parameter, int32_t kind) {
    run::boundary_record r{};
    r[0] = element;
    r[1] = parameter;
    r[6] = kind;
    m.add_boundary_record(r);
  }

  merged_model m;
  const lattice g{5, 3, 2};
  merge_phase_state phase;
  merge_face_tables faces;
  merge_display_state display;
  merge_hooks hooks;
};

TEST(ConditionPictures, EpbItemsOfSolidsAndShells) {
  picture_model t;
  t.add_record(1, 1, epb_solid_kind);
  t.add_record(2, 1, epb_solid_kind);
  t.add_record(1, 1, epb_solid_kind);       // the same solid again
  t.add_record(2, 2, epb_shell_kind);
  t.add_record(2, 2, epb_shell_kind);       // the same shell again
  t.add_record(9, 2, epb_shell_kind);       // no such shell
  t.add_record(3, 1, -10000 - epb_solid_kind);  // a removed record
  merge_context mc = t.ctx();
  std::array<int32_t, 3> counts{};
  std::vector<int32_t> items;
  const condition_items_result r = gather_epb_items(mc, counts, items);
  EXPECT_TRUE(r.read_ok);
  EXPECT_EQ(counts, (std::array<int32_t, 3>{3, 3, 0}));
  // Two solids sharing a face: 10 faces; one shell item.
  EXPECT_EQ(r.item_count, 11);
  ASSERT_EQ(items.size(), 55u);
  EXPECT_EQ(std::vector<int32_t>(items.end() - 5, items.end()), (std::vector<int32_t>{2, 10, 15, 30, 25}));
}

TEST(ConditionPictures, VhgItemsByLoadCurve) {
  picture_model t;
  t.add_record(1, 1, vhg_solid_kind);
  t.add_record(3, 2, vhg_solid_kind);
  t.add_record(2, 7, mdep_solid_kind);
  merge_context mc = t.ctx();
  std::vector<int32_t> items;
  EXPECT_EQ(gather_vhg_items(mc, 0, items).item_count, 12);  // every load curve: bricks 1 and 3
  EXPECT_EQ(gather_vhg_items(mc, 2, items).item_count, 6);
  EXPECT_EQ(items[0], 3);
  EXPECT_EQ(gather_vhg_items(mc, 5, items).item_count, 0);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(gather_mdep_items(mc, items).item_count, 6);
}

TEST(ConditionPictures, FreeBoundariesLeaveTheMovedNodeRunsAlone) {
  picture_model t;
  ASSERT_EQ(build_merge_face_table(t.m.rc(), t.faces, t.m.node_count()), face_table_status::built);
  // Scratch words of the last merge: every word of merge_work must survive.
  std::vector<int32_t> work(static_cast<std::size_t>(6 * t.m.node_count() + 203));
  std::iota(work.begin(), work.end(), 1000);
  t.m.set_slot(run::ws_slot::merge_work, work);
  t.phase.moved_node_count = 3;
  merge_context mc = t.ctx();

  run::testing_support::captured_output out;
  int32_t faces = 0;
  find_free_faces(mc, 0, faces);
  EXPECT_EQ(faces, 14);  // the row of bricks: its shared faces were removed or match
  ASSERT_TRUE(t.m.rc().ws.resize_ws_array(run::ws_slot::picture_items, 4 * faces));
  find_free_faces(mc, 1, faces);
  EXPECT_EQ(faces, 14);
  int32_t edges = 0;
  find_free_edges(mc, edges);
  EXPECT_EQ(edges, 6);  // the outline of the two shells
  EXPECT_EQ(t.m.slot_words(run::ws_slot::merge_work), work);

  // Hidden part: no free face, no free edge.
  t.m.set_part_word(1, run::part_display_word, 0);
  find_free_faces(mc, 0, faces);
  EXPECT_EQ(faces, 0);
  find_free_edges(mc, edges);
  EXPECT_EQ(edges, 0);
  EXPECT_EQ(out.text(), " warning - no free edges\n");
}

// An interface-element interface between the far face of the row (slave)
// and a sheet of two quads just beyond it (master), numbered the other way.
TEST(ConditionPictures, InterfaceItemsAreSixFacesASlaveFace) {
  picture_model t;
  ASSERT_TRUE(raise_slide_interface_count(t.m.rc().ws, 1));
  t.m.rc().ws.array(run::ws_slot::sliding_interfaces)[0] = std::bit_cast<int32_t>(12.0f);
  const auto node = [&](int32_t i, int32_t j, int32_t k) { return 1 + i + t.g.ni * (j + t.g.nj * k); };
  const auto add_face = [&](std::array<int32_t, 4> n, int32_t side) {
    run::shell_record r{};
    std::copy(n.begin(), n.end(), r.begin());
    r[4] = -2;
    r[7] = 1;
    r[8] = side;
    ASSERT_EQ(t.m.rc().scratch.shells.append(r), run::io_ok);
  };
  add_face({node(3, 0, 0), node(3, 1, 0), node(3, 1, 1), node(3, 0, 1)}, 0);
  add_face({node(4, 1, 0), node(4, 0, 0), node(4, 0, 1), node(4, 1, 1)}, 1);
  add_face({node(4, 2, 0), node(4, 1, 0), node(4, 1, 1), node(4, 2, 1)}, 1);
  hf::testing_support::command_text_source source(t.m.rc().io, "1\n", hf::testing_support::text_input::typed);
  merge_context mc = t.ctx();
  run::testing_support::captured_output out;
  show_interface_contact(mc);
  EXPECT_EQ(t.phase.labels.interface_item_count, 6);
  const std::span<const int32_t> rows = std::as_const(t.m.rc().ws).array(run::ws_slot::picture_items);
  ASSERT_GE(rows.size(), 24u);
  // Row 6: face 1 of the element (slave corners 1 4 3 2).
  EXPECT_EQ(std::vector<int32_t>(rows.begin() + 20, rows.begin() + 24),
            (std::vector<int32_t>{node(3, 0, 0), node(3, 0, 1), node(3, 1, 1), node(3, 1, 0)}));
  // Row 5: face 2, the master corners that face slave corners 1 2 3 4.
  EXPECT_EQ(std::vector<int32_t>(rows.begin() + 16, rows.begin() + 20),
            (std::vector<int32_t>{node(4, 0, 0), node(4, 1, 0), node(4, 1, 1), node(4, 0, 1)}));
}

}  // namespace hf::merge::condition_pictures_test
