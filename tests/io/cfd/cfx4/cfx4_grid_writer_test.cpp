// CFX4 grid writer: glue pairing, patch numbers and labels, the merged path
// and the failures, on hand-made super-block records.
#include "io/cfd/cfx4/cfx4_grid_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "../../../run/input/command_text_fixture.h"
#include "run/run_context.h"

namespace hf::io {
namespace {

patch_record named_record(int32_t block, const std::string& name, const local_range& range) {
  return {patch_record_kind::named, 0, block, range, name};
}

patch_record glue_record(int32_t key, int32_t block, const local_range& range) {
  if (key < 0) return {patch_record_kind::interface, -key, block, range, ""};
  return {patch_record_kind::glue, key, block, range, ""};
}

// Blocks of 3 x 3 x 3 vertices side by side along x on a sheared grid,
// block b starting at x = 2 b; merged numbers one a vertex.
struct model {
  std::vector<std::optional<block_size>> blocks;
  std::vector<patch_record> records;
  std::vector<float> x, y, z;
  std::vector<int32_t> merged;
  std::vector<int32_t> parts;  // of the blocks, for the warnings
  std::vector<std::string> lines;
  std::string messages;  // shown by the last write

  explicit model(int count, float gap = 0.0f) {
    for (int b = 0; b < count; ++b) {
      blocks.push_back(block_size{3, 3, 3});
      for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
          for (int i = 0; i < 3; ++i) {
            x.push_back((2.0f + gap) * static_cast<float>(b) + static_cast<float>(i) + 0.25f * static_cast<float>(j));
            y.push_back(static_cast<float>(j) - 0.1f * static_cast<float>(k));
            z.push_back(static_cast<float>(k));
            merged.push_back(static_cast<int32_t>(merged.size()) + 1);
          }
        }
      }
    }
  }
  cfx4_write_status write(bool nodes_merged = false, int32_t merged_count = 0) {
    run::run_context rc;
    cfx4_grid_input in{blocks, records, x, y, z, merged,
                       merged_count ? merged_count : static_cast<int32_t>(merged.size()), nodes_merged, {}, parts};
    int status = 0;
    lines.clear();
    run::testing_support::captured_output out;
    const cfx4_write_status written =
        write_cfx4_grid_file(rc.io, in, [this](std::string_view l) { lines.emplace_back(l); return 0; }, status);
    messages = out.text();
    return written;
  }
  // Vertex (i, j, k) of block b (from 1) of 3 x 3 x 3 vertices.
  static std::size_t at(int b, int i, int j, int k) {
    return static_cast<std::size_t>(27 * (b - 1) + (i - 1) + 3 * (j - 1) + 9 * (k - 1));
  }
  std::ptrdiff_t find(const std::string& line) const {
    const auto at = std::find(lines.begin(), lines.end(), line);
    return at == lines.end() ? -1 : at - lines.begin();
  }
};

const std::string escape(1, '\x1b');

TEST(Cfx4GridWriter, PairedGlueRecordsAndTypedPatches) {
  model m(2);
  m.records.push_back(named_record(1, escape + "W", {1, 3, 1, 1, 1, 3}));
  m.records.push_back(glue_record(1, 1, {3, 3, 1, 3, 1, 3}));
  m.records.push_back(glue_record(1, 2, {1, 1, 1, 3, 1, 3}));
  m.records.push_back(named_record(2, escape + "W", {1, 3, 1, 1, 1, 3}));
  m.records.push_back(named_record(1, escape + "W" + '\x02' + "side", {1, 3, 3, 3, 1, 3}));
  m.records.push_back(named_record(2, escape + "O", {3, 3, 1, 3, 1, 3}));
  m.records.push_back(named_record(2, escape + "W" + '\x01' + "side", {1, 3, 1, 3, 3, 3}));
  m.records.push_back(named_record(2, escape + "Q", {1, 3, 1, 3, 3, 3}));   // no such type
  m.records.push_back(named_record(2, "W", {1, 3, 1, 3, 3, 3}));           // no escape
  m.records.push_back(named_record(2, escape + "L", {1, 3, 1, 3, 1, 3}));
  ASSERT_EQ(m.write(), cfx4_write_status::written);
  const std::vector<std::string> expected{
      "/* GRID FILE FOR FLOW 3D( REL 3 ) FROM Hexforge */",
      "    2      8      1     16     54",
      "/* BLOCK NAMES AND SIZE (NI,NJ,NK) */",
      "BLOCK-1                                2       2       2",
      "BLOCK-2                                2       2       2",
      "/* PATCH TYPE, NAME, NO., RANGE, DIREC, BLK NO, AND LABEL */",
      "BLKBDY  GLUE-PATCH-1                              1",
      "    2     2     1     2     1     2     1        1       1",
      "BLKBDY  GLUE-PATCH-2                              2",
      "    1     1     1     2     1     2     4        2       2",
      "OUTLET  OUTLET-1                                  3",
      "    2     2     1     2     1     2     1        2       1",
      "WALL    WALL-1                                    4",
      "    1     2     1     1     1     2     5        1       1",
      "WALL    WALL-2                                    5",
      "    1     2     1     1     1     2     5        2       2",
      "WALL    side                                      6",
      "    1     2     3     3     1     2     5        1       3",
      "WALL    side                                      7",
      "    1     2     1     2     2     2     3        2       3",
      "SOLID   SOLID-1                                   8",
      "    1     2     1     2     1     2     0        2       1",
      "/* BLOCK TO BLOCK GLUEING INFORMATION */",
      "    1         2     1     2     3                   1",
      "/* VERTEX CO-ORDS (X,Y,Z) FOR BLOCK     1 */",
  };
  ASSERT_GE(m.lines.size(), expected.size());
  for (std::size_t l = 0; l < expected.size(); ++l) {
    SCOPED_TRACE(l);
    EXPECT_EQ(m.lines[l], expected[l]);
  }
  EXPECT_EQ(m.lines.size(), expected.size() + 27 + 1 + 27 + 1);
  EXPECT_EQ(m.lines.back(), "/* *** LAST LINE OF GRID FILE *** */");
}

// The partner's corners lie 0.002 face diagonals away: neither half is
// written and the face keeps its own coordinates.
TEST(Cfx4GridWriter, DistantPartnerIsNotGlued) {
  model near(2), far(2);
  // The longer diagonal of the face: (j 3, k 1) to (j 1, k 3).
  const float diagonal = std::sqrt(0.5f * 0.5f + 2.2f * 2.2f + 2.0f * 2.0f);
  for (model* m : {&near, &far}) {
    m->records.push_back(glue_record(4, 1, {3, 3, 1, 3, 1, 3}));
    m->records.push_back(glue_record(4, 2, {1, 1, 1, 3, 1, 3}));
  }
  // Block 2's low I face moved along x.
  for (std::size_t v = 27; v < 54; v += 3) far.x[v] += 0.002f * diagonal;
  for (std::size_t v = 27; v < 54; v += 3) near.x[v] += 0.0005f * diagonal;
  const std::vector<float> before = far.x;
  ASSERT_EQ(far.write(), cfx4_write_status::written);
  EXPECT_EQ(far.lines[1], "    2      0      0     16     54");
  EXPECT_EQ(far.lines[6], "/* BLOCK TO BLOCK GLUEING INFORMATION */");
  EXPECT_EQ(far.x, before);
  ASSERT_EQ(near.write(), cfx4_write_status::written);
  EXPECT_EQ(near.lines[1], "    2      2      1     16     54");
  // The second half's face now holds the first half's points.
  for (std::size_t k = 0; k < 3; ++k) {
    for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(near.x[27 + 9 * k + 3 * j], near.x[2 + 9 * k + 3 * j]);
  }
}

TEST(Cfx4GridWriter, ThreeHalvesOfOneKeyPairTheBetterOne) {
  model m(3);
  m.records.push_back(glue_record(2, 1, {3, 3, 1, 3, 1, 3}));
  m.records.push_back(glue_record(2, 3, {1, 1, 1, 3, 1, 3}));  // block 3 is 2 farther along x
  m.records.push_back(glue_record(2, 2, {1, 1, 1, 3, 1, 3}));
  ASSERT_EQ(m.write(), cfx4_write_status::written);
  EXPECT_EQ(m.lines[1], "    3      2      1     24     81");
  EXPECT_EQ(m.lines[9], "BLKBDY  GLUE-PATCH-3                              2");
  EXPECT_EQ(m.lines[10], "    1     1     1     2     1     2     4        2       2");
}

// The two sides of a bb interface pair as a glue does; an interface and a
// glue of the same number are not two sides of one face.
TEST(Cfx4GridWriter, InterfaceRecordsPairByTheirOwnKey) {
  model interface(2), mixed(2);
  interface.records = {glue_record(-3, 1, {3, 3, 1, 3, 1, 3}), glue_record(-3, 2, {1, 1, 1, 3, 1, 3})};
  mixed.records = {glue_record(3, 1, {3, 3, 1, 3, 1, 3}), glue_record(-3, 2, {1, 1, 1, 3, 1, 3})};
  ASSERT_EQ(interface.write(), cfx4_write_status::written);
  EXPECT_EQ(interface.lines[1], "    2      2      1     16     54");
  ASSERT_EQ(mixed.write(), cfx4_write_status::written);
  EXPECT_EQ(mixed.lines[1], "    2      0      0     16     54");
}

TEST(Cfx4GridWriter, MergedNodesGiveThePairsOfSharedNodes) {
  model m(2);
  // Block 2's low I face takes the merged numbers of block 1's high I face;
  // the other numbers close up.
  std::vector<int32_t> numbers(54);
  int32_t next = 0;
  for (std::size_t v = 0; v < 54; ++v) {
    if (v >= 27 && (v - 27) % 3 == 0) {
      numbers[v] = numbers[v - 27 + 2];
    } else {
      numbers[v] = ++next;
    }
  }
  m.merged = numbers;
  m.x[27] = 99.0f;  // a merged vertex prints its node's first vertex
  m.records.push_back(named_record(2, escape + "I", {3, 3, 1, 3, 1, 3}));
  ASSERT_EQ(m.write(true, next), cfx4_write_status::written);
  EXPECT_EQ(m.lines[1], "    2      3      1     16     54");
  EXPECT_EQ(m.lines[8], "BLKBDY  GLUE-PATCH-2                              2");
  EXPECT_EQ(m.lines[9], "    1     1     1     2     1     2     4        2       2");
  EXPECT_EQ(m.lines[10], "INLET   INLET-1                                   3");
  EXPECT_EQ(m.lines[13], "    1         2     1     2     3                   1");
  EXPECT_EQ(m.lines[43], m.lines[17]);  // block 2's first vertex prints block 1's third
}

// Recorded sides of one face that no glue can take stay unjoined, and the
// parts are told, once for each pair: a face of 2 x 2 cells against one of
// 4 x 2 with the same corners (the finer side of a bb interface); faces
// whose k = 1 edge is collapsed, exactly, within the 32-bit reals or within
// the seven digits of the file (1e-6 at x = 2 to 6), where a reader takes the
// points for one. Points the file holds apart are glued, however close for
// the face's size: a layer of 5e-4 in faces 2 to 3 across, and 1e-2.
TEST(Cfx4GridWriter, RecordedFacesNoGlueCanTakeStayUnjoined) {
  model finer(1);
  finer.blocks.push_back(block_size{3, 5, 3});
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < 5; ++j) {
      for (int i = 0; i < 3; ++i) {
        const float y = 0.5f * static_cast<float>(j);
        finer.x.push_back(2.0f + static_cast<float>(i) + 0.25f * y);
        finer.y.push_back(y - 0.1f * static_cast<float>(k));
        finer.z.push_back(static_cast<float>(k));
        finer.merged.push_back(static_cast<int32_t>(finer.merged.size()) + 1);
      }
    }
  }
  finer.records = {glue_record(-5, 1, {3, 3, 1, 3, 1, 3}), glue_record(-5, 2, {1, 1, 1, 5, 1, 3})};
  finer.parts = {1, 2};
  const std::vector<float> before = finer.x;
  ASSERT_EQ(finer.write(), cfx4_write_status::written);
  EXPECT_EQ(finer.lines[1], "    2      0      0     24     72");
  EXPECT_EQ(finer.x, before);
  EXPECT_EQ(finer.messages, " creating CFX4 output file\n"
                            " warning - parts 1 and 2 meet in faces that no glue joins:\n"
                            "   2 x 2 cells against 4 x 2\n"
                            "   the CFX4 file holds the blocks unjoined there\n");

  for (const float apart : {0.0f, 1.0e-8f, 4.0e-7f, 5.0e-4f, 0.01f}) {
    SCOPED_TRACE(apart);
    model collapsed(3);
    collapsed.records = {glue_record(1, 1, {3, 3, 1, 3, 1, 3}), glue_record(1, 2, {1, 1, 1, 3, 1, 3}),
                         glue_record(2, 2, {3, 3, 1, 3, 1, 3}), glue_record(2, 3, {1, 1, 1, 3, 1, 3})};
    collapsed.parts = {7, 7, 7};
    for (int b = 1; b <= 3; ++b) {
      for (const int i : {1, 3}) {
        for (int j = 2; j <= 3; ++j) {
          const std::size_t v = model::at(b, i, j, 1), corner = model::at(b, i, 1, 1);
          collapsed.x[v] = collapsed.x[corner] + apart * static_cast<float>(j);
          collapsed.y[v] = collapsed.y[corner];
        }
      }
    }
    ASSERT_EQ(collapsed.write(), cfx4_write_status::written);
    if (apart > 1.0e-4f) {
      EXPECT_EQ(collapsed.lines[1], "    3      4      2     24     81");
      EXPECT_EQ(collapsed.messages, " creating CFX4 output file\n");
      continue;
    }
    EXPECT_EQ(collapsed.lines[1], "    3      0      0     24     81");
    EXPECT_EQ(collapsed.messages, " creating CFX4 output file\n"
                                  " warning - blocks of part 7 meet in faces that no glue joins:\n"
                                  "   points of a face coincide as the file holds them (two corners of a cell):\n"
                                  "   two corners of a cell lie on one point: move them apart\n"
                                  "   the CFX4 file holds the blocks unjoined there\n");
  }
}

// After a merge the glues are the contacts of the shared nodes, each once:
// the glue and interface records of the same faces (a supblk cut, a bb
// interface) add none, and a block closing on itself is glued at its seam
// once, though the seam is found from both its faces.
TEST(Cfx4GridWriter, MergedContactsAreGluedOnce) {
  model row(3);
  // Each block's low I face takes the numbers of the high I face before it.
  std::vector<int32_t> numbers(81);
  int32_t next = 0;
  for (std::size_t v = 0; v < 81; ++v) numbers[v] = v >= 27 && v % 3 == 0 ? numbers[v - 25] : ++next;
  row.merged = numbers;
  row.records = {glue_record(1, 1, {3, 3, 1, 3, 1, 3}), glue_record(1, 2, {1, 1, 1, 3, 1, 3}),
                 glue_record(-1, 2, {3, 3, 1, 3, 1, 3}), glue_record(-1, 3, {1, 1, 1, 3, 1, 3})};
  ASSERT_EQ(row.write(true, next), cfx4_write_status::written);
  EXPECT_EQ(row.lines[1], "    3      4      2     24     81");
  EXPECT_EQ(row.messages, " creating CFX4 output file\n");

  model ring(0);
  ring.blocks.push_back(block_size{4, 3, 2});
  next = 0;
  for (int k = 0; k < 2; ++k) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 4; ++i) {
        ring.merged.push_back(i == 3 ? ring.merged[ring.merged.size() - 3] : ++next);
        ring.x.push_back(std::cos(1.5f * static_cast<float>(i)) * (1.0f + static_cast<float>(j)));
        ring.y.push_back(std::sin(1.5f * static_cast<float>(i)) * (1.0f + static_cast<float>(j)));
        ring.z.push_back(static_cast<float>(k));
      }
    }
  }
  ASSERT_EQ(ring.write(true, next), cfx4_write_status::written);
  EXPECT_EQ(ring.lines[1], "    1      2      1      6     24");
  EXPECT_EQ(ring.lines[5], "BLKBDY  GLUE-PATCH-1                              1");
  EXPECT_EQ(ring.lines[6], "    1     1     1     2     1     1     4        1       1");
  EXPECT_EQ(ring.lines[8], "    3     3     1     2     1     1     1        1       2");
}

// Merged nodes that no glue joins, with the reason: block 2's low I face
// shares its k = 1 edge only with block 1, a line that no glue takes; or it
// shares the whole
// face, but two distinct merged nodes of it lie 1e-7 apart along x at
// x = 2, one point in the seven digits of the file, which says so.
TEST(Cfx4GridWriter, MergedNodesNoGlueJoinsAreWarnedOf) {
  model edge(2), seam(2);
  for (int j = 1; j <= 3; ++j) edge.merged[model::at(2, 1, j, 1)] = edge.merged[model::at(1, 3, j, 1)];
  std::vector<int32_t> numbers(54);
  int32_t next = 0;
  for (std::size_t v = 0; v < 54; ++v) numbers[v] = v >= 27 && v % 3 == 0 ? numbers[v - 25] : ++next;
  seam.merged = numbers;
  seam.x[model::at(1, 3, 2, 1)] = seam.x[model::at(1, 3, 1, 1)] + 1.0e-7f;
  for (std::vector<float>* c : {&seam.y, &seam.z}) (*c)[model::at(1, 3, 2, 1)] = (*c)[model::at(1, 3, 1, 1)];
  for (auto [m, count, reason] :
       {std::tuple{&edge, 54, "   they meet along an edge, at a corner or in no rectangle of a face\n"},
        std::tuple{&seam, next,
                   "   points of a face coincide as the file holds them (two corners of a cell):\n"
                   "   two corners of a cell lie on one point: move them apart\n"}}) {
    m->parts = {3, 5};
    ASSERT_EQ(m->write(true, count), cfx4_write_status::written);
    EXPECT_EQ(m->lines[1], "    2      0      0     16     54");
    EXPECT_EQ(m->messages, std::string(" creating CFX4 output file\n"
                                       " warning - parts 3 and 5 share merged nodes that no glue joins:\n") +
                               reason + "   the CFX4 file holds the blocks unjoined there\n");
  }
}

// Three blocks in a row whose middle one a merge folds flat: its two i
// faces are the nodes of block 1's high face and of block 3's low face
// alike. Each face is glued once and the middle block never to itself: 1-2
// across its low face and 2-3 across its high one.
TEST(Cfx4GridWriter, FoldedMiddleBlockIsGluedOnceEachSide) {
  model m(3);
  for (int k = 1; k <= 3; ++k) {
    for (int j = 1; j <= 3; ++j) {
      const int32_t face = m.merged[model::at(1, 3, j, k)];
      for (int i = 1; i <= 3; ++i) m.merged[model::at(2, i, j, k)] = face;
      m.merged[model::at(3, 1, j, k)] = face;
      for (int i = 1; i <= 3; ++i) m.x[model::at(2, i, j, k)] = m.x[model::at(1, 3, j, k)];
    }
  }
  ASSERT_EQ(m.write(true, 81), cfx4_write_status::written);
  EXPECT_EQ(m.lines[1], "    3      4      2     24     81");
  EXPECT_EQ(m.lines[8], "    2     2     1     2     1     2     1        1       1");
  EXPECT_EQ(m.lines[10], "    1     1     1     2     1     2     4        2       2");
  EXPECT_EQ(m.lines[12], "    2     2     1     2     1     2     1        2       3");
  EXPECT_EQ(m.lines[14], "    1     1     1     2     1     2     4        3       4");
  EXPECT_EQ(m.messages, " creating CFX4 output file\n");
}

// A ring of 3 x 9 x 2 vertices (i across, j round, k along the axis) whose
// last j plane, at 360 degrees, is the first again (by a merge), or lies
// on it within the rounding of its sine (some 1e-7 off y = 0, which the file
// prints, but a reader that joins glues point by point takes for one): its
// faces across the axis hold the seam twice.
void add_ring(model& m, float r0, float z0, bool closed_by_merge) {
  m.blocks.push_back(block_size{3, 9, 2});
  for (int k = 0; k < 2; ++k) {
    for (int j = 0; j < 9; ++j) {
      for (int i = 0; i < 3; ++i) {
        const float a = 0.25f * std::numbers::pi_v<float> * static_cast<float>(j);
        const float r = r0 + 0.25f * static_cast<float>(i);
        m.x.push_back(r * std::cos(a));
        m.y.push_back(r * std::sin(a));
        m.z.push_back(z0 + static_cast<float>(k));
        const auto v = static_cast<int32_t>(m.merged.size());
        m.merged.push_back(closed_by_merge && j == 8 ? m.merged[static_cast<std::size_t>(v - 24)] : v + 1);
      }
    }
  }
}

// Faces that run once round an axis are glued as pieces of distinct points,
// two half turns, on both ways of finding glues: two rings stacked after a
// merge that closes their seams and joins them (the seams glued once each),
// and a ring cut by its records into two radial halves.
TEST(Cfx4GridWriter, FullTurnFacesAreGluedAsHalfTurns) {
  model stacked(0);
  add_ring(stacked, 0.5f, 0.0f, true);
  add_ring(stacked, 0.5f, 1.0f, true);
  // Block 2's k = 1 plane takes the merged numbers of block 1's k = 2 plane.
  for (std::size_t v = 54; v < 81; ++v) stacked.merged[v] = stacked.merged[v - 27];
  for (std::size_t v = 81; v < 108; ++v) {
    if ((v - 81) / 3 == 8) stacked.merged[v] = stacked.merged[v - 24];
  }
  int32_t count = 0;
  std::vector<int32_t> renumbered(109, 0);
  for (int32_t& n : stacked.merged) {
    if (renumbered[static_cast<std::size_t>(n)] == 0) renumbered[static_cast<std::size_t>(n)] = ++count;
    n = renumbered[static_cast<std::size_t>(n)];
  }
  stacked.parts = {1, 2};
  ASSERT_EQ(stacked.write(true, count), cfx4_write_status::written);
  EXPECT_EQ(stacked.lines[1], "    2      8      4     32    108");
  EXPECT_NE(stacked.find("    1     2     1     4     1     1     3        1       3"), -1);
  EXPECT_NE(stacked.find("    1     2     5     8     1     1     3        1       5"), -1);
  EXPECT_NE(stacked.find("    1     2     1     4     1     1     6        2       4"), -1);
  EXPECT_EQ(stacked.messages, " creating CFX4 output file\n");

  model cut(0);
  add_ring(cut, 0.5f, 0.0f, false);
  add_ring(cut, 1.0f, 0.0f, false);
  cut.records = {glue_record(1, 1, {3, 3, 1, 9, 1, 2}), glue_record(1, 2, {1, 1, 1, 9, 1, 2})};
  ASSERT_EQ(cut.write(), cfx4_write_status::written);
  EXPECT_EQ(cut.lines[1], "    2      4      2     32    108");
  EXPECT_EQ(cut.lines[6], "BLKBDY  GLUE-PATCH-1-1                            1");
  EXPECT_EQ(cut.lines[7], "    2     2     1     4     1     1     1        1       1");
  EXPECT_EQ(cut.lines[8], "BLKBDY  GLUE-PATCH-1-2                            2");
  EXPECT_EQ(cut.lines[9], "    2     2     5     8     1     1     1        1       2");
  EXPECT_EQ(cut.lines[10], "BLKBDY  GLUE-PATCH-2-1                            3");
  EXPECT_EQ(cut.lines[15], "    1         3     1     2     3                   1");
  EXPECT_EQ(cut.lines[16], "    2         4     1     2     3                   2");
  EXPECT_EQ(cut.messages, " creating CFX4 output file\n");
}

TEST(Cfx4GridWriter, CellCountsOfFlatBlocks) {
  model m(0);
  m.blocks.push_back(block_size{5, 1, 3});
  m.x.assign(15, 0.0f);
  m.y = m.z = m.x;
  m.merged.assign(15, 0);
  ASSERT_EQ(m.write(), cfx4_write_status::written);
  EXPECT_EQ(m.lines[1], "    1      0      0      8     15");
  EXPECT_EQ(m.lines[3], "BLOCK-1                                4       0       2");
}

TEST(Cfx4GridWriter, MissingRecordsAndFailedLines) {
  model missing(2);
  missing.blocks[1].reset();
  EXPECT_EQ(missing.write(), cfx4_write_status::bad_grid_count);
  EXPECT_TRUE(missing.lines.empty());
  model short_coordinates(2);
  short_coordinates.x.resize(50);
  EXPECT_EQ(short_coordinates.write(), cfx4_write_status::bad_grid_count);

  // Records that do not lie in their block are left out.
  model outside(1);
  outside.records.push_back(glue_record(1, 1, {3, 4, 1, 3, 1, 3}));
  outside.records.push_back(glue_record(1, 7, {1, 1, 1, 3, 1, 3}));
  outside.records.push_back(named_record(0, escape + "W", {1, 1, 1, 3, 1, 3}));
  ASSERT_EQ(outside.write(), cfx4_write_status::written);
  EXPECT_EQ(outside.lines[1], "    1      0      0      8     27");

  model failing(1);
  run::run_context rc;
  cfx4_grid_input in{failing.blocks, failing.records, failing.x, failing.y, failing.z, failing.merged, 27, false};
  int status = 0, written = 0;
  EXPECT_EQ(write_cfx4_grid_file(rc.io, in, [&](std::string_view) { return ++written == 10 ? 28 : 0; }, status),
            cfx4_write_status::write_failed);
  EXPECT_EQ(status, 28);
  EXPECT_EQ(written, 10);
}

// Three blocks of 291,765 vertices in all, so that the vertex lines fill more
// than one buffer and a buffer starts inside a block, on skewed coordinates
// of every size; a few vertices print the first vertex of their merged node.
// Written line by line and in buffers on 1, 3 and 8 workers, the file is
// the same bytes.
TEST(Cfx4GridWriter, VertexBuffersAreTheSameOnAnyCountOfWorkers) {
  model m(0);
  for (const block_size b : {block_size{61, 57, 53}, block_size{37, 41, 43}, block_size{29, 31, 47}}) {
    m.blocks.push_back(b);
  }
  const std::size_t count = 61 * 57 * 53 + 37 * 41 * 43 + 29 * 31 * 47;
  for (std::size_t v = 0; v < count; ++v) {
    const auto t = static_cast<float>(v);
    m.x.push_back(0.001f * t + 0.37f * std::sin(0.01f * t));
    m.y.push_back(std::cos(0.003f * t) * std::pow(10.0f, static_cast<float>(v % 23) - 11.0f));
    m.z.push_back(-0.5f * t + 0.125f);
    m.merged.push_back(v % 1000 == 999 ? static_cast<int32_t>(v / 2) + 1 : static_cast<int32_t>(v) + 1);
  }
  ASSERT_EQ(m.write(), cfx4_write_status::written);
  std::string by_lines;
  for (const std::string& l : m.lines) by_lines += l + "\n";

  for (const int32_t threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    run::run_context rc;
    const cfx4_grid_input in{m.blocks, m.records, m.x, m.y, m.z, m.merged, static_cast<int32_t>(count), false};
    std::string text;
    int buffers = 0;
    const cfx4_grid_sink sink{.put_line = [&](std::string_view l) { text.append(l).push_back('\n'); return 0; },
                              .put_text = [&](std::string_view t) {
                                ++buffers;
                                EXPECT_EQ(t.back(), '\n');
                                text.append(t);
                                return 0;
                              },
                              .threads = threads};
    int status = 0;
    ASSERT_EQ(write_cfx4_grid_file(rc.io, in, sink, status), cfx4_write_status::written);
    EXPECT_EQ(buffers, 2);
    EXPECT_TRUE(text == by_lines);
  }
}

// A buffer that cannot be written ends the file with its status.
TEST(Cfx4GridWriter, FailedBufferEndsTheFile) {
  model m(2);
  run::run_context rc;
  const cfx4_grid_input in{m.blocks, m.records, m.x, m.y, m.z, m.merged, 54, false};
  int lines = 0, status = 0;
  const cfx4_grid_sink sink{.put_line = [&](std::string_view) { ++lines; return 0; },
                            .put_text = [](std::string_view) { return 28; },
                            .threads = 3};
  EXPECT_EQ(write_cfx4_grid_file(rc.io, in, sink, status), cfx4_write_status::write_failed);
  EXPECT_EQ(status, 28);
  EXPECT_EQ(lines, 7);  // title, counts, two blocks and three headings; not the last line
}

}  // namespace
}  // namespace hf::io
