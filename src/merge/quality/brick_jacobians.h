// Relative Jacobians of a brick at its eight two-point Gauss points for the
// merged-model walk: the values part::brick_measure_values gives for the
// jacobian code, bit for bit, with each coordinate's edge differences formed
// once a brick and the eight points carried through every step side by side.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "part/quality/element_measures.h"

namespace hf::merge {

// The middle singular values of the characteristic cubics met, keyed by the
// bits of their three coefficients: part::singular_value_from_cubic, a
// function of those bits alone, computed once a cubic (refining its root is
// most of the cost of a relative Jacobian). Sets of four entries, one cache
// line each, so that cubics met in turn do not keep pushing each other out;
// a full set forgets its oldest entry.
class cubic_value_memo {
 public:
  using key = std::array<uint32_t, 3>;  // the bits of q2, q1 and q0
  cubic_value_memo();
  float value(const key& k, float q2, float q1, float q0);

 private:
  struct entry {
    key bits;
    float value;
  };
  struct alignas(64) entry_set {
    std::array<entry, 4> ways;  // the newest first
  };
  std::vector<entry_set> sets_;
};

// What the Jacobians of one walker keep from brick to brick: the memo of
// characteristic cubics and, for each of the eight points, the cubic met
// there in the last brick (the next brick of a regular block mostly repeats
// it) with its value. One a worker.
struct jacobian_scratch {
  cubic_value_memo memo;
  std::array<cubic_value_memo::key, 8> last_keys{};
  std::array<float, 8> last_values;
  jacobian_scratch() { last_values.fill(part::singular_value_from_cubic(0.0f, 0.0f, 0.0f)); }
};

// Writes the eight relative Jacobians of e over out (count 8, bad when a
// point's determinant is negative), as part::brick_measure_values does for
// measure_code::jacobian.
void brick_relative_jacobians(const part::hex_corners& e, jacobian_scratch& scratch, part::element_values& out);

}  // namespace hf::merge
