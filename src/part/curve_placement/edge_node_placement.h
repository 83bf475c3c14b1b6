// Placing a run of nodes along one index direction onto a polyline: the two
// end nodes move to their nearest points of the polyline (for cure onto its
// ends), the run is placed the short way round a closed polyline and its
// interior nodes are distributed between the ends.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/projection/polyline_projection.h"
#include "geometry/projection/polyline_search_tree.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/command_io.h"

namespace hf::part {

// Path length from position (sa, fa) to (sb, fb) of the polyline (x y z a
// point; segment s from point s to s + 1, fraction f along it): dir 1 up the
// point numbers, -1 down them, wrapping below point 1 to the top. Plane
// curves use it as x, y, 0 triples (the 2D arc length is the same sum).
[[nodiscard]] float polyline_arc_length(std::span<const float> points, int32_t sa, float fa, int32_t sb, float fb,
                                        int32_t dir);

// The nearest point of the polyline (x y z a point), p moved onto it: the
// nearest clamped segment foot, worked in double (the vertex search of
// nearest_point_on_polyline keeps only exact ties). The double forms leave p
// in double, for a caller that rounds each node once.
[[nodiscard]] geometry::polyline_foot nearest_foot_on_polyline(std::array<double, 3>& p, std::span<const float> points);
[[nodiscard]] geometry::polyline_foot nearest_foot_on_polyline(std::array<float, 3>& p, std::span<const float> points);
// The same through the polyline's search tree, bit for bit.
[[nodiscard]] geometry::polyline_foot nearest_foot_on_polyline(std::array<double, 3>& p,
                                                               const geometry::polyline_search_tree& tree);
[[nodiscard]] geometry::polyline_foot nearest_foot_on_polyline(std::array<float, 3>& p,
                                                               const geometry::polyline_search_tree& tree);

struct node_run {
  int32_t i1 = 1, j1 = 1, k1 = 1;  // first node S (full indices)
  int32_t i2 = 1, j2 = 1, k2 = 1;  // last node E
  int32_t count() const { return (i2 + j2 + k2) - (i1 + j1 + k1) + 1; }
};

struct placement_request {
  int32_t code = 1;  // 1 cur, 2 curf, 3 cure (ends snapped to the polyline's ends), 5 patch, 6 splint
  int32_t curve_number = 0;
  bool start_at_first_point = false;
  bool end_at_last_point = false;
  float t1 = 0, t2 = 0;  // thickness request
  int32_t mode = 0;      // 0 none, 1 one end element, 2 both
  int32_t element_order = 1;
  float accuracy_level = 1.0f;
  // A plate or disk part's plane curve: its nodes are distributed by
  // distribute_nodes_along_curve_2d. Set by place_edge_nodes_on_polyline_2d.
  bool plane = false;
};

struct placement_result {
  bool reversed = false;  // entry 1 holds E and entry n holds S
  bool idle = true;       // S and E are one node: only S was projected
};

// Moves the run's end nodes onto the polyline in place and fills the line
// buffers (n entries each, in placement order); positions (n entries, S to
// E) are mirrored in place (turned end for end, each p taken as 1 - p) when
// the run is placed end to start. Warns when
// the thickness request cannot be met (the nodes are placed all the same).
placement_result place_edge_nodes_on_polyline(run::command_io& io, part_node_arrays& nodes, std::vector<float> points,
                                              const node_run& run, std::span<float> line_x, std::span<float> line_y,
                                              std::span<float> line_z, std::span<float> positions,
                                              const placement_request& request);

// The same for plate and disk parts: points holds x y a point, the line
// buffers get x and y, and the run's end nodes keep z 0.
placement_result place_edge_nodes_on_polyline_2d(run::command_io& io, part_node_arrays& nodes,
                                                 std::span<const float> points, const node_run& run,
                                                 std::span<float> line_x, std::span<float> line_y,
                                                 std::span<float> positions, const placement_request& request);

}  // namespace hf::part
