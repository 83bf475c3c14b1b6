// LS-DYNA3D material types 22 (fibre composite with damage) and 23 (thermal
// orthotropic elastic laminate). Both take the material axes and a list of
// layer angles, appended to ws_slot::material_extra as one record whose
// place goes to property word 101. Type 23 takes thirteen properties as
// columns of up to 48 temperature points in the material's lamina block.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "run/input/list_readers.h"
#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

constexpr int laminate_angle_capacity_23 = 48;
constexpr int lamina_point_count_word = 21;  // type 23: the largest column count

// Appends one record of the values to ws_slot::material_extra in the layout
// of the chain, an empty record (count 0) included, and returns the record's
// place: the chain's length before the append. 0 when the work space ran out.
int32_t append_angle_record(run::work_space& ws, std::span<const float> angles) {
  const int32_t place = std::max(ws.get_ws_array_length(run::ws_slot::material_extra), 1);
  return run::append_material_record(ws, angles) ? place : 0;
}

constexpr auto composite_damage_rows = joined(fiber_composite_moduli, fiber_composite_axes_and_strengths);

constexpr preset laminate_presets[] = {preset_real(run::material_extra_position_word, -1.0f)};

constexpr parameter_table composite_damage_table = {
    .heading = "material type # 22 (Fiber Composite with Damage)",
    .rule = keyword_rule::shared_keyword,
    .headings = heading_table::material,
    .presets = laminate_presets,
    .rows = composite_damage_rows,
};

// ea | eb | ... | t  v1 v2 ... ;
//
// Column k (the row's first word) of the material's lamina block: words
// start + 48 (k - 1) + 1 on of ws_slot::lamina_blocks, one a temperature
// point; points beyond the count keep their content. A list that does not
// end with ";" keeps the values read and ends the reader. Word 21 keeps the
// largest count it has seen; a count that differs from the running count
// warns, and a short one warns of that first.
row_outcome read_lamina_column(material_reader_context& ctx, const parameter_row& row, reader_state& state) {
  std::array<float, lamina_list_points> points{};
  int32_t count = 0;
  const int status = run::read_list(ctx.rc.io, row.lists[0].name, points, count);

  store_lamina_points(ctx, row.lists[0].first_word, points, count);
  if (status != run::list_ok) return row_outcome::end_reader;

  run::material_record_view record = material_record(ctx);
  record.set_real(lamina_point_count_word,
                  std::max(record.real(lamina_point_count_word), static_cast<float>(count)));
  if (state.running_count > 0 && count != state.running_count) {
    if (count < 2) warn_curve_too_short(ctx);
    warn_curves_differ(ctx);
  }
  state.running_count = std::max(state.running_count, count);
  return row_outcome::next_keyword;
}

// List names are shown without their colon, but for "temperature:".
constexpr auto lsdyna_thermal_laminate_rows = thermal_laminate_rows(0, laminate_angle_capacity_23, read_lamina_column);

constexpr parameter_table thermal_laminate_table = {
    .heading = "material type # 23 (Thermal Orthotropic Elastic Laminate)",
    .rule = keyword_rule::shared_keyword,
    .headings = heading_table::material,
    .presets = laminate_presets,
    .rows = lsdyna_thermal_laminate_rows,
    .reserves_lamina_block = true,
};

constexpr material_type_entry laminate_entries[] = {{22, &composite_damage_table}, {23, &thermal_laminate_table}};

}  // namespace

// beta  a1 a2 ... ;
//
// The layer angles (up to the row's capacity) become a record of
// ws_slot::material_extra, and word 101 its place. A list that does not end
// with ";" ends the reader with nothing appended.
row_outcome read_laminate_angles(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  std::array<float, max_laminate_angles> angles{};
  const std::size_t capacity = std::min(static_cast<std::size_t>(std::max<int>(row.lists[0].capacity, 0)), angles.size());
  const std::span<float> buffer(angles.data(), capacity);
  int32_t count = 0;
  if (run::read_list(ctx.rc.io, row.lists[0].name, buffer, count) != run::list_ok) return row_outcome::end_reader;
  const int32_t place = append_angle_record(ctx.rc.ws, buffer.first(static_cast<std::size_t>(count)));
  if (place == 0) return row_outcome::end_reader;
  material_record(ctx).set_real(run::material_extra_position_word, static_cast<float>(place));
  return row_outcome::next_keyword;
}

std::span<const material_type_entry> lsdyna_laminate_types() { return laminate_entries; }

}  // namespace hf::solver
