// Part history commands: the sign walks over the user's region lists behind
// undo, decmd and actcmd, and the loop's side of those commands and history.
#include "part/history/part_history_commands.h"

#include <cassert>
#include <cstdio>
#include <string>

#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/work_space/work_space.h"

namespace hf::part {
namespace {

bool is_user_history_list(int n) {
    return n != list_number(region_list::sub_blocks) && n != list_number(region_list::measured_regions);
}

// Calls visit(position, record_length, sequence) for every record of the
// user's lists, from each head along the links. False, ending the walk, when
// a record lies outside the store or its number or link is not a whole number
// (read_region_record also demands links that move forward, so a walk ends).
template <typename Visit>
bool walk_user_records(const region_list_context& ctx, Visit visit) {
    for (int n = 1; n <= region_list_count; ++n) {
        if (!is_user_history_list(n)) continue;
        const int32_t L = ctx.lists.record_length(n);
        for (int32_t position = ctx.lists.head(n); position > 0;) {
            region_record_view record;
            if (!read_region_record(ctx.ws, ctx.lists, n, position, record)) return false;
            visit(position, L, record.sequence);
            position = record.link;
        }
    }
    return true;
}

// Writes `value` into the number word of every record whose number is one of
// `match_a`, `match_b`; the walk was checked beforehand.
int32_t rewrite_numbers(const region_list_context& ctx, int32_t match_a, int32_t match_b, int32_t value) {
    int32_t rewritten = 0;
    std::span<int32_t> slot = ctx.ws.array(run::ws_slot::region_store);
    const bool whole = walk_user_records(ctx, [&](int32_t position, int32_t L, int32_t sequence) {
        if (sequence != match_a && sequence != match_b) return;
        if (sequence == value) return;  // already as asked
        run::set_real_word(slot, position + L - 1, static_cast<float>(value));
        ++rewritten;
    });
    assert(whole && "the store was checked before the rewrite");
    (void)whole;
    return rewritten;
}

bool is_command_number(const region_list_store& lists, int32_t n) {
    return n >= 1 && n <= lists.command_sequence_counter;
}

void raise_loop_words(history_loop_words loop) {
    loop.index_picture_state = 1;
    loop.mesh_stale_flag = 1;
    loop.elm_selection_count = 0;
}

void report_history_refusal(run::command_io& io, const region_list_store& lists, int32_t n,
                            command_history_status status) {
    char text[run::message_columns + 1];
    if (status == command_history_status::out_of_range) {
        std::snprintf(text, sizeof text, " error - command sequence number %d is not 1 to %d", n,
                      lists.command_sequence_counter);
    } else {
        std::snprintf(text, sizeof text, " error - region lists are damaged; no command was changed");
    }
    run::write_message(io, text);
    run::report_input_error(io);
}

// Reads the command number of decmd and actcmd; false when no number was read.
bool read_command_number(run::command_io& io, int32_t& n) {
    float real = 0.0f;
    return run::read_number(io, " command sequence number:", real, n) == 0;
}

}  // namespace

command_history_status deactivate_command(region_list_context ctx, int32_t n, command_change& change) {
    change = {};
    if (n != 0 && !is_command_number(ctx.lists, n)) return command_history_status::out_of_range;
    // One checking walk finds the newest live command too, which is what
    // trying each number downwards from the counter would find.
    int32_t newest_live = 0;
    const int32_t counter = ctx.lists.command_sequence_counter;
    if (!walk_user_records(ctx, [&](int32_t, int32_t, int32_t sequence) {
            if (sequence <= counter && sequence > newest_live) newest_live = sequence;
        })) {
        return command_history_status::broken_store;
    }
    const int32_t target = n == 0 ? newest_live : n;
    if (target == 0) return command_history_status::ok;
    change.command = target;
    change.records = rewrite_numbers(ctx, target, target, -target);
    if (change.records == 0) change.command = 0;
    return command_history_status::ok;
}

command_history_status activate_command(region_list_context ctx, int32_t n, command_change& change) {
    change = {};
    if (!is_command_number(ctx.lists, n)) return command_history_status::out_of_range;
    if (!walk_user_records(ctx, [](int32_t, int32_t, int32_t) {})) return command_history_status::broken_store;
    change.records = rewrite_numbers(ctx, n, -n, n);
    if (change.records > 0) change.command = n;
    return command_history_status::ok;
}

namespace {

// Runs one change of a command's records, reports a refusal and raises the
// loop words whatever the outcome.
command_history_status change_command(region_list_context ctx, run::command_io& io, history_loop_words loop,
                                      int32_t n,
                                      command_history_status (*operation)(region_list_context, int32_t,
                                                                          command_change&)) {
    command_change change;
    const command_history_status status = operation(ctx, n, change);
    if (status != command_history_status::ok) report_history_refusal(io, ctx.lists, n, status);
    raise_loop_words(loop);
    return status;
}

}  // namespace

command_history_status undo_last_command(region_list_context ctx, run::command_io& io, history_loop_words loop) {
    return change_command(ctx, io, loop, 0, deactivate_command);
}

command_history_status kill_numbered_command(region_list_context ctx, run::command_io& io,
                                             history_loop_words loop) {
    int32_t n = 0;
    if (!read_command_number(io, n)) return command_history_status::read_failed;
    return change_command(ctx, io, loop, n, deactivate_command);
}

command_history_status revive_numbered_command(region_list_context ctx, run::command_io& io,
                                               history_loop_words loop) {
    int32_t n = 0;
    if (!read_command_number(io, n)) return command_history_status::read_failed;
    return change_command(ctx, io, loop, n, activate_command);
}

void show_part_history(region_list_context ctx, run::command_io& io, const history_listing_hooks& hooks) {
    list_part_history(ctx, io, hooks);
}

}  // namespace hf::part
