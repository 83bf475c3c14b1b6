// LS-DYNA3D elastic-plastic types: the parameter tables of types 3
// (kinematic/isotropic), 4 (thermo-elastic-plastic), 12 (isotropic), 13
// (with failure), 17 (oriented cracks), 18 (power law), 19 (strain-rate
// dependent), 24 (piecewise linear) and 30 (closed-form update for shells).
#include <array>

#include "solver/dyna_family/solid_type_rows.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

// Point counts of the curves given as lists; 0 on entry to each definition.
constexpr preset lsdyna_plastic_curve_count_cleared[] = {preset_real(169, 0.0f)};

constexpr auto lsdyna_kinematic_plastic_rows = joined(
    std::to_array<parameter_row>({
        value("e", " Youngs modulus:", 21),
        value("src", " Strain rate parameter C:", 22),
        value("srp", " Strain rate parameter P:", 23),
    }),
    kinematic_plastic_rows, std::array<parameter_row, 1>{value("fs", " Failure strain for eroding elements:", 61)});

constexpr parameter_table lsdyna_kinematic_plastic_table{
    .heading = "material type # 3 (Kinematic/Isotropic Elastic-Plastic)",
    .rows = lsdyna_kinematic_plastic_rows,
};

// Every property is a list of up to 8 values, the i-th at the i-th
// temperature; a list that ends badly still counts its points.
constexpr parameter_row lsdyna_thermo_elastic_plastic_rows[] = {
    list("e", "Youngs modulus", 29, 8).counted().list_errors_go_on(),
    list("pr", "Poissons ratio", 37, 8).counted().list_errors_go_on(),
    list("alpha", "Thermal expansion coefficient", 45, 8).counted().list_errors_go_on(),
    list("sigy", "Yield stress", 53, 8).counted().list_errors_go_on(),
    list("temp", "Temperature", 21, 8).counted().list_errors_go_on(),
    list("etan", "Hardening modulus", 61, 8).counted().list_errors_go_on(),
};

constexpr parameter_table lsdyna_thermo_elastic_plastic_table{
    .heading = "material type # 4  (Thermo-Elastic-Plastic)",
    .presets = lsdyna_plastic_curve_count_cleared,
    .rows = lsdyna_thermo_elastic_plastic_rows,
};

constexpr parameter_table lsdyna_isotropic_plastic_table{
    .heading = "material type # 12 (Isotropic-Elastic-Plastic)",
    .rows = isotropic_plastic_rows,
};

// rem other than 0 or 1 is reported and stored all the same; dt shares its
// prompt and is not checked.
constexpr auto lsdyna_plastic_with_failure_rows =
    joined(plastic_failure_rows, std::to_array<parameter_row>({
                                     value("rem", " Element erosion option (0 or 1):", 37)
                                         .integer()
                                         .checked(integer_between(0, 1, " error - illegal element erosion option",
                                                                  on_failure::store)),
                                     value("dt", " Element erosion option (0 or 1):", 45),
                                 }));

constexpr parameter_table lsdyna_plastic_with_failure_table{
    .heading = "material type # 13 (Elasstic-Plastic with Failure Model)",
    .rows = lsdyna_plastic_with_failure_rows,
};

constexpr parameter_table lsdyna_oriented_crack_table{
    .heading = "material type # 17 (Isotropic Elastic-Plastic Oriented Crack Model)",
    .rows = oriented_crack_rows,
};

constexpr parameter_row lsdyna_power_law_plastic_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 22),
    value("k", " Yield stress coefficient:", 23),
    value("n", " Strain hardening exponent:", 24),
    value("src", " Strain rate parameter, C:", 25),
    value("srp", " Strain rate parameter, P:", 26),
};

constexpr parameter_table lsdyna_power_law_plastic_table{
    .heading = "material type # 18 (Power  Law Isotropic Elastic-Plastic)",
    .rows = lsdyna_power_law_plastic_rows,
};

constexpr parameter_table lsdyna_rate_dependent_plastic_table{
    .heading = "material type # 19 (Strain Rate Dependent Isotropic Plasticity)",
    .rows = rate_dependent_plastic_rows,
};

// The two curve lists keep the default: a list that does not end with ";"
// ends the reader, without counting its points.
constexpr parameter_row lsdyna_piecewise_linear_plastic_rows[] = {
    value("src", " Strain rate parameter C:", 22),
    value("srp", " Strain rate parameter P:", 23),
    value("pr", " Poisson's ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("lcss", " stress vs. strain load curve:", 38),
    value("et", " tangent modulus:", 45),
    value("efp", " plastic strain at failure:", 46),
    value("dtcrit", " time step size:", 47),
    value("lc", " yield stress scale load curve:", 48),
    list("eps", "effective plastic strain", 53, 8).counted(),
    value("e", " Young's modulus:", 21),
    list("es", "yield stress", 61, 8).counted(),
};

constexpr parameter_table lsdyna_piecewise_linear_plastic_table{
    .heading = "material type # 24 (Piecewise Linear Isotropic Plasticity)",
    .presets = lsdyna_plastic_curve_count_cleared,
    .rows = lsdyna_piecewise_linear_plastic_rows,
};

// A shell material: the element class is preset to shell; a later brick,
// beam or tshell option changes it.
constexpr preset lsdyna_shell_class_preset[] = {preset_header(3, 3)};

constexpr parameter_row lsdyna_closed_form_shell_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("etan", " Tangent modulus:", 45),
};

constexpr parameter_table lsdyna_closed_form_shell_table{
    .heading = "material type # 30 (Closed-Form Update Elastic-Plastic for Shells)",
    .presets = lsdyna_shell_class_preset,
    .rows = lsdyna_closed_form_shell_rows,
};

constexpr material_type_entry lsdyna_plastic_type_entries[] = {
    {3, &lsdyna_kinematic_plastic_table},
    {4, &lsdyna_thermo_elastic_plastic_table},
    {12, &lsdyna_isotropic_plastic_table},
    {13, &lsdyna_plastic_with_failure_table},
    {17, &lsdyna_oriented_crack_table},
    {18, &lsdyna_power_law_plastic_table},
    {19, &lsdyna_rate_dependent_plastic_table},
    {24, &lsdyna_piecewise_linear_plastic_table},
    {30, &lsdyna_closed_form_shell_table},
};

}  // namespace

std::span<const material_type_entry> lsdyna_plastic_types() { return lsdyna_plastic_type_entries; }

}  // namespace hf::solver
