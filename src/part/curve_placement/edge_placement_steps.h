// The steps the curve commands share for one edge at the end of a part: the
// edge-existence check, the checks of its end and interior nodes, the
// conversion of curvilinear parts, the spacing, the placement on the
// command's polyline, the write-back and the frozen ends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "part/completion/later_subsystem_passes.h"
#include "part/curve_placement/edge_node_placement.h"
#include "part/index_space/index_lists.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::part {

// The command codes of region list 32 records.
inline constexpr int32_t cur_code = 1, curf_code = 2, cure_code = 3, edge_code = 4, patch_code = 5, splint_code = 6;

// How one edge ended: placed (or nothing to place); passed_over after a
// deleted element edge, a frozen interior node or a polyline without points;
// refused after a dead end node or a polyline the command's warning refused.
enum class edge_outcome { placed, passed_over, refused };

// The polyline of the command (x, y, z points) for the edge; false after the
// command's own warning.
using polyline_source = std::function<bool(std::vector<float>& points)>;

struct edge_job {
  std::array<int32_t, 6> reduced{};  // the edge in reduced indices
  int32_t code = cur_code;
  int32_t number = 0;                // the curve (or surface edge) the messages name
  bool silent_frozen = false;        // patch: a frozen interior node passes over the edge silently
  bool planar = false;               // a plate or disk part: the messages name i and j only
};

// The lines of splint: the spline through the line's nodes at its reduced
// indices (in the part's coordinates) with the end tangents (x component
// 1.0e30: a natural end), sampled into a Cartesian polyline.
[[nodiscard]] std::vector<float> splint_polyline(const end_of_part_pass_context& ctx, const std::array<int32_t, 6>& reduced,
                                                 const std::array<float, 3>& d1, const std::array<float, 3>& d2);

struct edge_pass_context {
  const end_of_part_pass_context& pass;
  region_list_context lists;
  const attribute_reader& attributes;
};

edge_outcome place_edge(const edge_pass_context& ctx, const edge_job& job, const polyline_source& polyline);

// Places the splint line (full bounds, n nodes along direction d, in
// Cartesian form) on the polyline one reduced interval at a time, each with
// the progression of its own ratio; the line buffers get every node.
// Returns the last placement's result.
placement_result place_splint_runs(const edge_pass_context& ctx, const std::array<int32_t, 6>& reduced,
                                   const std::array<int32_t, 6>& full, int d, std::span<const float> points,
                                   std::span<float> lx, std::span<float> ly, std::span<float> lz);

// The ratio of the reduced interval starting at reduced[..] along d; 1.0
// when not above 0 or not held.
[[nodiscard]] float interval_ratio(const end_of_part_pass_context& ctx, int d, const std::array<int32_t, 6>& reduced);

// The part's coordinate kind (st.copy.part_coordinate_kind: 2 cylinder, 3 sphere).
part_coordinate_kind part_kind_of(const end_of_part_pass_context& ctx);

// edge and patch records (codes 4 and 5) with the surface and edge numbers.
void place_surface_edge_record(const edge_pass_context& ctx, const std::array<int32_t, 6>& reduced, int32_t surface,
                               int32_t edge);
void patch_face_record(const edge_pass_context& ctx, const std::array<int32_t, 6>& reduced, int32_t surface);

}  // namespace hf::part
