// The merge-phase nodal load and condition command: reads the node
// selection and the items of the kind, removes the records the new ones
// replace, and appends one unit-18 record a node (b changes the constraint
// codes instead). Each pass over the records is linear in their number.
#include "merge/loads/nodal_load_commands.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "expr/argument_expression.h"
#include "expr/node_expression.h"
#include "expr/node_expression_evaluator.h"
#include "merge/loads/boundary_record_passes.h"
#include "merge/loads/node_selection.h"
#include "merge/merge_state.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

// How the items of a keyword are read.
enum class item_form : int {
  curve_and_directions,  // fc fd fv acc: curve/set, amplitude, three directional coordinates
  velocity_components,   // ve
  rotation_angles,       // fa
  moment,                // mom: curve/set, amplitude, axis
  constraints,           // b
  local_constraints,     // lb: system, flags
  stone_wall,            // sw
  curve_and_amplitude,   // ft
  amplitude,             // tm
  temperature,           // te
  magnetic_potential,    // mp
  electric_potential,    // v
  none,                  // npb
  profile,               // tepro: curve, two expressions
  vector_expressions,    // fvv vacc: curve, four expressions
  slide_interface,       // si
};

// How a new record replaces the records of its kind on its nodes.
enum class replacement : int { none, same_identifier, shared_axis, always };

// One row steers a whole command: form picks the branch of load_reader::read, kind is stored in
// word 7 of the new record, and replaces decides whether the removal pass runs and which old
// records it takes.
struct load_keyword {
  std::string_view keyword;
  item_form form;
  nodal_load_kind kind;
  replacement replaces;
};

using k = nodal_load_kind;
using f = item_form;
using r = replacement;
// Kinds are not unique here: fv and fvv share velocity, acc and vacc share acceleration. Removal
// compares kinds, not keywords, so a new fv record also replaces an fvv record with the same
// identifier on its nodes, while fvv itself replaces nothing.
constexpr load_keyword load_keywords[] = {
    {"fc", f::curve_and_directions, k::force, r::same_identifier},
    {"fd", f::curve_and_directions, k::displacement, r::same_identifier},
    {"fv", f::curve_and_directions, k::velocity, r::same_identifier},
    {"acc", f::curve_and_directions, k::acceleration, r::same_identifier},
    {"ve", f::velocity_components, k::initial_velocity, r::always},
    {"fa", f::rotation_angles, k::rotation, r::always},
    {"mom", f::moment, k::moment, r::shared_axis},
    {"b", f::constraints, k::force, r::none},  // writes no record
    {"lb", f::local_constraints, k::local_constraint, r::none},
    {"sw", f::stone_wall, k::stone_wall, r::none},
    {"ft", f::curve_and_amplitude, k::temperature_curve, r::always},
    {"fvv", f::vector_expressions, k::velocity, r::none},
    {"vacc", f::vector_expressions, k::acceleration, r::none},
    {"te", f::temperature, k::temperature, r::none},
    {"tm", f::amplitude, k::thermal, r::always},
    {"mp", f::magnetic_potential, k::magnetic, r::always},
    {"v", f::electric_potential, k::electrostatic, r::always},
    {"si", f::slide_interface, k::slide_slave_node, r::none},
    {"npb", f::none, k::pressure_boundary, r::none},
    {"tepro", f::profile, k::temperature_profile, r::none},
};

// The result points into the static table, so it stays valid for the whole command and load_reader
// can keep a reference to the row. A null result makes define_nodal_load return refused before it
// reads any input.
const load_keyword* find_load_keyword(const std::string& keyword) {
  for (const load_keyword& row : load_keywords) {
    if (run::keyword_is(keyword, row.keyword)) return &row;
  }
  return nullptr;
}

// Output formats under which fc, fd, fv, acc and mom check their load curve.
bool checks_load_curves(int32_t output_format) {
  // The answer only decides whether an undefined curve is warned about; the record is built the
  // same way under every format.
  return output_format == 4 || output_format == 6 || output_format == 8 || output_format == 9;
}

using expression_program = expr::node_expression_program<expr::max_node_program_items>;

// What the item readers gather besides the record itself.
struct load_items {
  // The record is a template: everything but the node number, and the values of expressions, is
  // settled here once and copied for each node.
  nodal_load_record record;
  // Zero would mean "clear" to b, so constraint_flags_of overwrites these with the not-given value
  // before any flag is read.
  constraint_flags flags{};
  // Filled for tepro, fvv and vacc only. Being empty is what tells append_records and
  // evaluate_record_values that the record has constant values.
  std::vector<expression_program> programs;
};

// Reads the items in the order in which the command expects them, which differs from the order of
// the record words. Nothing here touches unit 18 or the node table, so a command that is abandoned
// or refused midway leaves the model's records and constraint codes as they were.
class load_reader {
 public:
  load_reader(nodal_load_context& ctx, const load_keyword& row) : ctx_(ctx), io_(ctx.rc.io), row_(row) {}

  // Fills items; done, abandoned or refused (reported).
  nodal_load_status read(load_items& items) {
    nodal_load_record& rec = items.record;
    // Word 6 is the amplitude, so forms that do not ask for one, such as ve, fa or sw, keep 1.0.
    // lb is the exception: it stores an integer flag over this value.
    rec.set_real_word(6, 1.0f);
    rec.set_integer_word(7, kind_code(row_.kind));
    switch (row_.form) {
      case f::curve_and_directions:
        if (const nodal_load_status s = curve_or_set(rec, checks_load_curves(output_format())); s != ok) return s;
        // The amplitude is asked for before the direction, so the list runs 6, 3, 4, 5. Sorting it
        // by word would assign the user's numbers to the wrong items.
        return reals(rec, {{6, " amplitude:"},
                            {3, " 1st directional coordinate:"},
                            {4, " 2nd directional coordinate:"},
                            {5, " 3rd directional coordinate:"}});
      case f::velocity_components:
        return reals(rec, {{3, " x-component of the velocity:"},
                            {4, " y-component of the velocity:"},
                            {5, " z-component of the velocity:"}});
      case f::rotation_angles:
        return reals(rec, {{3, " 1st angle of rotation:"},
                            {4, " 2nd angle of rotation:"},
                            {5, " 3rd angle of rotation:"}});
      case f::moment:
        if (const nodal_load_status s = curve_or_set(rec, checks_load_curves(output_format())); s != ok) return s;
        if (const nodal_load_status s = reals(rec, {{6, " amplitude:"}}); s != ok) return s;
        return axis(rec);
      case f::constraints:
        return constraint_flags_of(items.flags);
      case f::local_constraints:
        return local_constraints(items);
      case f::stone_wall:
        return stone_wall(rec);
      case f::curve_and_amplitude:
        // ft checks its curve under every output format, unlike the forms above that ask
        // checks_load_curves first.
        if (const nodal_load_status s = curve_or_set(rec, true, " load curve #:"); s != ok) return s;
        return reals(rec, {{6, " amplitude:"}});
      case f::amplitude:
        return reals(rec, {{6, " amplitude:"}});
      case f::temperature:
        return reals(rec, {{6, " temperature:"}});
      case f::magnetic_potential:
        return reals(rec, {{6, " magnetic potential:"}});
      case f::electric_potential:
        return reals(rec, {{6, " electrostatic potential:"}});
      case f::none:
        return ok;
      case f::profile:
        // The count also selects the word layout later: evaluate_record_values takes two programs
        // as tepro and otherwise uses the four-word layout.
        return curve_and_expressions(items, 2);
      case f::vector_expressions:
        return curve_and_expressions(items, 4);
      case f::slide_interface:
        return slide_interface(rec);
    }
    // Reached only by a value that is none of the enumerators, since every case above returns.
    return ok;
  }

 private:
  static constexpr nodal_load_status ok = nodal_load_status::done;

  struct real_item {
    int word;
    std::string_view prompt;
  };

  int32_t output_format() const { return ctx_.rc.state.get_state_word(run::state_word::output_format); }

  nodal_load_status refuse(std::string_view message) {
    run::write_message(io_, message);
    run::report_input_error(io_);
    return nodal_load_status::refused;
  }

  // Stores each value as soon as it is read. When a later prompt is abandoned the earlier words
  // are already set, which does no harm because the caller then drops the whole template.
  nodal_load_status reals(nodal_load_record& rec, std::initializer_list<real_item> items) {
    for (const real_item& item : items) {
      float value = 0.0f;
      int32_t ignored = 0;
      if (run::read_number(io_, item.prompt, value, ignored) != 0) return nodal_load_status::abandoned;
      rec.set_real_word(item.word, value);
    }
    return ok;
  }

  // read_number delivers a real and an integer through separate arguments; this wrapper keeps the
  // integer, while reals keeps the other one.
  nodal_load_status integer(std::string_view prompt, int32_t& value) {
    float ignored = 0.0f;
    return run::read_number(io_, prompt, ignored, value) != 0 ? nodal_load_status::abandoned : ok;
  }

  // The load curve or set identifier (0 or more); with check, a curve that is
  // not defined is warned about.
  nodal_load_status curve_or_set(nodal_load_record& rec, bool check,
                                 std::string_view prompt = " load curve/set id #:") {
    int32_t id = 0;
    if (const nodal_load_status s = integer(prompt, id); s != ok) return s;
    // Zero passes, and warn_undefined_load_curve also accepts it without a warning.
    if (id < 0) return refuse(" error - load curve/set id number must be non-negative");
    rec.set_integer_word(2, id);
    if (check) warn_undefined_load_curve(id);
    return ok;
  }

  void warn_undefined_load_curve(int32_t id) {
    const nodal_load_services& s = ctx_.services;
    const int32_t count = s.load_curve_count ? s.load_curve_count() : 0;
    // With 5 curves, id 6 fails the first test and warns, id 3 is put to the service, and id 0
    // counts as defined without a question. Without the count service the count is 0, so every
    // positive id warns.
    const bool defined = id <= count && (id <= 0 || (s.load_curve_is_defined && s.load_curve_is_defined(id)));
    if (!defined) {
      run::write_message(io_, " warning - load curve " + run::format_integer(id, 8) + " not defined (see LCD, FLCD)");
    }
  }

  nodal_load_status axis(nodal_load_record& rec) {
    std::string word;
    if (run::read_keyword(io_, " rotation about the x, y, or z-axis:", word) != 0) return nodal_load_status::abandoned;
    constexpr std::array<std::string_view, 3> axes{"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
      if (run::keyword_is(word, axes[static_cast<std::size_t>(a)])) {
        // The answer y puts 1.0 in word 4 and leaves words 3 and 5 alone. The shared_axis test in
        // is_replaced compares these same words for non-zero values.
        rec.set_real_word(3 + a, 1.0f);
        return ok;
      }
    }
    return refuse(" error - illegal direction of rotation");
  }

  nodal_load_status constraint_flags_of(constraint_flags& flags) {
    // Filled before the reader runs, so a direction the user does not mention stays "not given": b
    // then leaves its bit unchanged, and lb stores 0 for it.
    flags.fill(constraint_flag_not_given);
    if (!ctx_.services.read_constraint_flags) {
      // The constraint reader is not in this build: refused like a command
      // that is not available, so its options are not read as commands.
      return refuse(run::not_available_message(row_.keyword));
    }
    return ctx_.services.read_constraint_flags(io_, flags) != 0 ? nodal_load_status::abandoned : ok;
  }

  nodal_load_status local_constraints(load_items& items) {
    int32_t system = 0;
    if (const nodal_load_status s = integer(" system definition number:", system); s != ok) return s;
    items.record.set_integer_word(2, system);
    if (const nodal_load_status s = constraint_flags_of(items.flags); s != ok) return s;
    // Word 7 holds the kind, so the last two flags skip over it to words 8 and 9. load_line in the
    // listing uses the same order, and the two must change together.
    constexpr std::array<int, 6> flag_words{3, 4, 5, 6, 8, 9};
    for (std::size_t d = 0; d < 6; ++d) {
      const int32_t flag = items.flags[d] == constraint_flag_not_given ? 0 : items.flags[d];
      items.record.set_integer_word(flag_words[d], flag);
    }
    return ok;
  }

  nodal_load_status stone_wall(nodal_load_record& rec) {
    int32_t plane = 0;
    if (const nodal_load_status s = integer(" stone wall number:", plane); s != ok) return s;
    if (plane <= 0) return refuse(" error - stone wall plane number must be positive");
    // The upper limit is a refusal, whereas a plane that is in range but not defined as a stone
    // wall gets only a warning below and its record is still made.
    if (plane > stone_wall_plane_count) {
      return refuse(" error - stone wall plane number must not exceed " +
                    run::format_integer(stone_wall_plane_count, 3));
    }
    rec.set_integer_word(2, plane);
    const std::string type =
        ctx_.services.boundary_plane_type ? ctx_.services.boundary_plane_type(plane) : std::string();
    if (!run::keyword_is(run::pad_right(type, run::keyword_length), "ston")) {
      run::write_message(io_, " warning - stone wall number " + run::format_integer(plane, 3) + " not defined (PLANE)");
    }
    return ok;
  }

  nodal_load_status curve_and_expressions(load_items& items, std::size_t count) {
    int32_t curve = 0;
    if (const nodal_load_status s = integer(" load curve number:", curve); s != ok) return s;
    items.record.set_integer_word(2, curve);
    // All programs are sized first and then compiled in prompt order. Compiling happens once per
    // command; the results are evaluated again for each node.
    items.programs.resize(count);
    for (expression_program& program : items.programs) {
      int position = 0;
      const int status =
          expr::compile_node_expression(io_, ctx_.expressions, expr::node_set_formula_variables, program, position);
      if (status == 0) continue;
      // The message for the compile status comes first, then the caret under the position the
      // compiler reported.
      expr::write_compile_status(io_, ctx_.expressions, status, " error - illegal expression");
      run::show_input_caret(io_, position);
      return nodal_load_status::refused;
    }
    return ok;
  }

  nodal_load_status slide_interface(nodal_load_record& rec) {
    int32_t number = 0;
    if (const nodal_load_status s = integer(" sliding interface number:", number); s != ok) return s;
    if (number < 1) return refuse(" error - sliding interface must be positive");
    std::string side;
    if (run::read_keyword(io_, " slave (s):", side) != 0) return nodal_load_status::abandoned;
    if (!run::keyword_is(side, "s") && !run::keyword_is(side, "slave")) {
      return refuse(" error - illegal nodal interface option");
    }
    // The number is stored only after the side has been accepted.
    rec.set_integer_word(2, number);
    return ok;
  }

  nodal_load_context& ctx_;
  run::command_io& io_;
  const load_keyword& row_;
};

// Whether the existing record `old` gives way to the new record of the same
// kind on one of its nodes.
bool is_replaced(const load_keyword& row, const nodal_load_record& old, const nodal_load_record& added) {
  // The caller has already matched the kind and the node, so only the identifier or the axes are
  // left to compare.
  switch (row.replaces) {
    case r::none:
      return false;
    case r::same_identifier:
      return old.identifier() == added.identifier();
    case r::shared_axis:
      for (int w = 3; w <= 5; ++w) {
        // An old moment about x (word 3) survives a new one about y (word 4), because no word is
        // non-zero in both; two moments about y meet in word 4 and the old one goes.
        if (old.real_word(w) != 0.0f && added.real_word(w) != 0.0f) return true;
      }
      return false;
    case r::always:
      return true;
  }
  return false;
}

// b: flag 0 clears bit 3(d-1) of the constraint code of every node, flag 1
// sets it, a flag not given leaves it. Nodes outside the table are passed over.
void apply_constraint_flags(run::run_context& rc, const std::vector<int32_t>& targets, const constraint_flags& flags) {
  node_table_view nodes = global_node_table(rc);
  for (const int32_t n : targets) {
    if (!nodes.has_node(n)) continue;
    // A reference into the node table, so the changes below take effect in the model at once.
    int32_t& code = nodes.constraint_code(n);
    for (std::size_t d = 0; d < 6; ++d) {
      // The six flags use bits 0, 3, 6, 9, 12 and 15. With code 72 (bits 3 and 6), a first flag of
      // 1 gives 73, and a third flag of 0 then clears bit 6 and leaves 9.
      const int32_t bit = int32_t{1} << (3 * d);
      if (flags[d] == 0) code &= ~bit;
      if (flags[d] == 1) code |= bit;
    }
  }
}

// Removes the records of the new record's kind on the target nodes that it
// replaces (kind := -10000 - kind).
nodal_load_status remove_replaced_records(run::run_context& rc, const load_keyword& row,
                                          const nodal_load_record& added, const std::vector<int32_t>& targets) {
  // A hash set keeps the lookup for each record at constant cost, so the pass does not grow with
  // records times nodes.
  const std::unordered_set<int32_t> target_set(targets.begin(), targets.end());
  const int status = for_each_boundary_record(rc, [&](int32_t number, nodal_load_record& old) {
    // Records removed earlier carry a negative kind and so fail the first comparison; they are
    // never marked twice. Returning 0 leaves a record as it is.
    if (old.kind() != added.kind() || !target_set.contains(old.node()) || !is_replaced(row, old, added)) return 0;
    // Kind 2 becomes -10002. The record is rewritten under its own number, so the numbering of the
    // others does not shift.
    old.set_integer_word(7, removed_kind_code(old.kind()));
    return rc.scratch.boundary_records.rewrite(number, old.words);
  });
  return status == 0 ? nodal_load_status::done : nodal_load_status::failed;
}

// The node that stands for the merged number of each node (the node itself
// when its number is 0), indexed by node; one pass over the node table.
std::vector<int32_t> representative_nodes(const node_table_view& nodes) {
  // Entry 0 is a filler, so that entry m is the first node with merged number m and size minus one
  // is the highest number met so far.
  std::vector<int32_t> first_of_number(1, 0);
  for (int32_t n = 1; n <= nodes.node_count; ++n) {
    // Relies on new merged numbers appearing in rising steps of one along the node order. For
    // merged numbers 1, 2, 1, 3 the list becomes 0, 1, 2, 4, and node 3 is then represented by
    // node 1.
    if (nodes.merged_number(n) > static_cast<int32_t>(first_of_number.size()) - 1) first_of_number.push_back(n);
  }
  std::vector<int32_t> rep(static_cast<std::size_t>(nodes.node_count) + 1, 0);
  for (int32_t n = 1; n <= nodes.node_count; ++n) {
    const int32_t m = nodes.merged_number(n);
    rep[static_cast<std::size_t>(n)] =
        m >= 1 && m < static_cast<int32_t>(first_of_number.size()) ? first_of_number[static_cast<std::size_t>(m)] : n;
  }
  return rep;
}

// tepro: words 3 and 4; fvv and vacc: words 6, 3, 4 and 5, from the
// expressions at the node that stands for the node's merged number. A node
// outside the table, or an evaluation error, keeps the value.
void evaluate_record_values(nodal_load_context& ctx, const std::vector<expression_program>& programs,
                            const node_table_view& nodes, const std::vector<int32_t>& rep, int32_t node,
                            nodal_load_record& rec) {
  if (programs.empty() || !nodes.has_node(node)) return;
  constexpr std::array<int, 2> profile_words{3, 4};
  // The first expression of fvv and vacc gives the amplitude in word 6, the other three the
  // direction in words 3 to 5.
  constexpr std::array<int, 4> vector_words{6, 3, 4, 5};
  const std::span<const int> words = programs.size() == 2 ? std::span<const int>(profile_words)
                                                          : std::span<const int>(vector_words);
  // Using the representative's coordinates gives all nodes merged into one the same value, even
  // where their own coordinates differ slightly.
  const int32_t at = rep[static_cast<std::size_t>(node)];
  for (std::size_t e = 0; e < programs.size() && e < words.size(); ++e) {
    const expr::node_program_view program{programs[e].codes, programs[e].constants, programs[e].count};
    float value = 0.0f;
    // On an evaluation error the word keeps what the template had, which is 1.0 for word 6.
    if (expr::evaluate_expression(ctx.rc.io, ctx.expressions, value, nodes.x(at), nodes.y(at), nodes.z(at), 1.0f,
                                  1.0f, 1.0f, program)) {
      rec.set_real_word(words[e], value);
    }
  }
}

nodal_load_status append_records(nodal_load_context& ctx, const load_items& items,
                                 const std::vector<int32_t>& targets) {
  run::run_context& rc = ctx.rc;
  const node_table_view nodes = global_node_table(rc);
  // The table of representatives costs a pass over all nodes, so it is built only when there are
  // expressions to evaluate.
  const std::vector<int32_t> rep = items.programs.empty() ? std::vector<int32_t>{} : representative_nodes(nodes);
  for (const int32_t node : targets) {
    // A fresh copy for each node keeps the values computed for one node from carrying over to the
    // next when an evaluation fails. A node listed twice in targets gets two records.
    nodal_load_record rec = items.record;
    rec.set_integer_word(1, node);
    evaluate_record_values(ctx, items.programs, nodes, rep, node, rec);
    if (rc.scratch.boundary_records.append(rec.words) != 0) return nodal_load_status::failed;
    // Counted only after the append succeeded, so the counters match the records written even when
    // a later append fails.
    ++rc.counts.boundary_record_count;
    count_appended_load_record(ctx.loads.counters, rec);
  }
  return nodal_load_status::done;
}

// Runs after all records have been appended, so a failed command does not raise these flags.
void set_model_flags(nodal_load_context& ctx, nodal_load_kind kind) {
  model_condition_flags& flags = ctx.loads.flags;
  if (kind == k::initial_velocity) flags.initial_velocity = 1;
  if (kind == k::temperature) flags.nodal_temperature = 1;
  if (kind == k::temperature_profile) flags.temperature_profile = 1;
  if (kind == k::slide_slave_node) {
    // New slave nodes make slide node lists built earlier out of date, so the mark that they are
    // built is cleared along with the picture code; the si filter of the listing commands resets
    // the same two fields.
    ctx.merge_picture_code = 0;
    ctx.slide_node_lists_built = 0;
  }
}

}  // namespace

nodal_load_status define_nodal_load(nodal_load_context& ctx, const std::string& keyword) {
  const load_keyword* row = find_load_keyword(keyword);
  if (row == nullptr) return nodal_load_status::refused;
  run::run_context& rc = ctx.rc;

  // The selection comes before the items in the input, and both are read completely before
  // anything in the model changes.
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

  load_items items;
  if (const nodal_load_status s = load_reader(ctx, *row).read(items); s != nodal_load_status::done) return s;

  const std::vector<int32_t> targets = selected_nodes(rc.ws, selection);
  // b ends here: it edits constraint codes and must not reach the record steps, where its table
  // row would write a force record.
  if (row->form == f::constraints) {
    apply_constraint_flags(rc, targets, items.flags);
    return targets.empty() ? nodal_load_status::nothing_done : nodal_load_status::done;
  }
  // Tested only after the items were read, so that the rest of the command's input is consumed and
  // not taken for the next command.
  if (targets.empty()) {
    if (selection.set != 0) run::write_message(rc.io, " warning - node set is empty");
    return nodal_load_status::nothing_done;
  }
  // Must come before the append: the new records have the same kind, nodes and identifier, so a
  // later pass would remove them too.
  if (row->replaces != r::none) {
    if (const nodal_load_status s = remove_replaced_records(rc, *row, items.record, targets);
        s != nodal_load_status::done) {
      return s;
    }
  }
  if (const nodal_load_status s = append_records(ctx, items, targets); s != nodal_load_status::done) return s;
  set_model_flags(ctx, row->kind);
  return nodal_load_status::done;
}

// Reads the type word that precedes the node selection, then hands over to define_nodal_load,
// which reads the selection, the interface number and the side. Only the nodal type is accepted.
nodal_load_status define_nodal_slide_condition(nodal_load_context& ctx) {
  run::command_io& io = ctx.rc.io;
  std::string type;
  if (run::read_keyword(io, " Nodal or Segment type:", type) != 0) return nodal_load_status::abandoned;
  if (!run::keyword_is(type, "n") && !run::keyword_is(type, "nodal")) {
    run::write_message(io, " error - illegal sliding interface type");
    run::report_input_error(io);
    return nodal_load_status::refused;
  }
  // The keyword is passed padded with blanks to eight columns.
  return define_nodal_load(ctx, "si      ");
}

}  // namespace hf::merge
