// Deletion commands de and dei, and the store steps shared by the region
// commands of this folder.
#include "part/region_commands/region_deletion.h"

#include <algorithm>

#include "part/index_space/index_progression.h"
#include "part/index_space/part_history.h"
#include "part/index_space/region_readers.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

// Stores regions as records of region lists, either one logged region or one record for every
// region of a progression, and builds the deletion commands on those steps. The read comes first
// and leaves bounds or a progression in the shared index space; the store then works from that
// state and from current_region. Another region read between the two would change what is stored.
constexpr int32_t deletion_progression_threshold = 50;
constexpr int32_t deletion_words_per_region = 9;
constexpr int32_t region_refused_status = 2;

}  // namespace

void report_store_refusal(run::command_io& io, std::string_view message) {
    // An empty message gets a general text, so the input error counted next always has an
    // explanation.
    run::write_message(io, message.empty() ? std::string_view{" error - region record could not be stored"} : message);
    run::report_input_error(io);
}

bool store_logged_region(region_list_context ctx, run::command_io& io, region_list list, int nf) {
    if (record_history_entry(ctx, static_cast<int32_t>(history_kind::region)) != history_status::ok) {
        report_store_refusal(io, " error - part history could not be extended");
        return false;
    }
    const region_list_status st = append_region_record(ctx, list, nf);
    if (st != region_list_status::ok) {
        report_store_refusal(io, region_list_status_message(st));
        return false;
    }
    return true;
}

int32_t store_progression_records(region_list_context ctx, run::command_io& io, region_list list, int nf) {
    int32_t count = 0;
    // Any status but ok counts as one input error here. The number of stored regions is handed
    // back in count and dropped.
    if (store_region_command(ctx, io, list, nf, 0, count) != progression_store_status::ok) {
        run::report_input_error(io);
        return 1;
    }
    return 0;
}

int32_t store_region_selection(region_list_context ctx, run::command_io& io, bool progression, region_list list,
                               int nf) {
    if (progression) return store_progression_records(ctx, io, list, nf);
    part_index_space& space = ctx.space;
    // The store takes its record from current_region, while read_region leaves its result in
    // region_bounds. The copy fills fields 1-6 only, so fields 7 on stay as the caller set them.
    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    return store_logged_region(ctx, io, list, nf) ? 0 : 1;
}

bool read_region_selection(run::command_io& io, region_list_context ctx, bool progression, int32_t threshold,
                           int32_t words_per_region, progression_kind& kind) {
    part_index_space& space = ctx.space;
    if (!progression) {
        if (read_region(io, space, 0) != 0) return false;
        kind = classify_region_dimension(space.region_bounds);
        return true;
    }
    if (read_index_progression(io, space) != progression_ready) return false;
    reserve_region_records(ctx, count_progression_regions(space), threshold, words_per_region);
    kind = classify_progression(space.progression);
    return true;
}

void reserve_region_records(region_list_context ctx, int32_t count, int32_t threshold, int32_t words_per_region) {
    // With a threshold of 50 and 9 words a region, 50 regions reserve nothing, while 60 lengthen
    // the store by 540 words for a moment.
    if (count <= threshold) return;
    const int64_t s = ctx.ws.get_ws_array_length(run::ws_slot::region_store);
    // The product is formed in 64 bits so that a large progression cannot overflow it. The length
    // goes back to s at once because the added words hold no records yet.
    if (ctx.ws.resize_ws_array(run::ws_slot::region_store, s + int64_t{count} * words_per_region)) {
        (void)ctx.ws.resize_ws_array(run::ws_slot::region_store, s);
    }
}

int32_t parse_de_command(region_list_context ctx, run::command_io& io, std::string_view keyword) {
    part_index_space& space = ctx.space;
    const bool progression_form = run::keyword_is(std::string(keyword), "dei");
    if (!progression_form) {
        const int32_t st = read_region(io, space, 0);
        if (st != 0) return st;
        const progression_kind kind = classify_region_dimension(space.region_bounds);
        // A selection of edges or nodes alone ends here, before anything is logged or stored.
        if (!kind.face && !kind.block) {
            run::write_message(io, " error - cannot delete selected region");
            run::report_input_error(io);
            return region_refused_status;
        }
        std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
        return store_logged_region(ctx, io, region_list::deleted_regions, deletion_record_fields) ? 0 : 1;
    }

    const int32_t st = read_index_progression(io, space);
    if (st != progression_ready) return st;
    const progression_kind kind = classify_progression(space.progression);
    if (!kind.face && !kind.block) {
        run::write_message(io, " error - cannot delete selected region");
        run::report_input_error(io);
        return region_refused_status;
    }
    // The count comes from the progression, so room can be reserved only after the read, and it
    // must be reserved before the first append to be of use.
    reserve_region_records(ctx, count_progression_regions(space), deletion_progression_threshold,
                           deletion_words_per_region);
    return store_progression_records(ctx, io, region_list::deleted_regions, deletion_record_fields);
}

}  // namespace hf::part
