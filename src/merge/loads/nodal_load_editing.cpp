// Listing, removal and restoring of the load and condition records of unit
// 18 (infol, rml, rsl). A removed record keeps its place with the kind
// -10000 - kind, so restoring brings it back and the listing shows it "off".
// The chosen nodes are counted once into an index, so one pass over the
// records serves however many nodes were chosen.
#include "merge/loads/nodal_load_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "merge/loads/boundary_record_passes.h"
#include "merge/loads/node_selection.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

using edit_operation = nodal_load_edit;

// The kind "all" of the filter.
constexpr int32_t every_kind = -1;
// The scratch set that holds the nodes chosen by number or position.
constexpr std::string_view chosen_nodes_set_name = "        ";

// How the filter number of a kind keyword is read.
enum class filter_form : int { load_curve, stone_wall, local_system, slide_interface, none };

struct kind_keyword {
  std::string_view keyword;
  int32_t kind;
  filter_form form;
};

constexpr kind_keyword kind_keywords[] = {
    {"fc", 0, filter_form::load_curve},      {"fd", 1, filter_form::load_curve},
    {"fv", 2, filter_form::load_curve},      {"ft", 3, filter_form::load_curve},
    {"acc", 20, filter_form::load_curve},    {"all", every_kind, filter_form::load_curve},
    {"mom", 25, filter_form::load_curve},    {"tepro", 48, filter_form::load_curve},
    {"fvv", 2, filter_form::load_curve},     {"vacc", 20, filter_form::load_curve},
    {"sw", 5, filter_form::stone_wall},      {"lb", 26, filter_form::local_system},
    {"si", 41, filter_form::slide_interface}, {"tm", 4, filter_form::none},
    {"v", 8, filter_form::none},             {"npb", 11, filter_form::none},
    {"fa", 23, filter_form::none},           {"mp", 24, filter_form::none},
    {"ve", 27, filter_form::none},           {"te", 30, filter_form::none},
};

struct load_filter {
  int32_t kind = every_kind;
  int32_t number = 0;  // 0: any identifier
};

nodal_load_status refuse_load_edit(run::command_io& io, std::string_view message) {
  run::write_message(io, message);
  run::report_input_error(io);
  return nodal_load_status::refused;
}

// The load-curve number of the filter: out of range warns (a negative one
// then matches any identifier); a positive one without its curve warns.
void check_filter_load_curve(nodal_load_context& ctx, int32_t& number) {
  const nodal_load_services& s = ctx.services;
  const int32_t count = s.load_curve_count ? s.load_curve_count() : 0;
  if (number < 0 || number > count) {
    run::write_message(ctx.rc.io, " warning - load curve number " + run::format_integer(number, 8) + "out of range");
    if (number < 0) number = 0;
  } else if (number > 0 && !(s.load_curve_is_defined && s.load_curve_is_defined(number))) {
    run::write_message(ctx.rc.io, " warning - load curve " + run::format_integer(number, 8) + " not defined");
  }
}

nodal_load_status read_filter(nodal_load_context& ctx, load_filter& filter) {
  run::command_io& io = ctx.rc.io;
  std::string word;
  if (run::read_keyword(io, " type of nodal load or condition:", word) != 0) return nodal_load_status::abandoned;
  const kind_keyword* row = nullptr;
  for (const kind_keyword& k : kind_keywords) {
    if (run::keyword_is(word, k.keyword)) row = &k;
  }
  if (row == nullptr) return refuse_load_edit(io, " error - illegal nodal load or condition");
  filter.kind = row->kind;
  float ignored = 0.0f;
  const auto read_integer = [&](std::string_view prompt) { return run::read_number(io, prompt, ignored, filter.number) == 0; };
  switch (row->form) {
    case filter_form::load_curve:
      if (!read_integer(" load curve or case number:")) return nodal_load_status::abandoned;
      check_filter_load_curve(ctx, filter.number);
      break;
    case filter_form::stone_wall:
      if (!read_integer(" stone wall number:")) return nodal_load_status::abandoned;
      break;
    case filter_form::local_system:
      if (!read_integer(" local coordnate system number:")) return nodal_load_status::abandoned;
      break;
    case filter_form::slide_interface: {
      if (!read_integer(" sliding interface number:")) return nodal_load_status::abandoned;
      std::string side;
      if (run::read_keyword(io, " slave (s):", side) != 0) return nodal_load_status::abandoned;
      if (!run::keyword_is(side, "s") && !run::keyword_is(side, "slave")) {
        return refuse_load_edit(io, " error - illegal nodal interface option");
      }
      ctx.merge_picture_code = 0;
      ctx.slide_node_lists_built = 0;
      break;
    }
    case filter_form::none:
      filter.number = 0;
      break;
  }
  return nodal_load_status::done;
}

// The set of the command: the named set, or the scratch set refilled with
// every node of the merged number chosen (in index order).
nodal_load_status chosen_node_set(nodal_load_context& ctx, const node_selection& selection, int32_t& set) {
  if (selection.set != 0) {
    set = selection.set;
    return nodal_load_status::done;
  }
  run::work_space& ws = ctx.rc.ws;
  int32_t first_cell = 0;
  if (!find_or_add_node_set(ws, chosen_nodes_set_name, set, first_cell)) return nodal_load_status::failed;
  clear_node_set(ws, set);
  rewind_node_set(ws, set);
  if (selection.node == 0) return nodal_load_status::done;
  std::vector<int32_t> same_number;
  const node_table_view nodes = global_node_table(ctx.rc);
  for (int32_t n = 1; n <= nodes.node_count; ++n) {
    if (nodes.merged_number(n) == selection.merged_number) same_number.push_back(n);
  }
  for (const int32_t n : same_number) {
    if (!append_node_to_set(ws, set, n)) return nodal_load_status::failed;
  }
  return nodal_load_status::done;
}

// The LOAD text (5 columns) of a kind; empty for a kind without a line.
std::string_view load_text(int32_t kind) {
  switch (kind) {
    case 0: return "fc";
    case 1: return "fd";
    case 2: return "fv";
    case 20: return "acc";
    case 3: return "ft";
    case 4: return "tm";
    case 8: return " v ";
    case 24: return "mp";
    case 30: return "te";
    case 5: return "sw";
    case 41: return "si";
    case 11: return "npb";
    case 23: return "fa";
    case 27: return "ve";
    case 25: return "mom";
    case 48: return "tepro";
    case 26: return "lb";
    default: return {};
  }
}

// Which fields of the line a kind fills.
struct line_fields {
  bool case_number = false;
  bool coordinates = false;  // X, Y, Z from words 3 to 5
  bool amplitude = false;    // word 6
};

line_fields fields_of(int32_t kind) {
  switch (kind) {
    case 0: case 1: case 2: case 20: return {true, true, true};
    case 3: return {true, false, true};
    case 4: case 8: case 24: case 30: return {false, false, true};
    case 5: case 41: case 26: case 25: case 48: return {true, false, false};
    case 23: case 27: return {false, true, false};
    default: return {};
  }
}

constexpr std::string_view blank_value = "          ";  // a value field of 10 columns

// The line of a record, or "" when its kind has no line form (or an lb
// record has no flag set).
std::string load_line(const node_table_view& nodes, const nodal_load_record& rec) {
  const int32_t kind = kind_before_removal(rec.kind());
  const std::string_view load = load_text(kind);
  if (load.empty()) return {};
  const int32_t number = nodes.has_node(rec.node()) ? nodes.merged_number(rec.node()) : 0;
  const line_fields fields = fields_of(kind);
  std::string line = run::format_integer(number, 9) + "  " + (is_removed_kind(rec.kind()) ? "off" : "on ") + "   " +
                     run::pad_right(load, 5) +
                     (fields.case_number ? run::format_integer(rec.identifier(), 7) : std::string(7, ' '));
  if (kind == kind_code(nodal_load_kind::local_constraint)) {
    constexpr std::array<std::string_view, 6> names{"dx", "dy", "dz", "rx", "ry", "rz"};
    constexpr std::array<int, 6> flag_words{3, 4, 5, 6, 8, 9};
    std::string flags;
    for (std::size_t d = 0; d < 6; ++d) {
      if (rec.integer_word(flag_words[d]) == 1) flags.append(" ").append(names[d]);
    }
    if (flags.empty()) return {};
    return line + "   " + flags;
  }
  std::array<std::string, 4> values;
  values.fill(std::string(blank_value));
  if (fields.coordinates) {
    for (int w = 3; w <= 5; ++w) values[static_cast<std::size_t>(w - 3)] = run::format_real_text(rec.real_word(w));
  }
  if (kind == kind_code(nodal_load_kind::moment)) {
    for (int w = 3; w <= 5; ++w) {
      if (rec.real_word(w) == 1.0f) values[static_cast<std::size_t>(w - 3)] = run::pad_right("    1   ", 10);
    }
  }
  if (kind == kind_code(nodal_load_kind::temperature_profile)) {
    values[0] = run::format_real_text(rec.real_word(3));
    values[1] = run::format_real_text(rec.real_word(4));
  }
  if (fields.amplitude || kind == kind_code(nodal_load_kind::moment)) values[3] = run::format_real_text(rec.real_word(6));
  for (const std::string& v : values) line += " " + v;
  return line;
}

bool is_slide_record_kind(int32_t kind) {
  return kind == kind_code(nodal_load_kind::slide_slave_node) || kind == kind_code(nodal_load_kind::slide_line_slave) ||
         kind == kind_code(nodal_load_kind::slide_line_master);
}

// One handling of a record for one member of the set that names its node;
// the record is changed in place. True when it counted.
bool handle_record(edit_operation op, const load_filter& filter, nodal_load_record& rec) {
  const int32_t stored = rec.kind();
  const bool every = filter.kind == every_kind;
  switch (op) {
    case edit_operation::remove:
      if (every ? stored < 0 : stored != filter.kind) return false;
      rec.set_integer_word(7, removed_kind_code(stored));
      return true;
    case edit_operation::restore:
      if (every ? !is_removed_kind(stored) : stored != removed_kind_code(filter.kind)) return false;
      rec.set_integer_word(7, kind_before_removal(stored));
      return true;
    case edit_operation::list:
      return every || stored == filter.kind || stored == removed_kind_code(filter.kind);
  }
  return false;
}

// The merged number of node n; a node outside the table keeps its own
// number, as nothing was merged into it.
int32_t merged_number_of(const node_table_view& nodes, int32_t n) {
  return nodes.has_node(n) ? nodes.merged_number(n) : n;
}

// How many times each merged node stands in the set, by merged number. A set
// keeps one node of a merged class (the first), while a load record may name
// any node of it: the class is matched whole. Members of one class count as
// often as the one that stands there most, so a node set holding two nodes
// merged into one handles its records once, and a node that stands twice,
// twice.
std::unordered_map<int32_t, int32_t> times_of_merged_nodes(const node_table_view& nodes,
                                                           const std::vector<int32_t>& members) {
  std::unordered_map<int32_t, int32_t> times_of_node;
  for (const int32_t n : members) ++times_of_node[n];
  std::unordered_map<int32_t, int32_t> times;
  for (const auto& [n, t] : times_of_node) {
    int32_t& most = times[merged_number_of(nodes, n)];
    most = std::max(most, t);
  }
  return times;
}

}  // namespace

nodal_load_status edit_nodal_loads(nodal_load_context& ctx, nodal_load_edit op) {
  run::run_context& rc = ctx.rc;
  run::command_io& io = rc.io;
  node_selection selection;
  switch (read_node_selection(rc, selection)) {
    case node_selection_status::read:
      break;
    case node_selection_status::abandoned:
      return nodal_load_status::abandoned;
    case node_selection_status::refused:
      return nodal_load_status::refused;
    case node_selection_status::failed:
      return nodal_load_status::failed;
  }
  int32_t set = 0;
  if (const nodal_load_status s = chosen_node_set(ctx, selection, set); s != nodal_load_status::done) return s;
  load_filter filter;
  if (const nodal_load_status s = read_filter(ctx, filter); s != nodal_load_status::done) return s;

  const node_table_view nodes = global_node_table(rc);
  const std::unordered_map<int32_t, int32_t> times_in_set = times_of_merged_nodes(nodes, node_set_nodes(rc.ws, set));
  int32_t counted = 0;
  bool header_written = false;
  const int status = for_each_boundary_record(rc, [&](int32_t number, nodal_load_record& rec) {
    const auto member = times_in_set.find(merged_number_of(nodes, rec.node()));
    if (member == times_in_set.end()) return 0;
    if (filter.number != 0 && filter.number != rec.identifier()) return 0;
    const int32_t before = rec.kind();
    for (int32_t t = 0; t < member->second; ++t) {
      if (!handle_record(op, filter, rec)) continue;
      if (op != edit_operation::list) {
        ++counted;
        continue;
      }
      const std::string line = load_line(nodes, rec);
      if (line.empty()) continue;
      if (!header_written) {
        run::write_message(io, "                               LOAD TABLE ");
        run::write_message(io, "     NODE STAT  LOAD   CASE     X          Y          Z       AMPLITUDE");
        header_written = true;
      }
      run::write_message(io, line);
      ++counted;
    }
    if (rec.kind() == before) return 0;
    if (is_slide_record_kind(kind_before_removal(before))) ctx.slide_node_lists_built = 0;
    return rc.scratch.boundary_records.rewrite(number, rec.words);
  });
  if (status != 0) return nodal_load_status::failed;
  if (counted == 0) {
    run::write_message(io, " warning - there are no nodes with the specified conditions");
    return nodal_load_status::nothing_done;
  }
  return nodal_load_status::done;
}

}  // namespace hf::merge
