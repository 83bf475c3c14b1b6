// The merge-phase spring command.
#include "merge/point_masses/merge_springs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string>

#include "merge/merge_state.h"
#include "merge/queries/merged_node_lookup.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

// Creates or edits one spring, held as a record of 14 words in the discrete_springs slot, from
// options read until a semicolon. Most options write their word into the record as soon as they
// are read, with reals kept as their bit patterns. The degree-of-freedom flags of the two ends are
// gathered in end1 and end2 instead and packed into the record after the loop. A failed read or a
// refused option returns at once, so words stored before it stay while both packed codes keep
// their old values.
constexpr int64_t spring_words = 14;

// The index of the merged node that carries the typed number; 0 after the error.
int32_t read_node_index(run::run_context& rc) {
    int32_t typed = 0;
    if (!run::read_integer_value(rc.io, " node number:", typed)) return -1;
    // The table is fetched after the read, which may move arrays. The result is -1 for a failed
    // read, 0 for a number no node carries (reported here) and otherwise a positive index, so
    // callers test for n <= 0.
    const node_table_view nodes = global_node_table(rc);
    const int32_t n = nodes.node_count == 0 ? 0 : first_node_with_merged_number(nodes.block(3), typed);
    if (n == 0) run::report_input_error(rc.io, " error - illegal node number");
    return n;
}

}  // namespace

void define_merge_spring(run::run_context& rc) {
    run::command_io& io = rc.io;
    run::work_space& ws = rc.ws;
    int32_t s = 0;
    if (!run::read_integer_value(io, " spring number:", s)) return;
    if (s <= 0) {
        run::report_input_error(io, " error - spring number must be positive");
        return;
    }
    const int64_t held = ws.get_ws_array_length(run::ws_slot::discrete_springs);
    // The product is formed in 64 bits, so a huge spring number is compared correctly instead of
    // overflowing. Spring 3 needs 42 words; if 28 are held, the slot grows to 42. The size limit
    // is tested before the resize is tried.
    if (spring_words * s > held) {
        if (spring_words * s > run::max_work_space_words ||
            !ws.resize_ws_array(run::ws_slot::discrete_springs, spring_words * s)) {
            run::report_input_error(io, " error - spring number too large for the work space");
            return;
        }
        // The added words are zeroed, so the new spring and any numbers skipped below it start as
        // empty records. A record that was already held is left alone, which makes the command an
        // edit of that spring.
        const std::span<int32_t> all = ws.array(run::ws_slot::discrete_springs);
        std::fill(all.begin() + held, all.end(), 0);
    }
    // The record is fetched again after every read: a read may move arrays.
    const auto record = [&ws, s]() {
        // Spring numbers start at 1: spring 3 covers words 28 to 41 of the slot.
        return ws.array(run::ws_slot::discrete_springs)
            .subspan(static_cast<std::size_t>((s - 1) * spring_words), static_cast<std::size_t>(spring_words));
    };
    // The flags start from the stored codes, so the options add degrees of freedom to those
    // already set; no option clears one.
    std::array<int32_t, 6> end1 = run::unpack_dof_code(record()[2]);
    std::array<int32_t, 6> end2 = run::unpack_dof_code(record()[5]);
    // The scale factor goes back to 1 each time the command is given, even for an existing spring,
    // unless amp follows.
    record()[7] = std::bit_cast<int32_t>(1.0f);
    constexpr std::array<std::string_view, 6> dof1{"dx1", "dy1", "dz1", "rx1", "ry1", "rz1"};
    constexpr std::array<std::string_view, 6> dof2{"dx2", "dy2", "dz2", "rx2", "ry2", "rz2"};
    // Gives the position of the word in the list, or -1 if it is absent: dy1 in dof1 gives 1, so
    // end1[1] is set.
    const auto flag_of = [](const std::string& w, const std::array<std::string_view, 6>& names) {
        const auto* d = std::find_if(names.begin(), names.end(), [&](std::string_view n) { return run::keyword_is(w, n); });
        return d == names.end() ? -1 : static_cast<int>(d - names.begin());
    };
    const auto read_real_word = [&](std::string_view prompt, std::size_t word) {
        float v = 0.0f;
        if (!run::read_real_value(io, prompt, v)) return false;
        record()[word] = std::bit_cast<int32_t>(v);
        return true;
    };
    const auto read_integer_word = [&](std::string_view prompt, std::size_t word) {
        int32_t v = 0;
        if (!run::read_integer_value(io, prompt, v)) return false;
        record()[word] = v;
        return true;
    };
    for (;;) {
        std::string word;
        if (run::read_keyword(io, " spring option:", word) != 0) return;
        if (run::keyword_is(word, ";")) break;
        const bool n1 = run::keyword_is(word, "n1"), n2 = run::keyword_is(word, "n2");
        const bool n3 = run::keyword_is(word, "n3"), n4 = run::keyword_is(word, "n4");
        if (n1 || n2 || n3 || n4) {
            const int32_t n = read_node_index(rc);
            if (n <= 0) return;
            // Words 0 and 3 tell what the first and second end is attached to: 1 for a node, 2 for
            // a point mass. Words 1 and 4 then hold the merged node index found by the lookup, not
            // the typed number, or the point mass number as typed.
            if (n1 || n2) {
                record()[n1 ? 0 : 3] = 1;
                record()[n1 ? 1 : 4] = n;
            } else {
                // Words 11 and 12 are also the ones xco and yco fill with reals, so the option
                // given last decides what they hold.
                record()[n3 ? 11 : 12] = n;
            }
        } else if (run::keyword_is(word, "pm1") || run::keyword_is(word, "pm2")) {
            const bool first = run::keyword_is(word, "pm1");
            // The attachment kind is changed only after the number has been read, so a failed read
            // leaves both words as they were.
            if (!read_integer_word(" point mass number:", first ? 1 : 4)) return;
            record()[first ? 0 : 3] = 2;
        } else if (const int d1 = flag_of(word, dof1); d1 >= 0) {
            end1[static_cast<std::size_t>(d1)] = 1;
        } else if (const int d2 = flag_of(word, dof2); d2 >= 0) {
            end2[static_cast<std::size_t>(d2)] = 1;
        } else if (run::keyword_is(word, "amp")) {
            if (!read_real_word(" scale factor:", 7)) return;
        } else if (run::keyword_is(word, "sddn")) {
            if (!read_integer_word(" spring material definition number:", 6)) return;
        } else if (run::keyword_is(word, "orop") || run::keyword_is(word, "prflg")) {
            const bool orientation = run::keyword_is(word, "orop");
            int32_t v = 0;
            if (!run::read_integer_value(io, orientation ? " orientation option:" : " print flag:", v)) return;
            // Orientation options run from 0 to 3 and the print flag is 0 or 1; the value is
            // checked before it reaches the record.
            if (v < 0 || v > (orientation ? 3 : 1)) {
                run::report_input_error(io, orientation ? " error - illegal orientation option" : " error - illegal print option");
                return;
            }
            record()[orientation ? 8 : 9] = v;
        } else if (run::keyword_is(word, "ofsi")) {
            if (!read_real_word(" initial offset:", 10)) return;
        } else if (run::keyword_is(word, "xco")) {
            if (!read_real_word(" x-component:", 11)) return;
        } else if (run::keyword_is(word, "yco")) {
            if (!read_real_word(" y-component:", 12)) return;
        } else if (run::keyword_is(word, "zco")) {
            if (!read_real_word(" z-component:", 13)) return;
        } else {
            run::report_input_error(io, " error - illegal spring option");
            return;
        }
    }
    // Reached only through the semicolon, since the other ways out of the loop return.
    record()[2] = run::pack_dof_code(end1);
    record()[5] = run::pack_dof_code(end2);
}

}  // namespace hf::merge
