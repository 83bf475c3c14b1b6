// The hooks of the end of a part for the constraint and nodal load records:
// each hands the part's lists and node arrays to its pass.
#include "part/completion/end_of_part.h"
#include "part/completion/later_subsystem_passes.h"
#include <memory>

#include "part/records/coordinate_expressions.h"
#include "part/records/distributed_face_loads.h"
#include "part/records/expression_motion_records.h"
#include "part/records/joint_nodes.h"
#include "part/records/refleqs_records.h"
#include "part/records/index_line_beams.h"
#include "part/records/point_masses_and_springs.h"
#include "part/records/nodal_constraint_codes.h"
#include "part/records/nodal_load_records.h"
#include "part/records/node_records.h"
#include "part/records/record_passes.h"

namespace hf::part {
namespace {

// Gathers the work space, the region lists and the index space into the one argument that the
// list-reading passes below take.
region_list_context lists_of(const end_of_part_pass_context& ctx) { return {ctx.rc.ws, ctx.st.lists, ctx.st.space}; }

// Kind 2 is cylindrical and 3 spherical; any other value, 0 included, falls through to cartesian,
// so an unset kind needs no check here.
part_coordinate_kind coordinate_kind_of(const end_of_part_pass_context& ctx) {
    const int32_t k = ctx.st.copy.part_coordinate_kind;
    return k == 2 ? part_coordinate_kind::cylindrical
                  : k == 3 ? part_coordinate_kind::spherical : part_coordinate_kind::cartesian;
}

// The common argument of the temperature, nodal load, local constraint and line load passes, so
// that they see the same lists, nodes and coordinate kind.
nodal_record_pass record_pass(const end_of_part_pass_context& ctx) {
    return {.rc = ctx.rc, .lists = lists_of(ctx), .nodes = ctx.nodes, .coordinate_kind = coordinate_kind_of(ctx)};
}

// The run's expression services, or fresh ones kept by `own` when the part
// came without them.
expr::expression_state& expressions_of(const end_of_part_pass_context& ctx,
                                       std::unique_ptr<expr::expression_state>& own) {
    // The returned reference points into `own` when the part has no expression state, so a caller
    // must declare `own` itself and keep it until its pass has returned.
    if (ctx.st.expressions != nullptr) return *ctx.st.expressions;
    own = std::make_unique<expr::expression_state>();
    return *own;
}

// Raises a kind counter by the unit-18 records a pass of one kind wrote.
template <typename Pass>
void counting_records(const end_of_part_pass_context& ctx, int32_t& counter, Pass&& pass) {
    // The growth of the unit-18 count is what the pass wrote: with 120 records before and 125
    // after, the counter rises by 5. Records counted by a pass that stopped early are included,
    // because its result is not looked at here.
    const int32_t before = ctx.rc.counts.boundary_record_count;
    pass();
    counter += ctx.rc.counts.boundary_record_count - before;
}

}  // namespace

// The braced argument selects the pass's overload of the same name, so this is a hand-over and not
// a recursion.
void evaluate_coordinate_expressions(const end_of_part_pass_context& ctx) {
    std::unique_ptr<expr::expression_state> own;
    // An element order setting other than 2 goes in as 1, and pramp counts as given when its state
    // word is exactly 1.
    evaluate_coordinate_expressions({.rc = ctx.rc,
                                     .lists = lists_of(ctx),
                                     .expressions = expressions_of(ctx, own),
                                     .nodes = ctx.nodes,
                                     .t1 = ctx.scratch_a,
                                     .t2 = ctx.scratch_b,
                                     .t3 = ctx.scratch_c,
                                     .pramp = ctx.second_node_values,
                                     .element_order = ctx.rc.settings.element_order == 2 ? 2 : 1,
                                     .pramp_given = ctx.rc.state.get_state_word(run::state_word::pramp_used) == 1});
}

// A failed read or write has been reported and has ended the run.
void apply_tepro_regions(const end_of_part_pass_context& ctx, int32_t transition_node_count) {
    // Holds a fresh expression state for this one call; nothing compiled or stored in it reaches
    // the fvv pass, which makes its own.
    std::unique_ptr<expr::expression_state> own;
    (void)write_tepro_records({.rc = ctx.rc,
                               .lists = lists_of(ctx),
                               .expressions = expressions_of(ctx, own),
                               .nodes = ctx.nodes,
                               .coordinate_kind = coordinate_kind_of(ctx),
                               .transition_node_count = transition_node_count});
}

// Takes the same inputs as the tepro pass, plus the run's prescribed motion counter, which is
// handed to the pass instead of being measured through counting_records.
void apply_fvv_regions(const end_of_part_pass_context& ctx, int32_t transition_node_count) {
    std::unique_ptr<expr::expression_state> own;
    (void)write_nodal_motion_records({.rc = ctx.rc,
                                      .lists = lists_of(ctx),
                                      .expressions = expressions_of(ctx, own),
                                      .nodes = ctx.nodes,
                                      .coordinate_kind = coordinate_kind_of(ctx),
                                      .transition_node_count = transition_node_count},
                                     ctx.st.records.counts.prescribed_motion_count);
}

// The joint table and the joint node count come from the run's record state, not from the copy, so
// the copy number must go along with them.
void write_joint_records(const end_of_part_pass_context& ctx) {
    (void)create_joint_nodes(ctx.rc, lists_of(ctx), ctx.nodes, ctx.st.records.joints, ctx.st.copy.copy_number,
                             ctx.st.records.counts.joint_node_count);
}

void write_por_records(const end_of_part_pass_context& ctx) {
    // Starts at zero for each call, so the additions below carry this call's share alone: one reg
    // and one vc porosity add 1 and 4.
    refleqs_counts counts;
    (void)write_refleqs_region_records(ctx.rc, lists_of(ctx), counts);
    // Added whatever the pass returned, so records counted before a failed write stay in the run's
    // totals.
    ctx.st.records.counts.refleqs_boundary_count += counts.boundaries;
    ctx.st.records.counts.refleqs_porosity_count += counts.porosities;
}

// Source records have no kind counter; they show up in the shell record count that the write
// itself raises.
void write_setsor_records(const end_of_part_pass_context& ctx) { (void)write_source_records(ctx.rc, lists_of(ctx)); }

// The boundary words and the three index counts come from the same node arrays, so that an i, j, k
// position means the same node in both.
void set_node_boundary_codes(const end_of_part_pass_context& ctx) {
    set_nodal_constraint_codes(lists_of(ctx), ctx.nodes.boundary, ctx.nodes.ni, ctx.nodes.nj, ctx.nodes.nk);
}

// The temperatures come from the context but the index counts from the node arrays, so the two
// must describe the same part.
void set_region_temperatures(const end_of_part_pass_context& ctx) {
    apply_region_temperatures(lists_of(ctx), ctx.node_temperatures, ctx.nodes.ni, ctx.nodes.nj, ctx.nodes.nk);
}

// A failed write has been reported by its unit and has ended the run.
void write_temperature_records(const end_of_part_pass_context& ctx) { (void)write_temperature_records(record_pass(ctx)); }

// record_pass returns a nodal_record_pass, and that type is what picks the pass rather than this
// hook again.
void write_nodal_load_records(const end_of_part_pass_context& ctx) { (void)write_nodal_load_records(record_pass(ctx)); }

// The local-system constraints; the transition nodes get theirs with the transitions.
void transition_node_boundary_codes(const end_of_part_pass_context& ctx, int32_t) {
    // The pass is not given the kind-26 counter, so its share is measured around the call.
    counting_records(ctx, ctx.st.records.counts.local_constraint_count,
                     [&] { (void)write_local_constraint_records(record_pass(ctx)); });
}

// Edge forces go through the line load pass, with the same inputs as the nodal loads.
void distribute_edge_forces(const end_of_part_pass_context& ctx) { (void)write_line_load_records(record_pass(ctx)); }

void write_ndl_records(const end_of_part_pass_context& ctx) {
    // The handedness factor is read from the same stack that is passed beside it, so both belong
    // to the transformations of the current copy.
    const distributed_load_pass pass{.rc = ctx.rc,
                                     .lists = lists_of(ctx),
                                     .nodes = ctx.nodes,
                                     .stack = ctx.st.stack,
                                     .handedness = ctx.st.stack.handedness_factor};
    (void)write_distributed_load_records(pass);
}

// The transition nodes of an npb region are written with the transitions.
void write_npb_records(const end_of_part_pass_context& ctx, int32_t) {
    (void)write_npb_records(ctx.rc, lists_of(ctx), ctx.nodes);
}

// Needs the copy's interface offset besides the usual inputs, and so builds its own argument.
void write_beam_records(const end_of_part_pass_context& ctx) {
    (void)generate_index_line_beams({.rc = ctx.rc,
                                     .lists = lists_of(ctx),
                                     .nodes = ctx.nodes,
                                     .slide_interface_offset = ctx.st.copy.copy_interface_offset});
}

// Measured like the local constraints, here for the kind-45 counter.
void write_sc_records(const end_of_part_pass_context& ctx) {
    counting_records(ctx, ctx.st.records.counts.smoothing_constraint_count,
                     [&] { (void)write_smoothing_constraint_records(ctx.rc, lists_of(ctx), ctx.nodes); });
}

// The transition nodes of a pm region get their entries with the transitions.
void write_point_mass_records(const end_of_part_pass_context& ctx, int32_t) {
    (void)collect_point_masses(ctx.rc, lists_of(ctx), ctx.nodes, ctx.st.copy.copy_number);
}

// Needs no pass context and no node arrays, since it counts entries and makes none.
void count_point_mass_entries(run::work_space& ws, part_phase_state& st, int32_t& pm_entries, int32_t& npm_entries) {
    count_point_mass_records(ws, st, pm_entries, npm_entries);
}

void write_copy_springs(run::run_context& rc, part_phase_state& st) {
    // There is no pass context here, so the node arrays are formed again from the work space. They
    // need the full index counts, as the region boxes are in full indices; other counts would lead
    // i, j, k to the wrong node.
    const std::array<int32_t, 3>& n = st.sizes.full_index_counts;
    collect_springs(rc, {rc.ws, st.lists, st.space}, node_arrays_of(rc.ws, n[0], n[1], n[2]), st.copy.copy_number);
}

}  // namespace hf::part
