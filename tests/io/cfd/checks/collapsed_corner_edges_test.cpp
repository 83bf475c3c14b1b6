#include "io/cfd/checks/collapsed_corner_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../../run/input/command_text_fixture.h"

#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "run/run_context.h"

namespace hf::io {
namespace {

// The vertices of an ni x nj x nk block of a cylinder shell, i radial from
// r0 to r1, j round from t0 to t1 degrees, k along z from 0 to 1; written
// after `lead` vertices of an earlier block, as a model holds them.
struct cylinder_block {
  std::vector<float> x, y, z;
};

cylinder_block cylinder(block_size b, float r0, float r1, float t0, float t1, int lead = 0) {
  cylinder_block c;
  for (int n = 0; n < lead; ++n) {
    c.x.push_back(9.0f);
    c.y.push_back(9.0f);
    c.z.push_back(9.0f);
  }
  const float degree = std::atan(1.0f) / 45.0f;
  for (int k = 0; k < b.nk; ++k)
    for (int j = 0; j < b.nj; ++j)
      for (int i = 0; i < b.ni; ++i) {
        const float r = r0 + (r1 - r0) * static_cast<float>(i) / static_cast<float>(b.ni - 1);
        const float t = (t0 + (t1 - t0) * static_cast<float>(j) / static_cast<float>(b.nj - 1)) * degree;
        c.x.push_back(r * std::cos(t));
        c.y.push_back(r * std::sin(t));
        c.z.push_back(b.nk > 1 ? static_cast<float>(k) / static_cast<float>(b.nk - 1) : 0.0f);
      }
  return c;
}

struct corner_case {
  const char* what;
  block_size size;
  float r0, r1, t0, t1;
  collapsed_edge_kind kind;
};

// cfx4ToFoam takes a block for left-handed by the edges from its first
// corner: a cylinder block of half a turn or more (its j edge pointing back
// across i) is read inverted where its cells are right-handed. Its turn is
// the cells' too: a block turned the other way (j running back) votes
// left-handed, and cfx4ToFoam turning it is right.
TEST(CollapsedCornerEdges, CornerEdgesFoldPastHalfATurn) {
  struct fold_case {
    const char* what;
    float r0, t0, t1;
    char about;  // the axis the block is turned a quarter about ('z': not turned)
    bool folds;
  };
  const fold_case cases[] = {
      {"170 degrees", 0.5f, 0.0f, 170.0f, 'z', false},
      {"190 degrees", 0.5f, 0.0f, 190.0f, 'z', true},
      {"190 degrees from 100", 0.5f, 100.0f, 290.0f, 'z', true},
      {"350 degrees", 0.5f, 0.0f, 350.0f, 'z', true},
      {"190 degrees turned back: left-handed cells", 0.5f, 190.0f, 0.0f, 'z', false},
      {"a full turn: its j edge has no length", 0.5f, 0.0f, 360.0f, 'z', false},
      {"190 degrees from the axis: its j edge has no length", 0.0f, 0.0f, 190.0f, 'z', false},
      // Turned, the axis along y or x: the turn is judged in every
      // coordinate, not in z alone.
      {"190 degrees, its axis turned onto y", 0.5f, 0.0f, 190.0f, 'x', true},
      {"170 degrees, its axis turned onto y", 0.5f, 0.0f, 170.0f, 'x', false},
      {"190 degrees, its axis turned onto x", 0.5f, 0.0f, 190.0f, 'y', true},
      {"170 degrees, its axis turned onto x", 0.5f, 0.0f, 170.0f, 'y', false},
  };
  for (const fold_case& c : cases) {
    SCOPED_TRACE(c.what);
    const block_size b{3, 9, 3};
    cylinder_block v = cylinder(b, c.r0, 1.5f, c.t0, c.t1, 5);
    for (std::size_t n = 0; n < v.x.size(); ++n) {
      // A quarter turn about x takes (y, z) to (-z, y); about y, (z, x) to (-x, z).
      if (c.about == 'x') v.y[n] = -std::exchange(v.z[n], v.y[n]);
      if (c.about == 'y') v.z[n] = -std::exchange(v.x[n], v.z[n]);
    }
    EXPECT_EQ(corner_edges_fold(b, 5, v.x, v.y, v.z), c.folds);
  }
  // Edges from the first corner that lie in one plane (j along -i) fold
  // too; a block flat in k has no cells to judge.
  cylinder_block flat = cylinder({3, 3, 2}, 0.5f, 1.5f, 0.0f, 90.0f);
  EXPECT_FALSE(corner_edges_fold({3, 3, 2}, 0, flat.x, flat.y, flat.z));
  flat.x[6] = -1.0f;
  flat.y[6] = 0.0f;
  EXPECT_TRUE(corner_edges_fold({3, 3, 2}, 0, flat.x, flat.y, flat.z));
  const cylinder_block sheet = cylinder({3, 9, 1}, 0.5f, 1.5f, 0.0f, 190.0f);
  EXPECT_FALSE(corner_edges_fold({3, 9, 1}, 0, sheet.x, sheet.y, sheet.z));
}

TEST(CollapsedCornerEdges, TellsLoopsFromLinesOnTheAxis) {
  const corner_case cases[] = {
      {"a full turn closes on itself", {3, 13, 3}, 0.5f, 1.0f, 30.0f, 390.0f, collapsed_edge_kind::closed_loop},
      {"a quarter turn spans its corners", {3, 4, 3}, 0.5f, 1.0f, 30.0f, 120.0f, collapsed_edge_kind::none},
      {"a half turn's corners lie apart", {3, 7, 3}, 0.5f, 1.0f, 30.0f, 210.0f, collapsed_edge_kind::none},
      {"a quarter of a core meets on the axis", {3, 4, 3}, 0.0f, 1.0f, 30.0f, 120.0f,
       collapsed_edge_kind::collapsed_line},
      {"a full turn of a core is still a loop", {3, 13, 3}, 0.0f, 1.0f, 30.0f, 390.0f,
       collapsed_edge_kind::closed_loop},
      {"a flat full turn (shells) closes too", {3, 13, 1}, 0.5f, 1.0f, 0.0f, 360.0f,
       collapsed_edge_kind::closed_loop},
  };
  for (const corner_case& c : cases) {
    SCOPED_TRACE(c.what);
    const cylinder_block v = cylinder(c.size, c.r0, c.r1, c.t0, c.t1, 5);
    EXPECT_EQ(classify_corner_edges(c.size, 5, v.x, v.y, v.z), c.kind);
  }
}

struct collapses_case {
  const char* what;
  block_size size;
  float r0, r1, t0, t1;
  bool closed_loop, collapsed_line;
};

// Both kinds told apart: the TASCflow write warns of the axis of a full
// turn of a core, which the loop hides from classify_corner_edges.
TEST(CollapsedCornerEdges, FindsLoopsAndLinesTogether) {
  const collapses_case cases[] = {
      {"a full turn of a shell: the loop alone", {3, 13, 3}, 0.5f, 1.0f, 30.0f, 390.0f, true, false},
      {"a full turn of a core: the loop and the axis", {3, 13, 3}, 0.0f, 1.0f, 30.0f, 390.0f, true, true},
      {"a quarter of a core: the axis alone", {3, 4, 3}, 0.0f, 1.0f, 30.0f, 120.0f, false, true},
  };
  for (const collapses_case& c : cases) {
    SCOPED_TRACE(c.what);
    const cylinder_block v = cylinder(c.size, c.r0, c.r1, c.t0, c.t1, 5);
    const corner_edge_collapses found = find_corner_edge_collapses(c.size, 5, v.x, v.y, v.z, model_resolution{});
    EXPECT_EQ(found.closed_loop, c.closed_loop);
    EXPECT_EQ(found.collapsed_line, c.collapsed_line);
  }
}

// A 2 x 2 x 2 brick (i fastest) at x0, edges dx along x and 1 along y and
// z, skewed in y; its first corner optionally put on the second, as "pa"
// puts it, which leaves its first i edge of no length in any precision.
cylinder_block brick(float x0, float dx, bool first_corner_on_second) {
  cylinder_block b;
  for (int k = 0; k < 2; ++k) {
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        b.x.push_back(x0 + dx * static_cast<float>(i));
        b.y.push_back(static_cast<float>(j) + 0.25f * static_cast<float>(k));
        b.z.push_back(static_cast<float>(k));
      }
    }
  }
  if (first_corner_on_second) {
    b.x[0] = b.x[1];
    b.y[0] = b.y[1];
    b.z[0] = b.z[1];
  }
  return b;
}

// A block of 2 x 2 centred at the origin whose faces all lie on the sheet
// z = 0: its k edges have no length at a place that costs no digits.
cylinder_block flat_at_origin() {
  cylinder_block b;
  for (int k = 0; k < 2; ++k) {
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        b.x.push_back(static_cast<float>(2 * i - 1));
        b.y.push_back(static_cast<float>(2 * j - 1));
        b.z.push_back(0.0f);
      }
    }
  }
  return b;
}

// The quarter of a core above, moved off along x to x0 and along its axis
// to z0.
cylinder_block core_at(float x0, float z0 = 0.0f) {
  cylinder_block c = cylinder({3, 4, 3}, 0.0f, 1.0f, 30.0f, 120.0f);
  for (float& x : c.x) x += x0;
  for (float& z : c.z) z += z0;
  return c;
}

struct far_case {
  const char* what;
  block_size size;
  cylinder_block vertices;
  bool far_from_origin;
  bool printed_alike = false;
};

// An edge whose length the 32-bit coordinates at its place round away is
// told from one meshed to no length, whose remedy differs, wherever it is,
// and one the nodes hold that the file's digits print away from both.
TEST(CollapsedCornerEdges, TellsEdgesRoundedAwayFarFromTheOrigin) {
  const far_case cases[] = {
      {"a core's axis near the origin", {3, 4, 3}, core_at(0.0f), false},
      // Its arcs beside the axis change x and y alone, which the file holds.
      {"a core's axis at z = 1e6", {3, 4, 3}, core_at(0.0f, 1.0e6f), false},
      {"a core's axis at x = 1e6, its arcs too short for the digits there", {3, 4, 3}, core_at(1.0e6f), true},
      {"i edges of 0.01 at 1e6, held as none", {2, 2, 2}, brick(1.0e6f, 0.01f, false), true},
      {"i edges of 0.5 at 1e6, held, printed as none", {2, 2, 2}, brick(1.0e6f, 0.5f, false), true, true},
      {"a corner on its neighbour at 1000", {2, 2, 2}, brick(1000.0f, 1.0f, true), false},
      {"a corner on its neighbour at 20", {2, 2, 2}, brick(20.0f, 1.0f, true), false},
      {"a corner on its neighbour at 1e6, the block 40 long", {2, 2, 2}, brick(1.0e6f, 40.0f, true), false},
      // pa put it 1e-3 off its neighbour, which the coordinates at 1e6 hold
      // on it: the block of 1 is too thin for the file's digits there.
      {"a corner rounded onto its neighbour at 1e6, the block 1 long", {2, 2, 2}, brick(1.0e6f, 1.0f, true), true},
      {"a block at the origin flattened onto one sheet", {2, 2, 2}, flat_at_origin(), false},
  };
  for (const far_case& c : cases) {
    SCOPED_TRACE(c.what);
    const model_resolution model = resolution_of_model(c.vertices.x, c.vertices.y, c.vertices.z, cfx4_vertex_digits);
    const corner_edge_collapses found =
        find_corner_edge_collapses(c.size, 0, c.vertices.x, c.vertices.y, c.vertices.z, model);
    EXPECT_TRUE(found.collapsed_line);
    EXPECT_EQ(found.far_from_origin, c.far_from_origin);
    EXPECT_EQ(found.printed_alike, c.printed_alike);
  }
}

struct printed_case {
  const char* what;
  cylinder_block vertices;
  int digits;
  bool collapsed_line;
};

// A corner edge has no length where the file prints its corners alike, not
// where it is short against the block.
TEST(CollapsedCornerEdges, JudgesTheCornersAsTheFilePrintsThem) {
  const printed_case cases[] = {
      {"an i edge of 1e-6 on a unit block, which the file prints", brick(0.0f, 1.0e-6f, false), cfx4_vertex_digits,
       false},
      {"i edges of no length", brick(0.0f, 0.0f, false), cfx4_vertex_digits, true},
      {"i edges of 1e-4 at 1000, which seven digits print alike", brick(1000.0f, 1.0e-4f, false), cfx4_vertex_digits,
       true},
      {"the same under eight digits, which print them apart", brick(1000.0f, 1.0e-4f, false), 8, false},
  };
  for (const printed_case& c : cases) {
    SCOPED_TRACE(c.what);
    const model_resolution model = resolution_of_model(c.vertices.x, c.vertices.y, c.vertices.z, c.digits);
    const corner_edge_collapses found =
        find_corner_edge_collapses({2, 2, 2}, 0, c.vertices.x, c.vertices.y, c.vertices.z, model);
    EXPECT_EQ(found.collapsed_line, c.collapsed_line);
    EXPECT_FALSE(found.closed_loop);
  }
}

struct corner_remedy_case {
  const char* what;
  block_size size;
  cylinder_block vertices;
  bool cylinder_part;
  const char* remedy;  // the lines after the headline
};

// Each collapse is told the remedy that mends it; far off, where the 32-bit
// coordinates hold a corner put on its neighbour as they hold one rounded
// onto it, both.
TEST(CollapsedCornerEdges, WarnsWithTheRemediesThatMendTheCollapse) {
  const corner_remedy_case cases[] = {
      {"a corner on its neighbour at 1000", {2, 2, 2}, brick(1000.0f, 1.0f, true), false,
       "   its faces there have no area, which no supblk cut mends: move one\n"
       "   of the edge's corners off the other\n"},
      {"a corner on its neighbour at 1e6, or rounded onto it", {2, 2, 2}, brick(1.0e6f, 1.0f, true), false,
       "   its faces there have no area: so far from the origin the 32-bit\n"
       "   coordinates may have rounded its length away (build the model near\n"
       "   the origin), or its corners were put on one point (move one off the other)\n"},
      {"a core's axis near the origin", {3, 4, 3}, core_at(0.0f), true,
       "   its faces there have no area, which no supblk cut mends: mesh that\n"
       "   region (a core on the axis) as a block part\n"},
      {"a core's axis at 1e6, or grid lines rounded onto it", {3, 4, 3}, core_at(1.0e6f), true,
       "   its faces there have no area: so far from the origin the 32-bit\n"
       "   coordinates may have rounded its length away (build the model near\n"
       "   the origin), or it lies on the axis (mesh that core as a block part)\n"},
  };
  for (const corner_remedy_case& c : cases) {
    SCOPED_TRACE(c.what);
    run::run_context rc;
    if (c.cylinder_part) rc.comments.cut_cylinder_part_records = {1};
    const std::optional<block_size> size = c.size;
    run::testing_support::captured_output out;
    warn_of_collapsed_corner_edges(rc, std::span(&size, 1), c.vertices.x, c.vertices.y, c.vertices.z,
                                   grid_file_reader::cfx4,
                                   resolution_of_model(c.vertices.x, c.vertices.y, c.vertices.z, cfx4_vertex_digits));
    EXPECT_EQ(out.text(), std::string(" warning - super block     1 of part     1 has a corner edge of no length\n") +
                              c.remedy);
  }
}

TEST(CollapsedCornerEdges, ABlockBeyondTheCoordinatesIsNone) {
  const block_size b{3, 13, 3};
  const cylinder_block v = cylinder(b, 0.5f, 1.0f, 30.0f, 390.0f);
  EXPECT_EQ(classify_corner_edges(b, 0, v.x, v.y, v.z), collapsed_edge_kind::closed_loop);
  EXPECT_EQ(classify_corner_edges(b, 1, v.x, v.y, v.z), collapsed_edge_kind::none);
  EXPECT_EQ(classify_corner_edges(b, -1, v.x, v.y, v.z), collapsed_edge_kind::none);
}

}  // namespace
}  // namespace hf::io
