// A closed UV sphere of facets for the facet projection's tests and bench:
// triangles from the poles down, each vertex at the radius the caller draws.
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/projection/facet_projection.h"

namespace hf::geometry::fixture {

// nlat bands of nlon facets around; radius() gives the radius of each vertex
// in turn (north pole first, then ring by ring). With quad_band the band
// above the south cap is quads, elsewhere two triangles a cell.
template <class Radius>
facet_mesh uv_sphere(int32_t nlat, int32_t nlon, Radius&& radius, bool quad_band) {
  facet_mesh m;
  const auto add = [&](double x, double y, double z) {
    const double r = radius();
    m.x.push_back(static_cast<float>(r * x));
    m.y.push_back(static_cast<float>(r * y));
    m.z.push_back(static_cast<float>(r * z));
    return static_cast<int32_t>(m.x.size());
  };
  const int32_t north = add(0, 0, 1);
  for (int32_t i = 1; i < nlat; ++i) {
    const double t = M_PI * i / nlat;
    for (int32_t j = 0; j < nlon; ++j) {
      const double ph = 2 * M_PI * j / nlon;
      add(std::sin(t) * std::cos(ph), std::sin(t) * std::sin(ph), std::cos(t));
    }
  }
  const int32_t south = add(0, 0, -1);
  const auto ring = [nlon](int32_t i, int32_t j) { return 2 + (i - 1) * nlon + (j % nlon); };
  for (int32_t j = 0; j < nlon; ++j) m.facets.push_back({north, ring(1, j), ring(1, j + 1), ring(1, j + 1)});
  for (int32_t i = 1; i < nlat - 1; ++i) {
    for (int32_t j = 0; j < nlon; ++j) {
      const int32_t a = ring(i, j), b = ring(i + 1, j), c = ring(i + 1, j + 1), d = ring(i, j + 1);
      if (quad_band && i == nlat - 2) {
        m.facets.push_back({a, b, c, d});
      } else {
        m.facets.push_back({a, b, c, c});
        m.facets.push_back({a, c, d, d});
      }
    }
  }
  for (int32_t j = 0; j < nlon; ++j) m.facets.push_back({ring(nlat - 1, j + 1), ring(nlat - 1, j), south, south});
  return m;
}

}  // namespace hf::geometry::fixture
