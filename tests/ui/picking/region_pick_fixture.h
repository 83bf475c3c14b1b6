// The region picks' fixture: a block part run through the control phase on
// typed lines, with the test's steps run at the part loop's prompts while
// the part is alive, the physical and computational windows open on the
// headless screen, a parallel view that may be turned off the axes, and the
// Graphics Environment panel's choices set by the test.
#pragma once

#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "../../platform/window/ring_events.h"
#include "commands/driver/control_phase.h"
#include "commands/driver/run_setup.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "part/region_commands/region_display_commands.h"
#include "../ruler_table_fixture.h"
#include "pick_test_fixture.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"

namespace hf::ui::test_support {

class RegionPickTest : public PickTest {
 protected:
  // The physical picture: view (u, v) in 0 .. 1 at pixels 100 .. 500.
  static constexpr float pane_offset = 100, pane_size = 400;

  void SetUp() override {
    PickTest::SetUp();
    (void)platform::window::test_support::drain();
    platform::window::select_window(0);
    wi_.registry.gui_flag = 1;
    wi_.registry.kind_window_id[9] = 1;  // the main window's record stands in for both
    wi_.registry.kind_window_id[8] = 1;
    wi_.interface_phase_word = 3;
    wi_.picture_layout.physical = {.scale_y = 1.0f, .scale_x = 1.0f};
    wi_.picture_layout.physical_pane = {pane_offset, pane_offset + pane_size, pane_offset, pane_offset + pane_size};
    wi_.picture_layout.computational = {.scale_y = 1.0f, .scale_x = 1.0f};
    wi_.picture_layout.computational_pane = {pane_offset, pane_offset + pane_size, pane_offset,
                                             pane_offset + pane_size};
    g_->device.x_offset = g_->device.y_offset = pane_offset;
    g_->device.x_scale = g_->device.y_scale = pane_size;
    set_view(0.0f, 0.0f);
    wi_.mouse_actions.part_index_counts = [this] { return cc_->part->space.reduced_index_counts; };
    give_rulers_part_table(wi_, *cc_->part);  // the rulers show the part's highlight
    wi_.mouse_actions.query_graphics_option = [this](int32_t code) -> int32_t {
      if (code == 39) return move_points_ ? 39 : 0;
      if (code == 40) return constrain_;
      if (code == 48) return 48;
      return 0;
    };
  }

  // A parallel view turned by a about z, then b about x, of the box of
  // that half-size around centre (the unit cube by default).
  void set_view(float a, float b, float half_size = 1.0f, std::array<float, 3> centre = {0.5f, 0.5f, 0.5f}) {
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const std::array<float, 9> rz{ca, -sa, 0, sa, ca, 0, 0, 0, 1};
    const std::array<float, 9> rx{1, 0, 0, 0, cb, -sb, 0, sb, cb};
    const float scale = 0.5f / half_size;
    graphics::matrix3 m{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        float s = 0;
        for (int q = 0; q < 3; ++q) s += rx[3 * r + q] * rz[3 * q + c];
        m[static_cast<std::size_t>(3 * r + c)] = scale * s;
      }
    g_->view.perspective_angle = 0.0f;
    g_->view.zoom_factor = 1.0f;
    g_->matrix.view_matrix = m;
    for (std::size_t r = 0; r < 3; ++r) g_->matrix.centre[r] = centre[r];
    for (int r = 0; r < 3; ++r)
      g_->matrix.transformed_centre[static_cast<std::size_t>(r)] =
          m[static_cast<std::size_t>(3 * r)] * centre[0] + m[static_cast<std::size_t>(3 * r + 1)] * centre[1] +
          m[static_cast<std::size_t>(3 * r + 2)] * centre[2];
  }

  // The pixel (y up) of a model point under the view and the device map.
  std::array<int32_t, 2> pixel_of(const std::array<float, 3>& p) const {
    const auto& m = g_->matrix.view_matrix;
    const auto& c = g_->matrix.transformed_centre;
    const float u = m[0] * p[0] + m[1] * p[1] + m[2] * p[2] - c[0] + 0.5f;
    const float v = m[3] * p[0] + m[4] * p[1] + m[5] * p[2] - c[1] + 0.5f;
    return {static_cast<int32_t>(std::lround(pane_offset + pane_size * u)),
            static_cast<int32_t>(std::lround(pane_offset + pane_size * v))};
  }
  pointer_pick pick_at(const std::array<float, 3>& p) const {
    const auto px = pixel_of(p);
    return {px[0], px[1], 1.0f, 1.0f};
  }

  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    namespace pw = platform::window;
    pw::post_event(pw::windows().table[0], type, value, x, screen_height - 1 - y);
  }
  static void move_to(int32_t x, int32_t y) { post(platform::window::event::pointer_motion, 0, x, y); }
  static void release(int32_t x, int32_t y) { post(platform::window::event::left_button, 0, x, y); }

  using step = std::function<std::vector<std::string>()>;
  // Runs the control phase on the typed lines; each time they are used up
  // the next step runs (the part alive) and gives the lines to type next.
  // After the last step the input ends the run.
  void run_steps(const std::vector<std::string>& lines, std::vector<step> steps) {
    run::run_context& rc = cc_->run;
    for (int32_t unit : {87, 88, 89}) {
      ASSERT_EQ(rc.io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::sequential), run::io_ok);
    }
    ASSERT_TRUE(commands::open_scratch_units(rc));
    std::deque<std::string> typed(lines.begin(), lines.end());
    std::size_t next = 0;
    int answers = 0;
    rc.io.input_unit = rc.io.console_input_unit;
    rc.io.hooks.next_console_line = [&](run::command_io& io, std::string_view, std::string& line) {
      while (typed.empty() && next < steps.size()) {
        for (std::string& l : steps[next++]()) typed.push_back(std::move(l));
      }
      if (!typed.empty()) {
        line = typed.front();
        typed.pop_front();
        return 0;
      }
      if (++answers > 100) io.run_ended = true;
      line = "end";
      return 0;
    };
    std::string keyword;
    int leave = 0;
    commands::run_control_phase(*cc_, keyword, leave);
    EXPECT_EQ(next, steps.size()) << "the run ended before every step ran";
  }

  // The stored coordinates of the current part's node at reduced indices.
  std::array<float, 3> node_at(int32_t i, int32_t j, int32_t k) {
    const auto& full = cc_->part->sizes.full_index_counts;
    const part::part_node_arrays nodes = part::node_arrays_of(cc_->run.ws, full[0], full[1], full[2]);
    std::array<float, 3> p{};
    for (int32_t c = 1; c <= 3; ++c) {
      int32_t undefined = 0;
      p[static_cast<std::size_t>(c - 1)] =
          part::fetch_node_coordinates(nodes, cc_->part->space, 2, c, i, j, k, undefined);
    }
    return p;
  }
  // What the part picture leaves for the picks: every edge of the part shown
  // (the picture's three line columns after the six of the region display).
  void show_every_edge() {
    const part::region_display_flags flags = part::part_region_display_flags(cc_->run.ws, *cc_->part);
    const auto words = static_cast<std::size_t>(std::max(flags.edge_column_words, 0));
    if (flags.edges.size() < 9 * words) return;
    std::fill_n(flags.edges.begin() + static_cast<std::ptrdiff_t>(6 * words), 3 * words, -1);
  }
  // The command text handed to the command-line reader.
  std::string queued() const { return wi_.queue.text.substr(0, static_cast<std::size_t>(wi_.queue.text_end)); }

  bool move_points_ = false;
  int32_t constrain_ = 40;  // "Screen Plane"
};

}  // namespace hf::ui::test_support
