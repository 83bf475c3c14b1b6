// The X11 backend's CLIPBOARD selection: the text the program owns, served
// to other programs' requests, and the text another program owns, read by a
// conversion request with a bounded wait.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "platform/display/x11_backend_state.h"

namespace hf::platform::display::x11 {
namespace {

// Exchanges text with other X clients through the CLIPBOARD selection. In one direction,
// own_clipboard keeps a copy of the text and claims the selection, and answer_selection_request
// then writes that copy into a property on each requestor's window. In the other,
// foreign_clipboard_text asks the owner to convert its text into transfer_ on selection_window_,
// waits for the notify and reads the property. Both directions share selection_window_, which is
// how the code tells its own ownership from another client's.
constexpr int clipboard_wait_milliseconds = 500;
constexpr long clipboard_read_words = 1 << 18;  // 1 MiB of text at most

}  // namespace

std::optional<std::string> x11_backend::foreign_clipboard_text() {
  const Window owner = XGetSelectionOwner(dpy_, clipboard_);
  if (owner == None || owner == selection_window_) return std::nullopt;
  // One deadline covers both targets, so a refusal that takes 200 ms leaves 300 ms for the second
  // attempt.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(clipboard_wait_milliseconds);
  for (Atom target : {utf8_string_, XA_STRING}) {
    // Clears any leftover from an earlier transfer, which could otherwise be read as this reply.
    XDeleteProperty(dpy_, selection_window_, transfer_);
    XConvertSelection(dpy_, clipboard_, target, transfer_, selection_window_, CurrentTime);
    XFlush(dpy_);
    XEvent reply;
    if (!wait_for_selection_notify(reply, deadline)) return std::nullopt;
    // None means that the owner refused this target, so the next one is tried; a timeout ends the
    // whole attempt instead.
    if (reply.xselection.property == None) continue;
    return read_transfer_property();
  }
  return std::nullopt;
}

void x11_backend::own_clipboard(const std::string& text) {
  clipboard_text_ = text;
  XSetSelectionOwner(dpy_, clipboard_, selection_window_, CurrentTime);
  // XSetSelectionOwner does not report whether the claim succeeded, so the server is asked who
  // owns the selection now.
  owns_clipboard_ = XGetSelectionOwner(dpy_, clipboard_) == selection_window_;
  XFlush(dpy_);
}

void x11_backend::answer_selection_request(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = dpy_;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Stays None unless a branch below stores data; the requestor gets a notify either way, and None
  // tells it of the refusal.
  reply.property = None;
  // Older clients may send no property; by convention the target atom then names it.
  const Atom property = request.property == None ? request.target : request.property;
  // Texts too long for one request would need the incremental protocol: refused.
  const long limit = std::max(XExtendedMaxRequestSize(dpy_), XMaxRequestSize(dpy_)) * 4 - 256;
  if (owns_clipboard_ && request.selection == clipboard_) {
    if (request.target == targets_) {
      const Atom offered[] = {targets_, utf8_string_, XA_STRING, text_atom_};
      XChangeProperty(dpy_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 4);
      reply.property = property;
    } else if ((request.target == utf8_string_ || request.target == XA_STRING ||
                request.target == text_atom_) &&
               static_cast<long>(clipboard_text_.size()) <= limit) {
      const Atom type = request.target == utf8_string_ ? utf8_string_ : XA_STRING;
      XChangeProperty(dpy_, request.requestor, property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(clipboard_text_.data()),
                      static_cast<int>(clipboard_text_.size()));
      reply.property = property;
    }
  }
  XEvent out{};
  out.xselection = reply;
  XSendEvent(dpy_, request.requestor, False, NoEventMask, &out);
  XFlush(dpy_);
}

bool x11_backend::wait_for_selection_notify(XEvent& out,
                                            std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Takes only this window's SelectionNotify and leaves other events queued for next_event.
    if (XCheckTypedWindowEvent(dpy_, selection_window_, SelectionNotify, &out)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 10)));
    XPending(dpy_);  // reads what arrived into the queue
  }
}

std::optional<std::string> x11_backend::read_transfer_property() {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // The property is deleted only when this read reaches its end.
  if (XGetWindowProperty(dpy_, selection_window_, transfer_, 0, clipboard_read_words, True,
                         AnyPropertyType, &type, &format, &count, &remaining,
                         &data) != Success)
    return std::nullopt;
  std::optional<std::string> text;
  // An empty text still gives non-null data and so an empty string, while a missing property gives
  // nullopt.
  if (data != nullptr && format == 8 && type != incr_)
    text = std::string(reinterpret_cast<const char*>(data), count);
  if (data != nullptr) XFree(data);
  return text;
}

}  // namespace hf::platform::display::x11
