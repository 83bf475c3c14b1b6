// The gravity stress initialisation ("gvst") of the DYNA3D and LS-DYNA3D
// options: the acceleration, direction and materials in the gravity stress
// block, the (mass density, depth) pairs in the load-curve point store.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "solver/options/option_tables.h"

namespace hf::solver {
namespace {

constexpr option_block gravity_block = option_block::gravity_stress;

int gravity_word(gravity_stress_word w) { return static_cast<int>(w); }

// The loading direction of an answer; 0 for none.
int32_t loading_direction(const std::string& answer) {
  constexpr std::array<std::string_view, 3> letters{"x", "y", "z"};
  constexpr std::array<std::string_view, 3> digits{"1", "2", "3"};
  for (std::size_t d = 0; d < letters.size(); ++d) {
    if (run::keyword_is(answer, letters[d]) || run::keyword_is(answer, digits[d])) return static_cast<int32_t>(d) + 1;
  }
  return 0;
}

// Appends the pairs at the spare word of ws_slot::load_curve_points; the
// store grows by their words and ends with a spare word again. The word of
// the first value, or 0 when the work space ran out.
int32_t append_gravity_pairs(run::work_space& ws, const std::vector<float>& pairs) {
  if (ws.get_ws_array_length(run::ws_slot::load_curve_points) < 1 &&
      !ws.resize_ws_array(run::ws_slot::load_curve_points, 1)) {
    return 0;
  }
  const int32_t start = ws.get_ws_array_length(run::ws_slot::load_curve_points);
  if (!ws.change_ws_array_length(run::ws_slot::load_curve_points, static_cast<int64_t>(pairs.size()))) return 0;
  const std::span<int32_t> store = ws.array(run::ws_slot::load_curve_points);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    store[static_cast<std::size_t>(start - 1) + i] = std::bit_cast<int32_t>(pairs[i]);
  }
  return start;
}

}  // namespace

void read_gravity_stress_options(option_context& ctx, const analysis_option_row&) {
  run::command_io& io = ctx.rc.io;
  analysis_option_state& o = ctx.options;
  float acceleration = 0;
  int32_t integer = 0;
  if (run::read_number(io, " gravity acceleration:", acceleration, integer) != 0) return;
  o.set_real(gravity_block, gravity_word(gravity_stress_word::acceleration), acceleration);

  std::string answer(run::keyword_length, ' ');
  if (run::read_keyword(io, " gravitational loading direction:", answer) != 0) return;
  const int32_t direction = loading_direction(answer);
  if (direction == 0) {
    report_option_error(ctx, " error - illegal load direction");
    return;
  }
  o.set_integer(gravity_block, gravity_word(gravity_stress_word::direction), direction);

  std::array<int32_t, gravity_stress_materials> materials{};
  int32_t count = 0;
  o.set_integer(gravity_block, gravity_word(gravity_stress_word::material_count), 0);
  const int list_status = run::read_number_list(io, " material number:", materials, count);
  count = std::clamp<int32_t>(count, 0, gravity_stress_materials);
  for (int32_t i = 0; i < count; ++i) {
    o.set_integer(gravity_block, gravity_word(gravity_stress_word::first_material) + i,
                  materials[static_cast<std::size_t>(i)]);
  }
  o.set_integer(gravity_block, gravity_word(gravity_stress_word::material_count), count);
  if (list_status != run::list_ok) return;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t m = materials[static_cast<std::size_t>(i)];
    if (m < 0) {
      report_option_error(ctx, " error - illegal material number");
      return;
    }
    ctx.rc.counts.highest_material = std::max(ctx.rc.counts.highest_material, m);
  }

  std::vector<float> pairs;
  if (run::read_point_pairs(io, "Mass density:", "Depth:", pairs) != run::list_ok) return;
  const int32_t start = append_gravity_pairs(ctx.rc.ws, pairs);
  if (start == 0) return;
  o.set_integer(gravity_block, gravity_word(gravity_stress_word::pair_start), start);
  o.set_integer(gravity_block, gravity_word(gravity_stress_word::pair_count), static_cast<int32_t>(pairs.size() / 2));
}

}  // namespace hf::solver
