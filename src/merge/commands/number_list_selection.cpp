// Display selection by number lists: each service reads its list of numbers
// and ranges, checks every number and sets the display word of the owner's
// table; the explode services add offsets to materials and parts.
#include "merge/commands/number_list_selection.h"

#include <array>
#include <bit>
#include <utility>
#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "merge/merge_state.h"
#include "part/surface_candidates/surface_curve_tables.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// Reads lists of numbers from the command input and turns them into display words or coordinate
// offsets in the model's tables. The selection services follow one path: read the whole list,
// return its status on failure before any table is touched, hide the others if the mode asks for
// it, then take the numbers one by one, reporting a bad one and going on. The explode services
// instead read list after list until one is empty or fails. Only stored words change here;
// redrawing and rebuilding the displayed-node marks is left to the caller, as
// select_displayed_material_list does.
constexpr int surface_shown = 2;
// Surfaces and curves use different values for shown, 2 and 1, but share 0 for hidden, so the two
// constants can't be interchanged.
constexpr int curve_shown = 1;

// A list read into a fixed table; only the first count items are valid.
template <std::size_t N>
struct number_list {
    std::array<int32_t, N> items{};
    int32_t count = 0;
    std::span<const int32_t> read() const {
        // The span points into items, so the list must outlive it, and count must lie between 0
        // and N.
        return std::span<const int32_t>(items).first(static_cast<std::size_t>(count));
    }
};

template <std::size_t N>
int read_numbers(run::command_io& io, std::string_view name, number_list<N>& list) {
    // Cleared before reading so that a list used again can't keep the count of an earlier read.
    list.count = 0;
    return run::read_keyword_list(io, name, list.items, list.count);
}

// Word w (from 1) of record r (from 1) of a slot of fixed-size records; null
// outside the slot, so that a write past the array is refused.
int32_t* record_word(run::work_space& ws, run::ws_slot slot, int record_words, int64_t r, int w) {
    std::span<int32_t> a = ws.array(slot);
    // Position counted from 1: with records of 10 words, word 5 of record 3 is position 25, at
    // index 24.
    const int64_t n = int64_t{record_words} * (r - 1) + w;
    // The slot's actual size decides, not the caller's record count, so a count larger than the
    // table can't lead to a write past its end.
    if (r < 1 || n < 1 || n > static_cast<int64_t>(a.size())) return nullptr;
    return &a[static_cast<std::size_t>(n - 1)];
}

void set_record_word(run::work_space& ws, run::ws_slot slot, int record_words, int64_t r, int w, int32_t value) {
    // A record outside the slot is passed over silently; the caller gets no sign that nothing was
    // written.
    if (int32_t* word = record_word(ws, slot, record_words, r, w)) *word = value;
}

void add_to_real_word(run::work_space& ws, run::ws_slot slot, int record_words, int64_t r, int w, float value) {
    // The slot holds reals as the bits of 32-bit integers, so the bits are reinterpreted, not
    // converted. Adding 1.5 to a stored 2.0 leaves the bits of 3.5; plain integer addition would
    // corrupt the value. The sum replaces the old value, so repeated calls accumulate.
    if (int32_t* word = record_word(ws, slot, record_words, r, w)) {
        *word = std::bit_cast<int32_t>(std::bit_cast<float>(*word) + value);
    }
}

// Callers take a type above 0 as a defined surface and anything else as undefined.
int32_t surface_type(const run::work_space& ws, int32_t s) {
    return static_cast<int32_t>(geometry::type_of_surface(ws, s));
}

void set_surface_display_word(run::work_space& ws, int32_t s, int32_t value) {
    geometry::surface_header_view header;
    // The header is looked up on each call, and a surface without one is left alone.
    if (geometry::surface_header_of(ws, s, header)) header.set_display_flag(value);
}

void set_curve_display_word(run::work_space& ws, int32_t c, int32_t value) {
    geometry::curve3d_view curve;
    if (geometry::curve3d_record_of(ws, c, curve)) curve.set_display_flag(value);
}

// The display word of every defined surface and of every curve to 0.
void hide_surfaces_and_curves(run::work_space& ws, int32_t surface_count, int32_t curve_count) {
    for (int32_t s = 1; s <= surface_count; ++s) {
        // Undefined surfaces are skipped, while for curves the record lookup in
        // set_curve_display_word is the only test.
        if (surface_type(ws, s) > 0) set_surface_display_word(ws, s, 0);
    }
    for (int32_t c = 1; c <= curve_count; ++c) set_curve_display_word(ws, c, 0);
}

// The defined members of type-10 surface s get the value: the c entries of
// ws_slot::composite_surface_members after position f (f, c: parameters 4 and 5 rounded).
void set_member_display_words(run::work_space& ws, int32_t s, int32_t surface_count, int32_t value) {
    geometry::surface_parameter_reader parameters;
    // as_const asks for read access, matching the reader type; the parameters are only looked at,
    // and the writes go to the members' own headers.
    if (!geometry::surface_parameters_of(std::as_const(ws), s, parameters)) return;
    const int64_t f = geometry::whole_number(parameters.real(geometry::composite_word::first_member));
    const int64_t c = geometry::whole_number(parameters.real(geometry::composite_word::member_count));
    // With f = 20 and c = 3, words 21, 22 and 23 are read. A count of 0 or less changes nothing.
    for (int64_t m = 1; m <= c; ++m) {
        int32_t member = 0;
        // Ends the loop at the first entry outside the slot, so a wrong count can't run on;
        // members already handled keep their new value.
        if (!part::read_slot_word(ws, run::ws_slot::composite_surface_members, f + m, member)) return;
        // A bad or undefined member is skipped without a message. A member that is itself
        // composite gets only its own word set, as the selection goes down one level.
        if (member >= 1 && member <= surface_count && surface_type(ws, member) > 0) {
            set_surface_display_word(ws, member, value);
        }
    }
}

// Reads the offset vector of the explode commands; false when the input
// ended at one of its prompts.
bool read_offset_vector(run::command_io& io, std::array<float, 3>& offset) {
    constexpr std::array<std::string_view, 3> prompts{" x-component of offset vector:",
                                                      " y-component of offset vector:",
                                                      " z-component of offset vector:"};
    for (std::size_t a = 0; a < 3; ++a) {
        int32_t integer = 0;
        // A failure may leave offset partly filled. explode_records gives up in that case, before
        // any record has moved.
        if (run::read_number(io, prompts[a], offset[a], integer) != 0) return false;
    }
    return true;
}

// The explode loop: the k-th list moves its records by k offsets, words
// first_word to first_word + 2.
struct explode_target {
    run::ws_slot slot;
    int record_words;
    // Word of the x offset; y and z are in the two words after it.
    int first_word;
    std::string_view list_name;     // in the list prompts
    std::string_view illegal_text;  // after the number in the warning
};

void explode_records(run::run_context& rc, const explode_target& target, int32_t count) {
    std::array<float, 3> offset{};
    if (!read_offset_vector(rc.io, offset)) return;
    // k counts lists, not numbers, so a list holding only illegal numbers still moves the
    // multiplier on.
    for (int32_t k = 1;; ++k) {
        number_list<max_explode_list_items> list;
        // An empty list is the normal end. A failed read also stops here, but records moved by
        // earlier lists stay moved.
        if (read_numbers(rc.io, target.list_name, list) != run::list_ok || list.count == 0) {
            return;
        }
        for (const int32_t n : list.read()) {
            // Zero and negative numbers are illegal here; 0 doesn't stand for the last record as
            // it does in set_part_display_flags.
            if (n < 1 || n > count) {
                run::write_message(rc.io, " warning - " + run::format_integer(n, 8) + std::string(target.illegal_text));
                continue;
            }
            for (int a = 0; a < 3; ++a) {
                // With offset (10, 0, 0) the first list moves its records by 10 in x and the
                // second by 20. A number in both lists moves by 30, and one given twice in a list
                // moves twice.
                add_to_real_word(rc.ws, target.slot, target.record_words, n, target.first_word + a,
                                 static_cast<float>(k) * offset[static_cast<std::size_t>(a)]);
            }
        }
    }
}

}  // namespace

int set_material_display_flags(run::run_context& rc, display_list_mode mode, int32_t material_count) {
    number_list<max_display_list_items> list;
    const int status = read_numbers(rc.io, "material number", list);
    // Must come before the hiding below, or a mistyped list would blank the display.
    if (status != run::list_ok) return status;
    // The hiding pass is all that separates only_listed from add_listed. It runs before the listed
    // materials are set, since afterwards it would undo them, and an empty list in this mode
    // leaves every material hidden.
    if (mode == display_list_mode::only_listed) {
        for (int32_t m = 1; m <= material_count; ++m) {
            set_record_word(rc.ws, run::ws_slot::material_headers, material_header_words, m, material_display_word, 0);
        }
    }
    const int32_t value = mode == display_list_mode::hide_listed ? 0 : 1;
    for (const int32_t m : list.read()) {
        if (m < 1 || m > material_count) {
            run::write_message(rc.io, " error - material number " + run::format_integer(m, 8) + " is out of range");
            continue;
        }
        set_record_word(rc.ws, run::ws_slot::material_headers, material_header_words, m, material_display_word, value);
    }
    return status;
}

int set_part_display_flags(run::run_context& rc, display_list_mode mode) {
    number_list<max_display_list_items> list;
    const int status = read_numbers(rc.io, "part number", list);
    if (status != run::list_ok) return status;
    // The number of parts is taken from the run state, not from the caller as for materials,
    // surfaces and curves.
    const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
    if (mode == display_list_mode::only_listed) {
        for (int32_t p = 1; p <= parts; ++p) {
            set_record_word(rc.ws, run::ws_slot::part_ranges, run::part_range_words, p, run::part_display_word, 0);
        }
    }
    const int32_t value = mode == display_list_mode::hide_listed ? 0 : 1;
    for (int32_t p : list.read()) {
        // Replaced before the range test. With no parts started p stays 0 and is reported as out
        // of range.
        if (p == 0) p = parts;  // 0 stands for the last part
        if (p < 1 || p > parts) {
            run::write_message(rc.io, " error - part number " + run::format_integer(p, 8) + " out of range");
            continue;
        }
        set_record_word(rc.ws, run::ws_slot::part_ranges, run::part_range_words, p, run::part_display_word, value);
    }
    return status;
}

int set_surface_display_flags(run::run_context& rc, int32_t surface_count, display_list_mode mode) {
    number_list<max_display_list_items> list;
    const int status = read_numbers(rc.io, "surface number", list);
    if (status != run::list_ok) return status;
    if (mode == display_list_mode::only_listed) {
        for (int32_t s = 1; s <= surface_count; ++s) {
            // Composite surfaces are hidden by this pass too, as their type is above 0.
            if (surface_type(rc.ws, s) > 0) set_surface_display_word(rc.ws, s, 0);
        }
    }
    const int32_t value = mode == display_list_mode::hide_listed ? 0 : surface_shown;
    for (const int32_t s : list.read()) {
        // The range is tested before the type is looked up, so each bad number gets one message:
        // out of range, or not defined.
        if (s < 1 || s > surface_count) {
            run::write_message(rc.io, " error - surface number " + run::format_integer(s, 8) + " is out of range");
            continue;
        }
        const int32_t type = surface_type(rc.ws, s);
        if (type <= 0) {
            run::write_message(rc.io, " warning - surface numbered " + run::format_integer(s, 8) + " is not defined");
        } else if (type == static_cast<int32_t>(geometry::surface_type::composite)) {
            // The composite's own display word isn't set here; only its members take the value, so
            // showing or hiding it works through them.
            set_member_display_words(rc.ws, s, surface_count, value);
        } else {
            set_surface_display_word(rc.ws, s, value);
        }
    }
    return status;
}

int set_3d_curve_display_flags(run::run_context& rc, int32_t curve_count, display_list_mode mode) {
    number_list<max_display_list_items> list;
    const int status = read_numbers(rc.io, "3D curve number", list);
    if (status != run::list_ok) return status;
    if (mode == display_list_mode::only_listed) {
        // Tried for every number up to curve_count, defined or not; numbers without a record are
        // passed over.
        for (int32_t c = 1; c <= curve_count; ++c) set_curve_display_word(rc.ws, c, 0);
    }
    const int32_t value = mode == display_list_mode::hide_listed ? 0 : curve_shown;
    for (const int32_t c : list.read()) {
        if (c < 1 || c > curve_count) {
            run::write_message(rc.io, " error - 3D curve number " + run::format_integer(c, 8) + " is out of range");
            continue;
        }
        geometry::curve3d_reader curve;
        // is_defined is asked only once the record has been found, as the reader refers to nothing
        // before that. Both failures give the same warning.
        if (!geometry::curve3d_record_of(std::as_const(rc.ws), c, curve) || !curve.is_defined()) {
            run::write_message(rc.io, " warning - 3D curve number " + run::format_integer(c, 8) + " is not defined");
            continue;
        }
        set_curve_display_word(rc.ws, c, value);
    }
    return status;
}

int show_iges_levels(run::run_context& rc, int32_t surface_count, int32_t curve_count) {
    number_list<max_display_list_items> list;
    const int status = read_numbers(rc.io, "IGES level number", list);
    if (status != run::list_ok) return status;
    // Levels have no hide or add mode: once the list is read everything is hidden, and the loop
    // below shows the matches again. Listing 2 and 5 shows the items of both levels.
    hide_surfaces_and_curves(rc.ws, surface_count, curve_count);
    for (const int32_t level : list.read()) {
        // Negative levels are skipped without a message. A level that no item carries is also
        // silent and simply shows nothing.
        if (level < 0) continue;
        // Surfaces and curves are scanned in full for each listed level, so the work grows with
        // the length of the list.
        for (int32_t s = 1; s <= surface_count; ++s) {
            geometry::surface_header_reader header;
            if (geometry::surface_header_of(std::as_const(rc.ws), s, header) && header.is_defined() &&
                header.iges_level() == level) {
                set_surface_display_word(rc.ws, s, surface_shown);
            }
        }
        for (int32_t c = 1; c <= curve_count; ++c) {
            geometry::curve3d_reader curve;
            if (geometry::curve3d_record_of(std::as_const(rc.ws), c, curve) && curve.iges_level() == level) {
                set_curve_display_word(rc.ws, c, curve_shown);
            }
        }
    }
    return status;
}

int show_iges_groups(run::run_context& rc, const merge_information_services& services, int32_t surface_count,
                     int32_t curve_count) {
    number_list<max_display_list_items> list;
    const int status = read_numbers(rc.io, "IGES group number", list);
    if (status != run::list_ok) return status;
    hide_surfaces_and_curves(rc.ws, surface_count, curve_count);
    // Without the counting service the number of groups is 0, so every listed number is reported
    // as not existing.
    const int32_t groups = services.iges_group_count ? services.iges_group_count() : 0;
    for (const int32_t g : list.read()) {
        if (g < 1 || g > groups) {
            run::write_message(rc.io, " warning - IGES group " + run::format_integer(g, 6) + " does not exist");
            continue;
        }
        int32_t entity = 0;
        // The lookup gives the member count and works with entity, which the member query below
        // needs. A missing service counts as an empty group.
        const int32_t members = services.find_iges_group ? services.find_iges_group(g, entity) : 0;
        if (members <= 0) {
            run::write_message(rc.io, " warning - IGES group " + run::format_integer(g, 6) + " contains no entities");
            continue;
        }
        // Both services are needed, one to fetch the members and one to mark them. Lacking either,
        // the group is skipped without a message and its items stay hidden.
        if (!services.get_iges_group_members || !services.mark_iges_group_items) continue;
        // The member lists live only while the group is marked; their size
        // is that of the group the IGES reader already holds.
        std::vector<int32_t> kinds(static_cast<std::size_t>(members));
        // Sized like kinds, since the two lists are filled and handed on together. The members <=
        // 0 test above keeps a negative count from reaching either size.
        std::vector<int32_t> entities(static_cast<std::size_t>(members));
        services.get_iges_group_members(members, entity, kinds, entities);
        // No display word is written here for the members; the service gets both shown values, 2
        // for surfaces and 1 for curves, and does the marking.
        services.mark_iges_group_items(kinds, entities, surface_shown, curve_shown);
    }
    return status;
}

void explode_materials(run::run_context& rc, int32_t material_count) {
    // The offsets go into the material_properties slot, not into material_headers where the
    // display word is, so exploding a material doesn't change whether it is shown.
    explode_records(rc,
                    {run::ws_slot::material_properties, material_property_words, run::material_explode_word, "material number",
                     " is an illegal material number"},
                    material_count);
}

void explode_parts(run::run_context& rc, int32_t part_count) {
    // The limit is the caller's part_count, while the display selection of parts reads
    // parts_started itself.
    explode_records(rc,
                    {run::ws_slot::part_values, run::part_value_words, run::part_explode_word, "part number",
                     " is an illegal part number"},
                    part_count);
}

}  // namespace hf::merge
