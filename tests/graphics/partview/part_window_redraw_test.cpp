// The part-phase redraw of the picture windows of a block part, headless:
// which windows a redraw draws after each picture command, that a part just
// opened draws nothing of the one before, and that a replayed display
// picture follows its window's new viewport (and the highlight's records
// with it).
#include "graphics/partview/part_window_redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "block_part_picture_fixture.h"
#include "expr/expression_state.h"
#include "graphics/partview/part_display_lists.h"
#include "graphics/partview/part_picture_settings.h"
#include "graphics/partview/part_view_commands.h"
#include "graphics/picture/picture_frame.h"
#include "part/part_loop/block_part_setup.h"

namespace hf::graphics {
namespace {

using run::testing_support::captured_output;

// What the redraws drew after one picture call: the keyword, whether each
// window was drawn and the codes of the part layer drawn over them.
struct redraw_after_call {
  std::string keyword;
  bool physical = false, computational = false;
  std::vector<int32_t> codes;
};

// A 3 x 3 x 3 block part of the unit cube read from text; after every
// picture call the words are noted and both windows redrawn.
struct window_redraw_run : test_support::block_part_picture_fixture {
  using block_part_picture_fixture::block_part_picture_fixture;

  std::string run() {
    captured_output out;
    part::part_loop_context ctx{*rc, *st, 0, {}, {}};
    ctx.expressions = expressions.get();
    ctx.fit_index_window = [this] { forget_part_window_pictures(pictures, redraw); };
    ctx.block_picture_command = [this](part::part_loop_context& c, const std::string& keyword,
                                       part::part_picture_words& words) {
      picture_context pc{*g, rc->io, rc->settings, {}};
      part_picture_call call{pc, *rc, c.state, pictures};
      run_part_picture_command(call, services, keyword, words);
      note_part_window_pictures(call, services, redraw);
      redraw_after_call after;
      after.keyword = keyword.substr(0, keyword.find_last_not_of(' ') + 1);
      services.draw_current_part = [&after](part_picture_call&, int32_t code) { after.codes.push_back(code); };
      if (before_redraw) before_redraw();
      after.physical = redraw_part_window(call, services, redraw, 'p');
      after.computational = redraw_part_window(call, services, redraw, 'c');
      services.draw_current_part = nullptr;
      if (after_redraw) after_redraw();
      calls.push_back(after);
    };
    EXPECT_EQ(part::set_up_block_part(ctx, "block"), part::part_loop_result::part_ended);
    return out.text();
  }

  const redraw_after_call* last_call(std::string_view keyword) const {
    for (auto c = calls.rbegin(); c != calls.rend(); ++c) {
      if (c->keyword == keyword) return &*c;
    }
    return nullptr;
  }

  part_window_redraw redraw;
  std::function<void()> before_redraw, after_redraw;
  std::vector<redraw_after_call> calls;
};

struct redraw_case {
  const char* commands;
  const char* keyword;  // the call whose redraws are looked at
  bool physical, computational;
  std::vector<int32_t> codes;
};

// A window is redrawn once a picture of this part was drawn in it: "poor"
// alone draws the physical window, "both" and "poor" both, "comp" and
// "poor" only the index grid; the display picture replays in both.
TEST(PartWindowRedraw, RedrawsTheWindowsThePartWasDrawnIn) {
  const redraw_case cases[] = {
      {"poor\n", "poor", true, false, {-2}},
      {"both\npoor\n", "poor", true, true, {-2, -3}},
      {"comp\npoor\n", "poor", false, true, {-3}},
      {"both\ndisp\n", "disp", true, true, {-2, -3}},
      {"set tv none\nset mesh red\n", "set", false, false, {}},
  };
  for (const redraw_case& c : cases) {
    SCOPED_TRACE(c.commands);
    window_redraw_run r(c.commands);
    const std::string text = r.run();
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    const redraw_after_call* call = r.last_call(c.keyword);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->physical, c.physical);
    EXPECT_EQ(call->computational, c.computational);
    EXPECT_EQ(call->codes, c.codes);
  }
}

// A part opened after another one draws nothing again until its own
// pictures; the words of the earlier part are forgotten.
TEST(PartWindowRedraw, PartJustOpenedDrawsNothingOfTheOneBefore) {
  window_redraw_run r("both\npoor\n");
  (void)r.run();
  EXPECT_EQ(r.redraw.pictures.part_picture_kind, 2);
  EXPECT_EQ(r.redraw.pictures.index_picture_kind, 2);
  forget_part_window_pictures(r.pictures, r.redraw);
  EXPECT_EQ(r.redraw.pictures.part_picture_kind, 0);
  EXPECT_EQ(r.redraw.pictures.index_picture_kind, 0);
  // A picture command that draws nothing keeps both windows empty, though
  // the driver's last kinds are those of the earlier part.
  picture_context pc{*r.g, r.rc->io, r.rc->settings, {}};
  part_picture_call call{pc, *r.rc, *r.st, r.pictures};
  note_part_window_pictures(call, r.services, r.redraw);
  EXPECT_EQ(r.redraw.pictures.part_picture_kind, 0);
  EXPECT_FALSE(redraw_part_window(call, r.services, r.redraw, 'p'));
  EXPECT_FALSE(redraw_part_window(call, r.services, r.redraw, 'c'));
  EXPECT_FALSE(redraw_part_window(call, r.services, r.redraw, 'x'));
}

// A display picture replayed after its window shrank to half lies in the
// new viewport, and the records the highlight recolours moved with it.
TEST(PartWindowRedraw, ReplayedDisplayFollowsTheNewViewport) {
  window_redraw_run r("both\ndisp\n");
  bool shrunk = false;
  std::vector<float> stored;
  r.before_redraw = [&] {
    if (shrunk || r.pictures.last_picture_kind_physical != 4 || r.redraw.pictures.physical_segments.records.empty()) return;
    stored = r.redraw.pictures.physical_segments.records;
    define_viewport(*r.g, 0.0f, 256.0f, 0.0f, 256.0f, 1, 9);
    shrunk = true;
  };
  r.after_redraw = [&] { define_viewport(*r.g, 0.0f, 512.0f, 0.0f, 512.0f, 1, 9); };
  (void)r.run();
  ASSERT_TRUE(shrunk);
  const std::vector<float>& now = r.redraw.pictures.physical_segments.records;
  ASSERT_EQ(now.size(), stored.size());
  float largest = 0.0f;
  for (std::size_t w = 0; w < now.size(); ++w) {
    if (w % window_segment_words == 4) continue;  // the colour word stays
    EXPECT_FLOAT_EQ(now[w], stored[w] * 0.5f) << w;
    largest = std::max(largest, now[w]);
  }
  EXPECT_LE(largest, 256.0f);
  EXPECT_EQ(r.physical.segments.records, now);
  // The frame they lie in is the new one: a second replay moves nothing.
  EXPECT_EQ(r.redraw.pictures.physical_frames.stored, r.redraw.pictures.physical_frames.current);
}

}  // namespace
}  // namespace hf::graphics
