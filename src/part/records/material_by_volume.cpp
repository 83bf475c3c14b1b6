// Volume definitions (vd) and the mtv element pass: the inside tests of the
// five volume kinds and the material change of an element that lies in one.
#include "part/records/material_by_volume.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "geometry/projection/surface_projection.h"
#include "geometry/surfaces/surface_records.h"
#include "part/index_space/region_readers.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::part {
namespace {

using run::dot;

// Compared with the squared length of an axis, not the length itself, so axes shorter than about
// 1.8e-9 are refused.
constexpr float axis_guard = 3.16e-18F;

using vec3 = std::array<float, 3>;

// The values of one definition as they are read.
struct volume_values {
    volume_type type = volume_type::undefined;
    // All ten words are stored whatever the type, so the zero start makes the words a type does
    // not use 0 instead of leftovers from an earlier definition of the same volume.
    std::array<float, volume_parameter_count> v{};
};

// Fills out in prompt order and stops at the first failed read, leaving the earlier values
// written. The caller must provide one float for each prompt and discard the values on false.
bool read_reals(run::command_io& io, std::initializer_list<std::string_view> prompts, float* out) {
    for (std::string_view p : prompts) {
        if (!run::read_real_value(io, p, *out++)) return false;
    }
    return true;
}

// The point and the axis of cy, cr and cyf; the axis made a unit vector.
bool read_axis(run::command_io& io, volume_values& d, std::string_view zero_axis) {
    if (!read_reals(io, {" x-center:", " y-center:", " z-center:", " x-component:", " y-component:", " z-component:"},
                    d.v.data())) {
        return false;
    }
    const vec3 a{d.v[3], d.v[4], d.v[5]};
    const float length2 = dot(a, a);
    if (length2 <= axis_guard) {
        run::report_input_error(io, zero_axis);
        return false;
    }
    const float length = std::sqrt(length2);
    // The inside tests take the dot product with this axis as a distance along it, which holds
    // only for unit length. An entered axis of (0, 0, 2) has squared length 4 and is stored as (0,
    // 0, 1).
    for (std::size_t n = 3; n < 6; ++n) d.v[n] /= length;
    return true;
}

// Zero is refused as well as negative values. The value is written to radius before it is tested,
// so on false it must not be used.
bool read_positive_radius(run::command_io& io, float& radius, std::string_view message) {
    if (!run::read_real_value(io, " radius:", radius)) return false;
    if (radius <= 0.0F) {
        run::report_input_error(io, message);
        return false;
    }
    return true;
}

// Curve records take five words each, and a positive first word marks a defined curve. Curve 3
// starts at index 10, and the size check covers the two words that are read later, 10 and 11. The
// range tests come first in the condition so that the array is not indexed with a bad number.
bool curve_is_defined(const run::work_space& ws, int32_t c) {
    const std::span<const int32_t> records = ws.array(run::ws_slot::curve2d_records);
    const int64_t at = 5 * (int64_t{c} - 1);
    return c >= 1 && at + 2 <= static_cast<int64_t>(records.size()) && records[static_cast<std::size_t>(at)] > 0;
}

bool surface_is_defined(const run::work_space& ws, int32_t s) {
    geometry::surface_header_reader h;
    return geometry::surface_header_of(ws, s, h) && h.is_defined();
}

// Reads the definition after the type word; false when it failed (reported)
// or the input was abandoned.
bool read_definition(run::run_context& rc, volume_values& d, const volume_definition_counts& counts) {
    run::command_io& io = rc.io;
    std::string word;
    if (run::read_keyword(io, " volume type :", word) != 0) return false;
    if (run::keyword_is(word, "sp")) {
        d.type = volume_type::sphere;
        if (!read_reals(io, {" x-center:", " y-center:", " z-center:"}, d.v.data())) return false;
        return read_positive_radius(io, d.v[3], " error - spherical radius must be positive");
    }
    if (run::keyword_is(word, "cy")) {
        d.type = volume_type::cylinder;
        return read_axis(io, d, " error - cylindrical axis has no magnitude") &&
               read_positive_radius(io, d.v[6], " error - cylindrical radius must be positive");
    }
    if (run::keyword_is(word, "cr")) {
        d.type = volume_type::revolved_curve;
        if (!read_axis(io, d, " error - axis of rotation is zero")) return false;
        int32_t line = 0;
        if (!run::read_integer_value(io, " line number:", line)) return false;
        if (line < 1) {
            run::report_input_error(io, " error - line number must be positive");
            return false;
        }
        // Only a warning, and the number is stored all the same: the curve is looked up again at
        // each inside test, so one defined after this command still takes effect.
        if (line > counts.curve2d_count || !curve_is_defined(rc.ws, line)) {
            run::write_message(io, " warning - line number " + run::format_integer(line, 8) + "is not defined");
        }
        // Held as a real because the parameter table stores reals; nearest_number turns it back
        // into an integer.
        d.v[6] = static_cast<float>(line);
        return true;
    }
    if (run::keyword_is(word, "cyf")) {
        d.type = volume_type::finite_cylinder;
        if (!read_axis(io, d, " error - extrusion axis is zero") ||
            !read_positive_radius(io, d.v[6], " error - cylindrical radius must be positive") ||
            !read_reals(io, {" minimum local z-coordinate:", " maximum local z-coordinate:"}, d.v.data() + 7)) {
            return false;
        }
        // The inside test needs the lower limit first; with the limits reversed no point could
        // pass it. Entering 5 and then -2 gives the range -2 to 5.
        if (d.v[8] < d.v[7]) std::swap(d.v[7], d.v[8]);
        return true;
    }
    if (run::keyword_is(word, "sd")) {
        d.type = volume_type::surface_neighbourhood;
        int32_t s = 0;
        if (!run::read_integer_value(io, " surface definition number:", s)) return false;
        if (s < 1) {
            run::report_input_error(io, " error - surface definition number be positive");
            return false;
        }
        // As with curves, a missing surface is no error here; until it exists the volume contains
        // no point.
        if (s > counts.surface_count || !surface_is_defined(rc.ws, s)) {
            run::write_message(io, " warning - surface number " + run::format_integer(s, 8) + " is not defined (sd)");
        }
        d.v[3] = static_cast<float>(s);
        if (!run::read_real_value(io, " distance from surface:", d.v[4])) return false;
        // The distance is squared in the inside test, so -2 would act like 2 if it were let
        // through. Zero is allowed.
        if (d.v[4] < 0.0F) {
            run::report_input_error(io, " error - tolerance must be non-negatyive");
            return false;
        }
        return true;
    }
    run::report_input_error(io, " error - illegal volume type");
    return false;
}

// The number held by a real word, rounded as the tables store it.
int32_t nearest_number(float v) {
    // Written as a negated range test so that NaN also gives 0; values beyond the range would make
    // the integer cast undefined. Since 0 is no valid curve number, curve_is_defined then rejects
    // it.
    if (!(v > -2.0e9F && v < 2.0e9F)) return 0;
    return static_cast<int32_t>(v + 0.5F);
}

// Looks the curve up afresh and copies its points out of the integer work space before testing.
// Any missing or incomplete curve gives false.
bool point_in_curve_volume(run::run_context& rc, const std::array<float, volume_parameter_count>& v, const vec3& p) {
    const int32_t c = nearest_number(v[6]);
    if (!curve_is_defined(rc.ws, c)) return false;
    const std::span<const int32_t> records = rc.ws.array(run::ws_slot::curve2d_records);
    const int64_t first = records[static_cast<std::size_t>(5 * (c - 1))];
    const int64_t count = records[static_cast<std::size_t>(5 * (c - 1) + 1)];
    const std::span<const int32_t> data = rc.ws.array(run::ws_slot::curve2d_data);
    // The start position counts from 1 and each point takes two words. With first = 11 and count =
    // 3 the curve fills indices 10 to 15, so the array must hold at least 16 words.
    if (count < 1 || first + 2 * count - 1 > static_cast<int64_t>(data.size())) return false;
    std::vector<float> pairs(static_cast<std::size_t>(2 * count));
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        pairs[n] = std::bit_cast<float>(data[static_cast<std::size_t>(first - 1) + n]);
    }
    return point_in_revolved_curve(p, {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, pairs);
}

bool point_near_surface(run::run_context& rc, const std::array<float, volume_parameter_count>& v, const vec3& p) {
    const int32_t s = nearest_number(v[3]);
    geometry::surface_header_reader h;
    if (!geometry::surface_header_of(rc.ws, s, h) || h.type_code() <= 0) return false;
    geometry::surface_parameter_block params{};
    if (!geometry::read_surface_parameters(rc.ws, s, params)) return false;
    // The projection works relative to the first three surface parameters, so they are subtracted
    // here and added back when the distance is formed. q goes in as the point and comes back as
    // its projection.
    geometry::point3 q{p[0] - params[0], p[1] - params[1], p[2] - params[2]};
    geometry::point3 normal{};
    int32_t warnings = geometry::max_projection_warnings;
    const geometry::projection_context ctx{.ws = rc.ws, .io = rc.io};
    const int32_t status =
        geometry::project_point_to_surface(ctx, q, normal, h.type_code(), geometry::silent_projection, params, warnings);
    // Statuses 0 and -1 both leave a projected point that is used; any other status counts as
    // outside.
    if (status != 0 && status != -1) return false;
    const vec3 d{q[0] + params[0] - p[0], q[1] + params[1] - p[1], q[2] + params[2] - p[2]};
    // Comparing squares avoids a root, and relies on the distance having been read as
    // non-negative. A point exactly at the distance is inside.
    return dot(d, d) <= v[4] * v[4];
}

}  // namespace

// Everything is read into a local copy first, and the tables are touched only after the whole
// definition and the range of n have passed. Reals are stored bit for bit in integer words, so
// readers must use bit_cast, not a numeric conversion.
void read_volume_definition(run::run_context& rc, int32_t n, const volume_definition_counts& counts) {
    volume_values d;
    if (!read_definition(rc, d, counts)) return;
    const std::span<int32_t> types = rc.ws.array(run::ws_slot::volume_types);
    const std::span<int32_t> parameters = rc.ws.array(run::ws_slot::volume_parameters);
    const int64_t first = int64_t{volume_parameter_count} * (n - 1);
    if (n < 1 || n > static_cast<int64_t>(types.size()) ||
        first + volume_parameter_count > static_cast<int64_t>(parameters.size())) {
        return;
    }
    types[static_cast<std::size_t>(n - 1)] = static_cast<int32_t>(d.type);
    for (std::size_t w = 0; w < d.v.size(); ++w) {
        parameters[static_cast<std::size_t>(first) + w] = std::bit_cast<int32_t>(d.v[w]);
    }
}

bool point_in_revolved_curve(const std::array<float, 3>& p, const std::array<float, 3>& centre,
                             const std::array<float, 3>& axis, std::span<const float> radius_axial_pairs) {
    const vec3 d{p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    // t is the axial coordinate and e the part of d at right angles to the axis, so r is the
    // distance from the axis.
    const float t = dot(d, axis);
    const vec3 e{d[0] - t * axis[0], d[1] - t * axis[1], d[2] - t * axis[2]};
    const float r = std::sqrt(dot(e, e));
    const std::size_t points = radius_axial_pairs.size() / 2;
    // Writing the bound as s + 1 < points keeps curves of no point or one point out of the loop;
    // points - 1 would wrap for an empty list.
    for (std::size_t s = 0; s + 1 < points; ++s) {
        const float rho1 = radius_axial_pairs[2 * s], h1 = radius_axial_pairs[2 * s + 1];
        const float rho2 = radius_axial_pairs[2 * s + 2], h2 = radius_axial_pairs[2 * s + 3];
        if (t < std::min(h1, h2) || t > std::max(h1, h2)) continue;
        // Compares r with the radius interpolated at t, with both sides multiplied by the
        // segment's axial length to avoid a division. For points (2, 0) and (4, 10), t = 5 gives
        // radius 3: at r = 3 both sides are 30, so the boundary is inside. A point that fails here
        // is still tried against the later segments.
        if (r * std::fabs(h1 - h2) <= std::fabs((t - h2) * (rho1 - rho2) + rho2 * (h1 - h2))) return true;
    }
    return false;
}

bool point_in_volume(run::run_context& rc, int32_t v, const std::array<float, 3>& p) {
    const std::span<const int32_t> types = rc.ws.array(run::ws_slot::volume_types);
    const std::span<const int32_t> parameters = rc.ws.array(run::ws_slot::volume_parameters);
    if (v < 1 || v > static_cast<int64_t>(types.size()) ||
        int64_t{volume_parameter_count} * v > static_cast<int64_t>(parameters.size())) {
        return false;
    }
    std::array<float, volume_parameter_count> w{};
    for (std::size_t n = 0; n < w.size(); ++n) {
        w[n] = std::bit_cast<float>(parameters[static_cast<std::size_t>(volume_parameter_count * (v - 1)) + n]);
    }
    // These values are formed for every type but mean something only where words 4 to 6 hold an
    // axis. The sphere test uses d alone, since its fourth word is the radius.
    const vec3 d{p[0] - w[0], p[1] - w[1], p[2] - w[2]};
    const vec3 a{w[3], w[4], w[5]};
    const float t = dot(d, a);
    const vec3 e{d[0] - t * a[0], d[1] - t * a[1], d[2] - t * a[2]};
    switch (static_cast<volume_type>(types[static_cast<std::size_t>(v - 1)])) {
        case volume_type::sphere:
            return dot(d, d) <= w[3] * w[3];
        case volume_type::cylinder:
            return dot(e, e) <= w[6] * w[6];
        case volume_type::revolved_curve:
            return point_in_curve_volume(rc, w, p);
        case volume_type::finite_cylinder:
            // Both end planes and the curved wall belong to the volume. The local z is measured
            // from the base point along the unit axis.
            return w[7] <= t && t <= w[8] && dot(e, e) <= w[6] * w[6];
        case volume_type::surface_neighbourhood:
            return point_near_surface(rc, w, p);
        case volume_type::undefined:
            break;
    }
    return false;
}

material_volume_remap::material_volume_remap(run::run_context& rc, region_list_context lists,
                                             part_coordinate_kind kind)
    : rc_(rc), kind_(kind) {
    walk_region_list(lists, region_list::material_volumes, [&] {
        // Must run before the fields are copied, because apply compares the box with full indices.
        region_to_full_indices(lists.space);
        const std::span<const int32_t> f(lists.space.current_region);
        mtv_record r;
        std::copy_n(f.begin(), 6, r.box.begin());
        r.volume = f[6];
        r.mode = f[7];
        r.material = f[8];
        r.first_pair = f[9];
        r.last_pair = f[10];
        // List order is kept on purpose: apply lets each record work on the material left by the
        // ones before it.
        records_.push_back(r);
        return true;
    });
}

void material_volume_remap::apply(const element_corner_points& corners, int32_t i, int32_t j, int32_t k,
                                  int32_t flat_direction, int32_t& material) const {
    if (records_.empty()) return;
    const std::size_t n = flat_direction == 0 ? 8 : 4;
    std::array<vec3, 8> points{};
    vec3 centre{};
    for (std::size_t c = 0; c < n; ++c) {
        points[c] = {corners.x[c], corners.y[c], corners.z[c]};
        // Corners are converted before they are averaged, because the volumes are Cartesian and a
        // mean of, say, angles would not give the element's centre.
        point_to_cartesian(kind_, points[c]);
        for (std::size_t d = 0; d < 3; ++d) centre[d] += points[c][d];
    }
    for (float& c : centre) c /= static_cast<float>(n);
    const std::array<int32_t, 3> at{i, j, k};
    const std::span<const int32_t> pairs = rc_.ws.array(run::ws_slot::mtv_material_pairs);
    for (const mtv_record& r : records_) {
        bool cell = true;
        for (std::size_t d = 0; d < 3 && cell; ++d) {
            // A box from 1 to 4 holds the cells with low corner 1, 2 and 3; index 4 is only their
            // far side. In a shell's flat direction there is no cell width, so the index must
            // equal the low bound and the high bound is not looked at.
            cell = static_cast<int32_t>(d) + 1 == flat_direction ? at[d] == r.box[d]
                                                                 : r.box[d] <= at[d] && at[d] < r.box[d + 3];
        }
        if (!cell) continue;
        std::size_t needed = 1;
        int32_t inside = 0;
        if (r.mode == 2) {
            inside = point_in_volume(rc_, r.volume, centre) ? 1 : 0;
        } else {
            // Mode 4 asks for half the corners (4 of a brick, 2 of a shell), mode 5 for all of
            // them, and other modes for one. Mode 2, handled above, tests only the centre.
            needed = r.mode == 4 ? n / 2 : r.mode == 5 ? n : 1;
            for (std::size_t c = 0; c < n; ++c) inside += point_in_volume(rc_, r.volume, points[c]) ? 1 : 0;
        }
        if (static_cast<std::size_t>(inside) < needed) continue;
        int32_t next = r.material;
        if (r.first_pair > 0) {
            // Pairs count from 1, so pair p sits at indices 2p - 2 and 2p - 1. The comparison uses
            // the material from before this record, so pairs do not chain: with 1 to 2 and 2 to 3,
            // material 1 becomes 2. If no pair matches, the record's own material is used.
            for (int64_t p = r.first_pair; p <= r.last_pair && 2 * p <= static_cast<int64_t>(pairs.size()); ++p) {
                if (pairs[static_cast<std::size_t>(2 * p - 2)] == material) next = pairs[static_cast<std::size_t>(2 * p - 1)];
            }
        }
        // Assigned only after the pair search, so the next record sees the changed material and
        // may change it again.
        material = next;
    }
}

}  // namespace hf::part
