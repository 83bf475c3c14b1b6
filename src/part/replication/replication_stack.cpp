// Replication stack: the odometers over the active levels and the repeat
// lists, the application of the stack to points, the handedness of a copy and
// the hand-over of the stack to the point buffer.
#include "part/replication/replication_stack.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "run/messages/messages.h"

namespace hf::part {
namespace {

// Refusal empties the stack and sets a flag that the later calls test: both advance functions then
// answer exhausted and start_repeat_entries returns false, so no copies are made from a partly
// built stack. The flag is cleared again by reset_level_odometer.
void refuse_stack(run::run_context& rc, replication_stack& stack) {
    run::write_message(rc.io, " error - more than 20 transformations in the replication stack");
    run::report_input_error(rc.io);
    stack.stack_entry_count = 0;
    stack.active_level_count = 0;
    stack.refused = true;
}

// Choice C of a level entry: record (first record of its level + C - 1). A
// choice the level no longer holds (it was redefined shorter) places nothing.
level_record level_choice(const run::work_space& ws, int32_t level, int32_t counter) {
    level_record record = make_level_record(level_record_type::identity);
    // The count is looked up anew instead of using the entry's limit, because the level may have
    // changed since activation. With first record 13, choice 3 is record 15. A counter of 0, as
    // set before the first step, gives the identity.
    if (counter < 1 || counter > level_record_count(ws, level)) return record;
    if (!read_level_record(ws, level_first_record(ws, level) + counter - 1, record))
        record = make_level_record(level_record_type::identity);
    return record;
}

// Number k of a repeat list as a record: 0 unmoved, else entry k of the table
// in the two slots, counted by the state word. A number outside the table
// places nothing.
level_record repeat_choice(const run::run_context& rc, int32_t k, run::ws_slot matrix_slot, run::ws_slot translation_slot,
                           run::state_word count_word) {
    level_record record = make_level_record(level_record_type::identity);
    // The state word tells how many entries are defined, and the test after it checks that the
    // arrays really hold entry k. Number 0 returns here as an unmoved copy.
    if (k < 1 || k > rc.state.get_state_word(count_word)) return record;
    const std::span<const int32_t> r = rc.ws.array(matrix_slot);
    const std::span<const int32_t> t = rc.ws.array(translation_slot);
    if (static_cast<int64_t>(k) * matrix_words_per_transformation > static_cast<int64_t>(r.size()) ||
        static_cast<int64_t>(k) * translation_words_per_transformation > static_cast<int64_t>(t.size()))
        return record;
    record = make_level_record(level_record_type::affine);
    const auto r0 = static_cast<std::size_t>(matrix_words_per_transformation * (k - 1));
    const auto t0 = static_cast<std::size_t>(translation_words_per_transformation * (k - 1));
    // Index 0 holds the type, so the nine matrix words go to indices 1 to 9 and the translation to
    // 10 to 12.
    for (std::size_t w = 0; w < 9; ++w) record[1 + w] = std::bit_cast<float>(r[r0 + w]);
    for (std::size_t w = 0; w < 3; ++w) record[10 + w] = std::bit_cast<float>(t[t0 + w]);
    return record;
}

int32_t list_number(std::span<const int32_t> list, int32_t counter) {
    // A counter outside the list gives 0, which repeat_choice in turn treats as unmoved.
    if (counter < 1 || counter > static_cast<int32_t>(list.size())) return 0;
    return list[static_cast<std::size_t>(counter - 1)];
}

level_record repeat_entry_record(const run::run_context& rc, const part_repeat_lists& repeats,
                                 const replication_stack_entry& e) {
    if (e.kind == static_cast<int32_t>(repeat_kind::global_repeat))
        return repeat_choice(rc, list_number(repeats.global_list, e.counter), run::ws_slot::global_matrices,
                             run::ws_slot::global_translations, run::state_word::global_transform_count);
    if (e.kind == static_cast<int32_t>(repeat_kind::local_repeat))
        return repeat_choice(rc, list_number(repeats.local_list, e.counter), run::ws_slot::local_matrices,
                             run::ws_slot::local_translations, run::state_word::local_transform_count);
    // A coordinate entry has no list to choose from and keeps the record that start_repeat_entries
    // gave it.
    return e.record;
}

// Steps the counters of entries first to last (indices from 0) like an
// odometer, the last fastest. Returns the index of the entry increased, or -1
// when every entry wrapped.
int step_counters(replication_stack& stack, int first, int last) {
    // With limits 2 and 3, counters (1, 3) become (2, 1) and index 0 is returned; (2, 3) wraps to
    // (1, 1) and gives -1. Entries before the returned index are unchanged, so the callers reload
    // records from that index on.
    for (int k = last; k >= first; --k) {
        replication_stack_entry& e = stack.entries[static_cast<std::size_t>(k)];
        if (e.counter < e.limit) {
            ++e.counter;
            return k;
        }
        e.counter = 1;
    }
    return -1;
}

// The answer last comes together with the final combination, which still has to be used. With
// limits 2 and 3, (2, 2) answers more and (2, 3) answers last.
odometer_status status_after_step(const replication_stack& stack, int first, int last) {
    for (int k = first; k <= last; ++k) {
        const replication_stack_entry& e = stack.entries[static_cast<std::size_t>(k)];
        if (e.counter < e.limit) return odometer_status::more;
    }
    return odometer_status::last;
}

}  // namespace

bool reset_level_odometer(run::run_context& rc, const active_level_stack& active, replication_stack& stack) {
    stack.refused = false;
    // The active list may be longer than the stack, so its length is tested before any entry is
    // written.
    if (active.count > max_replication_entries) {
        refuse_stack(rc, stack);
        return false;
    }
    stack.active_level_count = active.count;
    stack.stack_entry_count = active.count;
    for (int32_t k = 0; k < active.count; ++k) {
        replication_stack_entry& e = stack.entries[static_cast<std::size_t>(k)];
        // For a level entry the kind field carries the level number, which level_choice uses to
        // find the records.
        e.kind = active.level_numbers[static_cast<std::size_t>(k)];
        e.limit = active.record_counts[static_cast<std::size_t>(k)];
        e.counter = 1;
        e.material_step = 0;
        // Choice 1 is loaded for the slower entries here, since the first advance reloads just the
        // entry it steps, the last one.
        e.record = level_choice(rc.ws, e.kind, 1);
    }
    // The fastest counter starts one short, so that the first advance yields the first
    // combination: with limits 2 and 3 the counters go from (1, 0) to (1, 1). The stack is
    // therefore not ready for use before that advance.
    if (active.count > 0) stack.entries[static_cast<std::size_t>(active.count - 1)].counter = 0;
    return true;
}

odometer_status advance_level_odometer(const run::work_space& ws, replication_stack& stack) {
    if (stack.refused) return odometer_status::exhausted;
    const int last = stack.active_level_count - 1;
    // Without active levels there is one pass, with nothing to step. Further calls answer last
    // again and do not reach exhausted, so a loop over the combinations has to stop on last.
    if (last < 0) return odometer_status::last;
    const int increased = step_counters(stack, 0, last);
    if (increased < 0) return odometer_status::exhausted;
    for (int k = increased; k <= last; ++k) {
        replication_stack_entry& e = stack.entries[static_cast<std::size_t>(k)];
        e.record = level_choice(ws, e.kind, e.counter);
    }
    return status_after_step(stack, 0, last);
}

bool start_repeat_entries(run::run_context& rc, const part_repeat_lists& repeats, replication_stack& stack) {
    if (stack.refused) return false;
    // Repeat entries of an earlier call are cut off while the level entries keep their present
    // choice. This allows the repeats to be started afresh for each level combination, provided
    // reset_level_odometer has set up the levels first.
    stack.stack_entry_count = stack.active_level_count;
    for (replication_stack_entry& e : stack.entries) e.material_step = 0;
    // The room is worked out before anything is appended, because add_entry does not check it.
    // With the limit of 20 named in the message, 19 active levels and both lists need 21 entries
    // and are refused.
    const int needed = stack.active_level_count + (repeats.global_list.empty() ? 0 : 1) +
                       (repeats.local_list.empty() ? 0 : 1) +
                       (repeats.coordinate_kind == 2 || repeats.coordinate_kind == 3 ? 1 : 0);
    if (needed > max_replication_entries) {
        refuse_stack(rc, stack);
        return false;
    }
    const auto add_entry = [&](repeat_kind kind, int32_t limit, int32_t step) -> replication_stack_entry& {
        replication_stack_entry& e = stack.entries[static_cast<std::size_t>(stack.stack_entry_count++)];
        e.kind = static_cast<int32_t>(kind);
        e.counter = 1;
        e.limit = limit;
        e.material_step = step;
        return e;
    };
    // The order global, local, coordinate matters: points pass through the stack from its end, so
    // they are converted to Cartesian first, then moved by the local repeat, the global repeat and
    // finally the levels.
    if (!repeats.global_list.empty()) {
        replication_stack_entry& e = add_entry(repeat_kind::global_repeat,
                                               static_cast<int32_t>(repeats.global_list.size()),
                                               repeats.global_material_increment);
        e.record = repeat_entry_record(rc, repeats, e);
    }
    if (!repeats.local_list.empty()) {
        replication_stack_entry& e = add_entry(repeat_kind::local_repeat,
                                               static_cast<int32_t>(repeats.local_list.size()),
                                               repeats.local_material_increment);
        e.record = repeat_entry_record(rc, repeats, e);
    }
    if (repeats.coordinate_kind == 2 || repeats.coordinate_kind == 3) {
        // A limit of 1 means that the conversion adds no copies; when the odometer steps, this
        // entry wraps at once and passes the carry to the entry before it.
        replication_stack_entry& e = add_entry(repeat_kind::coordinate_kind, 1, 0);
        e.record = make_level_record(repeats.coordinate_kind == 2 ? level_record_type::cylindrical
                                                                  : level_record_type::spherical);
    }
    // The counter is set back for a repeat entry only. Without this condition a part with no
    // repeats would reset the counter of the last level entry and disturb the level odometer.
    if (stack.stack_entry_count > stack.active_level_count)
        stack.entries[static_cast<std::size_t>(stack.stack_entry_count - 1)].counter = 0;
    return true;
}

odometer_status advance_repeat_odometer(const run::run_context& rc, const part_repeat_lists& repeats,
                                        replication_stack& stack) {
    if (stack.refused) return odometer_status::exhausted;
    // Stepping starts after the level entries, so running through the repeats leaves the chosen
    // level combination as it is.
    const int first = stack.active_level_count;
    const int last = stack.stack_entry_count - 1;
    if (last < first) return odometer_status::last;
    const int increased = step_counters(stack, first, last);
    if (increased < 0) return odometer_status::exhausted;
    for (int k = increased; k <= last; ++k) {
        replication_stack_entry& e = stack.entries[static_cast<std::size_t>(k)];
        e.record = repeat_entry_record(rc, repeats, e);
    }
    return status_after_step(stack, first, last);
}

void compute_stack_handedness(replication_stack& stack) {
    float factor = 1.0f;
    for (int k = 0; k < stack.stack_entry_count; ++k) {
        const level_record& r = stack.entries[static_cast<std::size_t>(k)].record;
        // Just affine records can change the factor; the matrix words of conversions, identities
        // and refused records are not applied to points.
        if (r[0] != 1.0f) continue;
        // R(1,1), R(2,2), R(3,3): words 2, 6 and 10.
        for (const std::size_t w : {std::size_t{1}, std::size_t{5}, std::size_t{9}})
            if (r[w] < 0.0f) factor = -factor;
    }
    stack.handedness_factor = factor;
}

int32_t copy_material_offset(const replication_stack& stack) {
    int64_t offset = 0;
    for (int k = 0; k < stack.stack_entry_count; ++k) {
        const replication_stack_entry& e = stack.entries[static_cast<std::size_t>(k)];
        // Choice 1 adds nothing. A global step of 10 at choice 3 and a local step of 1 at choice 2
        // give 20 + 1 = 21. Before the first advance a counter may be 0, which would subtract a
        // step, so the offset is meaningful after an advance.
        offset += static_cast<int64_t>(e.counter - 1) * e.material_step;
    }
    return static_cast<int32_t>(offset);
}

void apply_level_transformations(const replication_stack& stack, float degrees_to_radians, std::span<float> x,
                                 std::span<float> y, std::span<float> z) {
    const std::size_t n = std::min({x.size(), y.size(), z.size()});
    // The last entry acts first and entry 0, the first active level, acts last on the result.
    // Reversing the loop would apply rotations to coordinates that are still cylindrical or
    // spherical.
    for (int k = stack.stack_entry_count - 1; k >= 0; --k) {
        const level_record& r = stack.entries[static_cast<std::size_t>(k)].record;
        const auto type = static_cast<int32_t>(std::trunc(r[0]));
        for (std::size_t i = 0; i < n; ++i) {
            // The old coordinates are copied because each new one may depend on all three; writing
            // x[i] first would otherwise spoil y[i] and z[i].
            const float a = x[i];
            const float b = y[i];
            const float c = z[i];
            switch (type) {
                case 1:
                    // The point is a row vector multiplied by R from the right: r[1], r[2] and
                    // r[3] are the first column of R. This agrees with the order a, then b, in
                    // multiply_level_records.
                    x[i] = a * r[1] + b * r[2] + c * r[3] + r[10];
                    y[i] = a * r[4] + b * r[5] + c * r[6] + r[11];
                    z[i] = a * r[7] + b * r[8] + c * r[9] + r[12];
                    break;
                case 2: {
                    // x comes in as the radius and y as the angle in degrees, while z is kept: (2,
                    // 90, 5) becomes (0, 2, 5) up to rounding.
                    const float theta = b * degrees_to_radians;
                    x[i] = a * std::cos(theta);
                    y[i] = a * std::sin(theta);
                    break;
                }
                case 3: {
                    const float theta = b * degrees_to_radians;
                    // The third coordinate is the angle above the xy plane, not the angle from the
                    // z axis: (2, 0, 90) becomes (0, 0, 2) up to rounding.
                    const float phi = c * degrees_to_radians;
                    x[i] = a * std::cos(phi) * std::cos(theta);
                    y[i] = a * std::cos(phi) * std::sin(theta);
                    z[i] = a * std::sin(phi);
                    break;
                }
                // Identity and refused records fall through here and leave the point unmoved.
                default:
                    break;
            }
        }
    }
}

void apply_copy_transformation(run::run_context& rc, replication_stack& stack) {
    compute_stack_handedness(stack);
    // The transformations of the previous copy are removed first; otherwise each copy would be
    // pushed on top of the ones before it.
    run::clear_global_transformations(rc.global_transforms);
    for (int k = 0; k < stack.stack_entry_count; ++k) {
        run::global_transformation_record record{};
        const level_record& r = stack.entries[static_cast<std::size_t>(k)].record;
        for (std::size_t w = 0; w < record.size(); ++w) record[w] = r[w];
        const auto type = static_cast<int32_t>(std::trunc(r[0]));
        // A refused product has type -1, which places nothing in apply_level_transformations;
        // handing over an identity gives the point buffer the same effect.
        if (type < 0 || type > 3) record = make_level_record(level_record_type::identity);
        // The stack holds at most as many entries as the point buffer's stack.
        if (!run::push_global_transformation(rc.global_transforms, record)) break;
    }
}

}  // namespace hf::part
