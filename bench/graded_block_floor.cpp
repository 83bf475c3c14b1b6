// The floor of run_graded_blocks.sh: a plain loop that fills the coordinates
// of a graded n x n x n block of bricks (each element 1.02 times the last
// along every axis, the unit cube) and the eight node numbers of every brick,
// as a process of its own so that its wall time and peak memory compare with
// a hexforge run. Prints a checksum so that nothing is optimised away.
//
//   graded_block_floor N [RATIO]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: graded_block_floor N [RATIO]\n");
    return 2;
  }
  const long n_arg = std::strtol(argv[1], nullptr, 10);
  const double ratio = argc > 2 ? std::strtod(argv[2], nullptr) : 1.02;
  if (n_arg < 1 || n_arg > 1000 || !(ratio > 0.0)) {
    std::fprintf(stderr, "graded_block_floor: N from 1 to 1000, RATIO above 0\n");
    return 2;
  }
  const int64_t n = n_arg;
  const int64_t p = n + 1;

  // The graded stations of one axis, from 0 to 1.
  std::vector<double> station(static_cast<std::size_t>(p));
  double length = 0.0;
  double step = 1.0;
  for (int64_t i = 0; i < n; ++i) {
    length += step;
    step *= ratio;
  }
  double at = 0.0;
  step = 1.0 / length;
  for (int64_t i = 0; i < n; ++i) {
    station[static_cast<std::size_t>(i)] = at;
    at += step;
    step *= ratio;
  }
  station[static_cast<std::size_t>(n)] = 1.0;

  const int64_t nodes = p * p * p;
  const int64_t bricks = n * n * n;
  std::unique_ptr<float[]> xyz(new float[static_cast<std::size_t>(3 * nodes)]);
  std::unique_ptr<int32_t[]> connectivity(new int32_t[static_cast<std::size_t>(8 * bricks)]);

  float* x = xyz.get();
  for (int64_t k = 0; k < p; ++k) {
    for (int64_t j = 0; j < p; ++j) {
      for (int64_t i = 0; i < p; ++i) {
        *x++ = static_cast<float>(station[static_cast<std::size_t>(i)]);
        *x++ = static_cast<float>(station[static_cast<std::size_t>(j)]);
        *x++ = static_cast<float>(station[static_cast<std::size_t>(k)]);
      }
    }
  }
  int32_t* c = connectivity.get();
  for (int64_t k = 0; k < n; ++k) {
    for (int64_t j = 0; j < n; ++j) {
      for (int64_t i = 0; i < n; ++i) {
        const auto first = static_cast<int32_t>(1 + i + p * (j + p * k));
        const auto row = static_cast<int32_t>(p);
        const auto plane = static_cast<int32_t>(p * p);
        *c++ = first;
        *c++ = first + 1;
        *c++ = first + 1 + row;
        *c++ = first + row;
        *c++ = first + plane;
        *c++ = first + 1 + plane;
        *c++ = first + 1 + row + plane;
        *c++ = first + row + plane;
      }
    }
  }

  double sum = 0.0;
  for (int64_t v = 0; v < 3 * nodes; v += 4099) sum += xyz[static_cast<std::size_t>(v)];
  int64_t numbers = 0;
  for (int64_t v = 0; v < 8 * bricks; v += 4099) numbers += connectivity[static_cast<std::size_t>(v)];
  std::printf("%lld nodes, %lld bricks, checksum %.6f %lld\n", static_cast<long long>(nodes),
              static_cast<long long>(bricks), sum, static_cast<long long>(numbers));
  return 0;
}
