// CFX4 grid writer: glue halves and typed patches from the patch records,
// glue matching (by face corners, or by shared nodes after a merge) with the
// warnings of blocks left unjoined, patch numbering and labels, then the
// file in one pass.
#include "io/cfd/cfx4/cfx4_grid_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "io/cfd/checks/collapsed_corner_edges.h"
#include "io/cfd/joining/face_corner_glue.h"
#include "io/cfd/joining/face_points.h"
#include "io/cfd/joining/face_splitting.h"
#include "io/cfd/joining/face_contacts.h"
#include "io/cfd/joining/unjoined_contacts.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/utilities/parallel_rows.h"

namespace hf::io {
namespace {

// The vertex lines of one buffer of the file (about 12 MB): few enough
// buffers that starting their workers costs little.
constexpr int64_t buffer_vertex_lines = int64_t{1} << 18;
// Fewer lines than this a worker are formatted on fewer workers.
constexpr int64_t least_lines_per_worker = 16384;
constexpr std::size_t vertex_line_bytes = cfx4_vertex_line_columns + 1;

face_range range_of(const patch_record& r) {
  return {r.range[0], r.range[1], r.range[2], r.range[3], r.range[4], r.range[5]};
}

struct glue_entry {
  glue_half half;
  std::size_t entry = 0;       // position among the glue halves, from 1: its name
  bool is_first = false;       // the first half of a matched pair
  std::size_t partner = 0;
  int32_t orientation = 0;
  // Once matched, the pieces of its face that the glue joins, each of
  // distinct points; piece n of the second half lies on piece n of the first.
  std::vector<face_range> pieces;
  int64_t number = 0;          // patch number of its first piece, 0 while unmatched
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

struct grid_writer {
  run::command_io& io;
  const cfx4_grid_input& in;
  const cfx4_grid_sink& sink;
  int& io_status;

  block_layout own_layout;               // made by place_blocks when the input gives none
  const block_layout* layout = nullptr;  // the first vertex of each block
  std::vector<glue_entry> halves;
  std::vector<glue_pair_record> pairs;
  std::vector<typed_entry> typed;
  std::vector<int64_t> first_vertex_of_node;  // merged number -> first vertex, from 0
  int64_t glue_count = 0;
  std::vector<unjoined_meeting> refused;
  block_origins origins{};  // of the blocks, for the causes of the warnings; set by write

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
    const std::size_t start = layout->start(b);
    const auto n = static_cast<std::size_t>(s.vertices());
    return {in.x.subspan(start, n), in.y.subspan(start, n), in.z.subspan(start, n), s.ni, s.nj, s.nk};
  }

  // Every block has its record and its vertices are all there.
  bool place_blocks() {
    std::vector<block_size> sizes;
    for (const std::optional<block_size>& b : in.blocks) {
      if (!b || b->ni < 1 || b->nj < 1 || b->nk < 1) return false;
      sizes.push_back(*b);
    }
    if (in.layout == nullptr) own_layout = block_layout::of(sizes);
    layout = in.layout != nullptr ? in.layout : &own_layout;
    const std::size_t vertices = layout->vertices();
    return vertices <= in.x.size() && vertices <= in.y.size() && vertices <= in.z.size();
  }

  void collect_glue_halves() {
    for (const patch_record& r : in.patch_records) {
      const int32_t key = patch_key(r);
      if (key == 0) continue;
      const face_range range = range_of(r);
      // A record that does not lie in its block cannot be placed.
      if (!holds_range(r.sub_grid, range)) continue;
      glue_entry e;
      e.half.key = key;
      e.half.face = {r.sub_grid, range};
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
      if (!is_matching_partner(m)) continue;
      const std::size_t j = m.partner;
      // A glue pairs cells one to one: faces of other cell counts, or a face
      // with a cell collapsed as the file holds it, stay unjoined.
      const face_of_block &a = halves[i].half.face, &b = halves[j].half.face;
      if (!glue_faces_fit(a.range, b.range, m.orientation)) {
        refused.push_back({a.block, b.block, other_cells_reason(a.range, b.range)});
        continue;
      }
      std::string why;
      std::vector<face_range> pieces = distinct_pieces_as_written(a, why);
      if (pieces.empty()) {
        refused.push_back({a.block, b.block, why});
        continue;
      }
      glue_count += static_cast<int64_t>(pieces.size());
      keys[i].key = keys[j].key = 0;
      halves[i].is_first = true;
      halves[i].partner = j;
      halves[j].partner = j;
      halves[i].orientation = m.orientation;
      copy_glued_face(a.range, coordinates_of(a.block), b.range, coordinates_of(b.block), m.orientation);
      const std::array<int32_t, 3> axes = glue_axis_mapping(a.range, b.range, m.orientation);
      for (const face_range& piece : pieces) {
        halves[j].pieces.push_back(map_piece_to_partner(a.range, b.range, axes, piece));
      }
      halves[i].pieces = std::move(pieces);
    }
    int64_t number = 0;
    for (glue_entry& e : halves) {
      if (e.pieces.empty()) continue;
      e.number = number + 1;
      number += static_cast<int64_t>(e.pieces.size());
    }
  }

  // The pieces of face f that a glue can take: the whole face when its
  // points, as the file holds them and a reader tells them apart, are
  // distinct; else pieces of distinct points (a face that runs once round an
  // axis holds its seam twice: two halves of the turn). None when two
  // corners of a cell are printed alike; `why` then receives the reason.
  std::vector<face_range> distinct_pieces_as_written(const face_of_block& f, std::string& why) const {
    const std::size_t start = layout->start(f.block);
    const std::optional<face_points> face = read_face_points(block(f.block), f.range, [&](int64_t v) {
      const std::size_t shown = shown_vertex(start + static_cast<std::size_t>(v));
      return std::array<float, 3>{in.x[shown], in.y[shown], in.z[shown]};
    });
    if (!face) {
      why = collapsed_face_reason(collapse_cause::corners, true);
      return {};
    }
    std::vector<face_range> ranges;
    for (const face_piece& piece : split_for_reader(face->points, face->na, face->nb, cfx4_vertex_digits)) {
      ranges.push_back(piece_range(f.range, piece));
    }
    if (ranges.empty()) {
      const face_point_grid printed = face->as_printed(cfx4_vertex_digits);
      why = collapsed_face_reason(
          has_collapsed_cell(printed) ? judge_collapse(f, printed, origins, face->points) : collapse_cause::corners,
          true);
    }
    return ranges;
  }

  // After a merge: the contacts of the shared nodes, each face in one glue
  // at most (a seam found from both its faces is glued once, and of planes
  // that tp lays on one another each is glued to one), each cut into the
  // pieces of distinct points the file holds.
  void find_merged_glues() {
    std::vector<joined_faces> joins;
    joined_face_set held;
    std::vector<refused_contact> refused_contacts;
    const merged_vertex_map map = merged_vertex_map::of(*layout, in.merged_numbers, in.merged_count);
    for (const glue_pair_record& p : find_shared_node_glues(map, &refused_contacts)) {
      const face_of_block a = p.first_face(), b = p.second_face();
      if (held.holds_area_of(a) || held.holds_area_of(b)) continue;
      // Distinct merged nodes may still lie on one point as the file holds
      // them (a seam closer than the merge tolerance).
      std::string why;
      const std::vector<face_range> pieces = distinct_pieces_as_written(a, why);
      if (pieces.empty()) {
        refused.push_back({a.block, b.block, why});
        continue;
      }
      held.add(a);
      held.add(b);
      for (const face_range& piece : pieces) {
        const face_of_block first{a.block, piece}, second{b.block, map_piece_to_partner(a.range, b.range, p.axes(), piece)};
        pairs.push_back(glue_pair_record::of(first, second, p.axes()));
        joins.push_back({first, second});
      }
    }
    glue_count = static_cast<int64_t>(pairs.size());
    warn_of_unjoined_contacts(io, map, joins, refused_contacts, refused, origins, "glue", "CFX4");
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
        for (std::size_t n = 0; n < e.pieces.size(); ++n) {
          // A half in several pieces names each by its place among them.
          const std::string name = "GLUE-PATCH-" + std::to_string(e.entry) +
                                   (e.pieces.size() > 1 ? "-" + std::to_string(n + 1) : std::string{});
          const int64_t number = e.number + static_cast<int64_t>(n);
          if (!put(cfx4_patch_line(cfx4_glue_patch_type, name, number)) ||
              !put(cfx4_range_line(glue_cell_range(e.pieces[n]), e.half.face.block, number))) {
            return false;
          }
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
      const std::array<int32_t, 3> axes =
          glue_axis_mapping(e.half.face.range, partner.half.face.range, e.orientation);
      for (std::size_t n = 0; n < e.pieces.size(); ++n) {
        const auto offset = static_cast<int64_t>(n);
        if (!put(cfx4_glue_line(e.number + offset, partner.number + offset, axes, ++glue))) return false;
      }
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
        const auto start = static_cast<int64_t>(layout->starts[block]);
        const int64_t count = in.blocks[block]->vertices();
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
    origins = {in.block_parts, in.cylinder_blocks, in.held_point, cfx4_vertex_digits,
               in.centred_resolution ? *in.centred_resolution
                                     : resolution_of_model(in.x, in.y, in.z, cfx4_vertex_digits).centred_resolution};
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
      warn_once_per_part_pair(io, refused, in.block_parts, meeting_kind::recorded_faces, "glue", "CFX4");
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
  grid_writer w{io, input, sink, io_status, {}, nullptr, {}, {}, {}, {}, 0, {}, {}};
  return w.write();
}

cfx4_write_status write_cfx4_grid_file(run::command_io& io, const cfx4_grid_input& input,
                                       const std::function<int(std::string_view)>& put_line, int& io_status) {
  return write_cfx4_grid_file(io, input, cfx4_grid_sink{.put_line = put_line, .put_text = {}, .threads = 1}, io_status);
}

}  // namespace hf::io
