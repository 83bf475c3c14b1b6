// The floor of the node-number draw picture: a plain loop that writes the
// 240,000 candidate numbers of a 100 x 100 x 100-brick block (the four
// corner nodes of each of its 60,000 outer faces) as text, each right-
// aligned in eight characters and stripped of its leading blanks, as the
// picture builds a label.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int attribute_bench_cells = 100;
constexpr int attribute_bench_side = attribute_bench_cells + 1;

// The corner node numbers of the outer faces, face after face.
std::vector<int> outer_face_corner_numbers() {
  const auto node = [](int i, int j, int k) {
    return 1 + i + attribute_bench_side * (j + attribute_bench_side * k);
  };
  std::vector<int> numbers;
  numbers.reserve(4 * 6 * attribute_bench_cells * attribute_bench_cells);
  const int last = attribute_bench_cells;
  for (int a = 0; a < attribute_bench_cells; ++a) {
    for (int b = 0; b < attribute_bench_cells; ++b) {
      for (const int side : {0, last}) {
        for (const int n : {node(side, a, b), node(side, a + 1, b), node(side, a + 1, b + 1), node(side, a, b + 1)})
          numbers.push_back(n);
        for (const int n : {node(a, side, b), node(a + 1, side, b), node(a + 1, side, b + 1), node(a, side, b + 1)})
          numbers.push_back(n);
        for (const int n : {node(a, b, side), node(a + 1, b, side), node(a + 1, b + 1, side), node(a, b + 1, side)})
          numbers.push_back(n);
      }
    }
  }
  return numbers;
}

void PlainNodeNumberText(benchmark::State& state) {
  const std::vector<int> numbers = outer_face_corner_numbers();
  for (auto _ : state) {
    std::FILE* f = std::tmpfile();
    char text[16];
    for (const int n : numbers) {
      std::snprintf(text, sizeof text, "%8d", n);
      const char* p = text;
      while (*p == ' ') ++p;
      std::fputs(p, f);
      std::fputc('\n', f);
    }
    std::fclose(f);
  }
  state.counters["numbers"] = static_cast<double>(numbers.size());
}
BENCHMARK(PlainNodeNumberText)->Unit(benchmark::kMillisecond);

}  // namespace
