// The in-place build of bucketed grid records: the quads that the margin test
// settles list what the sampling lists, the record's table and entries are
// those of the two passes over the grid, a grid written by a fill gives the
// record of the same grid given whole, and a failed build leaves slot 46 as
// it was.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/surfaces/bucket_tables.h"
#include "surface_session.h"

namespace hf::geometry {
namespace {

using point3 = std::array<float, 3>;

// The cells of a quad by sampling alone: the checkerboard of the lattice no
// finer than the cells its edges span, without the corners' cells.
std::vector<int32_t> sampled_cells(const std::array<point3, 4>& p, const bucket_box& box) {
  // Gives the lattice steps for one edge: the cells spanned along each axis, both ends counted,
  // joined as a length and rounded. Ends in one cell give sqrt(3), so 2; ends one cell apart along
  // one axis give sqrt(6), also 2. The result is therefore never below 2.
  const auto steps = [&box](const point3& a, const point3& b) {
    const int64_t ca = box.cell_of(a), cb = box.cell_of(b);
    const auto coords = [&box](int64_t c) {
      // Splits a zero-based cell number with the first axis running fastest: in 8 x 8 x 8 cells,
      // number 83 is (3, 2, 1). The product is widened so that two large counts cannot overflow 32
      // bits.
      return std::array<int64_t, 3>{c % box.cells[0], (c / box.cells[0]) % box.cells[1], c / (int64_t{box.cells[0]} * box.cells[1])};
    };
    const auto x = coords(ca), y = coords(cb);
    double s = 0.0;
    for (std::size_t k = 0; k < 3; ++k) s += (std::abs(x[k] - y[k]) + 1.0) * (std::abs(x[k] - y[k]) + 1.0);
    return static_cast<int32_t>(std::lround(std::sqrt(s)));
  };
  const auto blend = [](const point3& a, const point3& b, float t) {
    return point3{(1.0f - t) * a[0] + t * b[0], (1.0f - t) * a[1] + t * b[1], (1.0f - t) * a[2] + t * b[2]};
  };
  // Opposite edges share one count, the larger of the two, so the lattice is fine enough for the
  // longer side.
  const int32_t nu = std::max(steps(p[0], p[1]), steps(p[3], p[2])), nv = std::max(steps(p[0], p[3]), steps(p[1], p[2]));
  std::vector<int32_t> out;
  for (int32_t iu = 1; iu <= nu + 1; ++iu) {
    for (int32_t iv = 1; iv <= nv + 1; ++iv) {
      // Inner points are taken where iu + iv is odd, and the two last lines take their odd
      // positions. With nu = nv = 2 that is (1,2), (1,3), (2,1), (3,1) and (3,3), the last four
      // less (2,1) being corners of the quad.
      const bool take = (iu == nu + 1 && iv % 2 == 1) || (iu <= nu && iv == nv + 1 && iu % 2 == 1) ||
                        (iu <= nu && iv <= nv && (iu + iv) % 2 == 1);
      if (!take) continue;
      // Both divisors are at least 2, so u and v run from 0 to 1 without a division by zero.
      const float u = static_cast<float>(iu - 1) / static_cast<float>(nu), v = static_cast<float>(iv - 1) / static_cast<float>(nv);
      // The sides p0-p3 and p1-p2 are blended by v first, then joined by u. Near a cell face
      // another order of the float operations could round a sample into the neighbouring cell.
      const int64_t c = box.cell_of(blend(blend(p[0], p[3], v), blend(p[1], p[2], v), u));
      bool corner = false;
      for (const point3& q : p) corner = corner || box.cell_of(q) == c;
      // Cells are stored one-based, once each, in the order first met. That order matters, because
      // the test compares whole vectors and not sets.
      if (!corner && std::find(out.begin(), out.end(), static_cast<int32_t>(c + 1)) == out.end()) out.push_back(static_cast<int32_t>(c + 1));
    }
  }
  return out;
}

// Each quad goes through list_quad_cells and sampled_cells, and the two lists must agree in
// content and order. A fixed seed keeps the trial numbers in failure messages repeatable.
TEST(GridRecordBuild, QuadListsMatchTheSamplingNearCellFaces) {
  // Small quads around cell faces, corners exactly on faces and one ulp off
  // them, large magnitudes and corners that are not finite.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  bucket_box box;
  box.low = {-1.0f, -1.0f, -1.0f};
  // Eight cells at 4 per unit length are 0.25 wide each and cover -1 to 1 on every axis.
  box.cells = {8, 8, 8};
  box.scale = 4.0f;
  const float inf = std::numeric_limits<float>::infinity();
  int listing = 0, settled = 0;
  cell_set listed;  // one set for every quad, as the passes use it
  for (int trial = 0; trial < 40000; ++trial) {
    // Against a cell width of 0.25 these sizes give quads that mostly stay in one cell, reach
    // about one cell, or span up to about three.
    const float size = trial % 3 == 0 ? 0.02f : trial % 3 == 1 ? 0.2f : 0.7f;
    point3 origin{-1.0f + 2.0f * unit(random), -1.0f + 2.0f * unit(random), -1.0f + 2.0f * unit(random)};
    // Multiples of 0.25 are the face positions here: 0.3 becomes 1.2, rounds to 1 and gives 0.25.
    if (trial % 5 == 0) origin[0] = std::round(origin[0] * 4.0f) / 4.0f;  // on a face
    if (trial % 7 == 0) origin[1] = std::nextafter(std::round(origin[1] * 4.0f) / 4.0f, 9.0f);
    std::array<point3, 4> p{};
    for (std::size_t k = 0; k < 4; ++k) {
      // The corners scatter by up to half of size to either side of the origin, so a quad centred
      // on a face tends to straddle it.
      for (std::size_t a = 0; a < 3; ++a) p[k][a] = origin[a] + size * (unit(random) - 0.5f);
    }
    if (trial % 11 == 0) p[2] = p[1];  // a collapsed edge
    if (trial == 100) p[3][2] = inf;
    if (trial == 200) p[0][0] = std::numeric_limits<float>::quiet_NaN();
    // 512 is the number of cells in the box, so a list without repeats always fits.
    std::vector<int32_t> cells(512);
    int32_t count = -1;
    ASSERT_EQ(list_quad_cells(p, box, cells, count, listed), bucket_status::done);
    // Only the first count words are the answer. Had count stayed at -1, the cast would ask for an
    // enormous size and the resize would throw.
    cells.resize(static_cast<std::size_t>(count));
    ASSERT_EQ(cells, sampled_cells(p, box)) << "trial " << trial;
    (count > 0 ? listing : settled) += 1;
  }
  // Without these two bounds the comparison could pass on empty lists alone, or never try a quad
  // that needs no listing.
  EXPECT_GT(listing, 1000);  // both kinds of quad were met
  EXPECT_GT(settled, 1000);
  // Far from the origin the margin grows with the magnitude.
  box.low = {1.0e6f, 1.0e6f, 0.0f};
  box.cells = {4, 4, 1};
  box.scale = 0.5f;
  // Cells are 2 wide here, so x = 1e6 + 2 lies on the face between the first two. Floats of this
  // size are 0.0625 apart, so the offsets are held exactly. The first two corners coincide.
  const std::array<point3, 4> far{point3{1.0e6f + 2.0f, 1.0e6f + 1.0f, 0}, point3{1.0e6f + 2.0f, 1.0e6f + 1.0f, 0},
                                  point3{1.0e6f + 2.0f, 1.0e6f + 3.0f, 0}, point3{1.0e6f + 1.5f, 1.0e6f + 3.0f, 0}};
  std::vector<int32_t> cells(64);
  int32_t count = -1;
  ASSERT_EQ(list_quad_cells(far, box, cells, count, listed), bucket_status::done);
  cells.resize(static_cast<std::size_t>(count));
  EXPECT_EQ(cells, sampled_cells(far, box));
}

// A wavy grid of n1 x n2 points; the bump puts quads across several cells.
surface_grid_points wavy(int32_t n1, int32_t n2) {
  surface_grid_points g;
  g.resize(n1, n2);
  for (int32_t b = 0; b < n2; ++b) {
    for (int32_t a = 0; a < n1; ++a) {
      // The first index runs fastest, so the n1 points of one b lie together.
      const std::size_t k = static_cast<std::size_t>(b * n1 + a);
      g.x[k] = 0.37f * static_cast<float>(a) + 0.05f * std::sin(static_cast<float>(b));
      g.y[k] = 0.29f * static_cast<float>(b);
      // The bump is a single point, met only by grids of at least 6 x 5 points. It lifts the
      // corner of each quad around it by 3.
      g.z[k] = 0.8f * std::sin(0.3f * static_cast<float>(a)) * std::cos(0.2f * static_cast<float>(b)) + (a == 5 && b == 4 ? 3.0f : 0.0f);
    }
  }
  return g;
}

// Copies everything from position to the end of the slot, so it yields one record only while that
// record is the last. Position 0 gives the whole slot. Being a copy, it stays valid for comparison
// after later builds.
std::vector<int32_t> record_words(surface_session& s, int32_t position) {
  const std::span<const int32_t> index = s.ws.array(run::ws_slot::surface_index);
  return {index.begin() + position, index.end()};
}

// The box is read back from the record's own header and the two passes are run again on its stored
// points, so the comparison uses the same rounded values that the record holds.
TEST(GridRecordBuild, TableAndEntriesAreThoseOfTheTwoPasses) {
  const surface_grid_points g = wavy(23, 17);
  for (const int32_t option : {0, 1, 6, 15}) {
    // Neighbouring points are about 0.37 and 0.29 apart, so the cells range from well below the
    // spacing to several points wide.
    for (const float edge : {0.11f, 0.4f, 1.7f}) {
      SCOPED_TRACE(::testing::Message() << "option " << option << " edge " << edge);
      surface_session s;
      bucketed_grid_request request;
      request.grid = &g;
      request.option = option;
      const std::vector<int32_t> tail{7, 8, 9};
      request.tail = tail;
      int32_t position = -1;
      // The sizer ignores the point count and the extents, which fixes the cell edge for the run.
      const bucket_cell_sizer sizer = [edge](int64_t, float, float, float) { return edge; };
      ASSERT_EQ(append_bucketed_grid(s.ws, s.max_points, sizer, request, position), grid_build_status::done);
      const std::vector<int32_t> record = record_words(s, position);
      const int64_t p = int64_t{g.n1} * g.n2;
      bucket_box box;
      for (std::size_t k = 0; k < 3; ++k) {
        // Header words hold the bits of floats, even for counts: the low corner in words 2, 4 and
        // 6, the cell counts in 8 to 10, and the cell edge, the inverse of scale, in 12.
        box.low[k] = real_of(record[2 + 2 * k]);
        box.cells[k] = static_cast<int32_t>(real_of(record[8 + k]));
      }
      box.scale = 1.0f / real_of(record[12]);
      const std::span<const int32_t> words(record);
      // The coordinates follow the header as three blocks of p words from word 26. For 23 x 17
      // points p is 391, so the table starts at word 1199.
      const grid_point_blocks blocks{words.subspan(26, p), words.subspan(26 + p, p), words.subspan(26 + 2 * p, p), g.n1, g.n2};
      std::vector<int32_t> table(static_cast<std::size_t>(box.cell_count() + 2)), scratch(4096);
      int64_t total = 0;
      // The first pass yields the size of the entry list, which the second needs before it can
      // write. Total is one more than the number of entries, and the record keeps that extra word
      // as a 0.
      ASSERT_EQ(bin_surface_grid_points(blocks, box, table, scratch, option, total), bucket_status::done);
      std::vector<int32_t> entries(static_cast<std::size_t>(total - 1));
      ASSERT_EQ(bin_surface_grid_points_flagged(blocks, box, table, entries, scratch, option), bucket_status::done);
      const std::size_t t0 = static_cast<std::size_t>(26 + 3 * p);
      ASSERT_EQ(record.size(), t0 + table.size() + static_cast<std::size_t>(total) + tail.size());
      EXPECT_TRUE(std::equal(table.begin(), table.end(), record.begin() + static_cast<std::ptrdiff_t>(t0)));
      EXPECT_TRUE(std::equal(entries.begin(), entries.end(), record.begin() + static_cast<std::ptrdiff_t>(t0 + table.size())));
      EXPECT_EQ(record[t0 + table.size() + entries.size()], 0);  // the word past the entries
      EXPECT_EQ(std::vector<int32_t>(record.end() - 3, record.end()), tail);
      // Negative entries stand for quads. They are asked for only with the smallest cells, where
      // quads reach cells that hold none of their corners.
      if (edge < 0.2f) {
        EXPECT_GT(std::count_if(entries.begin(), entries.end(), [](int32_t e) { return e < 0; }), 0);  // quads listed
      }
    }
  }
}

// The two builds differ only in how the points arrive, so the records must agree word for word,
// transformation included.
TEST(GridRecordBuild, FilledPointsGiveTheRecordOfTheGridGivenWhole) {
  const surface_grid_points g = wavy(12, 9);
  const surface_transformation t{1, 2, 3, 0, -1, 0, 1, 0, 0, 0, 0, 2};
  surface_session whole, filled;
  bucketed_grid_request request;
  request.grid = &g;
  request.transformation = t;
  int32_t a = -1, b = -1;
  ASSERT_EQ(append_bucketed_grid(whole.ws, whole.max_points, whole.state.services.size_bucket_cell, request, a),
            grid_build_status::done);
  bucketed_grid_request fill;
  fill.n1 = g.n1;
  fill.n2 = g.n2;
  fill.transformation = t;
  // The fill fetches the slot when it is called instead of capturing a span beforehand, so it
  // writes to the storage as it then stands.
  fill.fill = [&g](run::work_space& ws, int64_t x_first, int64_t p) {
    const std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
    for (std::size_t k = 0; k < static_cast<std::size_t>(p); ++k) {
      const std::size_t x = static_cast<std::size_t>(x_first) + k;
      // The words go in as blocks of x, y and z, each p long: for 12 x 9 points, y starts 108
      // words after x.
      index[x] = word_of(g.x[k]);
      index[x + static_cast<std::size_t>(p)] = word_of(g.y[k]);
      index[x + 2 * static_cast<std::size_t>(p)] = word_of(g.z[k]);
    }
    return true;
  };
  ASSERT_EQ(append_bucketed_grid(filled.ws, filled.max_points, filled.state.services.size_bucket_cell, fill, b),
            grid_build_status::done);
  EXPECT_EQ(record_words(whole, a), record_words(filled, b));
  // The session's largest point count rises to that of this grid, 12 x 9, also when only n1 and n2
  // are given.
  EXPECT_EQ(filled.max_points, 108);
}

TEST(GridRecordBuild, FailedBuildsLeaveSlot46AsItWas) {
  const surface_grid_points g = wavy(6, 5);
  surface_session s;
  bucketed_grid_request request;
  request.grid = &g;
  int32_t position = -1;
  // A good record goes in first, so that the comparisons below have contents to protect and not
  // just an empty slot.
  ASSERT_EQ(append_bucketed_grid(s.ws, s.max_points, s.state.services.size_bucket_cell, request, position),
            grid_build_status::done);
  const std::vector<int32_t> before = record_words(s, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<bucket_cell_sizer> refused{
      [](int64_t, float, float, float) { return 0.0f; }, [nan](int64_t, float, float, float) { return nan; },
      [](int64_t, float, float, float) { return 1.0e-9f; }};  // more than 1e9 cells along an axis
  for (const bucket_cell_sizer& sizer : refused) {
    EXPECT_EQ(append_bucketed_grid(s.ws, s.max_points, sizer, request, position), grid_build_status::failed);
    EXPECT_EQ(record_words(s, 0), before);
  }
  bucketed_grid_request failing;
  failing.n1 = 3;
  failing.n2 = 3;
  // The fill is handed a place for its points, so this failure comes once the build is under way
  // and the slot must be put back.
  failing.fill = [](run::work_space&, int64_t, int64_t) { return false; };
  EXPECT_EQ(append_bucketed_grid(s.ws, s.max_points, s.state.services.size_bucket_cell, failing, position),
            grid_build_status::failed);
  EXPECT_EQ(record_words(s, 0), before);
  bucketed_grid_request neither;  // no grid and no fill
  neither.n1 = 3;
  neither.n2 = 3;
  EXPECT_EQ(append_bucketed_grid(s.ws, s.max_points, s.state.services.size_bucket_cell, neither, position),
            grid_build_status::failed);
  EXPECT_EQ(record_words(s, 0), before);
}

}  // namespace
}  // namespace hf::geometry
