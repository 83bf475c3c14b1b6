// Real roots of a cubic equation with 32-bit real coefficients, built to
// survive the coefficient ranges of badly shaped or tiny elements: cubics
// whose intermediate terms would overflow a 32-bit real are refused,
// coefficients negligible against the largest count as zero, and every root is
// refined by Newton's method on the given coefficients.
#pragma once

#include <cstdint>
#include <span>

namespace hf::run {

// The real roots of a x^3 + b x^2 + c x + d = 0 in the first places of roots;
// returns their number, 0 to 3. A repeated root may be reported once. 0 when
// the cubic would overflow single precision, when it has no real root among
// its significant terms, or when a coefficient is not finite.
[[nodiscard]] int32_t solve_cubic(float a, float b, float c, float d, std::span<float, 3> roots);

// Refines the root x of a x^3 + b x^2 + c x + d by Newton's method in 64-bit
// reals (at most 75 steps; a step that does not reduce the residual is
// replaced by one of relative size 1.193e-7) and returns it as a 32-bit real.
// Points that go round a cycle end the work at once with the point the last
// step would reach, so the result is that of all the steps.
[[nodiscard]] float polish_cubic_root(float a, float b, float c, float d, float x);

}  // namespace hf::run
