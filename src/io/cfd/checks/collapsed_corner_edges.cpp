// Collapsed corner edges of super blocks: finds the blocks whose corner
// edges have no length and warns of each at the CFX4 and TASCflow writes,
// with the part that made it and what to do about it.
#include "io/cfd/checks/collapsed_corner_edges.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <string>
#include <vector>

#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "io/cfd/checks/coordinate_resolution.h"
#include "io/cfd/super_blocks/block_turns.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "run/comments/saved_comments.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::io {
namespace {

// A grid line that leaves its corner and comes back closer than this share
// of the block's corner box closes on itself (a full turn's seam, which the
// 32-bit arithmetic of its angles leaves a few spacings apart).
constexpr double corner_distance_share = 1e-6;

struct point3 {
  double x = 0, y = 0, z = 0;
};

double distance(const point3& a, const point3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Whether super block record r (from 1), at origin among its part's
// records, was cut from a cylinder part: the part's first record is listed.
bool made_by_cylinder_part(const run::saved_comments& comments, int32_t r,
                           const run::saved_comments::user_part_place& origin) {
  const int32_t first = r - origin.place + 1;
  const std::vector<int32_t>& cylinders = comments.cut_cylinder_part_records;
  return std::find(cylinders.begin(), cylinders.end(), first) != cylinders.end();
}

// A point as the CFX4 file prints it, read back.
point3 printed_point(float x, float y, float z) {
  std::array<char, cfx4_vertex_line_columns + 1> line{};
  (void)put_cfx4_vertex_line(line.data(), x, y, z);
  const std::string_view text(line.data(), cfx4_vertex_line_columns);
  const auto field = [&](std::size_t n) {
    return std::strtod(std::string(text.substr(n * 15, 15)).c_str(), nullptr);
  };
  return {field(0), field(1), field(2)};
}

}  // namespace

bool corner_edges_fold(const block_size& b, int64_t first_vertex, std::span<const float> x, std::span<const float> y,
                       std::span<const float> z) {
  if (first_vertex < 0 || b.ni < 2 || b.nj < 2 || b.nk < 2) return false;
  const int64_t end = first_vertex + b.vertices();
  if (end > static_cast<int64_t>(x.size()) || end > static_cast<int64_t>(y.size()) ||
      end > static_cast<int64_t>(z.size())) {
    return false;
  }
  const auto at = [&](int32_t i, int32_t j, int32_t k) {
    const auto v = static_cast<std::size_t>(first_vertex + b.vertex(i, j, k));
    return printed_point(x[v], y[v], z[v]);
  };
  const point3 o = at(1, 1, 1), pi = at(b.ni, 1, 1), pj = at(1, b.nj, 1), pk = at(1, 1, b.nk);
  const point3 ei{pi.x - o.x, pi.y - o.y, pi.z - o.z}, ej{pj.x - o.x, pj.y - o.y, pj.z - o.z},
      ek{pk.x - o.x, pk.y - o.y, pk.z - o.z};
  const double triple = (ei.y * ej.z - ei.z * ej.y) * ek.x + (ei.z * ej.x - ei.x * ej.z) * ek.y +
                        (ei.x * ej.y - ei.y * ej.x) * ek.z;
  // An edge the file prints with no length is a collapse, told with its own
  // remedy (a full turn, an axis, digits lost far from the origin).
  const point3 zero{};
  if (triple > 0 || distance(ei, zero) == 0 || distance(ej, zero) == 0 || distance(ek, zero) == 0) return false;
  const auto n = static_cast<std::size_t>(b.vertices());
  const auto first = static_cast<std::size_t>(first_vertex);
  return block_votes_right_handed(
      vote_block_cells(b.ni, b.nj, b.nk, x.subspan(first, n), y.subspan(first, n), z.subspan(first, n), 1));
}

model_resolution resolution_of_model(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                     int significant_digits) {
  double half_size = 0;
  for (const std::span<const float> axis : {x, y, z}) {
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const float c : axis) {
      if (!std::isfinite(c)) continue;
      low = std::min(low, static_cast<double>(c));
      high = std::max(high, static_cast<double>(c));
    }
    if (high >= low) half_size = std::max(half_size, (high - low) / 2);
  }
  return {significant_digits, coordinate_resolution(static_cast<float>(half_size), significant_digits)};
}

corner_edge_collapses find_corner_edge_collapses(const block_size& b, int64_t first_vertex, std::span<const float> x,
                                                 std::span<const float> y, std::span<const float> z,
                                                 const model_resolution& model) {
  const std::array<int64_t, 3> n{b.ni, b.nj, b.nk};
  if (first_vertex < 0 || b.ni < 1 || b.nj < 1 || b.nk < 1) return {};
  const int64_t end = first_vertex + b.vertices();
  if (end > static_cast<int64_t>(x.size()) || end > static_cast<int64_t>(y.size()) ||
      end > static_cast<int64_t>(z.size())) {
    return {};
  }
  const auto at = [&](std::array<int64_t, 3> ijk) {
    const auto v = static_cast<std::size_t>(first_vertex + b.vertex(static_cast<int32_t>(ijk[0]) + 1,
                                                                    static_cast<int32_t>(ijk[1]) + 1,
                                                                    static_cast<int32_t>(ijk[2]) + 1));
    return point3{x[v], y[v], z[v]};
  };
  // A vertex as the file prints it (as held where it prints the 32-bit
  // values): the collapses are judged on what the reader gets.
  const auto printed_at = [&](std::array<int64_t, 3> ijk) {
    const point3 p = at(ijk);
    const int digits = model.significant_digits;
    return point3{written_coordinate(static_cast<float>(p.x), digits), written_coordinate(static_cast<float>(p.y), digits),
                  written_coordinate(static_cast<float>(p.z), digits)};
  };
  // The size of the block: the diagonal of its corners' box.
  point3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int c = 0; c < 8; ++c) {
    const point3 p = printed_at({(c & 1) ? n[0] - 1 : 0, (c & 2) ? n[1] - 1 : 0, (c & 4) ? n[2] - 1 : 0});
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const double limit = corner_distance_share * distance(low, high);

  // The file's resolution at a point: the one at its largest coordinate.
  const auto resolution_at = [&model](const point3& p) {
    const auto largest = static_cast<float>(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}));
    return coordinate_resolution(largest, model.significant_digits);
  };
  // The resolution of a line between two points: the coarsest of the
  // coordinates it changes, at the end farther from 0 (a coordinate both
  // ends share is written alike).
  const auto line_resolution = [&model](const point3& a, const point3& b) {
    double r = 0;
    for (const auto c : {&point3::x, &point3::y, &point3::z}) {
      if (a.*c == b.*c) continue;
      r = std::max(r, coordinate_resolution(static_cast<float>(std::max(std::fabs(a.*c), std::fabs(b.*c))),
                                            model.significant_digits));
    }
    return r;
  };
  // Whether the coordinates at a collapsed corner edge may have rounded its
  // length away: its place costs digits that the model moved to the origin
  // would keep, and the grid lines beside it (one node in from the corner
  // across each of the other directions) are themselves of no length or too
  // short for the resolution of the coordinates they change, so that the
  // whole region is thinner than the coordinates hold. Beside an edge
  // meshed to no length near the origin (a corner put on its neighbour, an
  // axis) they are long; far off, a corner put exactly on its neighbour
  // looks the same as one rounded onto it.
  const auto rounded_away = [&](std::array<int64_t, 3> ijk, std::size_t d, std::size_t u, std::size_t w) {
    ijk[d] = 0;
    const double spacing = resolution_at(at(ijk));
    if (!(model.centred_resolution < spacing)) return false;
    // Whether the grid line along d through from resolves its length.
    const auto line_resolved = [&](std::array<int64_t, 3> from) {
      std::array<int64_t, 3> to = from;
      from[d] = 0;
      to[d] = n[d] - 1;
      const point3 a = at(from), b = at(to);
      const double length = distance(a, b);
      return length > 0 && line_resolution(a, b) <= resolved_edge_share * length;
    };
    const auto inward = [&n](int64_t corner, std::size_t a) { return corner == 0 ? int64_t{1} : n[a] - 2; };
    bool beside = false;
    for (int c = 1; c < 4; ++c) {
      if (((c & 1) && n[u] < 2) || ((c & 2) && n[w] < 2)) continue;
      std::array<int64_t, 3> line = ijk;
      if (c & 1) line[u] = inward(ijk[u], u);
      if (c & 2) line[w] = inward(ijk[w], w);
      beside = true;
      if (line_resolved(line)) return false;
    }
    return beside || spacing > limit;
  };

  corner_edge_collapses found;
  // Of the far-off lines: whether some has its ends apart in the nodes,
  // and whether some has them alike.
  bool held_apart = false, held_alike = false;
  for (std::size_t d = 0; d < 3; ++d) {
    if (n[d] < 2) continue;  // a flat direction has no edges
    const std::size_t u = (d + 1) % 3, w = (d + 2) % 3;
    for (int c = 0; c < 4; ++c) {
      std::array<int64_t, 3> ijk{};
      ijk[u] = (c & 1) ? n[u] - 1 : 0;
      ijk[w] = (c & 2) ? n[w] - 1 : 0;
      const point3 start = printed_at(ijk);
      ijk[d] = n[d] - 1;
      const double length = distance(start, printed_at(ijk));
      if (length > limit) continue;
      // Its corners close: does its grid line leave them and come back?
      bool leaves = false;
      for (int64_t s = 1; s + 1 < n[d] && !leaves; ++s) {
        ijk[d] = s;
        leaves = distance(start, printed_at(ijk)) > limit;
      }
      if (leaves) {
        found.closed_loop = true;
      } else if (length == 0) {
        // The file prints the corners alike: its faces there have no area.
        // A short edge the file prints has its length; the short-edge check
        // tells it where the digits do not hold it.
        found.collapsed_line = true;
        if (rounded_away(ijk, d, u, w)) {
          std::array<int64_t, 3> from = ijk, to = ijk;
          from[d] = 0;
          to[d] = n[d] - 1;
          if (distance(at(from), at(to)) > 0) {
            held_apart = true;
          } else {
            held_alike = true;
          }
          found.far_from_origin = true;
        }
      }
    }
  }
  found.printed_alike = held_apart && !held_alike;
  return found;
}

collapsed_edge_kind classify_corner_edges(const block_size& b, int64_t first_vertex, std::span<const float> x,
                                          std::span<const float> y, std::span<const float> z) {
  const corner_edge_collapses found = find_corner_edge_collapses(b, first_vertex, x, y, z, model_resolution{});
  if (found.closed_loop) return collapsed_edge_kind::closed_loop;
  return found.collapsed_line ? collapsed_edge_kind::collapsed_line : collapsed_edge_kind::none;
}

std::vector<bool> warn_of_collapsed_corner_edges(run::run_context& rc, std::span<const std::optional<block_size>> blocks,
                                                 std::span<const float> x, std::span<const float> y,
                                                 std::span<const float> z, grid_file_reader reader,
                                                 const model_resolution& model) {
  std::vector<bool> warned(blocks.size(), false);
  int64_t first_vertex = 0;
  for (std::size_t s = 0; s < blocks.size(); ++s) {
    if (!blocks[s]) continue;
    const block_size& b = *blocks[s];
    const corner_edge_collapses found = find_corner_edge_collapses(b, first_vertex, x, y, z, model);
    first_vertex += b.vertices();
    const bool loop_warned = found.closed_loop && reader == grid_file_reader::cfx4;
    if (!loop_warned && !found.collapsed_line) continue;
    warned[s] = true;
    const run::saved_comments::user_part_place origin = rc.comments.user_part_of_record(static_cast<int32_t>(s) + 1);
    run::write_message(rc.io, " warning - super block " + run::format_integer(origin.place, 5) + " of part " +
                                  run::format_integer(origin.part, 5) + " has a corner edge of no length");
    if (loop_warned) {
      run::write_message(rc.io, "   cfx4ToFoam may read it inverted: cut the part with supblk so that no");
      run::write_message(rc.io, "   block closes on itself (a full turn in quarters, the seam joined by tp)");
    } else if (found.far_from_origin && found.printed_alike) {
      // The nodes hold its length; the digits at its place print it away.
      run::write_message(rc.io, "   its faces there have no area: so far from the origin the file's digits");
      run::write_message(rc.io, "   print its two ends as one point (build the model near the origin)");
    } else if (found.far_from_origin) {
      // Rounded away, or meshed to no length: so far off the coordinates
      // hold the two alike, and only the remedy of each mends its own.
      run::write_message(rc.io, "   its faces there have no area: so far from the origin the 32-bit");
      run::write_message(rc.io, "   coordinates may have rounded its length away (build the model near");
      run::write_message(rc.io, made_by_cylinder_part(rc.comments, static_cast<int32_t>(s) + 1, origin)
                                    ? "   the origin), or it lies on the axis (mesh that core as a block part)"
                                    : "   the origin), or its corners were put on one point (move one off the other)");
    } else if (made_by_cylinder_part(rc.comments, static_cast<int32_t>(s) + 1, origin)) {
      run::write_message(rc.io, "   its faces there have no area, which no supblk cut mends: mesh that");
      run::write_message(rc.io, "   region (a core on the axis) as a block part");
    } else {
      run::write_message(rc.io, "   its faces there have no area, which no supblk cut mends: move one");
      run::write_message(rc.io, "   of the edge's corners off the other");
    }
  }
  return warned;
}

void warn_of_folded_corner_edges(run::run_context& rc, std::span<const block_size> blocks, std::span<const float> x,
                                 std::span<const float> y, std::span<const float> z, const std::vector<bool>& warned) {
  int64_t first_vertex = 0;
  for (std::size_t s = 0; s < blocks.size(); ++s) {
    const block_size& b = blocks[s];
    const int64_t first = first_vertex;
    first_vertex += b.vertices();
    if ((s < warned.size() && warned[s]) || !corner_edges_fold(b, first, x, y, z)) continue;
    const run::saved_comments::user_part_place origin = rc.comments.user_part_of_record(static_cast<int32_t>(s) + 1);
    const bool cylinder = made_by_cylinder_part(rc.comments, static_cast<int32_t>(s) + 1, origin);
    run::write_message(rc.io, " warning - super block " + run::format_integer(origin.place, 5) + " of part " +
                                  run::format_integer(origin.part, 5) +
                                  (cylinder ? " turns through half a turn or more" : " has left-handed corner edges"));
    run::write_message(rc.io, "   cfx4ToFoam reads every cell of it inverted: cut the part with supblk so");
    run::write_message(rc.io, cylinder ? "   that no block turns through half a turn or more"
                                       : "   that the edges from each block's first corner are right-handed");
  }
}

std::vector<std::optional<block_size>> super_block_sizes(const run::saved_comments& store) {
  std::vector<std::optional<block_size>> sizes;
  for (const super_block_bounds& b : read_sub_grid_records(store)) {
    sizes.push_back(block_size{static_cast<int32_t>(b.ni()), static_cast<int32_t>(b.nj()), static_cast<int32_t>(b.nk())});
  }
  return sizes;
}

std::vector<float> coordinate_values(std::span<const int32_t> words) {
  std::vector<float> values(words.size());
  for (std::size_t n = 0; n < words.size(); ++n) values[n] = std::bit_cast<float>(words[n]);
  return values;
}

std::vector<int32_t> cylinder_part_blocks(const run::saved_comments& store, int32_t block_count) {
  std::vector<int32_t> blocks;
  for (int32_t b = 1; b <= block_count; ++b) {
    if (made_by_cylinder_part(store, b, store.user_part_of_record(b))) blocks.push_back(b);
  }
  return blocks;
}

void warn_of_collapsed_corner_edges(run::run_context& rc, const cfd_model_nodes& nodes, grid_file_reader reader,
                                    const model_resolution& model) {
  (void)warn_of_collapsed_corner_edges(rc, super_block_sizes(rc.comments), coordinate_values(nodes.x_words),
                                       coordinate_values(nodes.y_words), coordinate_values(nodes.z_words), reader,
                                       model);
}

}  // namespace hf::io
