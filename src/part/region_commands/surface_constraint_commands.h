// Surface-normal constraint commands: sfb and sfbi constrain the nodes of a
// face in a frame whose z axis is the face's normal (from the mesh or from
// the surfaces of region list 8), the x axis along an optional flow
// direction. The records go to region list 40; the end of the part turns
// them into one unit-18 record a node.
//
// Record of region list 40 (surface_constraints): 22 fields.
//   FIELD  CONTENT
//   1-6    the region, ascending (reduced indices)
//   7-12   flags dx, dy, dz, rx, ry, rz in the local frame: 1, 0, 3 not given
//   13     normal_source: 1 mesh, 2 surface
//   14     flow_direction: 0 none, 1 i, 2 j, 3 k, 4 a given vector
//   15-17  the given flow vector x, y, z (reals; flow 4 only)
//   18     orientation option in force (real): 1 "+", -1 "-", 2 flip, 0 off
//   19-21  the orientation point x, y, z (reals)
//   22     not set (0)
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "part/part_loop/part_command_handlers.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int surface_constraint_record_fields = 22;

enum class normal_source : int32_t { mesh = 1, surface = 2 };
enum class flow_direction : int32_t { none = 0, i = 1, j = 2, k = 3, vector = 4 };

struct surface_constraint_command_context {
    region_list_context lists;
    run::command_io& io;
    const std::array<float, 4>& orientation_point;  // orpt: option, x, y, z
    int32_t& flow_direction_flag;                    // set by a command with a flow direction
};

// sfb  imin jmin kmin imax jmax kmax  m|s  n|i|j|k|coor [x y z]  n|t | options ;
// sfbi  i-progression j-progression k-progression  ...
//
// Stores one record of list 40 per region (history kind 1 for sfb, one
// sequence number for the records of an sfbi). A constraint type, flow
// direction or plane constraint word outside its set is an input error;
// nothing is stored then. Returns 0 when stored, else not 0.
[[nodiscard]] int32_t parse_sfb_command(surface_constraint_command_context ctx, std::string_view keyword);

namespace block_commands {
handler sfb_command;  // sfb, sfbi
}  // namespace block_commands

}  // namespace hf::part
