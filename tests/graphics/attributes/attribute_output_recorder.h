// A recording output for the attribute pictures and a small depth raster
// with projected nodes: colours, texts, labels, segments, octagons and
// messages in the order drawn.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/attributes/attribute_picture_output.h"

namespace hf::graphics::attribute_output_recorder {

struct drawn_segment {
  float u1, v1, u2, v2;
  int32_t colour;
  bool clipped;
};
struct drawn_text {
  float x, y;
  std::string text;
  int32_t colour;
};
struct drawn_octagon {
  float x, y, scale;
  int32_t colour;
};

struct recorder {
  int32_t colour = 0;
  std::vector<int32_t> colours;
  std::vector<drawn_segment> segments;
  std::vector<drawn_text> texts;
  std::vector<drawn_octagon> octagons;
  std::vector<std::string> messages;

  picture_marks::attribute_output output() {
    picture_marks::attribute_output out;
    out.pen.line = [this](float a, float b, float c, float d) { segments.push_back({a, b, c, d, colour, false}); };
    out.pen.clipped = [this](float a, float b, float c, float d) { segments.push_back({a, b, c, d, colour, true}); };
    out.colour = [this](int32_t c) {
      colour = c;
      colours.push_back(c);
    };
    out.text = [this](float x, float y, std::string_view t, int32_t) {
      texts.push_back({x, y, std::string(t), colour});
    };
    out.octagon = [this](float x, float y, float s) { octagons.push_back({x, y, s, colour}); };
    out.message = [this](std::string_view m) { messages.emplace_back(m); };
    return out;
  }
  std::vector<std::string> text_strings() const {
    std::vector<std::string> t;
    for (const drawn_text& d : texts) t.push_back(d.text);
    return t;
  }
  float drawn_length() const {
    float s = 0;
    for (const drawn_segment& d : segments) s += std::hypot(d.u2 - d.u1, d.v2 - d.v1);
    return s;
  }
};

// A W x H raster (depth codes all 0) and projected nodes, node n = merged n.
struct node_raster {
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  std::vector<float> xs, ys, ds;
  std::vector<int32_t> merged;
  node_raster(int32_t w = 64, int32_t h = 64)
      : depth(static_cast<std::size_t>(w * h)), mask(static_cast<std::size_t>(w * h / 32 + 1)) {
    d = display_raster{depth, mask, w, h, w};
  }
  // A node at picture (x, y) and depth z (raster depth 1000 z); returns its number.
  int32_t node(float x, float y, float z) {
    xs.push_back(x), ys.push_back(y), ds.push_back(z);
    merged.push_back(static_cast<int32_t>(xs.size()));
    return static_cast<int32_t>(xs.size());
  }
  void fill(int32_t i0, int32_t j0, int32_t i1, int32_t j1, int16_t code) {
    for (int32_t j = j0; j <= j1; ++j)
      for (int32_t i = i0; i <= i1; ++i) depth[static_cast<std::size_t>(j * d.width + i)] = code;
  }
  // The stored code under node m's pixel set to its own raster depth.
  void front(int32_t m) {
    const picture_marks::node_pixel p = picture_marks::node_pixel_of(frame(), m);
    depth[static_cast<std::size_t>(p.row * d.width + p.col)] = static_cast<int16_t>(p.depth);
  }
  picture_marks::attribute_frame frame() const {
    picture_marks::attribute_frame f;
    f.xs = xs, f.ys = ys, f.ds = ds;
    f.merged = merged;
    f.raster = &d;
    f.depth_offset = 0, f.depth_scale = 1000;
    f.eye_depth_limit = 32762;
    f.char_width = 0.01f, f.char_height = 0.02f;
    f.marker_colour = 3;
    f.token_scale = 1;
    return f;
  }
};

}  // namespace hf::graphics::attribute_output_recorder
