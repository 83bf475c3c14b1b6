// Spring and damper materials: the option rows of spd, one reader for the
// common options and one for the type rows, and the listing rows of spinfo.
#include "solver/model/spring_damper_materials.h"

#include <array>
#include <bit>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {
namespace spring_materials {

// A common option: one value into its word.
struct common_option {
  std::string_view keyword;
  std::string_view prompt;
  int word;
  bool is_integer;
};

constexpr common_option common_options[] = {
    {"dro", " Displacement/Rotation option:", 18, true},
    {"dmf", " Dynamic magnification factor:", 19, false},
    {"tv", " Test velocity:", 20, false},
    {"cl", " Clearance:", 21, false},
    {"fd", " Failure deflection:", 22, false},
    {"dlc", " Deflection limit in compression:", 23, false},
    {"dlt", " Deflection limit in tension:", 24, false},
};

// How a type value is read: a real, an integer, or an integer that names a
// load curve (checked).
enum class value_kind { real, integer, curve };

struct type_value {
  std::string_view prompt;
  value_kind kind;
};

constexpr int max_type_values = 6;

// A type keyword: its values go to words 2, 3, ... in order. cleared_word is
// set to 0 with them (ne and nesf: the force scale-factor curve); a second
// curve prompt reads that word after the type is stored (nesf).
struct type_option {
  std::string_view keyword;
  spring_damper_type type;
  std::array<type_value, max_type_values> values;
  int count;
  int cleared_word = 0;
  std::string_view second_curve_prompt = {};
};

constexpr type_value real(std::string_view prompt) { return {prompt, value_kind::real}; }
constexpr type_value integer(std::string_view prompt) { return {prompt, value_kind::integer}; }
constexpr type_value curve(std::string_view prompt) { return {prompt, value_kind::curve}; }

using enum spring_damper_type;

constexpr type_option type_options[] = {
    {"le", linear_elastic, {real(" stiffness:")}, 1},
    {"lv", linear_viscous, {real(" damping:")}, 1},
    {"iep", isotropic_plastic, {real(" elastic stiffness:"), real(" tangent stiffness:"), real(" yield:")}, 3},
    {"ne", nonlinear_elastic, {curve(" load curve number:")}, 1, 3},
    {"nesf", nonlinear_elastic, {curve(" load curve number:")}, 1, 3, " force load curve number:"},
    {"nv", nonlinear_viscous, {curve(" load curve number:")}, 1},
    {"gn",
     general_nonlinear,
     {curve(" loading curve number:"), curve(" unloading curve number:"), real(" hardening parameter:"),
      real(" initial tension:"), real(" initial compression:")},
     5},
    {"dhpt", dashpot, {real(" stiffness:"), real(" damping coefficient of dashpot:")}, 2},
    {"mv",
     maxwell_viscoelastic,
     {real(" short time stiffness:"), real(" long time stiffness:"), real(" decay parameter:"), real(" cut of time:"),
      real(" force after cutoff time:"), real(" incremental or continuous:")},
     6},
    {"itc",
     inelastic_tension_compression,
     {integer(" force/torque load curve:"), real(" unloading stiffness:"), integer(" flag for compression/tension:")},
     3},
};

// The record of material n, or an empty span when the table does not hold
// it. Taken again after every read: a read may evaluate an expression.
std::span<int32_t> record_of(run::work_space& ws, int32_t n) {
  const std::span<int32_t> table = ws.array(run::ws_slot::spring_definitions);
  const auto first = static_cast<std::size_t>(n - 1) * spring_damper_material_words;
  if (n < 1 || first + spring_damper_material_words > table.size()) return {};
  return table.subspan(first, spring_damper_material_words);
}

void store_word(run::work_space& ws, int32_t n, int word, int32_t bits) {
  const std::span<int32_t> record = record_of(ws, n);
  if (!record.empty()) record[static_cast<std::size_t>(word - 1)] = bits;
}

// The checks of a load curve number: false, with the error reported, when it
// is negative; a curve that is not defined is warned about and kept.
bool check_load_curve(run::command_io& io, int32_t curve, const load_curve_check& curve_is_defined) {
  if (curve < 0) {
    run::report_input_error(io, " error - load curve number must be non-negative");
    return false;
  }
  if (!curve_is_defined || !curve_is_defined(curve)) {
    run::write_message(io, " warning - load curve " + run::format_integer(curve, 8) + " not defined");
  }
  return true;
}

// Reads one value of a type as its word's bits; false when the read failed
// or the value was refused (reported).
bool read_type_value(run::command_io& io, const type_value& v, const load_curve_check& curve_is_defined,
                     int32_t& bits) {
  if (v.kind == value_kind::real) {
    float x = 0.0f;
    if (!run::read_real_value(io, v.prompt, x)) return false;
    bits = std::bit_cast<int32_t>(x);
    return true;
  }
  int32_t i = 0;
  if (!run::read_integer_value(io, v.prompt, i)) return false;
  if (v.kind == value_kind::curve && !check_load_curve(io, i, curve_is_defined)) return false;
  bits = i;
  return true;
}

void read_type(run::run_context& rc, int32_t n, const type_option& row, const load_curve_check& curve_is_defined) {
  std::array<int32_t, max_type_values> bits{};
  for (int k = 0; k < row.count; ++k) {
    if (!read_type_value(rc.io, row.values[static_cast<std::size_t>(k)], curve_is_defined,
                         bits[static_cast<std::size_t>(k)])) {
      return;
    }
  }
  store_word(rc.ws, n, 1, static_cast<int32_t>(row.type));
  for (int k = 0; k < row.count; ++k) store_word(rc.ws, n, 2 + k, bits[static_cast<std::size_t>(k)]);
  if (row.cleared_word != 0) store_word(rc.ws, n, row.cleared_word, 0);
  if (row.second_curve_prompt.empty()) return;
  int32_t second = 0;
  if (!read_type_value(rc.io, curve(row.second_curve_prompt), curve_is_defined, second)) return;
  store_word(rc.ws, n, row.cleared_word, second);
}

// A listing line of a type: the label, then the word as E12.5 or as I4.
// shown_when_positive: the line is written only when the word is above 0.
struct listing_line {
  std::string_view label;
  int word;
  bool is_integer = false;
  bool shown_when_positive = false;
};

struct type_listing {
  std::string_view name;  // 17 characters
  std::array<listing_line, max_type_values> lines;
  int count;
};

// Indexed by type - 1.
constexpr type_listing type_listings[] = {
    {"Linear Elastic   ", {{{"     elastic stiffness ", 2}}}, 1},
    {"Linear Viscous   ", {{{"     damping constant ", 2}}}, 1},
    {"Isotropic Plastic",
     {{{"     elastic stiffness ", 2}, {"     tangent stiffness ", 3}, {"     yield ", 4}}},
     3},
    {"Nolinear Eleastic",
     {{{"     force vs. displacement load curve ", 2, true}, {"     force scale factor load curve ", 3, true, true}}},
     2},
    {"Nonlinear Viscous", {{{"     force vs. velocity load curve ", 2, true}}}, 1},
    {"General Nonlinear",
     {{{"     force vs. displacement loading curve ", 2, true},
       {"     force vs. displacement unloading curve ", 3, true},
       {"     plastic hardening ", 4},
       {"     initial yield force in tension ", 5},
       {"     initial yield force in compression ", 6}}},
     5},
    {"dashpot          ", {{{"     stiffness ", 2}, {"     damping coefficient of dashpot ", 3}}}, 2},
    {"Viscoelastic Max.",
     {{{"     short time stiffness ", 2},
       {"     long time stiffness ", 3},
       {"     decay parameter ", 4},
       {"     cutoff time ", 5},
       {"     force after cutoff time ", 6},
       {"     incremental or continuous ", 7}}},
     6},
    {"Inelastic T/C    ",
     {{{"     force/torque load curve ", 2, true},
       {"     unloading stiffness ", 3},
       {"     flag for compression/tension ", 4, true}}},
     3},
};

// x as 1PE12.5: one digit before the point, five after, a two-digit
// exponent; a value that does not fit fills the field with '*'.
std::string format_e12_5(float x) {
  std::array<char, 40> text{};
  const int length = std::snprintf(text.data(), text.size(), "%12.5E", static_cast<double>(x));
  if (length != 12) return std::string(12, '*');
  return text.data();
}

}  // namespace spring_materials
}  // namespace

void define_spring_damper(run::run_context& rc, int32_t n, const load_curve_check& curve_is_defined) {
  using namespace spring_materials;
  run::command_io& io = rc.io;
  if (record_of(rc.ws, n).empty()) return;
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, " spring/damper option:", keyword) != 0) return;
    if (run::keyword_is(keyword, ";")) return;
    bool common = false;
    for (const common_option& row : common_options) {
      if (!run::keyword_is(keyword, row.keyword)) continue;
      common = true;
      int32_t bits = 0;
      if (row.is_integer) {
        if (!run::read_integer_value(io, row.prompt, bits)) return;
      } else {
        float x = 0.0f;
        if (!run::read_real_value(io, row.prompt, x)) return;
        bits = std::bit_cast<int32_t>(x);
      }
      store_word(rc.ws, n, row.word, bits);
      break;
    }
    if (common) continue;
    for (const type_option& row : type_options) {
      if (!run::keyword_is(keyword, row.keyword)) continue;
      read_type(rc, n, row, curve_is_defined);
      return;
    }
    run::report_input_error(io, " error - illegal spring option");
    return;
  }
}

void list_spring_damper_materials(run::run_context& rc, int32_t highest) {
  using namespace spring_materials;
  run::command_io& io = rc.io;
  if (highest <= 0) {
    run::write_message(io, " There Are No Defined Springs And Dampers Properties");
    return;
  }
  run::write_message(io, " SPRINGS AND DAMPERS PROPERTIES");
  for (int32_t n = 1; n <= highest; ++n) {
    const std::span<int32_t> record = record_of(rc.ws, n);
    if (record.empty()) break;
    const int32_t type = record[0];
    if (type < 1 || type > static_cast<int32_t>(std::size(type_listings))) continue;
    const type_listing& listing = type_listings[type - 1];
    run::write_message(io, "   springs and dampers property " + run::format_integer(n, 6) + " has " +
                               std::string(listing.name) + " material type");
    for (int k = 0; k < listing.count; ++k) {
      const listing_line& line = listing.lines[static_cast<std::size_t>(k)];
      const int32_t bits = record[static_cast<std::size_t>(line.word - 1)];
      if (line.shown_when_positive && bits <= 0) continue;
      const std::string value =
          line.is_integer ? run::format_integer(bits, 4) : format_e12_5(std::bit_cast<float>(bits));
      run::write_message(io, std::string(line.label) + value);
    }
  }
}

}  // namespace hf::solver
