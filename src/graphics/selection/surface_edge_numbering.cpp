// The running numbers of the shown surfaces' edges and the walk that finds
// the surface owning a number.
#include "graphics/selection/surface_edge_numbering.h"

#include "geometry/surfaces/surface_records.h"
#include "graphics/selection/object_selection_set.h"
#include "graphics/selection/selection_geometry.h"

namespace hf::graphics {

bool surface_is_shown(const run::work_space& ws, int32_t s) {
  geometry::surface_header_reader h;
  return geometry::surface_header_of(ws, s, h) && h.type_code() > 0 && h.display_flag() == 1 && h.grid_position() >= 0;
}

int32_t surface_edge_count(const run::work_space& ws, int32_t s) {
  if (!surface_is_shown(ws, s)) return 0;
  if (form_of_surface_type(surface_type_code(ws, s)) == surface_form::grid) return 4;
  const std::optional<stored_surface> shape = read_shown_surface(ws, s);
  return shape ? count_list_groups(shape->edge_list) : 0;
}

void surface_edge_locator::locate(int64_t e, int32_t& surface, int32_t& local_edge) {
  if (e == 0) {
    next_surface_ = 1;
    first_edge_ = 1;
    return;
  }
  surface = 0;
  local_edge = 0;
  for (; next_surface_ <= surface_count_; ++next_surface_) {
    const int32_t c = surface_edge_count(ws_, next_surface_);
    if (e >= first_edge_ && e < first_edge_ + c) {
      surface = next_surface_;
      local_edge = static_cast<int32_t>(e - first_edge_ + 1);
      return;  // stays at this surface for the next, larger numbers
    }
    first_edge_ += c;
  }
}

}  // namespace hf::graphics
