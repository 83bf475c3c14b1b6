// Beam parts: a part without an index space, made of points and of beam
// sets that run from one point to another, divided into beam elements. The
// part keyword chooses the part's coordinate system ("beam" Cartesian,
// "cbeam" cylindrical, "sbeam" spherical); each point keeps the system it was
// typed in until the first copy converts it. The options are read once with
// the prompt " beam option:"; every copy of the part is then generated from
// the same data.
//
// beam set (6 integers, as "bm" reads them):
//   WORD  CONTENT
//    1    first point
//    2    last point
//    3    number of elements (0 or less: 1)
//    4    material number (0: the set makes nothing)
//    5    beam section number (a "bsd" definition; 0 none)
//    6    orientation point (the "normal node"; 0: point 1)
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "part/index_space/index_lists.h"
#include "part/options/part_options.h"
#include "run/run_context.h"
#include "solver/model/joint_table.h"

namespace hf::part {

inline constexpr int32_t max_beam_points = 1000;
inline constexpr int32_t max_beam_sets = 200;
inline constexpr int32_t max_beam_joints = 10;
// The generation stops before a made node once the part holds more nodes.
inline constexpr int32_t max_beam_part_nodes = 1000;

// The system a point was typed in.
enum class beam_point_kind : int32_t { cartesian = 1, cylindrical = 2, spherical = 3 };

struct beam_point {
  std::array<float, 3> xyz{};  // in the units of the point's own system, angles in degrees
  int32_t code = 0;            // packed constraint code (pack_dof_code)
  beam_point_kind kind = beam_point_kind::cartesian;
};

struct beam_set {
  int32_t first = 0, last = 0, elements = 0, material = 0, section = 0, normal = 0;
};

// A joint node: point `point` of the part becomes local node `local_node`
// of joint definition `definition`, which advances by `increment` a copy.
struct beam_joint_entry {
  int32_t definition = 0, local_node = 0, point = 0, increment = 0;
};

// The sliding interface of all the part's nodes (interface 0: none).
struct beam_part_slide {
  int32_t interface = 0;
  float normal_failure_force = run::undefined_real;
  float shear_failure_force = run::undefined_real;
  float normal_force_exponent = run::undefined_real;
  float shear_force_exponent = run::undefined_real;
};

struct beam_part_data {
  part_coordinate_kind system = part_coordinate_kind::cartesian;
  std::vector<beam_point> points;  // at most max_beam_points
  std::vector<beam_set> sets;      // at most max_beam_sets
  std::vector<beam_joint_entry> joints;  // at most max_beam_joints
  beam_part_slide slide;
};

// The part's coordinate system named by its keyword ("beam", "cbeam",
// "sbeam").
[[nodiscard]] part_coordinate_kind beam_part_system(const std::string& keyword);

enum class beam_part_status : int32_t { read = 0, aborted = -1 };

// read_beam_part_options
//
// Reads the part's commands with the prompt " beam option:" until "endpart"
// (or the input ends), clearing data first:
//   rt | cy | sp  x y z  constraint options  ;    a point; dx dy dz rx ry rz
//                                                 with a 0 or 1 flag each
//   bm  first last elements material section normal     a beam set
//   si  interface  ffn | ffs | enf | esf value ...  ;   the sliding interface
//   jt  definition local-node point increment           a joint node
// Any other keyword is tried as a part option ("mate", "lrep", ...). A
// command refused or whose input ended stores nothing and the loop goes
// on; a 1001st point, 201st set or 11th joint is refused with " error -
// beam part is too complicated". "abort" gives aborted.
[[nodiscard]] beam_part_status read_beam_part_options(run::run_context& rc, part_option_words& options,
                                                      const transformation_services& services,
                                                      beam_part_data& data);

// What a copy of a beam part writes into and reads.
struct beam_copy_context {
  run::run_context& rc;
  part_option_words& options;    // the part material word takes each set's material
  solver::joint_table& joints;   // receives the joint nodes
  int32_t copy = 0;              // 0 for the first copy
  int32_t slide_interface_offset = 0;
};

// generate_beam_part
//
// One copy: the first converts the points to the part's system; the points
// become nodes (in order, with their constraint codes), each set makes its
// m - 1 inner nodes on the straight line between its end points in the
// part's coordinates and m beams with section data interpolated along the
// set; then one slide record per node when the part has a sliding
// interface, and the joint nodes. A set whose end point lies outside the
// part's points is reported (" error - index out of range") and skipped; a
// part that would hold more than 1001 nodes stops with " error - beam part
// is too complicated", the nodes written keeping their numbers. False when
// the generation stopped or a write failed (reported).
[[nodiscard]] bool generate_beam_part(const beam_copy_context& ctx, beam_part_data& data);

}  // namespace hf::part
