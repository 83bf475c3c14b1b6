// The x, y, z, t1, t2, t3 and pramp records of region list 18 at the end of a
// part. The node formulas run on 32-bit reals: the seven arrays are copied
// into reals once for the whole list and written back after its last record.
#include "part/records/coordinate_expressions.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "expr/node_expression_evaluator.h"
#include "part/index_space/region_readers.h"
#include "part/node_arrays/live_tests.h"
#include "part/records/region_programs.h"
#include "run/utilities/word_arrays.h"

namespace hf::part {
namespace {

// Tests the reduced box with the live test of its shape.
bool region_is_live(const live_test_context& ctx, const region_bound_block& r) {
    // A direction whose two bounds agree is collapsed. The tests go from point to edges, faces and
    // block, and each relies on the earlier ones having failed. Bounds {2, 1, 3, 2, 5, 3} collapse
    // i and k, so the j edge from 1 to 5 at i = 2, k = 3 is tested.
    const bool fi = r[0] == r[3], fj = r[1] == r[4], fk = r[2] == r[5];
    if (fi && fj && fk) return node_is_live(ctx, r[0], r[1], r[2]) == 1;
    if (fj && fk) return i_edge_is_live(ctx, r[0], r[3], r[1], r[2]) == 1;
    if (fi && fk) return j_edge_is_live(ctx, r[0], r[1], r[4], r[2]) == 1;
    if (fi && fj) return k_edge_is_live(ctx, r[0], r[1], r[2], r[5]) == 1;
    if (fi) return i_face_is_live(ctx, r[0], r[1], r[2], r[4], r[5]) == 1;
    if (fj) return j_face_is_live(ctx, r[1], r[0], r[2], r[3], r[5]) == 1;
    if (fk) return k_face_is_live(ctx, r[2], r[0], r[1], r[3], r[4]) == 1;
    return block_is_live(ctx, r[0], r[1], r[2], r[3], r[4], r[5]) == 1;
}

// Holds a float copy of an integer word array together with the span it came from. If the span is
// shorter than n, the surplus values start at zero and are not written back.
struct real_copy {
    std::span<int32_t> words;
    std::vector<float> values;

    explicit real_copy(std::span<int32_t> w, std::size_t n) : words(w), values(n, 0.0f) {
        for (std::size_t at = 0; at < n && at < w.size(); ++at) values[at] = std::bit_cast<float>(w[at]);
    }
    void write_back() const {
        for (std::size_t at = 0; at < values.size() && at < words.size(); ++at) {
            words[at] = std::bit_cast<int32_t>(values[at]);
        }
    }
};

}  // namespace

void evaluate_coordinate_expressions(const coordinate_expression_pass& pass) {
    // The clearing comes before the early returns, so a part without expressions still ends with
    // zero t1, t2 and t3. Without a pramp command the pramp words are left alone.
    for (std::span<int32_t> a : {pass.t1, pass.t2, pass.t3}) run::clear_words_sparing_zero_pages(a);
    if (pass.pramp_given) run::clear_words_sparing_zero_pages(pass.pramp);
    region_list_context lists = pass.lists;
    if (lists.lists.head(region_list::coordinate_expressions) == 0) return;
    const part_node_arrays& nodes = pass.nodes;
    // Widening ni first makes the whole product 64-bit, so a large grid does not overflow.
    const auto n = static_cast<std::size_t>(int64_t{nodes.ni} * nodes.nj * nodes.nk);
    if (nodes.status.size() < n) return;
    // All records work on these same copies, which is how a formula sees the results of the
    // records before it; the word arrays stay unchanged until the walk ends.
    real_copy x(nodes.x.words(), n), y(nodes.y.words(), n), z(nodes.z.words(), n);
    real_copy t1(pass.t1, n), t2(pass.t2, n), t3(pass.t3, n), pramp(pass.pramp, n);
    expr::part_node_arrays grid{.x = x.values, .y = y.values, .z = z.values, .t1 = t1.values, .t2 = t2.values,
                                .t3 = t3.values, .pramp = pramp.values, .status = nodes.status,
                                .ni = nodes.ni, .nj = nodes.nj, .nk = nodes.nk};
    const live_test_context live{nodes.status, nodes.ni, nodes.nj, nodes.nk, lists.space};
    walk_region_list(lists, region_list::coordinate_expressions, [&] {
        auto& cr = lists.space.current_region;
        for (std::size_t d = 0; d < 3; ++d) {
            if (cr[d] > cr[d + 3]) std::swap(cr[d], cr[d + 3]);
        }
        // The reduced box is copied because region_to_full_indices rewrites current_region in
        // place: liveness is tested on the reduced indices, the formula runs over the full ones.
        region_bound_block reduced{};
        std::copy_n(cr.begin(), reduced.size(), reduced.begin());
        const int32_t target = cr[6];
        region_program program;
        // Returning true carries on with the next record, so an unknown target or unreadable
        // program skips just this one. The check also keeps target - 1 within 0..6 for the cast
        // below.
        if (target < 1 || target > 7 || !read_region_program(lists.ws, cr[7], cr[8], program)) return true;
        if (!region_is_live(live, reduced)) return true;
        region_to_full_indices(lists.space);
        const expr::index_region box{cr[0], cr[1], cr[2], cr[3], cr[4], cr[5]};
        (void)expr::evaluate_node_expressions(pass.rc.io, pass.expressions, static_cast<expr::node_target>(target - 1),
                                              grid, box, program.view(), pass.element_order);
        return true;
    });
    for (const real_copy* c : {&x, &y, &z, &t1, &t2, &t3, &pramp}) c->write_back();
}

void for_each_coordinate_expression(region_list_context lists,
                                    const std::function<void(const expr::coordinate_expression_entry&)>& visit) {
    if (lists.lists.head(region_list::coordinate_expressions) == 0) return;
    const auto saved = lists.space.current_region;
    walk_region_list(lists, region_list::coordinate_expressions, [&] {
        auto& cr = lists.space.current_region;
        for (std::size_t d = 0; d < 3; ++d) {
            if (cr[d] > cr[d + 3]) std::swap(cr[d], cr[d + 3]);
        }
        region_program program;
        if (!read_region_program(lists.ws, cr[7], cr[8], program)) return true;
        // The code is passed on unchecked; unlike the evaluation above, targets outside 1..7 reach
        // visit as well.
        const int32_t code = cr[6];
        region_to_full_indices(lists.space);
        // The program is local to this step, so visit should finish with its view before
        // returning.
        visit({.bounds = {cr[0], cr[1], cr[2], cr[3], cr[4], cr[5]}, .coordinate_code = code,
               .program = program.view()});
        return true;
    });
    lists.space.current_region = saved;
}

}  // namespace hf::part
