// The vertex lines of a CFX4 grid file of 1,331,000 vertices (a 100 x 100 x
// 100-cell part cut into 1,000 blocks of 11 x 11 x 11 vertices): a plain
// fprintf loop, the floor that run_cfx4_write.sh measures the write
// against, and the same lines through the grid file's own formatter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "io/cfd/cfx4_grid_lines.h"

namespace {

constexpr int vertex_lines = 1'331'000;

float coordinate(int v, int axis) { return 0.01f * static_cast<float>((v * (axis + 3)) % 101) - 0.37f; }

void Cfx4VertexPrintLoop(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* f = std::tmpfile();
    for (int v = 0; v < vertex_lines; ++v) {
      std::fprintf(f, "  %13.6E  %13.6E  %13.6E\n", static_cast<double>(coordinate(v, 0)),
                   static_cast<double>(coordinate(v, 1)), static_cast<double>(coordinate(v, 2)));
    }
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * vertex_lines);
}
BENCHMARK(Cfx4VertexPrintLoop)->Unit(benchmark::kMillisecond);

void Cfx4VertexLines(benchmark::State& state) {
  std::string line;
  for (auto _ : state) {
    std::FILE* f = std::tmpfile();
    for (int v = 0; v < vertex_lines; ++v) {
      hf::io::cfx4_vertex_line(line, coordinate(v, 0), coordinate(v, 1), coordinate(v, 2));
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * vertex_lines);
}
BENCHMARK(Cfx4VertexLines)->Unit(benchmark::kMillisecond);

}  // namespace
