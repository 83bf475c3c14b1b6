// The load and condition records of the merged model (scratch unit 18): their
// layout and kind codes, the removal mark, and the model counters and flags
// that the writers of these records keep.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "run/scratch/scratch_record_files.h"

namespace hf::merge {

// nodal_load_record: 10 words on unit 18.
//   WORD  CONTENT
//    1    node index (1 to N)
//    2    identifier: load curve or set (fc fd fv acc mom ft fvv vacc tepro),
//         local system (lb), stone-wall plane (sw), sliding interface (si)
//   3-5   values (REAL): directional coordinates, velocity components,
//         angles, the axis flags of mom, expression values; lb: the integer
//         dx, dy, dz flags
//    6    amplitude (REAL; 1.0 when not read), temperature, potential, or
//         the first expression value of fvv and vacc; lb: the integer rx flag
//    7    kind code (nodal_load_kind); a removed record holds -10000 - kind
//   8-9   lb: the integer ry and rz flags; otherwise 0
//   10    0
enum class nodal_load_kind : int32_t {
  force = 0,                 // fc
  displacement = 1,          // fd
  velocity = 2,              // fv, fvv
  temperature_curve = 3,     // ft
  thermal = 4,               // tm
  stone_wall = 5,            // sw
  electrostatic = 8,         // v
  pressure_boundary = 11,    // npb
  acceleration = 20,         // acc, vacc
  rotation = 23,             // fa
  magnetic = 24,             // mp
  moment = 25,               // mom
  local_constraint = 26,     // lb
  initial_velocity = 27,     // ve
  temperature = 30,          // te
  slide_slave_node = 41,     // si
  slide_line_slave = 43,     // written by the beams of a part
  slide_line_master = 44,
  temperature_profile = 48,  // tepro
};

inline constexpr int32_t removed_kind_base = -10000;   // removed: -10000 - kind
inline constexpr int32_t removed_kind_floor = -20000;  // removed kinds lie above it

constexpr int32_t kind_code(nodal_load_kind k) { return static_cast<int32_t>(k); }
// The stored kind of a removed record of kind k, and back.
constexpr int32_t removed_kind_code(int32_t k) { return removed_kind_base - k; }
// Removed records hold -10000 - kind: -10000 down to -19999.
constexpr bool is_removed_kind(int32_t stored) { return stored <= removed_kind_base && stored > removed_kind_floor; }
// The kind a stored code stands for: the kind before removal when removed.
constexpr int32_t kind_before_removal(int32_t stored) {
  return is_removed_kind(stored) ? removed_kind_base - stored : stored;
}

// Typed access to the words of one record (words numbered from 1).
struct nodal_load_record {
  run::boundary_record words{};

  int32_t node() const { return words[0]; }
  int32_t identifier() const { return words[1]; }
  int32_t kind() const { return words[6]; }
  int32_t integer_word(int w) const { return words[static_cast<std::size_t>(w - 1)]; }
  float real_word(int w) const { return std::bit_cast<float>(words[static_cast<std::size_t>(w - 1)]); }
  void set_integer_word(int w, int32_t v) { words[static_cast<std::size_t>(w - 1)] = v; }
  void set_real_word(int w, float v) { words[static_cast<std::size_t>(w - 1)] = std::bit_cast<int32_t>(v); }
};

inline constexpr int stone_wall_plane_count = 20;

// load_record_counters: the model's counts of load and condition records by
// kind. The merge-phase nodal command adds to them by the same rule as the
// record writers at the end of a part.
struct load_record_counters {
  int32_t force_count = 0;            // fc and mom records
  int32_t force_component_count = 0;  // non-zero directions of fc; 1 for each mom
  int32_t displacement_count = 0;     // fd
  int32_t displacement_component_count = 0;
  int32_t velocity_acceleration_count = 0;  // fv, fvv, acc, vacc
  int32_t temperature_curve_count = 0;      // ft
  int32_t thermal_count = 0;                // tm
  int32_t electrostatic_count = 0;          // v
  std::array<int32_t, stone_wall_plane_count> stone_wall_node_counts{};  // plane 1 to 20
  int32_t local_constraint_count = 0;       // lb
};

// model_condition_flags: set by the part-phase velocity, temperature and
// profile commands and by the merge-phase nodal command.
struct model_condition_flags {
  int32_t initial_velocity = 0;     // ve
  int32_t nodal_temperature = 0;    // te
  int32_t temperature_profile = 0;  // tepro
};

// Adds a newly appended record to the counters: fc and fd count one and
// their non-zero directional coordinates; mom counts one force and one
// component; fv, fvv, acc, vacc share one count; ft, tm and v have their own;
// sw counts a node of its plane (1 to 20); lb a local condition.
void count_appended_load_record(load_record_counters& counters, const nodal_load_record& record);

}  // namespace hf::merge
