// LS-DYNA3D material types 22 (fibre composite with damage) and 23 (thermal
// orthotropic elastic laminate). Both take the material axes and a list of
// layer angles, appended to ws_slot::material_extra as one record whose
// place goes to property word 101. Type 23 takes thirteen properties as
// columns of up to 48 temperature points in the material's lamina block.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <span>

#include "run/input/list_readers.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

constexpr int laminate_angle_capacity_22 = 400;
constexpr int laminate_angle_capacity_23 = 48;
constexpr int lamina_column_points = 48;
constexpr int lamina_point_count_word = 21;  // type 23: the largest column count

// Appends one record of the values to ws_slot::material_extra in the layout
// of the chain, an empty record (count 0) included, and returns the record's
// place: the chain's length before the append. 0 when the work space ran out.
int32_t append_angle_record(run::work_space& ws, std::span<const float> angles) {
  const int32_t place = std::max(ws.get_ws_array_length(run::ws_slot::material_extra), 1);
  return run::append_material_record(ws, angles) ? place : 0;
}

constexpr parameter_row composite_damage_rows[] = {
    value("ea", " Ea-longitudinal direction:", 21),
    value("eb", " Eb-transverse direction:", 22),
    value("ec", " Ec-normal direction:", 23),
    value("k", " bulk modulus of failed material:", 24),
    value("prba", " prba:", 29),
    value("prca", " prca:", 30),
    value("prcb", " prcb:", 31),
    value("gab", " Gab:", 37),
    value("gbc", " Gbc:", 38),
    value("gca", " Gca:", 39),
    value("aopt", " material axes option:", 45),
    value("axes", " Material axes change:", 46),
    value("xp", " xp:", 53),
    value("yp", " yp:", 54),
    value("zp", " zp:", 55),
    value("ax", " ax:", 53),
    value("ay", " ay:", 54),
    value("az", " az:", 55),
    value("vx", " vx:", 53),
    value("vy", " vy:", 54),
    value("vz", " vz:", 55),
    value("dx", " dx:", 61),
    value("dy", " dy:", 62),
    value("dz", " dz:", 63),
    value("sc", " Shear strength on a-b plane:", 64),
    value("xt", " Longitudinal tensile strength along a-axis:", 65),
    value("yt", " Longitudinal tensile strength along b-axis:", 66),
    value("yc", " Transverse compressive strength:", 67),
    value("alpha", " Nonlinear shear stress parameter:", 68),
    laminate_angles(laminate_angle_capacity_22),
};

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
  std::array<float, lamina_column_points> points{};
  int32_t count = 0;
  const int status = run::read_list(ctx.rc.io, row.lists[0].name, points, count);

  const int64_t first = int64_t{ctx.lamina_block_start} + int64_t{lamina_column_points} * (row.lists[0].first_word - 1);
  const std::span<int32_t> block = ctx.rc.ws.array(run::ws_slot::lamina_blocks);
  for (int32_t i = 0; i < count; ++i) {
    const int64_t at = first + i;  // from 0
    if (at >= 0 && at < static_cast<int64_t>(block.size())) {
      block[static_cast<std::size_t>(at)] = std::bit_cast<int32_t>(points[static_cast<std::size_t>(i)]);
    }
  }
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
constexpr parameter_row lamina_column(std::string_view keyword, std::string_view name, int column) {
  parameter_row r = handled(keyword, read_lamina_column);
  r.lists[0] = {name, static_cast<int16_t>(column), lamina_column_points};
  return r;
}

constexpr parameter_row thermal_laminate_rows[] = {
    lamina_column("ea", "ea", 1),
    lamina_column("eb", "eb", 2),
    lamina_column("ec", "ec", 3),
    lamina_column("vba", "vba", 4),
    lamina_column("vca", "vca", 5),
    lamina_column("vcb", "vcb", 6),
    lamina_column("aa", "aa", 7),
    lamina_column("ab", "ab", 8),
    lamina_column("ac", "ac", 9),
    lamina_column("gab", "gab", 10),
    lamina_column("gbc", "gbc", 11),
    lamina_column("gca", "gca", 12),
    lamina_column("t", "temperature:", 13),
    value("aopt", " material axes option:", 45),
    value("xp", " xp:", 53),
    value("yp", " yp:", 54),
    value("zp", " zp:", 55),
    value(keyword_set("a1", "ax"), " a1:", 53),
    value(keyword_set("a2", "ay"), " a2:", 54),
    value(keyword_set("a3", "az"), " a3:", 55),
    value(keyword_set("v1", "vx"), " v1:", 53),
    value(keyword_set("v2", "vy"), " v2:", 54),
    value(keyword_set("v3", "vz"), " v3:", 55),
    value(keyword_set("d1", "dx"), " d1:", 61),
    value(keyword_set("d2", "dy"), " d2:", 62),
    value(keyword_set("d3", "dz"), " d3:", 63),
    laminate_angles(laminate_angle_capacity_23),
};

constexpr parameter_table thermal_laminate_table = {
    .heading = "material type # 23 (Thermal Orthotropic Elastic Laminate)",
    .rule = keyword_rule::shared_keyword,
    .headings = heading_table::material,
    .presets = laminate_presets,
    .rows = thermal_laminate_rows,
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
  std::array<float, laminate_angle_capacity_22> angles{};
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
