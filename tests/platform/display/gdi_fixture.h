// A headless display and a small raster with a context drawing into it, for
// the tests of the drawing engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/core_access.h"
#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/display/raster_dc.h"

namespace hf::platform::display::testing {

using picture = std::vector<std::string>;

// "." black, "#" white, "r" red, "b" blue.
inline const std::vector<std::pair<char, std::uint32_t>>& picture_legend() {
  static const std::vector<std::pair<char, std::uint32_t>> legend = {{'r', 0xFF0000},
                                                                     {'b', 0x0000FF}};
  return legend;
}

constexpr colour_value white = 0xFFFFFF;
constexpr colour_value red = 0x0000FF;  // as a colour value: red in the low byte
constexpr colour_value blue = 0xFF0000;

// A raster of width x height (black) and a context on it.
struct canvas {
  canvas(int width, int height, std::uint32_t fill = 0)
      : image(std::make_unique<raster>(width, height, fill)),
        dc(internal::make_raster_dc(image.get())) {}
  ~canvas() { internal::free_dc(dc); }
  canvas(const canvas&) = delete;
  canvas& operator=(const canvas&) = delete;

  picture text() const { return raster_to_text(*image, picture_legend()); }

  std::unique_ptr<raster> image;
  dc_handle dc;
};

class gdi_fixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(open_display({})); }
  void TearDown() override { close_display(); }

  // Selects a new pen and brush (the old ones are kept selected nowhere).
  static void use_pen(dc_handle dc, int width, colour_value colour, int style = ps::solid) {
    delete_object(select_object(dc, create_pen(style, width, colour)));
  }
  static void use_brush(dc_handle dc, colour_value colour) {
    delete_object(select_object(dc, create_solid_brush(colour)));
  }
};

}  // namespace hf::platform::display::testing
