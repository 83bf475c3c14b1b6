// Point identifiers: parsing, the resolution of index 0 and every refusal,
// on a curve of 12 points and on grid, polygon and trimmed surfaces.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/curves_3d/point_identifiers.h"

namespace hf::geometry {
namespace {

// Curve 3 of 12 points (x = point number); surfaces 1 grid (3 x 2), 2
// polygon (7 quadrilaterals over 10 nodes), 3 trimmed (NI 10, NJ 2, 4 extra
// points, 4 triangles), 4 undefined, 6 with a negative data position.
struct identifier_fixture {
  run::work_space ws;
  curve_3d_state st;
  run::command_io io;
  std::vector<int32_t> data{0};  // ws_slot::surface_index, from word 1
  std::vector<int32_t> headers;

  void real(float v) { data.push_back(std::bit_cast<int32_t>(v)); }
  // Appends a surface's data: returns its position p (data word w at p + w).
  int32_t begin_surface(int32_t type) {
    const int32_t p = int32_t(data.size()) - 1;
    headers.insert(headers.end(), {type, 0, p, 0, -1});
    return p;
  }
  void pad_to(int32_t p, int64_t w) {
    while (int64_t(data.size()) - 1 < p + w - 1) data.push_back(0);
  }

  std::vector<std::string> lines;  // the messages shown

  identifier_fixture() {
    io.windows_enabled = 1;
    io.hooks.append_console_text = [this](run::command_io&, std::string_view t) { lines.emplace_back(t); };
    EXPECT_TRUE(ws.allocate(100'000));
    for (const run::ws_slot s : {run::ws_slot::curve3d_records, run::ws_slot::curve3d_points,
                                 run::ws_slot::curve3d_segments}) {
      EXPECT_TRUE(ws.resize_ws_array(s, 1));
    }
    EXPECT_EQ(open_3d_curve(ws, st, 3), open_curve_status::opened);
    std::vector<float> pts;
    for (int k = 1; k <= 12; ++k) pts.insert(pts.end(), {float(k), 0, 0});
    EXPECT_TRUE(store_curve_piece(ws, st, pts));

    int32_t p = begin_surface(2);  // grid 3 x 2: x = 10 i + j
    real(3), real(2);
    pad_to(p, 27);
    for (int c = 0; c < 3; ++c)
      for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) real(c == 0 ? float(10 * i + j) : 0.0f);

    p = begin_surface(24);  // polygon: node v at x = v
    real(7);
    pad_to(p, 9);
    real(10);
    const int32_t q_at = int32_t(data.size());
    data.push_back(0);  // w10, set below
    pad_to(p, 27);
    for (int i = 1; i <= 7; ++i)
      for (int j = 1; j <= 4; ++j) data.push_back(i + j - 1);
    data[std::size_t(q_at)] = int32_t(data.size()) - 1;
    for (int c = 0; c < 3; ++c)
      for (int v = 1; v <= 10; ++v) real(c == 0 ? float(v) : 0.0f);

    p = begin_surface(27);  // trimmed: point m at x = m
    real(10), real(2);
    pad_to(p, 21);
    real(4), real(4);
    pad_to(p, 35);
    const int total = 24;
    for (int c = 0; c < 3; ++c)
      for (int m = 1; m <= total; ++m) real(c == 0 ? float(m) : 0.0f);
    data.push_back(0);  // one mask word
    for (int t = 1; t <= 4; ++t) data.insert(data.end(), {t, t % 4 + 1, (t + 1) % 4 + 1, 0, 0, 0, 0, 0, 0});

    headers.insert(headers.end(), {0, 0, 0, 0, 0});    // 4: undefined
    headers.insert(headers.end(), {2, 0, 0, 0, -1});   // 5: grid at p 0 (the first)
    headers.insert(headers.end(), {2, 0, -1, 0, -1});  // 6: no data
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, int64_t(headers.size())));
    std::copy(headers.begin(), headers.end(), ws.array(run::ws_slot::surface_table).begin());
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, int64_t(data.size()) - 1));
    std::copy(data.begin() + 1, data.end(), ws.array(run::ws_slot::surface_index).begin());
  }
  std::string message() const {
    if (lines.empty()) return "";
    const std::string& m = lines.front();
    return m.substr(0, m.find_last_not_of(' ') + 1);
  }
};

struct identifier_case {
  std::string_view text;
  point_identifier_kind kind;
  int32_t first, second;  // resolved indices
  float x;                // x of the point named
  std::string_view message;
};

constexpr auto curve = point_identifier_kind::curve_point;
constexpr auto surface = point_identifier_kind::surface_point;
constexpr auto rejected = point_identifier_kind::rejected;

constexpr identifier_case identifier_cases[] = {
    {"3.0", curve, 12, 0, 12, ""},
    {"3.2;", curve, 2, 0, 2, ""},
    {"3.2 ", curve, 2, 0, 2, ""},
    {"3.13", rejected, 0, 0, 0, " error - indexed point does not exist"},
    {"3", rejected, 0, 0, 0, " error - illegal point identifier"},
    {"3.", rejected, 0, 0, 0, " error - illegal point identifier"},
    {"3..2", rejected, 0, 0, 0, " error - illegal point identifier"},
    {"3.2.", rejected, 0, 0, 0, " error - illegal point identifier"},
    {"3.x", rejected, 0, 0, 0, " error - illegal point identifier"},
    {"4.1", rejected, 0, 0, 0, " error - curve definition number out of range"},
    {"1.1", rejected, 0, 0, 0, " error - curve not defined"},
    {"1.2.1", surface, 2, 1, 21, ""},
    {"1.0.0", surface, 3, 2, 32, ""},
    {"1.4.1", rejected, 0, 0, 0, " error - first index out of range for surface   1"},
    {"2.7.0", surface, 7, 4, 10, ""},
    {"2.7.5", rejected, 0, 0, 0, " error - second index out of range for surface   2"},
    {"3.12.3", surface, 12, 3, 20 + 4, ""},  // triangle 2, corner 3: extra point 4
    {"3.12.4", rejected, 0, 0, 0, " error - second index out of range for surface   3"},
    {"3.15.1", rejected, 0, 0, 0, " error - first index out of range for surface   3"},
    {"3.0.0", surface, 10, 2, 20, ""},
    {"4.1.1", rejected, 0, 0, 0, " error - surface definition does not exist"},
    {"6.1.1", rejected, 0, 0, 0, " error - surface definition does not exist"},
    {"7.1.1", rejected, 0, 0, 0, " error - surface definition number out of range"},
};

TEST(PointIdentifiers, ParsesResolvesAndRefuses) {
  for (const identifier_case& c : identifier_cases) {
    SCOPED_TRACE(c.text);
    identifier_fixture f;
    point_identifier id;
    EXPECT_EQ(parse_point_identifier(f.io, f.ws, 6, c.text, id), c.kind);
    EXPECT_EQ(f.message(), c.kind == rejected ? c.message : "");
    if (c.kind == rejected) continue;
    EXPECT_EQ(id.first, c.first);
    if (c.kind == surface) {
      EXPECT_EQ(id.second, c.second);
    }
    std::array<float, 3> p{-1, -1, -1};
    ASSERT_TRUE(identified_point(f.ws, id, p));
    EXPECT_EQ(p[0], c.x);
  }
}

}  // namespace
}  // namespace hf::geometry
