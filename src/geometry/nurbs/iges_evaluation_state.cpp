// The IGES evaluation's run state and its contexts (see the header).
#include "geometry/nurbs/iges_evaluation_state.h"

#include <algorithm>
#include <cmath>

#include "run/messages/messages.h"

namespace hf::geometry {

// The slots start at zero, and a size that exceeds the smallest slot replaces it. Smaller sizes
// are dropped but still counted in evaluated.
int64_t nurbs_evaluation_sizes::enter(int64_t size) {
  ++evaluated;
  auto smallest = std::min_element(largest.begin(), largest.end());
  if (*smallest < size) *smallest = size;
  // The root is truncated: N = 4 gives max(4, 3) = 4, N = 16 gives max(5, 6) = 6, and from N =
  // 1112 the cap of 50 holds.
  const int32_t k = std::min<int32_t>(
      50, std::max(std::min(evaluated, 5), static_cast<int32_t>(1.5 * std::sqrt(static_cast<double>(evaluated)))));
  std::array<int64_t, 50> sorted = largest;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  int64_t sum = 0;
  for (int32_t i = 0; i < k; ++i) sum += sorted[static_cast<std::size_t>(i)];
  return sum;
}

bool enter_nurbs_evaluation(run::work_space& ws, nurbs_evaluation_sizes& sizes, int32_t nu, int32_t nv) {
  // The 24LL makes the product 64-bit before it can overflow. For 10 x 20 points the size is 4800
  // + 20 + 40 = 4860. It stays entered even when the lengthening below fails.
  const int64_t wanted = sizes.enter(24LL * nu * nv + 2LL * nu + 2LL * nv);
  const int64_t now = ws.get_ws_array_length(run::ws_slot::nurbs_evaluation_cache);
  return wanted <= now || ws.change_ws_array_length(run::ws_slot::nurbs_evaluation_cache, wanted - now);
}

iges_entity_counts count_iges_entities(const run::work_space& ws) {
  // Filled by position, so the order must stay that of the struct's members: nurbs, surfaces,
  // planes, curves.
  return {ws.get_ws_array_length(run::ws_slot::iges_nurbs_list), ws.get_ws_array_length(run::ws_slot::iges_surface_list),
          ws.get_ws_array_length(run::ws_slot::iges_plane_list), ws.get_ws_array_length(run::ws_slot::iges_curve_list)};
}

iges_evaluation_context make_iges_context(run::work_space& ws, run::command_io& io, iges_evaluation_state& state,
                                          int32_t matrix_option) {
  iges_evaluation_context ctx;
  // An array of length zero becomes an empty span without asking the work space for it.
  const auto span_of = [&ws](run::ws_slot s) -> std::span<int32_t> {
    return ws.get_ws_array_length(s) > 0 ? ws.array(s) : std::span<int32_t>{};
  };
  ctx.tables.directory = span_of(run::ws_slot::iges_entities);
  ctx.tables.parameters = span_of(run::ws_slot::iges_parameters);
  // Unused entries of the directory are zero (type 0) and match nothing.
  ctx.tables.directory_length = static_cast<int32_t>(ctx.tables.directory.size());
  ctx.tables.nurbs_list = span_of(run::ws_slot::iges_nurbs_list);
  ctx.tables.surface_list = span_of(run::ws_slot::iges_surface_list);
  ctx.tables.plane_list = span_of(run::ws_slot::iges_plane_list);
  ctx.tables.curve_list = span_of(run::ws_slot::iges_curve_list);
  // The context points into state, here and for the cache, so state must outlive it.
  ctx.selection = &state.selection;
  ctx.matrix_option = matrix_option;
  ctx.cache = &state.cache;
  // Captures io by reference; the context and its copies must not be used after io is gone.
  ctx.report_missing = [&io](std::string_view message) {
    run::write_message(io, message);
    run::report_input_error(io);
  };
  return ctx;
}

}  // namespace hf::geometry
