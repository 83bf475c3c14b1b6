// Widget host: the beep and the pauses through the host's services, and the
// auto-repeat pause of a held button.
#include "ui/widgets/widget_host.h"

#include <algorithm>
#include <cstddef>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/graphics_services.h"
#include "platform/window/event_ring.h"
#include "ui/window_system/drag_tracking.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;
namespace display = platform::display;

// Lets the window system deliver what is waiting, so that the button state
// is current. True when more input may still come: the headless display's
// input is its script, and once a poll runs none of its steps no release
// can come any more.
bool poll_input_may_continue() {
  const bool headless = display::current_backend() == display::backend_kind::headless;
  const std::size_t steps_before = headless ? display::script::pending_steps() : 0;
  if (!pw::pump_waiting_messages()) return false;
  return !headless || display::script::pending_steps() != steps_before;
}

}  // namespace

void beep(widget_host& host) {
  host.beep_count += 1;
  if (host.services.beep)
    host.services.beep();
  else
    platform::message_beep();
}

void pause_microseconds(widget_host& host, int32_t microseconds) {
  if (host.services.sleep_microseconds)
    host.services.sleep_microseconds(microseconds);
  else
    platform::sleep_microseconds(microseconds);
}

void wait_button_repeat(widget_host& host, int32_t button, int32_t& delay) {
  const int32_t microseconds = 100 * std::clamp(delay, int32_t{0}, int32_t{10'000'000});
  if (host.services.sleep_microseconds)
    host.services.sleep_microseconds(microseconds);
  else
    platform::sleep_microseconds(microseconds);
  const bool may_continue = poll_input_may_continue();
  if (button_is_down(button) == 0 || !may_continue) delay = 0;
}

}  // namespace hf::ui
