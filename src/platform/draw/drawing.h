// Drawing into the current window: a shared vertex list drawn as a filled
// polygon or an open polyline, line width, rectangles, sectors, arcs, pixels,
// text at a text position, clearing, copy or exclusive-or, and flushing.
// Coordinates are logical pixels from the bottom-left corner, y upward.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/display/display.h"

namespace hf::platform::draw {

inline constexpr int vertex_list_capacity = 100;

void begin_polygon();
void start_polyline();
void add_vertex(const std::array<float, 2>& point);
void add_vertex_int(const std::array<std::int32_t, 2>& point);
void fill_polygon();
void draw_polyline();
// For each centre (x[i], y[i]) and each half size h, the closed square that
// start_polyline, add_vertex of (x - h, y - h), (x + h, y - h), (x + h,
// y + h), (x - h, y + h), (x - h, y - h) and draw_polyline would draw, the
// same pixels in the same mode, in one call (markers by the thousand).
void draw_square_outlines(std::span<const float> x, std::span<const float> y, std::span<const float> halves);
void set_line_width(int width);
void fill_rectangle(float x1, float y1, float x2, float y2);
void fill_rectangle_int(int x1, int y1, int x2, int y2);
void clear_window();
void move_text_int(int x, int y);
void move_text(float x, float y);
void draw_text(std::string_view text, int n);
void draw_arc(int xc, int yc, int r, int a1, int a2);
void fill_sector(float xc, float yc, float r, int a1, int a2);
void set_drawing_mode(int code);
void flush_gdi();
void draw_pixels_rgb(const std::int32_t* x, const std::int32_t* y, const std::int32_t* colour,
                     int n);
void draw_pixels(const std::int32_t* x, const std::int32_t* y, int n);

// The points of the figure being built, in the order added (tests). Points
// beyond vertex_list_capacity are refused, so a figure keeps its first 100.
std::span<const display::point> vertex_list_points();
// Puts back a figure set aside from vertex_list_points (a copy), after a
// drawing that ran in between (a picture painted when first needed).
void restore_vertex_list(std::span<const display::point> points);

}  // namespace hf::platform::draw
