// TASCflow model pass: the coordinates and blocked-off cells of every
// subgrid, the interface table of the glue and interface patches and of the
// merge's contacts, its pairs judged and joined, and the regions, in the
// steps of one pass over the library.
#include "io/cfd/tascflow/tascflow_model_pass.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "io/cfd/joining/face_contacts.h"
#include "io/cfd/joining/face_corner_glue.h"
#include "io/cfd/joining/face_points.h"
#include "io/cfd/joining/face_splitting.h"
#include "io/cfd/joining/shared_node_glue.h"
#include "io/cfd/joining/unjoined_contacts.h"
#include "io/cfd/super_blocks/block_turns.h"
#include "io/tasclib/grd_records.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/parallel_rows.h"

namespace hf::io {

namespace {

namespace tl = tasclib;

// An entry of the interface table: a glue or interface patch, or a contact
// of the merge.
struct table_entry {
  int32_t key = 0;              // glue number > 0, minus the bb interface number; 0 once paired
  int32_t sub_grid = 0;         // the block (from 1)
  face_range range;             // the local face range
  int32_t recorded_key = 0;     // the key as recorded, given back once the pairs are counted
  int32_t refused_partner = 0;  // the partner (from 1) of a pair the library refused, else 0

  face_of_block face() const { return {sub_grid, range}; }
  tl::face_limits limits() const { return {range.i1, range.i2, range.j1, range.j2, range.k1, range.k2}; }
  // The seven-word descriptor of a region: the limits, then the sub-grid.
  std::array<int32_t, 7> descriptor() const {
    return {range.i1, range.i2, range.j1, range.j2, range.k1, range.k2, sub_grid};
  }
};

face_range range_of(const patch_record& r) {
  return {r.range[0], r.range[1], r.range[2], r.range[3], r.range[4], r.range[5]};
}

int64_t range_nodes(const face_range& r) {
  return int64_t{r.i2 - r.i1 + 1} * (r.j2 - r.j1 + 1) * (r.k2 - r.k1 + 1);
}
int64_t range_cells(const face_range& r) {
  return int64_t{std::max(r.i2 - r.i1, 1)} * std::max(r.j2 - r.j1, 1) * std::max(r.k2 - r.k1, 1);
}

// The faces of the interface table as the glue matcher takes them: key,
// block, range and corners; the key follows that of its entry.
struct interface_faces {
  std::vector<table_entry> table;
  std::vector<glue_half> halves;

  void set_key(std::size_t e, int32_t key) {
    table[e].key = key;
    halves[e].key = key;
  }
  // The partner (from 1) of entry e within recorded_face_match_limit; 0
  // for none.
  int32_t matching_partner(std::size_t e) const {
    const glue_match m = find_glue_partner(halves, e);
    return is_matching_partner(m) ? static_cast<int32_t>(m.partner + 1) : 0;
  }
};

std::string without_blanks(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Whether the library joins a pair of the interface table, and when it does
// not, what is told of it (empty: nothing).
struct pair_verdict {
  bool joins = false;
  std::string refusal;
};

// The pass between the declaration of the subgrids and the final step, in
// the steps of `write`. A step that stops sets ierr and returns false;
// `reported` tells whether the library has reported the stop already.
struct model_pass {
  run::run_context& rc;
  tl::tasclib& t;
  const cfd_model_nodes& nodes;
  const grid_block_inputs& inputs;
  const std::vector<block_size>& blocks;
  tascflow_work_areas work;
  int interface_switch = 0;
  int64_t& real_need;
  int64_t& integer_need;
  int32_t& ierr;
  bool& reported;

  int64_t total = 0;                    // the nodes of every subgrid, as the library counts them
  block_layout layout{};                // the first vertex of each block
  std::vector<float> xs{}, ys{}, zs{};  // the coordinates as written, block after block
  // After a tolerance merge: the merged numbers as written, the blocks
  // written turned, and the merge's contacts with those the glue finder
  // refused.
  bool nodes_merged = false;
  int32_t merged_count = 0;
  std::vector<int32_t> numbers{};
  std::vector<bool> turned{};
  merged_vertex_map map{};
  std::vector<glue_pair_record> merged_contacts{};
  std::vector<refused_contact> refused_contacts{};
  std::vector<patch_record> patches{};
  interface_faces faces{};
  // The pairs of the table that are joined, their nodes and cells, and the
  // recorded pairs left unpaired with why.
  int64_t pairs = 0, pair_nodes = 0, pair_cells = 0;
  std::vector<joined_faces> joined{};
  std::vector<unjoined_meeting> refused_records{};

  bool write() {
    reported = true;
    layout = block_layout::of(blocks);
    turned.assign(blocks.size(), false);
    if (!size_real_workspace() || !read_coordinates()) return false;
    take_merged_nodes();
    if (!write_coordinates() || !write_blocked_cells()) return false;
    collect_recorded_faces();
    add_merged_contacts();
    pair_table();
    if (!size_integer_workspace()) return false;
    warn_of_unjoined_faces();
    if (!write_interfaces()) return false;
    write_bad_matches();
    return write_unpaired() && write_named_regions();
  }

  // A stop of the writer's own, which the library has not reported.
  bool stop_unreported(int32_t code, const std::string& message) {
    ierr = code;
    reported = false;
    run::write_message(rc.io, message);
    return false;
  }

  bool size_real_workspace() {
    int32_t gn1 = 0, gn2 = 0, gn3 = 0;
    std::string label;
    tl::TRGDIM(t, gn1, gn2, gn3, label, 0, ierr);
    if (ierr != 0) return false;
    total = int64_t{gn1} * gn2 * gn3;
    if (3 * total > static_cast<int64_t>(work.reals.size())) {
      real_need = 3 * total;
      return stop_unreported(more_real_workspace, "... Getting More REAL Workspace for TASCLIB");
    }
    return true;
  }

  // The coordinates, block after block.
  bool read_coordinates() {
    const auto model_nodes = static_cast<int64_t>(layout.vertices());
    if (model_nodes > nodes.count()) return stop_unreported(1, " internal error - bad grid count");
    xs.resize(static_cast<std::size_t>(model_nodes));
    ys.resize(xs.size());
    zs.resize(xs.size());
    for (int64_t n = 0; n < model_nodes; ++n) {
      xs[static_cast<std::size_t>(n)] = nodes.x(n);
      ys[static_cast<std::size_t>(n)] = nodes.y(n);
      zs[static_cast<std::size_t>(n)] = nodes.z(n);
    }
    return true;
  }

  // After a tolerance merge the blocks also meet where they share merged
  // nodes, parts among them: every vertex of one merged node takes the
  // coordinates of its first, so that the two sides of a contact coincide.
  // A block whose cells vote left-handed on those coordinates is written
  // turned (j mirrored), its merged numbers, cells and patches with it.
  void take_merged_nodes() {
    merged_count = rc.state.get_state_word(run::state_word::merged_node_count);
    nodes_merged = run::nodes_are_joined(rc.state, nodes.count());
    if (nodes_merged) {
      const std::span<const int32_t> merged =
          nodes.merged_numbers.first(std::min(nodes.merged_numbers.size(), xs.size()));
      numbers.assign(merged.begin(), merged.end());
      turned = turn_blocks_to_merged_coordinates(layout, xs, ys, zs, numbers, merged_count,
                                                 run::resolve_thread_count(rc.thread_count),
                                                 nodes.take_merged_coordinates);
    }
    // The merged numbers as written, read by the glue finder, the pairs of
    // the records and the warning of what no interface joins.
    map = merged_vertex_map::of(layout, numbers, merged_count);
    if (nodes_merged) merged_contacts = find_shared_node_glues(map, &refused_contacts);
  }

  std::span<float> block_values(std::vector<float>& values, std::size_t s) {
    return std::span(values).subspan(layout.starts[s], layout.starts[s + 1] - layout.starts[s]);
  }
  // The coordinates of block s (from 0) as written.
  block_coordinates block_of(std::size_t s) {
    return {block_values(xs, s), block_values(ys, s), block_values(zs, s), blocks[s].ni, blocks[s].nj, blocks[s].nk};
  }

  bool write_coordinates() {
    for (std::size_t s = 0; s < blocks.size(); ++s) {
      const block_coordinates b = block_of(s);
      for (const auto& [axis, values] : {std::pair{"X", b.x}, std::pair{"Y", b.y}, std::pair{"Z", b.z}}) {
        tl::TWSSCL(t, axis, values, static_cast<int32_t>(s + 1), ierr);
        if (ierr != 0) return false;
      }
    }
    return true;
  }

  // Blocked-off cells from the element records, in the order the blocks
  // were written: cells k, j, i of each block, i fastest.
  bool write_blocked_cells() {
    rc.scratch.bricks.rewind();
    std::vector<int32_t> flags;
    for (std::size_t s = 0; s < blocks.size(); ++s) {
      const block_size& b = blocks[s];
      flags.assign(static_cast<std::size_t>(b.vertices()), 0);
      run::element_record r{};
      for (int32_t k = 1; k < b.nk; ++k)
        for (int32_t j = 1; j < b.nj; ++j)
          for (int32_t i = 1; i < b.ni; ++i) {
            r[8] = 0;
            if (rc.scratch.bricks.read_next(r) != 0) r[8] = 0;
            // A turned block has its cell j at nj - j.
            const int32_t jc = turned[s] ? b.nj - j : j;
            flags[static_cast<std::size_t>(b.vertex(i, jc, k))] = r[8] == blocked_material ? 1 : 0;
          }
      tl::TWBLOF(t, flags, static_cast<int32_t>(s + 1), ierr);
      if (ierr != 0) return false;
    }
    rc.scratch.bricks.rewind();
    return true;
  }

  // An entry of the table for face f under the key given, its corners as
  // written.
  void add_entry(int32_t key, const face_of_block& f) {
    glue_half h{key, f, {}};
    (void)gather_face_corners(f.range, block_of(static_cast<std::size_t>(f.block - 1)), h.corners);
    faces.table.push_back({key, f.block, f.range, key, 0});
    faces.halves.push_back(h);
  }

  // Interface entries: every glue and interface patch.
  void collect_recorded_faces() {
    if (read_patch_records(rc, patches) != 0) patches.clear();
    turn_patch_records(blocks, turned, patches);
    for (const patch_record& r : patches) {
      const int32_t key = patch_key(r);
      if (key == 0 || r.sub_grid < 1 || r.sub_grid > static_cast<int32_t>(blocks.size())) continue;
      const block_size& b = blocks[static_cast<std::size_t>(r.sub_grid - 1)];
      // A face that does not lie in its block cannot be placed.
      const face_range range = range_of(r);
      if (!range.is_within(b.ni, b.nj, b.nk)) continue;
      add_entry(key, {r.sub_grid, range});
    }
  }

  // The merge's contacts (each of faces the rule joins: the glue finder
  // judged them) become pairs of their own, keyed past the highest glue
  // number, where neither face shares an area with a face the table holds
  // already (a glue or interface record, or an earlier contact): a face is
  // in one interface at most, so that faces that tp lays on one another are
  // joined in pairs.
  void add_merged_contacts() {
    int32_t next_key = 0;
    for (const table_entry& e : faces.table) next_key = std::max(next_key, e.key);
    joined_face_set held;
    for (const glue_half& h : faces.halves) held.add(h.face);
    for (const glue_pair_record& c : merged_contacts) {
      const std::array<face_of_block, 2> sides{c.first_face(), c.second_face()};
      if (held.holds_area_of(sides[0]) || held.holds_area_of(sides[1])) continue;
      if (next_key == INT32_MAX) break;
      ++next_key;
      for (const face_of_block& f : sides) {
        held.add(f);
        add_entry(next_key, f);
      }
    }
  }

  // The points of face f as the GRD file writes them; none for a range
  // that is no face.
  std::optional<face_points> written_face(const face_of_block& f) const {
    const std::size_t first = layout.start(f.block);
    return read_face_points(layout.blocks[static_cast<std::size_t>(f.block - 1)], f.range, [&](int64_t v) {
      const std::size_t u = first + static_cast<std::size_t>(v);
      return std::array<float, 3>{xs[u], ys[u], zs[u]};
    });
  }

  // A pair of the table, matched by its corners (entry e and entry p, from
  // 1), is joined by both passes below alike: after a tolerance merge only
  // where the rule joins its faces too (tp may have collapsed them); without
  // one, only where no cell of its faces has two corners that the file
  // writes as one point (an axis, coordinates alike in the file's digits).
  // One that is not is left unpaired, and told.
  pair_verdict joins_recorded_pair(std::size_t e, int32_t p) const {
    const face_of_block a = faces.table[e].face(), b = faces.table[static_cast<std::size_t>(p - 1)].face();
    if (nodes_merged) return {faces_are_joinable(map, a, b), {}};
    for (const face_of_block& f : {a, b}) {
      const std::optional<face_points> written = written_face(f);
      const face_point_grid printed = written ? written->as_printed(tl::grd_real_digits) : face_point_grid{};
      if (written && !has_collapsed_cell(printed)) continue;
      // The cause as the file prints the face: far off, an axis (a block of
      // a cylinder part), or corners.
      const collapse_cause cause = judge_collapse(
          f, printed, inputs.origins(),
          written ? std::span<const std::array<float, 3>>(written->points) : std::span<const std::array<float, 3>>{});
      return {false, collapsed_face_reason(cause, true)};
    }
    return {true, {}};
  }

  // The pairs both passes join, counted for the library's arrays, and the
  // recorded pairs refused.
  void pair_table() {
    std::vector<table_entry>& table = faces.table;
    for (std::size_t e = 0; e < table.size(); ++e) {
      const int32_t p = faces.matching_partner(e);
      if (p <= 0) continue;
      const pair_verdict verdict = joins_recorded_pair(e, p);
      if (!verdict.joins) {
        if (!verdict.refusal.empty()) {
          refused_records.push_back({table[e].sub_grid, table[static_cast<std::size_t>(p - 1)].sub_grid,
                                     verdict.refusal});
        }
        continue;
      }
      const std::size_t q = static_cast<std::size_t>(p - 1);
      joined.push_back({table[e].face(), table[q].face()});
      ++pairs;
      pair_nodes += range_nodes(table[e].range) + range_nodes(table[q].range);
      pair_cells += range_cells(table[e].range) + range_cells(table[q].range);
      faces.set_key(e, 0);
      faces.set_key(q, 0);
    }
    for (std::size_t e = 0; e < table.size(); ++e) faces.set_key(e, table[e].recorded_key);
  }

  bool size_integer_workspace() {
    const int64_t integer_words =
        2 * std::max({8 * pairs + 8 + 13 * pair_nodes + 12 * pair_cells, 2 * total, total + 300});
    if (integer_words > static_cast<int64_t>(work.integers.size())) {
      integer_need = integer_words;
      return stop_unreported(more_integer_workspace, "... Getting More INTEGER Workspace for TASCLIB");
    }
    return true;
  }

  // Told here, past the last retry for more workspace, so told once, for
  // each pair of parts: after a tolerance merge, the merged nodes two blocks
  // share that no interface of the file joins (the nodes hold each vertex's
  // own coordinates, the blocks marked in `turned` written mirrored in j);
  // and the recorded pairs refused, with why.
  void warn_of_unjoined_faces() {
    if (nodes_merged) {
      warn_of_unjoined_contacts(rc.io, map, joined, refused_contacts, {},
                                inputs.origins(held_points_as_turned(nodes, layout, turned)), "interface", "TASCflow");
    }
    warn_once_per_part_pair(rc.io, refused_records, inputs.parts, meeting_kind::recorded_faces, "interface",
                            "TASCflow");
  }

  void write_region(const std::string& name, const table_entry& e, int32_t& status) {
    const std::array<int32_t, 7> d = e.descriptor();
    tl::TWREGN(t, name, d, 1, status);
  }

  // The joined pairs: interfaces, or with interface generation off pairs of
  // named regions.
  bool write_interfaces() {
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    tl::allocate_interface_arrays(t, clamp(pairs), clamp(pair_nodes), clamp(pair_cells), ierr);
    if (ierr != 0) return false;
    if (interface_switch != 0) {
      tl::TWINTF(t, ierr);
      if (ierr != 0) return false;
    }
    std::vector<table_entry>& table = faces.table;
    int32_t k = 0;
    for (std::size_t e = 0; e < table.size(); ++e) {
      const int32_t p = faces.matching_partner(e);
      if (!(p > 0 && joins_recorded_pair(e, p).joins)) continue;
      const std::size_t q = static_cast<std::size_t>(p - 1);
      table_entry& a = table[e];
      table_entry& b = table[q];
      int32_t status = 0;
      if (interface_switch == 0) {
        tl::TWINT1(t, a.limits(), a.sub_grid, b.limits(), b.sub_grid, status);
      } else {
        ++k;
        const std::string name = without_blanks("INTERFACE" + run::format_integer(k, 8) + "_");
        write_region(name + "A", a, status);
        if (status == 0) write_region(name + "B", b, status);
      }
      // A refused pair is written as two BAD_MATCH regions below; the
      // library has reported the refusal.
      if (status != 0) {
        a.refused_partner = p;
        b.refused_partner = p;
      }
      faces.set_key(e, 0);
      faces.set_key(q, 0);
    }
    if (interface_switch == 0) {
      tl::TWINTF(t, ierr);
      if (ierr != 0) return false;
    }
    return true;
  }

  void write_bad_matches() {
    std::vector<table_entry>& table = faces.table;
    int32_t bad = 0;
    for (std::size_t e = 0; e < table.size(); ++e) {
      const int32_t p = table[e].refused_partner;
      if (p <= static_cast<int32_t>(e + 1)) continue;
      ++bad;
      const std::string name = without_blanks("BAD_MATCH" + run::format_integer(bad, 7));
      int32_t status = 0;
      write_region(name + "A", table[e], status);
      write_region(name + "B", table[static_cast<std::size_t>(p - 1)], status);
      faces.set_key(e, 0);
      faces.set_key(static_cast<std::size_t>(p - 1), 0);
    }
  }

  bool write_unpaired() {
    int32_t unpaired = 0;
    for (const table_entry& e : faces.table) {
      if (e.key == 0) continue;
      ++unpaired;
      const std::string name =
          e.key > 0 ? without_blanks("UNPAIRED" + run::format_integer(e.key, 8) + "_" + run::format_integer(unpaired, 8))
                    : without_blanks("UNPAIRED_" + run::format_integer(-int64_t{e.key}, 8) + "_" +
                                     run::format_integer(unpaired, 8));
      write_region(name, e, ierr);
      if (ierr != 0) return false;
    }
    return true;
  }

  // Named regions: the named patches, those of one name gathered into one
  // region; the patches of inlets, outlets and flowint regions are left out.
  bool write_named_regions() {
    struct named_entry {
      std::array<int32_t, 7> descriptor;
      std::string name;
      int32_t group = 0;
    };
    std::vector<named_entry> named;
    for (const patch_record& r : patches) {
      if (r.kind != patch_record_kind::named || r.sub_grid < 1 || r.sub_grid > static_cast<int32_t>(blocks.size())) {
        continue;
      }
      if (!r.name.empty() && r.name[0] == typed_patch_escape) continue;
      const local_range& g = r.range;
      named.push_back({{g[0], g[1], g[2], g[3], g[4], g[5], r.sub_grid}, r.name, 0});
    }
    int32_t groups = 0;
    for (std::size_t e = 0; e < named.size(); ++e) {
      if (named[e].group != 0) continue;
      named[e].group = ++groups;
      for (std::size_t o = e + 1; o < named.size(); ++o) {
        if (named[o].group == 0 && named[o].name == named[e].name) named[o].group = groups;
      }
    }
    std::vector<int32_t> members;
    for (std::size_t e = 0; e < named.size(); ++e) {
      const int32_t g = named[e].group;
      if (g == 0) continue;
      members.clear();
      for (std::size_t o = e; o < named.size(); ++o) {
        if (named[o].group != g) continue;
        members.insert(members.end(), named[o].descriptor.begin(), named[o].descriptor.end());
        named[o].group = 0;
      }
      const std::string name = named[e].name.empty() ? std::string(" ") : named[e].name;
      tl::TWREGN(t, name, members, static_cast<int32_t>(members.size() / 7), ierr);
      if (ierr != 0) return false;
    }
    return true;
  }
};

}  // namespace

bool write_tascflow_subgrids(run::run_context& rc, tasclib::tasclib& t, const cfd_model_nodes& nodes,
                             const grid_block_inputs& inputs, const std::vector<block_size>& blocks,
                             tascflow_work_areas work, int interface_switch, int64_t& real_need, int64_t& integer_need,
                             int32_t& ierr, bool& reported) {
  return model_pass{.rc = rc,
                    .t = t,
                    .nodes = nodes,
                    .inputs = inputs,
                    .blocks = blocks,
                    .work = work,
                    .interface_switch = interface_switch,
                    .real_need = real_need,
                    .integer_need = integer_need,
                    .ierr = ierr,
                    .reported = reported}
      .write();
}

interface_face_counts count_interface_faces(std::span<const patch_record> patches) {
  interface_face_counts counts;
  for (const patch_record& r : patches) {
    if (patch_key(r) == 0) continue;
    ++counts.faces;
    counts.nodes += range_nodes(range_of(r));
    counts.cells += range_cells(range_of(r));
  }
  return counts;
}

}  // namespace hf::io
