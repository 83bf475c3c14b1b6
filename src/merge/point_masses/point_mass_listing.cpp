// The pminfo listing of the structured and unstructured point masses.
#include "merge/point_masses/point_mass_listing.h"

#include <bit>
#include <cstdio>
#include <span>
#include <string>

#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

// Must equal merge_point_mass_record_words, the length the commands write.
constexpr std::size_t record_words = 8;

// A real as Fortran's 1PE10.3.
std::string e10(int32_t w) {
    // The widest finite value, such as -1.234E+38, takes 10 characters, so 32 leaves ample room.
    char text[32];
    std::snprintf(text, sizeof text, "%10.3E", static_cast<double>(std::bit_cast<float>(w)));
    return text;
}

void list_record(run::command_io& io, std::span<const int32_t> r) {
    run::write_message(io, "   xxi=" + e10(r[2]) + ", yyi=" + e10(r[3]) + ", zzi=" + e10(r[4]));
    run::write_message(io, "   proportional damping=" + e10(r[5]) + ", critical damping=" + e10(r[6]));
    // The last word packs six direction codes; they come out in the order dx, dy, dz, rx, ry, rz,
    // which the names below follow.
    const std::array<int32_t, 6> d = run::unpack_dof_code(r[7]);
    std::string line;
    const char* names[] = {"   dx=", ", dy=", ", dz=", ", rx=", ", ry=", ", rz="};
    for (std::size_t a = 0; a < 6; ++a) line += names[a] + run::format_integer(d[a], 1);
    run::write_message(io, line);
}

}  // namespace

void list_point_masses(run::run_context& rc) {
    run::command_io& io = rc.io;
    const std::span<const int32_t> structured = rc.ws.array(run::ws_slot::point_masses);
    const std::span<const int32_t> unstructured = rc.ws.array(run::ws_slot::new_point_masses);
    const node_table_view nodes = global_node_table(rc);
    // A node index outside the table is shown as it stands instead of being looked up.
    const auto merged = [&nodes](int32_t n) { return nodes.has_node(n) ? nodes.merged_number(n) : n; };
    // Whole records only: the division drops a trailing part, so 19 words count as 2 records.
    const std::size_t s_count = structured.size() / record_words, u_count = unstructured.size() / record_words;
    if (s_count > 0) {
        run::write_message(io, " STRUCTURED POINT MASSES TABLE");
        for (std::size_t e = 0; e < s_count; ++e) {
            const auto r = structured.subspan(e * record_words, record_words);
            // A record without a positive node index holds no point mass.
            if (r[0] <= 0) continue;
            run::write_message(io, "  node=" + run::format_integer(merged(r[0]), 8) + ", mass=" + e10(r[1]));
            list_record(io, r);
        }
    }
    if (u_count > 0) {
        run::write_message(io, " UNSTRUCTURED POINT MASSES TABLE");
        for (std::size_t e = 0; e < u_count; ++e) {
            const auto r = unstructured.subspan(e * record_words, record_words);
            // Numbers that npm did not use can leave gaps between records; they are skipped, but
            // the position still counts, so later masses keep their numbers.
            if (r[0] <= 0) continue;
            run::write_message(io, "  number=" + run::format_integer(static_cast<int64_t>(e + 1), 4) + " node=" +
                                       run::format_integer(merged(r[0]), 8) + ", mass=" + e10(r[1]));
            list_record(io, r);
        }
    }
    // The test is on the array lengths, not on how many records were printed.
    if (s_count == 0 && u_count == 0) run::write_message(io, " There are no Point Masses in the data base");
}

}  // namespace hf::merge
