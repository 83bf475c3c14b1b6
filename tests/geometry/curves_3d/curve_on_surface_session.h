// Test fixture of the curve pieces on surfaces: a run whose work space holds
// the 3D curve slots, a surface store and hand-made surface records, and
// whose commands are read from a string.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "geometry/curves_3d/curve_3d_commands.h"
#include "geometry/surfaces/surface_records.h"
#include "run/input/keyword_reader.h"

namespace hf::geometry::testing_support {

inline int32_t word_of_real(float v) { return std::bit_cast<int32_t>(v); }

struct curve_on_surface_session {
  std::unique_ptr<run::run_context> rc = std::make_unique<run::run_context>();
  curve_3d_definitions defs;
  expr::expression_state expressions;
  curve_2d_state curves_2d;
  std::string shown;  // the transcript of the runs so far

  explicit curve_on_surface_session(int32_t surfaces = 8) {
    run::work_space& ws = rc->ws;
    EXPECT_TRUE(ws.allocate(400'000));
    for (const run::ws_slot s : {run::ws_slot::curve3d_records, run::ws_slot::curve3d_points,
                                 run::ws_slot::curve3d_segments, run::ws_slot::surface_index}) {
      EXPECT_TRUE(ws.resize_ws_array(s, 1));
    }
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_store, 20'000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, surface_header_words * surfaces));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, surface_parameter_words * surfaces));
    rc->io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
      line = "end";
      return 0;
    };
  }

  // An analytic surface n of the type with its parameters.
  void define(int32_t n, surface_type type, std::initializer_list<float> params) {
    rc->ws.array(run::ws_slot::surface_table)[std::size_t(5 * (n - 1))] = int32_t(type);
    std::size_t w = std::size_t(20 * (n - 1));
    for (float v : params) rc->ws.array(run::ws_slot::surface_parameters)[w++] = word_of_real(v);
  }
  // Surface n of the type whose data words (from word 1) are appended to
  // the surface index; returns their position p.
  int32_t define_data(int32_t n, int32_t type, const std::vector<int32_t>& data) {
    run::work_space& ws = rc->ws;
    const int64_t p = ws.get_ws_array_length(run::ws_slot::surface_index);
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, p + int64_t(data.size())));
    std::copy(data.begin(), data.end(), ws.array(run::ws_slot::surface_index).begin() + p);
    std::span<int32_t> h = ws.array(run::ws_slot::surface_table).subspan(std::size_t(5 * (n - 1)), 5);
    h[0] = type;
    h[2] = int32_t(p);
    return int32_t(p);
  }

  // Runs the curve commands of the text until it ends; an input error ends
  // the run, so it comes last.
  void run(std::string_view text) {
    run::testing_support::temp_text_file file(text);
    ASSERT_EQ(rc->io.units.open_named(12, file.path(), run::open_status::old_file, "case.hf"), run::io_ok);
    rc->io.input_unit = 12;
    run::testing_support::captured_output out;
    for (;;) {
      std::string keyword;
      if (run::read_keyword(rc->io, " control>", keyword) != 0 || run::keyword_is(keyword, "end")) break;
      EXPECT_TRUE(define_3d_curve(*rc, defs, expressions, curves_2d, keyword, 0, 0)) << keyword;
    }
    (void)rc->io.units.close(12);
    shown += out.text();
  }
  bool said(std::string_view text) const { return shown.find(text) != std::string::npos; }
};

}  // namespace hf::geometry::testing_support
