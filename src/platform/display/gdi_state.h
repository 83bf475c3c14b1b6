// The drawing engine's own state: the table of drawing objects (pens,
// brushes, fonts, palettes), the table of device contexts, pixel sets kept as
// row spans, and the painting of such sets with a raster operation and clip.
// Shared by the files of the drawing engine only.
//
// Handles: (kind << 28) | (generation << 20) | (slot + 1). A freed slot gets a
// new generation, so a stale handle no longer finds the object that reuses
// the slot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/raster.h"

namespace hf::platform::display::gdi {

// A run of pixels [x0, x1) on row y.
struct span {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
};

// A set of pixels as row spans. Spans are added in any order and limited to
// the bounds [0, width) x [0, height); normalise() sorts them by row and x and
// joins overlapping and touching ones, so each pixel is listed at most once.
class span_set {
 public:
  void set_bounds(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void add(int y, int x0, int x1);
  void add_pixel(int x, int y) { add(y, x, x + 1); }
  void normalise();
  void clear() { spans_.clear(); }
  bool empty() const { return spans_.empty(); }
  int height() const { return height_; }
  int width() const { return width_; }
  const std::vector<span>& spans() const { return spans_; }
  // Appends the spans of other (already bounded).
  void append(const span_set& other);

 private:
  std::vector<span> spans_;
  int width_ = 0;
  int height_ = 0;
};

// The pixels in both normalised sets.
span_set intersect(const span_set& a, const span_set& b);

enum class object_kind : std::uint8_t { none = 0, pen = 1, brush = 2, font = 3, palette = 4 };
inline constexpr std::uintptr_t dc_kind_tag = 5;

struct gdi_object {
  object_kind kind = object_kind::none;
  std::uint32_t generation = 0;
  bool is_stock = false;
  int selections = 0;  // contexts holding it selected
  // pen
  int pen_style = ps::solid;
  int pen_width = 1;
  // pen and brush
  colour_value colour = 0;
  bool is_null_brush = false;
  // font: cell height in pixels, bold
  int font_cell = 13;
  bool font_bold = false;
  // palette
  std::vector<palette_entry> entries;
  bool realised = false;
};

enum class dc_target : std::uint8_t { window, screen, raster };

struct device_context {
  bool in_use = false;
  std::uint32_t generation = 0;
  dc_target target = dc_target::raster;
  window_handle window = 0;
  raster* image = nullptr;

  object_handle pen = 0, brush = 0, font = 0, palette = 0;

  int map_mode = mm::text;
  point viewport_org{0, 0}, viewport_ext{1, 1}, window_org{0, 0}, window_ext{1, 1};
  int rop2 = r2::copy_pen;
  point position{0, 0};  // logical
  colour_value text_colour = 0;
  int bk_mode = bk::opaque;
  std::uint32_t text_align = ta::top;

  bool path_open = false;
  bool path_closed = false;
  span_set path;
  bool has_clip = false;
  span_set clip;
};

// Object table. find_object gives nullptr for a bad handle or another kind.
gdi_object* find_object(object_handle h, object_kind kind);
gdi_object* find_any_object(object_handle h);
object_handle add_object(const gdi_object& o);
object_handle stock_object(int which);  // 0 for an unknown number
device_context* find_dc(dc_handle h);
dc_handle add_dc(dc_target target, window_handle window, raster* image);
void remove_dc(device_context& dc);
// Selects object into a context slot (pen, brush, font or palette), keeping
// the selection counts; returns the object it replaces.
object_handle swap_selection(object_handle& slot, object_handle object);
// The contexts in use that draw into window w.
std::vector<dc_handle> contexts_of_window(window_handle w);
// Every pen and brush that is not a stock object.
std::vector<object_handle> pens_and_brushes();
// Frees every object and context; stock objects come back on next use.
void reset_all();
// The twenty standard colours: the default palette and the solid pens.
const std::array<colour_value, 20>& standard_colours();

// The raster a context draws into now (nullptr when its window is gone; an
// empty one while the window's picture is deferred).
raster* target_raster(const device_context& dc);
// Before a call draws into or reads a window's raster: paints the picture
// the context's window owes (owed_pictures.cpp). Called before the context
// is looked up, as the repaint may move the table of contexts.
void settle_before_drawing(dc_handle dc);
// A fill of r with brush through dc that replaces every pixel of the window
// drops the picture the window owes, unpainted.
void forgive_covered_picture(dc_handle dc, const rect& r, object_handle brush);

// Logical to device coordinates, rounded to nearest and held within
// +-device_limit so that later integer arithmetic cannot overflow.
inline constexpr int device_limit = 1 << 22;
point to_device(const device_context& dc, int x, int y);
// A logical length along x as device pixels (pen widths), at least 1.
int device_width(const device_context& dc, int logical_width);

// A colour value as a raster pixel: RGB values directly, palette-index values
// through the palette selected into the context (black without one).
std::uint32_t resolve_colour(const device_context& dc, colour_value c);
// A raster pixel as an RGB colour value.
colour_value colour_of_pixel(std::uint32_t rgb);

// The result of a raster operation on pixel d with pen colour p (both rgb).
std::uint32_t apply_rop(int rop2, std::uint32_t d, std::uint32_t p);

// Paints a normalised set in rgb with the context's operation, inside its clip;
// while a path is open the set joins the path instead. Marks the raster dirty
// and tells the core.
void emit(device_context& dc, raster& image, span_set& pixels, std::uint32_t rgb);
// Marks the raster dirty and tells the core that the context's window (0 for
// the overlay) changed; contexts on a caller's raster tell no one.
void note_painted(device_context& dc, raster& image);
// Whether device pixel (x, y) lies inside the clip (true without a clip).
bool inside_clip(const device_context& dc, int x, int y);

// Fresh pixel set bounded by the target raster.
inline span_set pixel_set_for(const raster& image) {
  span_set s;
  s.set_bounds(image.width(), image.height());
  return s;
}

// Shape rasterisers (shapes.cpp): add to s.
// A 1-pixel line from a to b, b itself left out.
void add_thin_line(span_set& s, point a, point b);
// A round-ended line: every pixel within width / 2 of the segment.
void add_wide_line(span_set& s, point a, point b, int width);
// A pen stroke from a to b: nothing for a null pen, else thin or wide.
void add_stroke(span_set& s, const gdi_object& pen, int device_pen_width, point a, point b);

// Built-in font (builtin_font.cpp).
struct font_metrics {
  int cell = 13;
  int ascent = 10;
  int descent = 3;
  int internal_leading = 2;
  int advance = 8;
};
font_metrics metrics_for_cell(int cell);
int cell_for_logical_height(int height);
// Adds the glyph pixels of text with the cell's top-left at (x, top).
void add_text_pixels(span_set& s, int x, int top, const char* text, int count,
                     const font_metrics& m, bool bold);

}  // namespace hf::platform::display::gdi
