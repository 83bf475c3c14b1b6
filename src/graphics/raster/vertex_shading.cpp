// The lighting of vertex normals: ambient, diffuse and specular light of the
// two sources, from the derived terms of the render state, limited to the
// levels of each channel; and the cache of normals a face pass lit before.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/raster/render_lighting.h"

namespace hf::graphics {
namespace {

float dot(const colour_triple& a, const colour_triple& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

colour_triple light_corner(const render_state& rs, const colour_triple& n) {
  const lighting_parameters& l = rs.lighting;
  const float sigma = l.two_sided_flag == 1 && dot(n, l.view_vector) < 0.0f ? -1.0f : 1.0f;
  std::array<float, 2> diffuse{};
  float highlight = 0.0f;
  for (std::size_t k = 0; k < 2; ++k) {
    const colour_triple& light = l.light_direction[k];
    const float d = sigma * dot(n, light);
    if (!(d > 0.0f)) continue;
    diffuse[k] = d;
    const colour_triple reflected{2.0f * sigma * d * n[0] - light[0], 2.0f * sigma * d * n[1] - light[1],
                                  2.0f * sigma * d * n[2] - light[2]};
    const float rv = std::max(dot(reflected, l.view_vector), 0.0f);
    highlight += static_cast<float>(std::pow(static_cast<double>(rv), l.specular_power));
  }
  colour_triple out{};
  for (std::size_t c = 0; c < 3; ++c) {
    float v = l.ambient_terms[c] + diffuse[0] * l.diffuse_terms[0][c] + diffuse[1] * l.diffuse_terms[1][c] +
              highlight * l.specular_terms[c];
    const float top = static_cast<float>(std::max(rs.image.levels[c] - 1, 0));
    if (v >= top) v = top;
    if (!(v >= 0.0f)) v = 0.0f;  // also a value that is not a number
    out[c] = rs.image.colour_model == 2 ? v * 9.0f : v;
  }
  return out;
}

void shade_vertices(const render_state& rs, std::span<const float> nx, std::span<const float> ny,
                    std::span<const float> nz, int32_t count, std::span<float> red, std::span<float> green,
                    std::span<float> blue) {
  if (rs.image.colour_model == 0 || rs.lighting.lighting_switch == 0 || count < 1) return;
  const std::size_t n = std::min({static_cast<std::size_t>(count), nx.size(), ny.size(), nz.size(), red.size(),
                                  green.size(), blue.size()});
  colour_triple last_normal{}, c{};
  for (std::size_t i = 0; i < n; ++i) {
    const colour_triple normal{nx[i], ny[i], nz[i]};
    if (i == 0 || !same_normal_bits(normal, last_normal)) c = light_corner(rs, normal);
    last_normal = normal;
    red[i] = c[0];
    green[i] = c[1];
    blue[i] = c[2];
  }
}

lit_normal_cache::lit_normal_cache() : slots_(std::size_t{1} << slot_bits) {}

void lit_normal_cache::follow(const render_state& rs) {
  const bool same = generation_ != 0 &&
                    std::memcmp(&rs.lighting, &lit_with_.lighting, sizeof(lighting_parameters)) == 0 &&
                    rs.image.levels == lit_with_.levels && rs.image.colour_model == lit_with_.colour_model;
  if (same) return;
  lit_with_.lighting = rs.lighting;
  lit_with_.levels = rs.image.levels;
  lit_with_.colour_model = rs.image.colour_model;
  if (++generation_ == 0) {
    // After 2^32 changes of lighting the old generations could come back.
    for (slot& s : slots_) s.generation = 0;
    generation_ = 1;
  }
}

}  // namespace hf::graphics
