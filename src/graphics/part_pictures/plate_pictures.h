// Picture commands of plate and disk parts: the settings of the part's
// pictures (windows, scales, zoom, moves, labels, colours, line thickness,
// the parts and 3D curves shown, the PostScript family), the checkpoint of
// the incremental preview ("update"), and the picture itself: the part's
// mesh in plan view in the physical window, and its reduced index grid in
// the computational window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/picture/picture_frame.h"
#include "graphics/view/index_projection.h"
#include "part/part_loop/part_loop.h"
#include "part/plate_parts/plate_parts.h"

namespace hf::graphics {

// The picture settings of the plate and disk parts; they live for the run.
struct plate_picture_settings {
    std::array<int32_t, 2> window_flags{1, 0};  // physical, computational window chosen
    // 0 nothing pending; bit value 1 redraw the chosen windows, 2 the
    // physical window; 4 or more the computational window too.
    int32_t part_picture_mode = 0;
    int32_t label_mode = 0;  // 0 none, 51 3D curve labels, 53 their points, 57 parts
    int32_t current_part_shown = 1;
    bool first_picture_drawn = false;
    // What each window showed last: 2 the current part.
    std::array<int32_t, 2> last_picture{};
    // The computational window: its view, fitted to the reduced lattice of
    // the part index_view_part when that part's first picture command runs.
    index_view_state index_view;
    int32_t index_centre_moved = 0;
    int32_t index_view_part = 0;
    // The projected nodes of the physical window (node n at entry n - 1).
    std::vector<float> v, u;
    // The projected reduced corners of the computational window, corner
    // (I, J) at entry I - 1 + Ri (J - 1).
    std::vector<float> index_v, index_u;
    int32_t pictures_drawn = 0;  // files or screens drawn, for the tests
};

// What a picture command works on besides the graphics state.
struct plate_picture_call {
    picture_context& pc;
    run::run_context& rc;
    part::part_phase_state& st;
    plate_picture_settings& settings;
    part::plate_preview_request preview;
    int32_t coordinate_kind = 0;  // 2: the nodes hold radius and angle
    // 1 i, 2 j: the part was entered again after an insprt in that
    // direction; the index window grows by half an interval there and both
    // windows are drawn. Cleared when handled; null or 0: none.
    int32_t* insertion_direction = nullptr;
    // "postscri": the run's PostScript family command (reads its own word).
    std::function<void()> set_postscript_family;
};

// run_2d_picture_command  keyword  preview_request  forced_draw  expressions
//
// preview_request 1 runs the preview passes and fits the view to the part,
// 2 runs them and keeps the view unless the part's extent is empty, 0 runs
// nothing. A forced_draw word that is not 0 draws a window even when it is
// not chosen if it last showed this part (1 becomes -1 when drawn). An
// expressions word that is not 0 leaves the coordinate expressions out of the
// preview. The keyword is compared in full (8 characters).
void run_2d_picture_command(plate_picture_call& call, const std::string& keyword, int32_t preview_request,
                            int32_t& forced_draw, int32_t expressions);

// project_index_grid_2d on the current part's reduced lattice: the corners
// with a corner attribute, by the index view's scale, centre, axis scales
// and zoom, into settings.index_v and index_u.
void project_plate_index_grid(plate_picture_settings& settings, run::run_context& rc, const part::part_phase_state& st);

// The re-entry after an insprt in direction 1 (i) or 2 (j): the index centre
// moves half an interval that way and the index scale shrinks by
// sqrt(D0 / D1), D1 the squared diagonal of the grown lattice and D0 that of
// the lattice one interval shorter in the grown direction.
void grow_index_window_2d(index_view_state& view, const std::array<int32_t, 3>& reduced_counts, int32_t direction);

}  // namespace hf::graphics
