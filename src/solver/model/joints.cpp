// Joints: jd, the pairing rules of the tolerance merge, the compaction of the
// shared constraints and the jtinfo listing.
#include "solver/model/joints.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {

// The kind alone decides what apply_joint_option does; the two component kinds also turn the joint
// into a shared constraint, so no separate type option is needed before dx or rz.
enum class joint_option_kind { penalty, type, shared_reset, translational, rotational, repeat };

// One jd option: the keyword, what it does, its type code or component bit,
// and the prompt of its value ("" for none).
struct joint_option {
  std::string_view keyword;
  joint_option_kind kind;
  int32_t value;
  std::string_view prompt;
};

// The value is a joint_type code in the type rows and a component bit in the translational and
// rotational rows; the penalty, reset and repeat rows carry 0, which is not read.
constexpr joint_option joint_options[] = {
    {"pnlt", joint_option_kind::penalty, 0, " joint penalty:"},
    {"sj", joint_option_kind::type, static_cast<int32_t>(joint_type::spherical), ""},
    {"rj", joint_option_kind::type, static_cast<int32_t>(joint_type::revolute), ""},
    {"cj", joint_option_kind::type, static_cast<int32_t>(joint_type::cylindrical), ""},
    {"pj", joint_option_kind::type, static_cast<int32_t>(joint_type::planar), ""},
    {"uj", joint_option_kind::type, static_cast<int32_t>(joint_type::universal), ""},
    {"tj", joint_option_kind::type, static_cast<int32_t>(joint_type::translational), ""},
    {"sw", joint_option_kind::shared_reset, 0, ""},
    {"dx", joint_option_kind::translational, 4, ""},
    {"dy", joint_option_kind::translational, 2, ""},
    {"dz", joint_option_kind::translational, 1, ""},
    {"rx", joint_option_kind::rotational, 4, ""},
    {"ry", joint_option_kind::rotational, 2, ""},
    {"rz", joint_option_kind::rotational, 1, ""},
    {"repe", joint_option_kind::repeat, 0, " number of joint duplications:"},
};

const joint_option* find_joint_option(const std::string& keyword) {
  for (const joint_option& o : joint_options) {
    if (run::keyword_is(keyword, o.keyword)) return &o;
  }
  return nullptr;
}

// Shared by the check of the joint number itself and by the check of a repe count that would run
// past the table.
std::string joint_number_message() {
  return " error - joint number must be between 1 and " + run::format_integer(max_joints, 5);
}

// Adding only an absent bit makes a repeated option harmless: dx dz dx gives 4, then 5, and stays
// 5 instead of carrying into other bits.
void add_component(int32_t& word, int32_t bit) {
  if ((word & bit) == 0) word += bit;
}

// cancelled means that a value could not be read and the whole command stops; a value that was
// read but refused is reported and still gives next.
enum class option_outcome { next, cancelled };

// Applies one option to joint j; duplicates receives an accepted repe count.
option_outcome apply_joint_option(run::command_io& io, joint_table& joints, int32_t j, const joint_option& o,
                                  int32_t& duplicates) {
  // This is a reference into the table, so each option takes effect at once and not at the closing
  // semicolon. The caller must have checked that j lies in 1..100, since entry() does not.
  joint_record& r = joints.entry(j);
  const auto make_shared = [&r] { r[joint_type_index] = static_cast<int32_t>(joint_type::shared_constraint); };
  switch (o.kind) {
    case joint_option_kind::penalty: {
      float penalty = 0.0f;
      if (!run::read_real_value(io, o.prompt, penalty)) return option_outcome::cancelled;
      joints.penalty(j)[0] = penalty;
      break;
    }
    // Only the type word changes. Nodes and component words stay, so a later dx adds to whatever
    // components are still stored; sw is the option that clears them.
    case joint_option_kind::type:
      r[joint_type_index] = o.value;
      break;
    case joint_option_kind::shared_reset:
      make_shared();
      r[rotational_components_index] = 0;
      r[translational_components_index] = 0;
      break;
    case joint_option_kind::translational:
      make_shared();
      add_component(r[translational_components_index], o.value);
      break;
    case joint_option_kind::rotational:
      make_shared();
      add_component(r[rotational_components_index], o.value);
      break;
    case joint_option_kind::repeat: {
      int32_t n = 0;
      if (!run::read_integer_value(io, o.prompt, n)) return option_outcome::cancelled;
      if (n <= 0) {
        run::report_input_error(io, " error - number of duplications must be positive " + run::format_integer(n, 8));
      } else if (int64_t{j} + n - 1 > max_joints) {
        run::report_input_error(io, joint_number_message());
      } else {
        duplicates = n;
      }
      break;
    }
  }
  return option_outcome::next;
}

// The pairs of local nodes (from 1) that a joint of this type joins; none for
// the types that join any two of their nodes.
struct node_pair {
  int first;
  int second;
};
constexpr node_pair two_pairs[] = {{1, 2}, {3, 4}};
// Besides the pairs 1-2 and 3-4 this type also joins 1-4 and 2-3; local nodes 5 and 6 are in no
// pair, so they never make record_joins true.
constexpr node_pair translational_pairs[] = {{1, 2}, {3, 4}, {1, 4}, {2, 3}};

enum class pairing { none, pairs, any_two };

// Sets pairs only when it returns pairing::pairs; in the other cases the span is left as it was
// and must not be used. Codes 1, 5, 10 and 11 reach the default and join any two of their nodes.
pairing pairing_of(int32_t type, std::span<const node_pair>& pairs) {
  switch (type) {
    case 0: case 7: case 8: case 9:
      return pairing::none;
    case 2: case 3: case 4:
      pairs = two_pairs;
      return pairing::pairs;
    case 6:
      pairs = translational_pairs;
      return pairing::pairs;
    default:
      return pairing::any_two;
  }
}

int32_t local_node(const joint_record& r, int m) { return r[static_cast<std::size_t>(first_joint_node_index + m - 1)]; }

bool holds_node(const joint_record& r, int32_t n) {
  for (int m = 1; m <= max_joint_local_nodes; ++m) {
    if (local_node(r, m) == n) return true;
  }
  return false;
}

// The pairing rule of one joint.
bool record_joins(const joint_record& r, int32_t a, int32_t b) {
  // For a revolute joint with nodes 11, 12, 21, 22 this accepts 11-12 and 21-22 in either order
  // but not 11-21; a spherical or shared joint holding the same nodes would accept all of these.
  std::span<const node_pair> pairs;
  switch (pairing_of(r[joint_type_index], pairs)) {
    case pairing::none:
      return false;
    case pairing::pairs:
      return std::any_of(pairs.begin(), pairs.end(), [&](const node_pair& p) {
        const int32_t u = local_node(r, p.first), v = local_node(r, p.second);
        return (a == u && b == v) || (a == v && b == u);
      });
    case pairing::any_two:
      return holds_node(r, a) && holds_node(r, b);
  }
  return false;
}

// The listing of each type: its name and how many nodes it shows.
struct joint_listing_row {
  joint_type type;
  std::string_view name;  // 20 characters
  int node_count;
};

constexpr joint_listing_row joint_listing_rows[] = {
    {joint_type::spherical, " spherical joint    ", 2},
    {joint_type::revolute, " revolute joint     ", 4},
    {joint_type::cylindrical, " cylindrical joint  ", 4},
    {joint_type::planar, " planar joint       ", 4},
    {joint_type::universal, " universal joint    ", 4},
    {joint_type::translational, " translational joint", 6},
    {joint_type::shared_constraint, " shared constraint  ", 16},
};

constexpr int nodes_per_listing_line = 8;
constexpr int max_node_lines = 3;
constexpr std::size_t node_line_columns = 72;

// "not" for a component that is free, blanks for one that is held.
std::string_view component_field(int32_t word, int32_t bit) { return (word & bit) != 0 ? "   " : "not"; }

// A word of 5 holds x and z, so those two fields are blank and only y reads "not in y". The blanks
// are as wide as the word, which keeps the columns aligned.
std::string component_line(std::string_view heading, int32_t word) {
  std::string line(heading);
  line.append(component_field(word, 4)).append(" in x, ");
  line.append(component_field(word, 2)).append(" in y, and ");
  line.append(component_field(word, 1)).append(" in z");
  return line;
}

// Prints eight nodes a line after an 8-column heading: 8 + 8 * 8 gives the 72 columns to which
// shorter lines are padded. Sixteen nodes therefore take two lines.
void list_joint_nodes(run::command_io& io, const joint_record& r, int count, std::span<const int32_t> node_map) {
  std::string line;
  int lines = 0;
  for (int m = 1; m <= count && lines < max_node_lines; ++m) {
    int32_t n = local_node(r, m);
    // Translates a stored number through the caller's map, which is indexed from node 1. A 0 for
    // an unassigned node, or a number beyond the map, is printed unchanged.
    if (n >= 1 && static_cast<std::size_t>(n) <= node_map.size()) n = node_map[static_cast<std::size_t>(n - 1)];
    if (line.empty()) line = lines == 0 ? "   nodes" : std::string(8, ' ');
    line += run::format_integer(n, 8);
    if (m % nodes_per_listing_line == 0 || m == count) {
      line.resize(node_line_columns, ' ');
      run::write_message(io, line);
      line.clear();
      ++lines;
    }
  }
}

}  // namespace

// Options go straight into joint j, while the copies and the new highest number wait for the
// semicolon. A command that ends early thus makes no copies and does not raise the number of
// joints the other functions visit.
void define_joint(run::run_context& rc, joint_table& joints) {
  run::command_io& io = rc.io;
  int32_t j = 0;
  if (!run::read_integer_value(io, " joint number:", j)) return;
  if (j < 1 || j > max_joints) {
    run::report_input_error(io, joint_number_message());
    return;
  }
  int32_t duplicates = 1;
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, " joint option or ; :", keyword) != 0) return;
    if (run::keyword_is(keyword, ";")) break;
    const joint_option* o = find_joint_option(keyword);
    if (o == nullptr) {
      run::report_input_error(io, " error - illegal joint definition option " + run::pad_right(keyword, 8));
    } else if (apply_joint_option(io, joints, j, *o, duplicates) == option_outcome::cancelled) {
      return;
    }
    // A command file ends with its first error.
    if (io.run_ended) return;
  }
  // Runs after all options, so copies also receive those given after repe. With j = 5 and a count
  // of 3 it fills 6 and 7, replacing their whole records, nodes included; with the starting count
  // of 1 it does nothing.
  for (int32_t k = j + 1; k <= j + duplicates - 1; ++k) {
    joints.entry(k) = joints.entry(j);
    joints.penalty(k) = joints.penalty(j);
  }
  // Redefining a low joint must not hide higher ones, hence the maximum. Defining joint 7 first
  // raises the number to 7, and joints 1 to 6 stay undefined and join nothing.
  joints.highest_joint = std::max(joints.highest(), j + duplicates - 1);
}

// Scans every joint up to the highest for each question; joint_node_index::joins applies the same
// rule but looks only at the joints holding node a.
bool nodes_joined_by_joint(const joint_table& joints, int32_t a, int32_t b) {
  for (int32_t j = 1; j <= joints.highest(); ++j) {
    if (record_joins(joints.entry(j), a, b)) return true;
  }
  return false;
}

joint_node_index::joint_node_index(const joint_table& joints)
    : records_(joints.joints.begin(), joints.joints.begin() + joints.highest()) {
  std::span<const node_pair> pairs;
  for (int32_t j = 1; j <= joints.highest(); ++j) {
    const joint_record& r = joints.entry(j);
    // Undefined joints could never answer yes in record_joins, so their nodes are left out of the
    // index.
    if (pairing_of(r[joint_type_index], pairs) == pairing::none) continue;
    for (int m = 1; m <= max_joint_local_nodes; ++m) {
      const int32_t n = local_node(r, m);
      if (n != 0) joints_of_node_.emplace_back(n, j);
    }
  }
  // Sorting by node, then joint, is what the binary search in joins relies on, and it brings equal
  // pairs together for unique. Equal pairs arise when one node fills two local places of the same
  // joint.
  std::sort(joints_of_node_.begin(), joints_of_node_.end());
  joints_of_node_.erase(std::unique(joints_of_node_.begin(), joints_of_node_.end()), joints_of_node_.end());
}

bool joint_node_index::joins(int32_t a, int32_t b) const {
  // Node a lies in every joint that joins a and b.
  auto at = std::lower_bound(joints_of_node_.begin(), joints_of_node_.end(), std::pair<int32_t, int32_t>{a, 0});
  for (; at != joints_of_node_.end() && at->first == a; ++at) {
    if (record_joins(records_[static_cast<std::size_t>(at->second - 1)], a, b)) return true;
  }
  return false;
}

// Sets entries to 1 and never clears any, so marks already in the mask survive. Unassigned nodes
// and numbers beyond the mask are passed over.
void mark_joint_nodes(const joint_table& joints, std::span<int32_t> mask) {
  for (int32_t j = 1; j <= joints.highest(); ++j) {
    for (int m = 1; m <= max_joint_local_nodes; ++m) {
      const int32_t n = local_node(joints.entry(j), m);
      if (n >= 1 && static_cast<std::size_t>(n) <= mask.size()) mask[static_cast<std::size_t>(n - 1)] = 1;
    }
  }
}

// Moves the assigned nodes to the front in their order and stores their count: 5, 0, 8 becomes 5,
// 8 with a count of 2. Words past the count are not cleared, so the count tells which nodes are
// valid.
void compact_shared_constraints(joint_table& joints) {
  for (int32_t j = 1; j <= joints.highest(); ++j) {
    if (joints.type(j) != joint_type::shared_constraint) continue;
    joint_record& r = joints.entry(j);
    int32_t kept = 0;
    for (int m = 1; m <= max_joint_local_nodes; ++m) {
      const int32_t n = local_node(r, m);
      // kept is always below m here, so the write lands on a place already read and no unread node
      // is lost.
      if (n > 0) r[static_cast<std::size_t>(first_joint_node_index + kept++)] = n;
    }
    r[shared_node_count_index] = kept;
  }
}

void list_joint_definitions(run::command_io& io, const joint_table& joints, std::span<const int32_t> node_map) {
  if (joints.highest() <= 0) {
    run::write_message(io, " There Are No Joint Definitions");
    return;
  }
  run::write_message(io, " JOINT DEFINTIONS");
  for (int32_t j = 1; j <= joints.highest(); ++j) {
    const joint_type type = joints.type(j);
    const auto row = std::find_if(std::begin(joint_listing_rows), std::end(joint_listing_rows),
                                  [type](const joint_listing_row& r) { return r.type == type; });
    // Types without a listing row, such as undefined joints in a gap of the numbering, are skipped
    // without a message.
    if (row == std::end(joint_listing_rows)) continue;
    const joint_record& r = joints.entry(j);
    run::write_message(io, " joint number " + run::format_integer(j, 3) + " is a " + std::string(row->name));
    if (type == joint_type::shared_constraint) {
      run::write_message(io, component_line("   translational constraints are ", r[translational_components_index]));
      run::write_message(io, component_line("   rotational    constraints are ", r[rotational_components_index]));
    } else {
      run::write_message(io, "   relative penalty stiffness = " + run::format_e13_5(joints.penalty(j)[0]));
    }
    list_joint_nodes(io, r, row->node_count, node_map);
  }
}

}  // namespace hf::solver
