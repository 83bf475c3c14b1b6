// Listings of the 3D curves and the surface definitions of the model, and the
// rest of the input line as free text.
#include "merge/commands/listings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "part/surface_candidates/surface_curve_tables.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

// The real in 12 columns, one digit before the point and five after.
std::string format_e12_5(float value) {
    // A finite float has a two-digit exponent in this format, so the text is exactly 12 characters
    // even with a minus sign: 1234.5 gives " 1.23450E+03" and -1234.5 gives "-1.23450E+03". The
    // 32-character buffer leaves room to spare.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%12.5E", static_cast<double>(value));
    return text.data();
}

// The surface types the listing names, and which lines follow the header.
enum class parameter_lines {
    // Only the header line is written; no parameters follow.
    none,
    parabolic,
    offset,             // "offset by"
    rotated_curve,
    extruded_curve,
    spherical,
    elliptic,
    planar,
    multiple,
    cylindrical,
    conic,
    toroidal,
    implicit_plane,
};

// The name printed in the header line and the layout of the lines below it.
struct surface_type_row {
    std::string_view name;
    parameter_lines lines;
};

// Maps a type code to its row. Single codes are matched in the switch and the ranges after it, so
// 60 and 61 have their own cases and are not part of the IGES range. Codes without a row, such as
// 8, 15 and 23, come out as "unknown" with no parameter lines.
surface_type_row surface_type_of(int32_t type) {
    switch (type) {
    case 1: return {"parabolic", parameter_lines::parabolic};
    case 2: return {"function", parameter_lines::offset};
    case 3: return {"rotated curve", parameter_lines::rotated_curve};
    case 4: return {"extruded curve", parameter_lines::extruded_curve};
    case 5: return {"spherical", parameter_lines::spherical};
    case 6: return {"elliptic", parameter_lines::elliptic};
    case 7: return {"mesh", parameter_lines::offset};
    case 9: return {"planar", parameter_lines::planar};
    case 10: return {"multiple", parameter_lines::multiple};
    case 11: return {"cylindrical", parameter_lines::cylindrical};
    case 12: return {"conic", parameter_lines::conic};
    case 13: return {"ruled 2d", parameter_lines::offset};
    case 14: return {"toroidal", parameter_lines::toroidal};
    case 17: return {"swept", parameter_lines::offset};
    case 19: return {"Implicit Plane", parameter_lines::implicit_plane};
    case 20: return {"IGES plane", parameter_lines::implicit_plane};
    case 21: return {"interpolated", parameter_lines::offset};
    case 22: return {"rule 3d", parameter_lines::offset};
    case 24:
    case 61: return {"polygon", parameter_lines::offset};
    case 25: return {"pipe", parameter_lines::offset};
    case 27:
    case 28: return {"trimmed", parameter_lines::offset};
    // The grids of blend3 and blend4, of csps, bsps and nrbs, and of vaz.
    case 26: return {"blend", parameter_lines::none};
    case 29: return {"B-spline", parameter_lines::none};
    case 60: return {"radius data", parameter_lines::none};
    default: break;
    }
    // Code 16 shares a row with 30 to 44, and 18 with 45 to 59: type 44 lists as NURBS, type 45 as
    // IGES.
    if (type == 16 || (type >= 30 && type <= 44)) return {"NURBS", parameter_lines::offset};
    if (type == 18 || (type >= 45 && type <= 59)) return {"IGES", parameter_lines::offset};
    return {"unknown", parameter_lines::none};
}

// The 20 parameters of one surface, w(1) to w(20); a word outside the
// parameter table reads 0.
struct surface_parameters {
    // One element more than there are parameters, so that w(k) can use the 1-based number
    // directly; element 0 is unused. The index is not checked, so callers must stay within 1 to
    // 20.
    std::array<float, geometry::surface_parameter_words + 1> w{};
    float operator()(int k) const { return w[static_cast<std::size_t>(k)]; }
};

// Copies the parameters out of the work space. When the table has no record for s, the zero-filled
// copy is returned, and the listing then shows zeros instead of stopping.
surface_parameters parameters_of(const run::work_space& ws, int32_t s) {
    surface_parameters p;
    geometry::surface_parameter_reader parameters;
    if (!geometry::surface_parameters_of(ws, s, parameters)) return p;
    for (int k = 1; k <= geometry::surface_parameter_words; ++k) p.w[static_cast<std::size_t>(k)] = parameters.real(k);
    return p;
}

// Writes w(first) to w(first + 2) as one point or vector, so first may be at most 18.
void write_triple(run::command_io& io, std::string_view text, const surface_parameters& w, int first) {
    run::write_message(io, std::string(text) + "(" + format_e12_5(w(first)) + "," + format_e12_5(w(first + 1)) + "," +
                               format_e12_5(w(first + 2)) + ")");
}

void write_value(run::command_io& io, std::string_view text, float value) {
    run::write_message(io, std::string(text) + format_e12_5(value));
}

void write_pair(run::command_io& io, std::string_view text, float a, float b) {
    run::write_message(io, std::string(text) + format_e12_5(a) + "," + format_e12_5(b));
}

// "    surfaces " and up to six member numbers a line: the c entries of
// ws_slot::composite_surface_members after position f. Entries beyond the slot are not listed.
void write_member_lines(run::run_context& rc, const surface_parameters& w) {
    // Offset and count are kept among the real parameters and are turned back into whole numbers
    // here. With f = 10 and c = 8, the members are at positions 11 to 18: six on the first line,
    // two on the second. A count of 0 or less writes no line.
    const int64_t f = part::whole_number_of(w(4));
    const int64_t c = part::whole_number_of(w(5));
    constexpr int64_t per_line = 6;
    for (int64_t first = 1; first <= c; first += per_line) {
        std::string line = "    surfaces ";
        for (int64_t m = first; m <= std::min(c, first + per_line - 1); ++m) {
            int32_t member = 0;
            if (!part::read_slot_word(rc.ws, run::ws_slot::composite_surface_members, f + m, member)) break;
            line += run::format_integer(member, 7);
        }
        run::write_message(rc.io, line);
    }
}

// Which parameter holds what depends on the surface type, so each case reads its own layout. In
// most layouts w(1) to w(3) is a point or offset and w(4) to w(6) a direction; the member list and
// the implicit plane differ from that.
void write_parameter_lines(run::run_context& rc, parameter_lines lines, const surface_parameters& w) {
    run::command_io& io = rc.io;
    // The conic case divides by this factor, so a constant that is not positive is replaced by
    // pi/180, computed as atan(1)/45, about 0.0174533.
    const float degrees_to_radians =
        rc.constants.degrees_to_radians > 0.0f ? rc.constants.degrees_to_radians : std::atan(1.0f) / 45.0f;
    // There is no default case, so a compiler that checks enum switches can point out a layout
    // added without its lines.
    switch (lines) {
    case parameter_lines::none: return;
    case parameter_lines::parabolic:
        write_triple(io, "    with axis through ", w, 1);
        write_triple(io, "    direction vector ", w, 4);
        run::write_message(io, "    coefficients " + format_e12_5(w(7)) + "," + format_e12_5(w(8)) + "," +
                                   format_e12_5(w(9)) + ",");
        return;
    case parameter_lines::offset: write_triple(io, "    offset by ", w, 1); return;
    case parameter_lines::rotated_curve:
        write_triple(io, "    with axis through ", w, 1);
        write_triple(io, "    direction vector ", w, 4);
        run::write_message(io, "    curve number " + run::format_integer(part::whole_number_of(w(7)), 8));
        return;
    case parameter_lines::extruded_curve:
        write_triple(io, "    offset by ", w, 1);
        write_triple(io, "    direction vector ", w, 4);
        // The curve number is in w(13) here, whereas the rotated curve keeps it in w(7).
        run::write_message(io, "    curve number " + run::format_integer(part::whole_number_of(w(13)), 8));
        return;
    case parameter_lines::spherical:
        write_triple(io, "    centered at ", w, 1);
        write_value(io, "    radius ", w(4));
        return;
    case parameter_lines::elliptic:
        write_triple(io, "    centered at ", w, 1);
        write_triple(io, "    direction vector ", w, 4);
        write_pair(io, "    radii ", w(7), w(8));
        return;
    case parameter_lines::planar:
        write_triple(io, "    offset by ", w, 1);
        write_triple(io, "    direction vector ", w, 4);
        return;
    case parameter_lines::multiple: write_member_lines(rc, w); return;
    case parameter_lines::cylindrical:
        write_triple(io, "    with axis through ", w, 1);
        write_triple(io, "    direction vector ", w, 4);
        write_value(io, "    radius ", w(7));
        return;
    case parameter_lines::conic:
        write_triple(io, "    with axis through ", w, 1);
        write_triple(io, "    direction vector ", w, 4);
        // The angle is stored in radians and shown in degrees: 0.785398 / 0.0174533 gives about
        // 45.
        write_value(io, "    angle ", w(8) / degrees_to_radians);
        return;
    case parameter_lines::toroidal:
        write_triple(io, "    with axis through ", w, 1);
        write_triple(io, "    direction vector ", w, 4);
        // The distance is w(8), which lies between the two radii w(7) and w(9), so the parameters
        // are not printed in stored order.
        write_value(io, "    distance alng axis ", w(8));
        write_pair(io, "    radii ", w(7), w(9));
        return;
    case parameter_lines::implicit_plane:
        write_triple(io, "    offset by ", w, 1);
        // Four coefficients, w(4) to w(7), take the place of the direction vector.
        run::write_message(io, "    coefficients " + format_e12_5(w(4)) + "," + format_e12_5(w(5)) + "," +
                                   format_e12_5(w(6)) + "," + format_e12_5(w(7)));
        return;
    }
}

}  // namespace

// Goes through the curve numbers 1 to curve_count in order and writes a line for each defined
// curve. The work space is passed as const, so a listing cannot change the model through it.
void list_3d_curve_info(run::run_context& rc, int32_t curve_count) {
    if (curve_count <= 0) {
        run::write_message(rc.io, " There are no 3D curves");
        return;
    }
    run::write_message(rc.io, " 3D CURVE INFORMATION");
    for (int32_t c = 1; c <= curve_count; ++c) {
        geometry::curve3d_reader curve;
        // A curve beyond the curve table has no record: the listing stops there.
        if (!geometry::curve3d_record_of(std::as_const(rc.ws), c, curve)) return;
        // Numbers may have gaps. An undefined one is passed over and the listing goes on: with 1
        // and 3 defined out of 3, two lines appear, still numbered 1 and 3.
        if (!curve.is_defined()) continue;
        const int32_t points = curve.point_count();
        const int32_t segments = curve.segment_count();
        run::write_message(rc.io, "  curve " + run::format_integer(c, 6) + " has " + run::format_integer(points, 6) +
                                      " points and " + run::format_integer(segments, 6) + " segments");
    }
}

// Writes a header line for each defined surface, then the parameter lines its type calls for. With
// a count of 0 only the message appears, since the loop does not run.
void list_surface_info(run::run_context& rc, int32_t surface_count) {
    if (surface_count == 0) run::write_message(rc.io, " There are no surfaces");
    for (int32_t s = 1; s <= surface_count; ++s) {
        geometry::surface_header_reader header;
        // A surface beyond the surface table has no record: the listing stops there.
        if (!geometry::surface_header_of(std::as_const(rc.ws), s, header)) return;
        if (!header.is_defined()) continue;
        const int32_t type = header.type_code();
        const surface_type_row row = surface_type_of(type);
        // The longest names have 14 characters, so padding to 16 keeps the word after the name in
        // the same column on every line.
        run::write_message(rc.io, " surface number " + run::format_integer(s, 6) + " is a " +
                                      run::pad_right(row.name, 16) + " surface");
        write_parameter_lines(rc, row.lines, parameters_of(rc.ws, s));
    }
}

// Copies the line from the column after next_column into text and returns the length without
// trailing blanks. The text is blank-filled and has no terminating zero, so callers need that
// length. With next_column at 6, text[0] receives column 7.
int take_rest_of_line(run::command_io& io, std::span<char> text) {
    run::input_line& in = io.input;
    std::fill(text.begin(), text.end(), ' ');
    std::size_t p = 0;
    // Stops at the end of the line or of text, whichever comes first; the lower bound of 1 keeps
    // the column valid if next_column is negative.
    for (int c = std::max(1, in.next_column + 1); c <= run::input_line_columns && p < text.size(); ++c, ++p) {
        text[p] = in.shadow(c);
    }
    // The whole line counts as used, even when text was too short to take all of it; the
    // characters left over are dropped and not read as the next keyword.
    in.next_column = run::input_line_columns + 1;
    return run::trimmed_length(std::string_view(text.data(), text.size()));
}

}  // namespace hf::merge
