// The node-set editing commands: their reads, checks and messages, around
// the ordering operations of the node set store.
#include "merge/node_sets/node_set_editing.h"

#include <utility>
#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_ordering.h"
#include "merge/node_sets/node_set_store.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

// Reads and checks the arguments of the commands that edit a named node set, then hands the change
// to the ordering operations. Each command resolves its set first, and a 0 there or a failed read
// later ends it without a further message. Values that break a rule go through one refusal path,
// which writes the text and reports an input error. Range checks that need the length of the set
// are left to the ordering operations, whose refused status is turned into a message here. Node
// coordinates are fetched last, as views of the node table.
constexpr std::size_t max_added_nodes = 100'000;

// Returns the result as well as reporting, so that a command can end with a single return
// statement. A refused command still counts as taken.
merge_command_result refuse_edit(run::command_io& io, std::string_view text) {
  run::write_message(io, text);
  run::report_input_error(io);
  return merge_command_result::taken;
}

merge_command_result refuse_negative(run::command_io& io) {
  return refuse_edit(io, " error - node sequence number must be non-negative");
}

// The set of the name read with " node set name:"; 0 when the read failed
// or the work space ran out.
int32_t read_set(run::run_context& rc) {
  std::string name;
  if (run::read_keyword(rc.io, " node set name:", name) != 0) return 0;
  int32_t set = 0, first = 0;
  // An unknown name gets its set here, before the other arguments are read, so the new empty set
  // remains even when a later argument is refused.
  if (!find_or_add_node_set(rc.ws, name, set, first)) return 0;
  return set;
}

// The second prompt is reached only when the first read succeeded; on false, one or both values
// may be unset by the reads, so callers must not use them.
bool read_run(run::command_io& io, int32_t& first, int32_t& last) {
  return run::read_integer_value(io, " first node sequence number:", first) &&
         run::read_integer_value(io, " last node sequence number:", last);
}

// The before/after answer: 0 before, 1 after, -1 an illegal word, -2 the
// read failed.
int read_side(run::command_io& io) {
  std::string word;
  if (run::read_keyword(io, " insert before (0) or after (1):", word) != 0) return -2;
  const auto is = [&word](std::string_view w) { return run::keyword_is(word, w); };
  if (is("0") || is("b") || is("before")) return 0;
  if (is("1") || is("a") || is("after")) return 1;
  return -1;
}

// The spans point into the work space and hold only until a call that may move its arrays. Fetch
// them after read_set, which can add a set, and use them up before the set is stored again.
node_coordinates coordinates_of(run::run_context& rc) {
  const node_table_view nodes = global_node_table(rc);
  return {nodes.block(0), nodes.block(1), nodes.block(2)};
}

}  // namespace

merge_command_result order_node_set_command(merge_context& mc) {
  run::run_context& rc = mc.rc;
  const int32_t set = read_set(rc);
  int32_t first = 0, last = 0;
  if (set == 0 || !read_run(rc.io, first, last)) return merge_command_result::taken;
  if (first < 0 || last < 0) return refuse_negative(rc.io);
  order_node_set_between(rc.ws, set, first, last, coordinates_of(rc));
  return merge_command_result::taken;
}

merge_command_result move_node_set_command(merge_context& mc) {
  run::run_context& rc = mc.rc;
  const int32_t set = read_set(rc);
  int32_t first = 0, last = 0, position = 0;
  if (set == 0 || !read_run(rc.io, first, last) ||
      !run::read_integer_value(rc.io, " node sequence number of new location:", position)) {
    return merge_command_result::taken;
  }
  const int side = read_side(rc.io);
  // A failed read (-2) ends silently while an illegal word (-1) gets a message, so this test has
  // to come before the test for any negative value.
  if (side == -2) return merge_command_result::taken;
  if (side < 0) return refuse_edit(rc.io, " error - illegal option");
  if (first < 0 || last < 0) return refuse_negative(rc.io);
  if (move_node_set_block(rc.ws, set, first, last, position, side) != ordering_status::done) {
    return refuse_edit(rc.io, " error - cannot move the specified interval");
  }
  return merge_command_result::taken;
}

merge_command_result remove_node_set_command(merge_context& mc) {
  run::run_context& rc = mc.rc;
  const int32_t set = read_set(rc);
  int32_t first = 0, last = 0;
  if (set == 0 || !read_run(rc.io, first, last)) return merge_command_result::taken;
  if (first < 0 || last < 0) return refuse_negative(rc.io);
  // Only a positive last is exchanged: 5 2 removes positions 2 to 5, while 5 0 keeps its order and
  // is refused by remove_node_set_block because first is above last.
  if (last > 0 && last < first) std::swap(first, last);
  if (remove_node_set_block(rc.ws, set, first, last) != ordering_status::done) {
    return refuse_edit(rc.io, " error - cannot remove selected sequence of nodes");
  }
  return merge_command_result::taken;
}

merge_command_result add_nodes_to_set_command(merge_context& mc) {
  run::run_context& rc = mc.rc;
  const int32_t set = read_set(rc);
  int32_t position = 0;
  if (set == 0 || !run::read_integer_value(rc.io, " node sequence number:", position)) {
    return merge_command_result::taken;
  }
  if (position < 0) return refuse_negative(rc.io);
  const int side = read_side(rc.io);
  if (side == -2) return merge_command_result::taken;
  if (side < 0) return refuse_edit(rc.io, " error - illegal option");
  // The list lives in its own array, so its length never depends on what
  // earlier commands left in the scratch slots.
  std::vector<int32_t> list(max_added_nodes, 0);
  int32_t count = 0;
  if (run::read_keyword_list(rc.io, "node number", list, count) != run::list_ok) return merge_command_result::taken;
  // The list was created at full capacity for the reader; cutting it to the count read keeps the
  // unused zeros out of the lookup below.
  list.resize(static_cast<std::size_t>(count));
  {
    const node_table_view nodes = global_node_table(rc);
    // Replaces each merged number by the index of the first node carrying it, since sets hold node
    // table indices. Numbering gives k to the k-th live node, whose index is at least k, so the
    // search can start at the number itself. With merged numbers 1, 2, 2, 3 for nodes 1 to 4, the
    // entry 3 starts at node 3 and becomes 4. An entry without a carrier becomes 0, which
    // insert_nodes_in_set drops.
    for (int32_t& v : list) {
      int32_t index = 0;
      for (int64_t j = std::max(v, 1); j <= nodes.node_count; ++j) {
        if (nodes.merged_number(j) == v) {
          index = static_cast<int32_t>(j);
          break;
        }
      }
      v = index;
    }
  }
  bool exhausted = false;
  if (insert_nodes_in_set(rc.ws, set, position, side, list, exhausted) != ordering_status::done) {
    return refuse_edit(rc.io, " error - cannot add list of nodes");
  }
  return merge_command_result::taken;
}

merge_command_result sort_node_set_along_curve_command(merge_context& mc) {
  run::run_context& rc = mc.rc;
  const int32_t set = read_set(rc);
  int32_t first = 0, last = 0, curve = 0;
  if (set == 0 || !read_run(rc.io, first, last) || !run::read_integer_value(rc.io, " 3D curve number:", curve)) {
    return merge_command_result::taken;
  }
  if (first < 0 || last < 0) return refuse_negative(rc.io);
  if (curve < 1) return refuse_edit(rc.io, " error - 3D curve number must be positive");
  geometry::curve3d_reader record;
  // The order of the tests matters: the table bound comes first, then the record is fetched, and
  // its point count is asked for only once the fetch has succeeded.
  if (curve > geometry::curve3d_table_count(rc.ws) || !geometry::curve3d_record_of(std::as_const(rc.ws), curve, record) ||
      record.point_count() <= 0) {
    return refuse_edit(rc.io, " error - 3D curve number out of range");
  }
  // The points are held in a vector of their own, apart from the coordinate views taken in the
  // next call.
  const std::vector<float> points = geometry::curve3d_points_of(rc.ws, curve);
  if (order_node_set_along_curve(rc.ws, set, first, last, coordinates_of(rc), points) != ordering_status::done) {
    return refuse_edit(rc.io, " error - cannot add list of nodes");
  }
  return merge_command_result::taken;
}

}  // namespace hf::merge
