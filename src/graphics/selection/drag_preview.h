// The quick wireframe preview drawn after every pointer movement while the
// view of the physical or the computational window is dragged: the part's
// index lines, the finished parts' outlines, the faces the element-measure
// command found, the beams, the shown surfaces as a few lines each and the
// shown 3-D curves, with the markers and the small axis triad. The drawing
// is flushed once, at the end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "graphics/selection/index_grid_preview.h"
#include "graphics/selection/selection_services.h"

namespace hf::graphics {

inline constexpr int32_t preview_physical_window = 1;
inline constexpr int32_t preview_computational_window = 2;

// Entries of basic_colour_table the preview draws in.
namespace preview_colour {
inline constexpr int32_t red = 1, green = 2, blue = 3, black = 4, grey = 5, yellow = 6, white = 7;
}

struct drag_preview_services {
  std::function<void()> show_busy_cursor;
  std::function<void()> show_arrow_cursor;
  std::function<void(int32_t entry)> set_colour;  // an entry of basic_colour_table
  std::function<void()> clear_window;
  std::function<void(int32_t code)> flush_drawing;
  // The point-list, node-set, point-set and slice markers, drawn with the
  // window phase word at 0 for the call.
  std::function<void()> redraw_markers;
  // A polyline and a filled polygon of the platform in window units.
  std::function<void(std::span<const std::array<float, 2>> points)> draw_polyline;
  std::function<void(std::span<const std::array<float, 2>> points)> fill_polygon;
  std::function<std::array<float, 2>()> character_size;  // width, height, picture units
  std::function<std::optional<picture_frame_box>()> physical_picture_frame;
  std::array<float, 2> index_window_size{};  // W, H
  std::array<float, 4> index_pane{};         // x0, x1, y0, y1
  polyline_buffer* polylines = nullptr;
};

// What the preview draws besides the model's surfaces, curves and parts.
struct drag_preview_scene {
  int32_t window_phase_word = 0;           // 3 and 10 part phase, 4 merge phase
  const index_grid_source* part = nullptr;  // the current part (part phase)
  const index_view_state* index_view = nullptr;
  std::span<const int32_t> measured_faces;  // 4 node numbers a face
  int32_t measured_face_count = 0;
  std::span<const int32_t> merge_elements;  // 6 words an element record
  int32_t beam_first = 0, beam_last = 0;    // beams are records first + 1 .. last
  std::span<const int32_t> material_headers;  // 10 words a material
  bool hardware_picture = false;
  bool triad_on = false;
};

void draw_view_drag_preview(const selection_model& m, const drag_preview_services& s, const drag_preview_scene& scene,
                            int32_t window_code, const picture_frame_box& frame);
void draw_mesh_preview(const selection_model& m, const drag_preview_services& s, const drag_preview_scene& scene,
                       int32_t window_code, const picture_frame_box& frame);

// The chains of each shown part (word 11 of its part record not 0) through
// the nodes; every record counts as a part whether drawn or not. Nodes
// outside the block are left out.
void draw_part_outlines(const mapped_lines& lines, std::span<const int32_t> outlines, const point_block& nodes,
                        std::span<const int32_t> part_display);
// The same mapped through the 2-D projection of the physical view.
void draw_part_outlines_2d(polyline_buffer& buffer, const graphics_state& g, std::span<const int32_t> outlines,
                           const point_block& nodes, std::span<const int32_t> part_display,
                           const picture_frame_box& frame);
// Each face a closed polyline a, b, c, d, a; node(n) maps node n, false for
// no such node (the face is then left out).
void draw_measured_faces(const mapped_lines& lines, std::span<const int32_t> faces, int32_t count,
                         const std::function<bool(int32_t n, std::array<float, 3>& xyz)>& node);
// The beams whose material and part are both shown (display words 1).
void draw_beam_lines(const mapped_lines& lines, const drag_preview_scene& scene, std::span<const int32_t> part_display,
                     const point_block& nodes);
void mask_index_pane_margins(const drag_preview_services& s);
void draw_preview_triad(const graphics_state& g, const drag_preview_services& s);

// The shown surfaces: trimmed and polygon surfaces by their edge lists,
// radius grids by the border of their index window, the others by the grid
// lines of their type.
void draw_surface_preview(const selection_model& m, const mapped_lines& lines, bool physical_window);
void draw_listed_polylines(const mapped_lines& lines, const point_block& points, std::span<const int32_t> list);
// Rows, then columns, at the indices of the type (torus 14, sphere 5,
// cylinder 11, cone 12, any other the border; 0 the border only).
void draw_grid_surface_lines(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t nv,
                             int32_t type_code);
// The window i_lo..i_hi x j_lo..j_hi (the whole grid outside the physical
// window), the second index wrapping around the grid.
void draw_grid_window_border(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t nv,
                             const std::array<int32_t, 4>& window);
void draw_curve_preview(const selection_model& m, const mapped_lines& lines, bool hardware_picture);

}  // namespace hf::graphics
