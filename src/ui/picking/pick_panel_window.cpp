// Opening the fixed-size window of a pick panel, and its widgets.
#include "ui/picking/pick_panel_window.h"

#include "platform/window/window_table.h"
#include "ui/widgets/widget_pool.h"
#include "ui/windows/window_interface.h"
#include "ui/windows/window_preferences.h"

namespace hf::ui {

// Creates a pick panel's window and the widgets that fill it. The window preferences are reset
// first and then filled in, with one size given as preferred, minimum and maximum, and only then
// used to open the window. Success needs both an id and a nonzero kind, so callers test the
// returned kind. The widget makers share one pattern: take a widget from the toolkit, style or
// label it only when its number is nonzero, and pass the number on, so a 0 reaches the caller
// unchanged.
int32_t open_pick_panel_window(window_interface& wi, int32_t width, int32_t height, std::string_view title,
                               std::string_view icon_title, int32_t& id) {
  constexpr int32_t right_margin = 10, bottom_margin = 25;
  window_prefs prefs;
  reset_window_prefs(prefs);
  set_window_pref_size(prefs, width, height);
  set_window_min_size(prefs, width, height);
  set_window_max_size(prefs, width, height);
  // On a 1920 x 1080 screen a 300 x 400 panel gets position (1610, 655).
  set_window_pref_position(prefs, wi.screen.screen_width - width - right_margin,
                           wi.screen.screen_height - height - bottom_margin);
  set_window_pref_title(prefs, title, static_cast<int32_t>(title.size()));
  set_window_pref_icon_title(prefs, icon_title, static_cast<int32_t>(icon_title.size()));
  int32_t kind = 0;
  id = open_window_from_prefs(wi.registry, prefs, kind);
  if (id == 0) return 0;
  if (kind == 0) {
    // The window exists at this point, so it is destroyed before id is cleared; id is the only
    // hold on it here.
    platform::window::destroy_window(id);
    id = 0;
    return 0;
  }
  return kind;
}

namespace pick_panel_detail {
// Shared by switches, labels and field captions so that their texts match; buttons are given no
// colour here.
constexpr int32_t text_colour = static_cast<int32_t>(widget_colour::black);
}  // namespace pick_panel_detail

int32_t make_pick_panel(widget_toolkit& tk) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::panel));
  if (w != 0) {
    const int32_t c = static_cast<int32_t>(widget_colour::blue_grey);
    set_widget_style(tk, w, c, c, true, true, true, false);
  }
  return w;
}

int32_t make_pick_button(widget_toolkit& tk, std::string_view text, int32_t extra) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::button));
  if (w != 0) set_button_text(tk, w, text, static_cast<int32_t>(text.size()), extra);
  return w;
}

int32_t make_pick_switch(widget_toolkit& tk, std::string_view text) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::check_box));
  if (w != 0) set_widget_text(tk, w, text, static_cast<int32_t>(text.size()), pick_panel_detail::text_colour);
  return w;
}

int32_t make_pick_label(widget_toolkit& tk, std::string_view text) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::label));
  if (w != 0) set_widget_text(tk, w, text, static_cast<int32_t>(text.size()), pick_panel_detail::text_colour);
  return w;
}

int32_t make_pick_field(widget_toolkit& tk, std::string_view caption, int32_t width, int32_t maximum) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::text_field));
  if (w != 0) {
    define_text_field(tk, w, caption, static_cast<int32_t>(caption.size()), pick_panel_detail::text_colour, width, "",
                      0, maximum);
  }
  return w;
}

}  // namespace hf::ui
