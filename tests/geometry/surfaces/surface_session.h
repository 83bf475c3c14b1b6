// A typed session of the surface readers for the tests: a work space, the
// reader context and a console that answers each prompt with the next line
// of a script.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "geometry/surfaces/surface_definition.h"

namespace hf::geometry {

// A cell edge that keeps the cell count of a box at or below the point count.
inline float test_cell_edge(int64_t points, float dx, float dy, float dz) {
  const float e = std::max({dx, dy, dz});
  if (e == 0.0f) return 1.0f;
  float h = e / std::max(1.0f, std::floor(std::cbrt(static_cast<float>(points))));
  while ((std::floor(dx / h) + 1) * (std::floor(dy / h) + 1) * (std::floor(dz / h) + 1) > static_cast<float>(points)) h *= 1.1f;
  return h;
}

struct surface_session {
  run::command_io io;
  run::work_space ws;
  int32_t max_points = 0;
  curve_2d_state curves;
  expr::expression_state expressions;
  surface_definition_state state;
  std::deque<std::string> lines;
  std::vector<std::string> prompts;
  surface_reader_context ctx{io, ws, max_points, curves, expressions, state.services};

  explicit surface_session(int32_t surfaces = 20) {
    EXPECT_TRUE(ws.allocate(4'000'000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, surface_header_words * surfaces));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, surface_parameter_words * surfaces));
    state.surface_count = surfaces;
    state.services.size_bucket_cell = test_cell_edge;
    // The sequence is the empty one: the identity.
    state.services.read_transformation = [](run::command_io&, surface_transformation& t) {
      t = identity_transformation;
      return true;
    };
    io.hooks.next_console_line = [this](run::command_io&, std::string_view prompt, std::string& line) {
      prompts.emplace_back(prompt);
      if (lines.empty()) {
        line = "escape";  // the input ends
        return 0;
      }
      line = lines.front();
      lines.pop_front();
      return 0;
    };
  }
  surface_session(const surface_session&) = delete;
  surface_session& operator=(const surface_session&) = delete;

  // Defines surface n from the script lines; the changed flag is returned.
  int32_t define(int32_t n, std::initializer_list<std::string> script) {
    lines.assign(script.begin(), script.end());
    int32_t changed = 0;
    define_surface(ctx, state, n, changed);
    return changed;
  }
  // Runs one reader on the script.
  surface_reader_call read(surface_reader reader, std::string keyword, std::initializer_list<std::string> script,
                           int32_t kind = 0) {
    lines.assign(script.begin(), script.end());
    ctx.current = current_surface_record{};
    surface_reader_call call;
    call.keyword = keyword;
    call.keyword.resize(8, ' ');
    call.kind = kind;
    call.surface_count = state.surface_count;
    reader(ctx, call);
    return call;
  }
  int32_t header(int32_t n, int w) {
    surface_header_view h;
    EXPECT_TRUE(surface_header_of(ws, n, h));
    return h.words[static_cast<std::size_t>(w - 1)];
  }
  float parameter(int32_t n, int w) {
    surface_parameter_view p;
    EXPECT_TRUE(surface_parameters_of(ws, n, p));
    return p.real(w);
  }
  // Word w (from 1) of the grid record at position p.
  float grid_real(int32_t p, int64_t w) {
    return real_of(ws.array(run::ws_slot::surface_index)[static_cast<std::size_t>(p + w - 1)]);
  }
  int32_t grid_word(int32_t p, int64_t w) {
    return ws.array(run::ws_slot::surface_index)[static_cast<std::size_t>(p + w - 1)];
  }
  void add_curve(int32_t n, const std::vector<point_2d>& points) {
    curve_2d_store store(ws, curves);
    ASSERT_TRUE(store.open_curve(n));
    ASSERT_TRUE(store.append_all(points));
    store.close_segment();
  }
};

}  // namespace hf::geometry
