// Material change by volume: the volume definitions of vd (kept for the
// run) and the element pass of mtv, which gives the elements of a region
// that lie in a volume a new material, or material 0 to drop them.
//
// Volume tables (work space):
//   ws_slot::volume_types       one integer a volume: 0 undefined, 1 sp, 2 cy, 3 cr, 4 cyf, 5 sd
//   ws_slot::volume_parameters  ten reals a volume, V1..V10:
//     TYPE  V1-V3                V4-V6              V7          V8, V9
//     sp    centre               V4 radius
//     cy    point on the axis    unit axis          radius
//     cr    point on the axis    unit axis          2D curve number (real)
//     cyf   base point           unit axis          radius      min, max local z
//     sd    0, 0, 0              V4 surface number (real), V5 distance from the surface
//   ws_slot::mtv_material_pairs two integers a pair: material remapped, material it becomes
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "part/completion/element_output.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/coordinate_systems.h"
#include "run/run_context.h"

namespace hf::part {

enum class volume_type : int32_t { undefined = 0, sphere = 1, cylinder = 2, revolved_curve = 3, finite_cylinder = 4,
                                   surface_neighbourhood = 5 };

inline constexpr int volume_parameter_count = 10;

// The counts of the tables a definition names, for its warnings.
struct volume_definition_counts {
    int32_t surface_count = 0;
    int32_t curve2d_count = 0;
};

// vd n: reads the type and its values after the number (the tables are
// sized to hold volume n) and stores the definition only when it is
// complete: an error or abandoned input leaves volume n as it was.
void read_volume_definition(run::run_context& rc, int32_t n, const volume_definition_counts& counts);

// Whether p lies in the volume of revolution of the (radius, axial) points
// about the axis through centre along the unit axis: inside the radius of the
// first segment whose axial range holds p's axial coordinate.
[[nodiscard]] bool point_in_revolved_curve(const std::array<float, 3>& p, const std::array<float, 3>& centre,
                                           const std::array<float, 3>& axis, std::span<const float> radius_axial_pairs);

// Whether point p (Cartesian) lies in volume v; a volume outside the
// tables, undefined, or naming a curve or surface that does not exist
// contains no point.
[[nodiscard]] bool point_in_volume(run::run_context& rc, int32_t v, const std::array<float, 3>& p);

// The mtv records of a part in full indices, taken once, and the pass that
// applies them to one element at a time.
class material_volume_remap {
 public:
    material_volume_remap(run::run_context& rc, region_list_context lists, part_coordinate_kind kind);

    // corners: the element's node coordinates in the part's system (8 for a
    // brick, 4 for a shell); i, j, k its low corner (full indices);
    // flat_direction 0 a brick, 1-3 a shell flat in i, j, k. Every record whose
    // cell test passes and whose volume holds enough of the points gives the
    // element its material, or the material of the last matching pair.
    void apply(const element_corner_points& corners, int32_t i, int32_t j, int32_t k, int32_t flat_direction,
               int32_t& material) const;

 private:
    struct mtv_record {
        std::array<int32_t, 6> box{};
        int32_t volume = 0, mode = 0, material = 0, first_pair = 0, last_pair = 0;
    };
    run::run_context& rc_;
    part_coordinate_kind kind_;
    std::vector<mtv_record> records_;
};

}  // namespace hf::part
