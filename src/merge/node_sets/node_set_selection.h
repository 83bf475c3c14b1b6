// Node set selection: the set operators, and the selections that pick nodes
// of the merged model by a surface, a 3D curve, a material or a load or
// condition and combine them with a target set through the operator.
//
// Set operators, applied around each selection's search:
//   "="             the target is cleared, every selected node appended
//   "+"             every selected node appended (as often as selected)
//   "u", "or"       a selected node not yet in the target is appended once
//   "^", "&", "and" the target keeps the selected nodes
//   "-"             the target keeps the nodes not selected
//   any other word  the selections search but change nothing
// Membership is kept in a bit array over node indices, never by walking the
// target's chain. Sets hold node indices 1 to N; a user's numbers are merged
// numbers, each standing for its representative (the lowest index carrying
// it).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "merge/loads/nodal_load_commands.h"
#include "run/run_context.h"

namespace hf::merge {

enum class set_operator : int { replace, append, unite, intersect, subtract, unknown };

// The operator a word names ("U" arrives in lower case).
[[nodiscard]] set_operator set_operator_of(const std::string& word);

// A target set being changed by an operator: begin() applies the operator's
// first step, select() takes one node, finish() its last step. False from
// begin() or select() when the work space ran out (reported).
class set_combination {
 public:
  set_combination(run::work_space& ws, set_operator op, int32_t node_count);
  [[nodiscard]] bool begin(const std::string& target_name);
  [[nodiscard]] bool select(int32_t node);
  void finish();
  int32_t target() const { return set_; }
  // The mark bit of node n (bit n - 1), for the set-to-set forms.
  std::vector<int32_t>& marks() { return marks_; }

 private:
  run::work_space& ws_;
  set_operator op_;
  int32_t set_ = 0;
  std::vector<int32_t> marks_;
};

// What the selections read besides the node table.
struct node_selection_context {
  run::run_context& rc;
  std::span<const int32_t, 6> element_type_display_flags;  // in the order of element_kind
  int32_t surface_count = 0;
  const nodal_load_services& load_services;
};

// The visible-node bits over merged numbers (bit m - 1 for merged node m):
// set for the nodes of every element of a shown part and shown material, the
// element-type flags playing no part.
[[nodiscard]] std::vector<int32_t> mark_visible_nodes(run::run_context& rc);

// The element records of one kind, part by part, as the part ranges count
// them: visit(part, material, nodes) for every counted record. False when a
// record read failed (reported; the run has ended).
enum class element_record_kind : int { beams, shells, bricks, quadratic_shells, quadratic_bricks };
using element_visit = std::function<void(int32_t part, int32_t material, std::span<const int32_t> nodes)>;
[[nodiscard]] bool walk_element_records(run::run_context& rc, element_record_kind kind, const element_visit& visit);

// merge_node_dof_codes: compacts the codes onto merged numbers in place:
// code(m) becomes the field-wise maximum of the codes of the nodes with
// merged number m (bits above the six fields cleared).
void merge_node_dof_codes(std::span<const int32_t> merged, std::span<int32_t> codes);

// The selections read their parameters from the command input; a failed
// read ends them silently, errors are reported as input errors. Each returns
// false only when the work space ran out.
//   nodes near surface s:  " surface number:", " tolerance:"
//   nodes near 3D curve c: " curve number:", " tolerance:"
//   nodes of material m:   " material number:" (each node of its elements
//                          once, by its merged number)
//   loads and conditions:  " type of nodal load or condition:", its number
[[nodiscard]] bool select_nodes_by_surface(node_selection_context& ctx, const std::string& target,
                                           set_operator op, std::span<const int32_t> visible);
[[nodiscard]] bool select_nodes_by_curve(node_selection_context& ctx, const std::string& target, set_operator op,
                                         std::span<const int32_t> visible);
[[nodiscard]] bool select_nodes_by_material(node_selection_context& ctx, const std::string& target,
                                            set_operator op);
[[nodiscard]] bool select_nodes_by_condition(node_selection_context& ctx, const std::string& target,
                                             set_operator op, std::span<const int32_t> visible);

}  // namespace hf::merge
