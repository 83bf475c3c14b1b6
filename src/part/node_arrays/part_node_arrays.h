// The node arrays of the current part: position and status code of every
// node of the full index space, kept in the work-space slots part_x to part_boundary, with the
// status codes that every pass over the nodes shares and the live tests on
// the corners, edges, faces and blocks of the reduced index space.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "part/index_space/part_index_space.h"
#include "run/work_space/work_space.h"

namespace hf::part {


// Base values of node_status_code.
namespace node_status {
inline constexpr int32_t plain = 0;
inline constexpr int32_t given_corner = -1;
inline constexpr int32_t interpolated = -4;
inline constexpr int32_t fixed = -5;
inline constexpr int32_t on_curve = -6;
inline constexpr int32_t spacing_stamp = -7;       // nds, drs
inline constexpr int32_t mid_side = -8;
inline constexpr int32_t face_corner_projected = -9;
inline constexpr int32_t on_surface = -10;
inline constexpr int32_t relaxed = -11;
inline constexpr int32_t ratio_stamp = -12;        // res, as, das
inline constexpr int32_t dead_first = -19;         // dead band -19 .. -13
inline constexpr int32_t dead_last = -13;
inline constexpr int32_t deleted_offset = -100;
inline constexpr int32_t marked_offset = -1000;
inline constexpr int32_t interpolation_marker = 100000000;
}  // namespace node_status

// A status of interpolated or below: the node has been placed by a pass.
inline bool status_is_placed(int32_t code) { return code <= node_status::interpolated; }
// A status from ratio_stamp to given_corner: the node holds its coordinates.
inline bool status_holds_coordinates(int32_t code) {
    return code >= node_status::ratio_stamp && code <= node_status::given_corner;
}

inline bool status_is_dead(int32_t code) {
    return code >= node_status::dead_first && code <= node_status::dead_last;
}

// A slot of 32-bit reals seen as floats; the words stay int32_t in the work
// space and are converted bit for bit on access.
class real_words {
 public:
    real_words() = default;
    explicit real_words(std::span<int32_t> words) : words_(words) {}
    float operator[](std::size_t n) const { return std::bit_cast<float>(words_[n]); }
    void set(std::size_t n, float value) { words_[n] = std::bit_cast<int32_t>(value); }
    std::size_t size() const { return words_.size(); }
    std::span<int32_t> words() const { return words_; }

 private:
    std::span<int32_t> words_;
};

// Views over part_x to part_boundary for full counts ni, nj, nk. Valid until the next
// work-space call that can move arrays.
struct part_node_arrays {
    real_words x, y, z;
    std::span<int32_t> status;
    std::span<int32_t> boundary;
    int32_t ni = 1, nj = 1, nk = 1;

    // Word position (from 0) of full node (I, J, K), indices from 1.
    std::size_t node_position(int32_t I, int32_t J, int32_t K) const {
        return static_cast<std::size_t>((I - 1) + ni * ((J - 1) + nj * (K - 1)));
    }
};

// The node arrays of the part with full counts ni, nj, nk. A slot shorter
// than ni*nj*nk words gives an empty view for that slot.
part_node_arrays node_arrays_of(run::work_space& ws, int32_t ni, int32_t nj, int32_t nk);

// Sets the first ni*nj*nk status codes to plain and takes the pages of x, y
// and z, k slab by k slab on `threads` workers (0: every core), keeping the
// values they hold. The kernel clears a fresh page on the thread that first
// writes it: so the clearing of the part's largest arrays is shared out
// among the workers instead of falling to the serial passes that write the
// arrays first (the vertices and edges).
void reset_status_on_workers(part_node_arrays& nodes, int32_t threads);

// Writes every page of `words` once on `threads` workers (0: every core), in
// contiguous stretches, leaving every word as it is: the first touch of a
// large array that a serial pass will fill, taken off the calling thread.
void take_pages_on_workers(std::span<int32_t> words, int32_t threads);

}  // namespace hf::part
