// Facet surface block: the bucket table sized and refined over the widened
// box, then the header, the facets, the point-to-facet index, the edge
// chains and the edge list assembled behind it.
#include "geometry/surfaces/facet_surface_block.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "geometry/projection/facet_bucket_tables.h"
#include "geometry/surfaces/far_facets.h"
#include "geometry/surfaces/surface_records.h"

namespace hf::geometry {
namespace {

// Slot 46 is addressed by 32-bit positions.
constexpr int64_t max_block_words = 2'000'000'000;
// Refinements of the cell edge on a thin surface, and the fill fraction above
// which they are made.
constexpr int max_refinements = 2;
constexpr float refine_fraction = 0.2f;
constexpr float refine_target = 0.15f;
constexpr int64_t cells_per_item = 8;
// The entry list is bounded by the points and facets too: a facet crosses as
// many cells as fit along it, so large facets over small cells (one facet
// repeated many times) would otherwise fill it far beyond what they index.
constexpr int64_t entries_per_item = 16;
constexpr int64_t free_entries = 4096;

// The far facets are kept out of the table and listed apart, for every
// search to try: cells sized from the box of them all would put the whole
// surface in one cell, and the search's rings would start at their longest
// edge. A search tries each listed facet, so the list is made only for a few.
constexpr int64_t few_far_facets = 64;
constexpr int64_t far_facet_divisor = 64;

// The far facets and the points of no other facet, kept out of the table.
struct far_items {
  std::vector<uint8_t> facets, points;  // empty when none is far
  std::vector<int32_t> list;            // the far facets, from 1
  int32_t near_points = 0;
};

// Marks and lists the far facets and the points of far facets alone and
// narrows low and high to the box of the other facets' corners; false (and
// nothing changed) when the surface is kept whole.
bool split_far_facets(const facet_mesh& mesh, std::array<float, 3>& low, std::array<float, 3>& high,
                      far_items& far) {
  far_facet_split split;
  if (!find_far_facets({mesh.x, mesh.y, mesh.z}, mesh.facets, split)) return false;
  const auto nf = static_cast<int64_t>(mesh.facets.size());
  if (split.far_count > std::max(few_far_facets, nf / far_facet_divisor)) return false;
  std::vector<uint8_t> near(mesh.x.size(), 0);
  for (std::size_t j = 0; j < mesh.facets.size(); ++j) {
    const facet_record& f = mesh.facets[j];
    if (split.is_far[j] != 0) {
      far.list.push_back(static_cast<int32_t>(j + 1));
      continue;
    }
    for (const int32_t p : f) near[static_cast<std::size_t>(p - 1)] = 1;
  }
  low = split.low;
  high = split.high;
  far.near_points = static_cast<int32_t>(std::count(near.begin(), near.end(), uint8_t{1}));
  for (uint8_t& m : near) m = m == 0 ? 1 : 0;
  far.points = std::move(near);
  far.facets = std::move(split.is_far);
  return true;
}

int32_t put(float v) { return std::bit_cast<int32_t>(v); }

std::array<int32_t, 3> cell_counts(const std::array<float, 3>& extent, float h) {
  std::array<int32_t, 3> n{};
  for (std::size_t k = 0; k < 3; ++k) {
    const double c = static_cast<double>(extent[k]) / static_cast<double>(h);
    n[k] = c < 1.0e6 ? static_cast<int32_t>(c) + 1 : 1'000'001;
  }
  return n;
}

int64_t product(const std::array<int32_t, 3>& n) { return int64_t{n[0]} * n[1] * n[2]; }

// Appends the chains of a neighbour table to the chain list.
int64_t append_chains(neighbour_table table, int32_t start_flag, std::vector<int32_t>& out, int64_t& edges) {
  int64_t chains = 0;
  std::vector<int32_t> chain;
  for (;;) {
    trace_edge_chain(start_flag, table, chain);
    if (chain.empty()) return chains;
    out.push_back(static_cast<int32_t>(chain.size()));
    out.insert(out.end(), chain.begin(), chain.end());
    ++chains;
    edges += static_cast<int64_t>(chain.size()) - 1;
  }
}

}  // namespace

facet_build_status append_facet_surface_block(run::work_space& ws, int32_t& max_surface_grid_points,
                                              const bucket_cell_sizer& sizer, const facet_mesh& mesh,
                                              float feature_value, facet_block_summary& summary) {
  const auto np = static_cast<int32_t>(mesh.x.size());
  const auto nf = static_cast<int64_t>(mesh.facets.size());
  std::array<float, 3> low{undefined_value, undefined_value, undefined_value};
  std::array<float, 3> high{-undefined_value, -undefined_value, -undefined_value};
  const std::array<const std::vector<float>*, 3> columns{&mesh.x, &mesh.y, &mesh.z};
  for (std::size_t k = 0; k < 3; ++k) {
    for (const float v : *columns[k]) {
      low[k] = std::min(low[k], v);
      high[k] = std::max(high[k], v);
    }
  }
  far_items far;
  far.near_points = np;
  (void)split_far_facets(mesh, low, high, far);
  const std::vector<int32_t>& far_list = far.list;
  const facet_left_out left_out{far.facets, far.points};
  std::array<float, 3> extent{};
  for (std::size_t k = 0; k < 3; ++k) {
    // The margin shrinks where it would take the box's extent past the
    // largest real (facets out to +-1.7e38).
    const float e = high[k] - low[k];
    float margin = 0.005f * e;
    if (std::isfinite(e) && !std::isfinite((high[k] + margin) - (low[k] - margin))) {
      margin = std::max(0.0f, 0.25f * (std::numeric_limits<float>::max() - e));
    }
    low[k] -= margin;
    high[k] += margin;
    extent[k] = high[k] - low[k];
  }
  float h = sizer ? sizer(far.near_points, extent[0], extent[1], extent[2]) : 0.0f;
  if (!(h > 0.0f) || !std::isfinite(h)) h = std::max({extent[0], extent[1], extent[2], 1.0f});

  const facet_points pts{mesh.x, mesh.y, mesh.z};
  bucket_box box;
  box.low = low;
  std::vector<int32_t> table, entries, scratch;
  int64_t total = 0;
  float fraction = 0.0f;
  const int64_t cell_limit = cells_per_item * (int64_t{np} + nf) + 8;
  const int64_t entry_limit = entries_per_item * (int64_t{np} + nf) + free_entries;
  stl_facet_cells kept;
  // The last cell edge whose entries fitted; a refinement that overfills the
  // list goes back to it, and a first count that overfills it doubles the
  // edge (a single cell holds no facet entries, so that ends).
  float fitted = 0.0f;
  bool reverted = false;
  for (int refinements = 0;;) {
    box.cells = cell_counts(extent, h);
    box.scale = 1.0f / h;
    if (product(box.cells) > max_block_words) return facet_build_status::too_large;
    count_stl_facet_buckets(pts, mesh.facets, box, table, scratch, total, fraction, &kept, entry_limit, left_out);
    if (total - 1 > entry_limit && !reverted) {
      if (fitted > 0.0f) {
        h = fitted;
        reverted = true;
      } else {
        h *= 2.0f;
      }
      continue;
    }
    if (reverted) break;
    fitted = h;
    const int32_t smallest = std::min({box.cells[0], box.cells[1], box.cells[2]});
    if (smallest <= 1 || !(fraction > refine_fraction) || refinements >= max_refinements) break;
    // A refinement may multiply the cells many times over: it stops before
    // the table outgrows the points and facets it indexes.
    const float finer = h * refine_target / fraction;
    if (product(cell_counts(extent, finer)) > cell_limit) break;
    h = finer;
    ++refinements;
  }
  fill_stl_facet_buckets(pts, mesh.facets, box, table, entries, scratch, &kept, left_out);

  const point_facet_index index = build_point_facet_index(mesh.facets, np);
  std::vector<int32_t> chains;
  int64_t boundary_edges = 0;
  summary.boundary_chains =
      append_chains(list_boundary_neighbours(mesh.facets, index, np), 1, chains, boundary_edges);
  if (feature_value > no_feature_value) {
    const point_columns columns3{mesh.x, mesh.y, mesh.z};
    summary.feature_chains = append_chains(list_feature_neighbours(columns3, mesh.facets, index, feature_value), 0,
                                           chains, summary.feature_chain_edges);
  }
  chains.push_back(0);
  const std::vector<std::pair<int32_t, int32_t>> edges = list_unique_edges(mesh.facets, index);
  summary.edges = static_cast<int64_t>(edges.size());

  const int64_t L = ws.get_ws_array_length(run::ws_slot::surface_index);
  const int64_t before_header = 3 * int64_t{np} + static_cast<int64_t>(table.size() + entries.size());
  const int64_t words = before_header + facet_header_word::header_words + 4 * nf + (np + 2) +
                        static_cast<int64_t>(index.list.size()) + 3 + static_cast<int64_t>(chains.size()) + 1 +
                        2 * summary.edges + static_cast<int64_t>(far_list.size());
  if (L + words > max_block_words) {
    return facet_build_status::too_large;
  }
  float longest = 0.0f;
  for (std::size_t j = 0; j < mesh.facets.size(); ++j) {
    if (!far.facets.empty() && far.facets[j] != 0) continue;
    const facet_record& f = mesh.facets[j];
    const corner3 a = pts.point(f[0]), b = pts.point(f[1]), c = pts.point(f[2]);
    const auto d2 = [](const corner3& p, const corner3& q) {
      const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
      return dx * dx + dy * dy + dz * dz;
    };
    longest = std::max({longest, d2(a, b), d2(a, c), d2(b, c)});
  }
  if (longest > 0.0f) longest = std::sqrt(longest);
  std::array<int32_t, facet_header_word::header_words> header{};
  header[facet_header_word::facet_count - 1] = put(static_cast<float>(nf));
  header[facet_header_word::longest_edge - 1] = put(longest);
  for (std::size_t k = 0; k < 3; ++k) {
    header[facet_header_word::box - 1 + 2 * k] = put(low[k]);
    header[facet_header_word::box + 2 * k] = put(high[k]);
    header[facet_header_word::cell_counts - 1 + k] = put(static_cast<float>(box.cells[k]));
  }
  header[facet_header_word::point_count - 1] = put(static_cast<float>(np));
  header[facet_header_word::point_base - 1] = static_cast<int32_t>(L);
  header[facet_header_word::cell_edge - 1] = put(h);
  // The block is written in place once the slot has room for all of it.
  if (!ws.change_ws_array_length(run::ws_slot::surface_index, words)) return facet_build_status::too_large;
  const std::span<int32_t> slot = ws.array(run::ws_slot::surface_index);
  auto out = slot.begin() + L;
  for (const std::vector<float>* c : columns) {
    out = std::transform(c->begin(), c->end(), out, put);
  }
  out = std::copy(table.begin(), table.end(), out);
  out = std::copy(entries.begin(), entries.end(), out);
  out = std::copy(header.begin(), header.end(), out);
  for (const facet_record& f : mesh.facets) out = std::copy(f.begin(), f.end(), out);
  out = std::copy(index.start.begin(), index.start.end(), out);
  *out++ = index.start.back();
  out = std::copy(index.list.begin(), index.list.end(), out);
  // The far facets' count and the word (from B + 1) where their list starts.
  *out++ = static_cast<int32_t>(far_list.size());
  const auto nfar = static_cast<int64_t>(far_list.size());
  *out++ = nfar == 0 ? 0 : static_cast<int32_t>(words - before_header - nfar + 1);
  *out++ = 0;
  out = std::copy(chains.begin(), chains.end(), out);
  *out++ = static_cast<int32_t>(summary.edges);
  for (const auto& [a, b] : edges) {
    *out++ = a;
    *out++ = b;
  }
  out = std::copy(far_list.begin(), far_list.end(), out);
  summary.block_start = static_cast<int32_t>(L + before_header);
  max_surface_grid_points = std::max(max_surface_grid_points, np);
  return facet_build_status::done;
}

}  // namespace hf::geometry
