// The exploded model in the display picture: every face and quadratic
// element moved by its part's and material's explode offsets and projected,
// entered into the depth buffer and drawn with the hidden-line test.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/hidden/element_edges.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/exploded_mesh_lines.h"

namespace hf::graphics {

// The face and quadratic records with every corner moved by its record's
// offset and projected into points of their own, so that the passes of the
// display picture run over them unchanged. Corners outside the node map or
// the coordinates get point 0 and leave their record out.
class exploded_display_mesh {
 public:
  exploded_display_mesh(const mesh_line_tables& t, const exploded_tables& e);
  // The tables view the mesh's own arrays: not copied or moved.
  exploded_display_mesh(const exploded_display_mesh&) = delete;
  exploded_display_mesh& operator=(const exploded_display_mesh&) = delete;
  const mesh_line_tables& tables() const { return tables_; }

 private:
  int32_t add_point(const exploded_point& p);
  std::vector<float> u_, v_, w_;
  std::vector<int32_t> faces_, quadratic_, node_map_;
  mesh_line_tables tables_;
};

// Depth-fill stage of item 36: the exploded faces, then the quadratic
// elements when there are any.
void fill_exploded_face_depth(const exploded_display_mesh& m, display_raster& d, const raster_depth_scaling& s,
                              int32_t backplane_switch);
void fill_exploded_quadratic_depth(const exploded_display_mesh& m, display_raster& d, const raster_depth_scaling& s);

// Visible-edge stage of item 36 (no 4-node face records).
void draw_exploded_face_edges_hidden(const display_edge_pen& pen, const exploded_display_mesh& m, display_raster& d,
                                     const raster_depth_scaling& s, int32_t backplane_switch);
void draw_exploded_quadratic_edges_hidden(const stretch_pen& pen, const exploded_display_mesh& m,
                                          const display_raster& d, const raster_depth_scaling& s);

}  // namespace hf::graphics
