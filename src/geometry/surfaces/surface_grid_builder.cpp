// Surface grid records: bucketed grids of the grid surface types, built in
// place at the end of ws_slot::surface_index, and the display grids of the
// analytic types, assembled whole before they are appended.
#include "geometry/surfaces/surface_grid_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "geometry/surfaces/adaptive_bspline_grid.h"
#include "geometry/surfaces/bucket_tables.h"
#include "geometry/surfaces/surface_records.h"

namespace hf::geometry {
namespace {

// Starting length of the scratch vector that append_bucketed_grid hands to
// count_grid_bucket_entries.
constexpr std::size_t first_scratch_cells = 256;
// Half the int32 range, 1073741823 words. It bounds a record's length and also its end in the
// slot, so positions stored as int32_t cannot overflow.
constexpr int64_t max_record_words = std::numeric_limits<int32_t>::max() / 2;

// Starts inverted, low above high, so the first point added sets both corners without a special
// case.
struct box6 {
  std::array<float, 3> low{undefined_value, undefined_value, undefined_value};
  std::array<float, 3> high{-undefined_value, -undefined_value, -undefined_value};
  void add(float x, float y, float z) {
    const float p[3] = {x, y, z};
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
};

// Words are numbered from 1, as the grid_record_word constants are, so word 1 is element 0.
void put_real(std::vector<int32_t>& r, int word, float value) { r[static_cast<std::size_t>(word - 1)] = word_of(value); }

// Low and high alternate by axis: low x, high x, low y, high y, low z, high z.
void put_box(std::vector<int32_t>& r, const box6& b) {
  for (int k = 0; k < 3; ++k) {
    put_real(r, grid_record_word::box + 2 * k, b.low[static_cast<std::size_t>(k)]);
    put_real(r, grid_record_word::box + 2 * k + 1, b.high[static_cast<std::size_t>(k)]);
  }
}

// Appends the assembled record; false when the work space could not give it.
bool append_record(run::work_space& ws, const std::vector<int32_t>& record, int32_t& position) {
  // The old length is where the record will start. position is written only after the copy, so a
  // failure leaves the caller's value alone.
  const int32_t p = ws.get_ws_array_length(run::ws_slot::surface_index);
  if (int64_t{p} + static_cast<int64_t>(record.size()) > max_record_words) return false;
  if (!ws.change_ws_array_length(run::ws_slot::surface_index, static_cast<int64_t>(record.size()))) return false;
  // Taken after the growth, which may move the array.
  const std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
  std::copy(record.begin(), record.end(), index.begin() + p);
  position = p;
  return true;
}

// The smallest and largest squared cell diagonal of an n1 x n2 grid whose
// coordinate k (from 0) of point i is at(k, i).
template <class Coordinate>
void diagonal_range(int32_t n1, int32_t n2, const Coordinate& at, float& dmin, float& dmax) {
  // Compares squares and takes the roots at the end, so the results are lengths, not squares.
  dmin = undefined_value;
  dmax = -undefined_value;
  const auto squared = [&at](std::size_t i, std::size_t j) {
    const float dx = at(0, i) - at(0, j), dy = at(1, i) - at(1, j), dz = at(2, i) - at(2, j);
    return dx * dx + dy * dy + dz * dz;
  };
  for (int32_t b = 0; b + 1 < n2; ++b) {
    for (int32_t a = 0; a + 1 < n1; ++a) {
      // Points lie row by row, n1 to a row. With n1 = 4, a = 1 and b = 2, p is 9 and the cell's
      // two diagonals are 9-14 and 10-13.
      const std::size_t p = static_cast<std::size_t>(int64_t{b} * n1 + a);
      const std::size_t row = static_cast<std::size_t>(n1);
      for (const float d : {squared(p, p + row + 1), squared(p + 1, p + row)}) {
        dmin = std::min(dmin, d);
        dmax = std::max(dmax, d);
      }
    }
  }
  // A grid of a single row or column has no cell; dmax is then still negative and becomes 0.
  dmin = dmin > 0.0f ? std::sqrt(dmin) : 0.0f;
  dmax = dmax > 0.0f ? std::sqrt(dmax) : 0.0f;
}

// The point blocks of a record being built in slot 46, its header at word
// `at` (from 0) of the array. Valid until the array next grows.
grid_point_blocks record_points(run::work_space& ws, std::size_t at, int64_t p, int32_t n1, int32_t n2) {
  // The x, y and z blocks follow the header one after another, each of n words.
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  const std::size_t n = static_cast<std::size_t>(p), first = at + grid_record_word::header_words;
  return {index.subspan(first, n), index.subspan(first + n, n), index.subspan(first + 2 * n, n), n1, n2};
}

}  // namespace

// Uses assign rather than a plain resize, so points held before are cleared to 0 as well.
void surface_grid_points::resize(int32_t points_per_row, int32_t rows) {
  n1 = points_per_row;
  n2 = rows;
  const std::size_t n = static_cast<std::size_t>(count());
  x.assign(n, 0.0f);
  y.assign(n, 0.0f);
  z.assign(n, 0.0f);
}

// t[0] to t[2] are added after the matrix is applied. With rows (0,-1,0), (1,0,0), (0,0,1) and
// translation (10,0,0), the point (1,2,3) goes to (8,1,3).
std::array<float, 3> transform_point(const surface_transformation& t, const std::array<float, 3>& p) {
  return {t[3] * p[0] + t[4] * p[1] + t[5] * p[2] + t[0], t[6] * p[0] + t[7] * p[1] + t[8] * p[2] + t[1],
          t[9] * p[0] + t[10] * p[1] + t[11] * p[2] + t[2]};
}

// Moves each side out by 0.5% of the axis length and returns the widened lengths: 0 to 100 becomes
// -0.5 to 100.5, length 101. A flat axis keeps length 0.
std::array<float, 3> widen_table_box(std::array<float, 3>& low, std::array<float, 3>& high) {
  constexpr float box_margin = 0.005f;
  std::array<float, 3> extent{};
  for (std::size_t k = 0; k < 3; ++k) {
    const float d = box_margin * (high[k] - low[k]);
    low[k] -= d;
    high[k] += d;
    extent[k] = high[k] - low[k];
  }
  return extent;
}

// Measures the diagonals of the grid cells, not their sides, through the same diagonal_range that
// append_bucketed_grid uses on stored points.
void grid_edge_length_range(const surface_grid_points& g, float& dmin, float& dmax) {
  const auto at = [&g](int k, std::size_t i) { return k == 0 ? g.x[i] : k == 1 ? g.y[i] : g.z[i]; };
  diagonal_range(g.n1, g.n2, at, dmin, dmax);
}

// Grows the slot in three steps, so each span into it must be fetched again after a step. position
// is set only on success; until then the caller's value stands.
grid_build_status append_bucketed_grid(run::work_space& ws, int32_t& max_surface_grid_points,
                                       const bucket_cell_sizer& sizer, const bucketed_grid_request& request,
                                       int32_t& position) {
  const surface_grid_points* in = request.grid;
  // The points come from request.grid when it is given, otherwise request.fill writes them
  // straight into the record.
  const int32_t n1 = in != nullptr ? in->n1 : request.n1, n2 = in != nullptr ? in->n2 : request.n2;
  const int64_t p = int64_t{n1} * n2;
  if (p < 1 || 3 * p + 26 > max_record_words || !sizer || (in == nullptr && !request.fill)) {
    return grid_build_status::failed;
  }
  // Raised before anything is built, so it stays raised even when the build fails later.
  max_surface_grid_points = static_cast<int32_t>(std::max<int64_t>(max_surface_grid_points, p));

  // The record is built in place at the end of slot 46: the header and the
  // points first, the table once the cells are known, and the entries and
  // the tail once they are counted. A failed build takes the slot back to its
  // length before.
  constexpr run::ws_slot slot = run::ws_slot::surface_index;
  // change_ws_array_length takes an increment, while resize_ws_array in undo takes this absolute
  // length.
  const int32_t start = ws.get_ws_array_length(slot);
  const int64_t point_words = grid_record_word::header_words + 3 * p;
  if (int64_t{start} + point_words > max_record_words || !ws.change_ws_array_length(slot, point_words)) {
    return grid_build_status::failed;
  }
  const auto undo = [&ws, start] {
    (void)ws.resize_ws_array(slot, start);
    return grid_build_status::failed;
  };
  const std::size_t at = static_cast<std::size_t>(start), n = static_cast<std::size_t>(p);
  const std::size_t x0 = at + grid_record_word::header_words, y0 = x0 + n, z0 = y0 + n;
  // fill gets the index of the first x word and the point count; the loop below expects the x, y
  // and z blocks in that order, as real words.
  if (in == nullptr && !request.fill(ws, static_cast<int64_t>(x0), p)) return undo();

  // The placed points and their box, widened so that every point lies inside.
  box6 box;
  {
    const std::span<int32_t> index = ws.array(slot);
    // Clears the header, so words that are not put below read as 0.
    std::fill(index.begin() + static_cast<std::ptrdiff_t>(at), index.begin() + static_cast<std::ptrdiff_t>(x0), 0);
    for (std::size_t k = 0; k < n; ++k) {
      // All three coordinates are read before any is written back, which lets the transformation
      // work in place.
      const std::array<float, 3> source = in != nullptr ? std::array<float, 3>{in->x[k], in->y[k], in->z[k]}
                                                        : std::array<float, 3>{real_of(index[x0 + k]), real_of(index[y0 + k]),
                                                                               real_of(index[z0 + k])};
      const std::array<float, 3> q = transform_point(request.transformation, source);
      index[x0 + k] = word_of(q[0]), index[y0 + k] = word_of(q[1]), index[z0 + k] = word_of(q[2]);
      box.add(q[0], q[1], q[2]);
    }
    // The box keeps the unsnapped points.
    if (request.collapse_tolerance >= 0.0f) {
      // The snapping works on a surface_grid_points, so the points are copied out and back. A
      // negative tolerance skips this and keeps them as placed.
      surface_grid_points placed;
      placed.resize(n1, n2);
      for (std::size_t k = 0; k < n; ++k) {
        placed.x[k] = real_of(index[x0 + k]), placed.y[k] = real_of(index[y0 + k]), placed.z[k] = real_of(index[z0 + k]);
      }
      (void)snap_collapsed_grid_edges(placed, request.collapse_tolerance);
      for (std::size_t k = 0; k < n; ++k) {
        index[x0 + k] = word_of(placed.x[k]), index[y0 + k] = word_of(placed.y[k]), index[z0 + k] = word_of(placed.z[k]);
      }
    }
  }
  const std::array<float, 3> extent = widen_table_box(box.low, box.high);
  const float h = sizer(p, extent[0], extent[1], extent[2]);
  // Written as a negated test so that a NaN edge is refused along with zero and negative ones.
  if (!(h > 0.0f) || !std::isfinite(h)) return undo();
  bucket_box cells;
  cells.low = box.low;
  cells.scale = 1.0f / h;
  for (std::size_t k = 0; k < 3; ++k) {
    // Truncated to whole cells: length 101 with h = 10 gives 11.1, so 11 cells. A flat axis gets
    // 1. The limit below also stops NaN and values too large for the int32_t cast.
    const float count = extent[k] / h + 1.0f;
    if (!(count < 1.0e9f)) return undo();
    cells.cells[k] = static_cast<int32_t>(count);
  }
  const int64_t c = cells.cell_count();
  if (c > max_record_words) return undo();

  // The table next; the quads are listed once in its counting pass, and
  // their entries kept for the filling pass.
  const std::size_t t0 = z0 + n, table_words = static_cast<std::size_t>(c + 2);
  if (int64_t{start} + point_words + c + 2 > max_record_words || !ws.change_ws_array_length(slot, c + 2)) return undo();
  std::vector<quad_cell_entry> quads;
  int64_t total = p + 1;  // a point table: as the quad tables, one word past the entries
  if (!request.points_only) {
    std::vector<int32_t> scratch(first_scratch_cells);
    // Valid only until the next growth, so the table is fetched again before it is filled.
    const std::span<int32_t> table = ws.array(slot).subspan(t0, table_words);
    if (count_grid_bucket_entries(record_points(ws, at, p, n1, n2), cells, request.option, c, scratch, table, quads,
                                  total) != bucket_status::done) {
      return undo();  // cannot happen: a quad lists each cell once
    }
    // total counts one word past the entries, hence the 1 taken off here and when the entries are
    // placed.
    if (total - 1 > max_record_words) return undo();
  }
  const int64_t rest = total + static_cast<int64_t>(request.tail.size());
  if (int64_t{start} + point_words + c + 2 + rest > max_record_words || !ws.change_ws_array_length(slot, rest)) {
    return undo();
  }
  // This was the last growth, so the spans taken from here on hold to the end of the function.
  const grid_point_blocks blocks = record_points(ws, at, p, n1, n2);
  const std::span<int32_t> index = ws.array(slot);
  const std::span<int32_t> table = index.subspan(t0, table_words);
  const std::span<int32_t> entries = index.subspan(t0 + table_words, static_cast<std::size_t>(total));
  // Clears the extra last word too; the quad filling is not given that word, so it stays 0.
  std::fill(entries.begin(), entries.end(), 0);
  if (request.points_only) {
    init_bucket_table(blocks, cells, table, entries);
  } else {
    place_grid_bucket_entries(blocks, cells, request.option, quads, table, entries.first(static_cast<std::size_t>(total - 1)));
  }
  // The tail goes directly after the extra word and ends the record.
  std::copy(request.tail.begin(), request.tail.end(),
            index.begin() + static_cast<std::ptrdiff_t>(t0 + table_words + static_cast<std::size_t>(total)));
  float dmin = 0.0f, dmax = 0.0f;
  const auto coordinate = [&blocks](int k, std::size_t i) {
    return real_of((k == 0 ? blocks.x : k == 1 ? blocks.y : blocks.z)[i]);
  };
  // Measured on the stored points, after any snapping; only dmax goes into the header.
  diagonal_range(n1, n2, coordinate, dmin, dmax);

  const auto put = [&index, at](int word, float value) { index[at + static_cast<std::size_t>(word - 1)] = word_of(value); };
  put(grid_record_word::n1, static_cast<float>(n1));
  put(grid_record_word::n2, static_cast<float>(n2));
  for (int k = 0; k < 3; ++k) {
    put(grid_record_word::box + 2 * k, box.low[static_cast<std::size_t>(k)]);
    put(grid_record_word::box + 2 * k + 1, box.high[static_cast<std::size_t>(k)]);
    put(grid_record_word::cell_counts + k, static_cast<float>(cells.cells[static_cast<std::size_t>(k)]));
  }
  // Word 12 holds either the list length with its extra word or the cell count: 100 points in a
  // point table give 101 for the former.
  put(grid_record_word::list_or_cell_count, static_cast<float>(request.word12 == grid_word12::list_length ? total : c));
  put(grid_record_word::cell_edge, h);
  put(grid_record_word::longest_diagonal, dmax);
  // Kept for reference by readers: the stored points already have it applied, so it must not be
  // applied to them again.
  for (int k = 0; k < 12; ++k) put(grid_record_word::translation + k, request.transformation[static_cast<std::size_t>(k)]);
  position = start;
  return grid_build_status::done;
}

// Assembles header and points in a separate vector, so a failure before the append leaves the slot
// untouched. No bucket table is built.
grid_build_status append_display_grid(run::work_space& ws, int32_t& max_surface_grid_points, int32_t n1, int32_t n2,
                                      const surface_grid_points* points, const std::array<float, 12>* placement,
                                      int32_t& position) {
  const int64_t p = int64_t{n1} * n2;
  if (n1 < 1 || n2 < 1 || 3 * p + 26 > max_record_words) return grid_build_status::failed;
  // A 3 x 2 grid takes 26 + 18 = 44 words, with x from element 26, y from 32 and z from 38.
  std::vector<int32_t> record(static_cast<std::size_t>(26 + 3 * p), 0);
  put_real(record, grid_record_word::n1, static_cast<float>(n1));
  put_real(record, grid_record_word::n2, static_cast<float>(n2));
  // Without points the coordinates and the box stay 0. With them the box is exact, not widened as
  // in append_bucketed_grid.
  if (points != nullptr) {
    box6 box;
    for (std::size_t k = 0; k < static_cast<std::size_t>(p); ++k) {
      record[26 + k] = word_of(points->x[k]);
      record[26 + static_cast<std::size_t>(p) + k] = word_of(points->y[k]);
      record[26 + 2 * static_cast<std::size_t>(p) + k] = word_of(points->z[k]);
      box.add(points->x[k], points->y[k], points->z[k]);
    }
    put_box(record, box);
  }
  // Only recorded; the points are stored as given, without being moved by it.
  if (placement != nullptr) {
    for (int k = 0; k < 12; ++k) put_real(record, grid_record_word::translation + k, (*placement)[static_cast<std::size_t>(k)]);
  }
  if (!append_record(ws, record, position)) return grid_build_status::failed;
  // Raised only once the record is in the slot, unlike in append_bucketed_grid.
  max_surface_grid_points = static_cast<int32_t>(std::max<int64_t>(max_surface_grid_points, p));
  return grid_build_status::done;
}

}  // namespace hf::geometry
