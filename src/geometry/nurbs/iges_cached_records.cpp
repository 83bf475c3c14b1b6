// Checks and uses of the cached surface and curve records (see the header).
// A cached grid is trusted by projection as it is, so every count and cell
// entry that indexes the record is checked against the record's length.
#include "geometry/nurbs/iges_cached_records.h"

#include <bit>
#include <limits>

#include "geometry/surfaces/surface_records.h"
#include "run/messages/messages.h"

namespace hf::geometry {
namespace {

constexpr int64_t reserved_tail_words = 2;
constexpr int64_t max_cached_words = std::numeric_limits<int32_t>::max() / 2;

int64_t count_word(std::span<const int32_t> w, int k) {
  const float v = real_of(w[static_cast<std::size_t>(k - 1)]);
  if (!(v >= 0.0f)) return -1;
  return whole_number(v);
}

// True when the cell start table and the cell list of the record index only
// inside it: starts from 1, never falling, at most the list length (the
// entries and one spare word); entries a point (1..p) or minus a quad,
// named by its first corner, whose far corner q + n1 + 1 is a point.
bool cells_fit(std::span<const int32_t> w, int64_t p, int64_t last_quad, int64_t cells, int64_t list) {
  const int64_t table = grid_cell_start_word(p) - 1;  // 0-based
  int32_t before = 1;
  for (int64_t c = 0; c < cells + 2; ++c) {
    const int32_t s = w[static_cast<std::size_t>(table + c)];
    if (s < before || s > list) return false;
    before = s;
  }
  const int64_t first = grid_cell_list_word(p, cells) - 1;
  for (int64_t e = 0; e + 1 < list; ++e) {
    const int32_t v = w[static_cast<std::size_t>(first + e)];
    if (v == 0 || v > p || -int64_t{v} > last_quad) return false;
  }
  return true;
}

}  // namespace

cached_grid_append append_cached_surface_grid(run::work_space& ws, int32_t& max_surface_grid_points,
                                              std::span<const int32_t> words, int32_t& position) {
  constexpr cached_grid_append bad = cached_grid_append::not_a_grid;
  if (words.size() < static_cast<std::size_t>(grid_record_word::header_words)) return bad;
  const int64_t n1 = count_word(words, grid_record_word::n1), n2 = count_word(words, grid_record_word::n2);
  const int64_t a = count_word(words, grid_record_word::cell_counts),
                b = count_word(words, grid_record_word::cell_counts + 1),
                c = count_word(words, grid_record_word::cell_counts + 2),
                list = count_word(words, grid_record_word::list_or_cell_count);
  if (n1 < 1 || n2 < 1 || a < 1 || b < 1 || c < 1 || list < 1) return bad;
  if (n1 > max_cached_words || n2 > max_cached_words || n1 * n2 > max_cached_words) return bad;
  const int64_t p = n1 * n2;
  if (a > max_cached_words / b || a * b > max_cached_words / c) return bad;
  const int64_t cells = a * b * c;
  // Header, points, cell table, list, then n and the n2 + n1 parameter values.
  const int64_t whole = 3 * p + cells + list + n1 + n2 + 31;
  const int64_t stored = static_cast<int64_t>(words.size());
  if (whole > max_cached_words || (stored != whole && stored != whole - reserved_tail_words)) return bad;
  if (!cells_fit(words, p, p - n1 - 1, cells, list)) return bad;
  const int32_t at = ws.get_ws_array_length(run::ws_slot::surface_index);
  if (int64_t{at} + whole > max_cached_words || !ws.change_ws_array_length(run::ws_slot::surface_index, whole)) {
    return cached_grid_append::no_room;
  }
  const std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
  std::copy(words.begin(), words.end(), index.begin() + at);
  std::fill(index.begin() + at + stored, index.begin() + at + whole, 0);
  position = at;
  if (p > max_surface_grid_points) max_surface_grid_points = static_cast<int32_t>(p);
  return cached_grid_append::appended;
}

cached_grid take_cached_grid(surface_reader_context& ctx, surface_reader_call& call, const iges_evaluation_context& ic,
                             int32_t key, surface_type plain) {
  std::vector<int32_t> words;
  switch (read_cached_iges_entity(ic.cache, key, words)) {
    case iges_cache_status::not_cached: return cached_grid::absent;
    case iges_cache_status::unreadable: return cached_grid::failed;
    case iges_cache_status::read: break;
  }
  switch (append_cached_surface_grid(ctx.ws, ctx.max_surface_grid_points, words, call.position)) {
    case cached_grid_append::appended: break;
    case cached_grid_append::not_a_grid:
      run::write_message(ctx.io, " error - cannot read IGES binary file");
      run::report_input_error(ctx.io);
      return cached_grid::failed;
    case cached_grid_append::no_room:
      run::write_message(ctx.io, " error - surface grid is too large for the work space");
      run::report_input_error(ctx.io);
      return cached_grid::failed;
  }
  for (int w = 1; w <= 12; ++w) ctx.current.word(w) = 0.0f;
  ctx.current.set_type(plain);
  return cached_grid::taken;
}

bool cached_curve_points(std::span<const int32_t> words, std::vector<float>& points) {
  points.clear();
  if (words.size() < 9 || (words.size() - 6) % 3 != 0) return false;
  points.reserve(words.size() - 6);
  for (std::size_t i = 0; i + 6 < words.size(); ++i) points.push_back(real_of(words[i]));
  return true;
}

}  // namespace hf::geometry
