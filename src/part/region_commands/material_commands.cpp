// Material, thickness and orientation commands: mt, th, tn, vhg and their
// progression forms (list 7), mtv (list 23 and the material-pair table),
// n (list 15) and or (list 21).
#include "part/region_commands/material_commands.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "part/elements/element_orientation.h"
#include "part/elements/region_properties.h"
#include "part/index_space/index_progression.h"
#include "part/index_space/part_history.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::refuse;

constexpr int32_t material_progression_reserve_threshold = 35;
constexpr int32_t material_progression_words_per_region = 13;
constexpr int32_t autodyn_output_format = 2;
constexpr int32_t autodyn_special_material = 2;
constexpr int32_t first_mtv_mode = 2;
constexpr int32_t last_mtv_mode = 5;

// Field n of current_region (from 1).

void raise_highest_material(run::run_context& rc, int32_t material) {
    // Taking the maximum means the count can only grow: after material 7, a command with material
    // 3 leaves it at 7.
    rc.counts.highest_material = std::max(rc.counts.highest_material, material);
}

// The selection of the command just read: a region (variant 0) or an index
// progression (variant 1). False when the read failed (already reported).
bool read_selection(material_command_context& ctx, int32_t variant, progression_kind& kind) {
    // Any non-zero variant counts as a progression. The kind returned is what seqmt checks against
    // the needs of each keyword.
    return read_region_selection(ctx.rc.io, ctx.lists, variant != 0, material_progression_reserve_threshold,
                                 material_progression_words_per_region, kind);
}

// Stores the list-7 record of the selection: one record with its history
// entry for a region, one per region of a progression.
int32_t store_property_record(material_command_context& ctx, int32_t variant) {
    // The variant must be the one given to read_selection for the same command, because it decides
    // whether a single region or a progression is stored.
    return store_region_selection(ctx.lists, ctx.rc.io, variant != 0, region_list::properties, property_record_fields);
}

// The selection rule shared by mt, tn, vhg and or. The commands th and n ask for a face alone.
bool is_face_or_block(const progression_kind& kind) { return kind.face || kind.block; }

// The load-curve check of vhg: a curve above the defined count, or a
// defined one without points, is warned about; the command goes on.
void check_load_curve(material_command_context& ctx, int32_t curve) {
    const material_command_services& sv = ctx.services;
    // With no service set the count is 0, so every positive curve number is warned about.
    const int32_t defined = sv.load_curve_count ? sv.load_curve_count() : 0;
    bool missing = curve > defined;
    // Emptiness is asked only for curves from 1 to the defined count, the range the service
    // accepts. With 5 curves defined, curve 6 is missing by number and curve 3 only if it has no
    // points; curve 0 passes without a warning. If the emptiness service is unset, a curve within
    // the count is taken as missing.
    if (!missing && curve != 0) missing = sv.load_curve_is_empty ? sv.load_curve_is_empty(curve) : true;
    if (!missing) return;
    run::write_message(ctx.rc.io,
                       " warning - load curve " + run::format_integer(curve, 8) + " not defined (see LCD, FLCD)");
}

// An axis word of or: 1 or i, 2 or j, 3 or k; 0 for anything else.
int32_t axis_of_word(const std::string& word) {
    if (run::keyword_is(word, "1") || run::keyword_is(word, "i")) return 1;
    if (run::keyword_is(word, "2") || run::keyword_is(word, "j")) return 2;
    if (run::keyword_is(word, "3") || run::keyword_is(word, "k")) return 3;
    return 0;
}

// A number item starts with a digit, a sign, a point, "[" (an expression) or
// "%" (a parameter).
bool item_is_number(const run::command_io& io) {
    // Looks at the first column of the current item without consuming it, so the caller can still
    // choose between reading a keyword and reading a number.
    const char c = io.input.col(io.input.item_first);
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '[' || c == '%';
}

// Three outcomes are needed because the end of the list is a normal result: the caller must store
// the command on end and abandon it on failed.
enum class pair_read : int32_t { pair, end, failed };

// One item of the mtv pair list: a pair of material numbers, or the ";" that
// ends the list.
pair_read read_material_pair(material_command_context& ctx, std::array<int32_t, 2>& pair) {
    run::command_io& io = ctx.rc.io;
    constexpr std::string_view prompt = " next material # to be remapped or ; :";
    std::string word;
    float real = 0.0f;
    int32_t integer = 0;
    // Goes in as the request to look ahead and comes back as the class of the item. The item is
    // read again below, as a keyword or as an integer, so this first call must leave it in place.
    int kind = run::decode_look_ahead;
    if (run::decode_number(io, prompt, word, integer, real, kind) != 0) return pair_read::failed;
    // An item that does not look like a number can only be the closing ";". Any other word is
    // refused and fails the whole command.
    if (kind == run::decode_list_end || !item_is_number(io)) {
        std::string keyword;
        if (run::read_keyword(io, " :", keyword) != 0) return pair_read::failed;
        if (run::keyword_is(keyword, ";")) return pair_read::end;
        refuse(io, " error - list illegal terminated");
        return pair_read::failed;
    }
    // Reads the item that was looked at above, hence the same prompt; the second number of the
    // pair follows with a prompt of its own.
    if (!run::read_integer_value(io, prompt, pair[0])) return pair_read::failed;
    if (!run::read_integer_value(io, " material # to be mapped to :", pair[1])) return pair_read::failed;
    // Only the material an element may become counts towards the highest number. The remapped one,
    // pair[0], does not raise it.
    raise_highest_material(ctx.rc, pair[1]);
    return pair_read::pair;
}

}  // namespace

int32_t seqmt(material_command_context& ctx, std::string_view keyword, int32_t variant, int32_t& changed) {
    // Cleared before anything can fail, so an early return leaves 0 and not a value from a
    // previous call.
    changed = 0;
    run::command_io& io = ctx.rc.io;
    part_index_space& space = ctx.lists.space;
    const std::string kw(keyword);
    // Accepts both spellings of a command, such as th and thi. The spelling does not decide how
    // the selection is read; variant alone does, so the caller must pass the two in agreement.
    const auto is = [&kw](std::string_view a, std::string_view b) {
        return run::keyword_is(kw, a) || run::keyword_is(kw, b);
    };
    progression_kind kind;
    // The selection comes first in the input for every keyword, so it is read before the keyword
    // is examined. Its kind is then tested in each branch before the values are prompted for.
    if (!read_selection(ctx, variant, kind)) return 1;

    // Each branch puts its record kind in field 7 and its value in a fixed field: mt in 8, tn in
    // 9, th in 10, and vhg its curve in 8 and multiplier in 10. A branch that returns early skips
    // the store at the end.
    if (is("mt", "mti")) {
        if (!is_face_or_block(kind)) {
            refuse(io, " error - illegal selection for the materials command");
            return 1;
        }
        field(space, 7) = static_cast<int32_t>(property_record_kind::material);
        int32_t material = 0;
        if (!run::read_integer_value(io, " material number:", material)) return 1;
        // Material 0 is accepted; only negative numbers are refused.
        if (material < 0) {
            refuse(io, " error - illegal material number");
            return 1;
        }
        field(space, 8) = material;
        raise_highest_material(ctx.rc, material);
        // Both conditions must hold: material 2 under another output format, or another material
        // under this one, leaves changed at 0.
        if (ctx.rc.state.get_state_word(run::state_word::output_format) == autodyn_output_format &&
            material == autodyn_special_material) {
            changed = 1;
        }
    } else if (is("th", "thi")) {
        if (!kind.face) {
            refuse(io, " error - illegal selection for shell thickness");
            return 1;
        }
        field(space, 7) = static_cast<int32_t>(property_record_kind::thickness);
        float thickness = 0.0f;
        if (!run::read_real_value(io, " thickness:", thickness)) return 1;
        // The record holds integers, so the bits of the real are kept: 0.5 is stored as
        // 0x3F000000, where a plain conversion would give 0. A reader must cast the bits back.
        field(space, 10) = std::bit_cast<int32_t>(thickness);
    } else if (is("tn", "tni")) {
        // The third property word of the elements (the shell property word).
        if (!is_face_or_block(kind)) {
            refuse(io, " error - illegal selection for the element property command");
            return 1;
        }
        field(space, 7) = static_cast<int32_t>(property_record_kind::third_property);
        int32_t value = 0;
        if (!run::read_integer_value(io, " property number:", value)) return 1;
        field(space, 9) = value;
    } else if (is("vhg", "vhgi")) {
        if (!is_face_or_block(kind)) {
            refuse(io, " error - illegal selection for volume heat generator");
            return 1;
        }
        field(space, 7) = static_cast<int32_t>(property_record_kind::heat_generation);
        int32_t curve = 0;
        if (!run::read_integer_value(io, " load curve number:", curve)) return 1;
        if (curve < 0) {
            refuse(io, " error - load curve number must be non-negative");
            return 1;
        }
        // Runs after negative numbers are refused, so the check sees 0 or more. It returns
        // nothing, and the multiplier is read whatever it finds.
        check_load_curve(ctx, curve);
        field(space, 8) = curve;
        float multiplier = 0.0f;
        if (!run::read_real_value(io, " multiplier:", multiplier)) return 1;
        field(space, 10) = std::bit_cast<int32_t>(multiplier);
    } else {
        refuse(io, " error - keyword " + kw.substr(0, kw.find_last_not_of(' ') + 1) + " is not a property command");
        return 1;
    }
    return store_property_record(ctx, variant);
}

int32_t parse_mtv_command(material_command_context& ctx) {
    run::run_context& rc = ctx.rc;
    run::command_io& io = rc.io;
    part_index_space& space = ctx.lists.space;
    // Fields 10 and 11 are written again only when pairs were given, so they are cleared here to
    // keep pair numbers of an earlier command out of this record.
    field(space, 10) = 0;
    field(space, 11) = 0;
    if (read_region(io, space, 0) != 0) return 1;

    // With no service set there are 0 volumes, and the range test below then refuses every volume
    // number.
    const int32_t volumes = ctx.services.volume_definition_count ? ctx.services.volume_definition_count() : 0;
    int32_t volume = 0;
    if (!run::read_integer_value(io, " volume definition number:", volume)) return 1;
    if (volume < 1 || volume > volumes) {
        refuse(io, " error - volume number must be between 1 and " + run::format_integer(volumes, 8));
        return 1;
    }
    int32_t mode = 0;
    if (!run::read_integer_value(io, " mode:", mode)) return 1;
    if (mode < first_mtv_mode || mode > last_mtv_mode) {
        refuse(io, " error - illegal mode number for thr mtv command");
        return 1;
    }
    int32_t material = 0;
    if (!run::read_integer_value(io, " material number:", material)) return 1;

    // Pairs are gathered here first, so the shared table is not extended for a list that is cut
    // short or refused.
    std::vector<std::array<int32_t, 2>> pairs;
    for (;;) {
        std::array<int32_t, 2> pair{};
        const pair_read r = read_material_pair(ctx, pair);
        if (r == pair_read::failed) return 1;
        if (r == pair_read::end) break;
        // Tested after a pair is read and before it is added: 100 pairs are accepted, and the
        // command is refused when a 101st arrives.
        if (static_cast<int32_t>(pairs.size()) >= max_material_pairs_per_command) {
            refuse(io, " error - list of material pairs exceeds 100");
            return 1;
        }
        pairs.push_back(pair);
    }

    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    field(space, 7) = volume;
    field(space, 8) = mode;
    field(space, 9) = material;
    if (!pairs.empty()) {
        // The length is in words, two a pair, and pair numbers count from 1. With 6 words in the
        // table and 2 new pairs, first is 4, last is 5 and the table grows to 10 words. An empty
        // table gives first 1.
        const int64_t length = rc.ws.get_ws_array_length(run::ws_slot::mtv_material_pairs);
        const int64_t first = length / 2 + 1;
        const int64_t last = first + static_cast<int64_t>(pairs.size()) - 1;
        if (!rc.ws.resize_ws_array(run::ws_slot::mtv_material_pairs, 2 * last)) {
            refuse(io, " error - material pair table could not be extended");
            return 1;
        }
        // Taken after the resize so that the span covers the new words.
        const std::span<int32_t> table = rc.ws.array(run::ws_slot::mtv_material_pairs);
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            // Turns a pair number counted from 1 into a word subscript counted from 0: when first
            // is 4, the new pairs start at subscripts 6 and 8.
            const auto w = static_cast<std::size_t>(2 * (first - 1)) + 2 * p;
            table[w] = pairs[p][0];
            table[w + 1] = pairs[p][1];
        }
        field(space, 10) = static_cast<int32_t>(first);
        field(space, 11) = static_cast<int32_t>(last);
    }
    raise_highest_material(rc, material);

    // The history entry comes before the record. If it is refused, the command ends with no record
    // stored and the part's mtv flag unchanged.
    if (record_history_entry(ctx.lists, static_cast<int32_t>(history_kind::no_domain)) != history_status::ok) {
        report_store_refusal(io, " error - part history could not be extended");
        return 1;
    }
    if (!store_logged_region(ctx.lists, io, region_list::material_volumes, material_volume_record_fields)) return 1;
    // Only a stored command switches the part's elements to the volume rules.
    ctx.options.mtv_defined_flag = 1;
    return 0;
}

int32_t parse_n_command(material_command_context& ctx) {
    run::command_io& io = ctx.rc.io;
    part_index_space& space = ctx.lists.space;
    if (read_region(io, space, 0) != 0) return 1;
    // A normal needs a surface, so a block is refused here although mt and or accept one.
    if (!classify_region_dimension(space.region_bounds).face) {
        run::write_message(io, " error - illegal region for shell normal orientation");
        run::write_message(io, "         region must be a face of the mesh with one constant index");
        run::report_input_error(io);
        return 1;
    }
    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    // Copies the four orientation words into fields 7 to 10 as float bits, the mode included. The
    // record holds the values in force now, so a later change of the orientation point does not
    // alter it.
    for (int w = 0; w < 4; ++w) {
        field(space, 7 + w) = std::bit_cast<int32_t>(ctx.orientation_point[static_cast<std::size_t>(w)]);
    }
    return store_logged_region(ctx.lists, io, region_list::normal_orientations, normal_orientation_record_fields) ? 0 : 1;
}

int32_t parse_or_command(material_command_context& ctx) {
    constexpr int32_t unknown_axis_status = 1;
    constexpr int32_t input_ended_status = 2;
    constexpr int32_t equal_axes_status = 3;
    run::command_io& io = ctx.rc.io;
    part_index_space& space = ctx.lists.space;
    if (read_region(io, space, 0) != 0) return 1;
    if (!is_face_or_block(classify_region_dimension(space.region_bounds))) {
        refuse(io, " error - illegal selection for 3D element orientation");
        return 1;
    }
    std::array<int32_t, 2> axes{};
    constexpr std::array<std::string_view, 2> prompts{" r-axis (i,j,k):",
                                                      " s-axis different from the r-axis (i,j,k):"};
    // Each axis is checked before the next is prompted for, so an unknown r-axis ends the command
    // without asking for the s-axis.
    for (std::size_t a = 0; a < 2; ++a) {
        std::string word;
        if (run::read_keyword(io, prompts[a], word) != 0) return input_ended_status;
        axes[a] = axis_of_word(word);
        if (axes[a] == 0) {
            refuse(io, " error - unknown axis identifier");
            return unknown_axis_status;
        }
    }
    // The comparison is between axis numbers and not the words typed, so i followed by 1 is
    // refused as equal.
    if (axes[0] == axes[1]) {
        refuse(io, " error - the two axis must be different");
        return equal_axes_status;
    }
    // The record is filled only once both axes are accepted: the region goes in front, then the
    // r-axis in field 7 and the s-axis in field 8.
    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    field(space, 7) = axes[0];
    field(space, 8) = axes[1];
    return store_logged_region(ctx.lists, io, region_list::element_orientations, orientation_record_fields) ? 0 : 1;
}

}  // namespace hf::part
