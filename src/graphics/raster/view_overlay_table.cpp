// The table of view overlays: picture kind, the routine that draws it and
// the one argument the routine takes from its row.
#include "graphics/raster/view_overlay_table.h"

namespace hf::graphics {

namespace view_overlay_table_detail {

using overlay_routine = void (*)(view_overlay_inputs&, const view_overlay_hooks&, int32_t);

struct overlay_row {
  int32_t kind;
  overlay_routine draw;
  int32_t argument;
};

void constraints(view_overlay_inputs& in, const view_overlay_hooks&, int32_t) {
  view_constraints(in.render->image, in.raster, in.constraints);
}
void joints(view_overlay_inputs& in, const view_overlay_hooks&, int32_t mode) {
  if (in.labels == nullptr) return;
  view_joints(in.render->image, in.raster, *in.labels, mode, in.joint_to_view, in.joints, *in.io);
}
void velocities(view_overlay_inputs& in, const view_overlay_hooks&, int32_t) {
  view_boundary_velocities(in.render->image, in.raster, in.velocities, *in.io, in.velocity_scale);
}
void shells(view_overlay_inputs& in, const view_overlay_hooks&, int32_t) {
  view_shell_normals(in.render->image, in.raster, in.shells);
}
void free_faces(view_overlay_inputs& in, const view_overlay_hooks&, int32_t mode) {
  view_free_faces(*in.render, in.raster, in.free_face_nodes, in.free_faces, in.free_face_count, mode);
}
void surface_points(view_overlay_inputs& in, const view_overlay_hooks& h, int32_t) {
  if (h.surface_points) h.surface_points(in);
}
void surface_numbers(view_overlay_inputs& in, const view_overlay_hooks& h, int32_t) {
  if (h.surface_numbers) h.surface_numbers(in);
}
void node_numbers(view_overlay_inputs& in, const view_overlay_hooks& h, int32_t) {
  if (h.node_numbers) h.node_numbers(in);
}
void element_numbers(view_overlay_inputs& in, const view_overlay_hooks& h, int32_t class_code) {
  if (h.element_numbers) h.element_numbers(in, class_code);
}

// kind  routine           argument
constexpr overlay_row overlay_rows[] = {
    {1, constraints, 0},       // "dx" .. "rz"
    {12, joints, 1},           // "jt": markers and labels (the caption comes with the annotations)
    {23, node_numbers, 0},     // "labels" "nodes"
    {24, element_numbers, 3},  // "labels" "1d"
    {25, element_numbers, 2},  // "labels" "2d"
    {26, element_numbers, 1},  // "labels" "3d"
    {39, shells, 0},           // "n"
    {47, surface_numbers, 0},  // "sd"
    {48, surface_points, 0},   // "sdpt"
    {54, velocities, 0},       // "bv"
    {66, free_faces, 0},       // "fraces"
};

}  // namespace view_overlay_table_detail

bool draw_view_overlay(int32_t picture_kind, view_overlay_inputs& in, const view_overlay_hooks& hooks) {
  if (in.render == nullptr || in.io == nullptr) return false;
  for (const auto& row : view_overlay_table_detail::overlay_rows) {
    if (row.kind != picture_kind) continue;
    row.draw(in, hooks, row.argument);
    return true;
  }
  return false;
}

}  // namespace hf::graphics
