// Point readers: points by coordinate option, and stored points of 3D curves
// and surfaces named by identifiers, with every refusal.
#include "merge/queries/point_readers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "merged_nodes_fixture.h"
#include "part/surface_candidates/surface_curve_tables.h"

namespace hf::merge {
namespace {

using testing_support::captured_output;
using testing_support::lines_of;
using testing_support::merged_nodes_run;
using testing_support::real_bits;
using testing_support::text_input;

// Curve 3 of four points (x = 10 i); curve 1 undefined. Surface 5: a grid of
// 4 x 6 points with x = 100 i + j, y = -i, z = j. Surface 2: a polygon
// surface of two polygons over five points. Surface 7: a trimmed surface of
// 2 x 2 grid points, 3 further points and one trimming triangle. Surface 4:
// no stored points. Surface 6: undefined.
point_source_tables set_geometry(merged_nodes_run& run) {
  // Thirteen words for each of three curves. Curve 3 starts at index 26; index 2 of its record
  // holds the point count and index 3 the offset of its first coordinate. The zero records stand
  // for undefined curves.
  std::vector<int32_t> curves(13 * 3, 0);
  curves[13 * 2 + 2] = 4;  // curve 3: four points
  curves[13 * 2 + 3] = 6;  // after the first two points of slot 84
  run.set_slot(run::ws_slot::curve3d_records, curves);
  // Six filler words, the room of two points, so that a reader ignoring the offset would get
  // zeros.
  std::vector<int32_t> curve_points(6, 0);
  for (int i = 1; i <= 4; ++i) {
    // Coordinates are stored point by point as x, y, z; point 4 becomes (40, 41, 42).
    for (int d = 0; d < 3; ++d) curve_points.push_back(real_bits(static_cast<float>(10 * i + d)));
  }
  run.set_slot(run::ws_slot::curve3d_points, curve_points);

  std::vector<int32_t> headers(5 * 7, 0);
  // Surface and word count from 1, five words to a surface: header(5, 1) is headers[20]. Word 1
  // takes the kind of surface and word 3 its data position.
  const auto header = [&](int s, int w) -> int32_t& { return headers[static_cast<std::size_t>(5 * (s - 1) + w - 1)]; };
  std::vector<int32_t> data(400, 0);
  // Elements count from 1 while data positions count from 0, so a record at position 100 begins
  // with word(101).
  const auto word = [&](int e) -> int32_t& { return data[static_cast<std::size_t>(e - 1)]; };
  header(5, 1) = 3;  // grid at data position 0
  header(5, 3) = 0;
  // The grid counts are stored as reals, not integers.
  word(1) = real_bits(4.0f);
  word(2) = real_bits(6.0f);
  for (int j = 1; j <= 6; ++j) {
    for (int i = 1; i <= 4; ++i) {
      // Points follow a 26-word head with i running fastest, all x first, then all y, then all z,
      // 24 words each. Point (2, 6) is at 26 + 20 + 2 = 48, so its x, 206, is in word 48, its y in
      // word 72 and its z in word 96.
      const int at = 26 + (j - 1) * 4 + i;
      word(at) = real_bits(static_cast<float>(100 * i + j));
      word(at + 24) = real_bits(static_cast<float>(-i));
      word(at + 48) = real_bits(static_cast<float>(j));
    }
  }
  header(2, 1) = 24;  // polygons at data position 100, points from element 150
  header(2, 3) = 100;
  word(101) = real_bits(2.0f);
  // The point count is a real, but the position of the points in the next word is a plain integer.
  word(109) = real_bits(5.0f);
  word(110) = 150;
  const int corners[2][4] = {{1, 2, 3, 4}, {2, 5, 3, 1}};
  for (int i = 0; i < 2; ++i) {
    // Four corners per polygon, stored as integers from word 127 on. Polygon 2 takes words 131 to
    // 134, and its last corner is point 1.
    for (int j = 0; j < 4; ++j) word(100 + 26 + 4 * i + j + 1) = corners[i][j];
  }
  for (int v = 1; v <= 5; ++v) {
    word(150 + v) = real_bits(static_cast<float>(v));
    word(155 + v) = real_bits(static_cast<float>(-v));
    word(160 + v) = real_bits(static_cast<float>(2 * v));
  }
  header(7, 1) = 27;  // trimmed at data position 200: 4 + 3 points
  header(7, 3) = 200;
  // The grid counts are in the first two words of the record; words 221 and 222 hold the number of
  // further points and of triangles.
  word(201) = real_bits(2.0f);
  word(202) = real_bits(2.0f);
  word(221) = real_bits(3.0f);
  word(222) = real_bits(1.0f);
  // Grid and further points share one numbering: k = 1 to 4 are the 2 x 2 grid and k = 5 to 7 the
  // further points. Each coordinate therefore takes a run of seven words, starting at word 235 for
  // x.
  for (int k = 1; k <= 7; ++k) {
    word(200 + 34 + k) = real_bits(static_cast<float>(k));
    word(200 + 34 + 7 + k) = real_bits(static_cast<float>(10 * k));
    word(200 + 34 + 14 + k) = real_bits(static_cast<float>(100 * k));
  }
  const int triangle = 200 + 34 + 21 + 1;  // after one mask word
  // Corners are numbers among the further points only. Corner 2 is further point 1, which is k = 1
  // + 4 = 5, or (5, 50, 500).
  word(triangle + 1) = 3;
  word(triangle + 2) = 1;
  word(triangle + 3) = 2;
  header(4, 1) = 3;
  // Position -1 marks a defined surface without stored points. Surface 6, with kind 0, is not
  // defined at all, and the two get different messages.
  header(4, 3) = -1;
  run.set_slot(run::ws_slot::surface_table, headers);
  run.set_slot(run::ws_slot::surface_index, data);
  // Seven surfaces, then three curves. These limits make 8.1.1 and 4.1 out of range in the refusal
  // test.
  return {7, 3};
}

TEST(PointReaders, IdentifiersNameStoredPoints) {
  struct point_case {
    const char* identifier;
    std::array<float, 3> point;
  };
  // Two numbers name a point of a curve, three a point of a surface. A last index of 0 means the
  // last one: 3.0 is point 4 of the curve and 5.2.0 has j = 6. On a trimmed surface, first indices
  // beyond the grid count triangles, so with two grid columns 7.3.2 is triangle 1, corner 2.
  const point_case cases[] = {
      {"3.0", {40, 41, 42}},          // the last point of curve 3
      {"3.2", {20, 21, 22}},
      {"5.2.0", {206, -2, 6}},        // grid point (2, 6)
      {"5.4.1", {401, -4, 1}},
      {"2.2.0", {1, -1, 2}},          // corner 4 of polygon 2 is point 1
      {"2.1.2", {2, -2, 4}},
      {"7.2.2", {4, 40, 400}},        // grid point (2, 2) of the trimmed surface
      {"7.3.2", {5, 50, 500}},        // corner 2 of triangle 1: further point 1
  };
  for (const point_case& c : cases) {
    SCOPED_TRACE(c.identifier);
    // Each case gets its own run, because reading uses up the command text.
    merged_nodes_run run(std::string(c.identifier) + "\n");
    const point_source_tables tables = set_geometry(run);
    float x = -1, y = -1, z = -1;
    captured_output out;
    ASSERT_EQ(read_point_identifier(run.rc().io, run.rc().ws, tables, x, y, z), point_read) << out.text();
    EXPECT_EQ((std::array<float, 3>{x, y, z}), c.point);
  }
}

TEST(PointReaders, RefusedIdentifiersLeaveThePoint) {
  struct refusal_case {
    const char* identifier;
    const char* message;
  };
  // The range cases go past what set_geometry stored: curve 3 has 4 points, surface 5 is 4 x 6,
  // surface 2 has 2 polygons of 4 corners, and surface 7 has 2 columns plus 1 triangle, so first
  // index 4 is too large. Note that 4.1 asks for curve 4 but 4.1.1 for surface 4.
  const refusal_case cases[] = {
      {"12", " error - illegal point identifier"},
      {"3.", " error - illegal point identifier"},
      {".3", " error - illegal point identifier"},
      {"5.2.", " error - illegal point identifier"},
      {"5.x.1", " error - illegal point identifier"},
      {"4.1", " error - 3D curve number out of range"},
      {"1.1", " error - 3D curve not defined"},
      {"3.5", " error - indexed point does not exist"},
      {"8.1.1", " error - surface number out of range"},
      {"6.1.1", " error - surface does not exist"},
      {"5.7.1", " error - first index out of range for surface   5"},
      {"5.1.7", " error - second index out of range for surface   5"},
      {"2.3.1", " error - polygon index out of range"},
      {"2.1.5", " error - polygon node number out of range"},
      {"7.4.1", " error - first index out of range for surface   7"},
      {"7.3.4", " error - second index out of range for surface   7"},
      {"4.1.1", " error - surface has no stored points"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.identifier);
    merged_nodes_run run(std::string(c.identifier) + "\n", text_input::typed);
    const point_source_tables tables = set_geometry(run);
    float x = -1, y = -1, z = -1;
    captured_output out;
    EXPECT_EQ(read_point_identifier(run.rc().io, run.rc().ws, tables, x, y, z), point_identifier_refused);
    const std::vector<std::string> lines = lines_of(out.text());
    // Needed before front(), which is undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    // Only the first line is compared, so text printed after the message does not matter.
    EXPECT_EQ(lines.front(), c.message);
    EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{-1, -1, -1}));
  }
}

TEST(PointReaders, CoordinateOptions) {
  struct option_case {
    const char* typed;
    int status;
    std::array<float, 3> point;
  };
  // The angles are in degrees: radius 2 at 90 degrees and height 5 gives (0, 2, 5). After a
  // refused identifier or an unknown option the point keeps its starting -1 values.
  const option_case cases[] = {
      {"rt 1 2 3", point_read, {1, 2, 3}},
      {"cy 2 90 5", point_read, {0, 2, 5}},
      {"sp 2 0 90", point_read, {0, 0, 2}},
      {"pt 3.1", point_read, {10, 11, 12}},
      {"pt 3.9", point_identifier_refused, {-1, -1, -1}},
      {"xy 1 2 3", point_option_unknown, {-1, -1, -1}},
  };
  for (const option_case& c : cases) {
    SCOPED_TRACE(c.typed);
    merged_nodes_run run(std::string(c.typed) + "\n", text_input::typed);
    const point_source_tables tables = set_geometry(run);
    float x = -1, y = -1, z = -1;
    captured_output out;
    EXPECT_EQ(read_point_by_coord_option(run.rc().io, run.rc().ws, tables, x, y, z), c.status);
    // A tolerance is needed because the sine or cosine of a converted 90 degree angle need not
    // come out as exactly 0.
    EXPECT_NEAR(x, c.point[0], 1e-6f);
    EXPECT_NEAR(y, c.point[1], 1e-6f);
    EXPECT_NEAR(z, c.point[2], 1e-6f);
    if (c.status == point_option_unknown) {
      EXPECT_EQ(lines_of(out.text()).front(), " error - illegal coordinate option");
    }
  }
}

TEST(PointReaders, InputEndingBeforeThePointIsCompleteGivesStatus2) {
  merged_nodes_run run("rt 1 2\n");
  float x = -1, y = -1, z = -1;
  captured_output out;
  // The tables can be empty because "rt" takes plain coordinates and names no stored point.
  EXPECT_EQ(read_point_by_coord_option(run.rc().io, run.rc().ws, {}, x, y, z), point_input_ended);
  // The 1 was there to be read, yet x keeps its old value, since the point was not complete.
  EXPECT_EQ(x, -1.0f);
}

}  // namespace
}  // namespace hf::merge
