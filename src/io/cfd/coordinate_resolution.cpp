// Coordinate resolution of grid files: the spacing of the values a file's
// digits and the 32-bit node coordinates hold, the walk over the super
// blocks' edges and cells that counts the edges and the cells this spacing
// does not resolve, and the warnings of the write.
#include "io/cfd/coordinate_resolution.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/messages/messages.h"
#include "run/utilities/parallel_rows.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::io {
namespace {

// Powers of ten over the 32-bit range and the digits below it: positive ones
// exact up to 1e22, the others within a rounding, which moves a decade's
// edge by no more than that.
constexpr int lowest_power = -64, highest_power = 40;
constexpr std::array<double, highest_power - lowest_power + 1> make_powers_of_ten() {
  std::array<double, highest_power - lowest_power + 1> p{};
  double up = 1;
  for (int k = 0; k <= highest_power; ++k, up *= 10) p[static_cast<std::size_t>(k - lowest_power)] = up;
  double down = 1;
  for (int k = 1; k <= -lowest_power; ++k) {
    down *= 10;
    p[static_cast<std::size_t>(-k - lowest_power)] = 1 / down;
  }
  return p;
}
constexpr std::array<double, highest_power - lowest_power + 1> powers_of_ten = make_powers_of_ten();
constexpr double log10_of_2 = 0.30102999566398120;

double power_of_ten(int k) {
  return powers_of_ten[static_cast<std::size_t>(std::clamp(k, lowest_power, highest_power) - lowest_power)];
}

// The resolution in two significant digits, as 5.0E-01.
std::string format_resolution(double r) {
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, r, std::chars_format::scientific, 1).ptr;
  std::string s(text, end);
  for (char& c : s) {
    if (c == 'e') c = 'E';
  }
  return s;
}

}  // namespace

double coordinate_resolution(float c, int significant_digits) {
  const double a = std::fabs(static_cast<double>(c));
  if (!(a > 0) || !std::isfinite(a)) return 0;
  // The 32-bit real's spacing: a = m 2^e with m in [0.5, 1), 24 bits; the
  // subnormals share the spacing of the smallest normal exponent.
  int e = 0;
  (void)std::frexp(a, &e);
  const double real_spacing = std::ldexp(1.0, std::max(e, -125) - 24);
  if (significant_digits <= 0) return real_spacing;
  // A unit in the last written digit: d.ddd...E+xx rounds to the decade's
  // 10^(xx - digits + 1), half of it at most either way. The decade is
  // that of 2^(e - 1) or the next.
  int decade = static_cast<int>(std::floor((e - 1) * log10_of_2));
  while (decade < highest_power && a >= power_of_ten(decade + 1)) ++decade;
  while (decade > lowest_power && a < power_of_ten(decade)) --decade;
  return std::max(real_spacing, power_of_ten(decade - significant_digits + 1));
}

unresolved_extents find_unresolved_extents(std::span<const super_block_bounds> blocks, const cfd_model_nodes& nodes,
                                           int significant_digits, int32_t thread_count) {
  using vec3 = run::vector3_double;
  using run::cross;
  using run::dot;
  const int64_t node_count = std::min({nodes.count(), static_cast<int64_t>(nodes.y_words.size()),
                                       static_cast<int64_t>(nodes.z_words.size())});
  const auto point = [&nodes](int64_t v) { return std::array<float, 3>{nodes.x(v), nodes.y(v), nodes.z(v)}; };
  // The resolution grows with the size of the coordinate, so the model's
  // largest coordinate bounds every edge's: an edge long against that bound
  // needs no closer look, and the walk stays a few operations an edge. The
  // box of the model tells what is left of the bound once the model is
  // moved to the origin.
  float largest = 0;
  vec3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int64_t v = 0; v < node_count; ++v) {
    const std::array<float, 3> p = point(v);
    for (std::size_t a = 0; a < 3; ++a) {
      if (!std::isfinite(p[a])) continue;
      largest = std::max(largest, std::fabs(p[a]));
      low[a] = std::min(low[a], static_cast<double>(p[a]));
      high[a] = std::max(high[a], static_cast<double>(p[a]));
    }
  }
  const double coarsest = coordinate_resolution(largest, significant_digits);
  double half_size = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    if (high[a] >= low[a]) half_size = std::max(half_size, (high[a] - low[a]) / 2);
  }
  // Moved to the origin, the model's coordinates reach half its size.
  const double centred_resolution = coordinate_resolution(static_cast<float>(half_size), significant_digits);

  // The shortest extent of some counted edges or cells, the first found in
  // the walk's order, and where it is.
  struct shortest_extent {
    double extent = HUGE_VAL;
    std::array<int64_t, 3> vertex{};
    int direction = 0;
    void take(double e, const std::array<int64_t, 3>& ijk, int d) {
      if (e >= extent) return;
      extent = e;
      vertex = ijk;
      direction = d;
    }
  };
  // The marks of one kind of extent in one plane of vertices: the count,
  // the coarsest resolution, the shortest extent among them and the
  // shortest that moving the model cannot resolve.
  struct extent_marks {
    int64_t count = 0;
    double resolution = 0;
    shortest_extent any, unhelped;
  };
  struct plane_marks {
    extent_marks edges, cells;
  };
  // An extent counted at its place (the largest coordinate of the points
  // that bound it). Moving the model helps it where the place costs digits
  // that the model centred would keep: the centred model's resolution is
  // finer than the place's, and resolves the extent as it may have been
  // before the 32-bit coordinates at its place rounded it, up to one
  // spacing of them longer (an edge whose ends the rounding put on one
  // coordinate measures only what the other coordinates' noise leaves).
  const auto mark_extent = [&](extent_marks& m, const std::array<int64_t, 3>& ijk, int d, double extent,
                               double resolution, float place) {
    m.resolution = std::max(m.resolution, resolution);
    m.any.take(extent, ijk, d);
    const bool moving_helps =
        centred_resolution < coordinate_resolution(place, significant_digits) &&
        centred_resolution <= resolved_edge_share * (extent + coordinate_resolution(place, 0));
    if (!moving_helps) m.unhelped.take(extent, ijk, d);
  };
  const auto largest_of = [](const std::array<float, 3>& p, float so_far) {
    return std::max({so_far, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
  };

  // The block being walked: its vertex counts and strides.
  std::array<int64_t, 3> block_n{}, block_stride{};
  // What the file makes of the edge from vertex v (at ijk in its block)
  // along d to w: resolved (it has a length the file holds), or counted
  // with its length, resolution and place, or neither. An edge is counted
  // when the coordinates it changes are not resolved to a tenth of its
  // length. An edge of no length whose grid line runs on (its two ends
  // apart) lost its length to the rounding of its place's coordinates where
  // moving the model would have kept it: counted at the resolution there.
  // Edges of no length elsewhere (a line on an axis, a corner put on its
  // neighbour) are the collapsed-edge check's, neither resolved nor counted.
  struct edge_judgement {
    bool resolved = false, counted = false;
    double extent = 0, resolution = 0;
    float place = 0;
  };
  const auto judge_edge = [&](int64_t v, int64_t w, const std::array<int64_t, 3>& ijk, int d) -> edge_judgement {
    const std::array<float, 3> p = point(v), q = point(w);
    double length_squared = 0;
    for (std::size_t a = 0; a < 3; ++a) {
      const double e = static_cast<double>(q[a]) - static_cast<double>(p[a]);
      length_squared += e * e;
    }
    if (length_squared == 0) {
      const float place = largest_of(p, 0);
      const double resolution = coordinate_resolution(place, significant_digits);
      if (!(centred_resolution < resolution) ||
          !(centred_resolution <= resolved_edge_share * coordinate_resolution(place, 0))) {
        return {};
      }
      const auto axis = static_cast<std::size_t>(d);
      const int64_t line_start = v - ijk[axis] * block_stride[axis];
      if (point(line_start) == point(line_start + (block_n[axis] - 1) * block_stride[axis])) return {};
      return {false, true, 0, resolution, place};
    }
    if (!(length_squared > 0) || !std::isfinite(length_squared)) return {};
    const double reach_squared = length_squared * resolved_edge_share * resolved_edge_share;
    if (coarsest * coarsest <= reach_squared) return {.resolved = true};
    double resolution = 0;
    for (std::size_t a = 0; a < 3; ++a) {
      if (p[a] == q[a]) continue;  // written alike at both ends
      // The end farther from 0 has the coarser resolution.
      resolution = std::max(resolution,
                            coordinate_resolution(std::max(std::fabs(p[a]), std::fabs(q[a])), significant_digits));
    }
    if (resolution * resolution <= reach_squared) return {.resolved = true};
    return {false, true, std::sqrt(length_squared), resolution, largest_of(q, largest_of(p, 0))};
  };
  const auto check_edge = [&](plane_marks& f, int64_t v, int64_t w, const std::array<int64_t, 3>& ijk, int d) {
    const edge_judgement e = judge_edge(v, w, ijk, d);
    if (!e.counted) return;
    ++f.edges.count;
    mark_extent(f.edges, ijk, d, e.extent, e.resolution, e.place);
  };

  // The cell whose first corner is vertex v (at ijk): for each index
  // direction d, its thickness between its two d faces (the cell's volume
  // over the area the mean edges of the other directions span) against the
  // resolution along those faces' normal. The cell is counted once when it
  // falls short across some d along which one of its edges is resolved: a
  // cell whose edges across are all short (or of no length) is thin for
  // them, and they tell it.
  const auto check_cell = [&](plane_marks& f, int64_t v, const std::array<int64_t, 3>& ijk,
                              const std::array<int64_t, 3>& stride) {
    std::array<std::array<float, 3>, 8> corner{};
    for (std::size_t m = 0; m < 8; ++m) {
      corner[m] = point(v + ((m & 1) ? stride[0] : 0) + ((m & 2) ? stride[1] : 0) + ((m & 4) ? stride[2] : 0));
    }
    std::array<vec3, 3> edge{};  // the mean edge along each direction
    for (std::size_t d = 0; d < 3; ++d) {
      const std::size_t bit = std::size_t{1} << d;
      for (std::size_t m = 0; m < 8; ++m) {
        if (m & bit) continue;
        for (std::size_t a = 0; a < 3; ++a) {
          edge[d][a] += (static_cast<double>(corner[m | bit][a]) - static_cast<double>(corner[m][a])) / 4;
        }
      }
    }
    std::array<vec3, 3> normal{};  // of the d faces, as long as their area
    std::array<double, 3> area{}, height{};
    double largest_area_squared = 0;
    for (std::size_t d = 0; d < 3; ++d) {
      normal[d] = cross(edge[(d + 1) % 3], edge[(d + 2) % 3]);
      area[d] = dot(normal[d], normal[d]);
      largest_area_squared = std::max(largest_area_squared, area[d]);
    }
    const double volume = std::fabs(dot(edge[0], normal[0]));
    if (!(volume > 0) || !std::isfinite(volume)) return;
    // The resolution along a unit normal is at most the coarsest times the
    // root of 3, and the least height is the volume over the largest area:
    // most cells end here, without a root.
    const double reach = resolved_edge_share * volume;
    if (3 * coarsest * coarsest * largest_area_squared <= reach * reach) return;
    for (std::size_t d = 0; d < 3; ++d) {
      area[d] = std::sqrt(area[d]);
      height[d] = volume / area[d];
    }
    std::array<double, 3> axis_resolution{};
    for (std::size_t a = 0; a < 3; ++a) {
      float farthest = 0;
      bool shared = true;
      for (std::size_t m = 0; m < 8; ++m) {
        farthest = std::max(farthest, std::fabs(corner[m][a]));
        shared = shared && corner[m][a] == corner[0][a];
      }
      if (!shared) axis_resolution[a] = coordinate_resolution(farthest, significant_digits);
    }
    const double coarsest_axis = std::max({axis_resolution[0], axis_resolution[1], axis_resolution[2]});
    float place = 0;
    for (const std::array<float, 3>& p : corner) place = largest_of(p, place);
    // Whether one of the cell's four edges along d is resolved.
    const auto has_resolved_edge = [&](std::size_t d) {
      const std::size_t bit = std::size_t{1} << d;
      for (std::size_t m = 0; m < 8; ++m) {
        if (m & bit) continue;
        std::array<int64_t, 3> at = ijk;
        int64_t offset = 0;
        for (std::size_t e = 0; e < 3; ++e) {
          if (m & (std::size_t{1} << e)) {
            ++at[e];
            offset += stride[e];
          }
        }
        if (judge_edge(v + offset, v + offset + stride[d], at, static_cast<int>(d)).resolved) return true;
      }
      return false;
    };
    bool thin = false;
    for (std::size_t d = 0; d < 3; ++d) {
      double across = 0;
      for (std::size_t a = 0; a < 3; ++a) across += axis_resolution[a] * std::fabs(normal[d][a]) / area[d];
      if (across <= resolved_edge_share * height[d]) continue;
      // Thin for its short edges across: they tell it.
      if (!has_resolved_edge(d)) continue;
      // Said as the spacing of the written values, which a slanted normal
      // may add up past.
      across = std::min(across, coarsest_axis);
      thin = true;
      mark_extent(f.cells, ijk, static_cast<int>(d), height[d], across, place);
    }
    if (thin) ++f.cells.count;
  };

  // The shortest extents of one kind over the blocks walked, and the
  // blocks they lie in.
  struct extent_totals {
    shortest_extent any, unhelped;
    int64_t any_block = 0, unhelped_block = 0;
  };
  const auto add_plane = [](unresolved_count& found, extent_totals& totals, const extent_marks& m, int64_t block) {
    found.count += m.count;
    found.resolution = std::max(found.resolution, m.resolution);
    if (m.any.extent < totals.any.extent) {
      totals.any = m.any;
      totals.any_block = block;
    }
    if (m.unhelped.extent < totals.unhelped.extent) {
      totals.unhelped = m.unhelped;
      totals.unhelped_block = block;
    }
  };
  // Said as the shortest that moving cannot help, where there is one.
  const auto close_count = [](unresolved_count& found, const extent_totals& totals) {
    if (found.count == 0) {
      found = unresolved_count{};
      return;
    }
    found.moving_helps = totals.unhelped.extent == HUGE_VAL;
    const shortest_extent& said = found.moving_helps ? totals.any : totals.unhelped;
    found.shortest = said.extent;
    found.block = found.moving_helps ? totals.any_block : totals.unhelped_block;
    found.vertex = said.vertex;
    found.direction = said.direction;
  };

  unresolved_extents found;
  extent_totals edge_totals, cell_totals;
  int64_t first = 0;
  for (std::size_t block = 0; block < blocks.size(); ++block) {
    const super_block_bounds& b = blocks[block];
    const std::array<int64_t, 3> n{b.ni(), b.nj(), b.nk()};
    if (n[0] < 1 || n[1] < 1 || n[2] < 1 || first + b.node_count() > node_count) break;
    const std::array<int64_t, 3> stride{1, n[0], n[0] * n[1]};
    block_n = n;
    block_stride = stride;
    // The planes of vertices on the workers; their marks are taken in plane
    // order, so the shortest is the one a walk in vertex order finds first.
    // Each edge and each cell is judged once, at its first vertex.
    const auto planes = static_cast<int32_t>(n[2]);
    std::vector<plane_marks> marks(static_cast<std::size_t>(planes));
    run::for_each_row_chunk(thread_count, planes, 4, [&](int32_t first_plane, int32_t last_plane) {
      for (int64_t k = first_plane; k < last_plane; ++k) {
        plane_marks& f = marks[static_cast<std::size_t>(k)];
        for (int64_t j = 0; j < n[1]; ++j)
          for (int64_t i = 0; i < n[0]; ++i) {
            const int64_t v = first + i + stride[1] * j + stride[2] * k;
            const std::array<int64_t, 3> ijk{i, j, k};
            if (i + 1 < n[0]) check_edge(f, v, v + stride[0], ijk, 0);
            if (j + 1 < n[1]) check_edge(f, v, v + stride[1], ijk, 1);
            if (k + 1 < n[2]) check_edge(f, v, v + stride[2], ijk, 2);
            if (i + 1 < n[0] && j + 1 < n[1] && k + 1 < n[2]) check_cell(f, v, ijk, stride);
          }
      }
    });
    for (const plane_marks& f : marks) {
      add_plane(found.edges, edge_totals, f.edges, static_cast<int64_t>(block));
      add_plane(found.thin_cells, cell_totals, f.cells, static_cast<int64_t>(block));
    }
    first += b.node_count();
  }
  close_count(found.edges, edge_totals);
  close_count(found.thin_cells, cell_totals);
  return found;
}

int64_t find_node_not_finite(const cfd_model_nodes& nodes) {
  const std::size_t count = std::min({nodes.x_words.size(), nodes.y_words.size(), nodes.z_words.size()});
  for (std::size_t n = 0; n < count; ++n) {
    const auto v = static_cast<int64_t>(n);
    if (!std::isfinite(nodes.x(v)) || !std::isfinite(nodes.y(v)) || !std::isfinite(nodes.z(v))) return v;
  }
  return -1;
}

bool refuse_nodes_not_finite(run::command_io& io, const cfd_model_nodes& nodes) {
  const int64_t node = find_node_not_finite(nodes);
  if (node < 0) return false;
  constexpr std::array<std::string_view, 3> axis_names{"x", "y", "z"};
  const std::array<float, 3> p{nodes.x(node), nodes.y(node), nodes.z(node)};
  for (std::size_t a = 0; a < 3; ++a) {
    const float value = p[a];
    if (std::isfinite(value)) continue;
    const std::string text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    run::write_message(io, " error - cannot write grid files: node " + std::to_string(node + 1) + " has " +
                               std::string(axis_names[a]) + " = " + text + ", not a finite number");
    break;
  }
  return true;
}

void warn_of_unresolved_extents(run::command_io& io, const run::saved_comments& comments,
                                const unresolved_extents& found) {
  static_assert(resolved_edge_share == 0.1, "the warnings say 10 x");
  // Where an extent is: its first vertex (from 1) in its super block, by the
  // part that made the block. A block holds too few vertices for its three
  // indices to run past a dozen digits together, so each line stays within
  // the 80 columns of a message.
  const auto place_of = [&comments](const unresolved_count& c) {
    const run::saved_comments::user_part_place origin =
        comments.user_part_of_record(static_cast<int32_t>(std::min<int64_t>(c.block + 1, INT32_MAX)));
    return std::to_string(c.vertex[0] + 1) + " " + std::to_string(c.vertex[1] + 1) + " " +
           std::to_string(c.vertex[2] + 1) + " of super block " + std::to_string(origin.place) + " of part " +
           std::to_string(origin.part);
  };
  constexpr std::array<std::string_view, 3> direction_names{"i", "j", "k"};
  const auto direction_of = [&direction_names](const unresolved_count& c) {
    return std::string(direction_names[static_cast<std::size_t>(c.direction)]);
  };

  const unresolved_count& edges = found.edges;
  if (edges.count > 0) {
    const std::string counted = " warning - " + std::to_string(edges.count) +
                                (edges.count == 1 ? " edge" : " edges") + " under 10 x resolution " +
                                format_resolution(edges.resolution);
    if (edges.moving_helps) {
      run::write_message(io, counted + ": move model near origin");
    } else {
      run::write_message(io, counted + ": shortest " + format_resolution(edges.shortest));
      run::write_message(io, "   along " + direction_of(edges) + " from vertex " + place_of(edges));
    }
  }
  // A cell thinner than the resolution while its edges across are long is
  // folded: said as a cell with its thickness, not as short edges.
  const unresolved_count& cells = found.thin_cells;
  if (cells.count > 0) {
    run::write_message(io, " warning - " + std::to_string(cells.count) + (cells.count == 1 ? " cell" : " cells") +
                               " thinner than 10 x resolution " + format_resolution(cells.resolution) +
                               ": thinnest " + format_resolution(cells.shortest));
    if (cells.moving_helps) {
      run::write_message(io, std::string("   so far from the origin the file folds ") +
                                 (cells.count == 1 ? "it" : "them") + ": move model near origin");
    } else {
      run::write_message(io, "   folded across " + direction_of(cells) + " at cell " + place_of(cells));
    }
  }
}

}  // namespace hf::io
