// Interface contact items: master face centres in a grid of cells about one
// face wide; each slave face searches rings of cells around its centre until
// the nearest master centre is certain.
#include "merge/conditions/interface_contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "run/utilities/numeric_geometry.h"

namespace hf::merge {
namespace {

using contact_point = std::array<double, 3>;

// Stops at the first corner without a node and may leave p partly overwritten, so the points count
// only when the result is true.
bool face_points(const node_table_view& nodes, const contact_face& f, std::array<contact_point, 4>& p) {
  for (std::size_t c = 0; c < 4; ++c) {
    if (!nodes.has_node(f[c])) return false;
    p[c] = {nodes.x(f[c]), nodes.y(f[c]), nodes.z(f[c])};
  }
  return true;
}

// The plain mean of the four corners; a node that a face names twice weighs twice.
contact_point face_centre(const std::array<contact_point, 4>& p) {
  contact_point c{};
  for (const contact_point& q : p) {
    for (std::size_t d = 0; d < 3; ++d) c[d] += 0.25 * q[d];
  }
  return c;
}

// Left squared, since the callers only compare distances; where a length is needed they take the
// root themselves.
double contact_squared_distance(const contact_point& a, const contact_point& b) {
  double s = 0.0;
  for (std::size_t d = 0; d < 3; ++d) s += (a[d] - b[d]) * (a[d] - b[d]);
  return s;
}

// The grid of master centres: cell edge h, cells counted from the low corner.
struct centre_grid {
  contact_point low{};
  double h = 1.0;
  std::array<int64_t, 3> cells{1, 1, 1};
  // Cell c owns entries[start[c]] up to, but not including, entries[start[c + 1]]; the extra last
  // entry closes the last cell.
  std::vector<int32_t> start;    // cells + 1 entries
  std::vector<int32_t> entries;  // master face positions (from 0)

  // A point outside the box of centres falls into the nearest border cell, so a slave face lying
  // off the master side still gets a valid home cell.
  std::array<int64_t, 3> cell_of(const contact_point& p) const {
    std::array<int64_t, 3> c{};
    for (std::size_t d = 0; d < 3; ++d) {
      const double t = std::floor((p[d] - low[d]) / h);
      // The inner clamp comes before the cast because converting a double beyond the int64 range
      // is undefined; a quotient that is not finite goes to cell 0.
      c[d] = std::clamp<int64_t>(std::isfinite(t) ? static_cast<int64_t>(std::clamp(t, -1e15, 1e15)) : 0, 0,
                                 cells[d] - 1);
    }
    return c;
  }
  // The first axis runs fastest: with cells {4, 3, 2}, cell {1, 2, 1} has index 1 + 4 * (2 + 3 *
  // 1) = 21.
  int64_t index(const std::array<int64_t, 3>& c) const { return c[0] + cells[0] * (c[1] + cells[1] * c[2]); }
};

// Needs at least one centre, since the box starts inverted and only the centres give it real
// limits; the caller returns before this when no master face is usable.
centre_grid build_grid(const std::vector<contact_point>& centres, double face_size) {
  centre_grid g;
  contact_point high{};
  for (std::size_t d = 0; d < 3; ++d) {
    g.low[d] = std::numeric_limits<double>::max();
    high[d] = std::numeric_limits<double>::lowest();
  }
  for (const contact_point& c : centres) {
    for (std::size_t d = 0; d < 3; ++d) {
      g.low[d] = std::min(g.low[d], c[d]);
      high[d] = std::max(high[d], c[d]);
    }
  }
  // About one face a cell, and never more cells than twice the faces: faces
  // far smaller than the spread of their centres widen the cells.
  const auto most_cells = 2 * static_cast<int64_t>(centres.size()) + 8;
  double extent = 0.0;
  for (std::size_t d = 0; d < 3; ++d) extent = std::max(extent, high[d] - g.low[d]);
  // The average face diagonal is the first choice; if it is zero the largest extent of the box
  // serves, and 1 when all centres coincide, so that h is not zero when cell_of divides by it.
  g.h = face_size > 0.0 ? face_size : (extent > 0.0 ? extent : 1.0);
  // Doubles h until the cell count fits. For 100 centres the limit is 208: a box of 8 by 8 by 8
  // with h = 1 would take 9 * 9 * 9 = 729 cells, and with h = 2 it takes 125. The product is
  // formed in double because three large counts could overflow an integer.
  for (;;) {
    double total = 1.0;
    for (std::size_t d = 0; d < 3; ++d) {
      g.cells[d] = run::bounded_cell_count((high[d] - g.low[d]) / g.h + 1.0, 1, most_cells);
      total *= static_cast<double>(g.cells[d]);
    }
    if (total <= static_cast<double>(most_cells)) break;
    g.h *= 2.0;
  }
  const int64_t count = g.cells[0] * g.cells[1] * g.cells[2];
  g.start.assign(static_cast<std::size_t>(count) + 1, 0);
  // Counting sort: each count goes one place beyond its cell, so the running sum turns counts into
  // starts. Centres 0, 1, 2 in cells 1, 0, 1 of two give counts {0, 1, 2}, starts {0, 1, 3} and
  // entries {1, 0, 2}.
  for (const contact_point& c : centres) ++g.start[static_cast<std::size_t>(g.index(g.cell_of(c))) + 1];
  for (std::size_t k = 1; k < g.start.size(); ++k) g.start[k] += g.start[k - 1];
  g.entries.assign(centres.size(), 0);
  std::vector<int32_t> next(g.start.begin(), g.start.end() - 1);
  for (std::size_t m = 0; m < centres.size(); ++m) {
    g.entries[static_cast<std::size_t>(next[static_cast<std::size_t>(g.index(g.cell_of(centres[m])))]++)] =
        static_cast<int32_t>(m);
  }
  return g;
}

// The nearest master centre to p (lowest position on a tie): rings of cells
// around p's cell, until the ring lies farther than the best found.
int32_t nearest_centre(const centre_grid& g, const std::vector<contact_point>& centres, const contact_point& p) {
  const std::array<int64_t, 3> home = g.cell_of(p);
  const int64_t widest = std::max({g.cells[0], g.cells[1], g.cells[2]});
  int32_t best = -1;
  double best_d = std::numeric_limits<double>::max();
  // No cell lies more than widest - 1 steps from home, so the rings reach the entire grid if the
  // early exit doesn't come first.
  for (int64_t r = 0; r <= widest; ++r) {
    if (best >= 0) {
      // A centre in ring r is at least (r - 1) * h away, as p may lie at the very edge of its own
      // cell. Rings 0 and 1 are therefore searched in full. The strict comparison also lets a ring
      // that could still hold an equal distance be searched, which the tie rule needs.
      const double reach = (static_cast<double>(r) - 1.0) * g.h;
      if (reach > 0.0 && reach * reach > best_d) break;
    }
    for (int64_t k = home[2] - r; k <= home[2] + r; ++k) {
      for (int64_t j = home[1] - r; j <= home[1] + r; ++j) {
        for (int64_t i = home[0] - r; i <= home[0] + r; ++i) {
          // Only the shell of the cube is visited; its inside was covered by the smaller rings.
          const bool on_ring = std::max({std::abs(i - home[0]), std::abs(j - home[1]), std::abs(k - home[2])}) == r;
          if (!on_ring || i < 0 || j < 0 || k < 0 || i >= g.cells[0] || j >= g.cells[1] || k >= g.cells[2]) continue;
          const auto c = static_cast<std::size_t>(g.index({i, j, k}));
          for (int32_t e = g.start[c]; e < g.start[c + 1]; ++e) {
            const int32_t m = g.entries[static_cast<std::size_t>(e)];
            const double d = contact_squared_distance(p, centres[static_cast<std::size_t>(m)]);
            // Cells are not met in order of face position, so a tie has to be settled by comparing
            // positions.
            if (d < best_d || (d == best_d && m < best)) {
              best = m;
              best_d = d;
            }
          }
        }
      }
    }
  }
  return best;
}

}  // namespace

// The lists masters, master_points and centres grow together and only for usable faces, so one
// position m addresses all three; it is not a position in the caller's master list.
std::vector<contact_item> build_interface_contact_items(const node_table_view& nodes,
                                                        const std::vector<contact_face>& slave,
                                                        const std::vector<contact_face>& master) {
  std::vector<contact_item> items;
  std::vector<contact_point> centres;
  std::vector<std::array<contact_point, 4>> master_points;
  std::vector<contact_face> masters;
  double size_sum = 0.0;
  std::array<contact_point, 4> p{};
  for (const contact_face& f : master) {
    if (!face_points(nodes, f, p)) continue;
    masters.push_back(f);
    master_points.push_back(p);
    centres.push_back(face_centre(p));
    // Adds the diagonal from corner 1 to corner 3, whose average becomes the wanted cell edge.
    size_sum += std::sqrt(contact_squared_distance(p[0], p[2]));
  }
  if (masters.empty()) return items;
  const centre_grid grid = build_grid(centres, size_sum / static_cast<double>(masters.size()));
  for (const contact_face& f : slave) {
    if (!face_points(nodes, f, p)) continue;
    const int32_t m = nearest_centre(grid, centres, face_centre(p));
    // The search returns -1 when no distance compares below the largest double, as happens with
    // NaN coordinates; such a slave face gets no item.
    if (m < 0) continue;
    const std::array<contact_point, 4>& q = master_points[static_cast<std::size_t>(m)];
    // The turn and direction of the master corners nearest the slave ones.
    int best_start = 0;
    int best_step = 1;
    double best = std::numeric_limits<double>::max();
    // Step 3 is one step backwards modulo 4: from start 1 it visits corners 1, 0, 3, 2. Two
    // directions and four starts cover the eight ways to pair the corners without breaking their
    // cyclic order.
    for (const int step : {1, 3}) {
      for (int start = 0; start < 4; ++start) {
        double sum = 0.0;
        for (int c = 0; c < 4; ++c) {
          sum += contact_squared_distance(p[static_cast<std::size_t>(c)],
                                          q[static_cast<std::size_t>((start + step * c) % 4)]);
        }
        // Being strict, this keeps the first of equal pairings, so the forward direction wins over
        // the reversed one.
        if (sum < best) {
          best = sum;
          best_start = start;
          best_step = step;
        }
      }
    }
    contact_item item{};
    const contact_face& mf = masters[static_cast<std::size_t>(m)];
    for (int c = 0; c < 4; ++c) {
      item[static_cast<std::size_t>(c)] = f[static_cast<std::size_t>(c)];
      // Must use the same index formula as the sum above, or the corners written would not be
      // those that were measured.
      item[static_cast<std::size_t>(4 + c)] = mf[static_cast<std::size_t>((best_start + best_step * c) % 4)];
    }
    items.push_back(item);
  }
  return items;
}

}  // namespace hf::merge
