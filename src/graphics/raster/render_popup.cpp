// The render control popup: its menus made from definition texts, the ticks
// and dimmed items brought up to date before each showing, the table of the
// codes its items answer, and the turning of a light source by the mouse.
#include "graphics/raster/render_popup.h"

#include <cmath>

#include "platform/draw/image_buffer.h"
#include "platform/window/popup_menu_definitions.h"

namespace hf::graphics {

namespace {

namespace window = platform::window;

// Item modes of the popup menus.
enum popup_item_mode : int32_t { mode_plain = 0, mode_dimmed = 1, mode_unticked = 2, mode_ticked = 4 };

// The group is asked for by option code 7, the same number that stands for its Wire answer; the
// query returns one of the group's choice codes, which window_control_popup compares with 7 and 8.
inline constexpr int32_t picture_choice_option = 7;  // the Wire, Hide, Fill group
inline constexpr int32_t wire_choice = 7;
inline constexpr int32_t hide_choice = 8;

// Holds references, so it must not outlive the call that builds it. The item effects share this
// one signature and write straight into the caller's popup and render state.
struct popup_context {
  render_popup_state& popup;
  render_state& rs;
  const render_popup_services& services;

  void init_render(int32_t mode) const {
    if (services.init_render_state) services.init_render_state(mode);
  }
  // Returns the switch as it was before the request. A request of -1 reads without storing; with
  // no service the answer 1 makes the menu show the grid as on.
  int32_t grid_lines(int32_t request) const {
    return services.software_graphics_flag ? services.software_graphics_flag(request) : 1;
  }
};

// Relies on set_image_mode replacing the query value in its argument with the current mode, so the
// local must stay a modifiable variable.
int32_t current_image_mode() {
  int32_t mode = platform::draw::image_mode_query;
  platform::draw::set_image_mode(mode);
  return mode;
}

// Takes the mode by value, so whatever set_image_mode writes back lands in the copy and not in
// output_state, which one caller passes here.
void set_popup_image_mode(int32_t mode) { platform::draw::set_image_mode(mode); }

void set_item_mode(int32_t menu, int32_t item, popup_item_mode mode) { window::set_popup_item_state(menu, item, mode); }

int32_t make_menu(std::string_view definition, int32_t submenu = 0) {
  const int32_t menu = window::new_popup_menu();
  window::add_to_popup_menu(menu, definition, static_cast<int>(definition.size()), submenu);
  return menu;
}

// Items are numbered in the order they are added, from 1, and the marking code addresses them by
// that number. In the lighting menu Rotate Source 1 is item 3 and Specular Constant item 6, so an
// insertion shifts the numbers used in first_modes and mark_render_menus.
void add_items(int32_t menu, std::string_view definition, int32_t submenu = 0) {
  window::add_to_popup_menu(menu, definition, static_cast<int>(definition.size()), submenu);
}

// The menus, innermost first, so that each gets its items before the next
// menu is made.
void make_render_menus(const popup_context& c) {
  render_popup_state& p = c.popup;
  // Item k answers code 70 + k and stands for the power 2 to the k; both the marking and
  // choose_specular_power depend on this order.
  p.specular_menu = make_menu(" 2%x71| 4%x72| 8%x73|16%x74|32%x75|64%x76|");
  p.lighting_menu = make_menu("Enable%x21|Disable%x22");
  add_items(p.lighting_menu, "Rotate Source 1%x23");
  add_items(p.lighting_menu, "Rotate Source 2%x24");
  add_items(p.lighting_menu, "Disable Source Rotations%x25");
  add_items(p.lighting_menu, "Specular Constant%m", p.specular_menu);
  p.grey_scale_menu = make_menu(" Enable%x31|Disable%x32");
  p.grid_lines_menu = make_menu("      Show%x41|Don't Show%x42");
  // The title takes no item number: 512 x 512 is item 1 and answers code 61.
  p.resolution_menu = make_menu("Resolution%t| 512 x  512%x61|1024 x 1024%x62|2048 x 2048%x63");
  p.output_menu = make_menu("Screen%x51|Postscript File%m", p.resolution_menu);
  // Without the service the submenu is 0, yet the Window Control item is still added below.
  const int32_t window_menu = c.services.window_control_menu ? c.services.window_control_menu() : 0;
  p.main_popup = make_menu("Software Graphics%t");
  add_items(p.main_popup, "Lighting%m", p.lighting_menu);
  add_items(p.main_popup, "Grey Scale%m", p.grey_scale_menu);
  add_items(p.main_popup, "Grid Lines%m", p.grid_lines_menu);
  add_items(p.main_popup, "Output To%m", p.output_menu);
  add_items(p.main_popup, "Window Control%m", window_menu);
  p.store_generation = window::popup_menu_generation();
}

// The modes of a popup made for the first time.
struct first_mode {
  // A pointer to member lets the table be constant although the menu numbers are known only once
  // the menus are made.
  int32_t render_popup_state::*menu;
  int32_t item;
  popup_item_mode mode;
};
// These marks are fixed and not read from the render state: lighting on, power 8 (item 3), no
// source turning, grey scale off, grid shown, output to the screen. A changed starting value needs
// its row changed too.
constexpr first_mode first_modes[] = {
    {&render_popup_state::specular_menu, 1, mode_unticked},
    {&render_popup_state::specular_menu, 2, mode_unticked},
    {&render_popup_state::specular_menu, 3, mode_ticked},
    {&render_popup_state::specular_menu, 4, mode_unticked},
    {&render_popup_state::specular_menu, 5, mode_unticked},
    {&render_popup_state::specular_menu, 6, mode_unticked},
    {&render_popup_state::lighting_menu, 1, mode_ticked},
    {&render_popup_state::lighting_menu, 2, mode_unticked},
    {&render_popup_state::lighting_menu, 3, mode_unticked},
    {&render_popup_state::lighting_menu, 4, mode_unticked},
    {&render_popup_state::lighting_menu, 5, mode_ticked},
    {&render_popup_state::grey_scale_menu, 1, mode_unticked},
    {&render_popup_state::grey_scale_menu, 2, mode_ticked},
    {&render_popup_state::grid_lines_menu, 1, mode_ticked},
    {&render_popup_state::grid_lines_menu, 2, mode_unticked},
    {&render_popup_state::resolution_menu, 1, mode_unticked},
    {&render_popup_state::resolution_menu, 2, mode_unticked},
    {&render_popup_state::resolution_menu, 3, mode_dimmed},
    {&render_popup_state::output_menu, 1, mode_ticked},
    {&render_popup_state::output_menu, 2, mode_unticked},
};

popup_item_mode tick_if(bool on) { return on ? mode_ticked : mode_unticked; }

// The ticks and dimmed items that follow the current state.
void mark_render_menus(const popup_context& c) {
  const render_popup_state& p = c.popup;
  const lighting_parameters& l = c.rs.lighting;

  const bool lit = l.lighting_switch != 0;
  set_item_mode(p.lighting_menu, 1, tick_if(lit));
  set_item_mode(p.lighting_menu, 2, tick_if(!lit));
  // Starts from the case of no selected source, where Disable Source Rotations is the ticked item;
  // the selector test below takes the tick away again.
  set_item_mode(p.lighting_menu, 5, lit ? mode_ticked : mode_dimmed);
  set_item_mode(p.lighting_menu, 6, lit ? mode_plain : mode_dimmed);
  set_item_mode(p.lighting_menu, 3, mode_unticked);
  set_item_mode(p.lighting_menu, 4, mode_unticked);
  // Selector 1 ticks item 3 and selector 2 item 4. The test keeps other values from marking an
  // unrelated item.
  if (l.rotation_selector == 1 || l.rotation_selector == 2) {
    set_item_mode(p.lighting_menu, 2 + l.rotation_selector, mode_ticked);
    // With lighting off no source turns: the item stays dimmed.
    if (lit) set_item_mode(p.lighting_menu, 5, mode_unticked);
  }

  // Clears the old tick before setting the new one. Power 8 equals 1 << 3 and ticks item 3; a
  // power that is not one of 2 to 64 leaves the menu without a tick.
  for (int32_t item = 1; item <= 6; ++item) set_item_mode(p.specular_menu, item, mode_unticked);
  for (int32_t item = 1; item <= 6; ++item)
    if (l.specular_power == (1 << item)) set_item_mode(p.specular_menu, item, mode_ticked);

  const bool grey = l.grey_scale_flag == 1;
  set_item_mode(p.grey_scale_menu, 1, tick_if(grey));
  set_item_mode(p.grey_scale_menu, 2, tick_if(!grey));

  const bool grid = c.grid_lines(-1) == 1;
  set_item_mode(p.grid_lines_menu, 1, tick_if(grid));
  set_item_mode(p.grid_lines_menu, 2, tick_if(!grid));

  set_item_mode(p.resolution_menu, 1, mode_unticked);
  set_item_mode(p.resolution_menu, 2, mode_unticked);
  // The 2048 x 2048 size is offered only with grey scale on.
  set_item_mode(p.resolution_menu, 3, grey ? mode_unticked : mode_dimmed);

  const bool to_screen = p.output_state == 0;
  set_item_mode(p.output_menu, 1, tick_if(to_screen));
  set_item_mode(p.output_menu, 2, tick_if(!to_screen));
  if (!to_screen) {
    // A size of -1 by -1 serves as a query: the call is expected to put the current size into both
    // variables.
    int32_t width = -1, height = -1;
    platform::draw::set_image_size(width, height);
    // Only a square image matches: 1024 x 1024 equals 256 << 2 and ticks item 2. This must follow
    // the clearing above, which would otherwise wipe the tick.
    for (int32_t item = 1; item <= 3; ++item)
      if (width == (256 << item) && height == width) set_item_mode(p.resolution_menu, item, mode_ticked);
  }
}

// The effects of the codes the items answer.
void enable_lighting(const popup_context& c, int32_t) { c.rs.lighting.lighting_switch = 2; }
// Leaves rotation_selector as it is, so enabling lighting again resumes turning the same source.
void disable_lighting(const popup_context& c, int32_t) { c.rs.lighting.lighting_switch = 0; }
// Code 23 gives selector 1, code 24 gives 2, and code 25 gives 0, which means no source.
void select_rotated_source(const popup_context& c, int32_t code) {
  c.rs.lighting.rotation_selector = code == 25 ? 0 : code - 22;
}
void enable_grey_scale(const popup_context& c, int32_t) {
  c.rs.lighting.grey_scale_flag = 1;
  // The flag is stored before this test, so it also decides the format of a later picture file.
  // Only an open colour image (mode 2) has to be switched to grey now.
  if (current_image_mode() != 2) return;
  set_popup_image_mode(1);
  c.init_render(-2);
}
void disable_grey_scale(const popup_context& c, int32_t) {
  c.rs.lighting.grey_scale_flag = 0;
  // The mirror case: only an open grey image (mode 1) is switched to colour.
  if (current_image_mode() != 1) return;
  set_popup_image_mode(2);
  c.init_render(-3);
}
void choose_grid_lines(const popup_context& c, int32_t code) { (void)c.grid_lines(code == 41 ? 1 : 0); }
void output_to_screen(const popup_context& c, int32_t) {
  if (c.popup.output_state <= 0) return;
  c.init_render(-1);
  c.popup.output_state = 0;
  set_popup_image_mode(0);
}
// While the output goes to the picture file already, a resolution changes
// nothing: "Screen" comes first.
void output_to_picture_file(const popup_context& c, int32_t code) {
  if (c.popup.output_state != 0) return;
  // The colour state and output_state must agree: -3 goes with 2 for colour, -2 with 1 for grey.
  if (c.rs.lighting.grey_scale_flag == 0) {
    c.init_render(-3);
    c.popup.output_state = 2;
  } else {
    c.init_render(-2);
    c.popup.output_state = 1;
  }
  // output_state doubles as the image mode, so its values cannot be renumbered on their own.
  set_popup_image_mode(c.popup.output_state);
  // Code 61 gives 512, 62 gives 1024 and 63 gives 2048.
  int32_t side = 512 << (code - 61);
  int32_t height = side;
  platform::draw::set_image_size(side, height);
}
// Code 73 gives 1 << 3, a power of 8. The table row limits the shift to 1 to 6.
void choose_specular_power(const popup_context& c, int32_t code) { set_specular_power(c.rs, 1 << (code - 70)); }
void pass_to_window_control(const popup_context& c, int32_t code) {
  if (c.services.window_control_action) c.services.window_control_action(code);
}

// Both ends of the range belong to the row, and perform receives the code itself, so one function
// can serve several items.
struct popup_code_row {
  int32_t first, last;
  void (*perform)(const popup_context& c, int32_t code);
};
// The codes of the popup's items; a code of no row does nothing.
constexpr popup_code_row popup_codes[] = {
    // codes     effect                     item
    {21, 21, enable_lighting},          // Lighting: Enable
    {22, 22, disable_lighting},         // Lighting: Disable
    {23, 25, select_rotated_source},    // Rotate Source 1, 2; Disable Source Rotations
    {31, 31, enable_grey_scale},        // Grey Scale: Enable
    {32, 32, disable_grey_scale},       // Grey Scale: Disable
    {41, 42, choose_grid_lines},        // Grid Lines: Show, Don't Show
    {51, 51, output_to_screen},         // Output To: Screen
    {61, 63, output_to_picture_file},   // Output To: Postscript File, a resolution
    {71, 76, choose_specular_power},    // Specular Constant: 2 to 64
    {81, 89, pass_to_window_control},   // Window Control
};

}  // namespace

void build_render_popup(render_popup_state& popup, render_state& rs, const render_popup_services& services) {
  const popup_context c{popup, rs, services};
  const window::popup_menu_store& store = window::popup_menus();
  if (popup.built == 0) {
    popup.built = 1;
    // Matches the tick that first_modes puts on Disable Source Rotations.
    rs.lighting.rotation_selector = 0;
    make_render_menus(c);
    for (const first_mode& m : first_modes) set_item_mode(popup.*m.menu, m.item, m.mode);
    return;
  }
  // The store of a new run no longer holds the menus: make them again and
  // mark them from the state kept across runs.
  if (!store.initialised || popup.store_generation != store.generation) make_render_menus(c);
  mark_render_menus(c);
}

void window_control_popup(render_popup_state& popup, render_state& rs, const render_popup_services& services) {
  const popup_context c{popup, rs, services};
  // Has to come before the colour model is read, since the set-up is what fills it in. In
  // init_render_state mode 0 returns at once when the state is already initialised or locked to an
  // image.
  c.init_render(0);
  if (rs.image.colour_model == 0) return;
  const int32_t picture = services.query_graphics_option ? services.query_graphics_option(picture_choice_option)
                                                         : first_graphics_option_state(picture_choice_option);
  if (picture == wire_choice || picture == hide_choice) return;

  build_render_popup(popup, rs, services);
  const int32_t code = services.show_popup_menu ? services.show_popup_menu(popup.main_popup)
                                                : window::show_popup_menu(popup.main_popup);
  // Zero or less means nothing was chosen.
  if (code <= 0) return;
  // The ranges do not overlap, so the first row that holds the code is the only one. Its effect
  // shows in the ticks when the popup is next built.
  for (const popup_code_row& row : popup_codes) {
    if (code < row.first || code > row.last) continue;
    row.perform(c, code);
    return;
  }
}

int32_t light_rotation_active(const render_state& rs) {
  return rs.lighting.lighting_switch != 0 && rs.lighting.rotation_selector != 0 ? 1 : 0;
}

// Does not test the selector itself: with no source selected, 0 is passed on, so
// light_rotation_active is the test to make first.
void rotate_light_source(render_state& rs, const render_popup_services& services, float theta, float phi) {
  // The three components form a unit vector for any angles, because the squares of y and z add up
  // to cos² theta. Both angles at 0 give (0, 0, 1).
  const float x = std::sin(theta);
  const float y = std::sin(phi) * std::cos(theta);
  const float z = std::cos(phi) * std::cos(theta);
  set_light_direction(rs, x, y, z, rs.lighting.rotation_selector);
  if (services.append_history_text) services.append_history_text("tvv", 1, 1, 1);
}

}  // namespace hf::graphics
