// Merge-phase surface and 3D curve display: the number checks of each
// command, the display words it writes, and its closing steps (extent, refit
// of the surface grids, redraw).
#include "merge/surface_display/surface_display_commands.h"

#include <string_view>
#include <utility>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/surfaces/surface_records.h"
#include "merge/merge_state.h"
#include "part/surface_candidates/surface_curve_tables.h"
#include "run/input/input_line.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

constexpr int32_t surface_shown_word = 2;
constexpr int32_t curve_shown_word = 1;

// The count comes from a callback that may be unset. The count is then 0, so dsd, asd and rsd
// refuse number 1 as too large, and the loops over 1..count do nothing.
int32_t defined_surface_count(const merge_context& ctx) {
    const auto& count = ctx.display.services.surface_count;
    return count ? count() : 0;
}

// A type code of zero or less means no surface. Type 10 passes this test too, so code that treats
// lists differently has to ask is_surface_list first.
bool is_surface_defined(const run::work_space& ws, int32_t s) {
    return static_cast<int32_t>(geometry::type_of_surface(ws, s)) > 0;
}

bool is_surface_list(const run::work_space& ws, int32_t s) {
    return geometry::type_of_surface(ws, s) == geometry::surface_type::composite;
}

// The display word of surface s; null outside the table.
int32_t* surface_display_word(run::work_space& ws, int32_t s) {
    geometry::surface_header_view header;
    if (!geometry::surface_header_of(ws, s, header)) return nullptr;
    // Index 1 counts from 0 and is word 2 of the surface. The pointer outlives the local view, so
    // it has to lead into the work space table, and writes through it change the stored word.
    return &header.words[1];
}

void set_surface_word(run::work_space& ws, int32_t s, int32_t value) {
    // A number outside the table is ignored without a message.
    if (int32_t* w = surface_display_word(ws, s)) *w = value;
}

// show_if_hidden: only a word of 0 becomes shown (asd, dasd).
void show_surface_word(run::work_space& ws, int32_t s, bool show_if_hidden) {
    int32_t* w = surface_display_word(ws, s);
    // With show_if_hidden a word of 0 becomes 2, while a word of 1 stays 1. Without it the word
    // becomes 2 whatever it held.
    if (w != nullptr && (!show_if_hidden || *w == 0)) *w = surface_shown_word;
}

// Calls act(member) for each entry of the list of type-10 surface s, in list
// order, that lies in 1..count and is defined. The list is the c words of
// ws_slot::composite_surface_members after position f (parameters 4 and 5,
// rounded); a list reaching past the slot stops there.
template <typename Act>
void for_each_list_member(const run::work_space& ws, int32_t s, int32_t count, Act&& act) {
    geometry::surface_parameter_reader parameters;
    if (!geometry::surface_parameters_of(ws, s, parameters)) return;
    // Both parameters are stored as reals. With f = 3 and c = 2 the loop below reads list
    // positions 4 and 5; a count of 0 or less visits nothing.
    const int64_t f = geometry::whole_number(parameters.real(geometry::composite_word::first_member));
    const int64_t c = geometry::whole_number(parameters.real(geometry::composite_word::member_count));
    for (int64_t m = 1; m <= c; ++m) {
        int32_t member = 0;
        if (!part::read_slot_word(ws, run::ws_slot::composite_surface_members, f + m, member)) return;
        // An entry that is out of range or undefined is skipped and the walk goes on, unlike a
        // failed read, which ends it.
        if (member >= 1 && member <= count && is_surface_defined(ws, member)) act(member);
    }
}

// The surface number of dsd, asd and rsd, checked against the count; false
// when the read ended the command or the number was refused (reported).
bool read_surface_number(run::command_io& io, std::string_view prompt, int32_t count, int32_t& s) {
    // The reader delivers the number as a real and as an integer; only the integer s is used here.
    float real = 0.0f;
    if (run::read_number(io, prompt, real, s) != 0) return false;
    if (s < 1) {
        run::report_input_error(io, " error - surface definition number must br positive");
        return false;
    }
    // With a count of 0 every positive number ends here.
    if (s > count) {
        run::report_input_error(io, " error - surface definition number too large");
        return false;
    }
    return true;
}

bool read_curve_number(run::command_io& io, const run::work_space& ws, std::string_view prompt, int32_t count,
                       int32_t& c) {
    float real = 0.0f;
    if (run::read_number(io, prompt, real, c) != 0) return false;
    // An empty fault text means that the number passed. The tests run from cheap to specific, so
    // the record is looked up only for a number within 1..count, and one report at the end serves
    // all three refusals.
    std::string_view fault;
    geometry::curve3d_reader curve;
    if (c < 1) {
        fault = " error - 3D curve number must be positive";
    } else if (c > count) {
        fault = " error - 3D curve number out of range";
    } else if (!geometry::curve3d_record_of(ws, c, curve) || !curve.is_defined()) {
        fault = " error - 3D curve does not exist";
    }
    if (fault.empty()) return true;
    run::report_input_error(io, fault);
    return false;
}

// The next picture computes the model extent again when it had nothing to
// enclose; 0 and 2 stay.
void recompute_extent_when_empty(merge_context& ctx) {
    int32_t& flag = ctx.phase.picture.empty_extent_flag;
    if (flag == 1) flag = 2;
}

// The display grids of the newly shown surfaces are fitted to the picture.
void refit_surface_grids(merge_context& ctx) {
    // Both the pictures object and its callback may be absent. The display words are still changed
    // then; just the fitting is left out.
    if (ctx.hooks.pictures != nullptr && ctx.hooks.pictures->fit_shown_surface_grids) {
        ctx.hooks.pictures->fit_shown_surface_grids();
    }
}

void set_every_curve_word(run::work_space& ws, int32_t count, int32_t value) {
    for (int32_t c = 1; c <= count; ++c) {
        geometry::curve3d_view curve;
        // The view is asked whether its curve is defined only after the lookup has filled it.
        // Undefined curves keep their word.
        if (geometry::curve3d_record_of(ws, c, curve) && curve.is_defined()) curve.set_display_flag(value);
    }
}

// Does not test whether the curve is defined: the callers pass a number that read_curve_number has
// accepted.
void set_curve_word(run::work_space& ws, int32_t c, int32_t value) {
    geometry::curve3d_view curve;
    if (geometry::curve3d_record_of(ws, c, curve)) curve.set_display_flag(value);
}

}  // namespace

void apply_surface_display_change(run::work_space& ws, int32_t count, display_change change, int32_t s) {
    switch (change) {
    case display_change::only_this:
        // Hiding comes before showing, because the members of a list s are among the surfaces
        // hidden here. With count 5 and s = 4 listing 2 and 3, the loop clears 1, 2, 3 and 5, then
        // 2 and 3 get word 2. In the opposite order they would end up hidden.
        for (int32_t n = 1; n <= count; ++n) {
            if (n != s && is_surface_defined(ws, n)) set_surface_word(ws, n, 0);
        }
        if (is_surface_list(ws, s)) {
            for_each_list_member(ws, s, count, [&](int32_t m) { set_surface_word(ws, m, surface_shown_word); });
        } else if (is_surface_defined(ws, s)) {
            // Writes 2 even over another non-zero word, unlike the add_this case.
            set_surface_word(ws, s, surface_shown_word);
        }
        break;
    case display_change::add_this:
        if (is_surface_list(ws, s)) {
            for_each_list_member(ws, s, count, [&](int32_t m) { show_surface_word(ws, m, true); });
        } else if (is_surface_defined(ws, s)) {
            show_surface_word(ws, s, true);
        }
        break;
    case display_change::remove_this:
        if (is_surface_list(ws, s)) {
            // Members are hidden whatever made them visible: one that was also added by its own
            // number, or through another list, disappears too.
            for_each_list_member(ws, s, count, [&](int32_t m) { set_surface_word(ws, m, 0); });
        } else if (is_surface_defined(ws, s)) {
            set_surface_word(ws, s, 0);
        }
        break;
    case display_change::show_all:
        for (int32_t n = 1; n <= count; ++n) {
            // Lists need no expansion here, since their defined members within the count are
            // reached by their own numbers.
            if (is_surface_defined(ws, n) && !is_surface_list(ws, n)) show_surface_word(ws, n, true);
        }
        break;
    case display_change::hide_all:
        for (int32_t n = 1; n <= count; ++n) {
            // Lists are not left out here, so their own word is cleared as well.
            if (is_surface_defined(ws, n)) set_surface_word(ws, n, 0);
        }
        break;
    }
}

merge_command_result change_surface_display(merge_context& ctx, display_change change) {
    run::command_io& io = ctx.rc.io;
    // Comes before the read, so it also takes effect when the number is refused.
    run::mark_picture_word(io);
    const int32_t count = defined_surface_count(ctx);
    int32_t s = 0;
    const std::string_view prompt = change == display_change::only_this ? " surface definition number:"
                                    : change == display_change::add_this ? " surface definition #:"
                                                                         : " surface definition number:";
    const bool numbered = change == display_change::only_this || change == display_change::add_this ||
                          change == display_change::remove_this;
    // Leaves before any word is written, so a refused number costs no redraw. show_all and
    // hide_all skip the read and go on with s = 0, which they do not use.
    if (numbered && !read_surface_number(io, prompt, count, s)) return merge_command_result::taken;
    apply_surface_display_change(ctx.rc.ws, count, change, s);
    // Hiding never widens the picture: rsd and rasd only redraw.
    if (change != display_change::remove_this && change != display_change::hide_all) {
        // Has to follow the writing of the words, as the fit concerns the surfaces shown by them.
        refit_surface_grids(ctx);
        recompute_extent_when_empty(ctx);
    }
    // The redraw is requested even if no word changed, for example when asd names a surface that
    // is already shown.
    return merge_command_result::taken_redraw;
}

merge_command_result select_surface_list(merge_context& ctx, display_list_mode mode) {
    run::mark_picture_word(ctx.rc.io);
    if (set_surface_display_flags(ctx.rc, defined_surface_count(ctx), mode) != 0) return merge_command_result::taken;
    // The mode is not consulted here, so every list that was read gets the extent step and the
    // refit, whichever mode was given.
    recompute_extent_when_empty(ctx);
    refit_surface_grids(ctx);
    return merge_command_result::taken_redraw;
}

merge_command_result change_3d_curve_display(merge_context& ctx, display_change change) {
    run::command_io& io = ctx.rc.io;
    run::work_space& ws = ctx.rc.ws;
    run::mark_picture_word(io);
    // Curves are counted from the work space itself, not through a service callback as surfaces
    // are.
    const int32_t count = geometry::curve3d_count(ws);
    int32_t c = 0;
    switch (change) {
    case display_change::only_this:
        if (!read_curve_number(io, ws, " 3D curve to be displayed:", count, c)) return merge_command_result::taken;
        // Clearing waits until the number is accepted, so a refused one leaves the picture as it
        // was. Curve c is cleared with the rest and then set again, which makes this order
        // necessary.
        set_every_curve_word(ws, count, 0);
        set_curve_word(ws, c, curve_shown_word);
        break;
    case display_change::add_this:
        if (!read_curve_number(io, ws, " 3D curve to be added to the picture:", count, c)) {
            return merge_command_result::taken;
        }
        set_curve_word(ws, c, curve_shown_word);
        break;
    case display_change::remove_this:
        if (!read_curve_number(io, ws, " 3D curve to be removed from the picture:", count, c)) {
            return merge_command_result::taken;
        }
        set_curve_word(ws, c, 0);
        break;
    case display_change::show_all: set_every_curve_word(ws, count, curve_shown_word); break;
    case display_change::hide_all: set_every_curve_word(ws, count, 0); break;
    }
    // Curves take part in the extent, but no surface grid is refitted for them.
    if (change != display_change::remove_this && change != display_change::hide_all) recompute_extent_when_empty(ctx);
    return merge_command_result::taken_redraw;
}

merge_command_result select_3d_curve_list(merge_context& ctx, display_list_mode mode) {
    run::mark_picture_word(ctx.rc.io);
    if (set_3d_curve_display_flags(ctx.rc, geometry::curve3d_count(ctx.rc.ws), mode) != 0) {
        return merge_command_result::taken;
    }
    recompute_extent_when_empty(ctx);
    return merge_command_result::taken_redraw;
}

}  // namespace hf::merge
