// The ANSYS material command: "ansymats" defines a material by number and
// element type, then its properties, element options and shell thickness up
// to ";"; "ansynl" defines a nonlinear table (ansys_nonlinear_table.cpp).
// The record is cleared first, so a material given again starts afresh.
//
// Record of material n (REAL words; a word not given is undefined_real):
//   WORD     CONTENT                    WORD     CONTENT
//    1       n                          78-82    dens
//    2       element type (stifNN)      83-87    mu
//    3-17    ex ey ez (5 each)          88-92    damp
//   18-32    alpx alpy alpz             93-107   kxx kyy kzz
//   33-47    nuxy nuyz nuxz             108-112  ch    113-117 emis
//   48-62    prxy pryz prxz             118-122  hf    123-127 visc
//   63-77    gxy gyz gxz                128-142  rsvx rsvy rsvz
//  143-151   element options 1-9 (kopD) 154      dth (default shell thickness)
// Each property is a run of five coefficients, given in order.
#include <array>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "solver/ansys/ansys_nonlinear_table.h"
#include "solver/material_readers.h"
#include "solver/parameters/property_rows.h"

namespace hf::solver {
namespace {

constexpr int ansys_coefficients = 5;
constexpr int ansys_element_option_word = 142;  // option d in word 142 + d
constexpr int ansys_shell_thickness_word = 154;

constexpr property_row ansys_property(std::string_view keyword, std::string_view name, int first) {
  return property_list(keyword, name, first, ansys_coefficients);
}

constexpr std::array ansys_property_rows = {
    ansys_property("ex", "Youngs Modulus (x)", 3),
    ansys_property("ey", "Youngs Modulus (y)", 8),
    ansys_property("ez", "Youngs Modulus (z)", 13),
    ansys_property("alpx", "Thermal Expansion Coeff. (x)", 18),
    ansys_property("alpy", "Thermal Expansion Coeff. (y)", 23),
    ansys_property("alpz", "Thermal Expansion Coeff. (z)", 28),
    ansys_property("nuxy", "Poisson's Ratio (xy)", 33),
    ansys_property("nuyz", "Poisson's Ratio (yz)", 38),
    ansys_property("nuxz", "Poisson's Ratio (xz)", 43),
    ansys_property("prxy", "Poisson's Ratio (xy)", 48),
    ansys_property("pryz", "Poisson's Ratio (yz)", 53),
    ansys_property("prxz", "Poisson's Ratio (xz)", 58),
    ansys_property("gxy", "Shear Modulus (xy)", 63),
    ansys_property("gyz", "Shear Modulus (yz)", 68),
    ansys_property("gxz", "Shear Modulus (xz)", 73),
    ansys_property("dens", "Density:", 78),
    ansys_property("mu", "Coeff. of Friction:", 83),
    ansys_property("damp", "[K] Matrix Multiplier for damping:", 88),
    ansys_property("kxx", "Thermal Conductivity (x)", 93),
    ansys_property("kyy", "Thermal Conductivity (y)", 98),
    ansys_property("kzz", "Thermal Conductivity (z)", 103),
    ansys_property("ch", "Specific Heat:", 108),
    ansys_property("emis", "Emissivity:", 113),
    ansys_property("hf", "Convection Film Coefficient:", 118),
    ansys_property("visc", "Viscosity:", 123),
    ansys_property("rsvx", "Electrical Resistivity (x)", 128),
    ansys_property("rsvy", "Electrical Resistivity (y)", 133),
    ansys_property("rsvz", "Electrical Resistivity (z)", 138),
};

// The element type of a word "stifD" or "stifDE" (1 to 99): -1 for a word
// of that form with a bad fifth or sixth character, 0 for a word that does
// not begin with "stif".
int32_t ansys_element_type(const std::string& typed) {
  const std::string word = run::pad_right(typed, run::keyword_length);
  if (word.compare(0, 4, "stif") != 0) return 0;
  const char d5 = word[4];
  const char d6 = word[5];
  if (d5 < '1' || d5 > '9') return -1;
  if (d6 == ' ') return d5 - '0';
  if (!run::is_digit(d6)) return -1;
  return 10 * (d5 - '0') + (d6 - '0');
}

enum class kop_result { stored, bad, abandoned };

// kopDV, kopDVW, kopDn value: element option D (1 to 9) := 0 to 99.
kop_result read_ansys_element_option(property_context& ctx, const std::string& typed) {
  const std::string word = run::pad_right(typed, run::keyword_length);
  const char d = word[3];
  if (d < '1' || d > '9') return kop_result::bad;
  int32_t value = 0;
  if (word[4] == 'n') {
    float real = 0;
    if (run::read_number(ctx.rc.io, " Integer Parameter:", real, value) != 0) return kop_result::abandoned;
    if (value < 0 || value > 9) return kop_result::bad;
  } else {
    if (!run::is_digit(word[4])) return kop_result::bad;
    value = word[4] - '0';
    if (word[5] != ' ') {
      if (!run::is_digit(word[5])) return kop_result::bad;
      value = 10 * value + (word[5] - '0');
    }
  }
  set_record_real(ctx, ansys_element_option_word + (d - '0'), static_cast<float>(value));
  return kop_result::stored;
}

// The keyword loop of one material.
void read_ansys_properties(property_context& ctx) {
  run::run_context& rc = ctx.rc;
  std::string word(run::keyword_length, ' ');
  while (!rc.io.run_ended) {
    if (run::read_keyword(rc.io, " parameter or ; :", word) != 0) return;
    if (run::keyword_is(word, ";")) return;
    if (const property_row* row = find_property_row(ansys_property_rows, word)) {
      if (run_property_row(ctx, *row) == property_outcome::abandoned) return;
      continue;
    }
    if (run::keyword_is(word, "dth")) {
      float real = 0;
      int32_t integer = 0;
      if (run::read_number(rc.io, " Default Shell Thickness:", real, integer) != 0) return;
      set_record_real(ctx, ansys_shell_thickness_word, real);
      continue;
    }
    if (word.compare(0, 3, "kop") == 0) {
      const kop_result r = read_ansys_element_option(ctx, word);
      if (r == kop_result::stored) continue;
      if (r == kop_result::bad) run::report_input_error(rc.io, " error - bad ANSYS element option");
      return;
    }
    run::report_input_error(rc.io, " error - illegal ANSYS material/element option");
    return;
  }
}

// ansymats  n  stifNN  keywords ... ;
void define_ansys_material(run::run_context& rc) {
  float real = 0;
  int32_t n = 0;
  if (run::read_number(rc.io, " Material Number:", real, n) != 0) return;
  if (n < 1) return run::report_input_error(rc.io, " error - material number must be positive");
  std::string word(run::keyword_length, ' ');
  int32_t type = -1;
  while (type < 0) {
    if (run::read_keyword(rc.io, " User Element Type:", word) != 0 || rc.io.run_ended) return;
    type = ansys_element_type(word);
  }
  if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, n)) return;
  run::init_material_record(rc.ws, n);
  property_context ctx{rc, n};
  set_record_real(ctx, 1, static_cast<float>(n));
  set_record_real(ctx, 2, type > 0 ? static_cast<float>(type) : run::undefined_real);
  read_ansys_properties(ctx);
}

}  // namespace

bool read_ansys_material(run::run_context& rc, const std::string& keyword) {
  if (run::keyword_is(keyword, "ansynl")) {
    read_ansys_nonlinear_command(rc);
    return true;
  }
  if (!run::keyword_is(keyword, "ansymats")) return false;
  define_ansys_material(rc);
  return true;
}

}  // namespace hf::solver
