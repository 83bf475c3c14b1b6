// The TOPAZ3D material command: "tz3dmats" (thermal, solver code 12) and
// "es3dmats" (electrostatic, code 14) define a material by number and type,
// then the type's parameters by keyword up to ";". "mat" starts a definition
// too. Nothing is cleared first: a word not given keeps what it held.
//
// Words written (property words REAL, header words INTEGER):
//   header 7   the type as read        header 6   thermal generation curve (tgc)
//   4          density (ro); electrostatic: volume charge density
//   7          temperature at latent heat (tlha); electrostatic: permittivity (e)
//   8          latent heat (lh)        9          generation multiplier (tgm)
//   45         material axis option    53-55      xp yp zp / a1 a2 a3 (shared)
//   61-63      d1 d2 d3
//   types 1, 2: 121 capacity (cp), 122 conductivity k or k1, 123-124 k2, k3
//   types 3, 4: lists of up to 8: 121-128 temperatures, 129-136 capacities,
//               137-144 k (type 3) or k1, 145-152 k2, 153-160 k3 (type 4)
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "solver/material_readers.h"
#include "solver/output_format.h"
#include "solver/parameters/property_rows.h"

namespace hf::solver {
namespace {

constexpr int topaz3d_curve_word = 6;             // of the material header
constexpr int32_t topaz3d_curve_test_limit = 1000;

// tgc  n: the curve |n| must exist when 0 < |n| <= 1000 (a warning only);
// n is stored, sign kept, in every case.
property_outcome read_topaz3d_generation_curve(property_context& ctx, const property_row&) {
  float real = 0;
  int32_t n = 0;
  if (run::read_number(ctx.rc.io, " thermal generation curve:", real, n) != 0) return property_outcome::done;
  const int32_t magnitude = n < 0 ? -n : n;
  if (n != 0 && magnitude <= topaz3d_curve_test_limit) {
    const option_services* s = ctx.services;
    const int32_t highest = s != nullptr && s->load_curve_count ? s->load_curve_count() : 0;
    const bool empty = s == nullptr || !s->load_curve_is_empty || s->load_curve_is_empty(magnitude);
    if (magnitude > highest || empty) {
      run::write_message(ctx.rc.io, " warning - load curve " + run::format_integer(magnitude, 8) + " not defined");
    }
  }
  run::material_record_view(ctx.rc.ws, ctx.record).set_header(topaz3d_curve_word, n);
  return property_outcome::done;
}

template <std::size_t n>
using prompt_set = std::array<std::string_view, n>;
template <std::size_t n>
using word_set = std::array<int16_t, n>;

constexpr prompt_set<1> topaz3d_density{" density:"};
constexpr prompt_set<1> topaz3d_latent_temperature{" temperature at latent heat:"};
constexpr prompt_set<1> topaz3d_latent_heat{" latent heat:"};
constexpr prompt_set<1> topaz3d_multiplier{" thermal generation multiplier:"};
constexpr prompt_set<1> topaz3d_capacity{" capacity:"};
constexpr prompt_set<1> topaz3d_conductivity{" thermal conductivity:"};
constexpr prompt_set<1> topaz3d_conductivity_1{" thermal conductivity in direction 1:"};
constexpr prompt_set<1> topaz3d_conductivity_2{" thermal conductivity in direction 2:"};
constexpr prompt_set<1> topaz3d_conductivity_3{" thermal conductivity in direction 3:"};
constexpr prompt_set<1> topaz3d_axis_option{" material axis option:"};
constexpr prompt_set<1> topaz3d_xp{" xp:"}, topaz3d_yp{" yp:"}, topaz3d_zp{" zp:"};
constexpr prompt_set<1> topaz3d_a1{" a1:"}, topaz3d_a2{" a2:"}, topaz3d_a3{" a3:"};
constexpr prompt_set<1> topaz3d_d1{" d1:"}, topaz3d_d2{" d2:"}, topaz3d_d3{" d3:"};
constexpr prompt_set<1> topaz3d_charge{" Volume charge density:"};
constexpr prompt_set<1> topaz3d_permittivity{" Electric permitivity:"};

constexpr word_set<1> tz_w4{4}, tz_w7{7}, tz_w8{8}, tz_w9{9}, tz_w45{45};
constexpr word_set<1> tz_w53{53}, tz_w54{54}, tz_w55{55}, tz_w61{61}, tz_w62{62}, tz_w63{63};
constexpr word_set<1> tz_w121{121}, tz_w122{122}, tz_w123{123}, tz_w124{124};

// The keywords every thermal type has.
constexpr std::array topaz3d_thermal_rows = {
    property_values("ro", topaz3d_density, tz_w4),
    property_values("tlha", topaz3d_latent_temperature, tz_w7),
    property_values("lh", topaz3d_latent_heat, tz_w8),
    property_handled("tgc", read_topaz3d_generation_curve),
    property_values("tgm", topaz3d_multiplier, tz_w9),
};
// The material axes of the orthotropic types.
constexpr std::array topaz3d_axis_rows = {
    property_values("aopt", topaz3d_axis_option, tz_w45), property_values("xp", topaz3d_xp, tz_w53),
    property_values("yp", topaz3d_yp, tz_w54),            property_values("zp", topaz3d_zp, tz_w55),
    property_values("a1", topaz3d_a1, tz_w53),            property_values("a2", topaz3d_a2, tz_w54),
    property_values("a3", topaz3d_a3, tz_w55),            property_values("d1", topaz3d_d1, tz_w61),
    property_values("d2", topaz3d_d2, tz_w62),            property_values("d3", topaz3d_d3, tz_w63),
};

constexpr std::array topaz3d_isotropic_rows = joined_property_rows(
    topaz3d_thermal_rows, std::array{property_values("cp", topaz3d_capacity, tz_w121),
                                     property_values("k", topaz3d_conductivity, tz_w122)});
constexpr std::array topaz3d_orthotropic_rows = joined_property_rows(
    topaz3d_thermal_rows,
    std::array{property_values("cp", topaz3d_capacity, tz_w121), property_values("k1", topaz3d_conductivity_1, tz_w122),
               property_values("k2", topaz3d_conductivity_2, tz_w123),
               property_values("k3", topaz3d_conductivity_3, tz_w124)},
    topaz3d_axis_rows);
constexpr std::array topaz3d_isotropic_temperature_rows = joined_property_rows(
    topaz3d_thermal_rows,
    std::array{property_list("temp", "temperature", 121, 8), property_list("cp", "capacity", 129, 8),
               property_list("k", "thermal conductivity", 137, 8)});
constexpr std::array topaz3d_orthotropic_temperature_rows = joined_property_rows(
    topaz3d_thermal_rows,
    std::array{property_list("temp", "temperature", 121, 8), property_list("cp", "capacity", 129, 8),
               property_list("k1", "thermal conductivity in direction 1", 137, 8),
               property_list("k2", "thermal conductivity in direction 2", 145, 8),
               property_list("k3", "thermal conductivity in direction 3", 153, 8)},
    topaz3d_axis_rows);
constexpr std::array topaz3d_electrostatic_rows = {
    property_values("ro", topaz3d_charge, tz_w4),
    property_values("e", topaz3d_permittivity, tz_w7),
};

struct topaz3d_type {
  std::string_view title;  // empty: no heading
  std::span<const property_row> rows;
  std::string_view option_error;
};

constexpr std::string_view topaz_option_error = " error - illegal TOPAZ material option";
constexpr std::string_view material_option_error = " error - illegal material option";

constexpr std::array<topaz3d_type, 4> topaz3d_thermal_types = {{
    {"Material Type 1 - Isotropic", topaz3d_isotropic_rows, topaz_option_error},
    {"Material Type 2 - Orthotropic", topaz3d_orthotropic_rows, topaz_option_error},
    {"Material Type 3 - Isotropic Tempperature Dependent", topaz3d_isotropic_temperature_rows, material_option_error},
    {"Material Type 4 - Orthotropic Temperature Dependent", topaz3d_orthotropic_temperature_rows,
     material_option_error},
}};
constexpr topaz3d_type topaz3d_electrostatic_type{{}, topaz3d_electrostatic_rows, topaz_option_error};

bool is_topaz3d_end_word(const std::string& word) {
  return run::keyword_is(word, "mat") || run::keyword_is(word, "endm") || run::keyword_is(word, "endmat") ||
         run::keyword_is(word, ";");
}

void write_topaz3d_heading(run::run_context& rc, int32_t m, std::string_view title) {
  run::material_heading* heading = run::heading_of(rc.headings.material, m);
  if (heading == nullptr || title.empty()) return;
  heading->fill(' ');
  std::copy_n(title.begin(), std::min(title.size(), heading->size()), heading->begin());
}

// The type's keyword loop. A value that cannot be read is skipped; a list
// keeps what it stored.
void read_topaz3d_parameters(property_context& ctx, const topaz3d_type& type) {
  run::run_context& rc = ctx.rc;
  write_topaz3d_heading(rc, ctx.record, type.title);
  std::string word(run::keyword_length, ' ');
  while (!rc.io.run_ended) {
    if (run::read_keyword(rc.io, " parameter or ; :", word) != 0) return;
    if (is_topaz3d_end_word(word)) return;
    const property_row* row = find_property_row(type.rows, word);
    if (row == nullptr) {
      run::report_input_error(rc.io, type.option_error);
      if (!rc.io.run_ended) run::report_input_error(rc.io, material_option_error);
      return;
    }
    (void)run_property_row(ctx, *row);
  }
}

}  // namespace

// tz3dmats | es3dmats | mat   m  type  keywords ... ;
bool read_topaz3d_material(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  if (!run::keyword_is(keyword, "tz3dmats") && !run::keyword_is(keyword, "es3dmats") && !run::keyword_is(keyword, "mat")) {
    return false;
  }
  const int32_t code = rc.state.get_state_word(run::state_word::solver_code);
  float real = 0;
  int32_t m = 0;
  if (run::read_number(rc.io, " material number:", real, m) != 0) return true;
  if (m < 1) {
    run::report_input_error(rc.io, " error - material number must be positive");
    return true;
  }
  rc.counts.current_material = m;
  if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, m)) return true;
  int32_t type = 0;
  if (run::read_number(rc.io, " material type:", real, type) != 0) return true;
  run::material_record_view(rc.ws, m).set_header(run::material_type_word, type);
  property_context ctx{rc, m, &options.services};
  if (code == static_cast<int32_t>(output_format::topaz3d)) {
    if (type < 1 || type > 4) {
      run::report_input_error(rc.io, " error - illegal TOPAZ3D material type");
      return true;
    }
    read_topaz3d_parameters(ctx, topaz3d_thermal_types[static_cast<std::size_t>(type - 1)]);
    return true;
  }
  if (type != 1) {
    run::report_input_error(rc.io, " error - illegal Electrostatic TOPAZ3D material type");
    return true;
  }
  read_topaz3d_parameters(ctx, topaz3d_electrostatic_type);
  return true;
}

}  // namespace hf::solver
