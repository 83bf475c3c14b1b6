// What the two halves of the "Point Set" panel share: the widget lookup,
// making the window current, reading its fields, and the actions that its
// event routine dispatches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hf::ui {

struct pick_context;

namespace point_set_panel_detail {

int32_t widget(const pick_context& pc, int index);

// Makes the panel window current and reads its origin; false when it is closed.
bool panel_current(pick_context& pc);

// The text of a field (its contents, at most the field's maximum).
std::string field_text(const pick_context& pc, int field);
// The first value of the text read as a real or an integer; nothing when the
// text is blank or its first value is not a number of that kind.
std::optional<float> read_real(std::string_view text);
std::optional<int32_t> read_integer(std::string_view text);

// The tolerances the fits are given: the boundary field's value, -1.0 when
// it cannot be read; the surface field's, else the last boundary tolerance.
float boundary_tolerance(const pick_context& pc);
float surface_tolerance(const pick_context& pc);

// The button of a field shown pressed (true) or released again.
void show_pressed(pick_context& pc, int button, bool pressed);

// Actions of the buttons, the radio groups, the check box and the fields.
void act_on_click(pick_context& pc, int32_t w);
void act_on_selection(pick_context& pc, int32_t w);
void act_on_filter_box(pick_context& pc, bool on);
void act_on_field(pick_context& pc, int32_t w);

}  // namespace point_set_panel_detail

}  // namespace hf::ui
