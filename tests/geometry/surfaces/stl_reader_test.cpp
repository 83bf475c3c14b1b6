// STL files: text fields and line numbers of format errors, the binary
// count checked against the file size, vertex merging, and the facet block
// of a small closed mesh with projections onto it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <thread>

#include "geometry/projection/facet_projection.h"
#include "geometry/surfaces/stl_reader.h"
#include "../../run/input/command_text_fixture.h"
#include "surface_session.h"

namespace hf::geometry {
namespace {

class scratch_file {
 public:
  explicit scratch_file(const std::string& bytes)
      : path_((std::filesystem::temp_directory_path() / ("hf_stl_" + std::to_string(::getpid()) + "_" +
                                                          std::to_string(counter_++)))
                  .string()) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~scratch_file() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::string path_;
};

std::string facet_text(const char* a, const char* b, const char* c) {
  return std::string("facet normal 0 0 1\r\n outer loop\r\n") + "vertex " + a + "\r\n\tvertex " + b + "\r\nVERTEX " +
         c + "\r\n endloop\r\nendfacet\r\n";
}

TEST(StlReader, TextFieldsAndErrors) {
  struct row {
    const char* name;
    std::string text;
    stl_read_status status;
    int64_t line;
    std::size_t vertices;
  };
  const std::string two = facet_text("0 0 0", "1,0,0", "0 1 0") + facet_text("1 0 0", "1 1 0", "0 1 0");
  const row rows[] = {
      {"commas, tabs, CR and case", "solid x\r\n" + two + "ENDSOLID\r\n", stl_read_status::done, 0, 6},
      {"no endsolid", "solid\n" + two, stl_read_status::no_endsolid, 0, 6},
      {"cut short", "solid\n" + two.substr(0, two.size() - 34), stl_read_status::no_endsolid, 0, 5},
      {"only the solid line", "solid\n", stl_read_status::no_endsolid, 0, 0},
      {"a line without end", "solid\n" + two + std::string(70'000, ' ') + "\nendsolid\n",
       stl_read_status::text_format, 16, 6},
      {"not a facet", "solid\n" + two + "bogus\n", stl_read_status::text_format, 16, 6},
      {"empty line", "solid\n\n", stl_read_status::text_format, 2, 0},
      {"bad number", "solid\n" + facet_text("0 0 0", "1 x 0", "0 1 0"), stl_read_status::text_format, 5, 1},
      {"long field", "solid\n" + facet_text("0 0 0", "1 0.0000000000000000000000001 0", "0 1 0"),
       stl_read_status::text_format, 5, 1},
      {"inf", "solid\n" + facet_text("0 0 0", "1 inf 0", "0 1 0"), stl_read_status::text_not_finite, 5, 1},
      {"1e39 in facet 2", "solid\n" + two.substr(0, two.size() / 2) + facet_text("1 0 0", "1 1 0", "0 1 1e39"),
       stl_read_status::text_not_finite, 13, 5},
  };
  run::unit_files units;
  for (const row& r : rows) {
    const scratch_file f(r.text);
    stl_vertices v;
    int64_t line = 0;
    EXPECT_EQ(read_stl_text(units, f.path(), v, line), r.status) << r.name;
    EXPECT_EQ(line, r.line) << r.name;
    EXPECT_EQ(v.x.size(), r.vertices) << r.name;
  }
  // No file, a device and a folder are never read.
  for (const char* name : {"/nonexistent/hf.stl", "/dev/zero", "/"}) {
    stl_vertices v;
    int64_t line = 0;
    EXPECT_EQ(read_stl_text(units, name, v, line), stl_read_status::cannot_open) << name;
    EXPECT_EQ(read_stl_binary(units, name, v), stl_read_status::cannot_open) << name;
  }
}

std::string binary_stl(uint32_t count, int records, float value = 1.0f) {
  std::string b(80, 'h');
  b.append(reinterpret_cast<const char*>(&count), 4);
  for (int r = 0; r < records; ++r) {
    float w[12] = {0, 0, 1, 0, 0, 0, value, 0, 0, 0, value, 0};
    b.append(reinterpret_cast<const char*>(w), sizeof w);
    b.append(2, '\0');
  }
  return b;
}

TEST(StlReader, BinaryCountMatchesSize) {
  struct row {
    const char* name;
    std::string bytes;
    stl_read_status status;
  };
  const row rows[] = {
      {"two records", binary_stl(2, 2), stl_read_status::done},
      {"count 2, three records", binary_stl(2, 3), stl_read_status::binary_format},
      {"count 2, one record", binary_stl(2, 1), stl_read_status::binary_format},
      {"trailing bytes", binary_stl(2, 2) + std::string(49, 'x'), stl_read_status::done},
      {"huge count", binary_stl(0xFFFFFFFFu, 1), stl_read_status::binary_format},
      {"short header", std::string(60, 'h'), stl_read_status::binary_format},
      {"not finite", binary_stl(1, 1, INFINITY), stl_read_status::binary_not_finite},
  };
  run::unit_files units;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const scratch_file f(r.bytes);
    stl_vertices v;
    EXPECT_EQ(read_stl_binary(units, f.path(), v), r.status);
    // Through a FIFO the count is checked against the records as they come.
    const std::string fifo = f.path() + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << r.bytes; });
    stl_vertices w;
    EXPECT_EQ(read_stl_binary(units, fifo, w), r.status);
    writer.join();
    std::remove(fifo.c_str());
    if (r.status == stl_read_status::done) {
      EXPECT_EQ(w.x, v.x);
    }
  }
  // The first coordinate that is not finite is told by facet, corner and axis.
  std::string bytes = binary_stl(3, 3);
  const float nan = NAN;
  std::memcpy(&bytes[84 + 2 * 50 + 12 + 12 + 4], &nan, 4);  // facet 3, corner 2, y
  const scratch_file with_nan(bytes);
  stl_vertices kept;
  stl_bad_coordinate bad;
  EXPECT_EQ(read_stl_binary(units, with_nan.path(), kept, nullptr, &bad), stl_read_status::binary_not_finite);
  EXPECT_EQ(bad.facet, 3);
  EXPECT_EQ(bad.corner, 2);
  EXPECT_EQ(bad.axis, 1);
  EXPECT_TRUE(std::isnan(bad.value));
  // Across chunk boundaries: 2000 records.
  const scratch_file big(binary_stl(2000, 2000));
  stl_vertices v;
  ASSERT_EQ(read_stl_binary(units, big.path(), v), stl_read_status::done);
  EXPECT_EQ(v.x.size(), 6000u);
  EXPECT_EQ(v.x[5998], 1.0f);
}

// A coordinate below the smallest normal float reads as 0 in both forms, as
// the text form reads an exponent below -38, on every axis: facet a has its
// subnormals along axis a at each corner, of either sign, beside normal
// values; facet 4 holds the smallest normals, which stay.
TEST(StlReader, SubnormalCoordinatesReadAsZero) {
  const float tiny[] = {9.0e-44f, -3.5e-43f, 1.0e-38f, -1.1e-38f, 1.4e-45f};
  const float least = std::numeric_limits<float>::min();
  std::vector<std::array<float, 9>> facets;
  for (int axis = 0; axis < 3; ++axis) {
    std::array<float, 9> f{};
    for (int c = 0; c < 3; ++c) {
      for (int k = 0; k < 3; ++k) f[3 * c + k] = static_cast<float>(1 + 3 * c + k);
      f[3 * c + axis] = tiny[(axis + c) % 5];
    }
    facets.push_back(f);
  }
  facets.push_back({least, 1, 2, 3, -least, 4, 5, 6, 1.2e-38f});
  std::string binary(80, 'h');
  const auto count = static_cast<uint32_t>(facets.size());
  binary.append(reinterpret_cast<const char*>(&count), 4);
  std::string text = "solid\n";
  stl_vertices expected;
  for (const auto& f : facets) {
    const float normal[3] = {0, 0, 1};
    binary.append(reinterpret_cast<const char*>(normal), sizeof normal);
    binary.append(reinterpret_cast<const char*>(f.data()), sizeof(float) * f.size());
    binary.append(2, '\0');
    std::array<std::string, 3> corners;
    for (int c = 0; c < 3; ++c) {
      char line[80];
      std::snprintf(line, sizeof line, "%.9g %.9g %.9g", static_cast<double>(f[3 * c]),
                    static_cast<double>(f[3 * c + 1]), static_cast<double>(f[3 * c + 2]));
      corners[static_cast<std::size_t>(c)] = line;
      std::vector<float>* columns[] = {&expected.x, &expected.y, &expected.z};
      for (int k = 0; k < 3; ++k) {
        const float v = f[3 * c + k];
        columns[k]->push_back(std::fabs(v) < least ? 0.0f : v);
      }
    }
    text += facet_text(corners[0].c_str(), corners[1].c_str(), corners[2].c_str());
  }
  const scratch_file b(binary);
  const scratch_file t(text + "endsolid\n");
  run::unit_files units;
  stl_vertices from_binary, from_text;
  int64_t line = 0;
  ASSERT_EQ(read_stl_binary(units, b.path(), from_binary), stl_read_status::done);
  ASSERT_EQ(read_stl_text(units, t.path(), from_text, line), stl_read_status::done);
  for (const stl_vertices* v : {&from_binary, &from_text}) {
    SCOPED_TRACE(v == &from_binary ? "binary" : "text");
    EXPECT_EQ(v->x, expected.x);
    EXPECT_EQ(v->y, expected.y);
    EXPECT_EQ(v->z, expected.z);
    for (const std::vector<float>* column : {&v->x, &v->y, &v->z}) {
      for (const float c : *column) EXPECT_FALSE(c == 0.0f && std::signbit(c));  // 0, not -0
    }
  }
}

// The refusals that name their cause: a text coordinate that is no finite
// 32-bit number by its facet, vertex and field; a compressed file read as
// text by its compression alone, without the warning of a missing endsolid.
TEST(StlReader, RefusalsNameTheirCause) {
  const std::string one = facet_text("0 0 0", "1 0 0", "0 1 0");
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } rows[] = {
      {"inf", "solid\n" + facet_text("0 0 0", "1 inf 0", "0 1 0"),
       {" error - illegal format in STL file - line        5",
        "   vertex 2 of facet 1 has y = inf, which is not a finite number"}},
      {"NaN", "solid\n" + one + facet_text("0 0 0", "1 1 0", "0 1 NaN"),
       {" error - illegal format in STL file - line       13",
        "   vertex 3 of facet 2 has z = nan, which is not a finite number"}},
      {"-Infinity", "solid\n" + facet_text("-Infinity 0 0", "1 0 0", "0 1 0"),
       {" error - illegal format in STL file - line        4",
        "   vertex 1 of facet 1 has x = -infinity, which is not a finite number"}},
      {"1e39", "solid\n" + facet_text("0 0 0", "1 0 0", "0 1e39 0"),
       {" error - illegal format in STL file - line        6", "   vertex 3 of facet 1 has y = 1e39,",
        "   which must round to 3.4028235E+38 or less in magnitude"}},
      {"1d39", "solid\n" + facet_text("0 0 0", "1 0 0", "0 0 -1.5d39"),
       {" error - illegal format in STL file - line        6", "   vertex 3 of facet 1 has z = -1.5d39,",
        "   which must round to 3.4028235E+38 or less in magnitude"}},
      {"bzip2", std::string("BZh91AY&SY\x8a\x07\x1e\x90\x00\x00", 16),
       {" error - no valid facets in STL file", "   the file is compressed (bzip2): uncompress it first"}},
      {"zstd", std::string("\x28\xb5\x2f\xfd\x24\x05\x29\x00\x00", 9),
       {" error - no valid facets in STL file", "   the file is compressed (zstd): uncompress it first"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const scratch_file file(r.bytes);
    surface_session s;
    run::testing_support::captured_output out;
    const surface_reader_call call = s.read(read_sd_stl, "stl", {file.path()}, 1);
    const std::string text = out.text();
    EXPECT_EQ(call.status, reader_status::invalid_input);
    std::string expected;
    for (const std::string& line : r.lines) expected += line + "\n";
    EXPECT_TRUE(text.starts_with(expected)) << text;
    EXPECT_EQ(text.find("warning"), std::string::npos) << text;
  }
}

// A FIFO is read once: what the refusal or the warning says of the file is
// not sought by opening it again, which would wait for a writer that has
// gone.
TEST(StlReader, AFifoIsNotOpenedAgainForItsForm) {
  const std::string text = "solid\n" + facet_text("0 0 0", "1 0 0", "0 1 0");
  const struct {
    const char* name;
    int kind;
    const char* line;
    reader_status status;
  } rows[] = {
      {"text without endsolid", 1, " warning - STL file ends without endsolid after       1 facets\n",
       reader_status::complete},
      {"text as binary", 2, " error - in binary STL file\n", reader_status::invalid_input},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const scratch_file file("");
    const std::string fifo = file.path() + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    surface_session s;
    run::testing_support::captured_output out;
    const surface_reader_call call = s.read(read_sd_stl, r.kind == 2 ? "bstl" : "stl", {fifo}, r.kind);
    writer.join();
    std::remove(fifo.c_str());
    EXPECT_EQ(call.status, r.status);
    EXPECT_TRUE(out.text().starts_with(r.line)) << out.text();
  }
}

TEST(StlReader, MergeByTolerance) {
  stl_vertices v;
  v.x = {0, 1, 0, 1.0000001f, 1, 0};
  v.y = {0, 0, 1, 0, 1, 1};
  v.z = {0, 0, 0, 0, 0, 0};
  facet_mesh mesh;
  EXPECT_EQ(merge_stl_vertices(v, 1.0e-6f, mesh), (std::vector<int32_t>{1, 2, 3, 2, 4, 3}));
  EXPECT_EQ(mesh.x.size(), 4u);
  EXPECT_EQ(merge_stl_vertices(v, 0.0f, mesh), (std::vector<int32_t>{1, 2, 3, 4, 5, 3}));
}

// An octahedron of radius 1: 6 points, 8 facets, 12 edges, closed.
struct octahedron {
  run::work_space ws;
  run::command_io io;
  int32_t largest = 0;
  facet_block_summary summary;
  octahedron(float feature_value) {
    EXPECT_TRUE(ws.allocate(200000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 5));
    facet_mesh m;
    m.x = {1, -1, 0, 0, 0, 0};
    m.y = {0, 0, 1, -1, 0, 0};
    m.z = {0, 0, 0, 0, 1, -1};
    m.facets = {{1, 3, 5, 5}, {3, 2, 5, 5}, {2, 4, 5, 5}, {4, 1, 5, 5},
                {3, 1, 6, 6}, {2, 3, 6, 6}, {4, 2, 6, 6}, {1, 4, 6, 6}};
    const bucket_cell_sizer sizer = [](int64_t, float, float, float) { return 0.25f; };
    EXPECT_EQ(append_facet_surface_block(ws, largest, sizer, m, feature_value, summary), facet_build_status::done);
    ws.array(run::ws_slot::surface_table)[2] = summary.block_start;
  }
};

TEST(FacetSurfaceBlock, OctahedronBlockAndProjection) {
  octahedron o(-2.0f);
  EXPECT_EQ(o.largest, 6);
  EXPECT_EQ(o.summary.edges, 12);
  EXPECT_EQ(o.summary.boundary_chains, 0);
  EXPECT_EQ(o.summary.feature_chains, 0);
  const std::span<const int32_t> slot = o.ws.array(run::ws_slot::surface_index);
  const auto header = [&](int k) { return std::bit_cast<float>(slot[static_cast<std::size_t>(o.summary.block_start + k - 1)]); };
  EXPECT_EQ(header(1), 8.0f);
  EXPECT_FLOAT_EQ(header(2), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(header(3), -1.01f);
  EXPECT_FLOAT_EQ(header(4), 1.01f);
  EXPECT_EQ(header(9), 6.0f);
  const projection_context ctx{o.ws, o.io};
  struct row {
    point3 p, want;
    int32_t status;
  };
  const float c = 1.0f / 3.0f;
  const row rows[] = {
      {{1, 1, 1}, {c, c, c}, 0},      // over the middle of facet 1
      {{2, 0, 0}, {1, 0, 0}, 0},      // over a corner: inside a closed surface
      {{1, 1, 0}, {0.5f, 0.5f, 0}, 0},  // over an edge between two facets
  };
  for (const row& r : rows) {
    point3 p = r.p, n{};
    EXPECT_EQ(pjptply(ctx, p, n, 1, 3.16e18f, 30), r.status);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p[k], r.want[k], 1e-5f);
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    EXPECT_NEAR(len, 1.0f, 1e-5f);
  }
  point3 far{100, 0, 0}, n{};
  EXPECT_EQ(pjptply(ctx, far, n, 1, 5.0f, 30), 1);
  EXPECT_EQ(far[0], 100.0f);
}

TEST(FacetSurfaceBlock, FeatureChainsAndOpenBoundary) {
  octahedron sharp(-std::cos(120.0f * 3.14159265f / 180.0f));
  EXPECT_GT(sharp.summary.feature_chains, 0);
  const std::vector<int32_t> chain{3, 1, 2, 3, 0};
  EXPECT_TRUE(is_on_edge_chain(2, 1, chain));
  EXPECT_TRUE(is_on_edge_chain(3, 3, chain));
  EXPECT_FALSE(is_on_edge_chain(1, 3, chain));
}

// The real files: counts, box, longest edge, closedness, and the feature
// edges of the cube at fetol 120 (its 12 edges, not the 6 face diagonals).
TEST(FacetSurfaceBlock, CubeAndHalfDonutFiles) {
  struct row {
    const char* file;
    bool binary;
    float smgap;
    float feature_value;
    std::size_t facets, points;
    int64_t edges, feature_edges;
    float longest;
    std::array<float, 6> box;  // of the points
  };
  const float fetol120 = -std::cos(120.0f * 0.0174532924f);
  const row rows[] = {
      {"Cube.stl", false, 1.0e-6f, fetol120, 12, 8, 18, 12, 2.82843f, {0, 2, 0, 2, 0, 2}},
      {"HalfDonut.stl", true, 1.0e-6f, -2.0f, 288, 144, 432, 0, 2.77164f, {0, 3, 0, 0.5f, 0, 3}},
      {"HalfDonut.stl", true, 0.0f, -2.0f, 288, 144, 432, 0, 2.77164f, {0, 3, 0, 0.5f, 0, 3}},
  };
  for (const row& r : rows) {
    const std::string path = std::string(HF_FACET_DATA) + "/" + r.file;
    stl_vertices v;
    int64_t line = 0;
    run::unit_files units;
    ASSERT_EQ(r.binary ? read_stl_binary(units, path, v) : read_stl_text(units, path, v, line), stl_read_status::done)
        << r.file;
    facet_mesh mesh;
    const std::vector<int32_t> map = merge_stl_vertices(v, r.smgap, mesh);
    for (std::size_t j = 0; j < map.size(); j += 3) mesh.facets.push_back({map[j], map[j + 1], map[j + 2], map[j + 2]});
    EXPECT_EQ(mesh.facets.size(), r.facets) << r.file;
    EXPECT_EQ(mesh.x.size(), r.points) << r.file;
    const std::array<const std::vector<float>*, 3> cols{&mesh.x, &mesh.y, &mesh.z};
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(*std::min_element(cols[k]->begin(), cols[k]->end()), r.box[2 * k], 1e-5f) << r.file;
      EXPECT_NEAR(*std::max_element(cols[k]->begin(), cols[k]->end()), r.box[2 * k + 1], 1e-5f) << r.file;
    }
    run::work_space ws;
    ASSERT_TRUE(ws.allocate(400000));
    int32_t largest = 0;
    facet_block_summary s;
    const bucket_cell_sizer sizer = [](int64_t, float dx, float dy, float dz) {
      return std::max({dx, dy, dz}) / 8.0f;
    };
    ASSERT_EQ(append_facet_surface_block(ws, largest, sizer, mesh, r.feature_value, s), facet_build_status::done);
    EXPECT_EQ(s.edges, r.edges) << r.file;
    EXPECT_EQ(s.boundary_chains, 0) << r.file;  // closed
    EXPECT_EQ(s.feature_chain_edges, r.feature_edges) << r.file;
    const float longest = std::bit_cast<float>(ws.array(run::ws_slot::surface_index)[static_cast<std::size_t>(s.block_start + 1)]);
    EXPECT_NEAR(longest, r.longest, 1e-5f) << r.file;
  }
}

// One facet of a closed cube repeated many times: the facet count lets the
// cells be refined, but the repeated facet crosses every cell along it, so
// the entry list (and the block) must be held to a few words a facet. The
// surface still projects as the cube.
TEST(FacetSurfaceBlock, RepeatedFacetKeepsTheBlockLinear) {
  facet_mesh mesh;
  mesh.x = {0, 2, 2, 0, 0, 2, 2, 0};
  mesh.y = {0, 0, 2, 2, 0, 0, 2, 2};
  mesh.z = {0, 0, 0, 0, 2, 2, 2, 2};
  mesh.facets = {{1, 3, 2, 2}, {1, 4, 3, 3}, {5, 6, 7, 7}, {5, 7, 8, 8}, {1, 2, 6, 6}, {1, 6, 5, 5},
                 {4, 8, 7, 7}, {4, 7, 3, 3}, {1, 5, 8, 8}, {1, 8, 4, 4}, {2, 3, 7, 7}, {2, 7, 6, 6}};
  mesh.facets.insert(mesh.facets.end(), 20'000, facet_record{1, 6, 5, 5});
  const int64_t items = static_cast<int64_t>(mesh.x.size() + mesh.facets.size());
  run::work_space ws;
  ASSERT_TRUE(ws.allocate(8'000'000));
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 5));
  // About one cell a point, as the run's sizer gives.
  const bucket_cell_sizer sizer = [](int64_t n, float dx, float dy, float dz) {
    return std::cbrt(dx * dy * dz / static_cast<float>(n));
  };
  int32_t largest = 0;
  facet_block_summary s;
  ASSERT_EQ(append_facet_surface_block(ws, largest, sizer, mesh, -2.0f, s), facet_build_status::done);
  EXPECT_EQ(s.edges, 18);
  // Cells and entries are held to 8 and 16 a point or facet; the facets, the
  // point-to-facet index and the rest take about 7 a facet.
  EXPECT_LT(ws.get_ws_array_length(run::ws_slot::surface_index), 32 * items);
  ws.array(run::ws_slot::surface_table)[2] = s.block_start;
  run::command_io io;
  const projection_context ctx{ws, io};
  point3 p{0.5f, 1.2f, 5.0f}, n{};
  EXPECT_EQ(pjptply(ctx, p, n, 1, 3.16e18f, 30), 0);
  EXPECT_NEAR(p[0], 0.5f, 1e-5f);
  EXPECT_NEAR(p[1], 1.2f, 1e-5f);
  EXPECT_NEAR(p[2], 2.0f, 1e-5f);
}

}  // namespace
}  // namespace hf::geometry

namespace hf::geometry {
namespace {

// The merge rule by trying every point: the nearest earlier point within the
// distance, the lower number on a tie; a distance of 0 joins equal vertices.
std::vector<int32_t> merge_by_every_point(const stl_vertices& v, float tolerance) {
  std::array<float, 3> low{v.x[0], v.y[0], v.z[0]}, high = low;
  for (std::size_t i = 0; i < v.x.size(); ++i) {
    const std::array<float, 3> p{v.x[i], v.y[i], v.z[i]};
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
  double d2 = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double e = 1.002 * (static_cast<double>(high[k]) - low[k]);
    d2 += e * e;
  }
  const double reach = static_cast<double>(tolerance) * std::sqrt(d2);
  std::vector<int32_t> map;
  std::vector<std::size_t> points;
  for (std::size_t i = 0; i < v.x.size(); ++i) {
    int32_t best = 0;
    double best_d2 = 0.0;
    for (std::size_t p = 0; p < points.size(); ++p) {
      const std::size_t q = points[p];
      const double ex = static_cast<double>(v.x[q]) - v.x[i], ey = static_cast<double>(v.y[q]) - v.y[i],
                   ez = static_cast<double>(v.z[q]) - v.z[i];
      const double e2 = ex * ex + ey * ey + ez * ez;
      if (reach > 0.0 ? e2 > reach * reach : e2 != 0.0) continue;
      if (best == 0 || e2 < best_d2) {
        best = static_cast<int32_t>(p + 1);
        best_d2 = e2;
      }
    }
    if (best == 0) {
      points.push_back(i);
      best = static_cast<int32_t>(points.size());
    }
    map.push_back(best);
  }
  return map;
}

TEST(StlReader, MergeMatchesEveryPointSearch) {
  // Clusters of vertices a little apart, with signed zeros, so that vertices
  // fall between points and at cell borders.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> site(0, 40);
  std::uniform_real_distribution<float> jitter(-2.0e-3f, 2.0e-3f);
  stl_vertices v;
  for (int i = 0; i < 3000; ++i) {
    const float base = static_cast<float>(site(random)) * 0.025f;
    v.x.push_back(i % 7 == 0 ? -0.0f : base + jitter(random));
    v.y.push_back(i % 5 == 0 ? 0.0f : jitter(random));
    v.z.push_back(static_cast<float>(site(random) % 3) + (i % 3 == 0 ? 0.0f : jitter(random)));
  }
  for (const float tolerance : {0.0f, 1.0e-6f, 3.0e-4f, 1.0e-3f, 4.0e-3f}) {
    facet_mesh mesh;
    EXPECT_EQ(merge_stl_vertices(v, tolerance, mesh), merge_by_every_point(v, tolerance)) << tolerance;
  }
  // With a stray vertex 1e10 out the cells stay a few reaches wide, their
  // keys far beyond 32 bits, and the points the same.
  stl_vertices stray = v;
  for (const float x : {1.0e10f, 1.0e10f + 1024.0f, 1.0e10f}) {
    stray.x.push_back(x);
    stray.y.push_back(0.0f);
    stray.z.push_back(0.0f);
  }
  for (const float tolerance : {1.0e-13f, 3.0e-13f}) {
    facet_mesh mesh;
    EXPECT_EQ(merge_stl_vertices(stray, tolerance, mesh), merge_by_every_point(stray, tolerance)) << tolerance;
  }
  // A vertex joined to a point near it, then met again once a nearer point
  // has come: it joins the nearer one (reach about 0.1 over a box of 2).
  const stl_vertices line{{-1.0f, 1.0f, -0.09f, 0.0f, 0.05f, 0.0f}, std::vector<float>(6, 0.0f),
                          std::vector<float>(6, 0.0f)};
  facet_mesh mesh;
  EXPECT_EQ(merge_stl_vertices(line, 0.05f, mesh), (std::vector<int32_t>{1, 2, 3, 3, 4, 4}));
}

TEST(StlReader, RepeatedVerticesJoinTheirPoints) {
  // Points close together (several to a cell) and vertices that repeat them
  // exactly, a zero with either sign: each repeat joins the point it equals.
  stl_vertices v;
  for (int i = 0; i < 200; ++i) {
    v.x.push_back(static_cast<float>(i % 10) * 1.0e-3f);
    v.y.push_back(i % 4 == 0 ? 0.0f : static_cast<float>(i / 10) * 1.0e-3f);
    v.z.push_back(static_cast<float>(i % 3));
  }
  for (int i = 199; i >= 0; i -= 3) {
    v.x.push_back(v.x[static_cast<std::size_t>(i)]);
    v.y.push_back(v.y[static_cast<std::size_t>(i)] == 0.0f ? -0.0f : v.y[static_cast<std::size_t>(i)]);
    v.z.push_back(v.z[static_cast<std::size_t>(i)]);
  }
  for (const float tolerance : {0.0f, 1.0e-6f, 1.0e-4f}) {
    facet_mesh mesh;
    const std::vector<int32_t> map = merge_stl_vertices(v, tolerance, mesh);
    EXPECT_EQ(map, merge_by_every_point(v, tolerance)) << tolerance;
    for (std::size_t i = 200, j = 199; i < map.size(); ++i, j -= 3) EXPECT_EQ(map[i], map[j]) << tolerance;
  }
}

}  // namespace
}  // namespace hf::geometry

namespace hf::geometry {
namespace {

using corner = std::array<float, 3>;

std::string binary_stl_of(const std::vector<std::array<corner, 3>>& facets) {
  std::string b(80, ' ');
  const auto count = static_cast<uint32_t>(facets.size());
  b.append(reinterpret_cast<const char*>(&count), 4);
  for (const auto& f : facets) {
    float w[12] = {};
    for (std::size_t c = 0; c < 3; ++c) std::copy(f[c].begin(), f[c].end(), w + 3 + 3 * c);
    b.append(reinterpret_cast<const char*>(w), sizeof w);
    b.append(2, '\0');
  }
  return b;
}

// A skewed, tilted plate of 50 x 50 cells of edge about 2, two facets a
// cell, cracked along one grid line: the cells beyond it have their own
// vertices there, 0.1 along x from the others. Its box's diagonal is about
// 174, so smgap 1e-3 closes the crack and 1e-4 does not; a hundredth of the
// facets' edges (0.02) would not either.
std::vector<std::array<corner, 3>> cracked_plate() {
  const auto at = [](int i, int j, bool beyond) {
    const auto fi = static_cast<float>(i), fj = static_cast<float>(j);
    return corner{2.0f * fi + 0.6f * fj + (beyond && i == 10 ? 0.1f : 0.0f), 2.0f * fj + 0.3f * fi,
                  0.2f * fi + 0.1f * fj};
  };
  std::vector<std::array<corner, 3>> f;
  for (int j = 0; j < 50; ++j) {
    for (int i = 0; i < 50; ++i) {
      const bool beyond = i >= 10;
      const corner a = at(i, j, beyond), b = at(i + 1, j, beyond), c = at(i + 1, j + 1, beyond),
                   d = at(i, j + 1, beyond);
      f.push_back({a, b, c});
      f.push_back({a, c, d});
    }
  }
  return f;
}

// count facets of edge 1e5, up to 2e10 out, each with vertices of its own.
std::vector<std::array<corner, 3>> far_facets(int count) {
  std::vector<std::array<corner, 3>> f;
  for (int k = 0; k < count; ++k) {
    const corner o{1.0e9f * static_cast<float>(1 + k % 20), 1.0e9f * static_cast<float>((k / 20) % 20 - 10),
                   1.0e9f * static_cast<float>(k / 400 - 7)};
    f.push_back({o, corner{o[0] + 1.0e5f, o[1], o[2]}, corner{o[0], o[1] + 1.0e5f, o[2]}});
  }
  return f;
}

// The merge distance is smgap times the diagonal of the box of the facets
// that are not far out: the crack closes as smgap says, with a stray facet
// far out, and with far facets that outnumber the plate's (whose own edges
// would otherwise be far shorter than the distance).
TEST(StlReader, MergeDistanceIsSmgapTimesTheDiagonal) {
  const std::vector<std::array<corner, 3>> plate = cracked_plate();
  std::vector<std::array<corner, 3>> stray = plate, crowded = plate;
  stray.push_back({corner{1.0e10f, 0, 0}, corner{0, 1.0e10f, 0}, corner{0, 0, 1.0e10f}});
  const std::vector<std::array<corner, 3>> far = far_facets(6000);
  crowded.insert(crowded.begin() + 1234, far.begin(), far.end());
  struct row {
    const char* name;
    const std::vector<std::array<corner, 3>>& facets;
    float smgap;
    float points;
  };
  const row rows[] = {
      {"plate, smgap 1e-3", plate, 1.0e-3f, 51 * 51},
      {"plate, smgap 1e-4", plate, 1.0e-4f, 51 * 52},
      {"plate and a stray facet", stray, 1.0e-3f, 51 * 51 + 3},
      {"plate among far facets", crowded, 1.0e-3f, 51 * 51 + 18000},
      {"plate among far facets, default smgap", crowded, 1.0e-6f, 51 * 52 + 18000},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const scratch_file file(binary_stl_of(r.facets));
    surface_session s;
    const float smgap = r.smgap;
    s.state.services.small_gap_tolerance = [smgap] { return smgap; };
    const surface_reader_call call = s.read(read_sd_stl, "bstl", {file.path()}, 2);
    ASSERT_EQ(call.status, reader_status::complete);
    EXPECT_EQ(s.grid_real(call.position, facet_header_word::point_count), r.points);
    EXPECT_EQ(s.grid_real(call.position, facet_header_word::facet_count), static_cast<float>(r.facets.size()));
  }
}

}  // namespace
}  // namespace hf::geometry
