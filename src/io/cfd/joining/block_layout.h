// The blocks of a grid file as their vertices lie in one array: each block's
// vertex counts, the place of a vertex within its block, and the first
// vertex of every block. Built once a file, and read by both writers, the
// glue finder, the warnings of contacts left unjoined and the held points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::io {

// Vertex counts of one super block.
struct block_size {
  int32_t ni = 0, nj = 0, nk = 0;
  int64_t vertices() const { return int64_t{ni} * nj * nk; }
  // The place of vertex (i, j, k) (from 1) among the block's vertices, i
  // fastest, then j, then k.
  int64_t vertex(int32_t i, int32_t j, int32_t k) const {
    return (i - 1) + int64_t{ni} * ((j - 1) + int64_t{nj} * (k - 1));
  }
};

// The blocks in order, the vertices of each after those of the blocks
// before it: starts holds the first vertex (from 0) of block b (from 1) at
// b - 1, and one entry more, the vertex count of all.
struct block_layout {
  std::vector<block_size> blocks;
  std::vector<std::size_t> starts{0};

  // The layout of the blocks given, in order; a block whose counts multiply
  // to less than one vertex takes none.
  static block_layout of(std::span<const block_size> blocks) {
    block_layout layout;
    layout.blocks.assign(blocks.begin(), blocks.end());
    for (const block_size& b : blocks) {
      layout.starts.push_back(layout.starts.back() + static_cast<std::size_t>(b.vertices() > 0 ? b.vertices() : 0));
    }
    return layout;
  }
  std::size_t vertices() const { return starts.back(); }
  // The first vertex of block b (from 1) and its vertex count; b must be a
  // block of the layout.
  std::size_t start(int32_t b) const { return starts[static_cast<std::size_t>(b - 1)]; }
  std::size_t count(int32_t b) const {
    return starts[static_cast<std::size_t>(b)] - starts[static_cast<std::size_t>(b - 1)];
  }
  // The place of vertex (i, j, k) of block b among the vertices of all.
  int64_t vertex(int32_t b, int32_t i, int32_t j, int32_t k) const {
    return static_cast<int64_t>(start(b)) + blocks[static_cast<std::size_t>(b - 1)].vertex(i, j, k);
  }
};

}  // namespace hf::io
