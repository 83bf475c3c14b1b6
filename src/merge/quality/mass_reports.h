// Mass reports of the merged model: the volume, mass and centre-of-mass table
// (mass), the densities assigned from target masses (tmm), and the mass
// quantities of the total or partial system (tmas, pmas, cent, refp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "merge/queries/node_position_commands.h"
#include "merge/quality/element_mass_rules.h"

namespace hf::merge {

// mass: prints the table by part and material with the part, material and
// grand subtotals.
void report_mass_table(const mass_inputs& in);

// Mode 1 at each entry to the merge phase (every target applied again), 2
// after a tmm in the merge phase (only the targets given since). Stores
// target mass / volume as the material's density and prints two lines each.
void assign_target_densities(const mass_inputs& in, int mode);

// Lumps the element masses onto the nodes (N reals) and writes each part's
// volume to word 10 of its value record.
[[nodiscard]] bool lump_nodal_masses(const mass_inputs& in, std::vector<float>& nodal_masses);

// tmas, tmass, pmas, pmass, cent, centroid, refp (keyword as read). Each
// node's mass stands at its place in the mesh as merged.
void report_mass_quantities(const mass_inputs& in, const std::string& keyword,
                            const inertia_reference_point& reference);

}  // namespace hf::merge
