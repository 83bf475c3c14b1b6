// Element mass rules of the merged model: where an element's density comes
// from, how a shell becomes a hexahedron with its thickness and reference
// surface, how a beam gets its section, and the walk over the shell, brick
// and beam records by part that the mass table, the density assignment and
// the nodal masses share.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "part/quality/element_integration.h"
#include "run/run_context.h"

namespace hf::merge {

// Beam records of 30 words (ends in words 1-2, material in word 4, section
// dimensions in words 5-8 as reals). Unset: the model is taken to have no
// beams.
inline constexpr int beam_record_words = 30;
struct mass_beam_records {
  std::function<void()> rewind;
  std::function<bool(std::array<int32_t, beam_record_words>& record)> read_next;
};

struct mass_inputs {
  run::run_context& rc;
  int32_t integration_order = 2;  // "vigq": points a direction, 1 or 2
  mass_beam_records beams;
};

enum class mass_element_kind { shell, brick, beam };

// One element of the walk. Shells and bricks: the hexahedron to integrate
// and its corner nodes (a shell's four nodes twice). Beams: the end nodes and
// coordinates, the two section areas and the length (0: a zero-length beam).
struct mass_element {
  mass_element_kind kind = mass_element_kind::brick;
  int32_t part = 0;
  int32_t material = 0;
  part::hex_corners hex;
  std::array<int32_t, 8> nodes{};
  std::array<std::array<float, 3>, 2> ends{};
  float area_1 = 0.0f, area_2 = 0.0f, length = 0.0f;
};

// The density word of a material for the output format (0: none).
int density_word_of_format(int32_t format);
// The element density: the material's density word, 1.0 when it is not positive.
float element_density(const run::run_context& rc, int32_t material);
// The material's density word for the current format; false when the
// format has none or the material is outside the table.
bool store_density(run::run_context& rc, int32_t material, float density);

// Visits the shells, then the bricks, then the beams of every part by the
// part table's ranges, their corners at the coordinates of the mesh as
// merged (face_support::copy_merged_node_coordinates). Records with a node
// outside the node table are passed over. False when a record file could
// not be read.
[[nodiscard]] bool walk_mass_elements(const mass_inputs& in, const std::function<void(const mass_element&)>& visit);

// The walk takes linear elements and beams alone: a model's quadratic
// elements are told as not measured, " warning - not measured: 4 quadratic
// solids, 1 quadratic shell". Nothing for a model without them.
void warn_of_unmeasured_quadratic_elements(run::run_context& rc);

// The volume of a shell or brick by the run's integration order (absolute),
// or of a beam, (A1 + A2) L / 2.
float element_volume(const mass_inputs& in, const mass_element& e);

}  // namespace hf::merge
