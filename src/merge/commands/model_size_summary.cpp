// Model size summary: the counts of the whole model (info), the contents of
// every part (pinf), and the coordinate bounds over all parts (size).
#include "merge/commands/model_size_summary.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "io/cfd/super_blocks/super_block_records.h"
#include "merge/commands/display_state.h"
#include "merge/merge_state.h"
#include "part/surface_candidates/surface_curve_tables.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// Writes three read-only reports on the model as message lines: the overall counts, each part's
// number ranges and the coordinate bounds. The counts come from the run context, while ranges and
// bounds come from fixed-size part records addressed by part and word, both counted from 1. The
// two part reports take their number of parts from the parts_started state word at each call, and
// they treat a record they can't read differently: the contents report ends there, the size report
// passes over that axis.
void write_count_line(run::command_io& io, int64_t count, std::string_view text) {
    run::write_message(io, "  " + run::format_integer(count, 8) + std::string(text));
}

// Both ends are included, so 11 to 20 counts 10. The subtraction is done in 64 bits because the
// span of two 32-bit numbers may not fit in 32. Callers test last >= first beforehand, so a count
// below 1 is not printed.
void write_range_line(run::command_io& io, int32_t first, int32_t last, std::string_view text) {
    run::write_message(io, "    " + run::format_integer(int64_t{last} - first + 1, 8) + std::string(text) +
                               run::format_integer(first, 8) + " to " + run::format_integer(last, 8));
}

// The clamp works on the 64-bit value before the cast, so 3000000000 becomes 2147483647 instead of
// wrapping to a negative number.
int32_t clamp_to_int32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Word w (from 1) of part p's record in ws_slot::part_ranges; false outside the slot.
bool part_word(const run::work_space& ws, int32_t p, int w, int32_t& value) {
    // The product is widened first so that a high part number can't overflow. Part 1 starts at
    // offset 0 and part 3 at twice the record length.
    return part::read_slot_word(ws, run::ws_slot::part_ranges, int64_t{run::part_range_words} * (p - 1) + w, value);
}

}  // namespace

void report_model_counts(run::run_context& rc, std::string_view model_title, int32_t part_count) {
    run::command_io& io = rc.io;
    const run::mesh_counts& c = rc.counts;
    // A longer title is cut and a shorter one padded with blanks, so the line has title_columns
    // characters even for an empty title.
    std::string title(model_title.substr(0, title_columns));
    title.resize(title_columns, ' ');
    run::write_message(io, title);
    // Parts cut into super blocks are counted as made, their grids beside.
    const int32_t made = io::user_part_count(rc.comments, part_count);
    // With 3 parts made and 12 grids held this reads "3 parts (12 grids)"; when the two numbers
    // agree the bracket is left out.
    write_count_line(io, made, made == part_count ? std::string(" parts")
                                                  : " parts (" + std::to_string(part_count) + " grids)");
    write_count_line(io, c.node_count, " nodes");
    write_count_line(io, c.beam_count, " linear beams");
    write_count_line(io, c.shell_count, " linear shells");
    write_count_line(io, c.brick_count, " linear solids");
    write_count_line(io, c.quadratic_shell_count, " quadratic shells");
    write_count_line(io, c.quadratic_brick_count, " quadratic solids");
}

void report_part_contents(run::run_context& rc) {
    run::command_io& io = rc.io;
    const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
    // Running total of the shells in the parts already listed, kept in 64 bits and unclamped.
    // Parts with 100 and 50 shells are listed as 1 to 100 and 101 to 150.
    int64_t shells_before = 0;
    for (int32_t p = 1; p <= parts; ++p) {
        // A part beyond the part table has no record to list.
        std::array<int32_t, run::part_range_words + 1> w{};
        bool complete = true;
        // Word k goes to w[k], so the indexes below are the record's own word numbers and w[0]
        // stays unused. The loop stops at the first word that can't be read.
        for (int k = 1; k <= run::part_range_words && complete; ++k) complete = part_word(rc.ws, p, k, w[k]);
        // Ends the whole report, since the records of later parts lie still further on in the same
        // slot.
        if (!complete) return;

        run::write_message(io, " ");
        run::write_message(io, "  part number " + io::part_record_label(rc.comments, p, 5) + " contains a total of");
        // Each pair of words holds the first and last number of one kind. A last number below the
        // first, such as 11 and 10, means none of that kind, and its line is left out.
        if (w[10] >= w[9]) write_range_line(io, w[9], w[10], " nodes   from ");
        if (w[4] >= w[3]) write_range_line(io, w[3], w[4], " linear beams   from ");
        if (w[27] >= w[26]) {
            // Shells are numbered across the parts listed, whatever their stored numbers.
            const int64_t count = int64_t{w[27]} - w[26] + 1;
            const auto first = clamp_to_int32(shells_before + 1);
            const auto last = clamp_to_int32(shells_before + count);
            write_range_line(io, first, last, " linear shells  from ");
            // Added only after first and last are worked out, so the next part starts one past
            // this one.
            shells_before += count;
        }
        if (w[8] >= w[7]) write_range_line(io, w[7], w[8], " linear bricks  from ");
        if (w[31] >= w[30]) write_range_line(io, w[30], w[31], " quadratic shells  from ");
        if (w[29] >= w[28]) write_range_line(io, w[28], w[29], " quadratic bricks  from ");
    }
}

void report_problem_size(run::run_context& rc) {
    // The bounds start at opposite extremes so that the first box read replaces them. If no box
    // can be read, these starting values are what gets printed.
    std::array<float, 3> lowest{run::huge_real, run::huge_real, run::huge_real};
    std::array<float, 3> highest{-run::huge_real, -run::huge_real, -run::huge_real};
    const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
    for (int32_t p = 1; p <= parts; ++p) {
        const int64_t base = int64_t{run::part_value_words} * (p - 1);
        for (int a = 0; a < 3; ++a) {
            float low = 0.0f;
            float high = 0.0f;
            // Both ends of an axis must be read before either bound moves. A failure skips this
            // axis only; the part's other axes still count.
            if (!part::read_slot_real(rc.ws, run::ws_slot::part_values, base + run::part_box_low_word + a, low) ||
                !part::read_slot_real(rc.ws, run::ws_slot::part_values, base + run::part_box_high_word + a, high)) {
                continue;
            }
            const auto i = static_cast<std::size_t>(a);
            // The running bound is the first argument on purpose: a NaN in the box compares false,
            // and min and max then return the bound unchanged.
            lowest[i] = std::min(lowest[i], low);
            highest[i] = std::max(highest[i], high);
        }
    }
    constexpr std::array<std::string_view, 3> axis_texts{" < x < ", " < y < ", " < z < "};
    for (std::size_t a = 0; a < 3; ++a) {
        run::write_message(rc.io, "     " + run::format_e13_5(lowest[a]) + std::string(axis_texts[a]) +
                                      run::format_e13_5(highest[a]));
    }
}

}  // namespace hf::merge
