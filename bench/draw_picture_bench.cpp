// The draw picture of a 100 x 100 x 100-brick block with a picture file
// open (projection of its 1,030,301 nodes, 60,000 outer faces, 240,000
// segments through clipping, preview and PostScript), against plain loops
// that write as many move and line-to lines: the floor formats them with
// std::to_chars, the other with snprintf.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "graphics/picture/draw_driver.h"
#include "graphics/postscript/postscript_writer.h"
#include "graphics/view/reference_grid.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "run/utilities/word_arrays.h"
#include "run/work_space/part_records.h"

namespace {

// Compares a full picture of a block with two loops that only format and write a like number of
// lines. The block is built once, on first use, and handed to the draw calls as tables of nodes,
// faces and display words. Each pass opens a temporary file, writes the prologue, projects the
// nodes, draws the edges and ends with the trailer. The plain loops share only the block size with
// it, and differ from each other in how they turn numbers into text.
constexpr int cells = 100;
constexpr int side = cells + 1;

struct block_model {
  std::vector<float> x, y, z;
  std::vector<int32_t> merged, faces;
  std::vector<int32_t> materials = std::vector<int32_t>(hf::run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(hf::run::part_range_words, 0);
  // Holds every node of the block but only its outer faces, so the drawing has no inner faces to
  // discard.
  block_model() {
    for (int k = 0; k < side; ++k)
      for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
          x.push_back(static_cast<float>(i));
          y.push_back(static_cast<float>(j));
          z.push_back(static_cast<float>(k));
          // The size after the push is the node's own number from 1, so each node maps to itself.
          // The loop order, i fastest, has to match the node formula below.
          merged.push_back(static_cast<int32_t>(x.size()));
        }
    materials[hf::run::material_display_word - 1] = 1;
    parts[hf::run::part_display_word - 1] = 1;
    const int32_t packed = hf::merge::pack_face_word(1, 1, 0, {0, 0, 0, 0});
    const auto node = [](int i, int j, int k) { return 1 + i + side * (j + side * k); };
    // A face record is six words: four corners, the packed word and a zero.
    const auto add = [&](int a, int b, int c, int d) { faces.insert(faces.end(), {a, b, c, d, packed, 0}); };
    for (int b = 0; b < cells; ++b)
      for (int a = 0; a < cells; ++a) {
        // One pass adds one face to each of the six sides, 60,000 after all passes. The corner
        // order differs between opposite sides so that every normal points out of the block.
        add(node(a, b, 0), node(a, b + 1, 0), node(a + 1, b + 1, 0), node(a + 1, b, 0));
        add(node(a, b, cells), node(a + 1, b, cells), node(a + 1, b + 1, cells), node(a, b + 1, cells));
        add(node(a, 0, b), node(a + 1, 0, b), node(a + 1, 0, b + 1), node(a, 0, b + 1));
        add(node(a, cells, b), node(a, cells, b + 1), node(a + 1, cells, b + 1), node(a + 1, cells, b));
        add(node(0, a, b), node(0, a, b + 1), node(0, a + 1, b + 1), node(0, a + 1, b));
        add(node(cells, a, b), node(cells, a + 1, b), node(cells, a + 1, b + 1), node(cells, a, b + 1));
      }
  }
};

const block_model& model() {
  // Built on the first call, which the benchmark makes before its timed loop.
  static const block_model m;
  return m;
}

void DrawBlockPicture(benchmark::State& state) {
  const block_model& m = model();
  hf::graphics::graphics_state g;
  hf::run::common_settings settings;
  hf::graphics::set_view_extent(g.view, {0, 0, 0}, {cells, cells, cells});
  int64_t segments = 0;
  for (auto _ : state) {
    // A new file for every pass keeps the output from piling up; it vanishes when closed.
    g.postscript.file = std::tmpfile();
    hf::graphics::write_postscript_prologue(g.postscript, {}, g.text, 0.0f, {});
    // Must run before the tables are filled, since they take the projected u, v, w and the front
    // clip depth from the picture state.
    hf::graphics::build_reference_grid(g.view, g.matrix, g.picture, m.x, m.y, m.z, m.merged);
    hf::graphics::mesh_line_tables t;
    t.u = g.picture.u;
    t.v = g.picture.v;
    t.w = g.picture.w;
    t.faces = m.faces;
    // Six words per record, so 360,000 words give 60,000 faces.
    t.n3d = t.n2d = t.n1d = static_cast<int32_t>(m.faces.size() / 6);
    t.node_map = m.merged;
    t.material_headers = m.materials;
    t.part_ranges = m.parts;
    t.front_clip_depth = g.picture.front_clip_depth;
    hf::graphics::draw_mesh_lines(g, settings, t, 1);
    hf::graphics::write_postscript_trailer(g.postscript);
    std::fclose(g.postscript.file);
    // The state outlives the pass, so it must not keep a pointer to the closed file.
    g.postscript.file = nullptr;
    // Four edges per face, 240,000; an edge shared by two faces counts twice.
    segments = 4 * t.n3d;
  }
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(DrawBlockPicture)->Unit(benchmark::kMillisecond);

void PlainMoveLineLoop(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* f = std::tmpfile();
    char line[64];
    // One turn per segment, each writing a move line and a line-to line: 480,000 lines of 20
    // characters. The coordinates stay below 500, so no number outgrows its eight columns.
    for (int s = 0; s < 4 * 6 * cells * cells; ++s) {
      const float px = 18.0f + 0.002f * s, py = 108.0f + 0.001f * s;
      int n = std::snprintf(line, sizeof line, "%8.2f %8.2f m\n", static_cast<double>(px), static_cast<double>(py));
      std::fwrite(line, 1, static_cast<std::size_t>(n), f);
      n = std::snprintf(line, sizeof line, "%8.2f %8.2f l\n", static_cast<double>(py), static_cast<double>(px));
      std::fwrite(line, 1, static_cast<std::size_t>(n), f);
    }
    // Closing flushes what is still buffered, so that writing is timed too.
    std::fclose(f);
  }
}
BENCHMARK(PlainMoveLineLoop)->Unit(benchmark::kMillisecond);

// "%8.2f" through std::to_chars: the shortest correctly rounded fixed text,
// padded on the left to eight characters, as printf writes it.
char* put_fixed_8_2(char* out, double v) {
  char digits[32];
  const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 2);
  const auto n = static_cast<int>(r.ptr - digits);
  // 18 becomes 18.00, five characters, and gets three blanks. Text longer than eight characters
  // gets none and is written whole, so the caller must leave room for it.
  for (int pad = 8 - n; pad > 0; --pad) *out++ = ' ';
  // Returns the end of the text, with no terminating zero, so that calls can be chained along one
  // line.
  return std::copy(digits, r.ptr, out);
}

// Writes the same values in the same layout as the snprintf loop, so the gap between the two times
// is the cost of formatting.
void PlainMoveLineToChars(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* f = std::tmpfile();
    char line[64];
    for (int s = 0; s < 4 * 6 * cells * cells; ++s) {
      const float px = 18.0f + 0.002f * s, py = 108.0f + 0.001f * s;
      char* end = put_fixed_8_2(line, static_cast<double>(px));
      *end++ = ' ';
      end = put_fixed_8_2(end, static_cast<double>(py));
      // Three characters leave out the literal's terminating zero; the write below goes by length.
      end = std::copy_n(" m\n", 3, end);
      std::fwrite(line, 1, static_cast<std::size_t>(end - line), f);
      end = put_fixed_8_2(line, static_cast<double>(py));
      *end++ = ' ';
      end = put_fixed_8_2(end, static_cast<double>(px));
      end = std::copy_n(" l\n", 3, end);
      std::fwrite(line, 1, static_cast<std::size_t>(end - line), f);
    }
    std::fclose(f);
  }
}
BENCHMARK(PlainMoveLineToChars)->Unit(benchmark::kMillisecond);

}  // namespace
