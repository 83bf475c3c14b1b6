// trisf parts on the flat patch with two holes: the shell records, the
// boundary blocks of two copies, the curvature in radians, the refusals, and
// the area against Gmsh's there and on a raised patch with two holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/driver/control_phase.h"
#include "commands/driver/run_setup.h"
#include "commands/driver/trisf_part.h"
#include "commands/wiring/run_hooks.h"
#include "merge/merge_loop.h"
#include "run/scratch/point_buffer.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// OCCT's sample part: surface 79, a disc of radius 1294.5 with a hole of
// radius 865, is the 34th face of the file.
constexpr const char* hammer_iges = "/usr/share/opencascade/data/iges/hammer.iges";

// The path of a fixture: a name in the trimmed-surface fixtures, or a path.
std::string fixture_path(const std::string& fixture) {
  return fixture.starts_with('/') ? fixture : HF_TRIMMED_DATA "/" + fixture;
}

// The commands run after the IGES file of the trimmed-surface fixtures is
// read and its trimmed NURBS surface 2 (or the one named) defined as
// surface 1.
struct trisf_run {
  run::testing_support::short_file_link iges;
  command_text_run r;
  merge::merge_session session;
  merge::merge_hooks hooks;
  std::string text;
  int leave = 0;
  explicit trisf_run(const std::string& commands, const std::string& fixture = "flat_patch_holes.igs",
                     int32_t nurbs = 2)
      : iges(fixture_path(fixture)),
        r("igesfile " + iges.name() + "\nsd 1 nurbs " + std::to_string(nurbs) + " ;\n" + commands) {
    wire_run_hooks(r.cc(), session, hooks);
    captured_output out;
    EXPECT_TRUE(open_scratch_units(r.rc()));
    std::string keyword;
    run_control_phase(r.cc(), keyword, leave);
    text = out.text();
  }
  std::vector<run::shell_record> shells() {
    std::vector<run::shell_record> all;
    r.rc().scratch.shells.rewind();
    run::shell_record s{};
    while (static_cast<int64_t>(all.size()) < r.rc().counts.shell_record_count &&
           r.rc().scratch.shells.read_next(s) == 0) {
      all.push_back(s);
    }
    return all;
  }
};

constexpr const char* patch = "trisf 1 1.0 1.0 3.0 0.001 0.5 2 0.5 30 0.001\n";

TEST(TrisfPart, ShellRecordsAreAscendingTrianglesWithTheFirstFlagged) {
  trisf_run run{std::string(patch) + "merge\nend\n"};
  EXPECT_EQ(run.text.find("error"), std::string::npos) << run.text;
  EXPECT_EQ(run.r.word(run::state_word::parts_started), 1);
  const std::vector<run::shell_record> shells = run.shells();
  ASSERT_GT(shells.size(), 100u);
  EXPECT_EQ(run.r.rc().counts.shell_count, static_cast<int32_t>(shells.size()));
  EXPECT_EQ(run.r.rc().counts.brick_count, 0);
  EXPECT_EQ(run.r.rc().counts.beam_count, 0);
  const int32_t nodes = run.r.rc().counts.node_count;
  for (std::size_t k = 0; k < shells.size(); ++k) {
    const run::shell_record& s = shells[k];
    SCOPED_TRACE(k);
    EXPECT_LT(s[0], s[1]);
    EXPECT_LT(s[1], s[2]);
    EXPECT_EQ(s[3], s[2]);
    EXPECT_GE(s[0], 1);
    EXPECT_LE(s[2], nodes);
    EXPECT_EQ(s[4], 1);
    EXPECT_EQ(s[5], 1);
    EXPECT_EQ(s[10], k == 0 ? 4096 : 0);
    for (int w : {6, 7, 8, 9, 11, 12, 13, 14, 15, 16}) EXPECT_EQ(s[static_cast<std::size_t>(w)], 0) << w;
  }
}

// Each copy appends a block to the boundary face nodes: per loop piece its
// node count and nodes (the piece's last node is the next piece's first),
// two zero words, and the word before the block holds its length minus one.
TEST(TrisfPart, TwoCopiesWriteTwoBoundaryBlocks) {
  trisf_run run("lev 1 levct 2 mx 0 ; mx 20 ; ;\npslv 1\n" + std::string(patch) + "pplv\nmerge\nend\n");
  EXPECT_EQ(run.text.find("error"), std::string::npos) << run.text;
  const std::span<const int32_t> faces = run.r.rc().ws.array(run::ws_slot::boundary_face_nodes);
  const int32_t per_copy = run.r.rc().counts.node_count / 2;
  std::vector<std::vector<int32_t>> blocks;
  // Word at holds the block's length minus one; the block's last word then
  // holds the next block's, or stays 0 for the last block.
  std::size_t at = 0;
  while (at + 1 < faces.size() && faces[at] >= 1) {
    const auto size = static_cast<std::size_t>(faces[at]) + 1;
    ASSERT_LE(at + size, faces.size() - 1 + 1);
    std::vector<int32_t> block(faces.begin() + static_cast<std::ptrdiff_t>(at + 1),
                               faces.begin() + static_cast<std::ptrdiff_t>(std::min(at + 1 + size, faces.size())));
    ASSERT_GE(block.size(), 2u);
    EXPECT_EQ(block[block.size() - 2], 0);
    blocks.push_back(block);
    at += size;
  }
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks.back().back(), 0);
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(blocks[0].size(), blocks[1].size());
  std::size_t k = 0;
  int pieces = 0;
  while (k < blocks[0].size() && blocks[0][k] != 0) {
    const int32_t n = blocks[0][k];
    ASSERT_GE(n, 2);
    for (int32_t j = 1; j <= n; ++j) {
      EXPECT_GE(blocks[0][k + static_cast<std::size_t>(j)], 1);
      EXPECT_LE(blocks[0][k + static_cast<std::size_t>(j)], per_copy);
    }
    k += static_cast<std::size_t>(n) + 1;
    ++pieces;
  }
  EXPECT_GE(pieces, 3);  // at least one piece a loop
  for (std::size_t j = 0; j + 1 < blocks[0].size(); ++j) {
    if (blocks[0][j] == 0) continue;
    // Counts equal, node numbers shifted by the first copy's nodes.
    EXPECT_TRUE(blocks[1][j] == blocks[0][j] || blocks[1][j] == blocks[0][j] + per_copy) << j;
  }
  const std::vector<run::shell_record> shells = run.shells();
  ASSERT_EQ(shells.size() % 2, 0u);
  const std::size_t half = shells.size() / 2;
  for (std::size_t j = 0; j < half; ++j) {
    for (int w = 0; w < 4; ++w) EXPECT_EQ(shells[half + j][static_cast<std::size_t>(w)], shells[j][static_cast<std::size_t>(w)] + per_copy);
  }
}

// The area of the file's face-th face as Gmsh's OCC reader gives it; false
// when Gmsh is missing.
bool gmsh_face_area(const std::string& fixture, int face, double& area) {
  const std::string command =
      "/usr/bin/python3 " HF_TRIMMED_DATA "/gmsh_face_area.py " + fixture_path(fixture) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  // The reader writes its own lines first.
  bool read = false;
  char line[256];
  while (!read && std::fgets(line, sizeof line, pipe)) read = std::sscanf(line, "area %lf", &area) == 1 && --face == 0;
  while (std::fgets(line, sizeof line, pipe)) {
  }
  return pclose(pipe) == 0 && read;
}

// The nodes a run wrote.
struct written_nodes {
  std::vector<float> x, y, z;
  explicit written_nodes(trisf_run& run) {
    const auto n = static_cast<std::size_t>(run.r.rc().counts.node_count);
    x.resize(n), y.resize(n), z.resize(n);
    std::vector<int32_t> tags(n);
    int32_t count = 0;
    EXPECT_EQ(run::read_point_records(run.r.rc(), x, y, z, tags, 1, count), 0);
    EXPECT_EQ(static_cast<std::size_t>(count), n);
  }
  std::array<double, 3> at(int32_t node) const {
    const auto k = static_cast<std::size_t>(node - 1);
    return {x[k], y[k], z[k]};
  }
};

// The shells cover the face as Gmsh measures it, within 0.5 %, and no
// triangle's centroid lies in a hole. On the raised patch the holes cross
// its knot line, where the grid spacing changes: the loop pieces missing
// from the mesh are recovered there. The boundary of the hammer's disc
// comes from the trimming circles, not from chords a tolerance taken in
// proportion to the model left far from them.
TEST(TrisfPart, AreaAgreesWithGmshAndHolesStayEmpty) {
  struct face_case {
    const char* fixture;
    const char* command;
    std::vector<std::array<double, 3>> holes;  // x, y of the centre and a radius no centroid comes within
    int32_t nurbs = 2;
    int face = 1;  // the face in Gmsh's order
  };
  const face_case cases[] = {
      {"flat_patch_holes.igs", patch, {{3, 3, 0.9}, {7, 7, 0.9}}},  // the round hole, the rounded square
      {"curved_patch_holes.igs", "trisf 1 2.0 2.0 10.0 0.1 0.6 2 0.5 30 0.001\n", {{2, 4.5, 1.0}, {2, 7.2, 1.0}}},
      {hammer_iges, "trisf 1 26000 228 4.0 13 114 2 0.5 30 0.1\n", {}, 79, 34},
  };
  for (const face_case& c : cases) {
    SCOPED_TRACE(c.fixture);
    if (!std::ifstream(fixture_path(c.fixture))) GTEST_SKIP() << c.fixture << " is missing (Debian occt-misc)";
    double expected = 0;
    if (!gmsh_face_area(c.fixture, c.face, expected)) GTEST_SKIP() << "python3-gmsh is not installed";
    trisf_run run{std::string(c.command) + "merge\nend\n", c.fixture, c.nurbs};
    EXPECT_EQ(run.text.find("error"), std::string::npos) << run.text;
    const written_nodes nodes(run);
    const std::vector<float>& x = nodes.x;
    const std::vector<float>& y = nodes.y;
    const std::vector<float>& z = nodes.z;
    double area = 0;
    for (const run::shell_record& s : run.shells()) {
      double p[3][3];
      for (int k = 0; k < 3; ++k) {
        const auto m = static_cast<std::size_t>(s[static_cast<std::size_t>(k)] - 1);
        p[k][0] = x[m], p[k][1] = y[m], p[k][2] = z[m];
      }
      const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      area += 0.5 * std::sqrt(std::pow(u[1] * v[2] - u[2] * v[1], 2) + std::pow(u[2] * v[0] - u[0] * v[2], 2) +
                              std::pow(u[0] * v[1] - u[1] * v[0], 2));
      const double cx = (p[0][0] + p[1][0] + p[2][0]) / 3, cy = (p[0][1] + p[1][1] + p[2][1]) / 3;
      for (const std::array<double, 3>& h : c.holes) EXPECT_GT(std::hypot(cx - h[0], cy - h[1]), h[2]) << cx << " " << cy;
    }
    EXPECT_NEAR(area, expected, 0.005 * expected);
  }
}

// The loops of the first boundary block in ws_slot::boundary_face_nodes:
// the pieces' node lists chained until a loop closes on its first node;
// the nodes that end pieces go to piece_ends.
std::vector<std::vector<int32_t>> boundary_loops(trisf_run& run, std::set<int32_t>& piece_ends) {
  const std::span<const int32_t> faces = run.r.rc().ws.array(run::ws_slot::boundary_face_nodes);
  std::vector<std::vector<int32_t>> loops;
  std::vector<int32_t> loop;
  for (std::size_t k = 1; k < faces.size() && faces[k] > 0; k += static_cast<std::size_t>(faces[k]) + 1) {
    piece_ends.insert(faces[k + 1]);
    piece_ends.insert(faces[k + static_cast<std::size_t>(faces[k])]);
    for (std::size_t j = k + 1; j <= k + static_cast<std::size_t>(faces[k]) && j < faces.size(); ++j) {
      if (loop.empty() || loop.back() != faces[j]) loop.push_back(faces[j]);
    }
    if (loop.size() > 2 && loop.back() == loop.front()) {
      loop.pop_back();
      loops.push_back(std::move(loop));
      loop.clear();
    }
  }
  EXPECT_TRUE(loop.empty());
  return loops;
}

// The hammer's disc with its polygonal hole: a curvature limit tighter than
// the boundary size gives adds points on the circle, so that no boundary
// node away from the ends of the pieces (the hole's corners) turns by more
// than the limit; no segment is longer than the size.
TEST(TrisfPart, BoundaryTurnsStayWithinTheCurvatureLimit) {
  if (!std::ifstream(hammer_iges)) GTEST_SKIP() << hammer_iges << " is missing (Debian occt-misc)";
  struct row {
    double size, degrees;
  };
  const row rows[] = {{114, 30}, {114, 3}, {300, 12}};  // 114 and 300 turn 5.0 and 13.3 degrees
  for (const row& w : rows) {
    SCOPED_TRACE(w.degrees);
    const std::string command = "trisf 1 26000 228 4.0 13 " + std::to_string(w.size) + " 2 0.5 " +
                                std::to_string(w.degrees) + " 0.1\nmerge\nend\n";
    trisf_run run(command, hammer_iges, 79);
    EXPECT_EQ(run.text.find("error"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("warning"), std::string::npos) << run.text;
    const written_nodes nodes(run);
    std::set<int32_t> piece_ends;
    const std::vector<std::vector<int32_t>> loops = boundary_loops(run, piece_ends);
    ASSERT_EQ(loops.size(), 2u);
    double most = 0, longest = 0;
    for (const std::vector<int32_t>& loop : loops) {
      const std::size_t m = loop.size();
      for (std::size_t i = 0; i < m; ++i) {
        const std::array<double, 3> a = nodes.at(loop[(i + m - 1) % m]), b = nodes.at(loop[i]);
        const std::array<double, 3> c = nodes.at(loop[(i + 1) % m]);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
        const double lu = std::hypot(u[0], u[1], u[2]), lv = std::hypot(v[0], v[1], v[2]);
        if (!piece_ends.contains(loop[i])) {
          most = std::max(most, std::acos(std::clamp((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (lu * lv), -1.0, 1.0)));
        }
        longest = std::max(longest, lv);
      }
    }
    EXPECT_LE(most * 180 / 3.14159265358979, w.degrees * 1.001);
    EXPECT_LE(longest, w.size * 1.001);
  }
}

// The hammer's disc with a boundary element size beyond its outer loop's
// length: the failure says so, with the length, and the part is dropped.
TEST(TrisfPart, AFailedTriangulationSaysWhy) {
  if (!std::ifstream(hammer_iges)) GTEST_SKIP() << hammer_iges << " is missing (Debian occt-misc)";
  trisf_run run("trisf 1 2912.2 76.3178 4.0 1.4561 1e4 2 0.5 180 0.0381589\nmerge\nend\n", hammer_iges, 79);
  EXPECT_NE(run.text.find(" error - triangulation of surface      1 failed\n"
                          "   boundary element size 1.00000E+04 >= length 8.13339E+03 of loop 1\n"),
            std::string::npos)
      << run.text;
  EXPECT_EQ(run.r.word(run::state_word::parts_started), 0);
  EXPECT_EQ(run.r.rc().counts.shell_record_count, 0);
}

// The first copy sets the mesh colours, leaves the placed surface grid in a
// block of its own at the end of the surface index, sizes the evaluation
// cache and keeps the values and counts for the program.
TEST(TrisfPart, FirstCopyLeavesItsStateBehind) {
  const std::string set_colours = "set mesh white\nset tax red\n";
  trisf_run before(set_colours + "merge\n");
  ASSERT_EQ(before.r.rc().settings.get_graphics_parameter(1), 1);
  const int64_t index_before = before.r.rc().ws.get_ws_array_length(run::ws_slot::surface_index);
  trisf_run run(set_colours + patch + "merge\n");
  EXPECT_EQ(run.text.find("error"), std::string::npos) << run.text;
  const run::common_settings& settings = run.r.rc().settings;
  const int32_t colours[] = {3, 4, 2, 5, 6, 1};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(settings.get_graphics_parameter(k), colours[k - 1]) << k;

  const std::span<const int32_t> index = run.r.rc().ws.array(run::ws_slot::surface_index);
  const auto added = static_cast<int64_t>(index.size()) - index_before;
  ASSERT_GT(added, 34 + 3 * 4);
  ASSERT_EQ((added - 34) % 3, 0);
  const std::span<const int32_t> block = index.subspan(static_cast<std::size_t>(index_before));
  for (std::size_t w = 0; w < 34; ++w) EXPECT_EQ(block[w], 0) << w;
  const auto points = static_cast<std::size_t>((added - 34) / 3);
  for (std::size_t k = 0; k < points; ++k) {
    const float x = std::bit_cast<float>(block[34 + k]), y = std::bit_cast<float>(block[34 + points + k]);
    const float z = std::bit_cast<float>(block[34 + 2 * points + k]);
    EXPECT_TRUE(x >= -0.5f && x <= 10.5f && y >= -0.5f && y <= 10.5f) << k << ": " << x << " " << y;
    EXPECT_EQ(z, 0.0f) << k;  // the patch lies in z = 0
  }
  EXPECT_GT(run.r.rc().ws.get_ws_array_length(run::ws_slot::nurbs_evaluation_cache), 1);

  const trisf_parameters& kept = run.r.cc().trisf;
  EXPECT_EQ(kept.surface, 1);
  EXPECT_EQ(kept.boundary_size, 0.5f);
  EXPECT_EQ(kept.node_count, run.r.rc().counts.node_count);
  EXPECT_EQ(kept.triangle_count, run.r.rc().counts.shell_count);
}

TEST(TrisfPart, CurvatureIsStoredInRadians) {
  command_text_run r("1 1.0 1.0 3.0 0.001 0.5 2 0.5 30 0.001\n");
  captured_output out;
  trisf_parameters p;
  ASSERT_TRUE(read_trisf_parameters(r.rc().io, p));
  EXPECT_NEAR(p.max_curvature, 0.5236f, 5e-5f);
  EXPECT_EQ(p.relaxation_steps, 2);
  EXPECT_EQ(p.boundary_size, 0.5f);
}

TEST(TrisfPart, RefusalsMakeNoPart) {
  struct row {
    const char* command;
    const char* message;
  };
  const row rows[] = {
      {"trisf 1 1.0 1.0 3.0 0.001 0.0 2 0.5 30 0.001\nmerge\nend\n", " error - boundary element size must be positive"},
      {"trisf 1 1.0 1.0 3.0 0.001 -1 2 0.5 30 0.001\nmerge\nend\n", " error - boundary element size must be positive"},
      {"trisf 7 1.0 1.0 3.0 0.001 0.5 2 0.5 30 0.001\nmerge\nend\n", " error - surface      7 is not a trimmed NURBS surface"},
      // 40 of outer loop at 1e-5 a point.
      {"trisf 1 1.0 1.0 3.0 0.001 0.00001 2 0.5 30 0.001\nmerge\nend\n",
       " error - boundary of surface      1 needs 4000005 points in one loop\n"
       "   at most 200000: raise the boundary element size or curvature limit\n"},
      // Past the count a stretch is measured with, the need is told as a bound.
      {"trisf 1 1.0 1.0 3.0 0.001 1e-12 2 0.5 30 0.001\nmerge\nend\n",
       " error - boundary of surface      1 needs more than 1E+12 points in one loop\n"
       "   at most 200000: raise the boundary element size or curvature limit\n"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.command);
    trisf_run run(c.command);
    EXPECT_NE(run.text.find(c.message), std::string::npos) << run.text;
    EXPECT_EQ(run.r.word(run::state_word::parts_started), 0);
    EXPECT_EQ(run.r.rc().counts.shell_record_count, 0);
    EXPECT_EQ(run.r.rc().counts.node_count, 0);
  }
}

}  // namespace
}  // namespace hf::commands
