// Selection by rectangle: the common opening of the selectors (empty set,
// window, frame and the normalised rectangle) and the walks of each kind.
#include "graphics/selection/rectangle_selectors.h"

#include <vector>

#include "graphics/selection/surface_edge_numbering.h"

namespace hf::graphics {

namespace rectangle_selector_detail {

// Fills the selection set with the shown curves, surfaces or surface edges that meet a rectangle.
// Each selector goes through open_selector, which empties the set, makes the physical window
// current and normalises the rectangle for the hit tests; if that fails, the selector returns 0.
// Surfaces are tested one by one and then folded into composites, while surface edges take their
// bits from a running counter. Bit 0, the in-use flag, stays clear throughout, so the set's
// counting and scanning report nothing until the caller sets it.
constexpr int32_t composite_type = 10;

// Zeroes the set; the frame mapping and the normalised rectangle when the
// physical window exists.
std::optional<std::pair<frame_mapping, selection_rectangle>> open_selector(const selection_model& m,
                                                                           const selection_window_services& w,
                                                                           const window_rectangle& r,
                                                                           object_selection& s) {
  // Runs before the window checks, so a failed opening also leaves an empty set.
  zero_selection_bits(s);
  if (!w.make_physical_current || !w.make_physical_current()) return std::nullopt;
  const picture_frame_box f = w.picture_frame ? w.picture_frame() : picture_frame_box{};
  if (!(f.width != 0.0f) || !(f.height != 0.0f)) return std::nullopt;  // no frame to normalise by
  // With the frame at x0 = 100 and 800 wide, a window x of 300 becomes 0.25.
  const selection_rectangle n{(r.x_min - f.x0) / f.width, (r.x_max - f.x0) / f.width, (r.y_min - f.y0) / f.height,
                              (r.y_max - f.y0) / f.height};
  return std::pair{frame_mapping(m.g, f), n};
}

}  // namespace rectangle_selector_detail

int64_t select_curves_in_rectangle(const selection_model& m, const selection_window_services& w,
                                   const window_rectangle& r, object_selection& s) {
  const auto open = rectangle_selector_detail::open_selector(m, w, r, s);
  if (!open) return 0;
  int64_t count = 0;
  const int32_t curves = curve_count(m.ws);
  for (int32_t c = 1; c <= curves; ++c) {
    if (curve_meets_rectangle(m.ws, open->first, c, open->second) != 0) {
      set_selection_bit(s, c, true);
      ++count;
    }
  }
  return count;
}

// Reads single bits, since the in-use flag is still clear here and count_selected_objects would
// give 0. The count passed in must equal the number of selected surfaces, because the covering
// test compares against it. A lone selected surface is not folded.
int64_t fold_selected_composites(const run::work_space& ws, int32_t surface_count, object_selection& s,
                                 int64_t count) {
  using rectangle_selector_detail::composite_type;
  if (count <= 1) return count;
  std::vector<std::pair<int32_t, std::vector<int32_t>>> composites;
  for (int32_t c = 1; c <= surface_count; ++c) {
    if (surface_type_code(ws, c) == composite_type) composites.emplace_back(c, composite_members(ws, c));
  }
  const auto selected_members = [&](const std::vector<int32_t>& members) {
    int64_t n = 0;
    for (const int32_t k : members) n += selection_bit(s, k) ? 1 : 0;
    return n;
  };
  // The smallest composite covering every selected surface.
  int32_t winner = 0;
  std::size_t winner_size = 0;
  for (const auto& [c, members] : composites) {
    // With 2, 3 and 5 selected, composites {2, 3, 5, 6} and {2, 3, 4, 5, 6} both cover them and
    // the four-member one wins; between equal sizes the lowest number stays.
    if (selected_members(members) == count && (winner == 0 || members.size() < winner_size)) {
      winner = c;
      winner_size = members.size();
    }
  }
  if (winner != 0) {
    set_selection_bit(s, winner, true);
    ++count;
  } else {
    for (const auto& [c, members] : composites) {
      const int64_t hit = selected_members(members);
      // No composite covers everything, so each one with at least two selected members is taken,
      // or with its one member if it has no more.
      if ((members.size() == 1 && hit == 1) || (members.size() > 1 && hit >= 2)) {
        set_selection_bit(s, c, true);
        ++count;
      }
    }
  }
  // Members are cleared only after the composites are chosen, as a surface may belong to several
  // and must count for each. The bit test below takes a shared member off the count once.
  for (const auto& [c, members] : composites) {
    if (!selection_bit(s, c)) continue;
    for (const int32_t k : members) {
      if (selection_bit(s, k)) {
        set_selection_bit(s, k, false);
        --count;
      }
    }
  }
  return count;
}

int64_t select_surfaces_in_rectangle(const selection_model& m, const selection_window_services& w,
                                     const window_rectangle& r, object_selection& s) {
  const auto open = rectangle_selector_detail::open_selector(m, w, r, s);
  if (!open) return 0;
  const auto& [map, rect] = *open;
  int64_t count = 0;
  for (int32_t n = 1; n <= m.surface_count; ++n) {
    // Composites enter the set through the folding step alone.
    if (surface_type_code(m.ws, n) == rectangle_selector_detail::composite_type) continue;
    const std::optional<stored_surface> sf = read_shown_surface(m.ws, n);
    if (!sf) continue;
    int32_t hit = 0;
    switch (sf->form) {
      case surface_form::trimmed:
        hit = trimmed_surface_meets_rectangle(sf->points, sf->cell_mask, sf->nu, sf->nv, sf->triangles, map, rect);
        break;
      case surface_form::polygon:
        hit = polygon_surface_meets_rectangle(sf->points, sf->elements, map, rect);
        break;
      case surface_form::grid:
        hit = point_grid_meets_rectangle(sf->grid, sf->nu, sf->nv, map, rect);
        break;
    }
    if (hit != 0) {
      set_selection_bit(s, n, true);
      ++count;
    }
  }
  return fold_selected_composites(m.ws, m.surface_count, s, count);
}

int64_t select_surface_edges_in_rectangle(const selection_model& m, const selection_window_services& w,
                                          const window_rectangle& r, object_selection& s) {
  const auto open = rectangle_selector_detail::open_selector(m, w, r, s);
  if (!open) return 0;
  const auto& [map, rect] = *open;
  // Edge numbers start at 1 because bit 0 is the in-use flag.
  int64_t counter = 1, count = 0;
  for (int32_t n = 1; n <= m.surface_count; ++n) {
    // A hidden surface takes no edge numbers.
    if (!surface_is_shown(m.ws, n)) continue;
    const std::optional<stored_surface> sf = read_shown_surface(m.ws, n);
    if (!sf) {
      // If surface 1 has edges 1 to 4 and an unreadable surface 2 has three, surface 3 still
      // starts at 8.
      counter += surface_edge_count(m.ws, n);  // its data block is unreadable: numbered, not tested
      continue;
    }
    if (sf->form == surface_form::grid) {
      count += grid_edges_meet_rectangle(sf->grid, sf->nu, sf->nv, map, rect, s, counter);
    } else {
      count += listed_edges_meet_rectangle(sf->edge_points, sf->edge_list, map, rect, s, counter);
    }
  }
  return count;
}

// The opening is called for its effects alone: it empties the set and asks for the physical
// window, and its result is dropped.
int64_t select_parts_in_rectangle(const selection_model& m, const selection_window_services& w,
                                  const window_rectangle& r, object_selection& s) {
  (void)rectangle_selector_detail::open_selector(m, w, r, s);
  return 0;
}

}  // namespace hf::graphics
