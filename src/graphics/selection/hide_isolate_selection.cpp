// The Remove and Show Only actions on the object selection.
#include "graphics/selection/hide_isolate_selection.h"

#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "run/work_space/part_records.h"
#include "graphics/selection/surface_edge_numbering.h"

namespace hf::graphics {

namespace hide_isolate_detail {

constexpr int32_t composite_type = 10;

void set_curve_word(run::work_space& ws, int32_t c, int32_t word) {
  geometry::curve3d_view v;
  if (geometry::curve3d_record_of(ws, c, v)) v.set_display_flag(word);
}
// Only surfaces of a type above 0 are written.
void set_surface_word(run::work_space& ws, int32_t s, int32_t word) {
  geometry::surface_header_view v;
  if (geometry::surface_header_of(ws, s, v) && v.type_code() > 0) v.set_display_flag(word);
}
void set_part_word(run::work_space& ws, int32_t part_count, int64_t p, int32_t word) {
  const std::span<int32_t> table = ws.array(run::ws_slot::part_ranges);
  const int64_t at = (p - 1) * run::part_range_words + run::part_display_word - 1;
  if (p < 1 || p > part_count || at >= static_cast<int64_t>(table.size())) return;
  table[static_cast<std::size_t>(at)] = word;
}
// A selected surface: a composite writes its members, another itself.
void set_selected_surface_word(run::work_space& ws, int32_t s, int32_t word) {
  const int32_t type = surface_type_code(ws, s);
  if (type <= 0) return;
  if (type != composite_type) {
    set_surface_word(ws, s, word);
    return;
  }
  for (const int32_t k : composite_members(ws, s)) set_surface_word(ws, k, word);
}

std::vector<int32_t> selected_numbers(object_selection& s) {
  std::vector<int32_t> out;
  for (int64_t n = next_selected_object(s, 0); n != 0; n = next_selected_object(s, n)) {
    if (n <= INT32_MAX) out.push_back(static_cast<int32_t>(n));
  }
  return out;
}

// The owners of the selected edges in increasing order, one entry a run of
// edges of one surface; edges without a surface give no entry, nor (unless
// kept) runs of a composite.
std::vector<int32_t> edge_owners(const selection_model& m, const std::vector<int32_t>& edges, bool keep_composites) {
  surface_edge_locator locator(m.ws, m.surface_count);
  int32_t surface = 0, local = 0;
  locator.locate(0, surface, local);
  std::vector<int32_t> owners;
  for (const int32_t e : edges) {
    locator.locate(e, surface, local);
    if (surface == 0) {
      locator.locate(0, surface, local);  // the scan stands after the last surface: restart for later numbers
      continue;
    }
    if (!owners.empty() && owners.back() == surface) continue;
    owners.push_back(surface);
  }
  if (!keep_composites) {
    std::erase_if(owners, [&](int32_t o) { return surface_type_code(m.ws, o) == composite_type; });
  }
  return owners;
}

}  // namespace hide_isolate_detail

void hide_or_isolate_selected_objects(const selection_model& m, object_selection& s, int32_t action,
                                      const std::function<void()>& erase_highlight,
                                      const std::function<void()>& refit_surface_extent) {
  using namespace hide_isolate_detail;
  if ((action != 0 && action != 1) || !selection_bit(s, 0)) return;
  const std::vector<int32_t> selected = selected_numbers(s);
  if (erase_highlight) erase_highlight();
  run::work_space& ws = m.ws;
  const bool only = action == 1;
  switch (s.kind) {
    case 1:
      if (only) {
        for (int32_t c = 1; c <= curve_count(ws); ++c) set_curve_word(ws, c, 0);
      }
      for (const int32_t c : selected) set_curve_word(ws, c, only ? 1 : 0);
      break;
    case 2:
      if (only) {
        for (int32_t n = 1; n <= m.surface_count; ++n) set_surface_word(ws, n, 0);
      }
      for (const int32_t n : selected) {
        if (n <= m.surface_count) set_selected_surface_word(ws, n, only ? shown_alone_display_word : 0);
      }
      if (only && refit_surface_extent) refit_surface_extent();
      break;
    case 3: {
      const std::vector<int32_t> owners = edge_owners(m, selected, only);
      if (!only) {
        for (const int32_t o : owners) set_surface_word(ws, o, 0);
        break;
      }
      // The owners, composites like any other, are shown alone; every other
      // surface is hidden.
      std::vector<bool> owner(static_cast<std::size_t>(m.surface_count) + 1, false);
      for (const int32_t o : owners) owner[static_cast<std::size_t>(o)] = true;
      for (int32_t n = 1; n <= m.surface_count; ++n) {
        set_surface_word(ws, n, owner[static_cast<std::size_t>(n)] ? shown_alone_display_word : 0);
      }
      if (refit_surface_extent) refit_surface_extent();
      break;
    }
    case 4:
      if (only) {
        for (int32_t p = 1; p <= m.part_count; ++p) set_part_word(ws, m.part_count, p, 0);
      }
      for (const int32_t p : selected) set_part_word(ws, m.part_count, p, only ? 1 : 0);
      break;
    default:
      break;
  }
}

}  // namespace hf::graphics
