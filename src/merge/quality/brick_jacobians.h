// Relative Jacobians of a brick at its eight two-point Gauss points for the
// merged-model walk: the values part::brick_measure_values gives for the
// jacobian code, bit for bit, with each coordinate's edge differences formed
// once a brick and the eight points carried through every step side by side.
#pragma once

#include <array>
#include <cstdint>

#include "part/quality/element_measures.h"

namespace hf::merge {

// What the Jacobians of one walker keep from brick to brick: the memo of
// characteristic cubics and the last cubic met (neighbouring points of a
// regular block mostly repeat it). One a worker.
struct jacobian_scratch {
  part::singular_value_memo memo;
  std::array<uint32_t, 3> last_key{};
  float last_value = part::singular_value_from_cubic(0.0f, 0.0f, 0.0f);
};

// Writes the eight relative Jacobians of e over out (count 8, bad when a
// point's determinant is negative), as part::brick_measure_values does for
// measure_code::jacobian.
void brick_relative_jacobians(const part::hex_corners& e, jacobian_scratch& scratch, part::element_values& out);

}  // namespace hf::merge
