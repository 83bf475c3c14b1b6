// The current part as the part pictures draw it: its node arrays, attribute
// reader and region display flags, with the projected nodes of the two
// windows taken from the picture state. The pictures made from it refer to
// its members: keep it alive while they draw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/display/part_mesh_lines.h"
#include "graphics/display/reduced_index_grid_lines.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/window_segments.h"
#include "graphics/raster/display_depth.h"
#include "graphics/view/part_region_walk.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_display_commands.h"

namespace hf::graphics {

class part_mesh_view {
 public:
  explicit part_mesh_view(const part_picture_call& c);
  part_mesh_view(const part_mesh_view&) = delete;
  part_mesh_view& operator=(const part_mesh_view&) = delete;

  // Every node of the full grid is projected into the physical arrays.
  bool projected() const { return projected_; }
  // Every reduced index point is projected into the computational arrays.
  bool lattice_projected() const { return lattice_projected_; }
  // The part's mesh in the physical window; only while projected().
  const part_picture& physical() const { return *physical_; }
  // The reduced index grid in the computational window.
  const reduced_grid_picture& index_grid() const { return index_grid_; }
  // The part's regions over its live nodes, for the depth and face passes.
  const part_region& region() const { return region_; }
  const part::attribute_reader& attributes() const { return attributes_; }
  const part::region_display_flags& flags() const { return flags_; }

  // The scene's records besides the mesh and lattice: the faces of the last
  // "elm", the finished parts with their outlines, the shown surfaces.
  void fill_scene_records(part_window_scene& scene, int32_t surface_count) const;

 private:
  const part_picture_call& c_;
  part::part_node_arrays nodes_;
  part::attribute_reader attributes_;
  attribute_region_items items_;
  part::region_display_flags flags_;
  part_region region_;
  bool projected_ = false;
  bool lattice_projected_ = false;
  std::optional<part_picture> physical_;
  reduced_grid_picture index_grid_;
};

// The display raster of a window over its store, sized for the run's raster
// (at least 1024 pixels); cleared when clear is set and the buffers fit.
display_raster part_display_raster(std::vector<int32_t>& store, const run::raster_size& size, bool clear);

}  // namespace hf::graphics
