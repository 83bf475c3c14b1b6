// NASTRAN properties and materials: the handlers of the first two scans of
// the second pass. A beam property card (PBEAM, PBCOMP, PBAR, PBEND, PROD,
// PTUBE) becomes one beam section of the model; a shell or solid property
// card (PSHELL, PCOMP, PSHEAR, PSOLID) fills the material of its property
// table row; a MAT card writes its values into every material of the import
// that names its id, or into one of its own.
//
// Property words of a NASTRAN material (ws_slot::material_properties):
//   WORD     CONTENT
//   21-50    the MAT card's values (its type value in header word 7)
//   100      property kind: 1.0 PSOLID, 2.0 PSHELL, 3.0 PSHEAR, 5.0 PCOMP
//   101-104  PSOLID IN, STRESS, ISOP, FCTN
//   105-116  shell thickness, material ids, offsets (PSHELL, PCOMP, PSHEAR)
//   117      PCOMP: position of the chained ply record in material_extra, -1.0 none
//   118-124  PCOMP Z0, SB, FT, TREF, GE, LAM, first ply angle
//   125-130  PSOLID material system: z axis, then x axis (directions in basic)
//   131      PCOMP first ply stress output
// Header word 6 holds the NASTRAN material id until the material scan ends.
#pragma once

#include <cstdint>

#include "io/nastran/nastran_second_pass.h"

namespace hf::io {

// The property kinds of word 100, tested by the element scan.
inline constexpr int material_property_kind_word = 100;
enum class nastran_property_kind : int32_t { solid = 1, shell = 2, shear = 3, composite = 5 };

// Handles the card at the cursor when it is a property card of the first
// scan; false when its name is not one. A handled card that fails its checks
// is passed over; its continuations are left to the scan.
bool handle_property_card(second_pass_state& pass);
// The same for the MAT cards of the second scan.
bool handle_material_card(second_pass_state& pass);

// Once the coordinate systems are resolved: the material system of every
// PSOLID of the import becomes its z and x axis (words 125-127, 128-130).
void convert_solid_property_systems(second_pass_state& pass);

}  // namespace hf::io
