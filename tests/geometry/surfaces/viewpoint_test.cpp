// Viewpoint files: the node file's gaps, repeats and errors, the polygon
// checks and groups of the element file, the line forms of the writer, a
// write and read round trip with quadrilaterals, and the point identifier
// and edit of pvpn and mvpn.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "geometry/surfaces/facet_surface_block.h"
#include "geometry/surfaces/viewpoint_reader.h"
#include "geometry/surfaces/viewpoint_writer.h"
#include "string_lines.h"
#include "surface_session.h"
#include "../../run/input/command_text_fixture.h"

namespace hf::geometry {
namespace {

using run::testing_support::captured_output;

// A short name in the working directory: the reader takes file names of at
// most 80 characters, which a name in a long scratch folder would outgrow.
std::string scratch_path(const std::string& tag) {
  // The process id keeps test programs running side by side in one directory apart, and the
  // counter keeps the names within one process apart.
  static int counter = 0;
  return "hf_vp_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + tag;
}

// Owns one file on disk for its own lifetime: written in full by the constructor, removed by the
// destructor. It must therefore outlive whatever reads the path.
class viewpoint_scratch_file {
 public:
  // The stream is a temporary, so it is flushed and closed at the end of the statement, and a
  // reader that opens the path next finds the whole text.
  explicit viewpoint_scratch_file(const std::string& text) : path_(scratch_path(".txt")) { std::ofstream(path_) << text; }
  ~viewpoint_scratch_file() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(ViewpointNodeFile, GapsRepeatsAndErrors) {
  viewpoint_nodes nodes;
  int64_t line = 0;
  string_lines good("1 0 0 0\r\n5,1,1,0\n\t2  1 0 0\n2 3 3 3\n");
  ASSERT_EQ(read_viewpoint_node_file(good, 100, nodes, line), node_file_error::none);
  // The arrays run to the highest node number, 5, not to the number of lines, 4. Node n is at
  // index n - 1, while defined() takes the number itself.
  ASSERT_EQ(nodes.x.size(), 5u);
  EXPECT_FALSE(nodes.defined(2));
  EXPECT_FALSE(nodes.defined(3));
  EXPECT_EQ(nodes.x[1], 3.0f);  // the later line of node 2, told
  ASSERT_EQ(nodes.repeats.size(), 1u);
  EXPECT_EQ(nodes.repeats[0].number, 2);
  EXPECT_EQ(nodes.repeats[0].line, 4);
  EXPECT_EQ(nodes.repeats[0].earlier_line, 3);
  EXPECT_EQ(nodes.repeat_count, 1);
  EXPECT_EQ(nodes.x[4], 1.0f);

  struct row {
    const char* text;
    node_file_error error;
    int64_t line;
  };
  // Each row gives a text, the expected error and the line, counted from 1, at which reading
  // stops. An empty line counts as a line with the wrong number of fields, two commas in a row
  // make a missing field, and 1.5e40 is beyond the range of a float.
  const row rows[] = {
      {"1 0 0 0\n\n", node_file_error::field_count, 2},
      {"1 0 0 0 0\n", node_file_error::field_count, 1},
      {"1,,0,0\n", node_file_error::missing, 1},
      {"1 0 0 x\n", node_file_error::invalid, 1},
      {"1.5e40 0 0 0\n", node_file_error::invalid, 1},
      {"0 0 0 0\n", node_file_error::invalid, 1},
      {"-3 0 0 0\n", node_file_error::invalid, 1},
      {"1 0 0 1.0000000000000000000000001\n", node_file_error::invalid, 1},
      {"1 0 0 0\n2000000000 0 0 0\n", node_file_error::too_large, 2},
  };
  for (const row& r : rows) {
    viewpoint_nodes n;
    string_lines in(r.text);
    EXPECT_EQ(read_viewpoint_node_file(in, 1000, n, line), r.error) << r.text;
    EXPECT_EQ(line, r.line) << r.text;
  }
}

// A session that reads a pair of Viewpoint files with vpsd.
struct viewpoint_session : surface_session {
  // Hides the read of the base class. last goes in as the number of the first surface to make and
  // comes back as the last one made, or first - 1 if there is none. The return value is the
  // reader's status, 0 on success.
  int32_t read(int32_t first, const std::string& nodes, const std::string& elements, int32_t& last) {
    const viewpoint_scratch_file n(nodes), e(elements);
    // The script answers the prompts in order, node file first. Both files stay on disk until this
    // function returns, after the reader is done.
    lines.assign({n.path(), e.path()});
    int32_t status = 0, redefinition = 0;
    last = first;
    read_viewpoint_polygon_surfaces(ctx, state, last, redefinition, status);
    return status;
  }
  // Facet f (from 1) of surface s.
  std::array<int32_t, 4> facet(int32_t s, int32_t f) {
    // Header word 3 is the position of the surface's record. Facets follow 26 leading words, four
    // words each, so facet 2 starts at word 26 + 4 + 1 = 31.
    const int32_t b = header(s, 3);
    std::array<int32_t, 4> r{};
    for (int c = 0; c < 4; ++c) r[static_cast<std::size_t>(c)] = grid_word(b, 26 + 4 * (f - 1) + c + 1);
    return r;
  }
  // The two counts are stored as reals in the record, unlike the point base and the facet corners,
  // which are read as integers.
  float facets(int32_t s) { return grid_real(header(s, 3), facet_header_word::facet_count); }
  float points(int32_t s) { return grid_real(header(s, 3), facet_header_word::point_count); }
};

// Nodes 3 and 5 differ by about 1e-7 in y and remain different floats, so joining them takes a
// tolerance and not a test for equality.
constexpr const char* square_nodes = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 1 1.0000001 0\n6 2 0 0\n7 2 1 0\n";

TEST(ViewpointElementFile, PolygonsGroupsAndNumbers) {
  viewpoint_session s;
  captured_output out;
  int32_t last = 0;
  // Line 1: a quadrilateral; 2: closed by its first node (a triangle); 3:
  // nodes 3 and 5 coincide (a triangle sharing the point); 4: two names
  // equal in their first 16 characters; 5: a polygon that is
  // dropped before it is grouped makes no group.
  ASSERT_EQ(s.read(2, square_nodes,
                   "abcdefghijklmnopq 1 2 3 4\n"
                   "abcdefghijklmnopq 2 6 7 2\n"
                   "other 2 6 5 3\n"
                   "abcdefghijklmnopX 6 7 3\n"
                   "dropped 1 2 0\n"
                   "last 1 2 4\n",
                   last),
            0);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(s.state.surface_count, 20);
  EXPECT_EQ(s.facets(2), 3.0f);
  EXPECT_EQ(s.points(2), 6.0f);  // nodes 1, 2, 3, 4, 6, 7
  EXPECT_EQ(s.facet(2, 1), (std::array<int32_t, 4>{1, 2, 3, 4}));
  // Corners are point numbers within the surface, given in order of node number: nodes 1, 2, 3, 4,
  // 6, 7 become points 1 to 6, so nodes 2, 6, 7 read 2, 5, 6. A triangle repeats its third corner
  // as the fourth.
  EXPECT_EQ(s.facet(2, 2), (std::array<int32_t, 4>{2, 5, 6, 6}));
  EXPECT_EQ(s.facet(3, 1), (std::array<int32_t, 4>{1, 3, 2, 2}));  // nodes 2, 6, 5 (5 is 3)
  // Surface 4 is the group "last", which shows that "dropped" used up no surface number.
  EXPECT_EQ(s.points(4), 3.0f);
  EXPECT_EQ(s.header(2, 1), static_cast<int32_t>(surface_type::polygon));
  EXPECT_NE(out.text().find(" warning - node must be positive at        5 in polygon file"), std::string::npos);
  EXPECT_NE(out.text().find(" Found surface      2 to surface      4 in Viewpoint data"), std::string::npos);
}

TEST(ViewpointElementFile, HexagonAndNothingMade) {
  viewpoint_session s;
  captured_output out;
  int32_t last = 0;
  ASSERT_EQ(s.read(1, "1 0 0 0\n2 2 0 0\n3 3 1 0\n4 2 2 0\n5 0 2 0\n6 -1 1 0\n", "hex 1 2 3 4 5 6\n", last), 0);
  EXPECT_EQ(last, 1);
  // A polygon of n nodes is cut into n - 2 triangles, here 6 - 2 = 4.
  EXPECT_EQ(s.facets(1), 4.0f);
  // A polygon left with two different nodes makes no facet, yet the status is still 0.
  ASSERT_EQ(s.read(5, "1 0 0 0\n2 1 0 0\n", "a 1 2 2\n", last), 0);
  EXPECT_EQ(last, 4);  // none made: the number before the first
  EXPECT_NE(out.text().find(" Found surface      5 to surface      4 in Viewpoint data"), std::string::npos);
}

TEST(ViewpointElementFile, PolygonNotCutNamesItsLine) {
  viewpoint_session s;
  captured_output out;
  int32_t last = 0;
  // A pentagon of collinear nodes on line 2, after a hexagon that is cut.
  ASSERT_EQ(s.read(1, "1 0 0 0\n2 2 0 0\n3 3 1 0\n4 2 2 0\n5 0 2 0\n6 -1 1 0\n7 4 0 0\n8 6 0 0\n9 8 0 0\n",
                   "hex 1 2 3 4 5 6\nflat 1 2 7 8 9\n", last),
            0);
  // The group "flat" loses its only polygon and so makes no surface; the hexagon's surface 1 stays
  // the last.
  EXPECT_EQ(last, 1);
  EXPECT_NE(out.text().find("Warning - polygon too distorted\n          the polygon of 5 nodes at line 2\n"),
            std::string::npos)
      << out.text();
  EXPECT_NE(out.text().find(" warning - Viewpoint polygons not cut into triangles dropped:       1\n"),
            std::string::npos)
      << out.text();
}

TEST(ViewpointWriter, LineForms) {
  const std::string quad = viewpoint_element_line("cubeabcdefgh", {1, 2, 3, 4});
  // The equal third and fourth corners mark a triangle, so only three node fields are written. The
  // name is padded or cut to 8 characters and each node number is right-aligned in 8.
  const std::string tri = viewpoint_element_line("ab", {12, 2, 345, 345});
  EXPECT_EQ(quad.size(), 8u + 4 * 8);
  EXPECT_EQ(tri, "ab            12       2     345");
  EXPECT_EQ(quad.substr(0, 8), "cubeabcd");
  const std::string node = viewpoint_node_line(7, 1.0f, -2.5e-12f, 0.0f);
  // The number ends in column 9 and each coordinate takes 13 columns, 9 + 3 * 13 = 48.
  EXPECT_EQ(node, "        7  1.00000E+00 -2.50000E-12  0.00000E+00");
  EXPECT_EQ(node.size(), 48u);
}

TEST(ViewpointWriter, RoundTripKeepsPointsAndFacets) {
  viewpoint_session s;
  captured_output out;
  int32_t last = 0;
  // These coordinates are exact both as floats and in the writer's five decimals, so the
  // comparisons below can ask for equality. Node 3 lies off the plane of the others, and facet 2
  // is a triangle, so both facet forms make the trip.
  ASSERT_EQ(s.read(1, "1 0 0 0\n2 1 0 0\n3 1 1 0.5\n4 0 1 0\n5 2 0 0\n",
                   "g 1 2 3 4\ng 2 5 3\n", last), 0);
  const std::string nodes = scratch_path(".nod"), elements = scratch_path(".ele");
  s.lines.assign({"1", "g", nodes, elements});
  write_viewpoint_surface(s.io, s.ws, s.state.surface_count);
  // The temporary streams live until the end of the full expression, which keeps their buffers
  // valid while the strings are built. Reading into surface 2 leaves surface 1 in place for the
  // comparison.
  ASSERT_EQ(s.read(2, std::string(std::istreambuf_iterator<char>(std::ifstream(nodes).rdbuf()), {}),
                   std::string(std::istreambuf_iterator<char>(std::ifstream(elements).rdbuf()), {}), last),
            0);
  std::remove(nodes.c_str());
  std::remove(elements.c_str());
  ASSERT_EQ(s.points(2), s.points(1));
  ASSERT_EQ(s.facets(2), 2.0f);
  for (int32_t f = 1; f <= 2; ++f) EXPECT_EQ(s.facet(2, f), s.facet(1, f));
  const int32_t b1 = s.header(1, 3), b2 = s.header(2, 3);
  const int32_t l1 = s.grid_word(b1, facet_header_word::point_base), l2 = s.grid_word(b2, facet_header_word::point_base);
  // Five points with three coordinates make 15 words, so equality here also means that the points
  // kept their order.
  for (int w = 1; w <= 15; ++w) EXPECT_EQ(s.grid_real(l1, w), s.grid_real(l2, w)) << w;
}

TEST(FacetPointEdit, IdentifiersAndEdits) {
  struct id_row {
    const char* text;
    bool ok;
    std::array<int32_t, 3> parts;
  };
  // Three numbers joined by dots without blanks are needed, and text after the third, set off by a
  // blank or a dot, is ignored. Zero passes here and is refused later, by the edit.
  const id_row ids[] = {
      {"3.12.2", true, {3, 12, 2}}, {"3.12", false, {}},       {"3..2", false, {}},
      {".1.2", false, {}},          {"3.1. 2", false, {}},     {"3.0.1 rest", true, {3, 0, 1}},
      {"x.1.2", false, {}},         {"2.5.1.7", true, {2, 5, 1}},
  };
  for (const id_row& r : ids) {
    std::array<int32_t, 3> parts{};
    EXPECT_EQ(parse_surface_point_identifier(r.text, parts), r.ok) << r.text;
    // The parts are compared only for accepted text, so nothing is asked of them after a refusal.
    if (r.ok) {
      EXPECT_EQ(parts, r.parts) << r.text;
    }
  }

  viewpoint_session s;
  captured_output out;
  int32_t last = 0;
  ASSERT_EQ(s.read(1, "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n", "g 1 2 3 4\ng 1 3 4\n", last), 0);
  // A flag of 1 holds that coordinate fixed. With y held, the edit takes two values from the
  // script, for x and then z.
  const coordinate_flag_reader xz = [](run::command_io&, std::array<int32_t, 3>& f) {
    f = {0, 1, 0};
    return 0;
  };
  // Facet 1, corner 3 is point 3 at (1, 1, 0). With the flag true the values are added: x becomes
  // 1 + 1 = 2 and z becomes 0 - 2 = -2.
  s.lines.assign({"1.1.3", "1", "-2"});
  EXPECT_EQ(edit_facet_surface_point(s.io, s.ws, s.state.surface_count, true, xz), 0);
  const int32_t l = s.grid_word(s.header(1, 3), facet_header_word::point_base);
  EXPECT_EQ(s.grid_real(l, 3), 2.0f);       // x of point 3
  EXPECT_EQ(s.grid_real(l, 4 + 3), 1.0f);   // y stays
  EXPECT_EQ(s.grid_real(l, 8 + 3), -2.0f);  // z
  // With the flag false the values replace the coordinates, whatever the earlier move left there.
  s.lines.assign({"1.1.3", "5", "4"});
  EXPECT_EQ(edit_facet_surface_point(s.io, s.ws, s.state.surface_count, false, xz), 0);
  EXPECT_EQ(s.grid_real(l, 3), 5.0f);
  EXPECT_EQ(s.grid_real(l, 8 + 3), 4.0f);
  struct code_row {
    const char* id;
    int32_t code;
  };
  // Code 1 is a malformed identifier, 2 a surface that is out of range or undefined, 3 a facet and
  // 4 a corner out of range. Corner 4 is accepted on the quadrilateral 1.1 but refused on the
  // triangle 1.2, although four corner words are stored for both.
  const code_row codes[] = {{"1.2.4", 4}, {"1.1.4", 0}, {"1.3.1", 3}, {"1.0.1", 3}, {"1.1.0", 4},
                            {"2.1.1", 2}, {"0.1.1", 2}, {"1.1", 1},   {"99.1.1", 2}};
  for (const code_row& r : codes) {
    // The two zeros are shifts, so the accepted row leaves its point where it was. Rows refused
    // early may leave lines unread, which the next assign discards.
    s.lines.assign({r.id, "0", "0"});
    EXPECT_EQ(edit_facet_surface_point(s.io, s.ws, s.state.surface_count, true, xz), r.code) << r.id;
  }
  // The identifier is valid, so the code 5 comes from the flag reader's nonzero return; no
  // coordinate lines are scripted.
  const coordinate_flag_reader refused = [](run::command_io&, std::array<int32_t, 3>&) { return 1; };
  s.lines.assign({"1.1.1"});
  EXPECT_EQ(edit_facet_surface_point(s.io, s.ws, s.state.surface_count, false, refused), 5);
}

}  // namespace
}  // namespace hf::geometry
