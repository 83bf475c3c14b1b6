// The TASCflow write of a 100 x 100 x 100-cell part cut into 1,000 super
// blocks of 10 x 10 x 10 cells (1,331,000 vertices, 2,700 shared faces as
// glue pairs, every cell of material 1), against a plain loop that prints
// as many vertex lines in the CFX4 file's columns.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "io/cfd/super_blocks/super_block_records.h"
#include "io/cfd/tascflow/tascflow_writer.h"

namespace {

// A super_block_model is generated in memory and then written out repeatedly, once by the TASCflow
// writer and once by a bare print loop. Its constructor saves the block ranges, vertices and cells
// block by block, then adds the glue pairs, which refer to blocks by their place in that order.
// Both benchmarks build the model before timing starts and delete their output files afterwards,
// so only the writing is measured.
constexpr int blocks_per_side = 10;
constexpr int cells_per_block = 10;
constexpr int block_side_nodes = cells_per_block + 1;

struct super_block_model {
  hf::run::run_context rc;
  // Coordinates are kept as the bit patterns of floats. Each block stores its own 11 x 11 x 11
  // nodes, so nodes on a shared face appear once per block.
  std::vector<int32_t> x, y, z;
  // Number of the latest glue pair; the first is 1 and the last 2700.
  int32_t glue = 0;

  super_block_model() {
    rc.io.windows_enabled = 1;
    rc.io.hooks.append_console_text = [](hf::run::command_io&, std::string_view) {};
    (void)rc.io.units.open_scratch(8, hf::run::unit_form::unformatted, hf::run::unit_access::direct, 68);
    (void)rc.io.units.open_scratch(9, hf::run::unit_form::unformatted, hf::run::unit_access::direct, 40);
    // One-based with bi fastest, which matches the nesting of the loop that saves the blocks: (2,
    // 1, 0) is block 13. Changing one without the other would glue the wrong blocks.
    auto number = [](int bi, int bj, int bk) { return 1 + bi + blocks_per_side * (bj + blocks_per_side * bk); };
    for (int bk = 0; bk < blocks_per_side; ++bk)
      for (int bj = 0; bj < blocks_per_side; ++bj)
        for (int bi = 0; bi < blocks_per_side; ++bi) {
          (void)hf::io::save_super_block_record(rc.io, rc.comments, {1, block_side_nodes, 1, block_side_nodes, 1, block_side_nodes});
          for (int k = 0; k < block_side_nodes; ++k)
            for (int j = 0; j < block_side_nodes; ++j)
              for (int i = 0; i < block_side_nodes; ++i) {
                // The sum is done in integers before scaling, so shared nodes agree bit for bit:
                // node 10 of block 3 and node 0 of block 4 both give 40 * 0.01.
                x.push_back(std::bit_cast<int32_t>(static_cast<float>(bi * cells_per_block + i) * 0.01f));
                y.push_back(std::bit_cast<int32_t>(static_cast<float>(bj * cells_per_block + j) * 0.01f));
                z.push_back(std::bit_cast<int32_t>(static_cast<float>(bk * cells_per_block + k) * 0.01f));
              }
          hf::run::element_record e{};
          e[8] = 1;
          for (int c = 0; c < cells_per_block * cells_per_block * cells_per_block; ++c) (void)rc.scratch.bricks.append(e);
        }
    // Every face two blocks share, as a pair of glue records.
    for (int bk = 0; bk < blocks_per_side; ++bk)
      for (int bj = 0; bj < blocks_per_side; ++bj)
        for (int bi = 0; bi < blocks_per_side; ++bi) {
          const int a = number(bi, bj, bk);
          // Looking only at the next block along each axis records a shared face once: 3 x 9 x 10
          // x 10 = 2700.
          if (bi + 1 < blocks_per_side) pair(a, number(bi + 1, bj, bk), 0);
          if (bj + 1 < blocks_per_side) pair(a, number(bi, bj + 1, bk), 1);
          if (bk + 1 < blocks_per_side) pair(a, number(bi, bj, bk + 1), 2);
        }
  }
  void pair(int a, int b, int axis) {
    ++glue;
    // Both ranges start as the whole block, in min, max order per axis.
    hf::io::local_range high{1, block_side_nodes, 1, block_side_nodes, 1, block_side_nodes}, low = high;
    // Raising the minimum to 11 leaves the high face of a, and lowering the maximum to 1 leaves
    // the low face of b. For axis 1 these are {1, 11, 11, 11, 1, 11} and {1, 11, 1, 1, 1, 11}.
    high[static_cast<std::size_t>(2 * axis)] = block_side_nodes;
    low[static_cast<std::size_t>(2 * axis + 1)] = 1;
    (void)hf::io::append_patch_record(rc, {hf::io::patch_record_kind::glue, glue, a, high, ""});
    (void)hf::io::append_patch_record(rc, {hf::io::patch_record_kind::glue, glue, b, low, ""});
  }
};

void TascflowWrite(benchmark::State& state) {
  super_block_model m;
  const std::string base = (std::filesystem::temp_directory_path() / "hf_tascflow_bench").string();
  const hf::io::cfd_model_nodes nodes{m.x, m.y, m.z, {}};
  for (auto _ : state) {
    if (hf::io::write_tascflow_files(m.rc, nodes, base, 0) != 2) state.SkipWithError("files not written");
  }
  std::filesystem::remove(base + ".grd");
  std::filesystem::remove(base + ".bcf");
}
BENCHMARK(TascflowWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the 1,331,000 vertex lines of the CFX4 file printed in a loop.
void VertexLinesLoop(benchmark::State& state) {
  super_block_model m;
  const std::string path = (std::filesystem::temp_directory_path() / "hf_vertex_lines_bench").string();
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    char line[64];
    for (std::size_t n = 0; n < m.x.size(); ++n) {
      // The bits are turned back into floats before printing. A line takes 46 characters, which
      // fits the buffer with its terminator.
      const int len = std::snprintf(line, sizeof line, "  %13.6E  %13.6E  %13.6E\n",
                                    static_cast<double>(std::bit_cast<float>(m.x[n])),
                                    static_cast<double>(std::bit_cast<float>(m.y[n])),
                                    static_cast<double>(std::bit_cast<float>(m.z[n])));
      std::fwrite(line, 1, static_cast<std::size_t>(len), f);
    }
    // Closing inside the loop puts the flush of buffered lines into the measured time.
    std::fclose(f);
  }
  std::filesystem::remove(path);
}
BENCHMARK(VertexLinesLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
