// Surface grid records: bucketed grids of the grid surface types and the
// display grids of the analytic types, assembled whole before they are
// appended to ws_slot::surface_index.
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

constexpr std::size_t first_scratch_cells = 256;
constexpr int64_t max_record_words = std::numeric_limits<int32_t>::max() / 2;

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

void put_real(std::vector<int32_t>& r, int word, float value) { r[static_cast<std::size_t>(word - 1)] = word_of(value); }

void put_box(std::vector<int32_t>& r, const box6& b) {
  for (int k = 0; k < 3; ++k) {
    put_real(r, grid_record_word::box + 2 * k, b.low[static_cast<std::size_t>(k)]);
    put_real(r, grid_record_word::box + 2 * k + 1, b.high[static_cast<std::size_t>(k)]);
  }
}

// Appends the assembled record; false when the work space could not give it.
bool append_record(run::work_space& ws, const std::vector<int32_t>& record, int32_t& position) {
  const int32_t p = ws.get_ws_array_length(run::ws_slot::surface_index);
  if (int64_t{p} + static_cast<int64_t>(record.size()) > max_record_words) return false;
  if (!ws.change_ws_array_length(run::ws_slot::surface_index, static_cast<int64_t>(record.size()))) return false;
  const std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
  std::copy(record.begin(), record.end(), index.begin() + p);
  position = p;
  return true;
}

}  // namespace

void surface_grid_points::resize(int32_t points_per_row, int32_t rows) {
  n1 = points_per_row;
  n2 = rows;
  const std::size_t n = static_cast<std::size_t>(count());
  x.assign(n, 0.0f);
  y.assign(n, 0.0f);
  z.assign(n, 0.0f);
}

std::array<float, 3> transform_point(const surface_transformation& t, const std::array<float, 3>& p) {
  return {t[3] * p[0] + t[4] * p[1] + t[5] * p[2] + t[0], t[6] * p[0] + t[7] * p[1] + t[8] * p[2] + t[1],
          t[9] * p[0] + t[10] * p[1] + t[11] * p[2] + t[2]};
}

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

void grid_edge_length_range(const surface_grid_points& g, float& dmin, float& dmax) {
  dmin = undefined_value;
  dmax = -undefined_value;
  const auto squared = [&g](std::size_t i, std::size_t j) {
    const float dx = g.x[i] - g.x[j], dy = g.y[i] - g.y[j], dz = g.z[i] - g.z[j];
    return dx * dx + dy * dy + dz * dz;
  };
  for (int32_t b = 0; b + 1 < g.n2; ++b) {
    for (int32_t a = 0; a + 1 < g.n1; ++a) {
      const std::size_t p = static_cast<std::size_t>(int64_t{b} * g.n1 + a);
      const std::size_t n1 = static_cast<std::size_t>(g.n1);
      for (const float d : {squared(p, p + n1 + 1), squared(p + 1, p + n1)}) {
        dmin = std::min(dmin, d);
        dmax = std::max(dmax, d);
      }
    }
  }
  dmin = dmin > 0.0f ? std::sqrt(dmin) : 0.0f;
  dmax = dmax > 0.0f ? std::sqrt(dmax) : 0.0f;
}

grid_build_status append_bucketed_grid(run::work_space& ws, int32_t& max_surface_grid_points,
                                       const bucket_cell_sizer& sizer, const bucketed_grid_request& request,
                                       int32_t& position) {
  const surface_grid_points& in = *request.grid;
  const int64_t p = in.count();
  if (p < 1 || 3 * p + 26 > max_record_words || !sizer) return grid_build_status::failed;
  max_surface_grid_points = static_cast<int32_t>(std::max<int64_t>(max_surface_grid_points, p));

  // The placed points and their box, widened so that every point lies inside.
  surface_grid_points placed;
  placed.resize(in.n1, in.n2);
  box6 box;
  for (std::size_t k = 0; k < static_cast<std::size_t>(p); ++k) {
    const std::array<float, 3> q = transform_point(request.transformation, {in.x[k], in.y[k], in.z[k]});
    placed.x[k] = q[0], placed.y[k] = q[1], placed.z[k] = q[2];
    box.add(q[0], q[1], q[2]);
  }
  // The box keeps the unsnapped points.
  if (request.collapse_tolerance >= 0.0f) (void)snap_collapsed_grid_edges(placed, request.collapse_tolerance);
  const std::array<float, 3> extent = widen_table_box(box.low, box.high);
  const float h = sizer(p, extent[0], extent[1], extent[2]);
  if (!(h > 0.0f) || !std::isfinite(h)) return grid_build_status::failed;
  bucket_box cells;
  cells.low = box.low;
  cells.scale = 1.0f / h;
  for (std::size_t k = 0; k < 3; ++k) {
    const float n = extent[k] / h + 1.0f;
    if (!(n < 1.0e9f)) return grid_build_status::failed;
    cells.cells[k] = static_cast<int32_t>(n);
  }
  const int64_t c = cells.cell_count();
  if (c > max_record_words) return grid_build_status::failed;

  // The record: header and points, then the table, the entries and the tail.
  std::vector<int32_t> record(static_cast<std::size_t>(26 + 3 * p), 0);
  for (std::size_t k = 0; k < static_cast<std::size_t>(p); ++k) {
    record[26 + k] = word_of(placed.x[k]);
    record[26 + static_cast<std::size_t>(p) + k] = word_of(placed.y[k]);
    record[26 + 2 * static_cast<std::size_t>(p) + k] = word_of(placed.z[k]);
  }
  const std::span<const int32_t> words(record);
  const grid_point_blocks blocks{words.subspan(26, static_cast<std::size_t>(p)),
                                 words.subspan(26 + static_cast<std::size_t>(p), static_cast<std::size_t>(p)),
                                 words.subspan(26 + 2 * static_cast<std::size_t>(p), static_cast<std::size_t>(p)),
                                 in.n1, in.n2};
  std::vector<int32_t> table(static_cast<std::size_t>(c + 2));
  std::vector<int32_t> entries;
  int64_t total = 0;
  if (request.points_only) {
    entries.assign(static_cast<std::size_t>(p + 1), 0);  // as the quad tables: one word past the entries
    init_bucket_table(blocks, cells, table, entries);
    total = p + 1;
  } else {
    std::vector<int32_t> scratch(first_scratch_cells);
    while (bin_surface_grid_points(blocks, cells, table, scratch, request.option, total) != bucket_status::done) {
      if (scratch.size() >= static_cast<std::size_t>(c)) return grid_build_status::failed;  // cannot happen: a quad lists each cell once
      scratch.resize(std::min(scratch.size() * 4, static_cast<std::size_t>(c)));
    }
    if (total - 1 > max_record_words) return grid_build_status::failed;
    entries.assign(static_cast<std::size_t>(std::max<int64_t>(total, 1)), 0);
    if (bin_surface_grid_points_flagged(blocks, cells, table, entries, scratch, request.option) != bucket_status::done) {
      return grid_build_status::failed;  // the scratch sufficed for the same quads when counting
    }
  }
  float dmin = 0.0f, dmax = 0.0f;
  grid_edge_length_range(placed, dmin, dmax);

  put_real(record, grid_record_word::n1, static_cast<float>(in.n1));
  put_real(record, grid_record_word::n2, static_cast<float>(in.n2));
  put_box(record, box);
  for (int k = 0; k < 3; ++k) {
    put_real(record, grid_record_word::cell_counts + k, static_cast<float>(cells.cells[static_cast<std::size_t>(k)]));
  }
  put_real(record, grid_record_word::list_or_cell_count,
           static_cast<float>(request.word12 == grid_word12::list_length ? total : c));
  put_real(record, grid_record_word::cell_edge, h);
  put_real(record, grid_record_word::longest_diagonal, dmax);
  for (int k = 0; k < 12; ++k) put_real(record, grid_record_word::translation + k, request.transformation[static_cast<std::size_t>(k)]);
  record.reserve(record.size() + table.size() + static_cast<std::size_t>(total) + request.tail.size());
  record.insert(record.end(), table.begin(), table.end());
  record.insert(record.end(), entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(total));
  record.insert(record.end(), request.tail.begin(), request.tail.end());
  if (static_cast<int64_t>(record.size()) > max_record_words) return grid_build_status::failed;
  return append_record(ws, record, position) ? grid_build_status::done : grid_build_status::failed;
}

grid_build_status append_display_grid(run::work_space& ws, int32_t& max_surface_grid_points, int32_t n1, int32_t n2,
                                      const surface_grid_points* points, const std::array<float, 12>* placement,
                                      int32_t& position) {
  const int64_t p = int64_t{n1} * n2;
  if (n1 < 1 || n2 < 1 || 3 * p + 26 > max_record_words) return grid_build_status::failed;
  std::vector<int32_t> record(static_cast<std::size_t>(26 + 3 * p), 0);
  put_real(record, grid_record_word::n1, static_cast<float>(n1));
  put_real(record, grid_record_word::n2, static_cast<float>(n2));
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
  if (placement != nullptr) {
    for (int k = 0; k < 12; ++k) put_real(record, grid_record_word::translation + k, (*placement)[static_cast<std::size_t>(k)]);
  }
  if (!append_record(ws, record, position)) return grid_build_status::failed;
  max_surface_grid_points = static_cast<int32_t>(std::max<int64_t>(max_surface_grid_points, p));
  return grid_build_status::done;
}

}  // namespace hf::geometry
