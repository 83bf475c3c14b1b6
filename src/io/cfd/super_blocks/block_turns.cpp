// The write-time vote of the grid files' blocks and the mirroring of a
// turned block's vertices and patch records in j.
#include "io/cfd/super_blocks/block_turns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "run/scratch/scratch_record_files.h"
#include "run/utilities/parallel_rows.h"

namespace hf::io {

// Tallies the signed centre volume of each cell, one k plane at a time on the workers, then sums
// the planes. Sizes or spans that hold no full block give a zero vote, which block_votes_turned
// takes as a tie, so such a block keeps its order.
block_vote vote_block_cells(int32_t ni, int32_t nj, int32_t nk, std::span<const float> x, std::span<const float> y,
                            std::span<const float> z, int32_t threads) {
  block_vote vote;
  if (ni < 2 || nj < 2 || nk < 2) return vote;
  const auto row = static_cast<std::size_t>(ni);
  const std::size_t plane = row * static_cast<std::size_t>(nj);
  // Only x is measured against the block; y and z need just be as long as x. Values past the
  // block's last vertex are ignored.
  if (x.size() < plane * static_cast<std::size_t>(nk) || y.size() < x.size() || z.size() < x.size()) return vote;
  // Counted k plane by k plane on the workers, as the end of a part counts
  // them: corners 1-4 the cell's bottom face, 5-8 its top face.
  const int32_t planes = nk - 1;
  // Each plane has its own slot, so the workers never write to the same element and need no lock.
  // The sums are of integers, so the result does not depend on how the planes are shared out.
  std::vector<block_vote> votes_in_plane(static_cast<std::size_t>(planes));
  run::for_each_row_chunk(threads, planes, 4, [&](int32_t first, int32_t last) {
    for (int32_t k = first; k < last; ++k) {
      block_vote v;
      for (int32_t j = 0; j + 1 < nj; ++j) {
        for (int32_t i = 0; i + 1 < ni; ++i) {
          // With ni = 3 and nj = 4, row is 3 and plane is 12: cell i = 1, j = 2, k = 1 starts at 1
          // + 6 + 12 = 19, and its corners are 19, 20, 23, 22 and above them 31, 32, 35, 34.
          const std::size_t at0 = static_cast<std::size_t>(i) + row * static_cast<std::size_t>(j) +
                                  plane * static_cast<std::size_t>(k);
          // The corners go round each face, not row by row; exchanging the third and fourth would
          // twist the cell and spoil the sign of its volume.
          const std::array<std::size_t, 8> at{at0,         at0 + 1,         at0 + row + 1,         at0 + row,
                                              at0 + plane, at0 + plane + 1, at0 + plane + row + 1, at0 + plane + row};
          std::array<float, 8> cx{}, cy{}, cz{};
          for (std::size_t c = 0; c < 8; ++c) {
            cx[c] = x[at[c]];
            cy[c] = y[at[c]];
            cz[c] = z[at[c]];
          }
          const float volume = run::hexahedron_centre_signed_volume(cx, cy, cz);
          // A volume that is not a number fails both tests, so such a cell does not vote either.
          if (volume > 0.0f) ++v.right_handed;
          if (volume < 0.0f) ++v.left_handed;
        }
      }
      votes_in_plane[static_cast<std::size_t>(k)] = v;
    }
  });
  for (const block_vote& v : votes_in_plane) {
    vote.right_handed += v.right_handed;
    vote.left_handed += v.left_handed;
  }
  return vote;
}

std::vector<bool> blocks_voting_turned(const block_layout& layout, std::span<const float> x, std::span<const float> y,
                                       std::span<const float> z, int32_t threads) {
  std::vector<bool> turned(layout.blocks.size(), false);
  for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
    const block_size& s = layout.blocks[b];
    // starts has a closing entry after the last block, so b + 1 is valid for the last one too.
    const std::size_t start = layout.starts[b], n = layout.starts[b + 1] - start;
    if (start + n > x.size() || start + n > y.size() || start + n > z.size()) break;
    // The blocks are taken one after another; the threads divide the planes inside each.
    turned[b] = block_votes_turned(
        vote_block_cells(s.ni, s.nj, s.nk, x.subspan(start, n), y.subspan(start, n), z.subspan(start, n), threads));
  }
  return turned;
}

namespace {

// Works in place by exchanging whole rows of i within each k plane, so a second call with the same
// marks restores the values.
template <class T>
void turn_vertices(const block_layout& layout, const std::vector<bool>& turned, std::span<T> values) {
  for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
    const block_size& s = layout.blocks[b];
    const std::size_t start = layout.starts[b];
    if (layout.starts[b + 1] > values.size()) return;
    if (b < turned.size() && turned[b]) {
      const auto row = static_cast<std::size_t>(s.ni);
      for (int32_t k = 0; k < s.nk; ++k) {
        const std::size_t plane = start + row * static_cast<std::size_t>(s.nj) * static_cast<std::size_t>(k);
        // The two indices close in from both ends: for nj = 5 rows 0 and 4 trade places, then 1
        // and 3, and row 2 stays. Running j over the full range would undo each exchange.
        for (int32_t j = 0, m = s.nj - 1; j < m; ++j, --m) {
          std::swap_ranges(values.begin() + static_cast<std::ptrdiff_t>(plane + row * static_cast<std::size_t>(j)),
                           values.begin() + static_cast<std::ptrdiff_t>(plane + row * static_cast<std::size_t>(j + 1)),
                           values.begin() + static_cast<std::ptrdiff_t>(plane + row * static_cast<std::size_t>(m)));
        }
      }
    }
  }
}

}  // namespace

void turn_block_vertices(const block_layout& layout, const std::vector<bool>& turned, std::span<float> values) {
  turn_vertices(layout, turned, values);
}
void turn_block_vertices(const block_layout& layout, const std::vector<bool>& turned, std::span<int32_t> values) {
  turn_vertices(layout, turned, values);
}

void turn_patch_records(std::span<const block_size> blocks, const std::vector<bool>& turned,
                        std::span<patch_record> records) {
  for (patch_record& r : records) {
    if (r.sub_grid < 1 || r.sub_grid > static_cast<int32_t>(blocks.size())) continue;
    const auto b = static_cast<std::size_t>(r.sub_grid - 1);
    if (b >= turned.size() || !turned[b]) continue;
    const int32_t nj = blocks[b].nj;
    // Both ends are read before either is written, because each new end comes from the opposite
    // old one. With nj = 9 the range 2..4 becomes 6..8, still low end first.
    const int32_t j1 = r.range[2], j2 = r.range[3];
    r.range[2] = nj + 1 - j2;
    r.range[3] = nj + 1 - j1;
    // A face whose fixed direction (the first with one index) is j.
    const bool fixed_in_j = r.range[0] != r.range[1] && j1 == j2;
    // Mirroring exchanges the cells below and above a face. With nj = 9, a face at j = 1 with side
    // 2 moves to j = 9, where its cell lies below, so the side becomes 1. The length is tested
    // before the bytes are read, and other side codes stay as they are.
    if (r.kind == patch_record_kind::named && fixed_in_j && r.name.size() >= 3 && r.name[0] == typed_patch_escape &&
        (r.name[2] == 1 || r.name[2] == 2)) {
      r.name[2] = static_cast<char>(3 - r.name[2]);
    }
  }
}

std::vector<bool> turn_blocks_to_merged_coordinates(const block_layout& layout, std::span<float> x, std::span<float> y,
                                                    std::span<float> z, std::span<int32_t> merged_numbers,
                                                    int32_t merged_count, int32_t threads,
                                                    merged_coordinates_rule take_merged) {
  // Must come before the vote, which has to judge the merged coordinates, and before any turn,
  // while numbers and coordinates still share the layout's vertex order.
  if (take_merged) take_merged(x, y, z, merged_numbers, merged_count);
  std::vector<bool> turned = blocks_voting_turned(layout, x, y, z, threads);
  if (std::find(turned.begin(), turned.end(), true) == turned.end()) return turned;
  for (const std::span<float> values : {x, y, z}) turn_block_vertices(layout, turned, values);
  // The numbers turn with the coordinates; otherwise a vertex would carry the merged number of its
  // mirror image.
  turn_block_vertices(layout, turned, merged_numbers);
  return turned;
}

// The returned function owns its layout and marks but refers to the nodes, so only the nodes must
// outlive it.
held_point_lookup held_points_as_turned(const cfd_model_nodes& nodes, block_layout layout, std::vector<bool> turned) {
  return [&nodes, layout = std::move(layout), turned = std::move(turned)](int32_t b, int32_t i, int32_t j,
                                                                          int32_t k) -> std::array<float, 3> {
    if (b < 1 || static_cast<std::size_t>(b) > layout.blocks.size()) return {};
    const block_size& s = layout.blocks[static_cast<std::size_t>(b - 1)];
    if (i < 1 || i > s.ni || j < 1 || j > s.nj || k < 1 || k > s.nk) return {};
    const bool mirrored = static_cast<std::size_t>(b) <= turned.size() && turned[static_cast<std::size_t>(b - 1)];
    // The mirror is its own inverse, so the same formula leads from the file's j back to the
    // nodes' j: with nj = 5, j = 2 reads the node at 4.
    const int64_t v = layout.vertex(b, i, mirrored ? s.nj + 1 - j : j, k);
    if (v >= nodes.count() || v >= static_cast<int64_t>(nodes.y_words.size()) ||
        v >= static_cast<int64_t>(nodes.z_words.size())) {
      return {};
    }
    return {nodes.x(v), nodes.y(v), nodes.z(v)};
  };
}

}  // namespace hf::io
