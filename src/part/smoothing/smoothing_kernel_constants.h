// The constants the relaxation and elliptic smoothing kernels share, so the
// block, face and plate kernels weigh and guard their updates alike.
#pragma once

namespace hf::part {

// Times the spacing h: the tolerance below which a difference is noise.
inline constexpr float noise_factor = 0.00001F;
// A length or determinant not above this many times its scale is degenerate.
inline constexpr float degeneracy_factor = 3.16e-18F;
// The turn at which an update stops shrinking its weight omega.
inline constexpr float fold_limit = 1.0F;
// The factor of each shrink of omega, and the most shrinks of one update.
inline constexpr float weight_reduction = 0.75F;
inline constexpr int max_reductions = 6;
// The weight of a neighbour in the averaged position.
inline constexpr float neighbour_weight = 0.125F;
// The fewest k planes of a block sweep that one worker takes.
inline constexpr int min_planes_per_chunk = 2;

}  // namespace hf::part
