// Delaunay point insertion: the cavity, the fan, record reuse, adjacency and
// the failure statuses.
#include "geometry/trimmed/delaunay_insertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace hf::geometry::trimmed {
namespace {

// A triangulation of the square of side 20 around the origin (vertices 1 to
// 4) with room for `capacity` triangles and `vertices` vertices.
struct mesh {
  // Seven words per triangle: its number, three vertices in ascending order, then up to three
  // neighbours with 0 for none. All numbers are 1-based.
  std::vector<int32_t> records, work;
  std::vector<float> boxes, lengths, area, ratio;
  std::vector<double> cx, cy, r2, x, y;
  // Both are views into the vectors above, so those must not be resized, and a copied mesh would
  // still refer to the storage of its source.
  triangle_arrays tri;
  insertion_lists lists;
  // count is the highest record number in use, not the number of live triangles; free_head is 0
  // when no record waits for reuse.
  int32_t count = 2, free_head = 0, nverts = 4;
  explicit mesh(int32_t capacity = 2000, int32_t L = 200)
      : records(7 * capacity), work(6 * L), boxes(4 * capacity), lengths(3 * capacity), area(capacity),
        ratio(capacity), cx(capacity), cy(capacity), r2(capacity), x{-10, -10, 10, 10}, y{-10, 10, 10, -10} {
    // Sized up front so that add() can store a point by index without growing the vectors.
    x.resize(5000), y.resize(5000);
    tri = {records, boxes, cx, cy, r2, lengths, area, ratio, {}};
    lists = {std::span(work).first(L), std::span(work).subspan(L, L), std::span(work).subspan(2 * L), L};
    // The diagonal 1-3 splits the square. Neighbour words are not tied to a particular edge: both
    // records name the other triangle in word 5, although the shared edge sits at different vertex
    // positions.
    const int32_t init[2][7] = {{1, 1, 2, 3, 2, 0, 0}, {2, 1, 3, 4, 1, 0, 0}};
    for (int t = 1; t <= 2; ++t) {
      for (int w = 1; w <= 7; ++w) tri.word(t, w) = init[t - 1][w - 1];
      // Insertion finds its cavity from the stored circles, so they must exist before the first
      // add(). Here both have centre (0, 0) and squared radius 200.
      EXPECT_TRUE(set_triangle_circle(tri, t, x, y));
    }
  }
  insertion_status add(double px, double py, bool measures = true) {
    // The point goes to 0-based slot nverts and is passed on as 1-based number nverts + 1. A
    // failed insertion still uses up the number.
    x[nverts] = px, y[nverts] = py;
    return insert_delaunay_point(measures, tri, count, static_cast<int32_t>(records.size() / 7), x, y, ++nverts,
                                 lists, free_head);
  }
  std::vector<int32_t> live() const {
    std::vector<int32_t> l;
    for (int32_t t = 1; t <= count; ++t)
      if (tri.is_live(t)) l.push_back(t);
    return l;
  }
};

TEST(DelaunayInsertion, RandomPointsKeepEmptyCirclesAndSymmetricNeighbours) {
  mesh m;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> d(-9.5, 9.5);
  for (int k = 0; k < 300; ++k) ASSERT_EQ(m.add(d(gen), d(gen)), insertion_status::inserted);
  const auto live = m.live();
  // A cavity of k triangles has k + 2 outer edges, and each of these forms one new triangle with
  // the point.
  EXPECT_EQ(live.size(), 2u + 2u * 300u);  // each interior point adds two triangles
  for (const int32_t t : live) {
    EXPECT_LT(m.tri.word(t, 2), m.tri.word(t, 3));
    EXPECT_LT(m.tri.word(t, 3), m.tri.word(t, 4));
    const std::size_t k = static_cast<std::size_t>(t - 1);
    for (int32_t v = 1; v <= m.nverts; ++v) {
      if (v == m.tri.word(t, 2) || v == m.tri.word(t, 3) || v == m.tri.word(t, 4)) continue;
      const double dx = m.x[v - 1] - m.cx[k], dy = m.y[v - 1] - m.cy[k];
      // The relative slack absorbs rounding for vertices that lie almost on the circle.
      EXPECT_GE(dx * dx + dy * dy, m.r2[k] * (1 - 1e-9)) << "vertex " << v << " inside triangle " << t;
    }
    int neighbours = 0;
    for (int32_t w = 5; w <= 7; ++w) {
      const int32_t n = m.tri.word(t, w);
      if (n == 0) continue;
      ++neighbours;
      ASSERT_TRUE(m.tri.is_live(n));
      EXPECT_TRUE(m.tri.word(n, 5) == t || m.tri.word(n, 6) == t || m.tri.word(n, 7) == t);
    }
    // A side on the border of the square has no neighbour, so fewer than three is valid, but no
    // triangle is isolated.
    EXPECT_GE(neighbours, 1);
    EXPECT_GT(m.area[k], 0);  // measures were filled
  }
}

TEST(DelaunayInsertion, WalkingToTheCavityGivesTheTriangulationOfAFullScan) {
  // Random points, then a lattice whose points are cocircular in fours.
  mesh walked, scanned;
  scanned.lists.scan_all_records = true;
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> d(-9.5, 9.5);
  for (int k = 0; k < 200; ++k) {
    const double px = d(gen), py = d(gen);
    ASSERT_EQ(walked.add(px, py), scanned.add(px, py));
  }
  // The four corners of a lattice cell share a circle, so either diagonal would be a valid result.
  // Equal records therefore also require both searches to settle ties alike.
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j) ASSERT_EQ(walked.add(i * 2.0 + 0.5, j * 2.0 + 0.25), scanned.add(i * 2.0 + 0.5, j * 2.0 + 0.25));
  EXPECT_EQ(walked.count, scanned.count);
  EXPECT_EQ(walked.free_head, scanned.free_head);
  // Compares raw storage, so the numbering and reuse order of records must agree, not just the set
  // of triangles.
  EXPECT_EQ(walked.records, scanned.records);
}

// Points on a circle, then points inside it: each inner point's cavity
// holds many of the thin triangles between the circle's points. Matching
// edges by hash gives the records of the linear search, word for word.
TEST(DelaunayInsertion, HashedMatchingOfLargeCavitiesGivesTheSameRecords) {
  // The lists are ten times the default length because a single inner point can remove hundreds of
  // triangles here.
  mesh hashed(4000, 2000), linear(4000, 2000);
  // Threshold 0 selects hashing even for small cavities, while 1 << 30 is never reached and keeps
  // the linear search.
  hashed.lists.hash_above = 0;
  linear.lists.hash_above = 1 << 30;
  for (int k = 0; k < 400; ++k) {
    const double a = 2 * 3.14159265358979 * k / 400;
    ASSERT_EQ(hashed.add(8 * std::cos(a), 8 * std::sin(a)), linear.add(8 * std::cos(a), 8 * std::sin(a)));
  }
  std::mt19937 gen(5);
  // Even the corner (5, 5), at distance about 7.07, stays inside the ring of radius 8.
  std::uniform_real_distribution<double> d(-5, 5);
  for (int k = 0; k < 300; ++k) {
    const double px = d(gen), py = d(gen);
    ASSERT_EQ(hashed.add(px, py), insertion_status::inserted);
    ASSERT_EQ(linear.add(px, py), insertion_status::inserted);
  }
  EXPECT_EQ(hashed.count, linear.count);
  EXPECT_EQ(hashed.free_head, linear.free_head);
  EXPECT_EQ(hashed.records, linear.records);
  EXPECT_EQ(hashed.area, linear.area);
}

TEST(DelaunayInsertion, ReusedRecordsGrowTheCountByTwo) {
  mesh m;
  ASSERT_EQ(m.add(1, 1), insertion_status::inserted);  // removes 1 or 2, makes 4
  ASSERT_EQ(m.add(-3, 2), insertion_status::inserted);
  const int32_t before = m.count;
  ASSERT_EQ(m.add(0.5, -4), insertion_status::inserted);
  // The k removed records are reused first, and only the two extra triangles take new numbers,
  // which leaves the free list empty.
  EXPECT_EQ(m.count, before + 2);
  EXPECT_EQ(m.free_head, 0);
}

TEST(DelaunayInsertion, CoincidentVertexLeavesTheTriangulationUnchanged) {
  mesh m;
  ASSERT_EQ(m.add(1, 2), insertion_status::inserted);
  const auto records = m.records;
  const int32_t count = m.count;
  // An existing vertex is strictly inside no circumcircle, so no cavity forms. That case returns
  // the same status as an overflowing list.
  EXPECT_EQ(m.add(1, 2), insertion_status::work_full);
  EXPECT_EQ(m.records, records);
  EXPECT_EQ(m.count, count);
}

TEST(DelaunayInsertion, VertexOnACircumcircleDoesNotRemoveThatTriangle) {
  // Both of the box's circles are the circle through its four corners;
  // (sqrt 200, 0) lies on it.
  mesh m;
  m.x[4] = std::sqrt(200.0), m.y[4] = 0;
  m.nverts = 5;
  EXPECT_EQ(insert_delaunay_point(false, m.tri, m.count, 2000, m.x, m.y, 5, m.lists, m.free_head),
            insertion_status::work_full);
  EXPECT_TRUE(m.tri.is_live(1));
  EXPECT_TRUE(m.tri.is_live(2));
}

TEST(DelaunayInsertion, WorkListsAndCapacityOverflow) {
  {
    mesh m(2000, 4);  // L = 4: a cavity of many triangles overflows
    // The ring may already overflow the lists. If it does not, the point near the centre lies in
    // the circles of all 38 triangles inside the 40-gon, far more than four entries hold.
    std::vector<std::pair<double, double>> ring;
    insertion_status s = insertion_status::inserted;
    for (int k = 0; k < 40 && s == insertion_status::inserted; ++k) {
      const double a = 2 * 3.141592653589793 * k / 40;
      s = m.add(5 * std::cos(a), 5 * std::sin(a));
    }
    if (s == insertion_status::inserted) s = m.add(0.01, 0.02);
    EXPECT_EQ(s, insertion_status::work_full);
  }
  {
    mesh m(3);  // a first insertion needs four records
    // (1, 1) lies in both starting circles, so two triangles go and four are made: reusing two
    // records still needs numbers up to 4, above the capacity of 3.
    EXPECT_EQ(m.add(1, 1), insertion_status::no_record);
  }
}

TEST(DelaunayInsertion, ToggledEdgesCancelInEitherOrder) {
  std::vector<int32_t> edges(8, -1);
  int32_t n = 0;
  toggle_edge_in_list(edges, n, 7, 3);
  toggle_edge_in_list(edges, n, 2, 9);
  // An edge shared by two cavity triangles is toggled twice and cancels, which leaves the outline.
  // The cancelled pair is zeroed in place and n stays 2, so readers of the list must skip zero
  // pairs.
  toggle_edge_in_list(edges, n, 3, 7);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(edges[0], 0);
  EXPECT_EQ(edges[1], 0);
  EXPECT_EQ(edges[2], 2);
  EXPECT_EQ(edges[3], 9);
}

TEST(DelaunayInsertion, NeighboursOfTheCavityKeepTheirNeighbourCount) {
  mesh m;
  for (auto [px, py] : {std::pair{2.0, 3.0}, {-4.0, -1.0}, {5.0, -6.0}, {-2.0, 7.0}}) ASSERT_EQ(m.add(px, py), insertion_status::inserted);
  const auto count_of = [&](int32_t t) {
    int n = 0;
    for (int32_t w = 5; w <= 7; ++w) n += m.tri.word(t, w) > 0 ? 1 : 0;
    return n;
  };
  std::vector<std::pair<int32_t, int>> before;
  // Taken before the insertion, since a removed triangle's record number may be reused by a new
  // one.
  for (int32_t t : m.live()) before.push_back({t, count_of(t)});
  ASSERT_EQ(m.add(0.3, 0.1), insertion_status::inserted);
  // The new vertex has the highest number and vertices are sorted, so it can only stand in word 4;
  // that test leaves out new triangles in reused records. A surviving triangle beside the cavity
  // must swap its removed neighbour for a new one, not lose or gain a link.
  for (auto [t, n] : before)
    if (m.tri.is_live(t) && m.tri.word(t, 4) != m.nverts) {
      EXPECT_EQ(count_of(t), n);
    }
}

}  // namespace
}  // namespace hf::geometry::trimmed
