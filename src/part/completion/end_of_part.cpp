// End-of-part driver: the spine of the end of a block or cylinder part. For
// the first output of a changed part it runs the coordinate passes in their
// fixed order; then it numbers the nodes (through the numbering of the
// output format or of the numbering rule), walks the element boxes of
// region list 2 writing solid and shell elements, and runs the closing
// passes that turn the region lists into records.
#include "part/completion/end_of_part.h"
#include "part/completion/block_copy.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "part/completion/block_edge_lines.h"
#include "part/completion/edge_ratio_tables.h"
#include "part/completion/element_output.h"
#include "part/completion/mean_element_size.h"
#include "part/completion/numbering_rules.h"
#include "part/completion/shell_elements.h"
#include "part/elements/element_orientation.h"
#include "part/elements/region_properties.h"
#include "part/index_space/region_readers.h"
#include "part/interpolation/block_interpolation.h"
#include "part/interpolation/quadratic_nodes.h"
#include "part/node_arrays/live_tests.h"
#include "part/node_arrays/region_containment.h"
#include "part/projection/edge_surface_placement.h"
#include "run/utilities/word_arrays.h"
#include "part/projection/ssf_face_surfaces.h"
#include "part/records/material_by_volume.h"
#include "part/records/record_passes.h"
#include "part/spacing/distribution_functions.h"
#include "part/spacing/edge_distribution.h"
#include "part/spacing/spaced_line_marks.h"
#include "part/transitions/transition_records.h"
#include "run/comments/saved_comments.h"
#include "run/messages/messages.h"
#include "run/utilities/parallel_rows.h"
#include "run/work_space/part_records.h"

namespace hf::part {
namespace {


std::span<int32_t> part_of(std::span<int32_t> a, int64_t first, int64_t count) {
    // A range that does not fit whole gives an empty span, never a shortened one: 4 words from
    // position 8 of a 10-word array return nothing. Callers can therefore test the size alone to
    // learn whether the array is there.
    if (first < 0 || count < 0 || first + count > static_cast<int64_t>(a.size())) return {};
    return a.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}

bool is_one_of(int32_t v, std::initializer_list<int32_t> codes) {
    return std::find(codes.begin(), codes.end(), v) != codes.end();
}

// Output formats whose nodes the grid numberings write (no box numbering).
bool is_block_structured_format(int32_t format) {
    // These are the codes of is_super_block_output_format plus 35, 36 and 39, which number_part
    // handles by itself. A format added to one list has to be weighed for the other, because
    // write_box tests both.
    return is_one_of(format, {24, 35, 36, 29, 38, 39, 40, 43, 2});
}

std::string format_integers(std::initializer_list<int32_t> values, int width) {
    std::string text;
    char field[32];
    for (int32_t v : values) {
        // The width is a minimum: a value with more digits than that is printed in full and pushes
        // the later columns to the right.
        std::snprintf(field, sizeof field, "%*d", width, static_cast<int>(v));
        text += field;
    }
    return text;
}

// The state of one call that the passes share.
class part_end {
 public:
    // The services made here capture this, and pass_ and the context objects refer to members, so
    // a part_end must stay where it was built and not be copied or moved. The views are filled by
    // refresh in the body, once all members exist.
    part_end(run::run_context& rc, part_phase_state& st, int32_t copy, const end_of_part_services& services,
             element_run_counters& counters)
        : rc_(rc),
          st_(st),
          services_(services),
          copy_(copy),
          ni_(st.sizes.full_index_counts[0]),
          nj_(st.sizes.full_index_counts[1]),
          nk_(st.sizes.full_index_counts[2]),
          attributes_(rc.ws, st.space, st.sizes.attribute_sections),
          writer_services_(make_writer_services()),
          counters_(counters) {
        refresh();
    }

    void run(int32_t& nb, std::array<int32_t, 3>& results);
    // The coordinate passes alone, for a measure of a part not yet ended.
    void preview_coordinates(preview_expressions expressions);

 private:
    region_list_context lists() { return {rc_.ws, st_.lists, st_.space}; }
    // Any setting other than 2 counts as linear, so the passes receive 1 or 2 and nothing else.
    int32_t element_order() const { return rc_.settings.element_order == 2 ? 2 : 1; }
    bool linear() const { return element_order() == 1; }
    // A part of a super-block format is cut into super blocks, whose cells
    // are linear: a quadratic part is numbered and written as under any
    // other format (and its grid files are refused).
    bool cut_into_super_blocks() const { return linear() && is_super_block_output_format(format_); }
    // Widening the first factor makes the whole product 64-bit; 2000 nodes in each direction give
    // 8000000000, which 32 bits cannot hold.
    int64_t node_count() const { return int64_t{ni_} * nj_ * nk_; }

    // Takes the views again after a call that can move work-space arrays.
    void refresh();
    element_writer_services make_writer_services();
    element_output_context output_context() {
        // The spans are copied out of pass_ as they stand now. A context made before a refresh
        // keeps the old views, so callers build it after the last call that can move arrays.
        return element_output_context{.rc = rc_,
                                      .lists = lists(),
                                      .nodes = nodes_,
                                      .scratch_a = pass_.scratch_a,
                                      .scratch_b = pass_.scratch_b,
                                      .scratch_c = pass_.scratch_c,
                                      .material_by_volume_flag = st_.options.mtv_defined_flag,
                                      .counters = counters_,
                                      .services = writer_services_};
    }
    edge_ratio_arrays ratio_arrays();
    void copy_ratio_tables();

    // skip_expressions: the coordinate expressions are left out (a preview only).
    void run_coordinate_passes(bool skip_expressions = false);
    void run_interpolation_iteration(bool skip_expressions);
    [[nodiscard]] bool number_part(bool& super_blocks_numbered);
    [[nodiscard]] bool write_element_boxes(bool super_blocks_numbered, int32_t& nb);
    [[nodiscard]] bool write_box(const region_bound_block& box, bool super_blocks_numbered, int32_t& nb);
    void run_closing_passes();
    void keep_fluent_box_comment(const region_bound_block& box, int32_t material);
    void clear_scratch_arrays();

    run::run_context& rc_;
    part_phase_state& st_;
    const end_of_part_services& services_;
    // 0 is the first output of the part; any other value is a repeat that reuses the finished
    // coordinates.
    const int32_t copy_;
    const int32_t ni_, nj_, nk_;
    attribute_reader attributes_;
    element_writer_services writer_services_;
    element_run_counters& counters_;

    // Read at entry.
    int32_t rule_ = 0;
    int32_t format_ = 0;
    int32_t part_number_ = 0;
    int32_t pramp_flag_ = 0;
    element_properties part_properties_;

    part_node_arrays nodes_;
    // The initialiser uses rc_ and st_, which is why they are declared above it. The empty spans
    // last only until the constructor calls refresh.
    end_of_part_pass_context pass_{.rc = rc_, .st = st_, .nodes = {}, .scratch_a = {}, .scratch_b = {},
                                   .scratch_c = {}, .node_temperatures = {}, .second_node_values = {}};
    edge_spacing_ratio_tables ratio_tables_;
    std::vector<float> ratio_copy_;
    std::vector<float> weights_;
    // Entry 0 gates the element records of the closing passes, entry 1 the face-load records, and
    // entry 2 is the transition node count handed to many of them. The boxes add to it one after
    // another.
    transition_record_counts transition_counts_{};
    element_writer_state writer_;
    int32_t missing_coordinate_flag_ = 0;
    int32_t fluent_box_counter_ = 0;
    int32_t projection_work_word_ = 0;
    std::optional<material_volume_remap> volume_remap_;  // the mtv records, taken at the first element
};

// nodes_ and pass_.nodes are two copies of the same views and must change together, as must the
// scratch spans and the ratio tables. Replacing one of them elsewhere would leave some passes
// working on an array that has moved.
void part_end::refresh() {
    nodes_ = node_arrays_of(rc_.ws, ni_, nj_, nk_);
    const finish_part_arrays a = current_copy_arrays(rc_.ws, st_);
    const int64_t n = node_count();
    pass_.nodes = nodes_;
    // Each scratch array is cut to one word per node. If its third of the scratch store is shorter
    // than that, the span comes back empty.
    pass_.scratch_a = part_of(a.scratch1, 0, n);
    pass_.scratch_b = part_of(a.scratch2, 0, n);
    pass_.scratch_c = part_of(a.scratch3, 0, n);
    pass_.node_temperatures = a.node_pairs_a;
    pass_.second_node_values = a.node_pairs_b;
    ratio_tables_ = edge_spacing_ratios_of(rc_.ws, st_.space, 3);
}

element_writer_services part_end::make_writer_services() {
    element_writer_services s;
    // The functions take pass_, nodes_ and pramp_flag_ through this at the time of the call, so
    // they follow every refresh without being made again.
    s.write_vhg_records = [this](const region_bound_block& box, int32_t order, int32_t count, int32_t kind) {
        write_vhg_records(pass_, box, order, count, kind);
    };
    s.write_epb_records = [this](std::span<const int32_t> numbers, const region_bound_block& box, int32_t material,
                                 int32_t code) { write_epb_records(pass_, numbers, box, material, code); };
    s.write_face_load_records = [this](const region_bound_block& box, const transition_face_flags& flags) {
        write_face_load_records(pass_, box, flags, pramp_flag_);
    };
    s.remap_material_by_volume = [this](const element_corner_points& corners, int32_t i, int32_t j, int32_t k,
                                        int32_t flat, int32_t& material) {
        // The records are read at the first element that asks for them and kept for the rest of
        // this call, so a part without such an element never pays for the reading.
        if (!volume_remap_) {
            volume_remap_.emplace(rc_, lists(), coordinate_kind_of(st_.copy.part_coordinate_kind));
        }
        volume_remap_->apply(corners, i, j, k, flat, material);
    };
    s.find_ssf_surface_number = [this](const region_bound_block& box) { return find_ssf_surface_number(lists(), box); };
    s.intersect_line_with_paired_surfaces = [this](const std::array<float, 3>& point,
                                                   const std::array<float, 3>& direction, int32_t surface,
                                                   float length_scale) {
        return geometry::intersect_line_with_paired_surfaces({rc_.ws, rc_.io}, point, direction, surface,
                                                             length_scale);
    };
    s.collect_boundary_face_nodes = [this](const region_bound_block& box) {
        int32_t added = 0;
        (void)collect_boundary_face_nodes(rc_.ws, nodes_, box[0], box[1], box[2], box[3], box[4], box[5], added);
        return added;
    };
    return s;
}

// The kernels read the ratio tables as floats; the copy is taken again after
// every pass that writes the tables.
void part_end::copy_ratio_tables() {
    const std::size_t r = static_cast<std::size_t>(ratio_tables_.nri) * ratio_tables_.nrj * ratio_tables_.nrk;
    // The three sections are laid end to end at equal length r, and the fill with 0 covers the
    // tail of a section that holds fewer than r words.
    ratio_copy_.assign(3 * r, 0.0F);
    for (std::size_t d = 0; d < 3; ++d) {
        const real_words& section = ratio_tables_.sections[d];
        for (std::size_t n = 0; n < r && n < section.size(); ++n) ratio_copy_[d * r + n] = section[n];
    }
}

edge_ratio_arrays part_end::ratio_arrays() {
    // The section length comes from the copy but the counts nri, nrj and nrk from the tables, so
    // the two must match: after a refresh, copy_ratio_tables has to run before this is called.
    const std::size_t r = ratio_copy_.size() / 3;
    const std::span<const float> all(ratio_copy_);
    return edge_ratio_arrays{.i = all.subspan(0, r),
                             .j = all.subspan(r, r),
                             .k = all.subspan(2 * r, r),
                             .nri = ratio_tables_.nri,
                             .nrj = ratio_tables_.nrj,
                             .nrk = ratio_tables_.nrk};
}

void part_end::clear_scratch_arrays() {
    for (std::span<int32_t> a : {pass_.scratch_a, pass_.scratch_b, pass_.scratch_c}) {
        run::clear_words_sparing_zero_pages(a);
    }
}

void part_end::run_coordinate_passes(bool skip_expressions) {
    // The order of this function is fixed by what each step reads: boundary codes and deletions go
    // onto the nodes first, the mean size and the ratio copy must be ready before the
    // interpolation, and the surface passes work on the corner positions ahead of the lines
    // between them.
    region_list_context l = lists();
    if (rc_.ws.get_ws_array_length(run::ws_slot::index_attributes) > 0) {
        // Format 2 passes 1 here. number_part calls this again with 0 just before the super blocks
        // are written and with 1 afterwards.
        mark_partition_attributes(l, st_.sizes.attribute_sections, format_ == 2 ? 1 : 0);
    }
    set_node_boundary_codes(pass_);
    mark_deleted_nodes(nodes_.status, ni_, nj_, nk_, st_.space, attributes_, element_order());
    check_slave_interfaces(pass_);
    check_transition_interfaces(pass_);
    // The interpolation reads this value as its length scale h, so it must be set before
    // run_interpolation_iteration starts.
    pass_.mean_element_size =
        mean_element_size(nodes_, st_.space, attributes_, coordinate_kind_of(st_.copy.part_coordinate_kind));
    (void)load_edge_spacing_ratios(l, ratio_tables_);
    // The tables have just been rebuilt, and the kernels see the copy and not the tables.
    copy_ratio_tables();
    patch_regions_to_surfaces(pass_);
    project_part_to_surface_intersections(pass_);
    run_interpolation_iteration(skip_expressions);
}

// The mesh is built from lines to faces to interiors, since each stage interpolates between the
// results of the one before. Lines and faces go through one or two rounds; interiors, quadratic
// nodes and the last projections follow once.
void part_end::run_interpolation_iteration(bool skip_expressions) {
    const int32_t order = element_order();
    const float h = pass_.mean_element_size;
    // Each weight vector gets one word more than the longest direction has nodes: a part of 11 by
    // 5 by 21 gives m = 22 and 66 floats in all. The spans below point into weights_, so it must
    // not be resized until the function ends.
    const std::size_t m = static_cast<std::size_t>(std::max({ni_, nj_, nk_})) + 1;
    weights_.assign(3 * m, 0.0F);
    const std::span<float> w(weights_);
    const lin_weight_vectors weights{.wi = w.subspan(0, m), .wj = w.subspan(m, m), .wk = w.subspan(2 * m, m)};
    // The contexts keep the addresses of this object and of line_projectors when the caller
    // supplied no services of its own, so both must live as long as the loop.
    const lin_follow_up_projections surface_follow_up = lin_projections_of(pass_);
    const surface_projection_services line_projectors = edge_line_projectors_of(pass_);
    const lin_pass_context lin{.regions = lists(),
                               .io = rc_.io,
                               .attributes = attributes_,
                               .element_order = order,
                               .projections = services_.lin_projections != nullptr ? services_.lin_projections
                                                                                   : &surface_follow_up};
    const block_mesh_context block{
        .regions = lists(), .element_order = order, .thread_count = run::resolve_thread_count(rc_.thread_count)};
    const region_bound_block whole{1, 1, 1, ni_, nj_, nk_};
    // With a non-zero threshold the three whole-block passes are left out, while the region passes
    // and interpolate_faces_and_blocks still run. The value is taken once, so a later change of
    // the threshold does not alter the course halfway.
    const bool full_run = st_.lists.region_skip_threshold == 0;
    int32_t iteration = 1;
    for (;;) {
        // The stage number 1, 2 or 3 selects lines, faces or interiors; the same numbering goes to
        // the tf, relax and elliptic passes further down.
        interpolate_lin_regions(lin, nodes_, 1, weights, ratio_arrays(), h);
        // This context is built again in each round, so its density functions are taken from the
        // work space as it stands then.
        const edge_distribution_context edges{
            .lists = lists(),
            .io = rc_.io,
            .attributes = attributes_,
            .coordinate_kind = coordinate_kind_of(st_.copy.part_coordinate_kind),
            .element_order = order,
            .accuracy_level = services_.accuracy_level,
            .zero_tolerance = rc_.settings.zero_tolerance,
            .characteristic_length = h,
            .density_functions = distribution_functions_of(rc_.ws, std::numeric_limits<int32_t>::max()),
            .surfaces = services_.surfaces != nullptr ? services_.surfaces : &line_projectors};
        (void)distribute_edge_nodes(edges, nodes_, ratio_tables_);
        // The distribution may move work-space arrays and changes the ratio tables. The views are
        // renewed first, because the ratio copy is read through them.
        refresh();
        copy_ratio_tables();
        // The lin regions have placed their line nodes by now. In the second round the ones still
        // at status 0 are marked here, ahead of the block edge pass that would otherwise fill
        // them.
        if (iteration == 2) {
            (void)mark_spaced_edge_lines(lists(), attributes_, order, nodes_.status, ni_, nj_, nk_);
            (void)mark_region_interior_nodes(lists(), nodes_.status, ni_, nj_, nk_, region_list::linear_interpolation, 1);
        }
        if (full_run) interpolate_block_mesh(block, nodes_, block_pass::edges, weights, ratio_arrays());
        interpolate_faces_and_blocks(block, nodes_, weights);
        place_edges_on_surfaces(pass_, ratio_tables_);
        interpolate_lin_regions(lin, nodes_, 2, weights, ratio_arrays(), h);
        // The same protection for the faces of the lin regions, set after their own stage 2 and
        // before the block face pass.
        if (iteration == 2) {
            (void)mark_region_interior_nodes(lists(), nodes_.status, ni_, nj_, nk_, region_list::linear_interpolation, 2);
        }
        if (full_run) interpolate_block_mesh(block, nodes_, block_pass::faces, weights, ratio_arrays());
        project_edge_regions(pass_, whole, 0, projection_work_word_);
        tf_interpolate_regions(pass_, 2, iteration);
        relax_regions(pass_, 2, iteration);
        elliptic_relax_regions(pass_, 2, iteration);
        // The second round always ends here, so process_face_regions runs at most once.
        if (iteration != 1) break;
        iteration = 2;
        // A result of 0 means there is nothing to repeat and one round is enough; any other result
        // sends lines and faces through the loop again with the marks switched on.
        if (process_face_regions(pass_) == 0) break;
    }
    // The interiors lean on all faces, so they wait until the last round has settled those.
    interpolate_lin_regions(lin, nodes_, 3, weights, ratio_arrays(), h);
    if (full_run) interpolate_block_mesh(block, nodes_, block_pass::interiors, weights, ratio_arrays());
    tf_interpolate_regions(pass_, 3, 1);
    relax_regions(pass_, 3, 1);
    elliptic_relax_regions(pass_, 3, 1);
    // The quadratic nodes are placed from the finished linear mesh, and before the projections,
    // which then work on the complete set of nodes.
    place_quadratic_nodes(nodes_, order);
    project_edges_to_surface_pairs(pass_);
    project_face_regions(pass_, whole, projection_work_word_);
    // The interfaces are handled twice, with 0 before the coordinate expressions and 1 after them.
    // Both calls stay in place when a preview skips the expressions.
    write_master_interfaces(pass_, 0);
    if (!skip_expressions) evaluate_coordinate_expressions(pass_);
    write_master_interfaces(pass_, 1);
}

// Numbers the part's nodes by its output format or numbering rule; rule 0
// numbers box by box later. False when a write failed.
bool part_end::number_part(bool& super_blocks_numbered) {
    point_numbering pn = start_point_numbering(rc_, nodes_);
    const auto super_blocks = [this, &super_blocks_numbered] {
        // The writer must find the partition attributes in their state for 0, and the passes after
        // it expect the state for 1 set by run_coordinate_passes, so the second call runs even
        // when the writer failed.
        if (format_ == 2) mark_partition_attributes(lists(), st_.sizes.attribute_sections, 0);
        const int s = write_super_blocks(pass_);
        if (format_ == 2) mark_partition_attributes(lists(), st_.sizes.attribute_sections, 1);
        // write_box reads this flag: once it is set, no boundary lines are collected per box and
        // nb is not raised.
        super_blocks_numbered = true;
        return s == 0;
    };
    // The tests go from the special to the general. A quadratic part of format 24, for example,
    // fails this one, the next and the one for 35, and so ends up with the numbering rule.
    if (format_ == 39 || format_ == 36) return number_nodes_as_one_block(pn, services_.comments) == 0;
    if (cut_into_super_blocks()) return super_blocks();
    if (format_ == 35) {
        // Format 35 takes the super-block way if the part has super-block records, and otherwise
        // numbers sub-block by sub-block.
        if (st_.lists.head(region_list::super_blocks) != 0) return super_blocks();
        return number_nodes_by_sub_block(pn, lists(), services_.comments) == 0;
    }
    // A rule without a sweep succeeds with nothing done here; write_box numbers the nodes under
    // rule 0.
    if (!loop_order_of_rule(rule_).is_sweep) return true;
    // The whole part is numbered before its first solid is written, because write_solid_element
    // drops an element that has a node below 1.
    if (number_nodes_by_rule(pn, rule_, element_order(), missing_coordinate_flag_) != 0) return false;
    element_output_context out = output_context();
    return write_solid_elements_by_rule(out, writer_, rule_, part_properties_, element_order());
}

void part_end::keep_fluent_box_comment(const region_bound_block& box, int32_t material) {
    // The counter rises even when there is no function to save the text, so a comment's number
    // depends on the boxes alone.
    ++fluent_box_counter_;
    if (!services_.comments.save_comment) return;
    // Material 9 sets the first flag and 10 the second; the other two materials that lead here, 1
    // and 2, leave both at 0.
    const int32_t f1 = material == 9 ? 1 : 0;
    const int32_t f2 = material == 10 ? 1 : 0;
    // Nine fields of 8 columns: the first box, with bounds 1..11, 1..6 and 1..1 and material 9,
    // gives 1, 11, 6, 1, 1, 1, 1, 1, 0. The counts are nodes, hence the + 1.
    std::string text = format_integers({fluent_box_counter_, box[3] - box[0] + 1, box[4] - box[1] + 1,
                                        box[5] - box[2] + 1, box[0], box[1], box[2], f1, f2},
                                       8) +
                       "       1";
    // This pads a short text with blanks and cuts a long one, so that every comment has the same
    // length.
    text.resize(block_bounds_comment_length, ' ');
    services_.comments.save_comment(fluent_box_comment_kind, fluent_box_counter_, text);
}

bool part_end::write_element_boxes(bool super_blocks_numbered, int32_t& nb) {
    rewind_region_list(st_.lists, region_list::sub_blocks);
    for (;;) {
        // The threshold is set on each turn and not once before the loop, so the walk does not
        // depend on what the passes for the previous box left there.
        st_.lists.region_skip_threshold = 0;
        int32_t end = 1;
        // The preset end of 1 stops the walk if next_region leaves the flag alone. A refused walk
        // also returns true, so the boxes written so far still get their closing passes.
        if (next_region(lists(), region_list::sub_blocks, end) != region_list_status::ok || end != 0) return true;
        region_to_full_indices(st_.space);
        region_bound_block box{};
        // current_region holds the record read last from any list, and write_box walks other
        // lists. The bounds must therefore be copied out before it is called.
        std::copy_n(st_.space.current_region.begin(), region_bound_count, box.begin());
        const bool inside_part = box[0] >= 1 && box[1] >= 1 && box[2] >= 1 && box[0] <= box[3] &&
                                 box[1] <= box[4] && box[2] <= box[5] && box[3] <= ni_ && box[4] <= nj_ &&
                                 box[5] <= nk_;
        // A box with a bound below 1, beyond the part or in reversed order is skipped, and the
        // walk goes on with the next one.
        if (!inside_part) continue;
        if (!write_box(box, super_blocks_numbered, nb)) return false;
        // A pass inside write_box can end the run without reporting it in the return value, so
        // this is tested separately.
        if (rc_.io.run_ended) return false;
    }
}

bool part_end::write_box(const region_bound_block& box, bool super_blocks_numbered, int32_t& nb) {
    if (inside_deleted_region(lists(), box) == 1) return true;
    // A fresh copy for each box, so that properties found for one region do not carry over to the
    // next box.
    element_properties properties = part_properties_;
    lookup_region_properties(lists(), box, properties);
    const int32_t material = properties.material;
    if (format_ == 36 && is_one_of(material, {1, 2, 9, 10})) keep_fluent_box_comment(box, material);
    rc_.counts.highest_material = std::max(rc_.counts.highest_material, material);
    // Without a material the box gets no box record, no elements and no numbering here, yet this
    // counts as success.
    if (material <= 0) return true;
    const int32_t order = element_order();
    // This fills the node offsets that the transitions and the solid writer use, so it must come
    // before both.
    writer_.orientation = apply_element_orientation(lists(), rc_.io, box, order, writer_.offsets);
    for (int32_t k = box[2]; k <= box[5]; ++k) {
        for (int32_t j = box[1]; j <= box[4]; ++j) {
            for (int32_t i = box[0]; i <= box[3]; ++i) {
                // The markers have done their work once the coordinates are finished. They are
                // turned into ordinary interpolated nodes before number_box_nodes looks at the
                // statuses.
                int32_t& s = nodes_.status[nodes_.node_position(i, j, k)];
                if (s == node_status::interpolation_marker) s = node_status::interpolated;
            }
        }
    }
    transition_face_flags transitions{};
    // Under any other rule the transition flags stay 0, because number_part has already numbered
    // the nodes and written the solids.
    if (rule_ == 0) {
        generate_box_transitions(pass_, box, writer_.offsets, transitions, transition_counts_);
        // Linear format 24 is left out since the super blocks numbered it, while quadratic format
        // 24 is numbered here. Format 35 is left out at either order, as number_part handles it in
        // full.
        if (!is_block_structured_format(format_) || (!linear() && is_super_block_output_format(format_))) {
            point_numbering pn = start_point_numbering(rc_, nodes_);
            if (number_box_nodes(pn, box, order, missing_coordinate_flag_) != 0) return false;
        }
    }
    // The old length is where the new record starts. Growing the slot can move arrays, so the
    // views are renewed before anything else uses them, and the slot's own span is taken after
    // that.
    const int32_t length = rc_.ws.get_ws_array_length(run::ws_slot::element_boxes);
    if (!rc_.ws.resize_ws_array(run::ws_slot::element_boxes, int64_t{length} + element_box_record_words)) return false;
    refresh();
    std::span<int32_t> boxes = rc_.ws.array(run::ws_slot::element_boxes);
    pack_box_record(boxes.subspan(static_cast<std::size_t>(length)).first<element_box_record_words>(), part_number_,
                    box[0], box[1], box[2], box[3], box[4], box[5], flat_direction_of(box) != 0 ? 2 : 1);
    // Set for each box just before its elements, so the first one written carries the 64 in its
    // face flags.
    writer_.block_start_flag = 1;
    element_output_context out = output_context();
    if (flat_direction_of(box) != 0) {
        const shell_box_request request{.box = box,
                                        .properties = properties,
                                        .transitions = transitions,
                                        .mean_element_size = pass_.mean_element_size,
                                        .super_blocks_numbered = super_blocks_numbered};
        // A flat box is finished by the shell writer, which also receives nb; nothing below this
        // point runs for it.
        return write_flat_box_shells(out, writer_, request, nb);
    }
    // The count passed is the one from before this box's solids, so the call has to stay ahead of
    // write_box_solid_elements.
    write_vhg_records(pass_, box, order, rc_.counts.brick_count, 3);
    // Solids are written here under rule 0 alone; a sweep rule wrote them in number_part. Linear
    // parts of the super-block formats are left out because the super-block writer carries their
    // cells.
    if (rule_ == 0 && (order == 2 || !is_super_block_output_format(format_))) {
        if (!write_box_solid_elements(out, writer_, box, transitions, material, order)) return false;
    }
    if (order == 1) {
        // scratch_a holds the element numbers that write_solid_element noted at the base nodes, so
        // these records must follow the solids.
        write_epb_records(pass_, pass_.scratch_a, box, material, 0);
        write_mdep_records(pass_, box, material);
    }
    if (!super_blocks_numbered) nb += writer_services_.collect_boundary_face_nodes(box);
    if (order == 1) write_face_load_records(pass_, box, transitions, pramp_flag_);
    return true;
}

void part_end::run_closing_passes() {
    const bool first_output = copy_ == 0;
    const bool lin = linear();
    const int32_t transition_node_count = transition_counts_[2];
    if (rc_.settings.global_temperature_given != 0) {
        // The fill covers the nodes of the whole part, so it has to come before
        // set_region_temperatures; the other way round it would wipe out the values of the
        // regions.
        fill_part_temperatures(pass_.node_temperatures, rc_.ws.array(run::ws_slot::part_values), part_number_,
                               static_cast<int32_t>(std::min<int64_t>(node_count(), INT32_MAX)));
        set_region_temperatures(pass_);
    }
    write_temperature_records(pass_);
    write_csf_records(pass_);
    // With an unchanged mesh the coordinate passes were skipped, and with them their two calls for
    // the master interfaces, which are made up for here. Repeated copies do not need them.
    if (first_output && st_.mesh_stale_flag == 0) {
        write_master_interfaces(pass_, 0);
        write_master_interfaces(pass_, 1);
    }
    if (transition_counts_[0] > 0) {
        transition_epb_records(pass_, transition_counts_[0]);
        transition_mdep_records(pass_, transition_counts_[0]);
    }
    if (transition_counts_[1] > 0) transition_face_load_records(pass_, transition_counts_[1], transition_node_count);
    if (transition_node_count > 0) transition_nodal_load_records(pass_, transition_node_count);
    // Like the other steps tied to first_output, this is done once per part and not again for its
    // copies.
    if (first_output) record_part_vertex_nodes(rc_.ws, nodes_.status, ni_, nj_, nk_, st_.space, part_number_);
    if (lin) write_npb_records(pass_, transition_node_count);
    write_sc_records(pass_);
    if (lin) {
        write_nodal_load_records(pass_);
        transition_node_boundary_codes(pass_, transition_node_count);
        distribute_edge_forces(pass_);
    }
    if (rc_.state.get_state_word(run::state_word::tepro_used) == 1) apply_tepro_regions(pass_, transition_node_count);
    apply_fvv_regions(pass_, transition_node_count);
    if (lin) {
        write_joint_records(pass_);
        write_ndl_records(pass_);
    }
    write_por_records(pass_);
    write_setsor_records(pass_);
    if (lin) write_beam_records(pass_);
    record_face_projections(pass_);
    write_point_mass_records(pass_, transition_node_count);
    if (first_output) apply_sd_regions(pass_);
    // The flag is raised by the numbering of the nodes. Testing for the first output keeps the
    // message from coming again with every copy.
    if (first_output && missing_coordinate_flag_ != 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%4d", static_cast<int>(part_number_));
        run::write_message(rc_.io, std::string(" warning - part ") + number +
                                       " missing elements due to unassigned coordinates");
    }
}

void part_end::run(int32_t& nb, std::array<int32_t, 3>& results) {
    rule_ = rc_.state.get_state_word(run::state_word::numbering_rule);
    format_ = rc_.state.get_state_word(run::state_word::output_format);
    // The transition units hold the current part's records only.
    rewind_transition_units(rc_.io);
    transition_counts_ = {0, 0, 0};
    // The results are cleared at once, so each early return below hands back zeros; the real
    // counts are stored after the closing passes.
    results = transition_counts_;
    part_number_ = rc_.state.get_state_word(run::state_word::parts_started);
    pramp_flag_ = rc_.state.get_state_word(run::state_word::pramp_used);
    part_properties_ = element_properties{.material = st_.options.part_material_number,
                                          .third = st_.options.default_tn_value,
                                          .thickness = st_.options.part_thickness};

    // Nothing to do for a part whose arrays are not laid out.
    const auto holds_part = [this](std::size_t size) { return static_cast<int64_t>(size) >= node_count(); };
    // All five arrays must hold a word for every node, because the passes index them up to
    // node_count without further tests.
    if (node_count() <= 0 || !holds_part(nodes_.x.size()) || !holds_part(nodes_.y.size()) ||
        !holds_part(nodes_.z.size()) || !holds_part(nodes_.status.size()) || !holds_part(nodes_.boundary.size())) {
        return;
    }
    if (copy_ != 0) {
        // Positive statuses are node numbers of the earlier output. Putting them back to
        // interpolated lets this copy be numbered afresh, while zero and negative statuses keep
        // their meaning.
        for (int32_t& s : nodes_.status) {
            if (s > 0) s = node_status::interpolated;
        }
    } else if (st_.mesh_stale_flag == 0) {
        // The coordinates are still valid, so only the boundary codes are formed again.
        set_node_boundary_codes(pass_);
        missing_coordinate_flag_ = 0;
    } else {
        run_coordinate_passes();
        missing_coordinate_flag_ = 0;
    }
    // run_coordinate_passes sets the mean size itself; the two branches that skip it need the
    // value here, since the shell writer uses it.
    if (copy_ != 0 || st_.mesh_stale_flag == 0) {
        pass_.mean_element_size =
            mean_element_size(nodes_, st_.space, attributes_, coordinate_kind_of(st_.copy.part_coordinate_kind));
    }
    // The coordinate passes may have used the scratch arrays. They are cleared before the first
    // element is written, so that a 0 again means no element at that node.
    clear_scratch_arrays();

    bool super_blocks_numbered = false;
    // A part without a material of its own is not numbered as a whole, but its boxes are still
    // walked, because a region can give them a material.
    if (st_.options.part_material_number > 0 && !number_part(super_blocks_numbered)) return;
    if (rc_.io.run_ended) return;
    if (!write_element_boxes(super_blocks_numbered, nb)) return;
    run_closing_passes();
    results = transition_counts_;
}

}  // namespace

finish_part_arrays current_copy_arrays(run::work_space& ws, part_phase_state& st) {
    const part_size_words& s = st.sizes;
    const int64_t p = s.part_node_count;
    const int64_t r = s.reduced_node_count;
    const int64_t l = s.line_work_length;
    const std::span<int32_t> scratch = copy_scratch_words(st);
    // The scratch words are shared out in three equal arrays, and a remainder of one or two words
    // stays unused: 3001 words give three arrays of 1000.
    const int64_t q = static_cast<int64_t>(scratch.size()) / 3;
    const std::span<int32_t> pairs = ws.array(run::ws_slot::node_value_pairs);
    const std::span<int32_t> lines = ws.array(run::ws_slot::line_work);
    const std::span<int32_t> reduced = ws.array(run::ws_slot::edge_ratios);
    // Each piece is cut through part_of, so a slot that is too short yields an empty span for the
    // piece that does not fit: with p words of pairs, node_pairs_a is whole and node_pairs_b
    // empty.
    return finish_part_arrays{
        .x = ws.array(run::ws_slot::part_x),
        .y = ws.array(run::ws_slot::part_y),
        .z = ws.array(run::ws_slot::part_z),
        .scratch1 = part_of(scratch, 0, q),
        .scratch2 = part_of(scratch, q, q),
        .scratch3 = part_of(scratch, 2 * q, q),
        .node_pairs_a = part_of(pairs, 0, p),
        .node_pairs_b = part_of(pairs, p, p),
        .status = ws.array(run::ws_slot::part_status),
        .boundary = ws.array(run::ws_slot::part_boundary),
        .line_work = {part_of(lines, 0, l), part_of(lines, l, l), part_of(lines, 2 * l, l), part_of(lines, 3 * l, l)},
        .reduced_nodes = {part_of(reduced, 0, r), part_of(reduced, r, r), part_of(reduced, 2 * r, r)},
    };
}

void part_end::preview_coordinates(preview_expressions expressions) {
    format_ = rc_.state.get_state_word(run::state_word::output_format);
    part_number_ = rc_.state.get_state_word(run::state_word::parts_started);
    const auto holds_part = [this](std::size_t size) { return static_cast<int64_t>(size) >= node_count(); };
    // The same condition as in run: a part whose arrays are not laid out is left untouched.
    if (node_count() <= 0 || !holds_part(nodes_.x.size()) || !holds_part(nodes_.y.size()) ||
        !holds_part(nodes_.z.size()) || !holds_part(nodes_.status.size()) || !holds_part(nodes_.boundary.size())) {
        return;
    }
    run_coordinate_passes(expressions == preview_expressions::skip);
}

void preview_part_coordinates(run::run_context& rc, part_phase_state& st, preview_expressions expressions) {
    // part_end keeps references to both objects, so they are declared before it and outlive it.
    // The counters are thrown away, as a preview writes no elements.
    element_run_counters counters;
    const end_of_part_services services;
    part_end end(rc, st, 0, services, counters);
    end.preview_coordinates(expressions);
}

void finish_part(run::run_context& rc, part_phase_state& st, int32_t copy, int32_t& nb,
                 std::array<int32_t, 3>& results, const end_of_part_services& services) {
    element_run_counters local_counters;
    // The local counters start at 0 in each call, so a total over several parts builds up only
    // when the caller passes counters of its own.
    element_run_counters& counters = services.element_counters != nullptr ? *services.element_counters : local_counters;
    // Block bounds go to the run's saved comments unless the caller keeps them.
    end_of_part_services effective = services;
    if (!effective.comments.save_comment) {
        effective.comments.save_comment = [&rc](int32_t kind, int32_t number, std::string_view text) {
            run::save_comment(rc.io, rc.comments, kind, number, text);
        };
    }
    if (effective.comments.block_comment_number == nullptr) {
        effective.comments.block_comment_number = &rc.comments.block_comment_number;
    }
    part_end end(rc, st, copy, effective, counters);
    end.run(nb, results);
}

void pack_box_record(std::span<int32_t, element_box_record_words> record, int32_t part, int32_t i1, int32_t j1,
                     int32_t k1, int32_t i2, int32_t j2, int32_t k2, int32_t kind) {
    const std::array<int32_t, element_box_record_words> words{part, i1, j1, k1, i2, j2, k2, kind};
    std::copy(words.begin(), words.end(), record.begin());
}

void fill_part_temperatures(std::span<int32_t> temperatures, std::span<const int32_t> part_extents, int32_t part,
                            int32_t n) {
    // The word sits at offset 6 of the part's record: part 1 reads word 6, and part 3 word 6 after
    // two whole records. The 64-bit product cannot overflow for a large part number.
    const int64_t word = int64_t{run::part_value_words} * (int64_t{part} - 1) + 6;
    // An unknown part, or a table that does not reach the word, leaves the temperatures as they
    // are.
    if (part < 1 || word >= static_cast<int64_t>(part_extents.size())) return;
    const int32_t t = part_extents[static_cast<std::size_t>(word)];
    // A negative n counts as 0, and a span shorter than n is filled to its end and no further.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), temperatures.size());
    std::fill_n(temperatures.begin(), count, t);
}

void write_copy_sets(run::run_context&, part_phase_state&, int32_t) {}

void write_line_beams(run::run_context&, part_phase_state&) {}

}  // namespace hf::part
