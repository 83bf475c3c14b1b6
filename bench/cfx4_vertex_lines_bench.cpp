// The vertex lines of a CFX4 grid file: a plain fprintf loop (the floor of
// the whole-run ratio of run_cfx4_write.sh), a std::to_chars loop printing
// the same numbers into a large buffer written a buffer at a time (the floor
// the CFX4 write is measured against) and the same lines through the grid
// file's own formatter, both into a file of TMPDIR flushed to the disk before
// it is closed, as the grid file is. The numbers are the vertices of the grid file named
// by CFX4_GRID_FILE when it is set (run_cfx4_write.sh passes the file the run
// wrote), else those of a made-up file of 1,331,000 vertices.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "io/cfd/cfx4/cfx4_grid_lines.h"

namespace {

constexpr int made_up_vertices = 1'331'000;
constexpr std::size_t write_buffer_bytes = std::size_t{1} << 20;

// A fresh file in TMPDIR (else /tmp), gone once closed by close_synced.
std::FILE* open_scratch_file() {
  const char* dir = std::getenv("TMPDIR");
  std::string name = std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/cfx4_bench_XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return nullptr;
  ::unlink(name.c_str());
  return ::fdopen(fd, "w");
}
void close_synced(std::FILE* f) {
  std::fflush(f);
  ::fsync(::fileno(f));
  std::fclose(f);
}

float coordinate(int v, int axis) { return 0.01f * static_cast<float>((v * (axis + 3)) % 101) - 0.37f; }

// x, y, z of every vertex, one after another.
const std::vector<float>& vertex_numbers() {
  static const std::vector<float> numbers = [] {
    std::vector<float> n;
    if (const char* name = std::getenv("CFX4_GRID_FILE")) {
      std::ifstream in(name);
      std::string line;
      while (std::getline(in, line)) {
        // A vertex line: three fields of 13 columns, each after two blanks.
        if (line.size() != hf::io::cfx4_vertex_line_columns || line[0] != ' ' || line[1] != ' ') continue;
        for (std::size_t f = 0; f < 3; ++f) {
          const char* at = line.data() + 2 + 15 * f;
          while (*at == ' ') ++at;
          float v = 0.0f;
          std::from_chars(at, line.data() + 15 * (f + 1), v);
          n.push_back(v);
        }
      }
    } else {
      for (int v = 0; v < made_up_vertices; ++v) {
        for (int axis = 0; axis < 3; ++axis) n.push_back(coordinate(v, axis));
      }
    }
    return n;
  }();
  return numbers;
}

void Cfx4VertexPrintLoop(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* f = std::tmpfile();
    for (int v = 0; v < made_up_vertices; ++v) {
      std::fprintf(f, "  %13.6E  %13.6E  %13.6E\n", static_cast<double>(coordinate(v, 0)),
                   static_cast<double>(coordinate(v, 1)), static_cast<double>(coordinate(v, 2)));
    }
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * made_up_vertices);
}
BENCHMARK(Cfx4VertexPrintLoop)->Unit(benchmark::kMillisecond);

// Times the vertex lines of the numbers through put_line(out, x, y, z),
// which writes one line at out and returns its end, into a buffer of 1 MB
// written with one fwrite when full, to a scratch file closed at the end.
template <typename PutLine>
void time_buffered_lines(benchmark::State& state, PutLine put_line) {
  const std::vector<float>& numbers = vertex_numbers();
  std::vector<char> buffer(write_buffer_bytes + 64);
  for (auto _ : state) {
    std::FILE* f = open_scratch_file();
    if (f == nullptr) {
      state.SkipWithError("no scratch file");
      break;
    }
    char* out = buffer.data();
    for (std::size_t n = 0; n + 2 < numbers.size(); n += 3) {
      out = put_line(out, numbers[n], numbers[n + 1], numbers[n + 2]);
      if (out >= buffer.data() + write_buffer_bytes) {
        std::fwrite(buffer.data(), 1, static_cast<std::size_t>(out - buffer.data()), f);
        out = buffer.data();
      }
    }
    std::fwrite(buffer.data(), 1, static_cast<std::size_t>(out - buffer.data()), f);
    close_synced(f);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(numbers.size() / 3));
}

// Each number through std::to_chars in the writer's scientific form, after
// two blanks and right-justified in its 13 columns.
void Cfx4VertexToCharsLoop(benchmark::State& state) {
  time_buffered_lines(state, [](char* out, float x, float y, float z) {
    for (const float v : {x, y, z}) {
      char digits[32];
      char* end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::scientific, 6).ptr;
      const auto length = static_cast<std::size_t>(end - digits);
      *out++ = ' ';
      *out++ = ' ';
      for (std::size_t pad = length; pad < 13; ++pad) *out++ = ' ';
      for (std::size_t c = 0; c < length; ++c) *out++ = digits[c] == 'e' ? 'E' : digits[c];
    }
    *out++ = '\n';
    return out;
  });
}
BENCHMARK(Cfx4VertexToCharsLoop)->Unit(benchmark::kMillisecond);

// The grid file's own formatter over the same numbers.
void Cfx4VertexLines(benchmark::State& state) { time_buffered_lines(state, hf::io::put_cfx4_vertex_line); }
BENCHMARK(Cfx4VertexLines)->Unit(benchmark::kMillisecond);

}  // namespace
