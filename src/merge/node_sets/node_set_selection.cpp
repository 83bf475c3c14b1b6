// Node set selection: the operator steps around a search, the walk over the
// element records by part, and the four selections of the merged model.
#include "merge/node_sets/node_set_selection.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/projection/polyline_projection.h"
#include "geometry/projection/surface_projection.h"
#include "merge/loads/nodal_load_records.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

constexpr int dof_fields = 6;
constexpr int32_t silent_warning_count = 1000;

// One word more than the whole words the count fills, so the result is never 0 and a negative
// count is taken as 0: 0 bits give 1 word, 31 give 1, 32 give 2.
std::size_t bit_words(int64_t bits) { return static_cast<std::size_t>(std::max<int64_t>(bits, 0) / 32 + 1); }

// Numbers count from 1 and sit at bit n - 1, so 33 is the first bit of the second word. A number
// below 1 or past the words reads as not set, which lets callers test unchecked numbers.
bool bit_is_set(std::span<const int32_t> bits, int64_t n) {
  return n >= 1 && static_cast<std::size_t>((n - 1) / 32) < bits.size() && run::get_packed_bit(bits, n - 1) != 0;
}

void refuse_node_pick(run::command_io& io, const std::string& text) {
  run::write_message(io, text);
  run::report_input_error(io);
}

// Calls visit(i, m) for every representative node i of merged number m.
template <typename Visit>
void for_each_representative(const node_table_view& nodes, Visit visit) {
  // The highest merged number met so far. A node is a representative when its number exceeds this,
  // so the first node to carry a number wins: merged numbers 1, 2, 1, 3 visit nodes 1, 2 and 4.
  // Numbers of 0 or less never pass, since the count starts at 0.
  int32_t count = 0;
  for (int32_t i = 1; i <= nodes.node_count; ++i) {
    const int32_t m = nodes.merged_number(i);
    if (m <= count) continue;
    count = m;
    visit(i, m);
  }
}

// Reads " tolerance:"; 0 with a reported error, -1 when the read failed.
int read_tolerance(run::command_io& io, float& tolerance) {
  if (!run::read_real_value(io, " tolerance:", tolerance)) return -1;
  // Zero is refused as well as a negative value. Both callers stop on any result of 0 or less, so
  // a reported error and a failed read end the selection alike.
  if (tolerance <= 0.0f) {
    refuse_node_pick(io, " error - tolerance must be positive");
    return 0;
  }
  return 1;
}

// Tells walk_element_records where a record of one kind keeps its nodes and material once
// read_element_words has laid it out as plain words, and which part range counts those records.
struct kind_layout {
  int node_words;
  int material_word;  // from 1
  run::part_range range;
  bool passes_over_unused;  // records with a material below 1 are read but not counted
};

// In each kind the material word follows directly after the nodes. Shells are the one kind whose
// records count towards the part range even with a material below 1.
kind_layout layout_of(element_record_kind k) {
  switch (k) {
    case element_record_kind::beams: return {3, 4, run::part_range::beams, true};
    case element_record_kind::shells: return {4, 5, run::part_range::shell_records, false};
    case element_record_kind::bricks: return {8, 9, run::part_range::bricks, true};
    case element_record_kind::quadratic_shells: return {8, 9, run::part_range::quadratic_shells, true};
    case element_record_kind::quadratic_bricks: return {20, 21, run::part_range::quadratic_bricks, true};
  }
  return {0, 1, run::part_range::bricks, true};
}

// The next record of the kind as words (nodes first, the material at its
// word); false at the end of the file or after a failed read.
bool read_element_words(run::run_context& rc, element_record_kind k, std::array<int32_t, 30>& w) {
  run::scratch_record_files& f = rc.scratch;
  // The end of the file is tested before the read, so running out of records is not taken for a
  // failed read. A run that ended during the read also counts as no record.
  const auto take = [&](auto& file, auto& record) {
    if (file.at_end() || file.read_next(record) != 0 || rc.io.run_ended) return false;
    return true;
  };
  switch (k) {
    case element_record_kind::beams: {
      run::beam_record r{};
      if (!take(f.beams, r)) return false;
      // The whole record is copied, so the buffer must be at least as long as the longest record.
      // Words beyond a shorter record keep what they held; callers look only at the words
      // layout_of names.
      std::copy(r.begin(), r.end(), w.begin());
      return true;
    }
    case element_record_kind::shells: {
      run::shell_record r{};
      if (!take(f.shells, r)) return false;
      std::copy(r.begin(), r.end(), w.begin());
      return true;
    }
    case element_record_kind::bricks: {
      run::element_record r{};
      if (!take(f.bricks, r)) return false;
      std::copy(r.begin(), r.end(), w.begin());
      return true;
    }
    case element_record_kind::quadratic_shells: {
      run::quadratic_shell_fields r{};
      if (!take(f.quadratic_shells, r)) return false;
      std::copy(r.nodes.begin(), r.nodes.end(), w.begin());
      // This record has named fields instead of plain words, so the material is put by hand at
      // index 8, which is word 9 in layout_of. The two must change together.
      w[8] = r.material;
      return true;
    }
    case element_record_kind::quadratic_bricks: {
      run::quadratic_element_record r{};
      if (!take(f.quadratic_bricks, r)) return false;
      std::copy(r.begin(), r.end(), w.begin());
      return true;
    }
  }
  return false;
}

void rewind_kind(run::run_context& rc, element_record_kind k) {
  run::scratch_record_files& f = rc.scratch;
  switch (k) {
    case element_record_kind::beams: f.beams.rewind(); break;
    case element_record_kind::shells: f.shells.rewind(); break;
    case element_record_kind::bricks: f.bricks.rewind(); break;
    case element_record_kind::quadratic_shells: f.quadratic_shells.rewind(); break;
    case element_record_kind::quadratic_bricks: f.quadratic_bricks.rewind(); break;
  }
}

int32_t element_count(const run::run_context& rc, element_record_kind k) {
  switch (k) {
    case element_record_kind::beams: return rc.counts.beam_count;
    case element_record_kind::shells: return rc.counts.shell_count;
    case element_record_kind::bricks: return rc.counts.brick_count;
    case element_record_kind::quadratic_shells: return rc.counts.quadratic_shell_count;
    case element_record_kind::quadratic_bricks: return rc.counts.quadratic_brick_count;
  }
  return 0;
}

// A part without a record counts as hidden. The display word is numbered from 1, hence the step
// back by one.
bool part_shown_for_sets(const run::work_space& ws, int32_t p) {
  const std::span<const int32_t> record = run::part_range_record(ws, p);
  return !record.empty() && record[run::part_display_word - 1] == 1;
}

bool material_shown_for_sets(const run::work_space& ws, int32_t m) {
  const std::span<const int32_t> headers = ws.array(run::ws_slot::material_headers);
  // Headers lie one after the other, so material m starts after m - 1 whole headers. The product
  // is formed in 64 bits so that a large number read from a record cannot overflow before the
  // range test; a number below 1 gives no usable index and is turned away by the m >= 1 test.
  const int64_t at = int64_t{material_header_words} * (m - 1) + material_display_word - 1;
  return m >= 1 && at < static_cast<int64_t>(headers.size()) && headers[static_cast<std::size_t>(at)] == 1;
}

// The kinds in the order each walk takes them.
constexpr element_record_kind material_order[] = {element_record_kind::beams, element_record_kind::shells,
                                                  element_record_kind::bricks, element_record_kind::quadratic_shells,
                                                  element_record_kind::quadratic_bricks};
// The order has no effect on the marks, because mark_visible_nodes only sets bits; material_order,
// in contrast, decides the order in which nodes join a set.
constexpr element_record_kind visible_order[] = {element_record_kind::bricks, element_record_kind::shells,
                                                 element_record_kind::beams, element_record_kind::quadratic_bricks,
                                                 element_record_kind::quadratic_shells};

// The element-type display flag of a kind (element_kind order: 1dl 2dl 3dl 1dq 2dq 3dq).
int32_t type_flag(std::span<const int32_t, 6> flags, element_record_kind k) {
  // Entry 3 of the flags (1dq) has no record kind here, so the quadratic kinds take entries 4 and
  // 5.
  switch (k) {
    case element_record_kind::beams: return flags[0];
    case element_record_kind::shells: return flags[1];
    case element_record_kind::bricks: return flags[2];
    case element_record_kind::quadratic_shells: return flags[4];
    case element_record_kind::quadratic_bricks: return flags[5];
  }
  return 0;
}

// The wanted number of a load or condition kind; false when the selection
// ends (a failed read, or an error reported).
bool read_condition_number(node_selection_context& ctx, const std::string& kind, int32_t& number) {
  run::command_io& io = ctx.rc.io;
  // Kinds that ask for no number leave it at 0, and select_nodes_by_condition takes 0 as any
  // number.
  number = 0;
  const auto is = [&kind](std::string_view w) { return run::keyword_is(kind, w); };
  if (is("fc") || is("fd") || is("fv") || is("ft") || is("acc") || is("all") || is("mom") || is("tepro")) {
    if (!run::read_integer_value(io, " load curve or case number:", number)) return false;
    // Without the service the count is 0, so each positive number draws the out of range warning.
    const int32_t curves = ctx.load_services.load_curve_count ? ctx.load_services.load_curve_count() : 0;
    if (number < 0 || number > curves) {
      run::write_message(io, " warning - load curve number " + run::format_integer(number, 8) + " out of range");
      // This is a warning only and the selection goes on. A number above the curve count is kept
      // and searched for as given, while a negative one becomes 0: an entry of -3 ends up matching
      // records of any number.
      number = std::max(number, 0);
    } else if (number > 0 &&
               !(ctx.load_services.load_curve_is_defined && ctx.load_services.load_curve_is_defined(number))) {
      run::write_message(io, " warning - load curve " + run::format_integer(number, 8) + " not defined");
    }
  } else if (is("sw")) {
    if (!run::read_integer_value(io, " stone wall number:", number)) return false;
  } else if (is("lb")) {
    if (!run::read_integer_value(io, " local coordnate system number:", number)) return false;
  } else if (is("si")) {
    if (!run::read_integer_value(io, " sliding interface number:", number)) return false;
    std::string side;
    if (run::read_keyword(io, " slave (s):", side) != 0) return false;
    // The side word is only checked; it is not handed on to the record search. Any other word ends
    // the selection with a reported error.
    if (!run::keyword_is(side, "s") && !run::keyword_is(side, "slave")) {
      refuse_node_pick(io, " error - sliding interface must be positive");
      return false;
    }
  }
  return true;
}

// Pairs a typed keyword with the load kind whose code is compared with word 6 of a boundary
// record. The words b and all have no row, because select_nodes_by_condition deals with them
// before it looks in the table.
struct kind_code_row {
  std::string_view kind;
  nodal_load_kind code;
};
constexpr kind_code_row condition_kinds[] = {
    {"fc", nodal_load_kind::force},          {"fd", nodal_load_kind::displacement},
    {"fv", nodal_load_kind::velocity},       {"ft", nodal_load_kind::temperature_curve},
    {"tm", nodal_load_kind::thermal},        {"sw", nodal_load_kind::stone_wall},
    {"v", nodal_load_kind::electrostatic},   {"npb", nodal_load_kind::pressure_boundary},
    {"acc", nodal_load_kind::acceleration},  {"fa", nodal_load_kind::rotation},
    {"mp", nodal_load_kind::magnetic},       {"mom", nodal_load_kind::moment},
    {"lb", nodal_load_kind::local_constraint}, {"ve", nodal_load_kind::initial_velocity},
    {"te", nodal_load_kind::temperature},    {"si", nodal_load_kind::slide_slave_node},
    {"tepro", nodal_load_kind::temperature_profile},
};

// The constraint path: the representatives whose folded code fits the
// pattern (3 = any value); with `any_code` also every node whose code is not
// 0. The codes are folded in a copy, so the node table keeps the codes that
// the part ends, npm and bm gave it.
bool select_by_constraint(run::run_context& rc, set_combination& combination, const constraint_flags& wanted,
                          bool any_code) {
  std::vector<int32_t> merged, codes;
  {
    const node_table_view nodes = global_node_table(rc);
    const std::span<const int32_t> m = nodes.block(3), c = nodes.block(4);
    merged.assign(m.begin(), m.end());
    codes.assign(c.begin(), c.end());
  }
  // The fold must come before the scan below: it moves the code of merged number m to index m - 1,
  // and that is where the scan reads it.
  merge_node_dof_codes(merged, codes);
  std::vector<int32_t> picked;
  int32_t count = 0;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const int32_t m = merged[i];
    if (m <= count) continue;
    count = m;
    // Indexed by merged number, not by node: if node 5 carries merged number 4, its code is at
    // index 3.
    const int32_t code = codes[static_cast<std::size_t>(m - 1)];
    const std::array<int32_t, 6> have = run::unpack_dof_code(code);
    bool fits = true;
    for (int d = 0; d < dof_fields; ++d) {
      const auto k = static_cast<std::size_t>(d);
      // Fields that were given must match exactly, so a wanted 0 fits only a 0. Wanted 1, 3, 3, 3,
      // 3, 3 fits a node with 1, 0, 1, 0, 0, 0 but not one with 0, 1, 1, 0, 0, 0.
      if (wanted[k] != constraint_flag_not_given && wanted[k] != have[k]) fits = false;
    }
    if (fits || (any_code && code != 0)) picked.push_back(static_cast<int32_t>(i + 1));
  }
  // The picks are applied only after the scan, when no view of the node table is in use, because
  // adding nodes to a set can claim cells and move work-space arrays. The other selections keep
  // the same order.
  for (int32_t n : picked) {
    if (!combination.select(n)) return false;
  }
  return true;
}

}  // namespace

// An unrecognised word gives unknown, with which select and finish change nothing; begin would
// still find or add the target set, so a caller has to look at the result before it starts.
set_operator set_operator_of(const std::string& word) {
  const auto is = [&word](std::string_view w) { return run::keyword_is(word, w); };
  if (is("=")) return set_operator::replace;
  if (is("+")) return set_operator::append;
  if (is("u") || is("U") || is("or")) return set_operator::unite;
  if (is("^") || is("&") || is("and")) return set_operator::intersect;
  if (is("-")) return set_operator::subtract;
  return set_operator::unknown;
}

// The marks hold one bit for each node number, counted from 1. What a mark means depends on the
// operator: for unite a node already in the set, for intersect and subtract a node picked by the
// search.
set_combination::set_combination(run::work_space& ws, set_operator op, int32_t node_count)
    : ws_(ws), op_(op), marks_(bit_words(node_count), 0) {}

// Must come before select and finish, since it finds the set they work on. Replace empties the set
// here, so a search that picks nothing leaves it empty. Unite marks the present members so that
// select can pass over them; intersect and subtract start with no marks. Returns false when the
// set could be neither found nor added.
bool set_combination::begin(const std::string& target_name) {
  int32_t first = 0;
  if (!find_or_add_node_set(ws_, target_name, set_, first)) return false;
  if (op_ == set_operator::replace) clear_node_set(ws_, set_);
  if (op_ == set_operator::unite) for_each_node_in_set(ws_, marks_, set_, 1);
  rewind_node_set(ws_, set_);
  return true;
}

// Replace and append add each pick without looking at the marks, while unite adds a node only the
// first time: a set of 4 and 7 with picks 7, 9, 9 becomes 4, 7, 9. Intersect and subtract only
// mark, and the set stays as it is until finish. False comes only from a failed append.
bool set_combination::select(int32_t node) {
  const bool marked = bit_is_set(marks_, node);
  const auto mark = [this, node] {
    if (node >= 1 && static_cast<std::size_t>((node - 1) / 32) < marks_.size()) run::set_packed_bit(marks_, node - 1, 1);
  };
  switch (op_) {
    case set_operator::replace:
    case set_operator::append:
      return append_node_to_set(ws_, set_, node);
    case set_operator::unite:
      if (marked) return true;
      mark();
      return append_node_to_set(ws_, set_, node);
    case set_operator::intersect:
    case set_operator::subtract:
      mark();
      return true;
    case set_operator::unknown:
      return true;
  }
  return true;
}

// Intersect and subtract take effect only here, so a selection that returns early leaves the set
// unfiltered. With a set of 4 and 7 and picks 7 and 9, intersect keeps 7 and subtract keeps 4. The
// other operators have already done their work in select.
void set_combination::finish() {
  if (op_ == set_operator::intersect) filter_node_set(ws_, set_, marks_, 1);
  if (op_ == set_operator::subtract) filter_node_set(ws_, set_, marks_, 0);
}

// The part of a record is not read from the record but found by counting: each part owns last -
// first + 1 consecutive records of the file, in part order. With ranges 1 to 10 and 11 to 15, the
// eleventh counted record is the first of part 2. The file is rewound first, so a walk does not
// depend on where an earlier reader stopped.
bool walk_element_records(run::run_context& rc, element_record_kind kind, const element_visit& visit) {
  const kind_layout layout = layout_of(kind);
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  rewind_kind(rc, kind);
  std::array<int32_t, 30> w{};
  for (int32_t p = 1; p <= parts; ++p) {
    const std::span<const int32_t> range = run::part_range_record(std::as_const(rc.ws), p);
    if (range.empty()) break;
    // A range whose last number is one below its first gives 0, and the part takes no records.
    const int64_t need = int64_t{range[run::last_word(layout.range) - 1]} - range[run::first_word(layout.range) - 1] + 1;
    for (int64_t counted = 0; counted < need;) {
      // Running out of records ends the walk normally with true; false means that the run itself
      // has ended.
      if (!read_element_words(rc, kind, w)) return !rc.io.run_ended;
      const int32_t material = w[static_cast<std::size_t>(layout.material_word - 1)];
      // Such a record must not raise the count: if it did, the part would stop too early and its
      // last records would be credited to the next part.
      if (layout.passes_over_unused && material < 1) continue;
      ++counted;
      // The nodes are a view into the buffer that the next read overwrites, so a visitor must copy
      // what it wants to keep.
      visit(p, material, std::span<const int32_t>(w).first(static_cast<std::size_t>(layout.node_words)));
    }
  }
  return true;
}

// Bits stand for merged numbers, not for node numbers, so all nodes joined by a merge are visible
// as soon as an element shown uses one of them. Callers must therefore test the merged number of a
// node.
std::vector<int32_t> mark_visible_nodes(run::run_context& rc) {
  const int32_t n = rc.counts.node_count;
  // One less than the node count goes in because bit_words adds a word: 32 nodes need 1 word and
  // 33 need 2.
  std::vector<int32_t> bits(bit_words(n > 0 ? n - 1 : 0), 0);
  std::vector<int32_t> merged;
  {
    const node_table_view nodes = global_node_table(rc);
    const std::span<const int32_t> m = nodes.block(3);
    merged.assign(m.begin(), m.end());
  }
  for (element_record_kind kind : visible_order) {
    if (element_count(rc, kind) <= 0) continue;
    const bool beams = kind == element_record_kind::beams;
    (void)walk_element_records(rc, kind, [&](int32_t part, int32_t material, std::span<const int32_t> nodes) {
      // Both the part and the material must be displayed; an element with either one hidden marks
      // nothing.
      if (!part_shown_for_sets(rc.ws, part) || !material_shown_for_sets(rc.ws, material)) return;
      for (std::size_t k = 0; k < nodes.size(); ++k) {
        const int32_t node = nodes[k];
        if (beams && k == 2 && node <= 0) continue;
        if (node < 1 || static_cast<std::size_t>(node) > merged.size()) continue;
        const int32_t m = merged[static_cast<std::size_t>(node - 1)];
        if (m >= 1 && static_cast<std::size_t>((m - 1) / 32) < bits.size()) run::set_packed_bit(bits, m - 1, 1);
      }
    });
  }
  return bits;
}

// Works in place, which is possible because a target index never lies beyond the node being read.
// Merged numbers 1, 2, 1, 3 with codes a, b, c, d leave a folded with c at index 0, b at index 1
// and d at index 2; index 3 keeps its old d and no longer belongs to a merged number.
void merge_node_dof_codes(std::span<const int32_t> merged, std::span<int32_t> codes) {
  int32_t count = 0;
  const std::size_t n = std::min(merged.size(), codes.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t m = merged[i];
    // A number below 1 or above the node's own position is passed over; writing through it would
    // fall outside the codes or overwrite one that has not been read yet.
    if (m <= 0 || static_cast<std::size_t>(m) > i + 1) continue;
    int32_t& target = codes[static_cast<std::size_t>(m - 1)];
    // First meeting with this number: its slot may still hold the code of another node, so it is
    // overwritten, not folded.
    if (m > count) {
      ++count;
      target = codes[i];
      continue;
    }
    const std::array<int32_t, 6> a = run::unpack_dof_code(target), b = run::unpack_dof_code(codes[i]);
    std::array<int32_t, 6> c{};
    // The larger value is taken field by field, because comparing the packed codes would lose
    // fields: 1, 0, 0 and 0, 1, 0 must give 1, 1, 0.
    for (std::size_t d = 0; d < c.size(); ++d) c[d] = std::max(a[d], b[d]);
    target = run::pack_dof_code(c);
  }
}

// The prompts are read and checked before the set is touched, so refused input leaves the target
// unchanged. Refused or broken-off input still returns true; false means that the set could not be
// prepared or extended.
bool select_nodes_by_surface(node_selection_context& ctx, const std::string& target, set_operator op,
                             std::span<const int32_t> visible) {
  run::run_context& rc = ctx.rc;
  int32_t s = 0;
  if (!run::read_integer_value(rc.io, " surface number:", s)) return true;
  geometry::surface_header_reader header;
  const bool listed = s >= 1 && s <= ctx.surface_count && geometry::surface_header_of(rc.ws, s, header);
  const int32_t type = listed ? header.type_code() : 0;
  geometry::surface_parameter_block params{};
  if (type <= 0 || !geometry::read_surface_parameters(rc.ws, s, params)) {
    refuse_node_pick(rc.io, " error - surface " + run::format_integer(s, 6) + " does not exist");
    return true;
  }
  float tolerance = 0.0f;
  if (read_tolerance(rc.io, tolerance) <= 0) return true;
  set_combination combination(rc.ws, op, rc.counts.node_count);
  if (!combination.begin(target)) return false;
  std::vector<int32_t> picked;
  {
    const geometry::projection_context pc{.ws = rc.ws, .io = rc.io};
    const node_table_view nodes = global_node_table(rc);
    int32_t warnings = silent_warning_count;
    for_each_representative(nodes, [&](int32_t i, int32_t m) {
      if (!bit_is_set(visible, m)) return;
      // The projection works relative to the point in the first three parameters, which is taken
      // off here and added back before measuring. With 10, 0, 0 there, a node at 12, 0, 0 is
      // projected from 2, 0, 0; a result of 2, 0, 1 is compared as 12, 0, 1 and the squared
      // distance is 1.
      geometry::point3 p{nodes.x(i) - params[0], nodes.y(i) - params[1], nodes.z(i) - params[2]};
      geometry::point3 normal{};
      // The projected point replaces p. On a positive result the node is left out, and p is not
      // used.
      if (geometry::project_point_to_surface(pc, p, normal, type, geometry::silent_projection, params, warnings) > 0) {
        return;
      }
      float sum = 0.0f;
      for (int a = 0; a < 3; ++a) {
        const float d = p[static_cast<std::size_t>(a)] + params[static_cast<std::size_t>(a)] - nodes.coordinate(a, i);
        sum += d * d;
      }
      // Squares are compared, which saves the root; a node exactly at the tolerance is included.
      if (sum <= tolerance * tolerance) picked.push_back(i);
    });
  }
  for (int32_t n : picked) {
    if (!combination.select(n)) return false;
  }
  combination.finish();
  return true;
}

bool select_nodes_by_curve(node_selection_context& ctx, const std::string& target, set_operator op,
                           std::span<const int32_t> visible) {
  run::run_context& rc = ctx.rc;
  int32_t c = 0;
  if (!run::read_integer_value(rc.io, " curve number:", c)) return true;
  geometry::curve3d_reader curve;
  // A curve without points is refused like one that is not there, so the search below does not
  // start on a curve whose record counts no points.
  if (c < 1 || c > geometry::curve3d_table_count(rc.ws) || !geometry::curve3d_record_of(std::as_const(rc.ws), c, curve) ||
      curve.point_count() <= 0) {
    refuse_node_pick(rc.io, " error - curve " + run::format_integer(c, 6) + " does not exist");
    return true;
  }
  float tolerance = 0.0f;
  if (read_tolerance(rc.io, tolerance) <= 0) return true;
  const std::vector<float> points = geometry::curve3d_points_of(rc.ws, c);
  set_combination combination(rc.ws, op, rc.counts.node_count);
  if (!combination.begin(target)) return false;
  std::vector<int32_t> picked;
  {
    const node_table_view nodes = global_node_table(rc);
    for_each_representative(nodes, [&](int32_t i, int32_t m) {
      // Visibility is asked for the merged number m, but the node that goes into the set is its
      // representative i.
      if (!bit_is_set(visible, m)) return;
      geometry::point3 p{nodes.x(i), nodes.y(i), nodes.z(i)};
      if (geometry::nearest_point_on_polyline(p, points).distance <= tolerance) picked.push_back(i);
    });
  }
  for (int32_t n : picked) {
    if (!combination.select(n)) return false;
  }
  combination.finish();
  return true;
}

bool select_nodes_by_material(node_selection_context& ctx, const std::string& target, set_operator op) {
  run::run_context& rc = ctx.rc;
  int32_t material = 0;
  if (!run::read_integer_value(rc.io, " material number:", material)) return true;
  if (material < 1 || material > rc.counts.highest_material) {
    refuse_node_pick(rc.io, " error - illegal material number - no nodes found");
    return true;
  }
  set_combination combination(rc.ws, op, rc.counts.node_count);
  if (!combination.begin(target)) return false;
  // For a hidden material the search is skipped but finish still runs, so the selection counts as
  // one with no picks: intersect empties the set and subtract leaves it whole.
  if (material_shown_for_sets(rc.ws, material)) {
    // Each node of the elements once, by the representative of its merged
    // number, in the order the elements first name them: the elements that
    // share a node, and the nodes a merge joined, give one member.
    std::vector<int32_t> representative;
    {
      const node_table_view nodes = global_node_table(rc);
      const auto size = static_cast<std::size_t>(nodes.node_count) + 1;
      // Two steps lead from a node to its representative: this table maps merged number to
      // representative, and the loop below maps each node through it. Merged numbers 1, 2, 1, 3
      // give representatives 1, 2, 1, 4 for nodes 1 to 4. A node without a listed number stands
      // for itself.
      std::vector<int32_t> of_number(size, 0);
      for_each_representative(nodes, [&](int32_t i, int32_t m) {
        if (static_cast<std::size_t>(m) < size) of_number[static_cast<std::size_t>(m)] = i;
      });
      representative.assign(size, 0);
      for (int32_t i = 1; i <= nodes.node_count; ++i) {
        const int32_t m = nodes.merged_number(i);
        const bool listed = m >= 1 && static_cast<std::size_t>(m) < size && of_number[static_cast<std::size_t>(m)] >= 1;
        representative[static_cast<std::size_t>(i)] = listed ? of_number[static_cast<std::size_t>(m)] : i;
      }
    }
    // Shared by all kinds, so a node used by both a beam and a shell is taken once, at the beam.
    std::vector<int32_t> seen(bit_words(rc.counts.node_count), 0);
    // Returns the representative to add, or 0 when it has been given out before.
    const auto member_of = [&](int32_t n) {
      const bool listed = n >= 1 && static_cast<std::size_t>(n) < representative.size();
      const int32_t r = listed ? representative[static_cast<std::size_t>(n)] : n;
      if (r < 1 || static_cast<std::size_t>((r - 1) / 32) >= seen.size()) return r;  // not a node of the table
      if (bit_is_set(seen, r)) return 0;
      run::set_packed_bit(seen, r - 1, 1);
      return r;
    };
    for (element_record_kind kind : material_order) {
      if (element_count(rc, kind) <= 0 || type_flag(ctx.element_type_display_flags, kind) != 1) continue;
      const bool beams = kind == element_record_kind::beams;
      std::vector<int32_t> picked;
      if (!walk_element_records(rc, kind, [&](int32_t part, int32_t m, std::span<const int32_t> nodes) {
            if (m != material || !part_shown_for_sets(rc.ws, part)) return;
            for (std::size_t k = 0; k < nodes.size(); ++k) {
              // The third node of a beam may be absent, held as 0 or less. It has to be dropped
              // here because member_of hands back a number outside the table unchanged, so a
              // negative one would be picked.
              if (beams && k == 2 && nodes[k] <= 0) continue;
              if (const int32_t r = member_of(nodes[k]); r != 0) picked.push_back(r);
            }
          })) {
        // The run has ended during the walk. The picks of this kind are dropped and finish is not
        // reached.
        return true;
      }
      for (int32_t n : picked) {
        if (!combination.select(n)) return false;
      }
    }
  }
  combination.finish();
  return true;
}

bool select_nodes_by_condition(node_selection_context& ctx, const std::string& target, set_operator op,
                               std::span<const int32_t> visible) {
  run::run_context& rc = ctx.rc;
  set_combination combination(rc.ws, op, rc.counts.node_count);
  if (!combination.begin(target)) return false;
  std::string kind;
  if (run::read_keyword(rc.io, " type of nodal load or condition:", kind) != 0) return true;
  int32_t number = 0;
  if (!read_condition_number(ctx, kind, number)) return true;
  const bool all = run::keyword_is(kind, "all");
  // The word b searches the constraint codes alone. For all with number 0 the constrained nodes
  // are selected first and control then goes on to the boundary records; all with a curve number
  // goes straight to the records, as the codes carry no number.
  if (run::keyword_is(kind, "b") || (all && number == 0)) {
    constraint_flags wanted{1, 1, 1, 1, 1, 1};
    if (!all) {
      wanted.fill(constraint_flag_not_given);
      if (!ctx.load_services.read_constraint_flags) {
        refuse_node_pick(rc.io, run::not_available_message("b"));
        return true;
      }
      if (ctx.load_services.read_constraint_flags(rc.io, wanted) != 0) return true;
    }
    if (!select_by_constraint(rc, combination, wanted, all)) return false;
    if (!all) {
      combination.finish();
      return true;
    }
  }
  // Stays -1 only for all, where the kind test in the record loop is skipped.
  int32_t code = -1;
  if (!all) {
    const auto row = std::find_if(std::begin(condition_kinds), std::end(condition_kinds),
                                  [&kind](const kind_code_row& r) { return run::keyword_is(kind, r.kind); });
    if (row == std::end(condition_kinds)) {
      refuse_node_pick(rc.io, " error - illegal nodal load or condition");
      return true;
    }
    code = kind_code(row->code);
  }
  std::vector<int32_t> picked;
  {
    const node_table_view nodes = global_node_table(rc);
    run::record_file<run::boundary_record>& records = rc.scratch.boundary_records;
    records.rewind();
    run::boundary_record r{};
    while (!records.at_end()) {
      // A failed read leaves before any record pick is applied, and finish is not reached.
      if (records.read_next(r) != 0 || rc.io.run_ended) return true;
      // Removed records are not loads of the model any more.
      if (is_removed_kind(r[6])) continue;
      if (number != 0 && r[1] != number) continue;
      if (!all && r[6] != code) continue;
      // The node number comes from the file, so it is checked against the table before its merged
      // number is looked up.
      if (!nodes.has_node(r[0]) || !bit_is_set(visible, nodes.merged_number(r[0]))) continue;
      // The node of the record itself is picked, in file order and once for each matching record,
      // so a node with two matching loads reaches select twice. Unite, intersect and subtract
      // absorb the repeat through their marks.
      picked.push_back(r[0]);
    }
  }
  for (int32_t n : picked) {
    if (!combination.select(n)) return false;
  }
  combination.finish();
  return true;
}

}  // namespace hf::merge
