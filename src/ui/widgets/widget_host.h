// Widget host: everything the widget toolkit works on. The widget pool and
// text store, the text-field settings, the one held scroll bar, the pasted
// line of a list editor and the PostScript print of buttons; the registry of
// the windows the panels lie in; and the platform services the toolkit asks
// for (the beep, the pauses, the pointer). The window interface is a widget
// host, so a caller hands its window interface to the toolkit as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/widgets/list_operations.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_pool.h"
#include "ui/window_system/window_registry.h"

namespace hf::ui {

// Platform services the interface asks for, replaceable in tests.
struct interface_services {
  // 1 when the user confirms "Confirm Program Exit". Default: the platform's box.
  std::function<int()> confirm_exit;
  // The shell escape. Default: the platform's sys_cmd.
  std::function<void(std::string_view command)> run_shell_command;
  // The warning beep. Default: the platform's message beep.
  std::function<void()> beep;
  // Whole seconds of a steady clock, for the panel's countdown. Default: the system's.
  std::function<int64_t()> seconds_clock;
  // The pause of a held button's auto-repeat. Default: the platform's sleep.
  std::function<void(int32_t microseconds)> sleep_microseconds;
  // The pointer's x (code 32) or y (code 64) in the main window, polled
  // while a drag scrolls a text field. Default: the platform's.
  std::function<int32_t(int32_t code)> pointer_value;
};

struct widget_host {
  window_registry registry;
  // The widget pool and text store of every panel, with the toolkit's
  // counters and current panel.
  widget_toolkit widgets;
  // The PostScript print of the window interface: while it is active every
  // button drawn is also written to it.
  interface_print_state interface_print;
  // The spacing steps of every text field and the line buffer of a paste.
  text_field_settings text_fields;
  // The held press or key of the one scroll bar being operated.
  scroll_repeat_state scroll_repeat;
  // The pasted line that a list editor spreads over its cells, one value
  // per cell.
  pasted_item_state list_paste;
  interface_services services;
  int32_t beep_count = 0;  // beeps sounded, for the tests
};

// Sounds the warning beep through the beep service when one is set, else
// through the platform, and counts it.
void beep(widget_host& host);
// Waits the given time through the sleep service when one is set, else
// through the platform (the waits of feedback that stays shown a moment).
void pause_microseconds(widget_host& host, int32_t microseconds);
// The auto-repeat pause of a held button: sleeps 100 x delay microseconds,
// then sets delay to 0 when the button is no longer held, or when no
// release can come any more (the display's input has ended).
void wait_button_repeat(widget_host& host, int32_t button, int32_t& delay);

}  // namespace hf::ui
