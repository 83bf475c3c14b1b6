// The thermal and elastic families of the ABAQUS material command: thermal
// expansion, conductivity, latent and specific heat; linear elasticity in
// five forms, hyper- and hypoelasticity, porous elasticity, viscoelasticity
// and the acoustic medium. Each option describes its tables for the one
// row-table routine; the polynomial, Prony and frequency forms read their
// own rows.
#include <array>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/text/text_utilities.h"
#include "solver/abaqus/abaqus_material_tables.h"

namespace hf::solver {
namespace {

using sv = std::string_view;
// Marks a cell for which no value was given, so that it can be told from a zero the user typed.
constexpr float undefined = run::undefined_real;

// A level of anisotropy: its word, the components' prompts and the level stored.
struct anisotropy_level {
  // The components are prompted for in array order and fill the columns from 1, so their number
  // also fixes where the temperature goes: column 2, 4 or 7 for one, three or six components.
  sv word;
  std::span<const sv> components;
  // Stored in the material's level word; for aqmstr it also picks the look-ahead prompt by level -
  // 1, so the levels there must stay 1, 2 and 3.
  float level = 0;
};

constexpr sv alpha_1[] = {" alpha:"};
constexpr sv alpha_3[] = {" alpha_11:", " alpha_22:", " alpha_33:"};
constexpr sv alpha_6[] = {" alpha_11:", " alpha_22:", " alpha_33:", " alpha_12:", " alpha_13:", " alpha_23:"};
constexpr sv stress_alpha_1[] = {" alpha_st:"};
constexpr sv stress_alpha_3[] = {" alpha_st in the 1-direction:", " alpha_st in the 2-direction:",
                                 " alpha_st in the 3-direction:"};
constexpr sv stress_alpha_6[] = {" alpha_st,11 component:", " alpha_st,22 component:", " alpha_st,33 component:",
                                 " alpha_st,12 component:", " alpha_st,13 component:", " alpha_st,23 component:"};
constexpr sv conductivity_1[] = {" conductivity:"};
constexpr sv conductivity_3[] = {" k_11:", " k_22:", " k_33:"};
// The order differs from alpha_6: conductivity goes 11, 12, 22, 13, 23, 33, while expansion takes
// the three direct terms first. The order decides the stored columns, so the two lists must not be
// made alike.
constexpr sv conductivity_6[] = {" k_11:", " k_12:", " k_22:", " k_13:", " k_23:", " k_33:"};

constexpr anisotropy_level expansion_levels[] = {{"aqexis", alpha_1, 1}, {"aqexor", alpha_3, 2}, {"aqexan", alpha_6, 3}};
constexpr anisotropy_level stress_expansion_levels[] = {
    {"aqexis", stress_alpha_1, 1}, {"aqexor", stress_alpha_3, 2}, {"aqexan", stress_alpha_6, 3}};
constexpr anisotropy_level conductivity_levels[] = {
    {"aqcdis", conductivity_1, 1}, {"aqcdor", conductivity_3, 2}, {"aqcdan", conductivity_6, 3}};

// Columns set aside for a row while it is read: the components, one temperature and the field
// variables. With six components the temperature is in column 7 and eight fields fill columns 8 to
// 15.
constexpr int level_row_room = 15;

// The row words of a temperature-and-fields row: temperature in column t,
// field variables from t + 1.
struct temperature_row_words {
  std::array<abaqus_row_word, 3> words;
};
// The caller passes the number of value columns plus 1 as t. With one value, t is 2 and the field
// variables start in column 3.
constexpr temperature_row_words temperature_and_fields(int t, sv temperature_prompt, sv field_name) {
  return {{{{"aqotmp", row_word_kind::number, temperature_prompt, static_cast<int8_t>(t)},
            {"aqofv", row_word_kind::fields, field_name, static_cast<int8_t>(t + 1)},
            {";", row_word_kind::end, {}, 0}}}};
}

// The level word read into level_word; nullptr after its error.
const anisotropy_level* read_level(abaqus_material_context& ctx, std::span<const anisotropy_level> levels, bool& ok) {
  // Two failures are kept apart: ok is false when no word could be read, while ok true with a
  // nullptr result means that the word names no level. The second still needs an error message
  // from the caller.
  ok = read_abaqus_word(ctx, " Level Of Anisotrophy:", ctx.level_word);
  if (!ok) return nullptr;
  for (const anisotropy_level& l : levels) {
    if (run::keyword_is(ctx.level_word, l.word)) return &l;
  }
  return nullptr;
}

// A table of level-dependent components, temperature and field variables.
abaqus_outcome read_level_table(abaqus_material_context& ctx, std::span<const anisotropy_level> levels, int start_word,
                                int level_word, int fields_word, int rows_word, sv row_error) {
  // Records where the table will begin, so it has to be taken before the rows move the store
  // length on.
  set_abaqus_word(ctx, start_word, static_cast<float>(ctx.store_length));
  bool ok = true;
  const anisotropy_level* l = read_level(ctx, levels, ok);
  if (!ok) return abaqus_outcome::command_ends;
  if (l == nullptr) return abaqus_error(ctx, " error - illegal level of anisotrophy");
  set_abaqus_word(ctx, level_word, l->level);
  const int c = static_cast<int>(l->components.size());
  const auto row = temperature_and_fields(c + 1, " temperature:", "Field Variable Values");
  // The field room shrinks as the components grow, so that c + 1 + (14 - c) stays at the 15
  // columns of level_row_room. width_base counts the components and the temperature: 4 for three
  // components, to which the fields are added.
  const abaqus_table t{.room = level_row_room, .prefilled = true, .values = l->components,
                       .row_prompt = " Temp (aqotmp), field (aqofv), or ; :", .row_words = row.words,
                       .field_room = static_cast<int8_t>(14 - c), .row_error = row_error,
                       .look_ahead = l->components[0], .start_word = static_cast<int16_t>(start_word),
                       .rows_word = static_cast<int16_t>(rows_word), .fields_word = static_cast<int16_t>(fields_word),
                       .width = table_width::base_plus_fields, .width_base = static_cast<int8_t>(c + 1)};
  return read_abaqus_table(ctx, t);
}

// aqtherm  aqexze t ... | aqnpm level rows ; | aqmstr level rows ; | aqporf rows ;
abaqus_outcome read_thermal_expansion(abaqus_material_context& ctx) {
  constexpr sv error = " error - illegal thermal expansion option";
  for (;;) {
    if (!read_abaqus_word(ctx, " Thermal Expansion Option:", ctx.option_word)) return abaqus_outcome::command_ends;
    if (run::keyword_is(ctx.option_word, "aqexze")) {
      if (!read_abaqus_value(ctx, " Initial Temperature:", 14)) return abaqus_outcome::command_ends;
      // The initial temperature does not end the option, while the three table forms return. It
      // therefore has to be given before the table.
      continue;
    }
    if (run::keyword_is(ctx.option_word, "aqnpm")) {
      set_abaqus_word(ctx, 19, 1.0f);
      // The arguments are start, level, fields and rows, but the words run level, start: 16 comes
      // before 15 here, whereas conductivity passes 32 and then 33.
      return read_level_table(ctx, expansion_levels, 16, 15, 17, 18, error);
    }
    if (run::keyword_is(ctx.option_word, "aqmstr")) {
      set_abaqus_word(ctx, 24, 1.0f);
      set_abaqus_word(ctx, 21, static_cast<float>(ctx.store_length));
      bool ok = true;
      const anisotropy_level* l = read_level(ctx, stress_expansion_levels, ok);
      if (!ok) return abaqus_outcome::command_ends;
      if (l == nullptr) return abaqus_error(ctx, " error - illegal level of anisotrophy");
      set_abaqus_word(ctx, 20, l->level);
      const int c = static_cast<int>(l->components.size());
      // The pressure and the temperature follow the components: for aqexor, with three of them,
      // they take columns 4 and 5 and the row is five wide. This table takes no field variables,
      // hence the fixed width.
      const std::array<abaqus_row_word, 3> row = {{{"aqeps", row_word_kind::number, " Effective Pressure Stress:", static_cast<int8_t>(c + 1)},
                                                   {"aqotmp", row_word_kind::number, " temperature:", static_cast<int8_t>(c + 2)},
                                                   {";", row_word_kind::end, {}, 0}}};
      // One prompt for each level, in level order. The wording differs from the components' own
      // first prompts, so those cannot be used as they are in read_level_table.
      constexpr sv look_aheads[] = {" alpha_st:", " alpha_st, in the 1-direction:", " alpha_st,11 component:"};
      const abaqus_table t{.room = level_row_room, .prefilled = true, .values = l->components,
                           .row_prompt = " Stress (aqeps), Temp (aqotmp), or ; :", .row_words = row, .row_error = error,
                           .look_ahead = look_aheads[static_cast<int>(l->level) - 1], .start_word = 21, .rows_word = 23,
                           .fields_word = 22, .width = table_width::fixed, .width_base = static_cast<int8_t>(c + 2)};
      return read_abaqus_table(ctx, t);
    }
    if (run::keyword_is(ctx.option_word, "aqporf")) {
      set_abaqus_word(ctx, 29, 1.0f);
      // No level word is asked for here. The level is set to 1, the isotropic code, which fits the
      // single alpha read for each row.
      set_abaqus_word(ctx, 25, 1.0f);
      const auto row = temperature_and_fields(2, " temperature:", "Field Variable Values");
      const abaqus_table t{.room = level_row_room, .prefilled = true, .values = alpha_1,
                           .row_prompt = " Temp (aqotmp), field (aqofv), or ; :", .row_words = row.words,
                           .field_room = 13, .row_error = error, .look_ahead = " alpha:", .start_word = 26,
                           .rows_word = 28, .fields_word = 27, .width = table_width::base_plus_fields, .width_base = 2};
      return read_abaqus_table(ctx, t);
    }
    return abaqus_error(ctx, error);
  }
}

abaqus_outcome read_conductivity(abaqus_material_context& ctx) {
  // The order is start word 32, level word 33, fields word 34 and rows word 35. Swapping the first
  // two would still compile, as they are plain integers, but would store the level as a table
  // position.
  return read_level_table(ctx, conductivity_levels, 32, 33, 34, 35, " error - illegal conductivity option");
}

constexpr sv latent_heat_values[] = {" Latent heat per unit mass:", " Solidus temperature:", " Liquidus temperature:"};
abaqus_outcome read_latent_heat(abaqus_material_context& ctx) {
  const abaqus_table t{.room = 3, .values = latent_heat_values, .look_ahead = " Latent heat per unit mass or ; :",
                       .look_ahead_first = true, .start_word = 37, .rows_word = 36, .width_base = 3};
  return read_abaqus_table(ctx, t);
}

constexpr sv specific_heat_values[] = {" Specific heat:"};
abaqus_outcome read_specific_heat(abaqus_material_context& ctx) {
  const auto row = temperature_and_fields(2, " Temperature:", "Field Variable");
  // One value, the temperature in column 2 and up to 13 fields from column 3 make up the 15
  // columns. The width goes to word 40 by the highest_column rule and not from a fixed number of
  // fields.
  const abaqus_table t{.room = level_row_room, .prefilled = true, .values = specific_heat_values,
                       .row_prompt = " Temp (aqotmp), field (aqofv), or ; :", .row_words = row.words, .field_room = 13,
                       .look_ahead = " Specific heat or ; :", .look_ahead_first = true, .start_word = 39,
                       .rows_word = 38, .width_word = 40, .width = table_width::highest_column, .width_base = 1};
  return read_abaqus_table(ctx, t);
}

// The five elastic types: word, code, value prompts, option prompt.
struct elastic_type {
  sv word;
  float code = 0;
  std::span<const sv> values;
  sv option_prompt;
};
constexpr sv isotropic_values[] = {" Youngs Modulus:", " Poissons Ratio:"};
constexpr sv engineering_values[] = {" E1:", " E2:", " E3:", " v12:", " v13:", " v23:", " G12:", " G13:", " G23:"};
constexpr sv lamina_values[] = {" E1:", " E2:", " v12:", " G12:", " G13:", " G23:"};
constexpr sv orthotropic_values[] = {" D1111:", " D1122:", " D2222:", " D1133:", " D2233:",
                                     " D3333:", " D1212:", " D1313:", " D2323:"};
// The 21 constants of a symmetric 6 by 6 matrix, 6 * 7 / 2, listed down the columns of its upper
// triangle. The nine orthotropic ones follow the same pattern without the terms that are zero
// there.
constexpr sv anisotropic_values[] = {" D1111:", " D1122:", " D2222:", " D1133:", " D2233:", " D3333:", " D1112:",
                                     " D2212:", " D3312:", " D1212:", " D1113:", " D2213:", " D3313:", " D1213:",
                                     " D1313:", " D1123:", " D2223:", " D3323:", " D1223:", " D1323:", " D2323:"};
constexpr elastic_type elastic_types[] = {
    {"aqelis", 1, isotropic_values, " Isotropic option:"},
    {"aqelec", 2, engineering_values, " Engineering option:"},
    {"aqella", 3, lamina_values, " Lamina option:"},
    {"aqelor", 4, orthotropic_values, " Orthotropic option:"},
    {"aqelan", 5, anisotropic_values, " Anisotropic option:"},
};
constexpr int elastic_fields = 15;

abaqus_outcome read_elastic(abaqus_material_context& ctx) {
  // The table's start is noted before the type is known. The type code goes to word 60 once the
  // word has matched, so an illegal type leaves word 60 as it was.
  set_abaqus_word(ctx, 59, static_cast<float>(ctx.store_length));
  if (!read_abaqus_word(ctx, " Elastic behavior:", ctx.end_word)) return abaqus_outcome::command_ends;
  const elastic_type* type = nullptr;
  for (const elastic_type& e : elastic_types) {
    if (run::keyword_is(ctx.end_word, e.word)) type = &e;
  }
  if (type == nullptr) return illegal_abaqus_option(ctx, ctx.end_word);
  set_abaqus_word(ctx, 60, type->code);
  const int v = static_cast<int>(type->values.size());
  // Cuts the closing colon and adds the choice of ending: " Lamina option:" becomes " Lamina
  // option or ; :". Each option prompt must therefore end in a colon and must not be empty.
  const std::string look_ahead = std::string(type->option_prompt.substr(0, type->option_prompt.size() - 1)) + " or ; :";
  const auto row = temperature_and_fields(v + 1, " Temperature:", "Field Variable");
  // The room is the values, one temperature and 15 field columns, or v + 16: 18 for isotropic rows
  // and 37 for anisotropic ones.
  const abaqus_table t{.room = static_cast<int16_t>(v + 16), .prefilled = true, .values = type->values,
                       .row_prompt = type->option_prompt, .row_words = row.words, .field_room = elastic_fields,
                       .look_ahead = look_ahead, .start_word = 59, .rows_word = 58, .width_word = 57,
                       .width = table_width::base_plus_fields, .width_base = static_cast<int8_t>(v + 1)};
  return read_abaqus_table(ctx, t);
}

// aqhyper  aqseps | aqsepp N rows ;
abaqus_outcome read_hyperelastic(abaqus_material_context& ctx) {
  if (!read_abaqus_word(ctx, " Hyperelastic option or ; :", ctx.end_word)) return abaqus_outcome::command_ends;
  if (run::keyword_is(ctx.end_word, "aqseps")) {
    set_abaqus_word(ctx, 109, 0.0f);
    return abaqus_outcome::next_option;
  }
  if (!run::keyword_is(ctx.end_word, "aqsepp")) return illegal_abaqus_option(ctx, ctx.end_word);
  set_abaqus_word(ctx, 110, static_cast<float>(ctx.store_length));
  float real = 0;
  int32_t order = 0;
  if (run::read_number(ctx.rc.io, " order of the polynomial:", real, order) != 0) return abaqus_outcome::command_ends;
  // The limit of 4 is the highest order in the coefficient table below; raising it needs new rows
  // there and more columns.
  if (order < 1 || order > 4) return illegal_abaqus_option(ctx, "aqsepp");
  // Coefficient prompts by column, and the order each needs.
  struct coefficient {
    sv prompt;
    int8_t column;
    int8_t order;
  };
  // A coefficient is asked for when its order does not exceed the polynomial's. Order 1 takes five
  // numbers: C10, C01, D1, R and the temperature. Order 2 takes nine and order 4 all twenty.
  constexpr coefficient coefficients[] = {
      {" C10:", 1, 1},  {" C01:", 2, 1},  {" C20:", 3, 2},  {" C11:", 4, 2},  {" C02:", 5, 2},  {" C30:", 6, 3},
      {" C21:", 7, 3},  {" C12:", 8, 3},  {" C03:", 9, 3},  {" C40:", 10, 4}, {" C31:", 11, 4}, {" C22:", 12, 4},
      {" C13:", 13, 4}, {" C04:", 14, 4}, {" D1:", 15, 1},  {" D2:", 16, 2},  {" D3:", 17, 3},  {" D4:", 18, 4},
      {" R:", 19, 1},   {" Temperature:", 20, 1},
  };
  constexpr int room = 20;
  int32_t k = 0;
  for (;;) {
    // Clears the row first, because the columns do not depend on the order. An order 2 row fills
    // columns 1 to 5, 15, 16, 19 and 20, and the other eleven must read as undefined rather than
    // hold old contents.
    for (int c = 1; c <= room; ++c) set_abaqus_cell(ctx, room, k, c, undefined);
    for (const coefficient& co : coefficients) {
      if (co.order > order) continue;
      int32_t integer = 0;
      if (run::read_number(ctx.rc.io, co.prompt, real, integer) != 0) return abaqus_outcome::command_ends;
      set_abaqus_cell(ctx, room, k, co.column, real);
    }
    ++k;
    std::string word(run::keyword_length, ' ');
    int32_t integer = 0;
    int kind = run::decode_look_ahead;
    if (run::decode_number(ctx.rc.io, " Next coefficient C10 or ; :", word, integer, real, kind) != 0) {
      return abaqus_outcome::command_ends;
    }
    // A number starts another row, and the next pass asks for C10 again. At a list end the closing
    // word must be ";"; another terminator is an illegal option.
    if (kind != run::decode_list_end) continue;
    if (!read_abaqus_word(ctx, " ; :", ctx.end_word)) return abaqus_outcome::command_ends;
    if (!run::keyword_is(ctx.end_word, ";")) return illegal_abaqus_option(ctx, ctx.end_word);
    break;
  }
  set_abaqus_word(ctx, 109, static_cast<float>(order));
  set_abaqus_word(ctx, 111, static_cast<float>(k));
  // Claims the rows after the last one has been read: three rows take 60 words whatever the order.
  // The earlier exits skip this, so an unfinished table does not move the store on.
  advance_abaqus_tables(ctx, k * room);
  return abaqus_outcome::next_option;
}

constexpr sv hypoelastic_values[] = {" Youngs modulus:", " Poissons ratio:", " I1:", " I2:", " I3:"};
// Word 113 is 0 for aqhoms and is the rows word of the table for aqhomi, so a reader can tell the
// forms apart by that word.
abaqus_outcome read_hypoelastic(abaqus_material_context& ctx) {
  if (!read_abaqus_word(ctx, " Hypoelastic option:", ctx.end_word)) return abaqus_outcome::command_ends;
  if (run::keyword_is(ctx.end_word, "aqhoms")) {
    set_abaqus_word(ctx, 113, 0.0f);
    return abaqus_outcome::next_option;
  }
  if (!run::keyword_is(ctx.end_word, "aqhomi")) return illegal_abaqus_option(ctx, ctx.end_word);
  const abaqus_table t{.room = 5, .values = hypoelastic_values, .look_ahead = " Next Youngs modulus or ; :",
                       .start_word = 112, .rows_word = 113, .width_base = 5};
  return read_abaqus_table(ctx, t);
}

constexpr sv porous_shear_values[] = {" bulk modulus:", " shear modulus:", " elastic tensile limit:"};
constexpr sv porous_ratio_values[] = {" bulk modulus:", " Poissons ratio:", " elastic tensile limit:"};
abaqus_outcome read_porous_elastic(abaqus_material_context& ctx) {
  if (!read_abaqus_word(ctx, " Porous Elastic option:", ctx.end_word)) return abaqus_outcome::command_ends;
  const bool shear = run::keyword_is(ctx.end_word, "aqctsm");
  if (!shear && !run::keyword_is(ctx.end_word, "aqcpsm")) return illegal_abaqus_option(ctx, ctx.end_word);
  // The code says what the second column means: a shear modulus for 1, a Poisson's ratio for 2.
  // The rest of the row is the same for both, so the number cannot be understood without word 114.
  set_abaqus_word(ctx, 114, shear ? 1.0f : 2.0f);
  const auto row = temperature_and_fields(4, " Temperature:", "Field Variable");
  // Three values, the temperature in column 4 and 15 fields give the room of 19; width_base 4
  // covers the part without the fields.
  const abaqus_table t{.room = 19, .prefilled = true, .values = shear ? std::span<const sv>(porous_shear_values)
                                                                     : std::span<const sv>(porous_ratio_values),
                       .row_prompt = " Porous Elastic option or ; :", .row_words = row.words, .field_room = 15,
                       .look_ahead = " bulk modulus or ; :", .start_word = 115, .rows_word = 116, .fields_word = 117,
                       .width = table_width::base_plus_fields, .width_base = 4};
  return read_abaqus_table(ctx, t);
}

// A look-ahead: true with `more` set when a number follows; false when the
// command ends (the word after ";" or ":" must be ";").
bool look_for_more(abaqus_material_context& ctx, sv prompt, bool& more) {
  std::string word(run::keyword_length, ' ');
  int32_t integer = 0;
  float real = 0;
  int kind = run::decode_look_ahead;
  if (run::decode_number(ctx.rc.io, prompt, word, integer, real, kind) != 0) return false;
  // Callers must test the result before `more`: a failed decode returns earlier and leaves `more`
  // at its old value.
  more = kind != run::decode_list_end;
  if (more) return true;
  if (!read_abaqus_word(ctx, " ; :", ctx.end_word)) return false;
  // A ";" is taken from the input here and counts as success with `more` false. Where a row and a
  // table both need closing, each takes a ";" of its own.
  if (run::keyword_is(ctx.end_word, ";")) return true;
  (void)illegal_abaqus_option(ctx, ctx.end_word);
  return false;
}

// Reads the prompts into scratch columns of row k; false when abandoned.
bool read_cells(abaqus_material_context& ctx, int room, int32_t k, std::span<const sv> prompts, std::span<const int> columns) {
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    float real = 0;
    int32_t integer = 0;
    if (run::read_number(ctx.rc.io, prompts[i], real, integer) != 0) return false;
    set_abaqus_cell(ctx, room, k, columns[i], real);
  }
  return true;
}

// aqvisco  aqvisc1 g k | aqvisc2 rows ; | aqvisc3 terms ;
abaqus_outcome read_viscoelastic(abaqus_material_context& ctx) {
  set_abaqus_word(ctx, 135, static_cast<float>(ctx.store_length));
  if (!read_abaqus_word(ctx, " Viscoelastic option:", ctx.option_word)) return abaqus_outcome::command_ends;
  bool more = false;
  if (run::keyword_is(ctx.option_word, "aqvisc1")) {
    constexpr sv g[] = {" real part of g1:", " imaginary part of g1:", " a:"};
    constexpr sv k1[] = {" real part of k1:", " imaginary part of k1:", " b:"};
    constexpr int first[] = {1, 2, 3};
    constexpr int second[] = {4, 5, 6};
    if (!read_cells(ctx, 6, 0, g, first)) return abaqus_outcome::command_ends;
    if (!look_for_more(ctx, " real part of k1 or ; :", more)) return abaqus_outcome::command_ends;
    if (more) {
      if (!read_cells(ctx, 6, 0, k1, second)) return abaqus_outcome::command_ends;
    } else {
      // The k1 part is optional. Its three cells are marked undefined so that the row keeps its
      // six words and a left-out part differs from zeros.
      for (int c : second) set_abaqus_cell(ctx, 6, 0, c, undefined);
    }
    set_abaqus_word(ctx, 136, 1.0f);
    advance_abaqus_tables(ctx, 6);
    return abaqus_outcome::next_option;
  }
  if (run::keyword_is(ctx.option_word, "aqvisc2")) {
    constexpr sv wg[] = {" real part of wg:", " imaginary part of wg:", " frequency:"};
    constexpr sv wk[] = {" real part of wk:", " imaginary part of wk:"};
    // The frequency is the third number read but goes to column 5, which keeps the wg and wk pairs
    // together in columns 1 to 4.
    constexpr int wg_columns[] = {1, 2, 5};
    constexpr int wk_columns[] = {3, 4};
    int32_t k = 0;
    for (;;) {
      if (!read_cells(ctx, 5, k, wg, wg_columns)) return abaqus_outcome::command_ends;
      // A row without wk is closed by a ";", and the table by one more. The input 1 2 10 ; 3 4 20
      // ; ; gives two rows with columns 3 and 4 undefined, so k is 2 and ten words are claimed.
      if (!look_for_more(ctx, " real part of wk or ; :", more)) return abaqus_outcome::command_ends;
      if (more) {
        if (!read_cells(ctx, 5, k, wk, wk_columns)) return abaqus_outcome::command_ends;
        if (!look_for_more(ctx, " ; :", more)) return abaqus_outcome::command_ends;
      } else {
        for (int c : wk_columns) set_abaqus_cell(ctx, 5, k, c, undefined);
      }
      ++k;
      if (!look_for_more(ctx, " real part of wg or ; :", more)) return abaqus_outcome::command_ends;
      if (!more) break;
    }
    set_abaqus_word(ctx, 137, static_cast<float>(k));
    set_abaqus_word(ctx, 136, 2.0f);
    advance_abaqus_tables(ctx, 5 * k);
    return abaqus_outcome::next_option;
  }
  if (!run::keyword_is(ctx.option_word, "aqvisc3")) return illegal_abaqus_option(ctx, ctx.option_word);
  // Prony terms: any of the two ratios, then the relaxation time; ";" only
  // right after a time.
  int32_t k = 0;
  // Starts true so that a ";" before the first relaxation time is refused; a finished table has at
  // least one term.
  bool term_open = true;
  for (int c = 1; c <= 3; ++c) set_abaqus_cell(ctx, 3, k, c, undefined);
  for (;;) {
    int32_t integer = 0;
    float real = 0;
    std::string text;
    int kind = 0;
    if (run::read_number_or_name(ctx.rc.io, " Prony option or time :", integer, real, text, kind) != 0) {
      return abaqus_outcome::command_ends;
    }
    // A bare number is the relaxation time and completes the term. Here it is only recognised; the
    // read_number call that follows takes it, under a prompt of its own.
    if (kind == abaqus_number_next) {
      if (run::read_number(ctx.rc.io, " relaxation time:", real, integer) != 0) return abaqus_outcome::command_ends;
      set_abaqus_cell(ctx, 3, k, 3, real);
      term_open = false;
      ++k;
      // Prepares the next term before it is known whether there will be one. If ";" comes next
      // this row is left over, and it is not counted because k gives the finished terms.
      for (int c = 1; c <= 3; ++c) set_abaqus_cell(ctx, 3, k, c, undefined);
      continue;
    }
    if (!read_abaqus_word(ctx, " Prony option:", ctx.end_word)) return abaqus_outcome::command_ends;
    if (run::keyword_is(ctx.end_word, "aqprny1") || run::keyword_is(ctx.end_word, "aqprny2")) {
      const bool shear = run::keyword_is(ctx.end_word, "aqprny1");
      if (run::read_number(ctx.rc.io, shear ? " shear relaxation modulus ratio:" : " bulk relaxation modulus ratio:",
                           real, integer) != 0) {
        return abaqus_outcome::command_ends;
      }
      // The shear ratio goes to column 1 and the bulk ratio to column 2, in either order of input.
      // For aqprny1 0.3 2.0 ; the row is 0.3, undefined, 2.0, with k = 1 and three words claimed.
      set_abaqus_cell(ctx, 3, k, shear ? 1 : 2, real);
      // A ratio opens a term again, so it must be followed by a time before ";" is accepted;
      // otherwise the ratio would be lost from the count.
      term_open = true;
      continue;
    }
    if (run::keyword_is(ctx.end_word, ";") && !term_open) break;
    return illegal_abaqus_option(ctx, ctx.end_word);
  }
  set_abaqus_word(ctx, 137, static_cast<float>(k));
  set_abaqus_word(ctx, 136, 3.0f);
  advance_abaqus_tables(ctx, 3 * k);
  return abaqus_outcome::next_option;
}

constexpr sv acoustic_values[] = {" Volumetric Drag Coefficient:", " Frequency:"};
// The words are not side by side: the bulk modulus and the number of rows use 30 and 31, while the
// start of the table is in 139. The modulus is read once, ahead of the rows of drag and frequency.
abaqus_outcome read_acoustic_medium(abaqus_material_context& ctx) {
  set_abaqus_word(ctx, 139, static_cast<float>(ctx.store_length));
  if (!read_abaqus_value(ctx, " Bulk Modulus:", 30)) return abaqus_outcome::command_ends;
  const abaqus_table t{.room = 2, .values = acoustic_values, .look_ahead = " Volumetric Drag Coefficient or ; :",
                       .start_word = 139, .rows_word = 31, .width_base = 2};
  return read_abaqus_table(ctx, t);
}

struct thermal_elastic_entry {
  sv keyword;
  abaqus_option_handler handler;
};
// Adding an option to this family takes a handler of the same signature and a row here; the search
// below needs no change. The first matching keyword wins.
constexpr thermal_elastic_entry thermal_elastic_options[] = {
    {"aqtherm", read_thermal_expansion}, {"aqcond", read_conductivity},     {"aqlath", read_latent_heat},
    {"aqspec", read_specific_heat},      {"aqacm", read_acoustic_medium},   {"aqelas", read_elastic},
    {"aqhyper", read_hyperelastic},      {"aqhypo", read_hypoelastic},      {"aqpore", read_porous_elastic},
    {"aqvisco", read_viscoelastic},
};

}  // namespace

// Returns nullptr when the keyword is not of this family, so the caller must test the result
// before calling it. The lookup itself reads no input and changes nothing.
abaqus_option_handler find_abaqus_thermal_elastic_option(const std::string& keyword) {
  for (const thermal_elastic_entry& o : thermal_elastic_options) {
    if (run::keyword_is(keyword, o.keyword)) return o.handler;
  }
  return nullptr;
}

}  // namespace hf::solver
