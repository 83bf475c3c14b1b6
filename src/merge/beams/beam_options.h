// The options of the merge-phase beam command (bm): end points, third point
// or orientation, spacing, cross-section values and release flags, read up to
// ";" with " next beam option:" into one record of the command.
#pragma once

#include <array>
#include <cstdint>

#include "run/run_context.h"

namespace hf::merge {

// beam_end_kind words 1-3 (end 1, end 2, third point).
inline constexpr int32_t end_by_node = -1;
inline constexpr int32_t end_by_point_mass = -2;
inline constexpr int32_t end_not_given = -3;
inline constexpr int32_t third_by_orientation = -4;
// 0 or more: a new point at given coordinates, the value its packed code.

enum class beam_spacing : int32_t {
  uniform = 0,
  first_size = 1,     // absolute size of the first element
  last_size = 2,      // absolute size of the last element
  ratio = 3,
  two_ratios = 4,
  distribution = 5,   // nodal distribution function
  both_sizes = 6,     // absolute sizes of the first and the last element
};

inline constexpr int beam_real_option_count = 22;
inline constexpr int beam_integer_option_count = 20;

// Real options, by word (from 1): 1-3 r, s, t offsets at end 1; 4-6 at end 2;
// 7 longitudinal displacement; 8-10 orientation vector; 11 orientation angle;
// 12, 13 s thicknesses; 14, 15 t thicknesses; 16, 17 first and last warpage
// node; 18 area; 19 shear area; 20-22 Iss, Itt, Irr. Undefined:
// run::undefined_real.
// Integer options: 1-6 release flags of end 1 (dr ds dt rr rs rt), 7-12 of
// end 2, 13-18 of the interior ends, 19 geometry option, 20 no interpolation.
struct beam_command_data {
  std::array<int32_t, 4> end_kind{end_not_given, end_not_given, end_not_given, 0};  // word 4: interior code
  std::array<float, 3> x{}, y{}, z{};
  std::array<int32_t, 3> point{};  // node or point-mass number of points 1-3
  int32_t material = 1;
  int32_t section = 0;
  int32_t beam_count = 1;
  int32_t curve = 0;
  beam_spacing spacing = beam_spacing::uniform;
  float spacing_first = 0.0f;
  float spacing_second = 0.0f;
  std::array<float, beam_real_option_count> reals{};
  std::array<int32_t, beam_integer_option_count> integers{};
  beam_command_data() { reals.fill(run::undefined_real); }
};

// read_beam_options: 0 when the options ended with ";" and both ends are
// given; 1 when the command is dropped (an error reported as an input error,
// or the input ended). Any number of beams is accepted here.
[[nodiscard]] int read_beam_options(run::run_context& rc, beam_command_data& data);

// read_beam_constraint_flags: dx, dy, dz, rx, ry, rz up to ";" packed into
// code; an unknown word is reported and reading goes on. 0, or 1 when the
// input ended.
[[nodiscard]] int read_beam_constraint_flags(run::command_io& io, int32_t& code);

}  // namespace hf::merge
