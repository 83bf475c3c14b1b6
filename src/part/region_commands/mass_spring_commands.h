// Point mass and spring commands of the block loop: pm (a mass on every node
// of a region), npm (a free mass point) into region list 35, spring into
// region list 37. The option readers of pm and npm serve the merge phase too.
//
// Record of region list 35: 19 fields (and the sequence number).
//   FIELD  pm                                npm
//   1-6    the region                        1: mass point node number
//   7-9    -                                 x, y, z (reals)
//   10     -                                 packed constraint code (dx .. rz)
//   11     -                                 replication increment (inc, 1)
//   12     1                                 2
//   13     point mass (real)                 the same
//   14-16  Ixx, Iyy, Izz (reals, 0)          the same
//   17-18  proportional, critical damping    the same
//   19     packed mass code (mdx .. mrz)     the same
//
// Record of region list 37: 23 fields (and the sequence number).
//   FIELD  CONTENT (default)
//   1-3    end 1: reduced i, j, k (v1), or 1: point mass number (pm1) (0)
//   4-6    end 2 the same (v2, pm2) (0)
//   7, 8   spring number, increment per copy (sinc, 1)
//   9-11   end 1: kind (0 none, 1 node, 2 point mass), pminc1 (1), code (-1)
//  12-14   end 2 the same
//  15, 16  sddn (0), sminc (0)
//   17     amp (real, 1.0)
//  18, 19  orop (0, 1, 2), prflg (0, 1)
//  20-23   ofsi, xco, yco, zco (reals, 0)
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int point_mass_record_fields = 19;
inline constexpr int spring_record_fields = 23;
inline constexpr int32_t point_mass_on_region = 1;
inline constexpr int32_t point_mass_on_new_node = 2;

// The values the options of a point mass give (all 0 until given).
struct point_mass_options {
    int32_t mass_code = 0;
    float mass = 0.0f;
    std::array<float, 3> inertia{};
    float proportional_damping = 0.0f;
    float critical_damping = 0.0f;
};

struct mass_point_definition {
    int32_t node = 0;
    std::array<float, 3> xyz{};
    int32_t constraint_code = 0;
    int32_t increment = 1;
    point_mass_options mass;
};

// The options of pm up to ";". 0, or 1 after a refused or abandoned read.
[[nodiscard]] int32_t read_point_mass_options(run::command_io& io, point_mass_options& options);
// The definition of npm up to ";". 0, or 1 after a refused or abandoned read.
[[nodiscard]] int32_t read_mass_point_definition(run::command_io& io, mass_point_definition& point);

// pm | npm: 0 when stored, 1 after an error (nothing stored).
[[nodiscard]] int32_t parse_point_mass_command(region_list_context lists, run::command_io& io,
                                               const std::string& keyword);
// spring: 0 when stored, 1 after an error (nothing stored).
[[nodiscard]] int32_t parse_spring_command(region_list_context lists, run::command_io& io);

}  // namespace hf::part
