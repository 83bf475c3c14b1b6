// Widget host: the beep and the pauses through the host's services.
#include "ui/widgets/widget_host.h"

#include "platform/graphics_services.h"

namespace hf::ui {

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

}  // namespace hf::ui
