// A headless screen of 1024 x 768 with the main window and a 400 x 400
// physical window, radius grids in a work space, and a slice window whose
// window services are stand-ins over the headless display: a small table of
// kinds, a placement store, scripted drag waits and counted beeps.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "graphics/slice/slice_window.h"
#include "graphics/view/view_projection.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/display/raster.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "run/work_space/work_space.h"
#include "../../ui/headless_screen.h"

namespace hf::graphics::slice_test {

namespace pw = platform::window;
namespace display = platform::display;

// One scripted answer of wait_for_event.
struct scripted_wait {
  // The default equals the answer given once the script has run out.
  int result = -1;
  int32_t dx = 0, dy = 0;
};

// A grid to lay into the work space. Polar: points at radii r, columns at
// angles (degrees); Cartesian: x = r, y = angles.
struct grid_layout {
  // The two sizes set the grid: one point per radius in each column, one column per angle.
  std::vector<float> r, angles;
  // Below 3 the points are polar; from 3 on, r and angles are used directly as x and y.
  int32_t kind = 1;           // coordinate kind
  float h_low = 0, h_high = 1500;
  float z_low = 0, z_high = 50;
  int32_t reference = 0;
  float first_point = 0, last_point = 1;
};

// Joins the slice window to a real headless display and a work space of up to eight surfaces.
// SetUp opens the physical window, sizes the surface arrays and fills in the services; a test then
// lays grids with add_grid, passes call() to the code under test and checks pixels, waits_seen_ or
// beeps_. The service lambdas read the members when they are called, so a test can change phase_,
// physical_view_ or raster_area_ between calls.
class SliceWindowTest : public ui::test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before windows are used.
    if (HasFatalFailure()) return;
    physical_ = pw::claim_window_record("Physical");
    ASSERT_NE(physical_, 0);
    // Corners are inclusive: 4 to 403 is 400 pixels. Neither this call nor open_window takes an
    // id, so both must directly follow the claim.
    pw::set_window_corners(4, 403, 4, 403);
    pw::open_window();
    // Makes the physical window reachable as kind 9, outside the range 14 to 32 that open_window
    // hands out.
    kinds_[9] = physical_;

    ASSERT_TRUE(ws_.allocate(200'000));
    // Room for eight surfaces at 5 header words and 20 parameter words each, so add_grid takes s
    // from 1 to 8.
    ASSERT_TRUE(ws_.resize_ws_array(run::ws_slot::surface_table, 5 * 8));
    ASSERT_TRUE(ws_.resize_ws_array(run::ws_slot::surface_parameters, 20 * 8));
    ASSERT_TRUE(ws_.resize_ws_array(run::ws_slot::composite_surface_members, 8));

    // A view of the whole grid plane from above.
    reset_view_for_run(g_.view);
    set_view_extent(g_.view, {-1500, -1500, 0}, {1500, 1500, 50});
    rebuild_view_matrix(g_.view, g_.view.axis_scales, g_.matrix);

    slice_window_services& s = w_->services;
    s.window_phase = [this] { return phase_; };
    s.geometry = [this](int32_t& x, int32_t& y, int32_t& width, int32_t& height, int mode) {
      // Mode 0 reads the placement: the default until something is stored, then the last stored
      // one. The default ends at 1019 across and 748 down, inside the 1024 x 768 screen.
      if (mode == 0 && !stored_) x = 620, y = 349, width = height = 400;
      else if (mode == 0) x = geometry_[0], y = geometry_[1], width = geometry_[2], height = geometry_[3];
      // Runs in every mode, so even a first read stores the default; other modes store the values
      // passed in.
      geometry_ = {x, y, width, height};
      stored_ = true;
    };
    s.open_window = [this](int32_t& kind, int32_t x, int32_t y, int32_t width, int32_t height, std::string_view title) {
      const int id = pw::claim_window_record(title);
      // No record was free: kind stays as the caller set it and 0 reports the failure.
      if (id == 0) return 0;
      pw::set_window_corners(x, x + width - 1, y, y + height - 1);
      pw::open_window();
      // Takes the lowest free kind. If none is free, kind is left unchanged although the window is
      // open.
      for (int32_t k = 14; k <= 32; ++k)
        if (kinds_[static_cast<std::size_t>(k)] == 0) {
          kinds_[static_cast<std::size_t>(k)] = id;
          kind = k;
          break;
        }
      pw::select_window(id);
      return id;
    };
    s.window_handle = [this](int32_t k) {
      // The sign of k is only a request to select the window, so the table is read with its
      // absolute value.
      const int32_t id = kinds_[static_cast<std::size_t>(std::abs(k))];
      if (k < 0 && id != 0) pw::select_window(id);
      return id;
    };
    s.close_window = [this](int32_t id, int32_t kind) {
      pw::destroy_window(id);
      // Frees the kind, so a later open_window can hand it out again.
      kinds_[static_cast<std::size_t>(kind)] = 0;
    };
    s.wait_for_event = [this](const slice_drag_request& r, bool, int32_t& dx, int32_t& dy) {
      // Recorded before the script is looked at, so a request is seen even when no answer is left;
      // dx and dy then stay untouched.
      waits_seen_.push_back(r);
      if (waits_.empty()) return -1;
      const scripted_wait next = waits_.front();
      waits_.pop_front();
      dx = next.dx;
      dy = next.dy;
      return next.result;
    };
    s.beep = [this] { ++beeps_; };
    s.physical_picture_frame = [] { return std::array<float, 4>{0, 0, 400, 400}; };
    s.is_physical_window = [this] { return physical_view_; };
    s.physical_window_geometry = [] { return std::array<int32_t, 4>{4, 4, 400, 400}; };
    s.current_raster_area = [this] { return raster_area_; };
  }
  // The window state and the display go, so that later tests start clean.
  void TearDown() override {
    display::script::clear();
    pw::reset_window_state();
    pw::reset_event_ring();
    display::close_display();
  }

  slice_call call() { return slice_call{*w_, ws_, surface_count_, g_, display_mode_}; }

  // Lays grid s into the work space after the blocks laid before.
  void add_grid(int32_t s, const grid_layout& layout) {
    const auto np = static_cast<int32_t>(layout.r.size()), nc = static_cast<int32_t>(layout.angles.size());
    const int32_t length = 26 + 3 * np * nc;
    const int32_t d = index_used_;
    // The radii and column angles follow the points. For 5 radii and 4 columns the points end at
    // 26 + 60 = 86, radii take 86-90, angles 91-94, and the next block starts at 95.
    index_used_ += length + np + nc;
    ASSERT_TRUE(ws_.resize_ws_array(run::ws_slot::surface_index, index_used_));
    // Grids may be laid in any order; the count follows the highest number.
    surface_count_ = std::max(surface_count_, s);
    const auto table = ws_.array(run::ws_slot::surface_table).subspan(5 * static_cast<std::size_t>(s - 1), 5);
    table[0] = 60, table[1] = 1, table[2] = d;
    const auto p = ws_.array(run::ws_slot::surface_parameters).subspan(20 * static_cast<std::size_t>(s - 1), 20);
    // Takes word numbers from 1, whereas put below takes offsets from 0.
    const auto real = [&p](int word, float v) { p[static_cast<std::size_t>(word - 1)] = geometry::word_of(v); };
    real(4, static_cast<float>(s));
    // Word 5, an integer: where the radii start, counted from the start of this block.
    p[4] = length;
    real(6, layout.first_point), real(7, 0), real(8, layout.last_point), real(9, 0);
    real(10, static_cast<float>(layout.kind)), real(11, static_cast<float>(layout.reference));
    real(12, layout.h_low), real(13, layout.h_high), real(16, 0);
    const auto b = ws_.array(run::ws_slot::surface_index).subspan(static_cast<std::size_t>(d));
    const auto put = [&b](int32_t k, float v) { b[static_cast<std::size_t>(k)] = geometry::word_of(v); };
    put(0, static_cast<float>(np)), put(1, static_cast<float>(nc)), put(6, layout.z_low), put(7, layout.z_high);
    float previous = 0;
    for (int32_t j = 1; j <= nc; ++j) {
      const float a = layout.angles[static_cast<std::size_t>(j - 1)] * 0.017453292f;
      for (int32_t i = 1; i <= np; ++i) {
        const int32_t k = (j - 1) * np + (i - 1);
        const float r = layout.r[static_cast<std::size_t>(i - 1)];
        const bool polar = layout.kind < 3;
        put(26 + k, polar ? r * std::cos(a) : r);
        put(26 + np * nc + k, polar ? r * std::sin(a) : layout.angles[static_cast<std::size_t>(j - 1)]);
        put(26 + 2 * np * nc + k, z_of(i, j));
      }
      float stored = std::atan2(std::sin(a), std::cos(a));
      // atan2 answers in -pi to pi, so negative angles are moved up into 0 to 2 pi: 270 degrees
      // comes back as -1.571 and is stored as 4.712.
      if (stored < 0) stored += 6.2831853f;
      // Keeps the columns rising past a full turn. A column at 360 degrees that comes back near 0
      // is below the 4.712 of 270 degrees, so it is stored near 6.283.
      if (j > 1 && stored < previous) stored += 6.2831853f;
      previous = stored;
      put(length + np + j - 1, stored);
    }
    for (int32_t i = 1; i <= np; ++i) put(length + i - 1, layout.r[static_cast<std::size_t>(i - 1)]);
  }
  // Gives each point of a grid with up to five columns its own height: i = 2, j = 3 gives 13. The
  // 5 x 4 grid reaches 29, within the default z range of 0 to 50.
  static float z_of(int32_t i, int32_t j) { return 5.0f * static_cast<float>(i) + static_cast<float>(j); }

  geometry::surface_parameter_view parameters(int32_t s) {
    geometry::surface_parameter_view p;
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(geometry::surface_parameters_of(ws_, s, p));
    return p;
  }
  int32_t slice_id() const { return kinds_[static_cast<std::size_t>(w_->state.kind)]; }
  const display::raster& raster_of(int id) const {
    // The id must name an open window, as both lookups are dereferenced directly.
    return *display::window_raster(pw::find_window_record(id)->handle);
  }
  // The pixels of a window, rows from the top.
  std::vector<uint32_t> pixels_of(int id) const {
    const display::raster& r = raster_of(id);
    std::vector<uint32_t> out;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) out.push_back(r.pixel(x, y));
    return out;
  }
  int count_colour(int id, uint32_t colour) const {
    int n = 0;
    // Each exact match adds 1, as a bool converts to 0 or 1.
    for (uint32_t p : pixels_of(id)) n += p == colour;
    return n;
  }

  std::unique_ptr<slice_window> w_ = std::make_unique<slice_window>();
  std::unique_ptr<graphics_state> gs_ = std::make_unique<graphics_state>();
  // Bound to *gs_, so gs_ has to stay declared before it: members are initialised in order of
  // declaration.
  graphics_state& g_ = *gs_;
  run::work_space ws_;
  int32_t surface_count_ = 0;
  int32_t index_used_ = 0;
  int32_t display_mode_ = 5;
  int32_t phase_ = 4;
  // Window id by kind, 0 to 32; an id of 0 marks a free kind.
  std::array<int32_t, 33> kinds_{};
  int physical_ = 0;
  bool stored_ = false;
  std::array<int32_t, 4> geometry_{};
  std::deque<scripted_wait> waits_;
  std::vector<slice_drag_request> waits_seen_;
  int beeps_ = 0;
  bool physical_view_ = false;
  slice_raster_area raster_area_;
};

// Grid 1: 5 points at radii 100 .. 1400, 4 columns at 0, 90, 180, 270
// degrees: no full turn. With 360 added it turns once.
inline grid_layout quarter_grid() { return grid_layout{{100, 400, 700, 1000, 1400}, {0, 90, 180, 270}}; }

}  // namespace hf::graphics::slice_test
