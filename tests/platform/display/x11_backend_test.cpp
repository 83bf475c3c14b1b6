// The X11 backend against a real (virtual) X server: what the screen shows is
// compared with the windows' rasters through an xwd screenshot, and user input
// made with xdotool or sent from a second X connection comes back as messages
// and backend events. Run by run_under_xvfb.sh, which sets DISPLAY.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/display/x11_backend.h"
#include "xwd_screenshot.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace hf::platform::display {
namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------
// Through the display: windows, drawing, messages.

std::vector<message_record>& received() {
  static std::vector<message_record> list;
  return list;
}
std::intptr_t recording_procedure(window_handle w, std::uint32_t message, std::uintptr_t wparam,
                                  std::intptr_t lparam) {
  received().push_back({w, message, wparam, lparam});
  return def_window_proc(w, message, wparam, lparam);
}

// Handles messages until done() holds or the time is up.
void pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    message_record m;
    if (!peek_message(m, pm::remove)) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    translate_message(m);
    dispatch_message(m);
  }
}
// Handles the messages waiting now. No pause is needed before a screenshot:
// the backend presents pixels synchronously, so they are on the screen once
// the flush returns.
void pump_waiting_messages() {
  message_record m;
  while (peek_message(m, pm::remove)) {
    translate_message(m);
    dispatch_message(m);
  }
}

constexpr colour_value colour(int red, int green, int blue) {
  return static_cast<colour_value>(red + 256 * green + 65536 * blue);
}

class X11Display : public ::testing::Test {
 protected:
  void SetUp() override {
    display_options options;
    options.backend = backend_kind::x11;
    ASSERT_TRUE(open_display(options)) << "no X server at DISPLAY";
    window_class cls;
    cls.name = "hf x11 test";
    cls.style = cs::own_dc;
    cls.procedure = recording_procedure;
    ASSERT_TRUE(register_window_class(cls));
    received().clear();
  }
  void TearDown() override { close_display(); }

  static void fill(window_handle w, const rect& r, colour_value c) {
    const dc_handle dc = get_dc(w);
    const object_handle brush = create_solid_brush(c);
    fill_rect(dc, r, brush);
    delete_object(brush);
    release_dc(w, dc);
  }
  static void triangle(window_handle w, const point (&corners)[3], colour_value c) {
    const dc_handle dc = get_dc(w);
    const object_handle brush = create_solid_brush(c);
    const object_handle old = select_object(dc, brush);
    polygon(dc, corners, 3);
    select_object(dc, old);
    delete_object(brush);
    release_dc(w, dc);
  }
  static void text(window_handle w, int x, int y, const std::string& s, colour_value c) {
    const dc_handle dc = get_dc(w);
    set_text_color(dc, c);
    set_bk_mode(dc, bk::transparent);
    text_out(dc, x, y, s.c_str(), static_cast<int>(s.size()));
    release_dc(w, dc);
  }
};

TEST_F(X11Display, ScreenshotShowsTheWindowRasters) {
  const window_handle main = create_window("hf x11 test", "Main", ws::overlapped_window, 100, 80,
                                           420, 320, 0, 0);
  ASSERT_NE(main, 0u);
  show_window(main, sw::show_normal);
  const window_handle child =
      create_window("hf x11 test", "Child", ws::child | ws::caption | ws::thick_frame | ws::visible,
                    40, 30, 220, 170, main, 1);
  ASSERT_NE(child, 0u);
  pump_waiting_messages();

  rect main_client, child_client;
  ASSERT_TRUE(get_client_rect(main, main_client));
  ASSERT_TRUE(get_client_rect(child, child_client));
  fill(main, main_client, colour(30, 160, 90));
  triangle(main, {{300, 20}, {400, 60}, {320, 250}}, colour(220, 40, 40));
  text(main, 260, 280, "Hexforge", colour(255, 255, 255));
  fill(child, child_client, colour(20, 40, 200));
  triangle(child, {{10, 10}, {150, 40}, {60, 120}}, colour(250, 220, 0));

  // The second stage changes what is already on the screen.
  const std::function<void()> stages[] = {
      [] {},
      [&] {
        fill(child, {5, 5, 100, 60}, colour(255, 128, 0));
        text(child, 20, 100, "window 1", colour(0, 0, 0));
      },
  };
  for (std::size_t stage = 0; stage < std::size(stages); ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    stages[stage]();
    ASSERT_TRUE(gdi_flush());
    pump_waiting_messages();

    raster screen;
    ASSERT_TRUE(take_screenshot(screen));
    const raster* main_pixels = window_raster(main);
    const raster* child_pixels = window_raster(child);
    ASSERT_NE(main_pixels, nullptr);
    ASSERT_NE(child_pixels, nullptr);
    // The drawing reached the rasters (else the comparison would prove nothing).
    EXPECT_EQ(main_pixels->pixel(2, 2), 0x1EA05Au);
    EXPECT_EQ(child_pixels->pixel(child_pixels->width() - 2, child_pixels->height() - 2),
              0x1428C8u);

    point main_origin, child_origin;
    ASSERT_TRUE(client_to_screen(main, main_origin));
    ASSERT_TRUE(client_to_screen(child, child_origin));
    rect child_outer;
    ASSERT_TRUE(get_window_rect(child, child_outer));
    EXPECT_EQ(count_differences(screen, *main_pixels, main_origin.x, main_origin.y, &child_outer),
              0);
    EXPECT_EQ(count_differences(screen, *child_pixels, child_origin.x, child_origin.y), 0);
  }
}

TEST_F(X11Display, TypedKeyComesAsKeyDownAndCharacter) {
  const window_handle main = create_window("hf x11 test", "Keys", ws::overlapped_window, 50, 50,
                                           300, 200, 0, 0);
  ASSERT_NE(main, 0u);
  show_window(main, sw::show_normal);
  pump_waiting_messages();
  const unsigned long id = x11_window_id(main);
  ASSERT_NE(id, 0u);
  received().clear();

  ASSERT_TRUE(run("xdotool key --window " + std::to_string(id) + " a"));
  int key_down_at = -1, character_at = -1;
  pump_until(
      [&] {
        for (std::size_t i = 0; i < received().size(); ++i) {
          const message_record& m = received()[i];
          if (m.window != main) continue;
          if (m.message == msg::key_down && m.wparam == 'A' && key_down_at < 0)
            key_down_at = static_cast<int>(i);
          if (m.message == msg::character && m.wparam == 'a' && character_at < 0)
            character_at = static_cast<int>(i);
        }
        return key_down_at >= 0 && character_at >= 0;
      },
      3s);
  EXPECT_GE(key_down_at, 0) << "no key_down 'A'";
  EXPECT_GT(character_at, key_down_at) << "no character 'a' after the key_down";
}

// A person opens a menu with the right button and lets it go over the menu:
// the window that saw the press still gets the release (so its capture
// ends), and the button no longer counts as held.
TEST_F(X11Display, ButtonLetGoInAMenuReachesTheWindowThatSawThePress) {
  const window_handle main = create_window("hf x11 test", "Menu owner", ws::overlapped_window, 60, 60,
                                           360, 260, 0, 0);
  ASSERT_NE(main, 0u);
  show_window(main, sw::show_normal);
  pump_waiting_messages();
  const menu_handle menu = create_popup_menu();
  ASSERT_TRUE(append_menu(menu, mf::string, 31, "Only"));

  ASSERT_TRUE(run("xdotool mousemove 200 180 mousedown 3"));
  const auto saw = [&](std::uint32_t message) {
    for (const message_record& m : received())
      if (m.window == main && m.message == message) return true;
    return false;
  };
  pump_until([&] { return saw(msg::right_button_down); }, 3s);
  ASSERT_TRUE(saw(msg::right_button_down));
  received().clear();

  // The menu's own loop reads the input: the release, then Escape.
  std::atomic<bool> answered{false};
  std::thread person([&answered] {
    std::this_thread::sleep_for(300ms);
    answered = run("xdotool mouseup 3") && (std::this_thread::sleep_for(200ms), run("xdotool key Escape"));
  });
  EXPECT_TRUE(track_popup_menu(menu, 0, 200, 180, main));
  person.join();
  ASSERT_TRUE(answered);
  pump_until([&] { return saw(msg::right_button_up); }, 3s);
  EXPECT_TRUE(saw(msg::right_button_up)) << "the release over the menu never reached the window";
  EXPECT_EQ(get_async_key_state(vk::right_button), 0);
  destroy_menu(menu);
}

// ---------------------------------------------------------------------------
// The backend alone: events as it reports them.

class X11Backend : public ::testing::Test {
 protected:
  static constexpr window_handle top = 7, framed_child = 8;

  void SetUp() override {
    close_display();
    std::string why_not;
    backend = make_x11_backend(why_not);
    ASSERT_NE(backend, nullptr) << "no X server at DISPLAY: " << why_not;
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
  }
  void TearDown() override {
    if (peer) XCloseDisplay(peer);
  }

  // A top-level window with client (200, 150)-(500, 400) and a framed child
  // whose outer rectangle is (260, 200)-(460, 350) on the screen.
  void show_windows() {
    top_pixels = raster(300, 250, 0x336699);
    child_pixels = raster(192, 119, 0xCCAA22);
    backend->window_created(
        {top, 0, {196, 127, 504, 404}, {200, 150, 500, 400}, "Top", true, &top_pixels});
    backend->window_created({framed_child, top, {260, 200, 460, 350}, {264, 227, 456, 346},
                             "Child", true, &child_pixels});
    backend->present({top, 0, {}, {}, "", true, &top_pixels});
    backend->present({framed_child, 0, {}, {}, "", true, &child_pixels});
    drain();
  }

  // What a window manager's close box sends to the top-level window.
  void send_close_request() {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = x11_window_id(top);
    ev.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(peer, ev.xclient.window, False, NoEventMask, &ev);
    XFlush(peer);
  }

  // Reads every event made so far. A close request sent now from the second
  // connection comes behind them (xdotool has finished its requests when it
  // exits), so the events up to it are the ones there were.
  std::vector<backend_event> drain() {
    send_close_request();
    std::vector<backend_event> read;
    const bool marked = wait_for([&read](const backend_event& e) {
      if (e.type == backend_event::kind::close_requested) return true;
      read.push_back(e);
      return false;
    }).has_value();
    EXPECT_TRUE(marked) << "the close request sent behind the events never came";
    return read;
  }

  // Events until one matches, at most limit.
  std::optional<backend_event> wait_for(const std::function<bool(const backend_event&)>& wanted,
                                        std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto e = backend->next_event(false)) {
        if (wanted(*e)) return e;
      } else {
        std::this_thread::sleep_for(5ms);
      }
    }
    return std::nullopt;
  }

  std::unique_ptr<display_backend> backend;
  Display* peer = nullptr;
  raster top_pixels, child_pixels;
};

TEST_F(X11Backend, KeysGiveVirtualKeysAndCharacters) {
  show_windows();
  struct key_case {
    const char* typed;  // xdotool's name
    int virtual_key;
    int character;
    bool alt;
  };
  const key_case cases[] = {
      {"a", 'A', 'a', false},        {"shift+a", 'A', 'A', false},
      {"5", '5', '5', false},        {"ctrl+c", 'C', 3, false},
      {"alt+x", 'X', 'x', true},     {"comma", 0xBC, ',', false},
      {"Return", vk::enter, 13, false}, {"BackSpace", vk::back, 8, false},
      {"F1", vk::f1, 0, false},      {"F12", vk::f12, 0, false},
      {"Up", vk::up, 0, false},      {"Prior", vk::prior, 0, false},
      {"End", vk::end, 0, false},    {"Insert", vk::insert, 0, false},
      {"Delete", vk::del, 0, false},
  };
  const std::string window = std::to_string(x11_window_id(top));
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(run("xdotool key --window " + window + " " + c.typed));
    const auto pressed = wait_for([&](const backend_event& e) {
      return e.type == backend_event::kind::key_pressed && e.virtual_key == c.virtual_key;
    });
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->window, top);
    EXPECT_EQ(pressed->character, c.character);
    EXPECT_EQ(pressed->alt, c.alt);
    const auto released = wait_for([&](const backend_event& e) {
      return e.type == backend_event::kind::key_released && e.virtual_key == c.virtual_key;
    });
    EXPECT_TRUE(released);
    drain();
  }
}

TEST_F(X11Backend, ButtonsCarryScreenPositionModifiersAndDoubleClicks) {
  show_windows();
  ASSERT_TRUE(run("xdotool mousemove 230 170"));
  const auto moved = wait_for([](const backend_event& e) {
    return e.type == backend_event::kind::pointer_moved && e.x == 230 && e.y == 170;
  });
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->window, top);

  using kind = backend_event::kind;
  struct click_case {
    const char* actions;  // xdotool
    std::vector<kind> expected;
    int button;
    std::uintptr_t modifiers;
  };
  // A press doubles the one before it when it is the same button within the
  // double-click time. Each case therefore starts with a button other than
  // the last one pressed, or follows a double click (which starts afresh), so
  // no case needs a pause after the one before.
  const click_case cases[] = {
      {"click --repeat 2 --delay 100 1",
       {kind::button_pressed, kind::button_released, kind::button_double, kind::button_released},
       1, 0},
      // Too slow for a double click.
      {"click --repeat 2 --delay 700 1",
       {kind::button_pressed, kind::button_released, kind::button_pressed, kind::button_released},
       1, 0},
      {"click 2", {kind::button_pressed, kind::button_released}, 2, 0},
      {"keydown ctrl click 1 keyup ctrl", {kind::button_pressed, kind::button_released}, 1,
       mk_control},
      {"keydown shift click 3 keyup shift", {kind::button_pressed, kind::button_released}, 3,
       mk_shift},
      {"click 1", {kind::button_pressed, kind::button_released}, 1, 0},
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(c.actions);
    ASSERT_TRUE(run(std::string("xdotool ") + c.actions));
    for (kind expected : c.expected) {
      const auto e = wait_for([](const backend_event& e) {
        return e.type != kind::pointer_moved && e.type != kind::key_pressed &&
               e.type != kind::key_released;
      });
      ASSERT_TRUE(e);
      EXPECT_EQ(e->type, expected);
      EXPECT_EQ(e->window, top);
      EXPECT_EQ(e->button, c.button);
      EXPECT_EQ(e->modifiers, c.modifiers);
      EXPECT_EQ(e->x, 230);
      EXPECT_EQ(e->y, 170);
    }
  }
}

TEST_F(X11Backend, DraggingAChildFrameOrCaptionReportsTheNewRectangle) {
  show_windows();
  using kind = backend_event::kind;
  struct drag_case {
    int from_x, from_y;  // screen
    kind expected;
    std::uintptr_t edge;
    rect outer;  // frame drags
    int x, y;    // caption drags
  };
  const drag_case cases[] = {
      {300, 210, kind::caption_dragged, 0, {}, 290, 220},
      {458, 348, kind::frame_dragged, wmsz_bottom_right, {260, 200, 490, 370}, 0, 0},
      {261, 280, kind::frame_dragged, wmsz_left, {290, 200, 460, 350}, 0, 0},
  };
  for (const drag_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from_x) + ", " + std::to_string(c.from_y));
    ASSERT_TRUE(run("xdotool mousemove " + std::to_string(c.from_x) + " " +
                    std::to_string(c.from_y) + " mousedown 1 mousemove_relative 30 20 mouseup 1"));
    const auto e = wait_for([](const backend_event& e) {
      return e.type != kind::pointer_moved;
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, c.expected);
    EXPECT_EQ(e->window, framed_child);
    if (c.expected == kind::caption_dragged) {
      EXPECT_EQ(e->x, c.x);
      EXPECT_EQ(e->y, c.y);
    } else {
      EXPECT_EQ(e->edge, c.edge);
      EXPECT_EQ(e->outer.left, c.outer.left);
      EXPECT_EQ(e->outer.top, c.outer.top);
      EXPECT_EQ(e->outer.right, c.outer.right);
      EXPECT_EQ(e->outer.bottom, c.outer.bottom);
    }
    drain();
  }
}

// What a window manager does, sent from the second connection: the close
// box, and moving or sizing the top-level window (synthetic configure
// notices carry root coordinates).
using X11BackendWithPeer = X11Backend;

TEST_F(X11BackendWithPeer, CloseBoxGivesCloseRequest) {
  show_windows();
  send_close_request();
  const auto e = wait_for(
      [](const backend_event& e) { return e.type == backend_event::kind::close_requested; });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->window, top);
}

TEST_F(X11BackendWithPeer, WindowManagerMovesAndSizesComeAsDrags) {
  show_windows();
  using kind = backend_event::kind;
  struct configure_case {
    int x, y, width, height;  // the new client rectangle
    kind expected;
    std::uintptr_t edge;
    rect outer;
  };
  // Outer = client grown by 4 left, right and bottom, 23 above.
  const configure_case cases[] = {
      {250, 160, 300, 250, kind::caption_dragged, 0, {246, 137, 554, 414}},
      {250, 160, 340, 270, kind::frame_dragged, wmsz_bottom_right, {246, 137, 594, 434}},
      {230, 160, 360, 270, kind::frame_dragged, wmsz_left, {226, 137, 594, 434}},
  };
  for (const configure_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.width));
    XEvent ev{};
    ev.xconfigure.type = ConfigureNotify;
    ev.xconfigure.event = ev.xconfigure.window = x11_window_id(top);
    ev.xconfigure.x = c.x;
    ev.xconfigure.y = c.y;
    ev.xconfigure.width = c.width;
    ev.xconfigure.height = c.height;
    XSendEvent(peer, ev.xconfigure.window, False, StructureNotifyMask, &ev);
    XFlush(peer);
    const auto e = wait_for([](const backend_event& e) { return e.type != kind::pointer_moved; });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, c.expected);
    EXPECT_EQ(e->window, top);
    if (c.expected == kind::caption_dragged) {
      EXPECT_EQ(e->x, c.outer.left);
      EXPECT_EQ(e->y, c.outer.top);
    } else {
      EXPECT_EQ(e->edge, c.edge);
      EXPECT_EQ(e->outer.left, c.outer.left);
      EXPECT_EQ(e->outer.top, c.outer.top);
      EXPECT_EQ(e->outer.right, c.outer.right);
      EXPECT_EQ(e->outer.bottom, c.outer.bottom);
    }
  }
  // The layer above answers with the same rectangle: nothing more is reported.
  backend->window_changed(
      {top, 0, {226, 137, 594, 434}, {230, 160, 590, 430}, "Top", true, &top_pixels});
  for (const backend_event& e : drain())
    EXPECT_TRUE(e.type != kind::caption_dragged && e.type != kind::frame_dragged);
}

// Another client (xdotool windowsize, windowmove) sizing or moving the X
// window of a framed child: reported as the frame's or caption's drag, the
// frame keeping its widths; the layer's own answer is not reported again.
TEST_F(X11BackendWithPeer, OtherClientsSizingAChildComesAsDrags) {
  show_windows();
  using kind = backend_event::kind;
  const Window child = x11_window_id(framed_child);
  // The child's X window stands at (60, 50) of the top-level's.
  XResizeWindow(peer, child, 250, 180);
  XFlush(peer);
  auto e = wait_for([](const backend_event& e) { return e.type != kind::pointer_moved; });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, kind::frame_dragged);
  EXPECT_EQ(e->window, framed_child);
  EXPECT_EQ(e->edge, wmsz_bottom_right);
  EXPECT_EQ(e->outer.left, 260);
  EXPECT_EQ(e->outer.top, 200);
  EXPECT_EQ(e->outer.right, 510);
  EXPECT_EQ(e->outer.bottom, 380);
  XMoveWindow(peer, child, 40, 50);
  XFlush(peer);
  e = wait_for([](const backend_event& e) { return e.type != kind::pointer_moved; });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, kind::caption_dragged);
  EXPECT_EQ(e->x, 240);
  EXPECT_EQ(e->y, 200);
  // The layer above keeps the child square: its own request is no drag.
  backend->window_changed({framed_child, top, {240, 200, 490, 450}, {244, 227, 486, 446}, "Child", true,
                           &child_pixels});
  for (const backend_event& d : drain())
    EXPECT_TRUE(d.type != kind::caption_dragged && d.type != kind::frame_dragged);
}

TEST_F(X11BackendWithPeer, ClipboardTextGoesBothWays) {
  const Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(peer, "UTF8_STRING", False);
  const Atom property = XInternAtom(peer, "PEER_TEXT", False);
  const Window peer_window =
      XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);

  // Ours, read by the other program.
  const std::string ours = "mesh 1\r\nline 2";
  backend->own_clipboard(ours);
  XConvertSelection(peer, clipboard, utf8, property, peer_window, CurrentTime);
  XFlush(peer);
  XEvent reply{};
  bool answered = false;
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    backend->next_event(false);
    answered = XCheckTypedWindowEvent(peer, peer_window, SelectionNotify, &reply);
    if (!answered) std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(answered);
  ASSERT_EQ(reply.xselection.property, property);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(peer, peer_window, property, 0, 1024, True, AnyPropertyType, &type,
                               &format, &count, &remaining, &data),
            Success);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), ours);
  EXPECT_EQ(type, utf8);
  XFree(data);

  // The other program takes the clipboard and serves its text from a thread.
  const std::string theirs = "from another program";
  XSetSelectionOwner(peer, clipboard, peer_window, CurrentTime);
  XFlush(peer);
  std::atomic<bool> stop{false};
  std::thread owner([&] {
    while (!stop) {
      XEvent ev;
      if (!XCheckTypedWindowEvent(peer, peer_window, SelectionRequest, &ev)) {
        std::this_thread::sleep_for(5ms);
        continue;
      }
      const XSelectionRequestEvent& rq = ev.xselectionrequest;
      XEvent out{};
      out.xselection.type = SelectionNotify;
      out.xselection.requestor = rq.requestor;
      out.xselection.selection = rq.selection;
      out.xselection.target = rq.target;
      out.xselection.property = rq.property;
      out.xselection.time = rq.time;
      XChangeProperty(peer, rq.requestor, rq.property, rq.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(theirs.data()),
                      static_cast<int>(theirs.size()));
      XSendEvent(peer, rq.requestor, False, NoEventMask, &out);
      XFlush(peer);
    }
  });
  const auto taken = wait_for(
      [](const backend_event& e) { return e.type == backend_event::kind::clipboard_taken; });
  const auto fetched = backend->foreign_clipboard_text();
  stop = true;
  owner.join();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->text, theirs);
  EXPECT_EQ(fetched.value_or("(none)"), theirs);
}

TEST_F(X11Backend, OverlayIsInvertedOnTheScreenAndErasable) {
  show_windows();
  raster before;
  ASSERT_TRUE(take_screenshot(before));
  raster overlay(backend->screen_width(), backend->screen_height());
  // Rubber-band edges: over the top-level window, and over it and its child.
  for (int x = 210; x < 300; ++x) {
    overlay.set_pixel(x, 160, 0xFFFFFF);
    overlay.set_pixel(x, 300, 0xFFFFFF);
  }

  backend->present_overlay(overlay);
  raster shown;
  ASSERT_TRUE(take_screenshot(shown));
  EXPECT_EQ(shown.pixel(250, 160), 0x336699u ^ 0xFFFFFFu);
  EXPECT_EQ(shown.pixel(250, 161), 0x336699u);
  EXPECT_EQ(shown.pixel(280, 300), 0xCCAA22u ^ 0xFFFFFFu);
  // Presenting the window again keeps the overlay over it and its child.
  backend->present({top, 0, {}, {}, "", true, &top_pixels});
  ASSERT_TRUE(take_screenshot(shown));
  EXPECT_EQ(shown.pixel(250, 160), 0x336699u ^ 0xFFFFFFu);
  EXPECT_EQ(shown.pixel(250, 300), 0x336699u ^ 0xFFFFFFu);
  EXPECT_EQ(shown.pixel(280, 300), 0xCCAA22u ^ 0xFFFFFFu);

  backend->present_overlay(raster(backend->screen_width(), backend->screen_height()));
  raster after;
  ASSERT_TRUE(take_screenshot(after));
  EXPECT_TRUE(after == before);
}

}  // namespace
}  // namespace hf::platform::display
