// The picks' test fixture: the window interface on the headless screen with
// its windows on, a command context whose run has its work space, the
// picture layer's view and drawing state, the part-phase pictures' state,
// the picking state and the pick context over all of them. A test builds its
// model through the command context or writes the arrays it needs directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../headless_window_fixture.h"
#include "commands/command_context.h"
#include "commands/driver/run_setup.h"
#include "graphics/graphics_state.h"
#include "graphics/partview/part_picture_state.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"

namespace hf::ui::test_support {

class PickTest : public HeadlessWindowTest {
 protected:
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    ASSERT_TRUE(cc_->run.ws.allocate(2'000'000, 8'000'000));
    cc_->run.ws.set_claim_limit(cc_->run.ws.length());
    ASSERT_TRUE(commands::set_up_run_state(cc_->run));
  }

  // A parallel view whose screen point of (x, y, z) is (x + 0.5, y + 0.5),
  // a view-to-window transform of 100 pixels a unit (so (x, y) lies at
  // pixel (100 x + 50, 100 y + 50)) and pauses that return at once.
  void use_unit_parallel_view() {
    g_->view.perspective_angle = 0.0f;
    g_->view.zoom_factor = 1.0f;
    g_->matrix.view_matrix = graphics::identity_matrix;
    g_->matrix.transformed_centre = {0, 0, 0};
    g_->matrix.centre = {0, 0, 0};
    g_->device.x_scale = 100;
    g_->device.y_scale = 100;
    g_->device.x_offset = 0;
    g_->device.y_offset = 0;
    wi_.services.sleep_microseconds = [](int32_t) {};
  }

  std::unique_ptr<commands::command_context> cc_ = std::make_unique<commands::command_context>();
  std::unique_ptr<graphics::graphics_state> g_ = std::make_unique<graphics::graphics_state>();
  std::unique_ptr<graphics::part_picture_state> part_pictures_ = std::make_unique<graphics::part_picture_state>();
  std::unique_ptr<picking_state> picks_ = std::make_unique<picking_state>();
  pick_context pc_{wi_, cc_->run, *g_, *part_pictures_, *picks_, cc_->part.get(), &cc_->merge_session};
};

}  // namespace hf::ui::test_support
