// LS-DYNA3D resultant beam types: the parameter tables of types 28
// (resultant plasticity) and 29 (force-limited resultant beam, "Limited
// Force").
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

constexpr parameter_row lsdyna_resultant_plastic_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " yield stress:", 37),
    value("etan", " hardening modulus:", 45),
};

constexpr parameter_table lsdyna_resultant_plastic_table{
    .heading = "material type # 28 (Resultant Plasticity)",
    .rows = lsdyna_resultant_plastic_rows,
};

constexpr preset lsdyna_limited_force_count_cleared[] = {preset_real(169, 0.0f)};

// Axial collapse of type 29, one of three choices, each first clearing the
// applied moments (words 29 to 36) and their load curves (37 to 44):
//   dept    a table of moments and a list of curves, the i-th curve the
//           i-th moment's; word 169 the count of the lists
//   indept  one moment and one curve; word 169 := 1.0
//   noax    none; word 169 := 0
// indept and noax leave the running count of the lists as it was.
constexpr parameter_row lsdyna_limited_force_rows[] = {
    value("pr", " Poissons ratio:", 22),
    value("df", " Damping factor:", 24),
    value("alco", " Axial load flag (0 or 1):", 45),
    value("bten", " Beam tension flag (0 or 1):", 46),
    value("lpr", " load curve:", 47),
    value("sfr", " scale factor:", 48),
    value("ymr", " yield moment:", 49),
    value("asoft", " softening factor:", 50),
    list_pair("dept", list_spec{"applied moments", 29, 8, list_count::running},
              list_spec{"load curves", 37, 8, list_count::running})
        .clearing(29, 44)
        .list_errors_go_on(),
    prompted_values(keyword_set("indept"), {" applied moment:", " load curve:"}, {29, 37})
        .clearing(29, 44)
        .then_set(169, 1.0f),
    mark("noax").clearing(29, 44).then_set(169, 0.0f),
    value("lps1", " load curve:", 53),
    value("sfs1", " scale factor:", 54),
    value("lps2", " load curve:", 55),
    value("sfs2", " scale factor:", 56),
    value("yms1", " yield moment:", 57),
    value("yms2", " yield moment:", 58),
    value("lpt1", " load curve:", 61),
    value("sft1", " scale factor:", 62),
    value("lpt2", " load curve:", 63),
    value("sft2", " scale factor:", 64),
    value("ymt1", " yield moment:", 65),
    value("e", " Youngs modulus:", 21),
    value("ymt2", " yield moment:", 66),
};

constexpr parameter_table lsdyna_limited_force_table{
    .heading = "material type # 29 (Limited Force)",
    .presets = lsdyna_limited_force_count_cleared,
    .rows = lsdyna_limited_force_rows,
};

constexpr material_type_entry lsdyna_resultant_beam_type_entries[] = {
    {28, &lsdyna_resultant_plastic_table},
    {29, &lsdyna_limited_force_table},
};

}  // namespace

std::span<const material_type_entry> lsdyna_resultant_beam_types() { return lsdyna_resultant_beam_type_entries; }

}  // namespace hf::solver
