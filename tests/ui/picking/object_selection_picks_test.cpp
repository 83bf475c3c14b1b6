// The Pick choices "Surface", "Curve" and "Edge" of the Graphics Environment
// panel: a left press in the physical window goes through the mouse
// dispatcher to the rubber band, which fills the object selection that the
// readout shows and that "Attach" and "Project" turn into command lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/wiring/surface_definition_wiring.h"
#include "graphics/selection/object_selection_set.h"
#include "merge/commands/display_state.h"
#include "geometry/surfaces/surface_records.h"
#include "region_pick_fixture.h"
#include "ui/mouse/mouse_dispatcher.h"
#include "ui/picking/attach_project_commands.h"
#include "ui/picking/object_selection_picks.h"
#include "ui/picking/region_selection.h"

namespace hf::ui {
namespace {

namespace opt = graphics_option;

// A flat 2 x 2 point grid over x, y 0 .. 1 at z 1.5, above the brick's top.
constexpr const char* selection_brick = "block 1 2; 1 2; 1 2; 0 1; 0 1; 0 1;";
constexpr const char* selection_surface = "sd 1 mesh 2 2 0 0 1.5 1 0 1.5 0 1 1.5 1 1 1.5 ;";

class ObjectSelectionPick : public test_support::RegionPickTest {
 protected:
  void SetUp() override {
    RegionPickTest::SetUp();
    commands::install_surface_definitions(*cc_, merge_services_);  // the "sd" command
    part_pictures_->surface_count = [this] { return cc_->surface_definitions.surface_count; };
    polylines_.sink.vertex_capacity = [] { return 256; };
    polylines_.sink.start = [] {};
    polylines_.sink.add_vertex = [](float, float) {};
    polylines_.sink.draw = [this] { ++highlight_drawings_; };
    // The hooks as the program fills them.
    mouse_action_services& m = wi_.mouse_actions;
    m.pick_geometry_items = [this](int32_t mode, int32_t x, int32_t y, int32_t flag, int32_t kind) {
      return pick_geometry_items(pc_, polylines_, mode, x, y, flag, kind);
    };
    m.draw_index_selection = [this](int32_t mode) { draw_index_selection(pc_, polylines_, mode); };
    m.next_selected_index_item = [this](int32_t n) { return next_selected_index_item(pc_, n); };
    m.clear_index_selection = [this] { clear_index_selection(pc_, polylines_); };
    m.show_pick_list = [this](int32_t code, int32_t a, int32_t b) {
      readout_.push_back(std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b));
    };
    m.show_readout_text = [this](int32_t code, std::string_view text) {
      readout_.push_back(std::to_string(code) + " " + std::string(text));
    };
    m.query_graphics_option = [this](int32_t code) -> int32_t {
      if (code == opt::pick_label) return pick_;
      if (code >= 87 && code <= 89) return code;  // Attach's x, y and z toggles on
      return 0;
    };
  }

  // Surface 1 as the physical window shows it once a picture has drawn it.
  void show_surface() {
    geometry::surface_header_view h;
    ASSERT_TRUE(geometry::surface_header_of(cc_->run.ws, 1, h));
    h.set_display_flag(1);
  }
  // A left click: the press through the dispatcher, its release waiting.
  void click(const std::array<int32_t, 2>& px) {
    release(px[0], px[1]);
    int32_t ready = -1, length = 0;
    command_line_text line;
    line.fill(' ');
    dispatch_graphics_mouse_event(wi_, 1, 1, px[0], px[1], ready, line, length, 9);
  }
  std::string take_queued() {
    std::string q = queued();
    wi_.queue.text.clear();
    wi_.queue.text_end = 0;
    return q;
  }

  merge::merge_information_services merge_services_;
  graphics::polyline_buffer polylines_;
  int32_t pick_ = opt::pick_surface;
  int highlight_drawings_ = 0;
  std::vector<std::string> readout_;
};

TEST_F(ObjectSelectionPick, ClickOnASurfaceSelectsItAndProjectWritesCommandsThatRun) {
  std::string attach, project;
  run_steps({selection_surface, selection_brick},
            {[&] {
               set_view(0.4f, 0.3f, 2.0f);  // skewed: the surface is no axis-aligned square
               EXPECT_EQ(cc_->surface_definitions.surface_count, 1);
               show_surface();
               // Off the surface: nothing selected, the beep and "None".
               const int beeps = beeps_;
               click({110, 110});
               EXPECT_EQ(readout_, (std::vector<std::string>{"69 None"}));
               EXPECT_EQ(beeps_, beeps + 1);
               EXPECT_EQ(count_selected_index_items(pc_), 0);

               readout_.clear();
               click(pixel_of({0.5f, 0.5f, 1.5f}));
               EXPECT_EQ(readout_, (std::vector<std::string>{"69 1 0"}));
               EXPECT_EQ(get_index_selection_kind(pc_), 2);
               EXPECT_EQ(count_selected_index_items(pc_), 1);
               EXPECT_EQ(next_selected_index_item(pc_, 0), 1);
               EXPECT_EQ(next_selected_index_item(pc_, 1), 0);
               EXPECT_GT(highlight_drawings_, 0);  // the selection is highlighted

               // The top face with the selected surface: Attach and Project.
               select_index_box(pc_, {1, 1, 2}, {2, 2, 2});
               attach_action_command(pc_);
               attach = take_queued();
               EXPECT_EQ(attach, "patch 1 1 2 2 2 2 1\n");
               project_action_command(pc_);
               project = take_queued();
               EXPECT_EQ(project.rfind("sfi", 0), 0u) << project;
               EXPECT_NE(project.find(" sd 1\n"), std::string::npos) << project;
               testing::internal::CaptureStdout();  // what the two lines write
               const auto line = [](std::string text) {
                 if (!text.empty() && text.back() == '\n') text.pop_back();
                 return text;
               };
               return std::vector<std::string>{line(attach), line(project)};
             },
             [&] {
               // Both lines ran as typed: no error reported.
               std::fflush(stdout);
               const std::string out = testing::internal::GetCapturedStdout();
               EXPECT_EQ(out.find("error"), std::string::npos) << out;
               // Clearing erases the highlight and empties the selection.
               const int drawn = highlight_drawings_;
               wi_.mouse_actions.clear_index_selection();
               EXPECT_EQ(count_selected_index_items(pc_), 0);
               EXPECT_EQ(next_selected_index_item(pc_, 0), 0);
               EXPECT_GT(highlight_drawings_, drawn);
               return std::vector<std::string>{};
             }});
}

TEST_F(ObjectSelectionPick, APressThatDoesNothingLeavesTheSelectionAndReadout) {
  run_steps({selection_surface, selection_brick},
            {[&] {
               set_view(0.4f, 0.3f, 2.0f);
               show_surface();
               click(pixel_of({0.5f, 0.5f, 1.5f}));
               readout_.clear();
               // A press off the picture (the frame is pixels 100 .. 500).
               int32_t ready = -1, length = 0;
               command_line_text line;
               line.fill(' ');
               dispatch_graphics_mouse_event(wi_, 1, 1, 20, 20, ready, line, length, 9);
               EXPECT_EQ(readout_, std::vector<std::string>{});
               EXPECT_EQ(count_selected_index_items(pc_), 1);
               // Curves: none defined, so a click selects none and the kind follows.
               pick_ = opt::pick_curve;
               click(pixel_of({0.5f, 0.5f, 1.5f}));
               EXPECT_EQ(readout_, (std::vector<std::string>{"71 None"}));
               EXPECT_EQ(get_index_selection_kind(pc_), 1);
               EXPECT_EQ(count_selected_index_items(pc_), 0);
               // A press whose events end before the release (the program's
               // end): the selection made before it stays.
               pick_ = opt::pick_surface;
               click(pixel_of({0.5f, 0.5f, 1.5f}));
               readout_.clear();
               (void)platform::window::test_support::drain();
               dispatch_graphics_mouse_event(wi_, 1, 1, 300, 300, ready, line, length, 9);
               EXPECT_EQ(readout_, std::vector<std::string>{});
               EXPECT_EQ(get_index_selection_kind(pc_), 2);
               EXPECT_EQ(next_selected_index_item(pc_, 0), 1);
               return std::vector<std::string>{};
             }});
}

}  // namespace
}  // namespace hf::ui
