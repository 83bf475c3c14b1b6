// The NASTRAN material command: "nastmats" defines NASTRAN material n of a
// card type (MAT1, 2, 3, 4, 5, 8, 9, 10) with its fields, its element
// property and its plies, by keyword up to ";" or "endmat".
//
// The record of n is the first whose header word 6 is n and word 7 a type
// from 1 to 10; a new number takes a new record at the table's end. The
// same number and type continue the earlier definition; another type starts
// the record afresh (type 10 keeps words 1-20).
//   header 6  n      header 7  the type
//   words 1-9   material coordinate points A, B, C of "mcsid" (types 1, 2)
//   words 21-50 the card's fields in card order (tables below)
//   words 100-131 the element property (nastran_property_options.cpp)
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "solver/material_readers.h"
#include "solver/nastran/nastran_material_state.h"

namespace hf::solver {
namespace {

// The user's number and the record's place in the table are separate: ctx.record is the place and
// this header word holds the number, so material 500 may well sit in record 3.
constexpr int nastran_number_word = 6;  // of the material header
// Bounds the search only. Types 6 and 7 lie inside it but have no rows, so a command naming them
// is refused by nastran_type_rows.
constexpr int nastran_highest_type = 10;

// mcsid  transformation ;   A = T, B = T + s row 3 of R, C = T + s row 1.
property_outcome read_nastran_coordinate_points(property_context& base, const property_row&) {
  // The cast holds because read_nastran_type runs these rows with its own
  // nastran_material_context.
  nastran_material_context& ctx = static_cast<nastran_material_context&>(base);
  std::array<float, 9> r{};
  std::array<float, 3> t{};
  // Nothing has been written yet, so a refused transformation leaves words 1-9 as they were; the
  // refusal then ends the command with the illegal-option flag set.
  if (!read_nastran_transformation(ctx, r, t)) return property_outcome::refused;
  const float length_squared = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
  // The offset from A grows with the length of T, so that B and C don't round back onto A in float
  // when T is large, and is never below 1, so they stay distinct when T is zero. With T = (3, 4,
  // 0) and R the identity, s = 5, B = (3, 4, 5) and C = (8, 4, 0).
  const float s = length_squared > 1.0f ? std::sqrt(length_squared) : 1.0f;
  for (int j = 0; j < 3; ++j) {
    const auto k = static_cast<std::size_t>(j);
    set_record_real(ctx, 1 + j, t[k]);
    // R is stored column by column, so row 3 is at entries 2, 5, 8 and row 1 at 0, 3, 6.
    set_record_real(ctx, 4 + j, t[k] + s * r[3 * k + 2]);
    set_record_real(ctx, 7 + j, t[k] + s * r[3 * k]);
  }
  return property_outcome::done;
}

template <std::size_t n>
using nm_prompts = std::array<std::string_view, n>;
template <std::size_t n>
using nm_words = std::array<int16_t, n>;


// Accepts -1.0 itself but not 0.5. Only nu of MAT1 carries this check; the ratios of MAT3 and MAT8
// are directional, where values outside this range can be valid, and are stored without it.
constexpr property_check nastran_poisson_check = checked_value(
    value_test::half_open_poisson, " error - Poisson's ratio ", test_failure::undefine, value_shown::scaled,
    " must be from", "         -1.0 to 0.5 excluding 0.5");
constexpr property_check nastran_positive(std::string_view head, value_shown shown = value_shown::scaled) {
  return checked_value(value_test::above_zero, head, test_failure::undefine, shown, " must be positive");
}

// Entry k holds k + 1, which lets a row refer to a run of record words as a span into this one
// static table. It ends at word 60; a card field beyond that needs a longer table first.
constexpr std::array<int16_t, 60> nastran_word_numbers = [] {
  std::array<int16_t, 60> w{};
  for (std::size_t k = 0; k < w.size(); ++k) w[k] = static_cast<int16_t>(k + 1);
  return w;
}();
// Words first to first + n - 1.
constexpr std::span<const int16_t> nastran_words(int first, int n = 1) {
  // The first word counts from 1 and the subspan from 0: nastran_words(43, 6) takes entries 42-47,
  // which hold the words 43-48.
  return std::span<const int16_t>(nastran_word_numbers).subspan(static_cast<std::size_t>(first - 1),
                                                                 static_cast<std::size_t>(n));
}

// The prompts are named constants at namespace scope because nastran_value receives them as a
// span, which does not own what it points to.
constexpr nm_prompts<1> nm_youngs{" Young's modulus:"}, nm_shear{" Shear modulus:"}, nm_poisson{" Poisson's ratio:"};
constexpr nm_prompts<1> nm_density{" Mass density:"}, nm_expansion{" Thermal expansion coefficient:"};
constexpr nm_prompts<1> nm_reference{" Reference temperature:"}, nm_damping_1{" Damping Coefficient:"};
constexpr nm_prompts<1> nm_damping{" Damping coefficient:"};
constexpr nm_prompts<1> nm_tension{" Stress limit for tension:"}, nm_compression{" Stress limit for compression:"};
constexpr nm_prompts<1> nm_shear_limit{" Stress limit for shear:"};
// Upper triangle of a symmetric 3 x 3 matrix, row by row. The order here is also the storage
// order: g11 goes to word 21, g22 to 24 and g33 to 26.
constexpr nm_prompts<6> nm_matrix_g{" Matrix element g11:", " Matrix element g12:", " Matrix element g13:",
                                    " Matrix element g22:", " Matrix element g23:", " Matrix element g33:"};
constexpr nm_prompts<1> nm_a1{" Thermal Expansion coefficient a1:"}, nm_a2{" Thermal Expansion coefficient a2:"};
constexpr nm_prompts<1> nm_a12{" Thermal Expansion coefficient a12:"};
constexpr nm_prompts<1> nm_ex{" Young's modulus in the x-direction:"}, nm_etheta{" Young's modulus in the theta-direction:"};
constexpr nm_prompts<1> nm_ez{" Young's modulus in the z-direction:"};
constexpr nm_prompts<1> nm_nux{" Poisson's ratio in the x-direction:"}, nm_nutheta{" Poisson's ratio in the theta-direction:"};
constexpr nm_prompts<1> nm_nuz{" Poisson's ratio in the z-direction:"};
constexpr nm_prompts<1> nm_ax{" Thermal expansion ax:"}, nm_atheta{" Thermal expansion atheta:"};
constexpr nm_prompts<1> nm_az{" Thermal expansion az:"};
constexpr nm_prompts<1> nm_conductivity{" Thermal conductivity:"}, nm_capacity{" Thermal capacity:"};
constexpr nm_prompts<1> nm_kxx{" Thermal conductivity KXX:"}, nm_kxy{" Thermal conductivity KXY:"};
constexpr nm_prompts<1> nm_kxz{" Thermal conductivity KXZ:"}, nm_kyy{" Thermal conductivity KYY:"};
constexpr nm_prompts<1> nm_kyz{" Thermal conductivity KYZ:"}, nm_kzz{" Thermal conductivity KZZ:"};
constexpr nm_prompts<1> nm_e1{" Longitudinal modulus of elasticity:"}, nm_e2{" Lateral modulus of elasticity:"};
constexpr nm_prompts<1> nm_g12{" Inplane shear modulus:"}, nm_g1z{" 1-Z plane transverse shear modulus:"};
constexpr nm_prompts<1> nm_g2z{" 2-Z plane transverse shear modulus:"};
constexpr nm_prompts<1> nm_a1_8{" Thermal expansion coefficient in 1-direction:"};
constexpr nm_prompts<1> nm_a2_8{" Thermal expansion coefficient in 2-direction:"};
constexpr nm_prompts<1> nm_xt{" Allowable longitudinal stresses in tension:"};
constexpr nm_prompts<1> nm_xc{" Allowable longitudinal stresses in compression:"};
constexpr nm_prompts<1> nm_yt{" Allowable lateral stresses in tension:"};
constexpr nm_prompts<1> nm_yc{" Allowable lateral stresses in compression:"};
constexpr nm_prompts<1> nm_s{" Allowable inplane shear stress:"}, nm_f12{" Tensor interaction term:"};
// Upper triangle of a symmetric 6 x 6 matrix, row by row, 21 values. From word 21 on, G16 is word
// 26, G22 word 27 and G66 word 41, so the density follows at 42. Reordering the prompts would move
// the stored values.
constexpr nm_prompts<21> nm_matrix_9{" G11:", " G12:", " G13:", " G14:", " G15:", " G16:", " G22:",
                                     " G23:", " G24:", " G25:", " G26:", " G33:", " G34:", " G35:",
                                     " G36:", " G44:", " G45:", " G46:", " G55:", " G56:", " G66:"};
constexpr nm_prompts<6> nm_expansion_9{" Thermal expansion coefficient A1:", " Thermal expansion coefficient A2:",
                                       " Thermal expansion coefficient A3:", " Thermal expansion coefficient A4:",
                                       " Thermal expansion coefficient A5:", " Thermal expansion coefficient A6:"};
constexpr nm_prompts<1> nm_bulk{" Bulk Modulus:"}, nm_density_10{" Mass Density:"}, nm_sound{" Sound Speed:"};

// The number of prompts sets how many consecutive words the row fills from w on. Adding a prompt
// therefore widens the row, and the words of the next row must move to make way.
constexpr property_row nastran_value(std::string_view keyword, std::span<const std::string_view> prompts, int w) {
  return property_values(keyword, prompts, nastran_words(w, static_cast<int>(prompts.size())));
}

// Word numbers belong to a type, not to a keyword: rho is word 24 here, 27 in MAT2 and 42 in MAT9,
// and ss is a stress limit here but the sound speed in MAT10. Whoever reads a record must look at
// its type first.
constexpr std::array nastran_mat1_rows = {
    nastran_value("e", nm_youngs, 21),        nastran_value("g", nm_shear, 22),
    nastran_value("nu", nm_poisson, 23).tested(nastran_poisson_check),
    nastran_value("rho", nm_density, 24),     nastran_value("a", nm_expansion, 25),
    nastran_value("tref", nm_reference, 26),  nastran_value("ge", nm_damping_1, 27),
    nastran_value("st", nm_tension, 28),      nastran_value("sc", nm_compression, 29),
    nastran_value("ss", nm_shear_limit, 30),  property_handled("mcsid", read_nastran_coordinate_points),
};
constexpr std::array nastran_mat2_rows = {
    nastran_value("g", nm_matrix_g, 21),      nastran_value("rho", nm_density, 27),
    nastran_value("a1", nm_a1, 28),           nastran_value("a2", nm_a2, 29),
    nastran_value("a12", nm_a12, 30),         nastran_value("tref", nm_reference, 31),
    nastran_value("ge", nm_damping, 32),      nastran_value("st", nm_tension, 33),
    nastran_value("sc", nm_compression, 34),  nastran_value("ss", nm_shear_limit, 35),
    property_handled("mcsid", read_nastran_coordinate_points),
};
constexpr property_check nastran_young_positive = nastran_positive(" error - Young's modulus ", value_shown::fraction);
// Words 28 and 29 have no keyword, so they keep the undefined_real that prepare_nastran_record
// gave them.
constexpr std::array nastran_mat3_rows = {
    nastran_value("ex", nm_ex, 21).tested(nastran_young_positive),
    nastran_value("etheta", nm_etheta, 22).tested(nastran_young_positive),
    nastran_value("ez", nm_ez, 23).tested(nastran_young_positive),
    nastran_value("nuxtheta", nm_nux, 24),    nastran_value("nuthetaz", nm_nutheta, 25),
    nastran_value("nuzx", nm_nuz, 26),        nastran_value("rho", nm_density, 27),
    nastran_value("gzx", nm_shear, 30)
        .tested(checked_value(value_test::not_negative, " error - Shear modulus ", test_failure::undefine,
                              value_shown::fraction, " must be positive")),
    nastran_value("ax", nm_ax, 31),           nastran_value("atheta", nm_atheta, 32),
    nastran_value("az", nm_az, 33),           nastran_value("tref", nm_reference, 34),
    nastran_value("ge", nm_damping, 35),
};
constexpr std::array nastran_mat4_rows = {
    nastran_value("k", nm_conductivity, 21), nastran_value("cp", nm_capacity, 22),
};
// The six conductivities are again an upper triangle row by row, KXX in word 21 to KZZ in word 26.
constexpr std::array nastran_mat5_rows = {
    nastran_value("kxx", nm_kxx, 21), nastran_value("kxy", nm_kxy, 22), nastran_value("kxz", nm_kxz, 23),
    nastran_value("kyy", nm_kyy, 24), nastran_value("kyz", nm_kyz, 25), nastran_value("kzz", nm_kzz, 26),
    nastran_value("cp", nm_capacity, 27)
        .tested(checked_value(value_test::not_negative, " error - Thermal capacity ", test_failure::undefine,
                              value_shown::scaled, " must be non-negative")),
};
constexpr property_check nastran_modulus_not_zero = checked_value(
    value_test::not_zero, " error - Modulus of elasticity ", test_failure::undefine, value_shown::scaled, " cannot be zero");
constexpr property_check nastran_transverse_positive = nastran_positive(" error - Transverse shear modulus ");
constexpr property_check nastran_longitudinal_positive = nastran_positive(" error - Longitudinal stress ");
constexpr property_check nastran_lateral_positive = nastran_positive(" error - Lateral stress ");
// The strn row stores a fixed 1.0 in word 38. Without that keyword the word stays undefined_real,
// not 0, so a reader must not test it against 0 for "not given".
constexpr std::array nastran_mat8_rows = {
    nastran_value("e1", nm_e1, 21).tested(nastran_modulus_not_zero),
    nastran_value("e2", nm_e2, 22).tested(nastran_modulus_not_zero),
    nastran_value("v12", nm_poisson, 23),
    nastran_value("g12", nm_g12, 24).tested(nastran_transverse_positive),
    nastran_value("g1z", nm_g1z, 25).tested(nastran_transverse_positive),
    nastran_value("g2z", nm_g2z, 26).tested(nastran_transverse_positive),
    nastran_value("rho", nm_density, 27),
    nastran_value("a1", nm_a1_8, 28),
    nastran_value("a2", nm_a2_8, 29),
    nastran_value("tref", nm_reference, 30),
    nastran_value("xt", nm_xt, 31).tested(nastran_longitudinal_positive),
    nastran_value("xc", nm_xc, 32).tested(nastran_longitudinal_positive),
    nastran_value("yt", nm_yt, 33).tested(nastran_lateral_positive),
    nastran_value("yc", nm_yc, 34).tested(nastran_lateral_positive),
    nastran_value("s", nm_s, 35).tested(nastran_positive(" error - Inplane shear stress ")),
    nastran_value("ge", nm_damping, 36),
    nastran_value("f12", nm_f12, 37),
    property_constant("strn", 38, 1.0f),
};
constexpr std::array nastran_mat9_rows = {
    nastran_value("matrix", nm_matrix_9, 21), nastran_value("rho", nm_density, 42),
    nastran_value("a", nm_expansion_9, 43),   nastran_value("tref", nm_reference, 49),
    nastran_value("ge", nm_damping_1, 50),
};
constexpr std::array nastran_mat10_rows = {
    nastran_value("bulk", nm_bulk, 21), nastran_value("rho", nm_density_10, 22), nastran_value("ss", nm_sound, 23),
};

// The rows of type t; empty for a type that does not exist.
std::span<const property_row> nastran_type_rows(int32_t t) {
  // Each table has at least one row, so an empty span can only mean an unsupported type;
  // read_nastran_material relies on that for its check.
  switch (t) {
    case 1: return nastran_mat1_rows;
    case 2: return nastran_mat2_rows;
    case 3: return nastran_mat3_rows;
    case 4: return nastran_mat4_rows;
    case 5: return nastran_mat5_rows;
    case 8: return nastran_mat8_rows;
    case 9: return nastran_mat9_rows;
    case 10: return nastran_mat10_rows;
    default: return {};
  }
}

// The record of NASTRAN material n among those the tables hold; 0 when none.
int32_t find_nastran_record(run::run_context& rc, int32_t n) {
  // Both limits apply: the count may not run past the headers really held, and the division drops
  // an incomplete last record. The smaller is taken in 64 bits before it is narrowed.
  const int64_t records = rc.ws.get_ws_array_length(run::ws_slot::material_headers) / run::material_header_words;
  const int32_t last = static_cast<int32_t>(std::min<int64_t>(rc.counts.highest_material, records));
  // Records count from 1, which leaves 0 free to mean "none". The first match wins, so a later
  // record with the same number would not be reached.
  for (int32_t r = 1; r <= last; ++r) {
    const run::material_record_view record(rc.ws, r);
    const int32_t type = record.header(run::material_type_word);
    if (record.header(nastran_number_word) == n && type >= 1 && type <= nastran_highest_type) return r;
  }
  return 0;
}

// Starts the record for n of the type unless it already holds them.
void prepare_nastran_record(nastran_material_context& ctx, int32_t type) {
  run::material_record_view record(ctx.rc.ws, ctx.record);
  // Number and type must both match. The record is then left untouched, so a second command can
  // change a few fields and keep the rest, element property and ply start included.
  if (record.header(nastran_number_word) == ctx.material_number && record.header(run::material_type_word) == type) {
    return;
  }
  // Unset fields must be recognisable, so they get undefined_real and not 0. Type 10 starts at
  // word 21 and so keeps words 1-20.
  for (int w = type == 10 ? 21 : 1; w <= run::material_property_words; ++w) record.set_real(w, run::undefined_real);
  for (int w = 1; w <= run::material_header_words; ++w) {
    // The display word is the one header word that survives a change of type.
    if (w != run::material_display_word) record.set_header(w, 0);
  }
  // Number and type go in after the loop above, which would otherwise clear them.
  record.set_header(nastran_number_word, ctx.material_number);
  record.set_header(run::material_type_word, type);
  // Types 9 and 10 start as psolid (kind 1), which a later property keyword can replace; for the
  // other types the kind stays undefined until one is given.
  if (type == 9 || type == 10) record.set_real(100, 1.0f);
}

// Reads keywords until an end mark, a failed read or an illegal option. The last keyword goes back
// through word, because finish_nastran_material names it in its error message.
void read_nastran_type(nastran_material_context& ctx, int32_t type, std::string& word) {
  run::run_context& rc = ctx.rc;
  ctx.illegal_option_flag = 0;
  prepare_nastran_record(ctx, type);
  const std::span<const property_row> rows = nastran_type_rows(type);
  while (!rc.io.run_ended) {
    if (run::read_keyword(rc.io, " parameter or ; :", word) != 0) return;
    if (run::keyword_is(word, ";") || run::keyword_is(word, "endmat")) return;
    // The card's own fields are looked up first; only a keyword not found there goes on to the
    // property and ply options shared by all types.
    if (const property_row* row = find_property_row(rows, word)) {
      const property_outcome outcome = run_property_row(ctx, *row);
      // An abandoned value ends the command without the flag and so without the illegal-option
      // message; a refused one sets the flag and is reported.
      if (outcome == property_outcome::abandoned) return;
      if (outcome == property_outcome::refused) {
        ctx.illegal_option_flag = 1;
        return;
      }
      continue;
    }
    read_nastran_property_option(ctx, word);
    // Only 1 ends the loop. A ply list's status of 2 or 3 lets reading go on and stays in the flag
    // until the next property option resets it.
    if (ctx.illegal_option_flag == 1) return;
  }
}

// The steps after the type's reader: the membrane material, the illegal
// option, the ply warning and the ply block.
void finish_nastran_material(nastran_material_context& ctx, const std::string& word) {
  run::run_context& rc = ctx.rc;
  const float kind = record_real(ctx, 100);
  // For pshell and pcomp this replaces whatever mid1 or mapp put in word 116. The kind may also
  // come from an earlier command, since a continued record keeps word 100.
  if (kind == 2.0f || kind == 5.0f) set_record_real(ctx, 116, static_cast<float>(ctx.material_number));
  // Tests for any value but 0, so a ply list status of 2 or 3 left in the flag is reported as well
  // as 1.
  if (ctx.illegal_option_flag != 0) {
    run::report_input_error(rc.io, " error - " + run::pad_right(word, run::keyword_length) +
                                       " is an illegal NASTRAN material option");
  }
  const nastran_ply_lists& p = ctx.plies;
  // Only a warning, because nastran_ply_block evens out the lists: materials 1, 2 with angle 45
  // and thickness 0.1 give 1, 45, 0.1, 0 and 2, 45, 0.1, 0. The output flags are optional and not
  // compared.
  if (!rc.io.run_ended && (p.material_count != p.angle_count || p.angle_count != p.thickness_count)) {
    run::write_message(rc.io, " warning - number of ply materials, angles, and thicknesses differ");
  }
  const std::vector<float> block = nastran_ply_block(p);
  // Without a ply list word 117 is left alone, so a continued material keeps the plies of its
  // earlier command.
  if (block.empty()) return;
  // The length must be taken before the append changes it. It is the offset from 0 at which the
  // block begins: with 40 words already held, the start is 40.
  const int32_t start = static_cast<int32_t>(rc.ws.get_ws_array_length(run::ws_slot::material_extra));
  // Word 117 is set only after the block is stored, so a failed append never leaves it pointing at
  // plies that are not there.
  if (!run::append_material_record(rc.ws, block)) return;
  set_record_real(ctx, 117, static_cast<float>(start));
}

}  // namespace

// nastmats  n  type  keywords ... ;
bool read_nastran_material(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  // False tells the caller that the keyword belongs to another command. Every later return is
  // true, refused input included, because the command has then been consumed.
  if (!run::keyword_is(keyword, "nastmats")) return false;
  float real = 0;
  int32_t n = 0;
  if (run::read_number(rc.io, " material number:", real, n) != 0) return true;
  if (n < 1) {
    run::report_input_error(rc.io, " error - material number " + run::format_integer(n, 8) + " must be positive");
    return true;
  }
  int32_t r = find_nastran_record(rc, n);
  if (r == 0) {
    r = rc.counts.highest_material + 1;
    if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, r)) return true;
  }
  int32_t type = 0;
  if (run::read_number(rc.io, " material type:", real, type) != 0) return true;
  // Comes before prepare_nastran_record, so a mistyped type such as 6 cannot wipe the fields of a
  // material already defined.
  if (nastran_type_rows(type).empty()) {
    run::report_input_error(rc.io, " error - material type " + run::format_integer(type, 8) + " not supported");
    return true;
  }
  // The four ply lists hold 1600 entries of 4 bytes, about 6.4 KB, kept on the heap for the length
  // of this call. The services are borrowed from options by pointer.
  auto ctx = std::make_unique<nastran_material_context>(
      nastran_material_context{{rc, r, &options.services}, n, 0, nastran_ply_lists{}});
  // An angle of 0 is a valid entry, so places not filled hold undefined_real instead. Material
  // numbers and output flags keep their initial 0.
  ctx->plies.angles.fill(run::undefined_real);
  ctx->plies.thicknesses.fill(run::undefined_real);
  std::string word(run::keyword_length, ' ');
  read_nastran_type(*ctx, type, word);
  // Runs however the reader ended, even after an abandoned value, so ply lists read up to that
  // point are still stored.
  finish_nastran_material(*ctx, word);
  return true;
}

}  // namespace hf::solver
