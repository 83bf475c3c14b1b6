// DYNA3D material types 18 to 35 (type 29 does not exist): power-law and
// rate-dependent plasticity, the rigid body, thermal orthotropic solids,
// the fibre composite and the laminate, piecewise linear plasticity, the cap
// model, honeycomb, rubbers, resultant and shell plasticity, Ramberg-Osgood,
// anisotropic plasticity and the forming limit model. The composite and the
// laminate keep their angles in ws_slot::material_extra; the laminate keeps
// its lamina properties in its block of ws_slot::lamina_blocks.
#include <array>

#include "solver/dyna3d/dyna3d_material_types.h"
#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/dyna_family/solid_type_rows.h"

namespace hf::solver {
namespace {

// Passed to thermal_laminate_rows for type 23 as the limit on its angles; the composite, type 22,
// does not use this constant.
constexpr int dyna3d_angle_capacity = 400;
// Word 20 lies just before word 21, where the parameters of these types begin, so the count does
// not overwrite a constant.
constexpr int dyna3d_lamina_count_word = 20;  // the largest lamina list so far

// These four constants are packed into words 21 to 24, unlike types 28, 30 and 34, whose constants
// stand eight words apart.
constexpr parameter_row dyna3d_type_18_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 22),
    value("k", " Yield stress coefficient:", 23),
    value("n", " Strain hardening exponent:", 24),
};

// One keyword, "rbv", asks for five values in turn. Prompts and words are matched by position, the
// load curve number going to word 121 and the z-component to word 125, so both lists must keep the
// same length and order. These words lie beyond the parameter words and directly after 119 and
// 120, which the common options use for gravity and the formulation.
constexpr parameter_row dyna3d_type_20_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    prompted_values(keyword_set("rbv"),
                    {" load curve number:", " amplitude:", " x-component of velocity:", " y-component of velocity:",
                     " z-component of velocity:"},
                    {121, 122, 123, 124, 125}),
};

// The three strengths in words 25 to 27 are put between two shared groups of rows. "sbc" and "sca"
// show the same prompt, so only the keyword tells words 26 and 27 apart.
constexpr auto dyna3d_type_22_rows =
    joined(fiber_composite_moduli,
           std::to_array<parameter_row>({
               value("sn", " Normal tensile strength:", 25),
               value("sbc", " Tranverse shear strength:", 26),
               value("sca", " Tranverse shear strength:", 27),
           }),
           fiber_composite_axes_and_strengths);

// The shared function is told where to keep the lamina count and how many angles it may take, so
// both limits can be changed here without touching its rows.
constexpr auto dyna3d_type_23_rows = thermal_laminate_rows(dyna3d_lamina_count_word, dyna3d_angle_capacity);

// The hardening curve has 8 places a list, half of those in type 10: strains in words 53 to 60,
// stresses in 61 to 68. Point 3 is therefore in words 55 and 63. Widening the strain list would
// overwrite the first stresses.
constexpr parameter_row dyna3d_type_24_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("et", " tangent modulus:", 45),
    value("efp", " plastic strain at failure:", 46),
    value("dtcrit", " time step size:", 47),
    value("lc", " yield stress scale load curve:", 48),
    list("eps", "effective plastic strain", 53, 8),
    list("es", "yield stress", 61, 8),
};

// The two elastic constants take words 21 and 22 ahead of the shared honeycomb rows, whose heading
// is shared as well.
constexpr auto dyna3d_type_26_rows = joined(std::to_array<parameter_row>({
                                                value("e", " Youngs modulus:", 21),
                                                value("pr", " Poissons ratio:", 22),
                                            }),
                                            honeycomb_rows);

constexpr parameter_row dyna3d_type_27_rows[] = {
    value("a", " A:", 21),
    value("b", " B:", 22),
    value("pr", " Poissons ratio:", 23),
};

// Types 28 and 30: the same four words.
constexpr parameter_row dyna3d_type_28_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("etan", " hardening modulus:", 45),
};
// Kept apart from type 28 because the prompt for "etan" differs, a tangent modulus here and a
// hardening modulus there. A change to the layout of one does not reach the other.
constexpr parameter_row dyna3d_type_30_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("etan", " Tangent modulus:", 45),
};

// The ten coefficients are not in one run: five fill words 21 to 25 and five fill words 29 to 33,
// with 26 to 28 left unused by these rows. The word numbers therefore cannot be worked out from
// the order of the list.
constexpr parameter_row dyna3d_type_31_rows[] = {
    value("g001", " g001:", 21),  value("g010", " g010:", 22),  value("g020", " g020:", 23),
    value("g100", " g100:", 24),  value("g101", " g101:", 25),  value("g110", " g110:", 29),
    value("g200", " g200:", 30),  value("g210", " g210:", 31),  value("g300", " g300:", 32),
    value("g400", " g400:", 33),
    value("ilimit", " Strain limit option:", 37),
    value("stmx", " maximum strain:", 45),
    value("stmn", " minimum strain:", 46),
};

// Each constant is eight words after the one before, from 21 to 53.
constexpr parameter_row dyna3d_type_32_rows[] = {
    value("gammay", " Reference shear strain:", 21),
    value("tauy", " Reference shear stress:", 29),
    value("alpha", " Stress coefficient:", 37),
    value("r", " Stress expnent:", 45),
    value("k", " Bulk modulus:", 53),
};

// Some words have two keywords: xp, yp, zp share 39 to 41 with ax, ay, az, and dx, dy, dz share 42
// to 44 with vx, vy, vz. A user who gives both xp and ax keeps only the later value in word 39.
// The substep count "npss" is the one row marked integer; the rest are plain values. The curve
// lists use words 53 to 60 and 61 to 68, as in type 24, under other keywords.
constexpr parameter_row dyna3d_type_33_rows[] = {
    value("ea", " Elastic modulus, Ea:", 21),
    value("eb", " Elastic modulus, Eb:", 22),
    value("ec", " Elastic modulus, Ec:", 23),
    value("r", " Anisotropic coefficient, R:", 24),
    value("acp", " Anisotropic coefficient, P:", 25),
    value("qbc", " Anisotropic coefficient, Qbc:", 26),
    value("qab", " Anisotropic coefficient, Qab:", 27),
    value("qac", " Anisotropic coefficient, Qac:", 28),
    value("prba", " Poissons ratio, vba:", 29),
    value("prca", " Poissons ratio, vca:", 30),
    value("prcb", " Poissons ratio, vcb:", 31),
    value("aopt", " Material axes option:", 32),
    value("sigya", " Yeld stress:", 37),
    value("beta", " Material angle:", 38),
    value("xp", " xp:", 39),  value("yp", " yp:", 40),  value("zp", " zp:", 41),
    value("ax", " ax:", 39),  value("ay", " ay:", 40),  value("az", " az:", 41),
    value("dx", " dx:", 42),  value("dy", " dy:", 43),  value("dz", " dz:", 44),
    value("vx", " vx:", 42),  value("vy", " vy:", 43),  value("vz", " vz:", 44),
    value("eap", " Hardening modulus:", 45),
    value("gbc", " Shear modulus, Gbc:", 46),
    value("gab", " Shear modulus, Gab:", 47),
    value("gac", " Shear modulus, Gac:", 48),
    value("npss", " Number of plasticity substeps:", 51).integer(),
    list("epsap", "plastic strain", 53, 8),
    list("sigmaya", "yield stress", 61, 8),
};

constexpr parameter_row dyna3d_type_34_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("etan", " Tangent modulus:", 45),
    value("r", " Anisotropic parameter:", 53),
};

// The load curve rows are plain values without the integer mark that "npss" of type 33 carries.
// The curve lists lie in the same words as those of types 24 and 33 but answer to "ep" and
// "sigmay", so the keywords cannot be carried over from one type to another.
constexpr parameter_row dyna3d_type_35_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("ifld", " Failure option:", 22),
    value("pr", " Poissons ratio:", 29),
    value("lclh", " Left side load curve:", 30),
    value("lcrh", " Right side load curve:", 31),
    value("lcpx", " Pressure dependence load curve:", 32),
    value("lcedf", " Rate dependence load curve:", 33),
    value("lcedm", " Yield stress load curve:", 34),
    value("sigy", " yield stress:", 37),
    value("scldev", " Failure scale factor:", 38),
    value("etan", " Tangent modulus:", 45),
    value("beta", " Hardening parameter:", 46),
    list("ep", "plastic strain", 53, 8),
    list("sigmay", "yield stress", 61, 8),
};

// Gives the position word of ws_slot::material_extra a starting value of -1.0 for the types that
// keep angles there. It is a named constant with static lifetime because tables refer to it.
constexpr preset dyna3d_angle_presets[] = {preset_real(run::material_extra_position_word, -1.0f)};

// Builds a table with no presets of its own and no request for a lamina block. The rows are only
// viewed, not owned, so they must be constants that live as long as the table.
constexpr parameter_table dyna3d_type_table(std::string_view heading, std::span<const parameter_row> rows) {
  parameter_table t;
  t.heading = heading;
  t.rows = rows;
  return t;
}

// Starts from the plain table and adds what a type with angles needs. The preset is added in both
// uses, while lamina_block is passed separately because type 22 keeps angles but no lamina
// properties, and type 23 keeps both.
constexpr parameter_table dyna3d_angle_table(std::string_view heading, std::span<const parameter_row> rows,
                                             bool lamina_block) {
  parameter_table t = dyna3d_type_table(heading, rows);
  t.presets = dyna3d_angle_presets;
  t.reserves_lamina_block = lamina_block;
  return t;
}

// The number is stored with the table because the types have a gap at 29, so a position in the
// array could not stand for the type.
struct dyna3d_type_entry {
  int32_t type;
  parameter_table table;
};

// The search goes by the stored number, so the order here is free, but each number must appear
// once: a second entry with the same number would never be reached. Type 25 takes a complete
// shared table, heading included, instead of building one here.
constexpr dyna3d_type_entry dyna3d_extended_tables[] = {
    {18, dyna3d_type_table("material type # 18 (Power  Law Isotropic Elastic-Plastic)", dyna3d_type_18_rows)},
    {19, dyna3d_type_table("material type # 19 (Strain Rate Dependent Isotropic Plasticity)",
                           rate_dependent_plastic_rows)},
    {20, dyna3d_type_table("material type # 20 (Rigid)", dyna3d_type_20_rows)},
    {21, dyna3d_type_table("material type # 21 (Thermal Orthotropic Elastic)", thermal_orthotropic_rows)},
    {22, dyna3d_angle_table("material type # 22 (Fiber Composite with Damage)", dyna3d_type_22_rows, false)},
    {23, dyna3d_angle_table("material type # 23 (Thermal Orthotropic Elastic Laminate)", dyna3d_type_23_rows, true)},
    {24, dyna3d_type_table("material type # 24 (Piecewise Linear Isotropic Plasticity)", dyna3d_type_24_rows)},
    {25, geologic_cap_table},
    {26, dyna3d_type_table(honeycomb_heading, dyna3d_type_26_rows)},
    {27, dyna3d_type_table("material type # 27 (CompressibleMooney-Rivlin Hyperelastic Rubber)", dyna3d_type_27_rows)},
    {28, dyna3d_type_table("material type # 28 (Resultant Plasticity)", dyna3d_type_28_rows)},
    {30, dyna3d_type_table("material type # 30 (Closed-Form Update Elastic-Plastic for Shells)", dyna3d_type_30_rows)},
    {31, dyna3d_type_table("material type # 31 (Frazer-Nash Hyperelastic Rubber Model)", dyna3d_type_31_rows)},
    {32, dyna3d_type_table("material type # 32 (Ramberg-Osgood Elastic-Plastic)", dyna3d_type_32_rows)},
    {33, dyna3d_type_table("material type # 33 (General Anisotropic Elastic-Plastic)", dyna3d_type_33_rows)},
    {34, dyna3d_type_table("material type # 34 (Normal Anisotropic Elastic-Plastic for Shells)", dyna3d_type_34_rows)},
    {35, dyna3d_type_table("material type # 35 (Elastic-Plastic with Forming Limit Diagram)", dyna3d_type_35_rows)},
};

}  // namespace

// Searches the entries one by one and returns a pointer into the constant array, which stays valid
// for the whole run and is not the caller's to free.
const parameter_table* find_dyna3d_extended_type(int32_t type) {
  // The entry must be taken by reference. With a copy, the address returned below would point at a
  // local object that is gone once the function returns.
  for (const dyna3d_type_entry& e : dyna3d_extended_tables) {
    if (e.type == type) return &e.table;
  }
  // Reached for type 29 and for any number below 18 or above 35, so a caller has to test for null
  // before using the table.
  return nullptr;
}

}  // namespace hf::solver
