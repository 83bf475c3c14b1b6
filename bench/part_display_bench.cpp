// The display picture of a part being built ("disp" in the part phase) of a
// 100 x 100 x 100-brick block with a PostScript family set, at 512 x 512
// pixels; its floor is PlainBlockFaceFill (hidden_passes_bench.cpp), the
// 60,000 outer faces filled into a 512 x 512 16-bit buffer, run in the same
// invocation by bench/run_part_display.sh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/partview/part_display_picture.h"

namespace hf::bench::part_display {

// Every reduced face, edge and corner exists.
class whole_block final : public graphics::region_items {
 public:
  bool face(int32_t, int32_t, int32_t, int32_t) const override { return true; }
  bool edge(int32_t, int32_t, int32_t, int32_t) const override { return true; }
  bool corner(int32_t, int32_t, int32_t) const override { return true; }
};

// One block of n^3 bricks (one reduced interval each way) under a skewed
// parallel view onto 0..1, as the picture driver projects it.
struct block_part {
  int32_t n = 0;
  part::part_index_space space;
  whole_block items;
  std::vector<int32_t> status;
  std::vector<float> x, y, depth;
  std::vector<int32_t> no_bits = std::vector<int32_t>(6, 0);
  explicit block_part(int32_t cells) : n(cells) {
    const int32_t s = n + 1;
    for (std::size_t d = 0; d < 3; ++d) {
      space.reduced_index_counts[d] = 2;
      space.reduced_index_maps[d][0] = 1;
      space.reduced_index_maps[d][1] = s;
    }
    const auto nodes = static_cast<std::size_t>(s) * s * s;
    status.assign(nodes, 0);
    x.reserve(nodes), y.reserve(nodes), depth.reserve(nodes);
    const float a = 0.5235988f, b = 0.3490659f;
    for (int32_t k = 0; k < s; ++k)
      for (int32_t j = 0; j < s; ++j)
        for (int32_t i = 0; i < s; ++i) {
          const float px = static_cast<float>(i) / n - 0.5f, py = static_cast<float>(j) / n - 0.5f,
                      pz = static_cast<float>(k) / n - 0.5f;
          const float x1 = std::cos(a) * px + std::sin(a) * pz, z1 = -std::sin(a) * px + std::cos(a) * pz;
          const float y2 = std::cos(b) * py - std::sin(b) * z1, z2 = std::sin(b) * py + std::cos(b) * z1;
          x.push_back(0.5f + 0.5f * x1);
          y.push_back(0.5f + 0.5f * y2);
          depth.push_back(0.5f * z2);
        }
  }
  graphics::part_region region() const {
    return graphics::part_region{part::live_test_context{status, n + 1, n + 1, n + 1, space}, items, 1};
  }
};

void run_part_display(benchmark::State& state, bool family) {
  static const block_part block(100);
  const graphics::part_region region = block.region();
  constexpr int32_t px = 512;
  std::vector<int16_t> depth(static_cast<std::size_t>(px) * px);
  std::vector<uint32_t> mask(static_cast<std::size_t>(graphics::raster_mask_words(px, px)));

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hf_part_display_bench";
  std::filesystem::create_directories(dir);
  const std::string stem = (dir / "pf").string();
  graphics::graphics_state g;
  run::run_context rc;
  part::part_phase_state st;
  graphics::part_picture_state pictures;
  graphics::picture_context pc{g, rc.io, rc.settings, {}, 4};
  graphics::part_picture_call call{pc, rc, st, pictures};
  rc.settings.postscript.family_name = run::no_postscript_family();
  if (family) std::fill(rc.settings.postscript.family_name.begin(), rc.settings.postscript.family_name.end(), ' ');
  if (family) {
    std::copy(stem.begin(), stem.end(), rc.settings.postscript.family_name.begin());
    rc.settings.postscript.name_length = static_cast<int32_t>(stem.size());
  }
  g.picture_owner = [](std::string& user, std::string& host) {
    user = "bench";
    host = "bench";
  };

  graphics::part_display_input in;
  in.region = &region;
  in.faces = {block.y, block.x, block.depth, block.no_bits, 1, block.no_bits, 1};
  in.raster = graphics::display_raster{depth, mask, px, px, px};
  graphics::scale_part_display_depth(call, in);
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    graphics::draw_part_display_picture(call, in);
    state.PauseTiming();
    const std::string file = stem + "001";
    bytes = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
    std::filesystem::remove(file);
    rc.settings.postscript.family_counter = 0;
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["faces"] = 6.0 * block.n * block.n;
}
void PartDisplayPicture(benchmark::State& state) { run_part_display(state, true); }
BENCHMARK(PartDisplayPicture)->Unit(benchmark::kMillisecond);
// The same picture with no family set: the passes without the file.
void PartDisplayPictureNoFile(benchmark::State& state) { run_part_display(state, false); }
BENCHMARK(PartDisplayPictureNoFile)->Unit(benchmark::kMillisecond);

}  // namespace hf::bench::part_display
