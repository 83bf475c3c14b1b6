// Set definitions: the nset reader, its set-to-set operations and its node
// list, each combining the target with what it yields by the set operator.
#include "merge/node_sets/set_definition.h"

#include <vector>

#include "merge/commands/display_state.h"
#include "merge/face_tables/displayed_nodes.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

// The kind value that read_node_list takes as a number; with another kind it reads the item as a
// keyword.
constexpr int decoded_number = 2;

void refuse_definition(run::command_io& io, const std::string& text) {
  run::write_message(io, text);
  run::report_input_error(io);
}

void refuse_set_operator(run::command_io& io, const std::string& op) {
  refuse_definition(io, " error - " + run::pad_right(op, 8) + " is an illegal set operator");
}

// Mark bits over node indices (bit n - 1), sized for N nodes.
class node_marks {
 public:
  // N / 32 + 1 words hold at least N bits: N = 64 gives three words, and N = 0 or less still gives
  // one, so the array is never empty.
  explicit node_marks(int32_t n) : bits_(static_cast<std::size_t>(std::max(n, 0) / 32 + 1), 0) {}
  // A node outside the array counts as unmarked, so callers need no range check of their own.
  bool has(int32_t n) const {
    return n >= 1 && static_cast<std::size_t>((n - 1) / 32) < bits_.size() && run::get_packed_bit(bits_, n - 1) != 0;
  }
  void mark(int32_t n) {
    if (n >= 1 && static_cast<std::size_t>((n - 1) / 32) < bits_.size()) run::set_packed_bit(bits_, n - 1, 1);
  }
  std::vector<int32_t>& bits() { return bits_; }

 private:
  std::vector<int32_t> bits_;
};

// Stops at the first append that fails; the nodes appended before it stay in the set. The list is
// a separate vector, so growth of the cell array during the appends cannot disturb it.
bool append_all(run::work_space& ws, int32_t set, const std::vector<int32_t>& nodes) {
  for (int32_t n : nodes) {
    if (!append_node_to_set(ws, set, n)) return false;
  }
  return true;
}

// Returns false only when the work space ran out; a failed read or a refused operator gives true.
bool combine_with_set(run::run_context& rc, int32_t target, const std::string& op_word) {
  run::work_space& ws = rc.ws;
  std::string second;
  if (run::read_keyword(rc.io, " name of the second set:", second) != 0) return true;
  node_marks marks(rc.counts.node_count);
  int32_t other = 0, first = 0;
  // A name not yet in the store becomes a new empty set, so a mistyped second name acts as an
  // empty operand: intersect then empties the target, and append leaves it as it was.
  if (!find_or_add_node_set(ws, second, other, first)) return false;
  switch (set_operator_of(op_word)) {
    case set_operator::subtract:
    case set_operator::intersect:
      for_each_node_in_set(ws, marks.bits(), other, 1);
      // The marks stand for the second set. With target 1 2 3 and second set 2 3, intersect keeps
      // 2 3 (flag 1) and subtract keeps 1 (flag 0).
      filter_node_set(ws, target, marks.bits(), set_operator_of(op_word) == set_operator::intersect ? 1 : 0);
      return true;
    case set_operator::append: {
      // The nodes are copied out before the first append, so appending a set to itself doubles it
      // once instead of chasing its own growing tail.
      const std::vector<int32_t> nodes = node_set_nodes(ws, other);
      // An append looks for the tail from the cursor and leaves the cursor on the new cell, so
      // after this rewind only the first append walks the chain.
      rewind_node_set(ws, target);
      return append_all(ws, target, nodes);
    }
    case set_operator::unite: {
      for_each_node_in_set(ws, marks.bits(), target, 1);
      std::vector<int32_t> added;
      for (int32_t n : node_set_nodes(ws, other)) {
        if (marks.has(n)) continue;
        // Marking each accepted node also drops repeats within the second set: target 3 5 united
        // with 5 7 7 gains a single 7.
        marks.mark(n);
        added.push_back(n);
      }
      rewind_node_set(ws, target);
      return append_all(ws, target, added);
    }
    case set_operator::replace: {
      clear_node_set(ws, target);
      const std::vector<int32_t> nodes = node_set_nodes(ws, other);
      rewind_node_set(ws, target);
      return append_all(ws, target, nodes);
    }
    case set_operator::unknown:
      break;
  }
  refuse_set_operator(rc.io, op_word);
  return true;
}

// The first node from index n to N whose merged number is n; 0 when none.
int32_t representative_of(const node_table_view& nodes, int64_t n) {
  // The search can start at n because a merged number does not exceed the index of a node carrying
  // it. With merged numbers 1 1 2 3, number 2 starts at node 2, which carries 1, and finds node 3.
  // A number above N skips the loop and yields 0.
  for (int64_t j = std::max<int64_t>(n, 1); j <= nodes.node_count; ++j) {
    if (nodes.merged_number(j) == n) return static_cast<int32_t>(j);
  }
  return 0;
}

// The node list: merged numbers and ranges up to ";". Each number yields its
// representative, which the operator takes at once.
bool read_node_list(run::run_context& rc, int32_t target, const std::string& op_word) {
  run::work_space& ws = rc.ws;
  run::command_io& io = rc.io;
  const set_operator op = set_operator_of(op_word);
  node_marks marks(rc.counts.node_count);
  // These operators change the target while the list is being read, so a read that fails midway
  // leaves the nodes taken so far. Subtract and intersect only collect marks until the list ends.
  if (op == set_operator::append || op == set_operator::unite || op == set_operator::replace) {
    if (op == set_operator::unite) for_each_node_in_set(ws, marks.bits(), target, 1);
    if (op == set_operator::replace) clear_node_set(ws, target);
    rewind_node_set(ws, target);
  }
  bool stopped = false;  // an illegal operator ended the definition
  // Takes merged number n; false when the work space ran out.
  const auto take = [&](int64_t n) {
    const int32_t j = representative_of(global_node_table(rc), n);
    // A number that no node carries is passed over without a message.
    if (j == 0 || stopped) return true;
    switch (op) {
      case set_operator::subtract:
      case set_operator::intersect:
        marks.mark(j);
        return true;
      case set_operator::append:
        return append_node_to_set(ws, target, j);
      case set_operator::unite:
      case set_operator::replace:
        // For unite the marks began with the target's nodes, for replace they began empty; either
        // way a number repeated in the list is appended once.
        if (marks.has(j)) return true;
        marks.mark(j);
        return append_node_to_set(ws, target, j);
      case set_operator::unknown:
        break;
    }
    refuse_set_operator(io, op_word);
    stopped = true;
    return true;
  };
  bool has_previous = false;
  int64_t previous = 0;
  while (!stopped) {
    int32_t integer = 0;
    float real = 0.0f;
    std::string text;
    int kind = 0;
    // A failed read returns past the closing filters, so subtract and intersect then leave the
    // target unchanged.
    if (run::read_number_or_name(io, " node number, ;, or :", integer, real, text, kind) != 0) return true;
    if (kind == decoded_number) {
      if (run::read_number(io, " node number or ; :", real, integer) != 0) return true;
      previous = integer;
      has_previous = true;
      if (!take(previous)) return false;
      continue;
    }
    std::string word;
    if (run::read_keyword(io, " ; or :", word) != 0) return true;
    if (run::keyword_is(word, ";")) break;
    // A colon needs a number before it to start the range. Leaving by break still reaches the
    // closing filters, so the numbers ahead of the bad item take effect.
    if (!run::keyword_is(word, ":") || !has_previous) {
      refuse_definition(io, " error - illegal list item or terminator" + run::pad_right(word, 8));
      break;
    }
    if (run::read_number(io, " node number or ; :", real, integer) != 0) return true;
    const int64_t end = integer;
    const int64_t step = end < previous ? -1 : 1;
    // The start of the range was already taken as a single number, so the loop begins one step
    // beyond it: 4 : 7 adds 5 6 7, and 7 : 4 adds 6 5 4. The 64-bit counter keeps end + step from
    // overflowing.
    for (int64_t n = previous + step; end != previous && n != end + step && !stopped; n += step) {
      if (!take(n)) return false;
    }
    previous = end == previous ? end : end + step;
  }
  if (stopped) return true;
  // The filter must wait for the whole list: intersecting with 1 and then with 2 separately would
  // empty the set, whereas the joint marks keep both.
  if (op == set_operator::subtract) filter_node_set(ws, target, marks.bits(), 0);
  if (op == set_operator::intersect) filter_node_set(ws, target, marks.bits(), 1);
  return true;
}

}  // namespace

bool define_node_set(node_selection_context& ctx) {
  run::run_context& rc = ctx.rc;
  run::command_io& io = rc.io;
  std::string name, op_word, kind;
  if (run::read_keyword(io, " name of the set:", name) != 0) return true;
  int32_t target = 0, first = 0;
  // The target is found or created before the operator and selection type are read, so a
  // definition abandoned after this point can leave a new empty set behind.
  if (!find_or_add_node_set(rc.ws, name, target, first)) return false;
  if (run::read_keyword(io, " set operator:", op_word) != 0) return true;
  if (run::read_keyword(io, " type of node selection:", kind) != 0) return true;
  const set_operator op = set_operator_of(op_word);
  const auto is = [&kind](std::string_view w) { return run::keyword_is(kind, w); };
  if (is("load")) return select_nodes_by_condition(ctx, name, op, mark_visible_nodes(rc));
  if (is("mt")) return select_nodes_by_material(ctx, name, op);
  if (is("surface") || is("srf") || is("surf")) return select_nodes_by_surface(ctx, name, op, mark_visible_nodes(rc));
  if (is("curve") || is("crv")) return select_nodes_by_curve(ctx, name, op, mark_visible_nodes(rc));
  // The two local forms receive the operator's word rather than its decoded value, so that a
  // refusal can quote what was typed.
  if (is("s") || is("set")) return combine_with_set(rc, target, op_word);
  if (is("l") || is("list")) return read_node_list(rc, target, op_word);
  refuse_definition(io, " error - " + run::pad_right(kind, 8) + " is an illegal set option");
  return true;
}

merge_command_result define_node_set_command(merge_context& mc) {
  // The surface count service may be unset, in which case the selections see zero surfaces.
  const auto& count = mc.display.services.surface_count;
  node_selection_context ctx{mc.rc, mc.display.element_type_display_flags, count ? count() : 0,
                             mc.phase.load_services};
  (void)define_node_set(ctx);
  (void)mark_displayed_nodes(mc.rc, mc.faces, mc.display.element_type_display_flags, mc.rc.counts.node_count);
  // A redraw is requested whatever the outcome, since even a definition that ended early may have
  // changed the target.
  return merge_command_result::taken_redraw;
}

}  // namespace hf::merge
