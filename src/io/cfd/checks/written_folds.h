// Folds of a grid file's digits: whether the coordinates a grid file
// prints turn a corner of a cell inside out that the nodes as held keep
// clearly of the cell's sign, with the model where it lies and moved so
// that the centre of its box is the origin.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hf::io {

// A cell's corners, corner m at the cell's first vertex moved one along i
// where m & 1, along j where m & 2 and along k where m & 4.
using cell_corners = std::array<std::array<float, 3>, 8>;

// The largest magnitude of axis a over a cell's corners, or 0 where every
// corner holds the same value: the file writes it alike, so no printed unit
// of that axis can move the cell.
[[nodiscard]] float varying_axis_extent(const cell_corners& corner, std::size_t a);

// Whether each of the cell's edges changes one axis only, the edges along
// one index direction all the same axis and each direction its own: the
// digits round every axis on its own and never past the next value along
// it, so they keep each edge's sign and every corner Jacobian's.
[[nodiscard]] bool is_axis_aligned(const cell_corners& corner);

// The values a file with significant_digits digits prints for the
// coordinates asked of late (written_coordinate), kept by their bits: each
// vertex is a corner of up to eight cells, judged one after another. The
// slots are taken at the first value asked of.
class printed_values {
 public:
  explicit printed_values(int significant_digits);
  int significant_digits() const { return digits_; }
  [[nodiscard]] double of(float c);

 private:
  static constexpr std::size_t slot_count = 4096;
  int digits_;
  std::vector<uint32_t> bits_;
  std::vector<double> values_;
};

// How far moving each of three edges of at most `longest` by at most delta
// may move their determinant (Hadamard's bound on the terms the moves add),
// with the rounding of its arithmetic in double, which stays below 2^-45
// of longest^3.
[[nodiscard]] double determinant_reach(double longest, double delta);

// What a cell's mean edges tell of its corner Jacobians: each of the cell's
// sign by at least `least` (-HUGE_VAL where they tell nothing), its edges
// at most `longest` long.
struct corner_spread {
  double least = -HUGE_VAL, longest = 0;
};

// What the digits do to one cell.
struct fold_judgement {
  // Whether they fold it where it lies, and whether it counts as folded
  // with the model moved by -centre: the moved model's digits fold it, or
  // they may reach a judged corner and are no finer there than where it
  // lies (a fold they miss then is the luck of the new offsets, not what
  // the move gains).
  bool folded = false, folded_centred = false;
  // The coarsest printed unit of the axes along which its corners differ.
  double resolution = 0;
};

// The 32-bit spacing that a block's coordinates along each axis are formed
// to: a node's coordinates come out of 32-bit arithmetic on values of its
// block's reach (its corners, edges and fitted surfaces), whose last
// operation rounds them by up to half the spacing at the block's largest
// coordinate along the axis. The fold check takes that half as the nodes'
// rounding: a corner of a cell a few spacings thick far off (a terrain's
// at its UTM place) keeps the sign the mesh gives it, while the flat
// corners of fitted faces stay within it. largest: the block's largest
// magnitude along each axis.
[[nodiscard]] std::array<double, 3> formed_spacing(const std::array<float, 3>& largest);

// What judge_fold takes of the model and of the cell's block.
struct fold_frame {
  // How far the rounding that formed the block's nodes may have moved each
  // coordinate along each axis (half of formed_spacing).
  std::array<double, 3> held_reach{};
  // The centre of the model's box, and how far the digits and the 32-bit
  // rounding of the model moved by -centre may move any of its coordinates.
  std::array<float, 3> centre{};
  double centred_reach = 0;
  // The block's hand as the file gives it: -1 where more of its cells vote
  // left-handed than right-handed (the writers turn it), else 1 (a tie
  // keeps its order); 0 takes each cell of the sign of its own largest
  // corner Jacobian.
  double handedness = 0;
};

// A corner is clearly inside out where its Jacobian is of the other sign
// by more than this share of the cell's largest corner Jacobian in size: a
// flat corner of a fitted face comes out a hair turned or not, as the last
// bits fall, and neither a reader nor a solver finds such a cell inverted.
inline constexpr double clearly_inside_out_share = 0.01;

// What the nodes as held turn of a cell against its block's hand
// (handedness, as in fold_frame; nothing for 0).
struct held_turn {
  // The corners whose Jacobian is of the other sign by more than the
  // nodes' rounding may reach (each coordinate moved by up to held_reach
  // along its axis): 8, the cell wholly inside out.
  int corners = 0;
  // Whether one of them is clearly inside out.
  bool clear = false;
};
[[nodiscard]] held_turn held_inside_out(const cell_corners& corner, const std::array<double, 3>& held_reach,
                                        double handedness);

// A corner Jacobian is the determinant of the cell's edges from that
// corner along i, j and k, each taken from its low to its high end; the
// cell's sign is its block's hand (frame.handedness), or where that is 0
// the sign of its largest corner Jacobian in size. The cell is
// folded where some corner whose Jacobian is of the cell's sign by more
// than the nodes' rounding may reach (each coordinate moved by up to
// frame.held_reach along its axis: its sign is the mesh's, not the last
// bit's) has a Jacobian clearly of the other sign in the values the file
// prints (printed, as written_coordinate gives them). Nothing is folded
// where the corners have no Jacobian, where a corner is of the other sign
// beyond that rounding already (the mesh folds it, not the file: a cell
// the mesh has wholly inside out among cells of the other hand, which no
// move of the model mends), or for
// a significant_digits of 0 or less (a binary file of the 32-bit values).
// The model moved by -frame.centre holds each coordinate as the 32-bit
// real nearest to it less the centre; judge_centred false says that its
// digits reach no corner of the cell (folded_centred is then false).
[[nodiscard]] fold_judgement judge_fold(const cell_corners& corner, const fold_frame& frame,
                                        printed_values& printed, bool judge_centred,
                                        const corner_spread& spread = {});

}  // namespace hf::io
