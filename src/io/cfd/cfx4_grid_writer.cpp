// CFX4 grid writer: glue halves and typed patches from the patch records,
// glue matching (by face corners, or by shared nodes after a merge) with the
// warnings of blocks left unjoined, patch numbering and labels, then the
// file in one pass.
#include "io/cfd/cfx4_grid_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "io/cfd/cfx4_grid_lines.h"
#include "io/cfd/face_corner_glue.h"
#include "io/cfd/unjoined_contacts.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/utilities/parallel_rows.h"

namespace hf::io {
namespace {

constexpr float glue_distance_limit = 0.001f;

// The vertex lines of one buffer of the file (about 12 MB): few enough
// buffers that starting their workers costs little.
constexpr int64_t buffer_vertex_lines = int64_t{1} << 18;
// Fewer lines than this a worker are formatted on fewer workers.
constexpr int64_t least_lines_per_worker = 16384;
constexpr std::size_t vertex_line_bytes = cfx4_vertex_line_columns + 1;

face_range range_of(const patch_record& r) {
  return {r.range[0], r.range[1], r.range[2], r.range[3], r.range[4], r.range[5]};
}

// The glue key of a record: the two sides of one shared face have the same
// one. Named patches have none.
int32_t glue_key(const patch_record& r) {
  switch (r.kind) {
    case patch_record_kind::glue: return r.number;
    case patch_record_kind::interface: return -r.number;
    default: return 0;
  }
}

struct glue_entry {
  glue_half half;
  std::size_t entry = 0;       // position among the glue halves, from 1: its name
  int64_t first_vertex = 0;    // the block's first vertex in the coordinates, from 0
  bool is_first = false;       // the first half of a matched pair
  std::size_t partner = 0;
  int32_t orientation = 0;
  int64_t number = 0;          // patch number, 0 while unmatched
};

struct typed_entry {
  int type = 0;  // entry of the patch type table
  int32_t block = 0;
  face_range range;
  std::string name;  // as unpacked: escape, letter, side code, region name
  int32_t label = 0;
  int64_t number = 0;

  bool has_side_code() const { return name.size() >= 3 && (name[2] == 1 || name[2] == 2); }
  std::string_view region_name() const {
    const std::size_t start = has_side_code() ? 3 : 2;
    return start < name.size() ? std::string_view(name).substr(start) : std::string_view{};
  }
};

// The fixed direction of a range (the first with low = high), or -1.
int fixed_axis(const face_range& r) {
  for (int a = 0; a < 3; ++a) {
    if (r.low(a) == r.high(a)) return a;
  }
  return -1;
}

// Glue rule: the fixed vertex index v becomes cell v - 1 (1 stays 1) on the
// high face, or cell 1 on the low face when v = 1; the others run lo..hi-1.
cfx4_cell_range glue_cell_range(const face_range& r) {
  cfx4_cell_range c;
  const int fixed = fixed_axis(r);
  for (int a = 0; a < 3; ++a) {
    const int32_t lo = r.low(a), hi = r.high(a);
    if (a == fixed) {
      c.bounds[static_cast<std::size_t>(2 * a)] = c.bounds[static_cast<std::size_t>(2 * a + 1)] = lo == 1 ? 1 : lo - 1;
      c.direction = lo == 1 ? a + 4 : a + 1;
    } else {
      c.bounds[static_cast<std::size_t>(2 * a)] = lo;
      c.bounds[static_cast<std::size_t>(2 * a + 1)] = hi - 1;
    }
  }
  return c;
}

// Side-code rule: code 1 puts the patch on the high face of cell v - 1,
// code 2 on the low face of cell v; the others run lo..max(hi-1, lo).
cfx4_cell_range side_cell_range(const face_range& r, int side) {
  cfx4_cell_range c;
  const int fixed = fixed_axis(r);
  for (int a = 0; a < 3; ++a) {
    const int32_t lo = r.low(a), hi = r.high(a);
    if (a == fixed) {
      c.bounds[static_cast<std::size_t>(2 * a)] = c.bounds[static_cast<std::size_t>(2 * a + 1)] = side == 1 ? lo - 1 : lo;
      c.direction = side == 1 ? a + 1 : a + 4;
    } else {
      c.bounds[static_cast<std::size_t>(2 * a)] = lo;
      c.bounds[static_cast<std::size_t>(2 * a + 1)] = std::max(hi - 1, lo);
    }
  }
  return c;
}

cfx4_cell_range box_cell_range(const face_range& r) {
  cfx4_cell_range c;
  for (int a = 0; a < 3; ++a) {
    c.bounds[static_cast<std::size_t>(2 * a)] = r.low(a);
    c.bounds[static_cast<std::size_t>(2 * a + 1)] = r.high(a) - 1;
  }
  return c;
}

cfx4_cell_range typed_cell_range(const typed_entry& t) {
  if (cfx4_patch_types()[static_cast<std::size_t>(t.type)].dimension == 3) return box_cell_range(t.range);
  if (t.has_side_code()) return side_cell_range(t.range, t.name[2]);
  return glue_cell_range(t.range);
}

std::string typed_patch_name(const typed_entry& t) {
  const std::string_view region = t.region_name();
  if (!region.empty()) return std::string(region);
  std::string type(cfx4_patch_types()[static_cast<std::size_t>(t.type)].name);
  while (!type.empty() && type.back() == ' ') type.pop_back();
  return type + "-" + std::to_string(t.label);
}

// Patch numbers and labels of the typed patches, type by type in table
// order; entries of one type with the same region name share a label. The
// result is the output order.
std::vector<std::size_t> number_typed_patches(std::vector<typed_entry>& typed, int64_t first_number) {
  std::vector<std::size_t> order;
  int64_t next = first_number;
  for (int type = 0; type < cfx4_patch_type_count; ++type) {
    int32_t label = 0;
    for (std::size_t e = 0; e < typed.size(); ++e) {
      if (typed[e].type != type || typed[e].number != 0) continue;
      typed[e].number = next++;
      typed[e].label = ++label;
      order.push_back(e);
      if (typed[e].name.size() <= 2) continue;
      const std::string_view name = typed[e].region_name();
      for (std::size_t later = e + 1; later < typed.size(); ++later) {
        typed_entry& t = typed[later];
        if (t.type != type || t.number != 0 || t.region_name() != name) continue;
        t.number = next++;
        t.label = label;
        order.push_back(later);
      }
    }
  }
  return order;
}

// Two points of a face closer than this share of the face's extent are one
// point to a reader that joins the sides of a glue by their points'
// distances (cfx4ToFoam stops on such a face).
constexpr double coinciding_point_share = 0.001;

// The coordinates of a vertex as the file holds them: its vertex line read back.
std::array<double, 3> point_as_written(float x, float y, float z) {
  std::array<char, vertex_line_bytes> line{};
  (void)put_cfx4_vertex_line(line.data(), x, y, z);
  std::array<double, 3> p{};
  const char* at = line.data();
  const char* const end = line.data() + cfx4_vertex_line_columns;
  for (double& c : p) {
    while (at < end && *at == ' ') ++at;
    at = std::from_chars(at, end, c).ptr;
  }
  return p;
}

// No two of the points (those of one face) lie within coinciding_point_share
// of their extent of each other: false for a face collapsed along an edge,
// to a line or to a point, or closed on itself. Points are bucketed in cubes
// of that distance, so that only neighbouring cubes are compared.
bool points_lie_apart(const std::vector<std::array<double, 3>>& points) {
  if (points.size() < 2) return true;
  std::array<double, 3> lo = points[0], hi = points[0];
  for (const auto& p : points) {
    for (std::size_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  const double extent = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
  if (!std::isfinite(extent)) return true;  // not a grid any reader takes; told elsewhere
  const double apart = coinciding_point_share * extent;
  if (apart == 0.0) return false;
  using cube = std::array<int64_t, 3>;
  std::vector<std::pair<cube, std::size_t>> cubes;
  cubes.reserve(points.size());
  for (std::size_t n = 0; n < points.size(); ++n) {
    cube c{};
    for (std::size_t a = 0; a < 3; ++a) c[a] = static_cast<int64_t>(std::floor((points[n][a] - lo[a]) / apart));
    cubes.emplace_back(c, n);
  }
  std::sort(cubes.begin(), cubes.end());
  for (const auto& [c, n] : cubes) {
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dz = -1; dz <= 1; ++dz) {
          const cube near{c[0] + dx, c[1] + dy, c[2] + dz};
          auto at = std::lower_bound(cubes.begin(), cubes.end(), std::pair{near, std::size_t{0}});
          for (; at != cubes.end() && at->first == near; ++at) {
            if (at->second == n) continue;
            const auto& p = points[n];
            const auto& q = points[at->second];
            if (std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) <= apart) return false;
          }
        }
      }
    }
  }
  return true;
}

// The cells of a face along its two varying directions, "2 x 4".
std::string face_cells_text(const face_range& r) {
  std::string text;
  for (int a = 0; a < 3; ++a) {
    if (r.low(a) == r.high(a)) continue;
    if (!text.empty()) text += " x ";
    text += std::to_string(r.high(a) - r.low(a));
  }
  return text;
}

// Two sides of one face the same, the first of one pair the second of the other.
bool is_same_contact_turned(const glue_pair_record& p, const glue_pair_record& q) {
  return std::equal(p.words.begin(), p.words.begin() + 7, q.words.begin() + 7) &&
         std::equal(p.words.begin() + 7, p.words.begin() + 14, q.words.begin());
}

// Two recorded sides of a face that no glue can take: the blocks and why.
struct refused_glue {
  int32_t first_block = 0, second_block = 0;
  std::string reason;
};

struct grid_writer {
  run::command_io& io;
  const cfx4_grid_input& in;
  const cfx4_grid_sink& sink;
  int& io_status;

  std::vector<int64_t> block_start;  // first vertex of each block, from 0
  std::vector<glue_entry> halves;
  std::vector<glue_pair_record> pairs;
  std::vector<typed_entry> typed;
  std::vector<int64_t> first_vertex_of_node;  // merged number -> first vertex, from 0
  int64_t glue_count = 0;
  std::vector<refused_glue> refused;

  bool put(std::string_view line) {
    io_status = sink.put_line(line);
    return io_status == run::io_ok;
  }
  // Whole lines, each ended by '\n'.
  bool put_text(std::string_view text) {
    if (sink.put_text) {
      io_status = sink.put_text(text);
      return io_status == run::io_ok;
    }
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      if (!put(text.substr(0, end))) return false;
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return true;
  }

  const block_size& block(int32_t b) const { return *in.blocks[static_cast<std::size_t>(b - 1)]; }
  bool holds_range(int32_t b, const face_range& r) const {
    if (b < 1 || b > static_cast<int32_t>(in.blocks.size())) return false;
    const block_size& s = block(b);
    return r.is_within(s.ni, s.nj, s.nk);
  }
  block_coordinates coordinates_of(int32_t b) const {
    const block_size& s = block(b);
    const auto start = static_cast<std::size_t>(block_start[static_cast<std::size_t>(b - 1)]);
    const auto n = static_cast<std::size_t>(s.vertices());
    return {in.x.subspan(start, n), in.y.subspan(start, n), in.z.subspan(start, n), s.ni, s.nj, s.nk};
  }

  // Every block has its record and its vertices are all there.
  bool place_blocks() {
    int64_t next = 0;
    for (const std::optional<block_size>& b : in.blocks) {
      if (!b || b->ni < 1 || b->nj < 1 || b->nk < 1) return false;
      block_start.push_back(next);
      next += b->vertices();
    }
    return next <= static_cast<int64_t>(in.x.size()) && next <= static_cast<int64_t>(in.y.size()) &&
           next <= static_cast<int64_t>(in.z.size());
  }

  void collect_glue_halves() {
    for (const patch_record& r : in.patch_records) {
      const int32_t key = glue_key(r);
      if (key == 0) continue;
      const face_range range = range_of(r);
      // A record that does not lie in its block cannot be placed.
      if (!holds_range(r.sub_grid, range)) continue;
      glue_entry e;
      e.half.key = key;
      e.half.block = r.sub_grid;
      e.half.range = range;
      e.entry = halves.size() + 1;
      (void)gather_face_corners(range, coordinates_of(r.sub_grid), e.half.corners);
      halves.push_back(e);
    }
  }

  void collect_typed_patches() {
    for (const patch_record& r : in.patch_records) {
      if (r.kind != patch_record_kind::named) continue;
      typed_entry t;
      t.name = r.name;
      if (t.name.size() < 2 || t.name[0] != typed_patch_escape) continue;
      const std::optional<int> type = find_cfx4_patch_type(t.name[1]);
      if (!type || !holds_range(r.sub_grid, range_of(r))) continue;
      t.type = *type;
      t.block = r.sub_grid;
      t.range = range_of(r);
      typed.push_back(std::move(t));
    }
  }

  void match_glue_halves() {
    std::vector<glue_half> keys;
    keys.reserve(halves.size());
    for (const glue_entry& e : halves) keys.push_back(e.half);
    for (std::size_t i = 0; i < halves.size(); ++i) {
      const glue_match m = find_glue_partner(keys, i);
      if (m.result != glue_search::found || m.distance > glue_distance_limit) continue;
      const std::size_t j = m.partner;
      // A glue pairs cells one to one: faces of other cell counts, or a face
      // whose points coincide, stay unjoined.
      const glue_half &a = halves[i].half, &b = halves[j].half;
      if (!glue_faces_fit(a.range, b.range, m.orientation)) {
        refused.push_back(
            {a.block, b.block, "   " + face_cells_text(a.range) + " cells against " + face_cells_text(b.range)});
        continue;
      }
      if (!face_points_lie_apart(a.block, a.range) || !face_points_lie_apart(b.block, b.range)) {
        refused.push_back({a.block, b.block, "   points of a face coincide as the file holds them"});
        continue;
      }
      ++glue_count;
      keys[i].key = keys[j].key = 0;
      halves[i].is_first = true;
      halves[i].partner = j;
      halves[j].partner = j;
      halves[i].orientation = m.orientation;
      copy_glued_face(halves[i].half.range, coordinates_of(halves[i].half.block), halves[j].half.range,
                      coordinates_of(halves[j].half.block), m.orientation);
    }
    int64_t number = 0;
    for (std::size_t i = 0; i < halves.size(); ++i) {
      if (keys[i].key == 0) halves[i].number = ++number;
    }
  }

  // The points of face r of block b as the file holds them lie apart.
  bool face_points_lie_apart(int32_t b, const face_range& r) const {
    const block_size& s = block(b);
    std::vector<std::array<double, 3>> points;
    for (int32_t k = r.k1; k <= r.k2; ++k) {
      for (int32_t j = r.j1; j <= r.j2; ++j) {
        for (int32_t i = r.i1; i <= r.i2; ++i) {
          const auto v = static_cast<std::size_t>(block_start[static_cast<std::size_t>(b - 1)] + (i - 1) +
                                                  int64_t{s.ni} * ((j - 1) + int64_t{s.nj} * (k - 1)));
          const std::size_t shown = shown_vertex(v);
          points.push_back(point_as_written(in.x[shown], in.y[shown], in.z[shown]));
        }
      }
    }
    return points_lie_apart(points);
  }

  // The part of block b (from 1) for the warnings.
  int32_t part_of(int32_t b) const {
    const bool listed = b >= 1 && b <= static_cast<int32_t>(in.block_parts.size());
    return listed ? in.block_parts[static_cast<std::size_t>(b - 1)] : b;
  }

  // Once for each pair of parts, the first reason.
  void warn_of_refused_glues() const {
    std::vector<std::pair<int32_t, int32_t>> warned;
    for (const refused_glue& r : refused) {
      const std::pair<int32_t, int32_t> parts = std::minmax(part_of(r.first_block), part_of(r.second_block));
      if (std::find(warned.begin(), warned.end(), parts) != warned.end()) continue;
      warned.push_back(parts);
      const std::string who =
          parts.first == parts.second
              ? "blocks of part " + std::to_string(parts.first) + " meet"
              : "parts " + std::to_string(parts.first) + " and " + std::to_string(parts.second) + " meet";
      run::write_message(io, " warning - " + who + " in faces that no glue joins:");
      run::write_message(io, r.reason);
      run::write_message(io, "   the CFX4 file holds the blocks unjoined there");
    }
  }

  void find_merged_glues() {
    std::vector<block_size> sizes;
    for (const std::optional<block_size>& b : in.blocks) sizes.push_back(*b);
    std::vector<joined_faces> joins;
    for (const glue_pair_record& p : find_shared_node_glues(sizes, in.merged_numbers, in.merged_count)) {
      // A block that closes on itself is found from both faces of its seam:
      // one contact, one glue.
      if (p.first_block() == p.second_block() &&
          std::any_of(pairs.begin(), pairs.end(),
                      [&](const glue_pair_record& q) { return is_same_contact_turned(p, q); })) {
        continue;
      }
      // Distinct merged nodes may still lie on one point as the file holds
      // them (a seam closer than the merge tolerance).
      const joined_faces sides = joined_faces_of(p);
      if (!face_points_lie_apart(sides.first_block, sides.first)) continue;
      pairs.push_back(p);
      joins.push_back(sides);
    }
    glue_count = static_cast<int64_t>(pairs.size());
    warn_of_unjoined_contacts(io, find_unjoined_block_contacts(sizes, in.merged_numbers, in.merged_count, joins),
                              in.block_parts, "glue", "CFX4");
  }

  void number_merged_nodes() {
    first_vertex_of_node.assign(static_cast<std::size_t>(std::max(in.merged_count, 0)) + 1, -1);
    const std::size_t n = std::min(in.merged_numbers.size(), in.x.size());
    for (std::size_t v = 0; v < n; ++v) {
      const int32_t m = in.merged_numbers[v];
      if (m >= 1 && m <= in.merged_count && first_vertex_of_node[static_cast<std::size_t>(m)] < 0) {
        first_vertex_of_node[static_cast<std::size_t>(m)] = static_cast<int64_t>(v);
      }
    }
  }

  // The vertex whose coordinates vertex v prints: the first vertex of its
  // merged node (v itself when it has none).
  std::size_t shown_vertex(std::size_t v) const {
    if (v >= in.merged_numbers.size()) return v;
    const int32_t m = in.merged_numbers[v];
    if (m < 1 || m > in.merged_count) return v;
    const int64_t first = first_vertex_of_node[static_cast<std::size_t>(m)];
    return first >= 0 ? static_cast<std::size_t>(first) : v;
  }

  bool write_glue_patches() {
    if (!in.nodes_merged) {
      for (const glue_entry& e : halves) {
        if (e.number == 0) continue;
        if (!put(cfx4_patch_line(cfx4_glue_patch_type, "GLUE-PATCH-" + std::to_string(e.entry), e.number)) ||
            !put(cfx4_range_line(glue_cell_range(e.half.range), e.half.block, e.number))) {
          return false;
        }
      }
      return true;
    }
    for (int64_t m = 1; m <= 2 * glue_count; ++m) {
      const glue_pair_record& p = pairs[static_cast<std::size_t>((m - 1) / 2)];
      const bool first = m % 2 == 1;
      face_range r;
      const auto low = [&](int a) { return first ? p.first_low(a) : p.second_low(a); };
      const auto high = [&](int a) { return first ? p.first_high(a) : p.second_high(a); };
      r = {low(0), high(0), low(1), high(1), low(2), high(2)};
      const int32_t b = first ? p.first_block() : p.second_block();
      if (!put(cfx4_patch_line(cfx4_glue_patch_type, "GLUE-PATCH-" + std::to_string(m), m)) ||
          !put(cfx4_range_line(glue_cell_range(r), b, m))) {
        return false;
      }
    }
    return true;
  }

  bool write_glues() {
    if (!put(cfx4_glue_heading)) return false;
    if (in.nodes_merged) {
      for (int64_t p = 1; p <= glue_count; ++p) {
        if (!put(cfx4_glue_line(2 * p - 1, 2 * p, pairs[static_cast<std::size_t>(p - 1)].axes(), p))) return false;
      }
      return true;
    }
    int64_t glue = 0;
    for (const glue_entry& e : halves) {
      if (!e.is_first) continue;
      const glue_entry& partner = halves[e.partner];
      const std::array<int32_t, 3> axes = glue_axis_mapping(e.half.range, partner.half.range, e.orientation);
      if (!put(cfx4_glue_line(e.number, partner.number, axes, ++glue))) return false;
    }
    return true;
  }

  // One stretch of the vertex section in a buffer: the heading of block
  // `block` (from 0) when `heading`, then the lines of vertices first to
  // last - 1 at byte `at` of the buffer.
  struct vertex_stretch {
    std::size_t block = 0;
    bool heading = false;
    int64_t first = 0, last = 0;
    std::size_t at = 0;
  };

  void format_vertex_lines(char* out, int64_t first, int64_t last) const {
    for (int64_t v = first; v < last; ++v) {
      const std::size_t s = shown_vertex(static_cast<std::size_t>(v));
      out = put_cfx4_vertex_line(out, in.x[s], in.y[s], in.z[s]);
    }
  }

  // The headings and vertex lines of every block, in buffers of about
  // buffer_vertex_lines lines: the stretches of a buffer are laid out first,
  // then the lines formatted on the workers, each worker an equal share of
  // the buffer's lines, and the buffer written in one call.
  bool write_vertices() {
    std::vector<char> buffer;
    std::vector<vertex_stretch> stretches;
    std::size_t block = 0;
    int64_t next = 0;  // the next vertex of the block, from its first
    bool heading_written = false;
    while (block < in.blocks.size()) {
      stretches.clear();
      std::size_t bytes = 0;
      int64_t lines = 0;
      while (block < in.blocks.size() && lines < buffer_vertex_lines) {
        const int64_t start = block_start[block], count = in.blocks[block]->vertices();
        vertex_stretch s{.block = block, .heading = !heading_written, .first = start + next, .last = 0, .at = 0};
        if (s.heading) bytes += cfx4_vertex_heading(static_cast<int64_t>(block + 1)).size() + 1;
        const int64_t taken = std::min(count - next, buffer_vertex_lines - lines);
        s.last = s.first + taken;
        s.at = bytes;
        bytes += static_cast<std::size_t>(taken) * vertex_line_bytes;
        lines += taken;
        next += taken;
        heading_written = true;
        if (next == count) {
          ++block;
          next = 0;
          heading_written = false;
        }
        stretches.push_back(s);
      }
      buffer.resize(bytes);
      for (const vertex_stretch& s : stretches) {
        if (!s.heading) continue;
        const std::string h = cfx4_vertex_heading(static_cast<int64_t>(s.block + 1)) + "\n";
        std::copy(h.begin(), h.end(), buffer.begin() + static_cast<std::ptrdiff_t>(s.at - h.size()));
      }
      format_buffer_lines(buffer.data(), stretches, lines);
      if (!put_text(std::string_view(buffer.data(), buffer.size()))) return false;
    }
    return true;
  }

  // Formats the lines of the stretches, line n of the buffer by worker
  // n * workers / lines.
  void format_buffer_lines(char* buffer, const std::vector<vertex_stretch>& stretches, int64_t lines) const {
    const int64_t workers = std::clamp<int64_t>(lines / least_lines_per_worker, 1, std::max(sink.threads, 1));
    run::for_each_row_chunk(static_cast<int32_t>(workers), static_cast<int32_t>(workers), 1, [&](int32_t first, int32_t last) {
      const int64_t from = lines * first / workers, to = lines * last / workers;
      int64_t line = 0;  // of the buffer, at the start of each stretch
      for (const vertex_stretch& s : stretches) {
        const int64_t a = std::max(from, line), b = std::min(to, line + (s.last - s.first));
        if (a < b) {
          format_vertex_lines(buffer + s.at + static_cast<std::size_t>(a - line) * vertex_line_bytes,
                              s.first + (a - line), s.first + (b - line));
        }
        line += s.last - s.first;
      }
    });
  }

  cfx4_write_status write() {
    io_status = run::io_ok;
    run::write_message(io, " creating CFX4 output file");
    if (!in.file_name.empty()) run::write_message(io, run::file_name_line(in.file_name));
    if (!place_blocks()) {
      run::write_message(io, " internal error - bad grid count");
      return cfx4_write_status::bad_grid_count;
    }
    number_merged_nodes();
    if (in.nodes_merged) {
      find_merged_glues();
    } else {
      collect_glue_halves();
    }
    collect_typed_patches();
    cfx4_counts counts;
    counts.blocks = static_cast<int64_t>(in.blocks.size());
    for (const std::optional<block_size>& b : in.blocks) {
      counts.vertices += b->vertices();
      counts.cells += int64_t{std::max(b->ni - 1, 1)} * std::max(b->nj - 1, 1) * std::max(b->nk - 1, 1);
    }
    if (!in.nodes_merged) {
      match_glue_halves();
      warn_of_refused_glues();
    }
    const std::vector<std::size_t> typed_order = number_typed_patches(typed, 2 * glue_count + 1);
    counts.glues = glue_count;
    counts.patches = 2 * glue_count + static_cast<int64_t>(typed.size());

    if (!put(cfx4_title_line) || !put(cfx4_counts_line(counts)) || !put(cfx4_block_heading)) {
      return cfx4_write_status::write_failed;
    }
    for (std::size_t b = 0; b < in.blocks.size(); ++b) {
      const block_size& s = *in.blocks[b];
      if (!put(cfx4_block_line(static_cast<int64_t>(b + 1), {s.ni - 1, s.nj - 1, s.nk - 1}))) {
        return cfx4_write_status::write_failed;
      }
    }
    if (!put(cfx4_patch_heading) || !write_glue_patches()) return cfx4_write_status::write_failed;
    for (std::size_t e : typed_order) {
      const typed_entry& t = typed[e];
      if (!put(cfx4_patch_line(cfx4_patch_types()[static_cast<std::size_t>(t.type)].name, typed_patch_name(t),
                               t.number)) ||
          !put(cfx4_range_line(typed_cell_range(t), t.block, t.label))) {
        return cfx4_write_status::write_failed;
      }
    }
    if (!write_glues() || !write_vertices() || !put(cfx4_last_line)) return cfx4_write_status::write_failed;
    return cfx4_write_status::written;
  }
};

}  // namespace

cfx4_write_status write_cfx4_grid_file(run::command_io& io, const cfx4_grid_input& input, const cfx4_grid_sink& sink,
                                       int& io_status) {
  grid_writer w{io, input, sink, io_status, {}, {}, {}, {}, {}, 0, {}};
  return w.write();
}

cfx4_write_status write_cfx4_grid_file(run::command_io& io, const cfx4_grid_input& input,
                                       const std::function<int(std::string_view)>& put_line, int& io_status) {
  return write_cfx4_grid_file(io, input, cfx4_grid_sink{.put_line = put_line, .put_text = {}, .threads = 1}, io_status);
}

}  // namespace hf::io
