// Coordinate transformation sequences: reads the three-point and the chain
// forms of a transformation into the caller's numbered entries and holds the
// matrix operations of the chain (rotations, reflections, scaling, local
// systems, inverse and repetition). The factors of each operation are 32-bit
// reals, as typed; the chain composes them in double and stores the entry
// rounded to 32 bits, so that steps that undo each other (scal 1e20 then
// scal 1e-20) leave what they found, not a product that overflowed.
#include "part/transformations/coordinate_transformations.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/utilities/numeric_geometry.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::part {
namespace {

using run::dot;

using vec3 = std::array<float, 3>;
using matrix_span = std::span<float, 9>;
using translation_span = std::span<float, 3>;

constexpr std::string_view first_prompt = " coordinate transformation or ; :";
constexpr std::string_view next_prompt = " next coordinate transformation:";
constexpr std::string_view zero_axis_message = " error - local axis has zero length";
constexpr float degenerate_length = 1.0e-12f;

// R(i,j), i and j from 1, column by column.
float& at(matrix_span r, int i, int j) { return r[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; }
float get(std::span<const float, 9> r, int i, int j) {
    return r[static_cast<std::size_t>((i - 1) + 3 * (j - 1))];
}

void set_identity(matrix_span r, translation_span t) {
    for (int k = 0; k < 9; ++k) r[static_cast<std::size_t>(k)] = (k % 4 == 0) ? 1.0f : 0.0f;
    for (float& w : t) w = 0.0f;
}

vec3 difference(const vec3& a, const vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Word (i, j) of a 3 by 3 matrix stored column by column, i and j from 1.
template <typename real>
double matrix_word(const std::array<real, 9>& a, int i, int j) {
    return static_cast<double>(a[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]);
}

// The transformation being composed, in double: R column by column, as an
// entry stores it, and T.
struct chain_transformation {
    std::array<double, 9> r{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 3> t{};

    double& at(int i, int j) { return r[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; }

    // r <- r a, a a 3 by 3 matrix in the storage of r.
    template <typename real>
    void multiply_right(const std::array<real, 9>& a) {
        const std::array<double, 9> old = r;
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                at(i, j) = matrix_word(old, i, 1) * matrix_word(a, 1, j) +
                           matrix_word(old, i, 2) * matrix_word(a, 2, j) +
                           matrix_word(old, i, 3) * matrix_word(a, 3, j);
            }
        }
    }
    // t <- t a (t as a row).
    template <typename real>
    void multiply_row(const std::array<real, 9>& a) {
        const std::array<double, 3> old = t;
        for (int j = 1; j <= 3; ++j) {
            t[static_cast<std::size_t>(j - 1)] =
                old[0] * matrix_word(a, 1, j) + old[1] * matrix_word(a, 2, j) + old[2] * matrix_word(a, 3, j);
        }
    }
};

chain_transformation chain_of_entry(std::span<const float> r, std::span<const float> t, int k) {
    chain_transformation c;
    for (std::size_t w = 0; w < 9; ++w) c.r[w] = r[static_cast<std::size_t>(9 * (k - 1)) + w];
    for (std::size_t w = 0; w < 3; ++w) c.t[w] = t[static_cast<std::size_t>(3 * (k - 1)) + w];
    return c;
}

// The entry rounded to 32 bits; false when a word lies beyond the range of
// 32-bit reals (the entry then holds infinities), with that word in beyond.
bool store_chain(const chain_transformation& c, matrix_span rn, translation_span tn, double& beyond) {
    bool finite = true;
    const auto store = [&](double v, float& word) {
        word = static_cast<float>(v);
        if (!std::isfinite(word) && finite) {
            finite = false;
            beyond = v;
        }
    };
    for (std::size_t w = 0; w < 9; ++w) store(c.r[w], rn[w]);
    for (std::size_t w = 0; w < 3; ++w) store(c.t[w], tn[w]);
    return finite;
}

// The turn of rotate_transformation_about_axis, with the cosine and sine of
// the 32-bit angle, on any real.
template <typename real>
void turn_about_axis(real& r11, real& r12, real& r21, real& r22, real& r31, real& r32, real& t1, real& t2,
                     float c, float s, bool negative_sense) {
    const auto turn = [&](real& a, real& b) {
        const real old_a = a;
        const real old_b = b;
        const real cr = c;
        const real sr = s;
        if (!negative_sense) {
            a = cr * old_a - sr * old_b;
            b = sr * old_a + cr * old_b;
        } else {
            a = cr * old_a + sr * old_b;
            b = -sr * old_a + cr * old_b;
        }
    };
    turn(r11, r12);
    turn(r21, r22);
    turn(r31, r32);
    turn(t1, t2);
}

// The coordinates an axis turns: rz turns (1, 2), rx turns (2, 3), ry turns
// (1, 3) the other way.
struct axis_turn {
    int first, second;
    bool negative_sense;
};
axis_turn turn_of_axis(int axis) {
    return {axis == 3 ? 1 : axis == 1 ? 2 : 1, axis == 3 ? 2 : 3, axis == 2};
}

// The orthonormal axes of the local system of three points: e1 along
// p1 -> p2, e2 in the plane towards p3, e3 = e1 x e2. False when a squared
// length is not above 0.
bool local_axes(const vec3& p1, const vec3& p2, const vec3& p3, std::array<vec3, 3>& e) {
    vec3 e1 = difference(p2, p1);
    const float l1 = dot(e1, e1);
    if (l1 <= 0.0f) return false;
    const float n1 = std::sqrt(l1);
    for (float& c : e1) c = c / n1;
    const vec3 w = difference(p3, p1);
    const float we1 = dot(w, e1);
    vec3 e2{w[0] - we1 * e1[0], w[1] - we1 * e1[1], w[2] - we1 * e1[2]};
    const float l2 = dot(e2, e2);
    if (l2 <= 0.0f) return false;
    const float n2 = std::sqrt(l2);
    for (float& c : e2) c = c / n2;
    e = {e1, e2, run::cross_product_3(e1, e2)};
    return true;
}

// The matrix whose rows (as_rows) or columns are the three axes.
std::array<float, 9> axes_matrix(const std::array<vec3, 3>& e, bool as_rows) {
    std::array<float, 9> a{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const float v = as_rows ? e[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]
                                    : e[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
            a[static_cast<std::size_t>((i - 1) + 3 * (j - 1))] = v;
        }
    }
    return a;
}

enum class step { next_operation, transformation_done, stop_reading };

// One reading: the caller's arrays, the count asked and the transformation
// being read.
struct sequence_reader {
    run::command_io& io;
    const transformation_services& services;
    std::span<float> r;
    std::span<float> t;
    int32_t& count;
    normal_offset_span normal;
    int32_t n = 1;
    int32_t repeats = 0;  // marked by repe: the number of repeats at the ";"
    transformation_read_status status = transformation_read_status::complete;
    chain_transformation chain{};  // entry n as the chain composes it

    matrix_span entry_r(int k) { return r.subspan(static_cast<std::size_t>(9 * (k - 1))).first<9>(); }
    translation_span entry_t(int k) { return t.subspan(static_cast<std::size_t>(3 * (k - 1))).first<3>(); }

    // The input was abandoned, or a point or axis refused, inside entry n.
    step end_early() {
        count = n - 1;
        status = transformation_read_status::ended_early;
        return step::stop_reading;
    }

    bool read_real(std::string_view prompt, float& value) { return !run::read_real_status(io, prompt, value); }
    bool read_integer(std::string_view prompt, int32_t& value) {
        return !run::read_number_status(io, prompt, value);
    }
    bool read_vector(std::string_view px, std::string_view py, std::string_view pz, vec3& v) {
        return read_real(px, v[0]) && read_real(py, v[1]) && read_real(pz, v[2]);
    }
    bool read_point(vec3& p) {
        if (!services.read_point_by_coord_option) return false;
        return services.read_point_by_coord_option(io, p[0], p[1], p[2]) == point_delivered;
    }

    // Stores the chain as entry n; false (after the error) when a word
    // overflows 32 bits: the reading ends there, entry n not counted.
    bool store_entry() {
        double beyond = 0.0;
        if (store_chain(chain, entry_r(n), entry_t(n), beyond)) return true;
        char value[32];
        std::snprintf(value, sizeof value, "%.5E", beyond);
        run::write_message_checked(io, " error - transformation " + std::to_string(n) + " reaches " +
                                           value + ", beyond the range of reals",
                                   true);
        return false;
    }

    step read_transformation();
    step read_three_point_form(std::string keyword);
    step run_chain(std::string keyword);
    step apply_operation(const std::string& keyword);
    step apply_raxis();
    step apply_local_system();
    step apply_two_systems();
    void apply_inverse();
    [[nodiscard]] bool repeat_previous();
};

std::string fold_first_keyword(const std::string& keyword) {
    if (run::keyword_is(keyword, "rect")) return "rt";
    if (run::keyword_is(keyword, "cyli")) return "cy";
    if (run::keyword_is(keyword, "sphe")) return "sp";
    if (run::keyword_is(keyword, "vect")) return "v";
    return keyword;
}

step sequence_reader::read_transformation() {
    std::string keyword;
    if (run::read_keyword(io, first_prompt, keyword) != 0) {
        count = 0;
        status = transformation_read_status::ended_early;
        return step::stop_reading;
    }
    return read_three_point_form(fold_first_keyword(keyword));
}

// Points by rt, cy, sp and v until three are read; any other keyword starts
// the chain form, dropping the points read.
step sequence_reader::read_three_point_form(std::string keyword) {
    std::array<vec3, 3> points{};
    int read = 0;
    for (;;) {
        const bool is_point = run::keyword_is(keyword, "rt") || run::keyword_is(keyword, "cy") ||
                              run::keyword_is(keyword, "sp") || (read > 0 && run::keyword_is(keyword, "v"));
        if (!is_point) return run_chain(keyword);
        vec3 p{};
        if (!read_vector(" next x-coordinate:", " next y-coordinate:", " next z-coordinate:", p)) {
            return end_early();
        }
        if (run::keyword_is(keyword, "cy")) {
            const float theta = p[1] * transformation_degrees_to_radians;
            p = {p[0] * std::cos(theta), p[0] * std::sin(theta), p[2]};
        } else if (run::keyword_is(keyword, "sp")) {
            const float theta = p[1] * transformation_degrees_to_radians;
            const float phi = p[2] * transformation_degrees_to_radians;
            p = {p[0] * std::cos(phi) * std::cos(theta), p[0] * std::cos(phi) * std::sin(theta),
                 p[0] * std::sin(phi)};
        } else if (run::keyword_is(keyword, "v")) {
            p = {points[0][0] + p[0], points[0][1] + p[1], points[0][2] + p[2]};
        }
        points[static_cast<std::size_t>(read)] = p;
        if (++read == 3) break;
        if (run::read_keyword(io, first_prompt, keyword) != 0) {
            count = 0;
            status = transformation_read_status::ended_early;
            return step::stop_reading;
        }
        keyword = fold_first_keyword(keyword);
    }
    if (!set_transformation_from_three_points(points[0], points[1], points[2], entry_r(n), entry_t(n))) {
        // The entry keeps the first point as its translation and gets the
        // identity matrix, so that it never holds stale words.
        for (int k = 0; k < 9; ++k) entry_r(n)[static_cast<std::size_t>(k)] = (k % 4 == 0) ? 1.0f : 0.0f;
        run::write_message_checked(io, " error - bad coordinate transformation", true);
    }
    return step::transformation_done;
}

step sequence_reader::run_chain(std::string keyword) {
    set_identity(entry_r(n), entry_t(n));
    chain = chain_transformation{};
    repeats = 0;
    for (;;) {
        const step s = apply_operation(keyword);
        if (s == step::transformation_done && !store_entry()) return end_early();
        if (s != step::next_operation) return s;
        // The entry follows the chain, so that an ending within it leaves
        // the operations applied so far.
        double beyond = 0.0;
        (void)store_chain(chain, entry_r(n), entry_t(n), beyond);
        if (run::read_keyword(io, next_prompt, keyword) != 0) return end_early();
    }
}

step sequence_reader::apply_operation(const std::string& keyword) {
    std::array<double, 3>& tn = chain.t;
    const auto is = [&keyword](std::string_view w) { return run::keyword_is(keyword, w); };

    if (is(";")) {
        if (repeats > 0 && !repeat_previous()) return end_early();
        return step::transformation_done;
    }
    if (is("rx") || is("ry") || is("rz")) {
        const int axis = is("rx") ? 1 : is("ry") ? 2 : 3;
        constexpr std::string_view prompts[] = {" rotation about x-axis:", " rotation about y-axis:",
                                                " rotation about z-axis:"};
        float angle = 0.0f;
        if (!read_real(prompts[axis - 1], angle)) return end_early();
        const float theta = angle * transformation_degrees_to_radians;
        const axis_turn a = turn_of_axis(axis);
        turn_about_axis(chain.at(1, a.first), chain.at(1, a.second), chain.at(2, a.first), chain.at(2, a.second),
                        chain.at(3, a.first), chain.at(3, a.second), tn[static_cast<std::size_t>(a.first - 1)],
                        tn[static_cast<std::size_t>(a.second - 1)], std::cos(theta), std::sin(theta),
                        a.negative_sense);
        return step::next_operation;
    }
    if (is("mx") || is("my") || is("mz")) {
        const std::size_t j = is("mx") ? 0 : is("my") ? 1 : 2;
        constexpr std::string_view prompts[] = {" translation in the x-direction:",
                                                " translation in the y-direction:",
                                                " translation in the z-direction:"};
        float d = 0.0f;
        if (!read_real(prompts[j], d)) return end_early();
        tn[j] = tn[j] + d;
        return step::next_operation;
    }
    if (is("v")) {
        vec3 d{};
        if (!read_vector(" translation in the x-direction:", " translation in the y-direction:",
                         " translation in the z-direction:", d)) {
            return end_early();
        }
        for (std::size_t j = 0; j < 3; ++j) tn[j] = tn[j] + d[j];
        return step::next_operation;
    }
    if (is("rxy") || is("ryx") || is("rxz") || is("rzx") || is("ryz") || is("rzy")) {
        // The reflected coordinate: the one the two named axes leave out.
        const int j = (is("rxy") || is("ryx")) ? 3 : (is("rxz") || is("rzx")) ? 2 : 1;
        for (int i = 1; i <= 3; ++i) chain.at(i, j) = -chain.at(i, j);
        tn[static_cast<std::size_t>(j - 1)] = -tn[static_cast<std::size_t>(j - 1)];
        return step::next_operation;
    }
    if (is("raxis")) return apply_raxis();
    if (is("tf")) return apply_local_system();
    if (is("ftf")) return apply_two_systems();
    if (is("inv")) {
        apply_inverse();
        return step::next_operation;
    }
    if (is("save")) {
        int32_t k = 0;
        if (!read_integer(" sequence number:", k)) return end_early();
        if (k < 1 || k >= n) {
            run::write_message(io, " warning - illegal numbered transformation to be saved");
        } else {
            chain = chain_of_entry(r, t, k);
        }
        return step::next_operation;
    }
    if (is("last")) {
        if (n > 1) {
            chain = chain_of_entry(r, t, n - 1);
        } else {
            run::write_message(io, " warning - no previous transformation defined");
        }
        return step::next_operation;
    }
    if (is("scal") || is("scale") || is("csca")) {
        float f = 0.0f;
        if (!read_real(" scale factor:", f)) return end_early();
        for (double& w : chain.r) w = w * f;
        for (double& w : tn) w = w * f;
        return step::next_operation;
    }
    if (is("xsca") || is("ysca") || is("zsca")) {
        const int j = is("xsca") ? 1 : is("ysca") ? 2 : 3;
        constexpr std::string_view prompts[] = {" x-scale factor:", " y-scale factor:", " z-scale factor:"};
        float f = 0.0f;
        if (!read_real(prompts[j - 1], f)) return end_early();
        for (int i = 1; i <= 3; ++i) chain.at(i, j) = chain.at(i, j) * f;
        tn[static_cast<std::size_t>(j - 1)] = tn[static_cast<std::size_t>(j - 1)] * f;
        return step::next_operation;
    }
    if (is("repe") || is("repeat")) {
        int32_t m = 0;
        if (!read_integer(" number of repeats:", m)) return end_early();
        if (n == 1) {
            // Nothing before the first transformation to repeat.
            run::write_message(io, " warning - no previous transformation defined");
        } else if (static_cast<int64_t>(n) + m - 2 > count) {
            repeats = count + 1 - n;
            run::write_message(io, " warning - too many repeated transformations");
        } else if (m < 2) {
            run::write_message(io, " warning - number of repeats must be greater than 1");
        } else {
            repeats = m;
        }
        return step::next_operation;
    }
    if (is("normal")) {
        float d = 0.0f;
        if (!read_real(" translation in the normal direction:", d)) return end_early();
        normal[0] = d;
        for (std::size_t k = 0; k < 4; ++k) normal[k + 1] = services.orientation_point[k];
        return step::next_operation;
    }
    run::write_message_checked(io, " error - illegal command in coordinate transformation", true);
    status = transformation_read_status::illegal_keyword;
    return step::stop_reading;
}

// raxis: rotation by an angle about an axis through a point, after the
// accumulated transformation: p -> Q (old(p) - o) + o.
step sequence_reader::apply_raxis() {
    float angle = 0.0f;
    vec3 o{};
    vec3 axis{};
    if (!read_real(" angle of rotation:", angle)) return end_early();
    if (!read_vector(" x-coordinate of the local origin:", " y-coordinate of the local origin:",
                     " z-coordinate of the local origin:", o)) {
        return end_early();
    }
    if (!read_vector(" x-component of the axis of rotation:", " y-component of the axis of rotation:",
                     " z-component of the axis of rotation:", axis)) {
        return end_early();
    }
    const float length2 = dot(axis, axis);
    if (length2 <= 0.0f) {
        run::write_message(io, zero_axis_message);
        return end_early();
    }
    const float length = std::sqrt(length2);
    const float a = axis[0] / length;
    const float b = axis[1] / length;
    const float c = axis[2] / length;
    const float theta = angle * transformation_degrees_to_radians;
    const float cs = std::cos(theta);
    const float sn = std::sin(theta);
    const float tc = 1.0f - cs;
    std::array<float, 9> q{};
    const auto set_q = [&q](int i, int j, float v) { q[static_cast<std::size_t>((i - 1) + 3 * (j - 1))] = v; };
    set_q(1, 1, a * a + (b * b + c * c) * cs);
    set_q(2, 2, b * b + (a * a + c * c) * cs);
    set_q(3, 3, c * c + (a * a + b * b) * cs);
    set_q(1, 2, a * b * tc - c * sn);
    set_q(2, 1, a * b * tc + c * sn);
    set_q(1, 3, a * c * tc + b * sn);
    set_q(3, 1, a * c * tc - b * sn);
    set_q(2, 3, b * c * tc - a * sn);
    set_q(3, 2, b * c * tc + a * sn);

    // R <- R Q^T; T <- Q (T - o) + o.
    std::array<float, 9> qt{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) qt[static_cast<std::size_t>((i - 1) + 3 * (j - 1))] = get(q, j, i);
    }
    chain.multiply_right(qt);
    const std::array<double, 3> d{chain.t[0] - o[0], chain.t[1] - o[1], chain.t[2] - o[2]};
    for (int j = 1; j <= 3; ++j) {
        chain.t[static_cast<std::size_t>(j - 1)] = matrix_word(q, j, 1) * d[0] + matrix_word(q, j, 2) * d[1] +
                                                   matrix_word(q, j, 3) * d[2] + o[static_cast<std::size_t>(j - 1)];
    }
    return step::next_operation;
}

// tf: from the local system of three points to global coordinates.
step sequence_reader::apply_local_system() {
    std::array<vec3, 3> p{};
    for (vec3& point : p) {
        if (!read_point(point)) return end_early();
    }
    std::array<vec3, 3> e{};
    if (!local_axes(p[0], p[1], p[2], e)) {
        run::write_message(io, zero_axis_message);
        return end_early();
    }
    const std::array<float, 9> a = axes_matrix(e, true);
    chain.multiply_right(a);
    chain.multiply_row(a);
    for (std::size_t j = 0; j < 3; ++j) chain.t[j] = chain.t[j] + p[0][j];
    return step::next_operation;
}

// ftf: from the system of the first three points to that of the last three.
// A zero-length axis in either skips the step; the chain goes on.
step sequence_reader::apply_two_systems() {
    std::array<vec3, 6> p{};
    for (vec3& point : p) {
        if (!read_point(point)) return end_early();
    }
    std::array<vec3, 3> e{};
    std::array<vec3, 3> f{};
    if (!local_axes(p[0], p[1], p[2], e) || !local_axes(p[3], p[4], p[5], f)) {
        run::write_message(io, zero_axis_message);
        return step::next_operation;
    }
    const std::array<float, 9> a = axes_matrix(e, false);
    const std::array<float, 9> b = axes_matrix(f, true);
    chain.multiply_right(a);
    chain.multiply_right(b);
    for (std::size_t j = 0; j < 3; ++j) chain.t[j] = chain.t[j] - p[0][j];
    chain.multiply_row(a);
    chain.multiply_row(b);
    for (std::size_t j = 0; j < 3; ++j) chain.t[j] = chain.t[j] + p[3][j];
    return step::next_operation;
}

// inv: R <- R^-1, T <- -T R^-1, by cofactors. A singular matrix (a zero
// scale factor: the determinant not above 1e-6 times the sum of the
// magnitudes of its three terms) has no inverse: the transformation is kept
// and the chain goes on.
void sequence_reader::apply_inverse() {
    const std::array<double, 9>& m = chain.r;
    const double m1 = m[0], m2 = m[1], m3 = m[2], m4 = m[3], m5 = m[4], m6 = m[5], m7 = m[6], m8 = m[7], m9 = m[8];
    const double t1 = m1 * (m5 * m9 - m6 * m8);
    const double t2 = m2 * (m4 * m9 - m6 * m7);
    const double t3 = m3 * (m4 * m8 - m5 * m7);
    const double det = t1 - t2 + t3;
    if (!(std::fabs(det) > 1e-6 * (std::fabs(t1) + std::fabs(t2) + std::fabs(t3)))) {
        run::write_message(io, " warning - singular transformation cannot be inverted");
        return;
    }
    const std::array<double, 9> inverse{
        (m5 * m9 - m6 * m8) / det, (m3 * m8 - m2 * m9) / det, (m2 * m6 - m3 * m5) / det,
        (m6 * m7 - m4 * m9) / det, (m1 * m9 - m3 * m7) / det, (m3 * m4 - m1 * m6) / det,
        (m4 * m8 - m5 * m7) / det, (m2 * m7 - m1 * m8) / det, (m1 * m5 - m2 * m4) / det};
    chain.r = inverse;
    chain.multiply_row(inverse);
    for (double& w : chain.t) w = -w;
}

// The ";" of a transformation marked by repe: it is dropped and M, the entry
// before it, is repeated so that entries hold M, M^2, ... M^m, each power
// composed in double from M and rounded once; the last is left in the chain
// for the caller to store. False (after the error) when a power before it
// overflows 32 bits, n then that power.
bool sequence_reader::repeat_previous() {
    n = n - 1;
    const chain_transformation m = chain_of_entry(r, t, n);
    chain = m;
    for (int32_t i = 1; i < repeats; ++i) {
        if (i > 1 && !store_entry()) return false;
        n = n + 1;
        chain.multiply_right(m.r);
        chain.multiply_row(m.r);
        for (std::size_t j = 0; j < 3; ++j) chain.t[j] = chain.t[j] + m.t[j];
    }
    repeats = 0;
    return true;
}

}  // namespace

transformation_read_status read_transformation_sequence(run::command_io& io,
                                                        const transformation_services& services,
                                                        std::span<float> r, std::span<float> t,
                                                        int32_t& count, normal_offset_span normal) {
    normal[0] = 0.0f;
    if (count <= 0) {
        count = 0;
        return transformation_read_status::complete;
    }
    if (r.size() / matrix_words_per_transformation < static_cast<std::size_t>(count) ||
        t.size() / translation_words_per_transformation < static_cast<std::size_t>(count)) {
        count = 0;
        return transformation_read_status::no_room;
    }
    sequence_reader reader{io, services, r, t, count, normal};
    while (reader.n <= count) {
        const step s = reader.read_transformation();
        if (s == step::stop_reading) return reader.status;
        reader.n = reader.n + 1;
    }
    return reader.status;
}

bool set_transformation_from_three_points(const std::array<float, 3>& p1, const std::array<float, 3>& p2,
                                          const std::array<float, 3>& p3, std::span<float, 9> r,
                                          std::span<float, 3> t) {
    for (std::size_t j = 0; j < 3; ++j) t[j] = p1[j];
    const vec3 u = difference(p2, p1);
    const vec3 w = difference(p3, p1);
    const vec3 v = run::cross_product_3(u, w);
    const float lu = std::sqrt(dot(u, u));
    const float lv = std::sqrt(dot(v, v));
    if (lu <= degenerate_length || lv <= degenerate_length) return false;
    const vec3 e1{u[0] / lu, u[1] / lu, u[2] / lu};
    const vec3 e3{v[0] / lv, v[1] / lv, v[2] / lv};
    const vec3 e2 = run::cross_product_3(e3, e1);
    const std::array<float, 9> rows = axes_matrix({e1, e2, e3}, true);
    for (std::size_t k = 0; k < 9; ++k) r[k] = rows[k];
    return true;
}

void rotate_transformation_about_axis(std::span<float, 9> r, std::span<float, 3> t, int axis,
                                      float angle_degrees) {
    if (axis < 1 || axis > 3) return;
    const float theta = angle_degrees * transformation_degrees_to_radians;
    const axis_turn a = turn_of_axis(axis);
    turn_about_axis(at(r, 1, a.first), at(r, 1, a.second), at(r, 2, a.first), at(r, 2, a.second), at(r, 3, a.first),
                    at(r, 3, a.second), t[static_cast<std::size_t>(a.first - 1)],
                    t[static_cast<std::size_t>(a.second - 1)], std::cos(theta), std::sin(theta), a.negative_sense);
}

std::array<float, 3> apply_transformation(std::span<const float, 9> r, std::span<const float, 3> t,
                                          const std::array<float, 3>& p) {
    std::array<float, 3> out{};
    for (int j = 1; j <= 3; ++j) {
        out[static_cast<std::size_t>(j - 1)] =
            p[0] * get(r, 1, j) + p[1] * get(r, 2, j) + p[2] * get(r, 3, j) + t[static_cast<std::size_t>(j - 1)];
    }
    return out;
}

}  // namespace hf::part
