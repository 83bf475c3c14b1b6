// Transition node expressions: the walk of the coordinate-expression records
// over one transition face, and the evaluation of a formula at a face node.
// Every operation is computed by expression_functions, as in the node
// evaluator; what differs is where the values come from, the fractional
// index values, the random arguments (stored, never seeding) and the message.
#include "expr/transition_expressions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "expr/expression_functions.h"
#include "expr/node_expression.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::expr {

namespace {

constexpr int max_transition_error_messages = 10;

std::span<float> target_array(transition_face_arrays& face, node_target target) {
    switch (target) {
    case node_target::x: return face.x;
    case node_target::y: return face.y;
    case node_target::z: return face.z;
    case node_target::t1: return face.t1;
    case node_target::t2: return face.t2;
    case node_target::t3: return face.t3;
    case node_target::pramp: break;
    }
    return {};
}

float entry_of(std::span<const float> values, std::size_t index) {
    return index < values.size() ? values[index] : 0.0f;
}

// An index value right-aligned in 6 columns with one decimal; '*' when it
// does not fit.
std::string format_index_value(float value) {
    std::array<char, 32> text{};
    const int n = std::snprintf(text.data(), text.size(), "%6.1f", static_cast<double>(value));
    if (n < 0 || n > 6) return std::string(6, '*');
    return std::string(text.data(), static_cast<std::size_t>(n));
}

// The value of an index as the formulas see it.
float formula_index(float value, int32_t element_order) {
    if (element_order <= 1) return value;
    return (value + 1.0f) / static_cast<float>(element_order);
}

bool inside(const index_region& c, int64_t i, int64_t j, int64_t k) {
    return c.i1 <= i && i <= c.i2 && c.j1 <= j && j <= c.j2 && c.k1 <= k && k <= c.k2;
}

// The number of lattice values from lo to hi with the stride (at least 1).
int64_t lattice_count(int32_t lo, int32_t hi, int32_t stride) {
    return (int64_t{hi} - lo + stride) / stride;
}

bool face_arrays_hold(const transition_face_arrays& face) {
    if (face.n1 < 1 || face.n2 < 1) return false;
    const auto total = static_cast<std::size_t>(static_cast<int64_t>(face.n1) * face.n2);
    for (const std::span<float>* a : {&face.x, &face.y, &face.z, &face.t1, &face.t2, &face.t3}) {
        if (a->size() < total) return false;
    }
    return true;
}

// One running direction of a flat face: position m (from 1) of n has the
// whole index lo + (m - 1) div r and the index value lo plus m - 1 steps of
// the 32-bit real 1/r, added one at a time.
struct running_direction {
    int32_t lo = 0;
    int32_t r = 1;       // positions per index step
    float step = 0.0f;   // 1/r; 0 when the direction does not run
};

running_direction running_direction_of(int32_t lo, int32_t hi, int32_t n) {
    running_direction d;
    d.lo = lo;
    if (hi <= lo) return d;
    d.r = static_cast<int32_t>(std::max<int64_t>((int64_t{n} - 1) / (int64_t{hi} - lo), 1));
    d.step = 1.0f / static_cast<float>(d.r);
    return d;
}

int64_t whole_index(const running_direction& d, int32_t m) {
    return d.step == 0.0f ? d.lo : int64_t{d.lo} + (m - 1) / d.r;
}

}  // namespace

void evaluate_transition_node(run::command_io& io, expression_state& st, bool first_node, int32_t m1, int32_t m2,
                              float i, float j, float k, node_target target, transition_face_arrays& face,
                              const node_program_view& program, int32_t element_order, int& error_count) {
    if (m1 < 1 || m1 > face.n1 || m2 < 1 || m2 > face.n2) return;
    const auto index = static_cast<std::size_t>((m1 - 1) + static_cast<int64_t>(m2 - 1) * face.n1);
    std::span<float> out = target_array(face, target);
    if (index >= out.size()) return;
    node_formula_point p;
    p.x = entry_of(face.x, index);
    p.y = entry_of(face.y, index);
    p.z = entry_of(face.z, index);
    p.t1 = entry_of(face.t1, index);
    p.t2 = entry_of(face.t2, index);
    p.t3 = entry_of(face.t3, index);
    p.i = formula_index(i, element_order);
    p.j = formula_index(j, element_order);
    p.k = formula_index(k, element_order);
    float result = 0.0f;
    // The face nodes carry no pramp value: pramp reads 0.
    const domain_error e = run_node_formula(st.random, program, p, power_rule::whole_exponent_by_steps,
                                            first_node ? random_arguments::store_unseeded : random_arguments::ignore,
                                            result);
    if (e == domain_error::none) {
        out[index] = result;
        return;
    }
    if (++error_count <= max_transition_error_messages) {
        run::write_message(io, std::string(node_error_message(e)) + format_index_value(i) + ",j=" +
                                   format_index_value(j) + ",k=" + format_index_value(k));
    }
}

int evaluate_transition_region(run::command_io& io, expression_state& st, node_target target,
                               transition_face_arrays& face, const index_region& face_box,
                               const index_region& clipped_box, const index_strides& strides,
                               const node_program_view& program, int32_t element_order) {
    int errors = 0;
    if (!face_arrays_hold(face) || target_array(face, target).empty()) return 0;
    int evaluated = 0;
    const auto evaluate = [&](int32_t m1, int32_t m2, float i, float j, float k) {
        ++evaluated;
        evaluate_transition_node(io, st, evaluated == 1, m1, m2, i, j, k, target, face, program, element_order,
                                 errors);
    };
    const int32_t si = std::max(strides.si, 1);
    const int32_t sj = std::max(strides.sj, 1);
    const int32_t sk = std::max(strides.sk, 1);
    const index_region& f = face_box;
    if (si > 1 || sj > 1 || sk > 1) {
        // A lattice: one face position after another, i fastest, m1 before m2.
        const int64_t ni = lattice_count(f.i1, f.i2, si);
        const int64_t nj = lattice_count(f.j1, f.j2, sj);
        const int64_t nk = lattice_count(f.k1, f.k2, sk);
        int32_t m1 = 1;
        int32_t m2 = 1;
        for (int64_t kk = 0; kk < nk && m2 <= face.n2; ++kk) {
            const int64_t k = f.k1 + kk * sk;
            for (int64_t jj = 0; jj < nj && m2 <= face.n2; ++jj) {
                const int64_t j = f.j1 + jj * sj;
                for (int64_t ii = 0; ii < ni && m2 <= face.n2; ++ii) {
                    const int64_t i = f.i1 + ii * si;
                    if (inside(clipped_box, i, j, k)) {
                        evaluate(m1, m2, static_cast<float>(i), static_cast<float>(j), static_cast<float>(k));
                    }
                    if (++m1 > face.n1) {
                        m1 = 1;
                        ++m2;
                    }
                }
            }
        }
    } else {
        // Flat in its first direction of equal bounds, k when none is; the
        // other two run along m1 (the earlier) and m2.
        const int flat = f.i1 == f.i2 ? 0 : (f.j1 == f.j2 ? 1 : 2);
        const std::array<int32_t, 3> low = {f.i1, f.j1, f.k1};
        const std::array<int32_t, 3> high = {f.i2, f.j2, f.k2};
        const int along_m1 = flat == 0 ? 1 : 0;
        const int along_m2 = flat == 2 ? 1 : 2;
        const running_direction d1 = running_direction_of(low[static_cast<std::size_t>(along_m1)],
                                                          high[static_cast<std::size_t>(along_m1)], face.n1);
        const running_direction d2 = running_direction_of(low[static_cast<std::size_t>(along_m2)],
                                                          high[static_cast<std::size_t>(along_m2)], face.n2);
        std::array<int64_t, 3> whole{};
        std::array<float, 3> value{};
        whole[static_cast<std::size_t>(flat)] = low[static_cast<std::size_t>(flat)];
        value[static_cast<std::size_t>(flat)] = static_cast<float>(low[static_cast<std::size_t>(flat)]);
        float v2 = static_cast<float>(d2.lo);
        for (int32_t m2 = 1; m2 <= face.n2; ++m2) {
            if (m2 > 1) v2 += d2.step;
            whole[static_cast<std::size_t>(along_m2)] = whole_index(d2, m2);
            value[static_cast<std::size_t>(along_m2)] = v2;
            float v1 = static_cast<float>(d1.lo);
            for (int32_t m1 = 1; m1 <= face.n1; ++m1) {
                if (m1 > 1) v1 += d1.step;
                whole[static_cast<std::size_t>(along_m1)] = whole_index(d1, m1);
                value[static_cast<std::size_t>(along_m1)] = v1;
                if (inside(clipped_box, whole[0], whole[1], whole[2])) evaluate(m1, m2, value[0], value[1], value[2]);
            }
        }
    }
    if (errors > max_transition_error_messages) {
        run::write_message(io, " warning - there were " + run::format_integer(errors, 8) + " edit expression errors");
    }
    return errors;
}

void evaluate_transition_expressions(run::command_io& io, expression_state& st, transition_face_arrays& face,
                                     const index_region& face_box, const index_strides& strides,
                                     const coordinate_expression_walk& records, int32_t element_order) {
    if (!face_arrays_hold(face)) return;
    const auto total = static_cast<std::size_t>(static_cast<int64_t>(face.n1) * face.n2);
    std::fill_n(face.t1.begin(), total, 0.0f);
    std::fill_n(face.t2.begin(), total, 0.0f);
    std::fill_n(face.t3.begin(), total, 0.0f);
    if (!records) return;
    records([&](const coordinate_expression_entry& record) {
        constexpr std::array<node_target, 6> targets = {node_target::x,  node_target::y,  node_target::z,
                                                        node_target::t1, node_target::t2, node_target::t3};
        if (record.coordinate_code < 1 || record.coordinate_code > static_cast<int32_t>(targets.size())) return;
        const index_region& r = record.bounds;
        const index_region& f = face_box;
        const index_region c{std::max(r.i1, f.i1), std::max(r.j1, f.j1), std::max(r.k1, f.k1),
                             std::min(r.i2, f.i2), std::min(r.j2, f.j2), std::min(r.k2, f.k2)};
        if (c.i1 > c.i2 || c.j1 > c.j2 || c.k1 > c.k2) return;
        (void)evaluate_transition_region(io, st, targets[static_cast<std::size_t>(record.coordinate_code - 1)], face,
                                         face_box, c, strides, record.program, element_order);
    });
}

}  // namespace hf::expr
