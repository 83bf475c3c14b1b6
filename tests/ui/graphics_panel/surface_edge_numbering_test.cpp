// Surface-edge numbering: running edge numbers over two planes, a skipped
// surface, a trimmed surface's own count, a number below the cached surface
// after larger ones, one count a surface for an ascending pass; and the
// usable-surface check with composites.
#include "ui/graphics_panel/surface_edge_numbering.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace hf::ui {
namespace {

// Surfaces by number: their edge counts (0: not counted), header words and
// composite members.
struct fake_surfaces {
  explicit fake_surfaces(std::vector<int32_t> e = {}) : edges(std::move(e)) {}
  std::vector<int32_t> edges;  // entry s - 1
  std::map<int32_t, surface_definition_words> headers;
  std::map<int32_t, std::vector<int32_t>> members;
  int calls = 0;

  surface_edge_source source() {
    surface_edge_source s;
    s.surface_count = [this] { return static_cast<int32_t>(edges.size()); };
    s.edge_count = [this](int32_t n) {
      ++calls;
      return edges[static_cast<std::size_t>(n - 1)];
    };
    s.header = [this](int32_t n) { return headers.count(n) ? headers[n] : surface_definition_words{}; };
    s.composite_members = [this](int32_t n) { return members[n]; };
    return s;
  }
};

struct edge_case {
  int64_t n;
  int32_t surface, edge;
};

void expect_edges(surface_edge_cache& cache, const surface_edge_source& source, std::initializer_list<edge_case> cases) {
  for (const edge_case& c : cases) {
    SCOPED_TRACE(c.n);
    int32_t s = -1, e = -1;
    locate_surface_edge(cache, source, c.n, s, e);
    EXPECT_EQ(s, c.surface);
    EXPECT_EQ(e, c.edge);
  }
}

TEST(SurfaceEdgeNumbering, TwoPlanesNumberTheirEdgesInTurn) {
  fake_surfaces f({4, 4});
  const surface_edge_source source = f.source();
  surface_edge_cache cache;
  int32_t s = 7, e = 7;
  locate_surface_edge(cache, source, 0, s, e);  // a reset leaves the answers alone
  EXPECT_EQ(s * 10 + e, 77);
  expect_edges(cache, source,
               {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 2, 1}, {6, 2, 2}, {7, 2, 3}, {8, 2, 4}, {9, 0, 0}});
}

TEST(SurfaceEdgeNumbering, SkippedAndTrimmedSurfacesAndAnEarlierNumber) {
  fake_surfaces f({4, 0, 3, 4});  // surface 2 not in use, 3 trimmed with three loops
  const surface_edge_source source = f.source();
  surface_edge_cache cache;
  expect_edges(cache, source, {{4, 1, 4}, {5, 3, 1}, {7, 3, 3}, {8, 4, 1}, {11, 4, 4}, {12, 0, 0}});
  // Below the cached surface (even past the last edge) it searches from
  // surface 1 again.
  expect_edges(cache, source, {{6, 3, 2}, {3, 1, 3}, {-1, 0, 0}});
}

TEST(SurfaceEdgeNumbering, AnAscendingPassCountsEachSurfaceOnce) {
  fake_surfaces f;
  f.edges.assign(50, 4);
  f.edges[10] = 0;
  f.edges[20] = 7;
  const surface_edge_source source = f.source();
  surface_edge_cache cache;
  int32_t s = 0, e = 0;
  locate_surface_edge(cache, source, 0, s, e);
  int64_t total = 0;
  for (int32_t c : f.edges) total += c;
  for (int64_t n = 1; n <= total; ++n) locate_surface_edge(cache, source, n, s, e);
  EXPECT_EQ(s, 50);
  EXPECT_EQ(e, 4);
  EXPECT_EQ(f.calls, 50);
}

TEST(SurfaceCheck, UsableSurfacesAndComposites) {
  fake_surfaces f({4, 4, 4, 4, 0});
  f.headers = {{1, {24, 1}}, {2, {1, 2}}, {3, {10, 1}}, {4, {10, 1}}, {5, {0, 1}}};
  f.members = {{3, {1, 2}}, {4, {}}};
  const surface_edge_source source = f.source();
  struct check_case {
    int32_t surface, result, status;
  };
  const check_case cases[] = {
      {0, 0, 1}, {6, 0, 1},  // outside the definitions
      {1, 1, 0}, {2, 0, 2},  // in use, not in use
      {3, 0, 2},             // a composite whose second member is not in use
      {4, 1, 0},             // a composite without members
      {5, 0, 1},             // undefined
  };
  for (const check_case& c : cases) {
    SCOPED_TRACE(c.surface);
    int32_t status = -1;
    EXPECT_EQ(check_surface_defined(source, c.surface, status), c.result);
    EXPECT_EQ(status, c.status);
  }
  f.members[3] = {1, 9};  // a member beyond the definitions names no surface
  int32_t status = -1;
  EXPECT_EQ(check_surface_defined(source, 3, status), 0);
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace hf::ui
