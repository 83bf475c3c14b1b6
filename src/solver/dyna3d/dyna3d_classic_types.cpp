// DYNA3D material types 2 to 17: orthotropic and elastic-plastic solids,
// soils and foams, viscoelastic and rubber, explosive burn and fluids, the
// hydrodynamic and Steinberg-Guinan models, Johnson/Cook and the concrete
// model. Each type is one parameter table; its record words lie on the
// parameter cards (words 21-68).
#include <array>

#include "solver/dyna3d/dyna3d_material_types.h"
#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/dyna_family/solid_type_rows.h"

namespace hf::solver {
namespace {

// Four joined groups supply the elastic constants and the v, a and d axis vectors, and only the
// offset angle is written out here. Its word 61 opens the last run of eight in the parameter words
// 21 to 68.
constexpr auto dyna3d_type_2_rows = joined(
    orthotropic_elastic_rows, axis_v_rows(spelling_order::as_listed), axis_a_rows(spelling_order::as_listed),
    axis_d_rows(spelling_order::as_listed),
    std::array<parameter_row, 1>{value("beta", " Angle offset of material axis:", 61)});

// Only the modulus in word 21 is given here; the other rows are shared, so an edit to
// kinematic_plastic_rows reaches every table that joins it.
constexpr auto dyna3d_type_3_rows =
    joined(std::array<parameter_row, 1>{value("e", " Youngs modulus:", 21)}, kinematic_plastic_rows);

// The five constants stand eight words apart (21, 29, 37, 45, 53), so a new row must not simply
// take the next number. The spellings "g0" and "go" fill the same word 29.
constexpr parameter_row dyna3d_type_6_rows[] = {
    value("k", " Bulk modulus:", 21),
    value(keyword_set("g0", "go"), " Short-time shear modulus:", 29),
    value("gi", " Long-time shear modulus:", 37),
    value("beta", " Decay constant:", 45),
    value("mflag", " Model formulation:", 53),
};

constexpr parameter_row dyna3d_type_7_rows[] = {value("g", " Shear modulus:", 21)};

constexpr parameter_row dyna3d_type_8_rows[] = {
    value("d", " Detonation velocity:", 21),
    value("pcj", " Chapman-Jouget pressure:", 22),
};

// A positive cutoff such as 5.0 fails the upper bound of 0.0 and takes the on_failure::zero path
// with the error text given here. The viscosity in word 22 has no check.
constexpr parameter_row dyna3d_type_9_rows[] = {
    value("pc", " Pressure cutoff:", 21)
        .checked(real_not_above(0.0f, " error - pressure cutoff ", shown_value::exponent_10_3, " must be negative",
                                on_failure::zero)),
    value("mu", " Viscosity coefficient:", 22),
};

// The two lists hold one curve, paired by position: strain i goes to word 36 + i and stress i to
// word 52 + i, so the third point fills words 39 and 55. With 16 places each they take words 37 to
// 52 and 53 to 68. A larger count would run the strains into the stresses and the stresses past
// the last parameter word.
constexpr parameter_row dyna3d_type_10_rows[] = {
    value("g", " Shear modulus:", 21),
    value("sigy", " Yield stress:", 22),
    value("etan", " Plastic hardening modulus:", 23),
    value("pc", " Pressure cutoff:", 24),
    value("a1", " Linear pressure hardening coefficient:", 25),
    value("a2", " Quadratic pressure hardening coefficient:", 26),
    spall_model_row(27, " is an illegal spall model"),
    list("eps", "effective plastic strain", 37, 16).list_errors_go_on(),
    list("es", "yield stress", 53, 16).list_errors_go_on(),
};

// The shared function builds the rows; this type hands it the spelling "pc", the keyword types 9
// and 10 also use for their pressure cutoff.
constexpr auto dyna3d_type_11_rows = steinberg_guinan_rows(spelling_order::as_listed, "pc");

// The eight constants fill words 21 to 28 without a gap, so another constant cannot be put
// directly behind them in that run. The curve rows come from the shared soil and foam function.
constexpr auto dyna3d_type_14_rows = joined(std::to_array<parameter_row>({
                                                value("g", " Shear modulus:", 21),
                                                value("ku", " Bulk unloading modulus:", 22),
                                                value("a0", " First yield function constant a0:", 23),
                                                value("a1", " Second yield function constant a1:", 24),
                                                value("a2", " Third yield function constant a2:", 25),
                                                value("pf", " Failure pressure for hydrostatic tension:", 26),
                                                value("iflag", " Failure criterion flag:", 27),
                                                value("sigmaf", " Maximum principal stress for failure:", 28),
                                            }),
                                            soil_foam_curve_rows(list_count::none));

// The failure stress sits between two shared groups because joined strings the pieces together in
// the order written. Its word 31 must stay clear of the words the shared Johnson/Cook groups use.
constexpr auto dyna3d_type_15_rows =
    joined(std::array<parameter_row, 1>{value("g", " Shear modulus:", 21)}, johnson_cook_flow_rows,
           std::array<parameter_row, 1>{value("sigmam", " Failure stress:", 31)}, johnson_cook_option_rows,
           johnson_cook_failure_rows);

// The pressure row is a single row, so it is wrapped in an array of one to be joined with the
// others. It gets the same list_count::none as the curve rows.
constexpr auto dyna3d_type_16_rows =
    joined(std::array<parameter_row, 1>{value("pr", " Poissons ratio:", 21)}, concrete_rows,
           concrete_curve_rows(list_count::none),
           std::array<parameter_row, 1>{concrete_pressure_row(list_count::none)});

// Sets just the heading and the rows; every other member keeps its default. The rows are held as a
// span, which does not own them, so the arrays passed in must outlive the table, as the constants
// above do.
constexpr parameter_table dyna3d_table(std::string_view heading, std::span<const parameter_row> rows) {
  parameter_table t;
  t.heading = heading;
  t.rows = rows;
  return t;
}

// The position in this array stands for the type number: entry 0 is type 2 and entry 15 is type
// 17. No number is stored beside a table, so an entry inserted, removed or moved would give the
// types after it the wrong parameters without any error.
constexpr parameter_table dyna3d_classic_tables[] = {
    dyna3d_table("material type # 2  (Orthotropic Elastic)", dyna3d_type_2_rows),
    dyna3d_table("material type # 3 (Kinematic/Isotropic Elastic-Plastic)", dyna3d_type_3_rows),
    dyna3d_table("material type # 4  (Thermo-Elastic-Plastic)", thermo_elastic_plastic_rows),
    dyna3d_table("material type # 5  (Soil and Crushable Foam)", soil_foam_rows),
    dyna3d_table("material type # 6  (Viscoelastic)", dyna3d_type_6_rows),
    dyna3d_table("material type # 7 (Blatz - Ko Hyperelastic Rubber)", dyna3d_type_7_rows),
    dyna3d_table("material type # 8  (High Explosive Burn)", dyna3d_type_8_rows),
    dyna3d_table("material type # 9  (Fluid)", dyna3d_type_9_rows),
    dyna3d_table("material type #10 (Isotropic-Elastic-Plastic-Hydrodynamic)", dyna3d_type_10_rows),
    dyna3d_table("material type #11  (Steinberg-Guinan High Rate Elastic-Plastic)", dyna3d_type_11_rows),
    dyna3d_table("material type # 12 (Isotropic-Elastic-Plastic)", isotropic_plastic_rows),
    dyna3d_table("material type # 13 (Elasstic-Plastic with Failure Model)", plastic_failure_rows),
    dyna3d_table("material type # 14 (Soil and Crushable Foam with Failure Model)", dyna3d_type_14_rows),
    dyna3d_table("material type # 15 (Johnson/Cook Elastic-Plastic)", dyna3d_type_15_rows),
    dyna3d_table("material type #16  (Concrete/Geological Model)", dyna3d_type_16_rows),
    dyna3d_table("material type # 17 (Isotropic Elastic-Plastic Oriented Crack Model)", oriented_crack_rows),
};

}  // namespace

// Returns a pointer into the constant array, which the caller must not free, or null for a type
// outside 2 to 17.
const parameter_table* find_dyna3d_classic_type(int32_t type) {
  // The test has to come before the indexing: type 1 would give index -1 and type 18 index 16, one
  // past the end.
  if (type < 2 || type > 17) return nullptr;
  // Type 2 is the first entry, hence the offset; type 14 reads entry 12.
  return &dyna3d_classic_tables[type - 2];
}

}  // namespace hf::solver
