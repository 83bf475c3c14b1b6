// Region formulas read back from the work space, and the unit-89 walk of the
// expression passes.
#include "part/records/region_programs.h"

#include <bit>

#include "run/messages/file_error_reports.h"
#include "run/units/unit_files.h"

namespace hf::part {
namespace {

constexpr int32_t program_node_unit = run::unit_number(run::run_unit::scratch_c);

}  // namespace

bool read_region_program(const run::work_space& ws, int32_t length, int32_t start, region_program& program) {
    // Cleared before the checks, so that a refused program leaves a count of 0 and not the entries
    // of the previous one.
    program = region_program{};
    if (length < 1 || length > region_program_entries || start < 0) return false;
    const std::span<const int32_t> words = ws.array(run::ws_slot::expression_programs);
    // Summed in 64 bits so that a large start cannot overflow and pass the test. Length 80 at
    // start 100 needs 260 words.
    if (int64_t{start} + 2 * int64_t{length} > static_cast<int64_t>(words.size())) return false;
    // The codes come first and the constants follow as raw reals: length 3 at start 10 reads codes
    // at 10 to 12 and constants at 13 to 15.
    for (int32_t e = 0; e < length; ++e) {
        program.codes[static_cast<std::size_t>(e)] = words[static_cast<std::size_t>(start + e)];
        program.constants[static_cast<std::size_t>(e)] =
            std::bit_cast<float>(words[static_cast<std::size_t>(start + length + e)]);
    }
    program.count = length;
    return true;
}

bool transition_key_matches(const transition_key& key, std::span<const int32_t> box) {
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t lo = box[d], hi = box[d + 3];
        // On a flat box side 5..5 a key of 5..6 fails; on a side 2..6 a key of 6..7 matches by its
        // shared end.
        if (lo == hi) {
            if (key[d] != lo || key[d + 3] != lo) return false;
        } else if (key[d + 3] < lo || key[d] > hi) {
            return false;
        }
    }
    return true;
}

void rewind_transition_nodes(run::run_context& rc) {
    if (const int s = rc.io.units.rewind(program_node_unit); s != run::io_ok) run::report_rewind_error(rc.io, program_node_unit, s, 0);
}

bool read_transition_node(run::run_context& rc, transition_node_record& node) {
    // Reads the next record in sequence, so a walk must begin with rewind_transition_nodes and
    // read no more than the known count.
    if (const int s = read_transition_record(rc.io, node); s != run::io_ok) {
        run::report_read_error(rc.io, program_node_unit, s, 1);
        return false;
    }
    return true;
}

}  // namespace hf::part
