// Deferred redraw requests: the order of the actions, the bits cleared, a
// request set by an action of an earlier row served in the same call, and
// the one word shared with a lower layer's requests.
#include "ui/windows/pending_refresh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

class PendingRefresh : public ::testing::Test {
 protected:
  // The hooks write their calls to calls_ as text, so one comparison checks both which actions ran
  // and in what order. The points entry keeps only the first argument and the curve and surface
  // entries keep none, so a change in those arguments goes unnoticed here.
  void SetUp() override {
    pending_refresh_hooks& h = wi_.panel_actions.refresh.hooks;
    h.edit_picked_points = [this](int32_t a, std::string_view b, int32_t c, int32_t d) {
      log("edit " + std::to_string(a) + "[" + std::string(b) + "]" + std::to_string(c) + " " + std::to_string(d));
    };
    h.run_point_list_request = [this] { log("point list"); };
    h.redraw_node_set = [this](int32_t m) { log("node set " + std::to_string(m)); };
    h.draw_point_set_points = [this](int32_t a, int32_t, int32_t) { log("points " + std::to_string(a)); };
    // Not logged itself; its result 6 reappears in "highlight point 6", which shows that the value
    // is handed on to move_list_point_highlight.
    h.set_current_list_point = [](int32_t) { return 6; };
    h.move_list_point_highlight = [this](int32_t i) { log("highlight point " + std::to_string(i)); };
    h.fitted_curve_request = [this](int32_t) { log("curve"); };
    h.fitted_surface_request = [this](int32_t) { log("surface"); };
    h.draw_window_highlight = [this] { log("window highlight"); };
    h.redraw_slice_window = [this](int32_t m) { log("slice " + std::to_string(m)); };
    h.reopen_child_windows = [this] { log("reopen"); };
    h.redraw_child_windows = [this](int32_t mask) { log("children " + std::to_string(mask)); };
    h.issue_set_command = [this](std::string_view t) { log("set [" + std::string(t) + "]"); };
  }
  void log(std::string s) { calls_.push_back(std::move(s)); }
  window_interface wi_;
  std::vector<std::string> calls_;
};

TEST_F(PendingRefresh, RequestsAreServedInOrderAndCleared) {
  struct refresh_case {
    int32_t word;
    std::vector<std::string> calls;
  };
  // Bits are added into one word. 5120 is 4096 + 1024 and gives a single call with mask 5, which
  // is 5120 / 1024, so the child window bits are served together. 16 + 512 gives three calls from
  // two bits.
  const refresh_case cases[] = {
      {8 + 256, {"node set 1", "slice 1"}},
      {5120, {"children 5"}},
      {2, {"edit 0[ ]0 -4"}},
      {16 + 512, {"points 1", "highlight point 6", "reopen"}},
      {4 + 32 + 64 + 128, {"point list", "curve", "surface", "window highlight"}},
      {refresh_request::set_command | 2, {"edit 0[ ]0 -4", "set [        ]"}},
  };
  for (const refresh_case& c : cases) {
    SCOPED_TRACE(c.word);
    calls_.clear();
    request_refresh(wi_, c.word);
    service_pending_refreshes(wi_, 0, 0, 0);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(pending_refresh_word(wi_), 0);
  }
}

TEST_F(PendingRefresh, ALaterRequestSetByAnActionIsServedNowAnEarlierOneWaits) {
  wi_.panel_actions.refresh.hooks.redraw_node_set = [this](int32_t) {
    log("node set");
    // Runs while the node set row is being served: the slice row is still ahead and sees its bit
    // in this call, but the point list row has already been passed.
    request_refresh(wi_, refresh_request::slice_window | refresh_request::point_list | refresh_request::node_set);
  };
  request_refresh(wi_, refresh_request::node_set);
  service_pending_refreshes(wi_, 0, 0, 0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"node set", "slice 1"}));
  // The node set bit survives because it is cleared before its hook runs; clearing it afterwards
  // would wipe out the request the hook just made.
  EXPECT_EQ(pending_refresh_word(wi_), refresh_request::point_list | refresh_request::node_set);
  service_pending_refreshes(wi_, 1, 0, 0);  // other modes serve nothing
  EXPECT_EQ(calls_.size(), 2U);
}

TEST_F(PendingRefresh, ALowerLayersWordIsTheOneWord) {
  int32_t slice_word = refresh_request::slice_window;  // set below the interface
  wi_.panel_actions.refresh.shared_word = &slice_word;
  request_refresh(wi_, refresh_request::node_set);
  // The request is added to the bit already in the shared word, 256 + 8 = 264; a plain assignment
  // would lose the slice request.
  EXPECT_EQ(slice_word, 256 + 8);
  service_pending_refreshes(wi_, 0, 0, 0);
  EXPECT_EQ(slice_word, 0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"node set 1", "slice 1"}));
  wi_.panel_actions.refresh.hooks = {};  // unset hooks: the bits are still cleared
  // Sets bits 0 to 17. Only bit 0 is left afterwards, so bits 1 to 17 are each cleared even with
  // no hook to call.
  slice_word = 0x3ffff;
  service_pending_refreshes(wi_, 0, 0, 0);
  EXPECT_EQ(slice_word, 1);  // no row serves 1
}

}  // namespace
}  // namespace hf::ui
