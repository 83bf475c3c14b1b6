// Radius data files: header chunks, conversion, closing rows and pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "geometry/surfaces/radius_data_surfaces.h"
#include "string_lines.h"

namespace hf::geometry {
namespace {

// Reads from memory with a fixed size limit of one million. The line number is passed back for the
// short-row cases.
radius_read_status read(const std::string& text, radius_data& d, int32_t& line) {
  string_lines in(text);
  return read_radius_data(in, 1'000'000, d, line);
}

// A radial file of the given row angles, radii 1 and 2, heights = angle.
std::string radial_file(const std::vector<double>& angles) {
  // Writes the kind, the colour flag, the row and radius counts, the radii, then one line a row:
  // its angle followed by a height for each of the two radii.
  std::ostringstream s;
  s << "RADIAL GRAPH\nRGB FALSE\n" << angles.size() << " 2\n1 2\n";
  for (const double a : angles) s << a << ' ' << a << ' ' << a << '\n';
  return s.str();
}

TEST(RadiusData, FullCirclesGetAClosingRow) {
  std::vector<double> to_350, to_360, near_full;
  for (int a = 0; a <= 350; a += 10) to_350.push_back(a);
  to_360 = to_350;
  to_360.push_back(360);
  // The 36 rows run from 0.05 to 359.95 degrees, 0.1 short of a turn, which still counts as full.
  // Rows ending at 350 leave a gap of 10 and stay open.
  for (int k = 0; k < 36; ++k) near_full.push_back(0.05 + k * (359.9 / 35));
  struct closing_case { const std::vector<double>* angles; bool closed; };
  for (const closing_case c : {closing_case{&to_350, false}, {&to_360, true}, {&near_full, true}}) {
    radius_data d;
    int32_t line = 0;
    ASSERT_EQ(read(radial_file(*c.angles), d, line), radius_read_status::done);
    // A closed file gains exactly one row: the 37 rows from 0 to 360 become 38.
    EXPECT_EQ(d.m, static_cast<int32_t>(c.angles->size()) + (c.closed ? 1 : 0));
    if (!c.closed) continue;
    // The closing row repeats row 1; the tail's last angle is the first plus a turn.
    EXPECT_EQ(d.x[static_cast<std::size_t>(d.m - 1) * 2], d.x[0]);
    EXPECT_EQ(d.z[static_cast<std::size_t>(d.m - 1) * 2 + 1], d.z[1]);
    const std::vector<row_run> pieces = radius_data_pieces(d);
    ASSERT_EQ(pieces.size(), 1u);
    // The tail holds the two radii first and then the row angles in radians, so tail[2] is the
    // first angle.
    const std::vector<float> tail = radial_grid_parameters(d, pieces[0]);
    EXPECT_FLOAT_EQ(tail[0], 1.0f);
    EXPECT_FLOAT_EQ(tail[1], 2.0f);
    EXPECT_NEAR(tail.back(), tail[2] + 2 * 3.14159265, 1e-5);
  }
  // An undefined first row never closes.
  std::vector<double> undefined_first = to_360;
  // A large negative value marks a row as undefined. The angles would otherwise close the circle,
  // so the count of 37 shows that no row was added.
  undefined_first[0] = -3.2e18;
  radius_data d;
  int32_t line = 0;
  ASSERT_EQ(read(radial_file(undefined_first), d, line), radius_read_status::done);
  EXPECT_EQ(d.m, 37);
}

TEST(RadiusData, PiecesSkipLoneRowsAndLinearRangesComeFirstAndLast) {
  // Rows 2 and 5 are undefined, counted from one. They split the file into a lone row, a run of
  // two and a run of three.
  const std::string text =
      "LINEAR GRAPH\nRGB TRUE extra\n8 3\n5 1 9\n"
      "0 10 1 2\n-3.16e18 0 0 0\n10 1 2 3\n20 2 3 4\n-3.16e18 0 0 0\n40 1 1 1\n50 2 2 2\n60 3 3 3\n";
  radius_data d;
  int32_t line = 0;
  ASSERT_EQ(read(text, d, line), radius_read_status::done);
  EXPECT_TRUE(d.colour);
  EXPECT_FALSE(d.radial);
  EXPECT_EQ(d.first_low, 5.0f);  // only the first and last values count
  EXPECT_EQ(d.first_high, 9.0f);
  // The zeros in the undefined rows are left out of the range, or the low would be 0. The lone
  // first row does count: it supplies the high of 10.
  EXPECT_EQ(d.height_low, 1.0f);
  EXPECT_EQ(d.height_high, 10.0f);
  EXPECT_EQ(d.row_low, 0.0f);
  EXPECT_EQ(d.row_high, 60.0f);
  const std::vector<row_run> pieces = radius_data_pieces(d);
  ASSERT_EQ(pieces.size(), 2u);
  // Runs are zero-based with both ends included. Row 0 has no neighbour to form a surface with, so
  // the first run starts at 2.
  EXPECT_EQ(pieces[0].first, 2);
  EXPECT_EQ(pieces[0].last, 3);
  EXPECT_EQ(pieces[1].first, 5);
  EXPECT_EQ(pieces[1].last, 7);
  // Points are stored row by row, three to a row here, so 2 * 3 + 1 is the second point of the
  // third row.
  EXPECT_EQ(d.x[2 * 3 + 1], 1.0f);   // linear rows: x from the first line
  EXPECT_EQ(d.y[2 * 3 + 1], 10.0f);  // y the row value
}

TEST(RadiusData, HeaderChunksAndFailures) {
  radius_data d;
  int32_t line = 0;
  // A 40-character comment is two chunks; a chunk starting with the kind in
  // the middle of a long line counts.
  const std::string long_line = std::string(31, 'x') + "RADIAL GRAPH and more";
  // The 31 leading characters place the kind at the start of a chunk, so the file is taken as
  // radial.
  EXPECT_EQ(read(long_line + "\nRGB FALSE\n1 2\n1 2\n0 1 1\n", d, line), radius_read_status::done);
  EXPECT_TRUE(d.radial);
  struct failure_case { std::string text; radius_read_status status; int32_t line; };
  const failure_case cases[] = {
      {"", radius_read_status::cannot_open, 0},
      {"no graph here\n", radius_read_status::invalid_format, 0},
      {"RADIAL GRAPH\nrgb false\n1 2\n1 2\n0 1 1\n", radius_read_status::invalid_format, 0},
      {"RADIAL GRAPH\nRGB FALSE\nx 2\n", radius_read_status::invalid_format, 0},
      {"RADIAL GRAPH\nRGB FALSE\n0 2\n", radius_read_status::invalid_format, 0},
      {"RADIAL GRAPH\nRGB FALSE\n2 1\n1\n", radius_read_status::invalid_format, 0},
      {"RADIAL GRAPH\nRGB FALSE\n2 3\n1 2\n", radius_read_status::radii_short, 0},
      {"RADIAL GRAPH\nRGB FALSE\n2 2\n1 2\n0 1\n", radius_read_status::row_short, 4},
      {"RADIAL GRAPH\nRGB FALSE\n2 2\n1 2\n0 1 1\n10 1\n", radius_read_status::row_short, 5},
  };
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case gets fresh data, so nothing read by an earlier case can affect it.
    radius_data e;
    EXPECT_EQ(read(c.text, e, line), c.status);
    if (c.status == radius_read_status::row_short) {
      EXPECT_EQ(line, c.line);
    }
  }
  // The counts ask for 1e10 points, far over the limit. The text stops after them, so the refusal
  // must come from the header alone, before any radii are read.
  string_lines huge("LINEAR GRAPH\nRGB FALSE\n100000 100000\n");
  EXPECT_EQ(read_radius_data(huge, 1'000'000, d, line), radius_read_status::too_large);
}

}  // namespace
}  // namespace hf::geometry
