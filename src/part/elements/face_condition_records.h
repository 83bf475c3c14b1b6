// Face condition records: at the end of a part, the face conditions of region
// list 16 (pressure, sliding interfaces, flux, convection, radiation and the
// others) become one record per element face of each sub-block on the shell
// record file (unit 8), or per element edge when the region is a line of a
// flat sub-block; slave sides of sliding interfaces also give one node record
// per node on the boundary record file (unit 18).
//
// Record of region list 16: 22 fields (reals unless marked integer).
//   FIELD  CONTENT
//   1-6    the region, each pair ascending (reduced indices); integers
//   7-12   the values of the condition (face_condition_kind below)
//   13     face_condition_kind; integer
//   14     orientation option in force (1.0, -1.0, 2.0 or 0.0) for pr, si,
//          fl, cv, cvt, rb and re; 0 for the others
//   15-17  orientation point x, y, z when field 14 is not 0
//   18-19  si: Coulomb and viscous friction scale factors; 0 otherwise
//   20-22  0
//
// Fields 7-12 by kind (integers marked "int"):
//   -1  pr   7 load curve (int), 8 pressure magnitude
//   -2  si   9 interface number (int), 10 side (int: 1 master, 0 slave);
//            slave: 11 normal and 12 shear failure, 8 normal and 7 shear
//            exponent (0 when not given)
//   -3  fl   7 load curve (int), 8 scale factor, 12 = field 14
//   -4  cv   7 curve of h (int), 8 its multiplier, 9 curve of T-infinity
//            (int), 10 its multiplier, 11 free convection exponent, 12 = 14
//   -5  rb   7 f curve (int), 8 its amplitude, 9 T-infinity curve (int),
//            10 its amplitude, 12 = field 14
//   -6  re   7 emissivity curve (int), 8 temperature (0 with a curve),
//            9 obstruction (0.0 yes, 1.0 no), 10 = field 14, 11 = 0
//   -7  efl  7 = 0 (int), 8 flux value
//   -12 nr, -16 iss, -19 ol, -20 il: none
//   -15 syf  7 failure symmetry plane (int), 8 failure stress
//   -17 cvt  8 film coefficient, 9 temperature near the face, 12 = field 14
//   -18 bv   8, 9, 10 velocity x, y, z
//
// face_condition_record (unit 8, 17 words; integers unless marked real):
//   WORD   CONTENT
//   1-4    nodes c1..c4 of the face; c1, c2, c2, c1 for an edge
//    5     kind (field 13)
//   6-11   fields 7-12; for pr on a face: 6 load curve, 7 magnitude (real),
//          8-11 the four nodal pressures (reals) or -3.16e18 four times
//   12-13  fields 18 and 19
//   14-15  0
//   16     element (negative: a shell; 0: none)
//   17     element side: solid face 1-6 (1 k-low, 6 k-high, 2 j-low, 4 j-high,
//          5 i-low, 3 i-high), shell 1 or 2, edge of a flat sub-block 1-4
//
// slave_failure_node_record (unit 18, 10 words):
//   node, interface number (with the copy's offset), normal failure (real),
//   shear failure (real), normal exponent (real), shear exponent (real), 41,
//   0, 0, 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/completion/element_output.h"
#include "part/index_space/index_lists.h"
#include "part/index_space/part_index_space.h"

namespace hf::part {

inline constexpr int face_condition_record_fields = 22;
inline constexpr int32_t slave_failure_node_kind = 41;
inline constexpr int32_t unassigned_node_number = 100'000'000;

// Field 13 of a list-16 record and word 5 of its unit-8 records.
enum class face_condition_kind : int32_t {
    pressure = -1,
    sliding_interface = -2,
    flux = -3,
    convection = -4,
    radiation_boundary = -5,
    radiation_enclosure = -6,
    electric_flux = -7,
    non_reflecting = -12,
    symmetry_failure = -15,
    interface_save = -16,
    film_convection = -17,
    boundary_velocity = -18,
    outflow = -19,
    inflow = -20,
};

// Face counts per kind kept for the merge phase; 0 at the start of a run.
struct face_condition_counts {
    int32_t pressure_faces = 0;
    int32_t sliding_faces = 0;
    int32_t flux_faces = 0;  // flux and electric flux
    int32_t convection_faces = 0;
    int32_t radiation_faces = 0;
    int32_t enclosure_faces = 0;
    int32_t obstructing_enclosure_faces = 0;  // enclosure faces whose field 9 is 0
    int32_t non_reflecting_faces = 0;
    int32_t symmetry_failure_faces = 0;
    int32_t interface_save_faces = 0;
};

// A node value of the part is a global node number.
[[nodiscard]] inline bool is_numbered_node(int32_t n) { return n > 0 && n != unassigned_node_number; }

// The full indices of the four corners of the face cell from (i, j, k) to
// (i + di, j + dj, k + dk), one step being 0. The corners run (j then k) for
// an i-face, (k then i) for a j-face and (i then j) for a k-face, so that with
// positive steps the right-hand normal points along +i, +j or +k.
[[nodiscard]] std::array<std::array<int32_t, 3>, 4> face_corner_indices(int32_t i, int32_t j, int32_t k, int32_t di,
                                                                        int32_t dj, int32_t dk);

// The values of V (ni x nj x nk, i fastest) at those corners; a corner
// outside V reads as 0.
[[nodiscard]] std::array<int32_t, 4> get_face_corner_nodes(std::span<const int32_t> v, int32_t ni, int32_t nj,
                                                           int32_t nk, int32_t i, int32_t j, int32_t k, int32_t di,
                                                           int32_t dj, int32_t dk);

struct face_element {
    int32_t element = 0;
    int32_t side = 1;
};

// The element that owns the face at (i, j, k) with steps di, dj, dk: the solid
// of A on the face's high-index side (side 5, 2 or 1), else the one on its low
// side (3, 4 or 6), else what A, B or C (by the flat direction) holds at
// (i, j, k) with side 1. Element 0 for a cell that is not a face.
[[nodiscard]] face_element find_face_element(std::span<const int32_t> a, std::span<const int32_t> b,
                                             std::span<const int32_t> c, int32_t ni, int32_t nj, int32_t nk,
                                             int32_t i, int32_t j, int32_t k, int32_t di, int32_t dj, int32_t dk);

// Orientation of a face towards a point. With n = (p3 - p2) x (p1 - p2) and
// d = point - p2 the face is reversed when (d . n) flag handedness < 0; a flag
// of exactly 2.0 always reverses it. Reversing swaps values 1 with 2 and 3
// with 4 of every array given (nodes, nodal pressures). True when reversed.
struct face_corner_coordinates {
    std::array<float, 4> x{}, y{}, z{};
};
[[nodiscard]] bool orient_face_by_point(const face_corner_coordinates& corners, const std::array<float, 3>& point,
                                        float flag, float handedness);

// What the pass reads besides the region list: the node arrays (status holds
// the node numbers), the element numbers by low corner (A solids and i-flat
// shells, B j-flat shells, C k-flat shells; shells negative), the nodal
// pressures P (reals, may be empty), the copy's interface offset and
// handedness, and the part's coordinate kind (the orientation test works on
// Cartesian corners).
struct face_condition_pass_context {
    run::run_context& rc;
    region_list_context lists;
    part_node_arrays nodes;
    std::span<const int32_t> a, b, c;
    std::span<const int32_t> nodal_pressures;
    int32_t slide_interface_offset = 0;
    float handedness = 1.0f;
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
};

// Writes the face condition records of the sub-block box (full indices) whose
// faces flagged 1 in owned_elsewhere (imin, jmin, kmin, imax, jmax, kmax)
// are left to another pass. pramp_switch 1 lets pressure regions of
// magnitude 0 take their faces' nodal pressures. Counts every unit-8 record
// in rc.counts.shell_record_count and every unit-18 record in
// rc.counts.boundary_record_count; kind_counts may be null. False when a
// record could not be written (the unit has reported it and ended the run).
[[nodiscard]] bool write_face_condition_records(const face_condition_pass_context& ctx, const region_bound_block& box,
                                                const transition_face_flags& owned_elsewhere, int32_t pramp_switch,
                                                face_condition_counts* kind_counts);

}  // namespace hf::part
