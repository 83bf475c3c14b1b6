// The shaded view renderers against a plain z-buffer fill of the same
// triangles: a 1000 x 1000 shell sheet and a cube filling a 2048 x 2048
// colour image through view_element_faces and its smooth twin (and through
// the face rasteriser alone), the smooth render of a 1001 x 1001 point grid,
// and the EPS file of the image against a plain loop writing as many hex
// lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "plain_zbuffer_fill.h"
#include "graphics/raster/element_faces_view.h"
#include "graphics/raster/grid_surface_view.h"
#include "graphics/raster/raster_postscript.h"
#include "graphics/raster/shaded_face.h"
#include "merge/face_tables/face_tables.h"
#include "run/command_io.h"
#include "run/utilities/parallel_rows.h"
#include "run/work_space/part_records.h"
#include "run/work_space/material_records.h"

namespace hf::bench::shaded_views {

namespace zb = plain_zbuffer;
constexpr int32_t side = 2048;
constexpr int32_t cells = 1000;
constexpr int32_t points = cells + 1;

// Projected nodes (rows, columns in pixels, depth codes) and the face records
// of a model of shells (sheet) or solid faces (cube).
struct projected_model {
  std::vector<float> rows, columns, depths;
  std::vector<int32_t> faces, node_map;
  std::vector<int32_t> materials = std::vector<int32_t>(2 * run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(2 * run::part_range_words, 0);
  std::vector<std::array<float, 3>> part_colours =
      std::vector<std::array<float, 3>>(1000, std::array<float, 3>{-1.0f, -1.0f, -1.0f});
  int32_t n3d = 0, n2d = 0;
  projected_model() {
    materials[run::material_display_word - 1] = 1;
    parts[run::part_display_word - 1] = 1;
  }
  void node(float row, float column, float depth) {
    rows.push_back(row);
    columns.push_back(column);
    depths.push_back(depth);
    node_map.push_back(static_cast<int32_t>(rows.size()));
  }
  void face(int32_t a, int32_t b, int32_t c, int32_t d) {
    faces.insert(faces.end(), {a, b, c, d, merge::pack_face_word(1, 1, 0, {0, 0, 0, 0}), 0});
  }
  graphics::mesh_line_tables mesh() const {
    graphics::mesh_line_tables t;
    t.faces = faces;
    t.n3d = n3d;
    t.n2d = t.n1d = n2d;
    t.node_map = node_map;
    t.material_headers = materials;
    t.part_ranges = parts;
    return t;
  }
  graphics::element_face_inputs inputs() const { return {rows, columns, depths, {}, 0, part_colours, 1, 1}; }
  zb::vertex corner(int32_t n) const {
    const auto k = static_cast<std::size_t>(n - 1);
    return {columns[k], rows[k], depths[k]};
  }
};

// A slightly skewed, tilted sheet over the whole image, node (i, j) at
// 1 + i + 1001 j.
const projected_model& sheet() {
  static const projected_model m = [] {
    projected_model s;
    const float step = (side - 8.0f) / cells;
    for (int32_t j = 0; j < points; ++j)
      for (int32_t i = 0; i < points; ++i)
        s.node(4.0f + step * static_cast<float>(j) + 0.0013f * static_cast<float>(i),
               4.0f + step * static_cast<float>(i) - 0.0011f * static_cast<float>(j),
               2000.0f + 3.1f * static_cast<float>(i) + 2.3f * static_cast<float>(j));
    for (int32_t j = 0; j < cells; ++j)
      for (int32_t i = 0; i < cells; ++i) {
        const int32_t a = 1 + i + points * j;
        s.face(a, a + 1, a + 1 + points, a + points);
      }
    s.n2d = cells * cells;
    return s;
  }();
  return m;
}

// A cube turned about two axes, its silhouette filling the image.
const projected_model& cube() {
  static const projected_model m = [] {
    projected_model c;
    const float ax = 0.61f, az = 0.43f;
    for (int32_t k = 0; k < 2; ++k)
      for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i) {
          const float x = i - 0.5f, y = j - 0.5f, z = k - 0.5f;
          const float x1 = std::cos(az) * x - std::sin(az) * y, y1 = std::sin(az) * x + std::cos(az) * y;
          const float y2 = std::cos(ax) * y1 - std::sin(ax) * z, z2 = std::sin(ax) * y1 + std::cos(ax) * z;
          c.node(side / 2.0f - 1250.0f * y2, side / 2.0f + 1250.0f * x1, 5000.0f + 4000.0f * z2);
        }
    const auto n = [](int i, int j, int k) { return 1 + i + 2 * j + 4 * k; };
    c.face(n(0, 0, 0), n(0, 1, 0), n(1, 1, 0), n(1, 0, 0));
    c.face(n(0, 0, 1), n(1, 0, 1), n(1, 1, 1), n(0, 1, 1));
    c.face(n(0, 0, 0), n(1, 0, 0), n(1, 0, 1), n(0, 0, 1));
    c.face(n(0, 1, 0), n(0, 1, 1), n(1, 1, 1), n(1, 1, 0));
    c.face(n(0, 0, 0), n(0, 0, 1), n(0, 1, 1), n(0, 1, 0));
    c.face(n(1, 0, 0), n(1, 1, 0), n(1, 1, 1), n(1, 0, 1));
    c.n3d = c.n2d = 6;
    return c;
  }();
  return m;
}

// A 2048 x 2048 colour image (model 4) with lighting on.
struct colour_picture {
  std::vector<int32_t> image = std::vector<int32_t>(static_cast<std::size_t>(side) * side, 0);
  std::vector<int16_t> depth = std::vector<int16_t>(static_cast<std::size_t>(side) * side, 0);
  graphics::view_raster v{image, depth, side, side, 32};
  graphics::render_state rs = graphics::default_render_state();
  colour_picture() {
    graphics::init_render_state(rs, -3);
    graphics::init_lighting_defaults(rs, 0);
    rs.lighting.lighting_switch = 2;
    rs.lighting.depth_scale = (side - 1.0f) / 10000.0f;
    rs.lighting.orientation_sign = 1.0f;
    graphics::set_light_colour(rs, 0.0f, 0.0f, 0.0f, 2);
  }
  void clear() {
    std::fill(image.begin(), image.end(), 0);
    std::fill(depth.begin(), depth.end(), int16_t{0});
  }
};

const projected_model& model_of(int64_t which) { return which == 0 ? sheet() : cube(); }

void ViewElementFaces(benchmark::State& state) {
  const projected_model& m = model_of(state.range(0));
  const bool smooth = state.range(1) != 0;
  colour_picture p;
  const graphics::mesh_line_tables t = m.mesh();
  for (auto _ : state) {
    p.clear();
    if (smooth)
      graphics::view_element_faces_smooth(p.rs, p.v, t, m.inputs());
    else
      graphics::view_element_faces(p.rs, p.v, t, m.inputs());
    benchmark::DoNotOptimize(p.image.data());
  }
  state.counters["faces"] = m.n2d;
}
BENCHMARK(ViewElementFaces)->ArgNames({"cube", "smooth"})->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same twins rendered as the view driver renders them: bands of at least
// 32 rows, one a worker, each walking every face for its own rows. Wall-clock
// time, the workers sharing the machine with whatever else runs.
void ViewElementFacesBanded(benchmark::State& state) {
  const projected_model& m = model_of(state.range(0));
  const bool smooth = state.range(1) != 0;
  const auto threads = static_cast<int32_t>(state.range(2));
  colour_picture p;
  const graphics::mesh_line_tables t = m.mesh();
  for (auto _ : state) {
    p.clear();
    run::for_each_row_chunk(threads, side, 32, [&](int32_t first, int32_t last) {
      graphics::render_state rs = p.rs;
      graphics::view_raster band = p.v;
      band.first_row = first;
      band.end_row = last;
      if (smooth)
        graphics::view_element_faces_smooth(rs, band, t, m.inputs());
      else
        graphics::view_element_faces(rs, band, t, m.inputs());
    });
    benchmark::DoNotOptimize(p.image.data());
  }
}
BENCHMARK(ViewElementFacesBanded)->ArgNames({"cube", "smooth", "threads"})->ArgsProduct({{0, 1}, {0, 1}, {1, 8}})
    ->UseRealTime()->Unit(benchmark::kMillisecond);

// The face rasteriser alone over the same faces, as view_element_faces hands
// them over (its corners, their column range, no triangle flag), without the
// face walk, the grid lines and the colour of each face's part; every face
// of the cube, also those turned away.
void ShadedFaceRasteriser(benchmark::State& state) {
  const projected_model& m = model_of(state.range(0));
  colour_picture p;
  graphics::set_surface_colour(p.rs, 0.5f, 0.7f, 0.9f);
  for (auto _ : state) {
    p.clear();
    for (std::size_t f = 0; f < m.faces.size(); f += merge::face_record_words) {
      graphics::shaded_face face;
      for (std::size_t k = 0; k < 4; ++k) {
        const zb::vertex c = m.corner(m.faces[f + k]);
        face.row[k] = c.y, face.column[k] = c.x, face.depth[k] = c.z;
      }
      const auto [lo, hi] = std::minmax_element(face.column.begin(), face.column.end());
      face.smallest_column = *lo, face.largest_column = *hi;
      graphics::rasterise_shaded_face(p.rs, p.v, face);
    }
    benchmark::DoNotOptimize(p.image.data());
  }
}
BENCHMARK(ShadedFaceRasteriser)->ArgNames({"cube"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PlainTriangleFill(benchmark::State& state) {
  const projected_model& m = model_of(state.range(0));
  zb::zbuffer b(side, side);
  for (auto _ : state) {
    b.clear();
    for (std::size_t f = 0; f < m.faces.size(); f += merge::face_record_words)
      zb::fill_quad(b, m.corner(m.faces[f]), m.corner(m.faces[f + 1]), m.corner(m.faces[f + 2]),
                    m.corner(m.faces[f + 3]), 0x808080);
    benchmark::DoNotOptimize(b.image.data());
  }
  state.counters["triangles"] = static_cast<double>(2 * m.n2d);
}
BENCHMARK(PlainTriangleFill)->ArgNames({"cube"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The smooth render of the sheet's points as a 1001 x 1001 point grid.
void ViewGridSurfaceFill(benchmark::State& state) {
  const projected_model& m = sheet();
  colour_picture p;
  const graphics::surface_screen_points pts{m.rows, m.columns, m.depths};
  for (auto _ : state) {
    p.clear();
    graphics::view_grid_surface_fill(p.rs, p.v, 1, pts, points, points);
    benchmark::DoNotOptimize(p.image.data());
  }
}
BENCHMARK(ViewGridSurfaceFill)->Unit(benchmark::kMillisecond);

// hfimage.ps of the sheet's rendered image.
void RasterPostscript(benchmark::State& state) {
  colour_picture p;
  graphics::view_element_faces(p.rs, p.v, sheet().mesh(), sheet().inputs());
  graphics::raster_picture_setup setup;
  setup.mode = 2;
  setup.width = setup.height = side;
  setup.font_size = 12.0f;
  const std::string name = (std::filesystem::temp_directory_path() / "hf_bench_hfimage.ps").string();
  run::command_io io;
  for (auto _ : state) {
    graphics::raster_postscript_state ps;
    graphics::write_raster_postscript_file(ps, io, p.image, name, setup);
    graphics::close_raster_postscript(ps, io);
  }
  std::filesystem::remove(name);
}
BENCHMARK(RasterPostscript)->Unit(benchmark::kMillisecond);

// As many lines of 48 hex digits (8 colour pixels each) through fwrite.
void PlainHexLines(benchmark::State& state) {
  colour_picture p;
  graphics::view_element_faces(p.rs, p.v, sheet().mesh(), sheet().inputs());
  static constexpr char digits[] = "0123456789abcdef";
  for (auto _ : state) {
    std::FILE* f = std::tmpfile();
    char line[64];
    for (std::size_t k = 0; k < p.image.size(); k += 8) {
      char* c = line;
      for (std::size_t q = k; q < k + 8; ++q) {
        const auto w = static_cast<uint32_t>(p.image[q]);
        for (const int shift : {0, 8, 16}) {
          *c++ = digits[(w >> (shift + 4)) & 15];
          *c++ = digits[(w >> shift) & 15];
        }
      }
      *c++ = '\n';
      std::fwrite(line, 1, static_cast<std::size_t>(c - line), f);
    }
    std::fclose(f);
  }
}
BENCHMARK(PlainHexLines)->Unit(benchmark::kMillisecond);

}  // namespace hf::bench::shaded_views
