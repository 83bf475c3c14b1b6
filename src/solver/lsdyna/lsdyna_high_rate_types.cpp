// LS-DYNA3D explosive, fluid and high-rate types, the ones used with an
// equation of state: the parameter tables of types 8 (high explosive burn),
// 9 (fluid), 10 (isotropic-elastic-plastic-hydrodynamic), 11
// (Steinberg-Guinan) and 15 (Johnson/Cook).
#include <array>

#include "solver/dyna_family/solid_type_rows.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

// Constant tables describe the keywords of five material types, and a single accessor hands them
// out. Each row ties a keyword to its prompt and the property word that takes the value; a table
// adds the heading and any presets. The material command finds a table by type number and passes
// it to the shared reader, so no reading code is needed here.
constexpr parameter_row lsdyna_high_explosive_burn_rows[] = {
    value("d", " Detonation velocity:", 21),
    value("pcj", " Chapman-Jouget pressure:", 22),
    value("beta", " Burn option (0,1, or 2):", 23),
    value("k", " Bulk modulus:", 24),
    value("g", " Shear modulus:", 25),
    value("sigy", " Yield stress:", 26),
};

constexpr parameter_table lsdyna_high_explosive_burn_table{
    .heading = "material type # 8  (High Explosive Burn)",
    .rows = lsdyna_high_explosive_burn_rows,
};

// A pressure cutoff above 0 is reported with its value and becomes 0.
constexpr parameter_row lsdyna_fluid_type_rows[] = {
    value("mu", " Viscosity coefficient:", 22),
    value("pc", " Pressure cutoff:", 21)
        .checked(real_not_above(0.0f, " error - pressure cutoff ", shown_value::exponent_10_3, " must be negative",
                                on_failure::zero)),
    value("rvt", " Relative volume for erosion in tension:", 23),
    value("rvc", " Relative volume for erosion in copmpression:", 24),
    value("e", " Young's modulus:", 29),
    value("pr", " Poisson's ratio:", 30),
};

// No presets are given because none of these rows is a counted list.
constexpr parameter_table lsdyna_fluid_type_table{
    .heading = "material type # 9  (Fluid)",
    .rows = lsdyna_fluid_type_rows,
};

// Word 169 goes back to 0 before reading, so a count left by an earlier definition of the same
// material does not carry over.
constexpr preset lsdyna_hydrodynamic_curve_count_cleared[] = {preset_real(169, 0.0f)};

// The i-th yield stress of es belongs to the i-th plastic strain of eps.
constexpr parameter_row lsdyna_hydrodynamic_plastic_rows[] = {
    value("sigy", " Yield stress:", 22),
    value("etan", " Plastic hardening modulus:", 23),
    value("pc", " Pressure cutoff:", 24),
    list("eps", "effective plastic strain", 37, 16).counted().list_errors_go_on(),
    value("g", " Shear modulus:", 21),
    list("es", "yield stress", 53, 16).counted().list_errors_go_on(),
};

// The two lists lie back to back, eps in words 37 to 52 and es in 53 to 68, so a capacity above 16
// would let strains run into the stresses.
constexpr parameter_table lsdyna_hydrodynamic_plastic_table{
    .heading = "material type #10 (Isotropic-Elastic-Plastic-Hydrodynamic)",
    .presets = lsdyna_hydrodynamic_curve_count_cleared,
    .rows = lsdyna_hydrodynamic_plastic_rows,
};

constexpr auto lsdyna_steinberg_guinan_rows = steinberg_guinan_rows(spelling_order::swapped, "pcut");

constexpr parameter_table lsdyna_steinberg_guinan_table{
    .heading = "material type #11  (Steinberg-Guinan High Rate Elastic-Plastic)",
    .rows = lsdyna_steinberg_guinan_rows,
};

// Only the shear modulus row is written here, in a one-element array so that it can be joined to
// the shared rows.
constexpr auto lsdyna_johnson_cook_rows =
    joined(johnson_cook_flow_rows, johnson_cook_option_rows,
           std::array<parameter_row, 1>{value("g", " Shear modulus:", 21)}, johnson_cook_failure_rows);

constexpr parameter_table lsdyna_johnson_cook_table{
    .heading = "material type # 15 (Johnson/Cook Elastic-Plastic)",
    .rows = lsdyna_johnson_cook_rows,
};

// Lookup takes the first match, so a number must appear once across all groups. Type 15, for
// example, misses in the elastic and plastic groups and is found here.
constexpr material_type_entry lsdyna_high_rate_type_entries[] = {
    {8, &lsdyna_high_explosive_burn_table},
    {9, &lsdyna_fluid_type_table},
    {10, &lsdyna_hydrodynamic_plastic_table},
    {11, &lsdyna_steinberg_guinan_table},
    {15, &lsdyna_johnson_cook_table},
};

}  // namespace

std::span<const material_type_entry> lsdyna_high_rate_types() { return lsdyna_high_rate_type_entries; }

}  // namespace hf::solver
