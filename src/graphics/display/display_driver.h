// The display picture of the merged model (display mode 4, "disp" and
// "display"): a hidden-line picture whose faces first fill the window's
// depth buffer and whose edges are then drawn only where no face hides them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_frame.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// Words of a window's raster store laid out for pixel_count pixels: the
// coverage mask, a spare word, the depth codes, a spare word and two more
// bit planes with their spare words.
int64_t display_store_words(int64_t pixel_count);

// The mask and depth codes of a width x height raster laid over store
// (display_store_words(pixel_count) words, pixel_count >= width x height);
// empty spans when the store is too small.
display_raster display_raster_over(std::span<int32_t> store, int64_t pixel_count, int32_t width, int32_t height);

// The caption band length of an item code (0 for an item without caption);
// slide_selector picks the length of item 3.
int32_t display_caption_length(int32_t item, int32_t slide_selector);

// Reserves the title, caption and legend bands (value 32766) of a raster,
// each bound limited to the raster.
void reserve_display_bands(display_raster& d, bool captions, int32_t title_length, int32_t caption_length,
                           bool legend, float char_width, float char_height);

// Draws the display picture of the merged model in the physical window and
// into the next file of the PostScript family when one is set; a copy of
// its depth raster stays in graphics_state::merge_display_depth for the picks.
void display_physical_picture(picture_context& pc, merge::merge_context& mc, int32_t backplane_switch);

// The 4-node face records of the picture items with their corners taken
// through the node map to positions of the projected arrays (0 for a corner
// outside the map, which leaves the record out).
[[nodiscard]] std::vector<int32_t> mapped_face_items(const mesh_line_tables& t, std::span<const int32_t> items,
                                                     int32_t count);

}  // namespace hf::graphics
