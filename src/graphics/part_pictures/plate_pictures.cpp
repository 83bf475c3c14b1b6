// Picture commands of plate and disk parts: each keyword of the table below
// changes a setting and asks for a redraw, or draws the part's picture.
#include "graphics/part_pictures/plate_pictures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "graphics/display/part_mesh_lines.h"
#include "graphics/display/part_reference_grid.h"
#include "graphics/display/reduced_index_grid_lines.h"
#include "graphics/partview/part_display_lists.h"
#include "graphics/partview/part_picture_settings.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/view/depth_ranges.h"
#include "merge/commands/listings.h"
#include "part/node_arrays/live_tests.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/spacing/edge_distribution.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/scratch/scratch_record_files.h"
#include "run/settings/picture_setting_words.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/utilities/numeric_geometry.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Carries out one picture command on a plate or disk part, then redraws if the command asked for
// it. Control passes from the run step, which brings the index window and an optional preview up
// to date, to the keyword handler and on to the end step. They share a redraw request,
// part_picture_mode: 1 redraws the chosen windows, a remainder of 2 or 3 on division by 4 adds the
// physical window, and a value above 3 adds the computational one. Drawing projects points into
// arrays held in the settings, then draws lines from them. Settings and view belong to the caller
// and carry over between commands.
constexpr int curve3d_words = 13;

bool plate_keyword_in(const std::string& keyword, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) {
        if (run::keyword_is(keyword, w)) return true;
    }
    return false;
}

// Adds 2 to the request when that bit is clear, so asking twice changes nothing more: 0 becomes 2,
// 1 becomes 3, 4 becomes 6, and 2 stays 2.
void ask_physical_redraw(plate_picture_settings& s) {
    if ((s.part_picture_mode & 2) == 0) s.part_picture_mode += 2;
}

// The part's x, y extent: its nodes that hold coordinates (a disk's made
// Cartesian) and the extents of the earlier parts shown.
std::array<float, 4> plate_part_extent(const plate_picture_call& c) {
    // The extent starts reversed, so the first point widened in sets both ends. If no node or part
    // adds a point it is returned reversed, which fit_plate_view recognises by xmax < xmin.
    std::array<float, 4> e{run::huge_real, run::huge_real, -run::huge_real, -run::huge_real};
    const auto widen = [&e](float x, float y) {
        e[0] = std::min(e[0], x);
        e[1] = std::min(e[1], y);
        e[2] = std::max(e[2], x);
        e[3] = std::max(e[3], y);
    };
    const int32_t ni = c.st.sizes.full_index_counts[0], nj = c.st.sizes.full_index_counts[1];
    // The product is formed in 64 bits, since two large 32-bit counts could overflow before the
    // conversion.
    const std::size_t n = static_cast<std::size_t>(int64_t{ni} * nj);
    const part::part_node_arrays nodes = part::node_arrays_of(c.rc.ws, ni, nj, 1);
    // Arrays shorter than the node count are passed over whole; the extent then comes from the
    // earlier parts alone.
    if (nodes.x.size() >= n && nodes.y.size() >= n && nodes.status.size() >= n) {
        for (std::size_t m = 0; m < n; ++m) {
            if (!part::status_holds_coordinates(nodes.status[m])) continue;
            float x = nodes.x[m], y = nodes.y[m];
            // For kind 2, x is a radius and y an angle in degrees. Radius 2 at 90 degrees becomes
            // about (0, 2), and the extent is taken from that point rather than from the raw pair.
            if (c.coordinate_kind == 2) {
                const float t = y * c.rc.constants.degrees_to_radians;
                const float r = x;
                x = r * std::cos(t);
                y = r * std::sin(t);
            }
            widen(x, y);
        }
    }
    const int32_t current = c.rc.state.get_state_word(run::state_word::parts_started);
    // Starts at part 1 and stops before the current part, whose extent has just been taken from
    // its node arrays.
    for (int32_t p = 1; p < current; ++p) {
        const std::span<int32_t> range = run::part_range_record(c.rc.ws, p);
        const std::span<int32_t> values = run::part_value_record(c.rc.ws, p);
        // Display word numbers count from 1, hence the - 1. A part takes part when its display
        // word is 1 and its value record has the six words of an extent.
        if (range.empty() || values.size() < 6 || range[run::part_display_word - 1] != 1) continue;
        // The value record is a span of integer words holding float bit patterns, so each is
        // reinterpreted, not converted.
        const auto real = [&](std::size_t w) { return std::bit_cast<float>(values[w]); };
        // Words 0 and 1 are the low x and y, words 3 and 4 the high ones. A reversed stored extent
        // is skipped, because widening with it would stretch the result towards its outlying ends.
        if (real(3) < real(0) || real(4) < real(1)) continue;
        widen(real(0), real(1));
        widen(real(3), real(4));
    }
    return e;
}

// Fits the physical view to the part: a reversed x extent becomes -1 to 1
// (and marks the extent empty), a reversed y extent too; widen_narrow also
// widens an extent narrower than the flat-axis width (3.16e-18, less for a
// part smaller than 3.16e-12) about its centre, so that the
// scale never divides by zero.
void fit_plate_view(plate_picture_call& c, bool widen_narrow) {
    physical_view_state& view = c.pc.g.view;
    const std::array<float, 4> e = plate_part_extent(c);
    float xmin = e[0], ymin = e[1], xmax = e[2], ymax = e[3];
    if (xmax < xmin) {
        xmin = -1.0F;
        xmax = 1.0F;
    }
    if (ymax < ymin) {
        ymin = -1.0F;
        ymax = 1.0F;
    }
    // One threshold from the larger of width and height serves both axes, so a thin part is judged
    // against its own longer side.
    const float narrowest = run::flat_axis_half_width(std::max(xmax - xmin, ymax - ymin));
    const auto widen = [&](float& lo, float& hi) {
        // An extent at least this wide is left as it is; a narrower one is rebuilt around its
        // middle, with the threshold as half width.
        if (hi - lo >= narrowest) return;
        const float mid = 0.5F * (hi + lo);
        lo = mid - narrowest;
        hi = mid + narrowest;
    };
    if (widen_narrow) {
        widen(xmin, xmax);
        widen(ymin, ymax);
    }
    // Order is low x, y, z, then high x, y, z, so entries 3 and 4 are the high x and y read
    // elsewhere. A plate has no depth, and both z entries are 0.
    view.model_extent = {xmin, ymin, 0.0F, xmax, ymax, 0.0F};
    // The fit uses the extent as stretched by the axis scales, so a part drawn with an x scale of
    // 2 is fitted at twice its width.
    float dx = (xmax - xmin) * view.axis_scales[0];
    float dy = (ymax - ymin) * view.axis_scales[1];
    // An extent without width and height (every node at one point) is
    // widened as "restore" widens it.
    if (dx == 0.0F && dy == 0.0F) {
        widen(xmin, xmax);
        widen(ymin, ymax);
        view.model_extent = {xmin, ymin, 0.0F, xmax, ymax, 0.0F};
        dx = (xmax - xmin) * view.axis_scales[0];
        dy = (ymax - ymin) * view.axis_scales[1];
    }
    view.model_to_view_scale = run::inverse_diagonal_scale({dx, dy, 0.0F});
    // The centre is the middle of the extent in unscaled model units: x from 2 to 6 gives 4.
    // Clearing the moved flag after it discards a shift made earlier by a move command.
    view.rotation_centre = {0.5F * (xmax + xmin), 0.5F * (ymax + ymin), 0.0F};
    view.centre_moved_flag = 0;
}

// The comparison is strict, so an extent whose ends coincide counts as present. Reversal along one
// axis is enough to make it empty, which has run_preview and draw fit the view.
bool plate_extent_empty(const physical_view_state& view) {
    return view.model_extent[3] < view.model_extent[0] || view.model_extent[4] < view.model_extent[1];
}

// Works on the caller's call record, settings and forced-draw word by reference, so these must
// outlive the object. Its one state of its own is the early-return mark, which is why an object
// serves a single command.
class plate_picture {
 public:
    plate_picture(plate_picture_call& c, int32_t& forced) : c_(c), s_(c.settings), forced_(forced) {}

    void run(const std::string& keyword, int32_t preview_request, int32_t expressions);

 private:
    run::command_io& io() { return c_.rc.io; }
    int32_t current_part() { return c_.rc.state.get_state_word(run::state_word::parts_started); }
    // The number read at the prompt; false when the input ended.
    bool read_real(std::string_view prompt, float& value) {
        // The reader delivers the number as both a real and an integer; the integer form is
        // dropped here.
        int32_t integer = 0;
        return run::read_number(io(), prompt, value, integer) == 0;
    }
    bool read_integer(std::string_view prompt, int32_t& value) {
        float real = 0.0F;
        return run::read_number(io(), prompt, real, value) == 0;
    }
    void run_preview(int32_t request, int32_t expressions);
    void handle(const std::string& keyword);
    void set_option();
    void scale(const std::string& keyword);
    void labels();
    void part_display(const std::string& keyword);
    void curve_display(const std::string& keyword);
    void restore();
    void move(const std::string& keyword);
    void zoom(const std::string& keyword);
    void update();
    void end_step();
    void draw(bool automatic);
    void draw_physical();
    void draw_computational();
    // Projects the part's nodes into the physical picture points; false when
    // the node arrays do not hold the part.
    bool project_physical();

    plate_picture_call& c_;
    plate_picture_settings& s_;
    int32_t& forced_;
    // Set by "." and when input ends at the number prompt of a scale, move or zoom. The end step
    // is then skipped, and a redraw request already pending stays in the settings for a later
    // command.
    bool returned_ = false;  // an early return: no end step
};

void plate_picture::run_preview(int32_t request, int32_t expressions) {
    // A copy is changed, so the caller's preview request keeps its own expression setting.
    // Expressions are evaluated when the argument is 0.
    part::plate_preview_request preview = c_.preview;
    preview.evaluate_expressions = expressions == 0;
    part::run_plate_preview_passes(c_.rc, c_.st, preview);
    // Request 1 refits the view to the new nodes. Request 2 keeps the user's zoom and position
    // unless there is no extent yet to look at.
    if (request == 1 || plate_extent_empty(c_.pc.g.view)) fit_plate_view(c_, false);
}

// The order matters: the index window is adjusted first, the preview then rebuilds the nodes, and
// the keyword acts last, on the rebuilt part.
void plate_picture::run(const std::string& keyword, int32_t preview_request, int32_t expressions) {
    const std::array<int32_t, 3>& counts = c_.st.space.reduced_index_counts;
    // Reads the insertion direction and sets the caller's word to 0 in one step, so that one
    // insertion grows the window once. A null pointer counts as no insertion.
    const int32_t growth = c_.insertion_direction != nullptr ? std::exchange(*c_.insertion_direction, 0) : 0;
    if (s_.index_view_part != current_part()) {
        // A part just opened: its lattice fills the computational window.
        // (A lattice first fitted after an insertion needs no widening.)
        s_.index_view_part = current_part();
        s_.index_view.index_zoom_factor = 1.0F;
        set_index_window_scale(s_.index_view, counts);
        s_.index_centre_moved = 0;
    } else if (growth == 1 || growth == 2) {
        grow_index_window_2d(s_.index_view, counts, growth);
    }
    if (preview_request == 1 || preview_request == 2) run_preview(preview_request, expressions);
    if (growth == 1 || growth == 2) {
        project_plate_index_grid(s_, c_.rc, c_.st);
        // Both windows show the grown part, whatever the keyword.
        s_.part_picture_mode = 6;
        draw(true);
        return;
    }
    handle(keyword);
    if (!returned_) end_step();
}

// Tests run from top to bottom, and a keyword that matches none of them reaches the drawing at the
// end. A new setting keyword must therefore be tested before that last line.
void plate_picture::handle(const std::string& keyword) {
    const auto is = [&](std::initializer_list<std::string_view> words) { return plate_keyword_in(keyword, words); };
    if (is({"."})) {
        returned_ = true;
        return;
    }
    // A blank keyword changes nothing, but the end step still follows and can make a pending
    // redraw.
    if (run::trimmed_length(keyword) == 0) return;
    // Entry 0 stands for the physical window and entry 1 for the computational one. These three
    // keywords choose windows without asking for a redraw themselves.
    if (is({"comp"})) {
        s_.window_flags = {0, 1};
        return;
    }
    if (is({"phys"})) {
        s_.window_flags = {1, 0};
        return;
    }
    if (is({"both"})) {
        s_.window_flags = {1, 1};
        return;
    }
    if (is({"update"})) return update();
    if (is({"set"})) return set_option();
    if (is({"scal", "scale", "xscl", "xscale", "yscl", "yscale"})) return scale(keyword);
    if (is({"labels"})) return labels();
    if (is({"ap", "rp", "dp", "dap", "dps", "aps", "rps", "p"})) return part_display(keyword);
    if (is({"dcd", "acd", "rcd", "dcds", "acds", "rcds", "racd", "dacd"})) return curve_display(keyword);
    if (is({"cdinfo"})) {
        // The record count is the array length over the words of one curve record. Integer
        // division drops an incomplete tail: 26 words give 2 curves, and so do 30.
        merge::list_3d_curve_info(c_.rc, static_cast<int32_t>(c_.rc.ws.get_ws_array_length(run::ws_slot::curve3d_records) /
                                                              curve3d_words));
        return;
    }
    if (is({"center"})) {
        if (s_.window_flags[0] == 1) project_physical();
        if (s_.window_flags[1] == 1) project_plate_index_grid(s_, c_.rc, c_.st);
        // 1 asks for a redraw without adding a window: 1 % 4 is neither 2 nor 3, and 1 is not
        // above 3.
        s_.part_picture_mode = 1;
        return;
    }
    if (is({"rest", "restore"})) return restore();
    if (is({"u", "ytrans", "d", "l", "r", "xtrans"})) return move(keyword);
    if (is({"postscri"})) {
        if (c_.set_postscript_family) c_.set_postscript_family();
        return;
    }
    if (is({"zb", "zf"})) return zoom(keyword);
    // draw clears the request, so the end step that follows does not draw a second time.
    draw(false);
}

// set  grid | marker | mesh | rax | sax  colour
// set  thick  thickness
void plate_picture::set_option() {
    std::string option;
    // When no option can be read the command ends quietly, without the early-return mark, so the
    // end step still runs.
    if (run::read_keyword(io(), " option:", option) != 0) return;
    // The position in this list plus 1 is the parameter number passed on: "mesh" gives 1, "grid"
    // 2, "sax" 5. Reordering the words would change which parameter each one addresses.
    constexpr std::string_view colour_roles[] = {"mesh", "grid", "marker", "rax", "sax"};
    for (std::size_t role = 0; role < std::size(colour_roles); ++role) {
        if (!run::keyword_is(option, colour_roles[role])) continue;
        (void)set_picture_colour_parameter(c_.rc, static_cast<int32_t>(role) + 1);
        return;
    }
    if (run::keyword_is(option, "thick")) {
        (void)set_picture_line_thickness(c_.rc);
        return;
    }
    run::write_message(io(), " warning - illegal set option - no action taken");
}

// scal | xscl | yscl  factor
void plate_picture::scale(const std::string& keyword) {
    const bool both = plate_keyword_in(keyword, {"scal", "scale"});
    const bool x_only = plate_keyword_in(keyword, {"xscl", "xscale"});
    const std::string_view prompt = both ? " scale factor:" : x_only ? " x-scale factor:" : " y-scale factor:";
    float f = 0.0F;
    if (!read_real(prompt, f)) {
        returned_ = true;
        return;
    }
    // Written as a negated test so that a NaN is refused along with zero and negative factors.
    if (!(f > 0.0F)) {
        char value[32];
        std::snprintf(value, sizeof value, "%12.5E", static_cast<double>(f));
        run::write_message(io(), std::string(" error - scale factor ") + value + " must be positive");
        return;
    }
    physical_view_state& view = c_.pc.g.view;
    const float dx = view.model_extent[3] - view.model_extent[0];
    const float dy = view.model_extent[4] - view.model_extent[1];
    const float sx = view.axis_scales[0], sy = view.axis_scales[1];
    const float d0 = std::sqrt(dx * dx + dy * dy);
    // The new factor is divided by the old one, so each axis changes by its relative stretch. With
    // dx 3, dy 4, old scales 1 and "xscl 2", the diagonal goes from 5 to sqrt(36 + 16), about
    // 7.21, and both viewing distances grow by about 1.44.
    const float ex = both || x_only ? dx * f / sx : dx;
    const float ey = both || !x_only ? dy * f / sy : dy;
    const float d1 = std::sqrt(ex * ex + ey * ey);
    // A part without extent has no ratio, and an old axis scale of 0 gives an infinite or
    // undefined one. The distances are then left alone, while the axis scales below are still set.
    if (d0 > 0.0F && std::isfinite(d1 / d0)) {
        view.object_distance *= d1 / d0;
        view.slice_distance *= d1 / d0;
    }
    // The factor replaces the old scale instead of multiplying it, so giving "xscl 2" twice leaves
    // 2. This must come after the ratio above, which needs the old values.
    if (both || x_only) view.axis_scales[0] = f;
    if (both || !x_only) view.axis_scales[1] = f;
    ask_physical_redraw(s_);
}

// labels  off | crv | crvpt | parts
void plate_picture::labels() {
    // The request is made before the option is read, so it stands even when the input ends here.
    // An illegal option withdraws it below by setting the mode to 0.
    ask_physical_redraw(s_);
    std::string option;
    if (run::read_keyword(io(), " labels option:", option) != 0) return;
    constexpr std::pair<std::string_view, int32_t> modes[] = {{"off", 0}, {"crv", 51}, {"crvpt", 53}, {"parts", 57}};
    for (const auto& [word, mode] : modes) {
        if (run::keyword_is(option, word)) {
            s_.label_mode = mode;
            return;
        }
    }
    s_.part_picture_mode = 0;
    run::write_message(io(), " error - illegal label option");
    run::report_input_error(io());
}

// ap | rp | dp  part ;  dap ;  dps | aps | rps  list ;  p
void plate_picture::part_display(const std::string& keyword) {
    // A redraw is requested when the list routine reports true. The current_part_shown word handed
    // to it decides in draw_physical whether this part's mesh lines are drawn.
    if (change_part_display_list(c_.rc, keyword, s_.current_part_shown)) ask_physical_redraw(s_);
}

// dcd | acd | rcd  curve ;  dcds | acds | rcds  list ;  racd ;  dacd
void plate_picture::curve_display(const std::string& keyword) {
    if (change_3d_curve_display_list(c_.rc, keyword)) ask_physical_redraw(s_);
}

// Resets the chosen windows and leaves the view of an unchosen one untouched. The physical axis
// scales survive, since fit_plate_view reads them to work out the fit.
void plate_picture::restore() {
    if (s_.window_flags[0] == 1) {
        c_.pc.g.view.zoom_factor = 1.0F;
        fit_plate_view(c_, true);
    }
    if (s_.window_flags[1] == 1) {
        s_.index_view.index_zoom_factor = 1.0F;
        set_index_window_scale(s_.index_view, c_.st.space.reduced_index_counts);
        s_.index_centre_moved = 0;
    }
    s_.part_picture_mode = 1;
}

// u | ytrans | d | l | r | xtrans  distance
void plate_picture::move(const std::string& keyword) {
    const bool up = plate_keyword_in(keyword, {"u", "ytrans"});
    const bool right = plate_keyword_in(keyword, {"r", "xtrans"});
    const bool down = run::keyword_is(keyword, "d");
    const std::string_view prompt = up ? " distance up:" : down ? " distance down:" : right ? " distance right:"
                                                                                          : " distance left:";
    float distance = 0.0F;
    if (!read_real(prompt, distance)) {
        returned_ = true;
        return;
    }
    const std::size_t axis = up || down ? 1 : 0;
    // Moving the picture right or up means moving the point of view left or down, hence the
    // negative sign for those two directions.
    const float sign = up || right ? -1.0F : 1.0F;
    if (s_.window_flags[0] == 1) {
        physical_view_state& view = c_.pc.g.view;
        // Screen units covered by one model unit along this axis. With scale 0.1, zoom 2 and axis
        // scale 1 it is 0.2, so a move of 0.5 to the right shifts the centre by -2.5 in x.
        const float per_unit = view.model_to_view_scale * view.zoom_factor * view.axis_scales[axis];
        // Without a positive scale the distance has no model equivalent, and dividing could give
        // an infinite centre; the centre then stays where it is.
        if (per_unit > 0.0F) view.rotation_centre[axis] += sign * distance / per_unit;
        view.centre_moved_flag = 1;
    }
    if (s_.window_flags[1] == 1) {
        // Screen units to index units: the index window draws index i at
        // axis scale x index scale x zoom screen units.
        index_view_state& iv = s_.index_view;
        const float per_unit = iv.index_scale * iv.index_zoom_factor * iv.index_axis_scales[axis];
        if (per_unit > 0.0F) iv.index_centre[axis] += sign * distance / per_unit;
        s_.index_centre_moved = 1;
    }
    s_.part_picture_mode = 1;
}

// zf | zb  factor
void plate_picture::zoom(const std::string& keyword) {
    const bool in = run::keyword_is(keyword, "zf");
    float f = 0.0F;
    if (!read_real(in ? " zoom factor:" : " reciprical zoom factor:", f)) {
        returned_ = true;
        return;
    }
    if (!(f > 0.0F)) {
        run::write_message(io(), " error - illegal zoom factor");
        return;
    }
    // Both keywords reduce to one multiplier: "zf 4" gives 4 and "zb 4" gives 0.25. The test above
    // keeps zero out of the division.
    const float by = in ? f : 1.0F / f;
    // New zooms are worked out in local copies and stored after the limits of both chosen windows
    // have been met. A refusal in one window therefore leaves the other unchanged too, and the two
    // stay in step.
    float physical_zoom = c_.pc.g.view.zoom_factor, index_zoom = s_.index_view.index_zoom_factor;
    if ((s_.window_flags[0] == 1 && !run::zoom_within_limits(physical_zoom, by, physical_zoom)) ||
        (s_.window_flags[1] == 1 && !run::zoom_within_limits(index_zoom, by, index_zoom))) {
        run::write_message(io(), run::zoom_out_of_range_message(f));
        return;
    }
    if (s_.window_flags[0] == 1) c_.pc.g.view.zoom_factor = physical_zoom;
    if (s_.window_flags[1] == 1) s_.index_view.index_zoom_factor = index_zoom;
    s_.part_picture_mode = 1;
}

// The node arrays and the spacing ratios as they are now become the start of
// every later preview, which replays only the commands given after this one.
void plate_picture::update() {
    run::run_context& rc = c_.rc;
    const int32_t ni = c_.st.sizes.full_index_counts[0], nj = c_.st.sizes.full_index_counts[1];
    const auto n = static_cast<std::size_t>(int64_t{ni} * nj);
    const part::part_node_arrays nodes = part::node_arrays_of(rc.ws, ni, nj, 1);
    const part::edge_spacing_ratio_tables ratios = part::edge_spacing_ratios_of(rc.ws, c_.st.space, 3);
    // Number of spacing ratios in a section. Each of the sections must hold at least this many, or
    // the command returns before anything is saved.
    const int32_t m = ratios.nri * ratios.nrj * ratios.nrk;
    if (nodes.status.size() < n || nodes.z.size() < n) return;
    for (const part::real_words& section : ratios.sections) {
        if (static_cast<int32_t>(section.size()) < m) return;
    }
    if (run::save_part_snapshot_3d(rc, nodes.x.words(), nodes.y.words(), nodes.z.words(), nodes.status,
                                   static_cast<int32_t>(n), ratios.sections[0].words(), ratios.sections[1].words(),
                                   ratios.sections[2].words(), m) != run::io_ok) {
        return;
    }
    // Moved forward after the snapshot has been saved. Done earlier, a failed save would leave
    // later previews skipping commands whose effect had not been kept.
    c_.st.lists.region_skip_threshold = c_.st.lists.command_sequence_counter;
}

// A redraw asked for is made when nothing else follows on the input line.
void plate_picture::end_step() {
    if (s_.part_picture_mode <= 0) return;
    const run::input_line& in = io().input;
    // Looks from the next unread column, at least 1, to the end of the line. A nonblank character
    // means more input follows, so the request stays pending and several commands on one line can
    // share a single drawing.
    for (int col = std::max(in.next_column, 1); col <= run::input_line_columns; ++col) {
        if (in.col(col) != ' ') return;
    }
    draw(true);
}

// The argument is ignored: a drawing asked for by keyword and one made by the end step run the
// same way.
void plate_picture::draw(bool) {
    // "comp", "phys" and "both" choose the windows for good; what the redraw
    // request adds holds for this drawing only.
    const std::array<int32_t, 2> flags = s_.window_flags;
    const int32_t r = s_.part_picture_mode;
    // Requests 2 and 3 add the physical window, 4 and 5 the computational one, 6 and 7 both.
    // Request 1, or 0 from a plain drawing keyword, adds neither.
    if (r % 4 == 2 || r % 4 == 3) s_.window_flags[0] = 1;
    if (r > 3) s_.window_flags[1] = 1;
    s_.part_picture_mode = 0;
    graphics_state& g = c_.pc.g;
    if (!s_.first_picture_drawn) {
        // Starting colours for parameters 1 to 6 are set once, ahead of the first picture; the
        // flag keeps later drawings from overwriting changes made since.
        s_.first_picture_drawn = true;
        run::common_settings& set = c_.rc.settings;
        for (auto [k, colour] : {std::pair{1, 3}, {2, 4}, {3, 2}, {4, 5}, {5, 6}, {6, 1}}) {
            set.set_graphics_parameter(k, colour);
        }
    }
    if (plate_extent_empty(g.view)) fit_plate_view(c_, true);
    // A nonzero forced word also redraws a window that is not chosen now, provided an earlier
    // picture marked it with 2 in last_picture.
    const bool physical = s_.window_flags[0] == 1 || (forced_ != 0 && s_.last_picture[0] == 2);
    const bool computational = s_.window_flags[1] == 1 || (forced_ != 0 && s_.last_picture[1] == 2);
    if (physical) draw_physical();
    if (computational) draw_computational();
    s_.window_flags = flags;
}

bool plate_picture::project_physical() {
    graphics_state& g = c_.pc.g;
    run::run_context& rc = c_.rc;
    const int32_t ni = c_.st.sizes.full_index_counts[0], nj = c_.st.sizes.full_index_counts[1];
    const auto n = static_cast<std::size_t>(int64_t{ni} * nj);
    const part::part_node_arrays nodes = part::node_arrays_of(rc.ws, ni, nj, 1);
    // An empty lattice or an array shorter than the node count gives false before the stored
    // picture points are touched.
    if (n == 0 || nodes.x.size() < n || nodes.y.size() < n || nodes.status.size() < n) return false;
    // Plain float copies of the coordinates, which the grid record below refers to; they must stay
    // alive until the projection call returns.
    std::vector<float> x(n), y(n);
    for (std::size_t m = 0; m < n; ++m) {
        x[m] = nodes.x[m];
        y[m] = nodes.y[m];
    }
    // One entry per node, zeroed first, so no value from a previous, perhaps larger, part is left
    // behind.
    s_.v.assign(n, 0.0F);
    s_.u.assign(n, 0.0F);
    const part::attribute_reader attributes(rc.ws, c_.st.space, c_.st.sizes.attribute_sections);
    const part::live_test_context live{nodes.status, ni, nj, 1, c_.st.space};
    const part_grid_nodes grid{.live = live,
                               .attributes = attributes,
                               .x = x,
                               .y = y,
                               .z = {},
                               .coordinate_kind = c_.coordinate_kind == 2 ? 2 : 1,
                               .degrees_to_radians = rc.constants.degrees_to_radians};
    build_part_reference_grid_2d(g.view, g.matrix, g.picture, grid, s_.v, s_.u);
    return true;
}

// The reduced index grid of the part in the computational window.
void plate_picture::draw_computational() {
    graphics_state& g = c_.pc.g;
    run::run_context& rc = c_.rc;
    s_.last_picture[1] = 2;
    // Turns a forced request of 1 into -1 in the caller's word. It is still nonzero, so the test
    // in draw keeps treating it as forced.
    if (forced_ == 1) forced_ = -1;
    project_plate_index_grid(s_, rc, c_.st);
    // Without the viewport the function ends here: no PostScript file is opened and the picture
    // count stays as it was.
    if (select_viewport(g, 2) != 1) return;
    open_postscript_family_file(c_.pc);
    // Counted per window, so a command that draws both windows adds 2.
    ++s_.pictures_drawn;
    set_pen_colour(g, rc.settings.get_graphics_parameter(1));
    const part::attribute_reader attributes(rc.ws, c_.st.space, c_.st.sizes.attribute_sections);
    const reduced_grid_picture grid{.v = s_.index_v,
                                    .u = s_.index_u,
                                    .space = c_.st.space,
                                    .attributes = attributes,
                                    .face_bits = {},
                                    .face_words = 0,
                                    .edge_bits = {},
                                    .edge_words = 0,
                                    .corner_bits = {},
                                    .corner_words = 0};
    draw_index_grid_lines_2d(g, grid, {});
    end_picture(c_.pc);
}

void plate_picture::draw_physical() {
    graphics_state& g = c_.pc.g;
    run::run_context& rc = c_.rc;
    s_.last_picture[0] = 2;
    if (forced_ == 1) forced_ = -1;
    // Projection comes before the viewport is selected, so a part without usable node arrays
    // leaves no started picture behind.
    if (!project_physical()) return;
    const int32_t ni = c_.st.sizes.full_index_counts[0], nj = c_.st.sizes.full_index_counts[1];
    const part::part_node_arrays nodes = part::node_arrays_of(rc.ws, ni, nj, 1);
    const part::attribute_reader attributes(rc.ws, c_.st.space, c_.st.sizes.attribute_sections);
    const part::live_test_context live{nodes.status, ni, nj, 1, c_.st.space};

    if (select_viewport(g, 1) != 1) return;
    open_postscript_family_file(c_.pc);
    ++s_.pictures_drawn;
    const float ch = g.text.char_height;
    const run::picture_options& options = rc.pictures;
    // A fixed colour number for the captions; the mesh below instead takes the colour stored under
    // parameter 1.
    set_pen_colour(g, 1);
    if (options.caption_flag != 0) {
        // The title is not taken as null-terminated: its stored length sets the view and is held
        // to 0 to 80, so a bad length cannot give a negative or oversized one.
        const std::string_view title(options.display_title.data(),
                                     static_cast<std::size_t>(std::clamp(options.display_title_length, 0, 80)));
        if (!title.empty()) draw_text_at(g, 0.01F, 1.0F - ch, title, 0);
        // Sits one character height below the title line: with height 0.02 the two are at 0.98 and
        // 0.96. Label modes 51 and 53, set by "crv" and "crvpt", leave it out.
        if (s_.label_mode != 51 && s_.label_mode != 53) draw_text_at(g, 0.01F, 1.0F - 2.0F * ch, "Hexforge draw", 0);
    }
    set_pen_colour(g, rc.settings.get_graphics_parameter(1));
    // With the part switched off its mesh is skipped, but the reference scale, the annotations and
    // the end of the picture still follow.
    if (s_.current_part_shown == 1) {
        const part_picture picture{.v = s_.v,
                                   .u = s_.u,
                                   .w = {},
                                   .live = live,
                                   .attributes = attributes,
                                   .face_bits = {},
                                   .face_words = 0,
                                   .edge_bits = {},
                                   .edge_words = 0};
        if (rc.settings.element_order == 2) {
            draw_quadratic_part_mesh_lines_2d(g, picture);
        } else {
            draw_part_mesh_lines_2d(g, picture);
        }
    }
    if (options.grid_flag > 0) {
        set_pen_colour(g, rc.settings.get_graphics_parameter(2));
        draw_reference_scale_2d(g);
    }
    set_pen_colour(g, 7);
    draw_picture_annotations(g);
    end_picture(c_.pc);
}

}  // namespace

void project_plate_index_grid(plate_picture_settings& settings, run::run_context& rc, const part::part_phase_state& st) {
    const std::array<int32_t, 3>& counts = st.space.reduced_index_counts;
    // Negative counts are taken as 0, which gives empty point arrays instead of a huge size after
    // the unsigned conversion.
    const int32_t ri = std::max(counts[0], 0), rj = std::max(counts[1], 0);
    const auto n = static_cast<std::size_t>(int64_t{ri} * rj);
    settings.index_v.assign(n, 0.0F);
    settings.index_u.assign(n, 0.0F);
    const part::attribute_reader attributes(rc.ws, st.space, st.sizes.attribute_sections);
    index_part_view part;
    part.reduced_counts = {ri, rj, 1};
    // Reports whether a corner has an attribute, as 1 or 0, and drops the code itself. It holds a
    // reference to the local reader, so it must not be kept beyond this function.
    part.corner_code = [&attributes](int32_t i, int32_t j, int32_t k) {
        int32_t code = 0;
        return attributes.corner_attribute_code(i, j, k, code) != 0 ? 1 : 0;
    };
    index_view_state& view = settings.index_view;
    project_index_grid_2d(view, part, ri, rj, settings.index_v, settings.index_u, view.index_axis_scales[0],
                          view.index_axis_scales[1], view.index_zoom_factor);
}

void grow_index_window_2d(index_view_state& view, const std::array<int32_t, 3>& reduced_counts, int32_t direction) {
    if (direction != 1 && direction != 2) return;
    const auto d = static_cast<std::size_t>(direction - 1);
    view.index_centre[d] += 0.5F;
    const auto square = [](int64_t a) { return a * a; };
    const int64_t ni = reduced_counts[0], nj = reduced_counts[1];
    const int64_t d1 = square(ni - 1) + square(nj - 1);
    // The counts already include the new line, so the old diagonal uses one interval less in the
    // grown direction. A lattice grown in i to 5 by 4 has d1 = 16 + 9 = 25 and d0 = 9 + 9 = 18,
    // and the scale shrinks by sqrt(0.72), about 0.85.
    const int64_t d0 = d == 0 ? square(ni - 2) + square(nj - 1) : square(ni - 1) + square(nj - 2);
    // A lattice that was a single point has an old diagonal of 0; scaling by it would collapse the
    // window, so the scale is kept.
    if (d1 > 0 && d0 > 0) view.index_scale *= std::sqrt(static_cast<float>(d0) / static_cast<float>(d1));
}

// The object lasts for this one command. What must persist is written through the references to
// the call's settings and view and to forced_draw.
void run_2d_picture_command(plate_picture_call& call, const std::string& keyword, int32_t preview_request,
                            int32_t& forced_draw, int32_t expressions) {
    plate_picture picture(call, forced_draw);
    picture.run(keyword, preview_request, expressions);
}

}  // namespace hf::graphics
