// The binary IGES cache as the IGES definitions use it: cached grid records
// checked before they are appended, the nurbs and igess types taking a
// cached grid without evaluating, and igc taking cached points, evaluating
// the curve instead when its record cannot be read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../surfaces/surface_session.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/nurbs/iges_cache_access.h"
#include "geometry/nurbs/iges_cached_records.h"
#include "geometry/nurbs/iges_curve_segments.h"
#include "geometry/nurbs/iges_evaluation_state.h"
#include "geometry/nurbs/iges_surface_definitions.h"
#include "iges_table_fixture.h"

namespace hf::geometry {
namespace {

using run::testing_support::captured_output;
using testing::iges_table_fixture;
using testing::words;

// A cache of records by key that counts its reads; a key in unreadable is
// found but cannot be read.
struct stub_cache {
  std::map<int32_t, std::vector<int32_t>> records;
  std::vector<int32_t> unreadable;
  int32_t reads = 0;
  iges_cache_access access() {
    iges_cache_access a;
    a.find_record = [this](int32_t key) {
      for (int32_t k : unreadable) {
        if (k == key) return 1;
      }
      const auto it = records.find(key);
      return it == records.end() ? -1 : static_cast<int32_t>(it->second.size());
    };
    a.read_record = [this](int32_t key, std::vector<int32_t>& w) {
      ++reads;
      const auto it = records.find(key);
      if (it == records.end()) return false;
      w = it->second;
      return true;
    };
    return a;
  }
};

// The grid record of a 3 x 2 grid at height z as the cache stores it
// (without its two reserved words), built in its own work space.
std::vector<int32_t> cached_grid_record(float z) {
  surface_session s;
  surface_grid_points g;
  g.resize(3, 2);
  for (int32_t j = 0; j < 2; ++j) {
    for (int32_t i = 0; i < 3; ++i) {
      const std::size_t k = static_cast<std::size_t>(3 * j + i);
      g.x[k] = static_cast<float>(i), g.y[k] = static_cast<float>(j), g.z[k] = z;
    }
  }
  bucketed_grid_request r;
  r.grid = &g;
  r.transformation = identity_transformation;
  r.word12 = grid_word12::list_length;
  const std::vector<int32_t> tail{word_of(1.0f), word_of(0.0f), word_of(1.0f), word_of(0.0f),
                                  word_of(0.5f), word_of(1.0f), 0, 0};
  r.tail = tail;
  int32_t position = -1;
  EXPECT_EQ(append_bucketed_grid(s.ws, s.max_points, s.state.services.size_bucket_cell, r, position),
            grid_build_status::done);
  const std::span<const int32_t> index = s.ws.array(run::ws_slot::surface_index);
  return {index.begin() + position, index.end() - 2};
}

TEST(IgesCachedRecords, GridRecordsAreCheckedBeforeTheyAreAppended) {
  const std::vector<int32_t> good = cached_grid_record(7.0f);
  const int64_t p = 6;
  const int64_t cells = int64_t{whole_number(real_of(good[8]))} * whole_number(real_of(good[9])) *
                        whole_number(real_of(good[10]));
  struct bad_case {
    const char* name;
    std::size_t word;  // 0-based
    int32_t value;
  };
  const bad_case cases[] = {
      {"no points along the first index", 0, word_of(0.0f)},
      {"a negative cell count", 9, word_of(-2.0f)},
      {"a list longer than the record", 11, word_of(1.0e6f)},
      {"a cell start beyond the list", static_cast<std::size_t>(26 + 3 * p + cells + 1), 100000},
      {"a point entry beyond the points", static_cast<std::size_t>(28 + 3 * p + cells), static_cast<int32_t>(p + 1)},
      {"a quad entry beyond the quads", static_cast<std::size_t>(28 + 3 * p + cells), -3},
  };
  surface_session s;
  int32_t position = -1;
  ASSERT_EQ(append_cached_surface_grid(s.ws, s.max_points, good, position), cached_grid_append::appended);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(s.max_points, 6);
  std::vector<int32_t> whole = good;
  whole.insert(whole.end(), {0, 0});
  const std::span<const int32_t> index = s.ws.array(run::ws_slot::surface_index);
  EXPECT_EQ(std::vector<int32_t>(index.begin(), index.end()), whole);
  // A record with its reserved words is taken as it is.
  ASSERT_EQ(append_cached_surface_grid(s.ws, s.max_points, whole, position), cached_grid_append::appended);
  EXPECT_EQ(position, static_cast<int32_t>(whole.size()));
  const int32_t length = s.ws.get_ws_array_length(run::ws_slot::surface_index);
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> w = good;
    w[c.word] = c.value;
    EXPECT_EQ(append_cached_surface_grid(s.ws, s.max_points, w, position), cached_grid_append::not_a_grid);
  }
  for (const std::size_t size : {std::size_t{0}, std::size_t{20}, good.size() - 1, good.size() + 1}) {
    std::vector<int32_t> w = good;
    w.resize(size, 0);
    EXPECT_EQ(append_cached_surface_grid(s.ws, s.max_points, w, position), cached_grid_append::not_a_grid) << size;
  }
  EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), length);
}

// A session with one ruled surface (object 1 of the IGES surfaces) and one
// NURBS surface entity (object 1 of the NURBS surfaces), their keys 501 and
// 502, and the stub cache in use.
struct cached_iges_session : surface_session {
  stub_cache cache;
  cached_iges_session() {
    iges_table_fixture f;
    words line;
    line.ds({0, 0, 0, 1, 0, 0});
    const int32_t a = f.add(iges_line, line);
    const int32_t b = f.add(iges_line, line);
    f.add(iges_ruled_surface, words().i(a).i(b).i(1).i(0), &f.surfaces);
    f.add(iges_bspline_surface, words().i(1).i(1), &f.nurbs);
    iges_evaluation_context ic = f.context();
    ic.tables.set_directory_word(3, 11, 501);
    ic.tables.set_directory_word(4, 11, 502);
    ic.tables.set_directory_word(3, 12, 9);
    copy_into(run::ws_slot::iges_entities, ic.tables.directory);
    copy_into(run::ws_slot::iges_parameters, ic.tables.parameters);
    copy_into(run::ws_slot::iges_surface_list, f.surfaces);
    copy_into(run::ws_slot::iges_nurbs_list, f.nurbs);
    ctx.state = &state;
    state.iges_evaluation.cache = cache.access();
  }
  void copy_into(run::ws_slot slot, std::span<const int32_t> w) {
    ASSERT_TRUE(ws.resize_ws_array(slot, static_cast<int64_t>(w.size())));
    std::copy(w.begin(), w.end(), ws.array(slot).begin());
  }
  // The bulk mode with a move of 5 along x, or the status of the handler.
  int32_t define(bool nurbs, surface_reader_call& call, int32_t& word_12) {
    ctx.current = current_surface_record{};
    std::array<float, 20> buffer{5, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    buffer[19] = 3.0f;
    return nurbs ? read_sd_nurbs_entity(ctx, call, 1, iges_definition_mode::bulk, buffer, word_12)
                 : read_sd_igess_entity(ctx, call, 1, iges_definition_mode::bulk, buffer, word_12);
  }
};

TEST(IgesCachedSurfaces, CachedGridIsCopiedAsStoredWithoutEvaluating) {
  for (const bool nurbs : {false, true}) {
    SCOPED_TRACE(nurbs ? "nurbs" : "igess");
    cached_iges_session s;
    const std::vector<int32_t> record = cached_grid_record(7.0f);
    s.cache.records[nurbs ? 502 : 501] = record;
    const int32_t before = s.ws.get_ws_array_length(run::ws_slot::surface_index);
    surface_reader_call call;
    int32_t word_12 = 0;
    ASSERT_EQ(s.define(nurbs, call, word_12), 0);
    EXPECT_EQ(s.cache.reads, 1);
    EXPECT_EQ(call.position, before);
    // The type of an uncollapsed grid, the transformation words cleared and
    // not applied: the points are the stored ones.
    EXPECT_EQ(s.ctx.current.type, static_cast<int32_t>(nurbs ? surface_type::nurbs : surface_type::iges));
    for (int w = 1; w <= 12; ++w) EXPECT_EQ(s.ctx.current.word(w), 0.0f) << w;
    EXPECT_EQ(s.ctx.current.word(20), 3.0f);
    if (!nurbs) {
      EXPECT_EQ(word_12, 9);
    }
    for (std::size_t k = 0; k < record.size(); ++k) {
      ASSERT_EQ(s.grid_word(call.position, static_cast<int64_t>(k) + 1), record[k]) << k;
    }
    EXPECT_EQ(s.grid_real(call.position, grid_record_word::points), 0.0f);
    EXPECT_EQ(s.grid_real(call.position, grid_record_word::points + 12), 7.0f);
    EXPECT_EQ(s.state.iges_evaluation.sizes.evaluated, 0);
    EXPECT_EQ(s.max_points, 6);
  }
}

TEST(IgesCachedSurfaces, UnreadableOrDamagedRecordFailsTheDefinition) {
  struct failure_case {
    const char* name;
    bool unreadable;
    const char* message;  // written by the handler; none when the cache reported
  };
  const failure_case cases[] = {
      {"the cache cannot read it", true, nullptr},
      {"not a grid record", false, " error - cannot read IGES binary file"},
  };
  for (const failure_case& c : cases) {
    for (const bool nurbs : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (nurbs ? " nurbs" : " igess"));
      cached_iges_session s;
      const int32_t key = nurbs ? 502 : 501;
      if (c.unreadable) {
        s.cache.unreadable.push_back(key);
      } else {
        std::vector<int32_t> record = cached_grid_record(7.0f);
        record.pop_back();
        s.cache.records[key] = record;
      }
      const int32_t before = s.ws.get_ws_array_length(run::ws_slot::surface_index);
      captured_output out;
      surface_reader_call call;
      int32_t word_12 = 0;
      EXPECT_EQ(s.define(nurbs, call, word_12), 1);
      const std::string text = out.text();
      if (c.message) {
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
      }
      EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), before);
      EXPECT_EQ(s.state.iges_evaluation.sizes.evaluated, 0);
    }
  }
}

// A current 3D curve and one IGES line (0, 0, 0)-(1, 2, 3), key 40 (cached
// under -40), for the igc piece.
struct curve_session {
  run::run_context rc;
  curve_3d_definitions defs;
  expr::expression_state expressions;
  curve_2d_state curves_2d;
  iges_table_fixture f;
  stub_cache cache;
  iges_cache_access access;
  curve_session() {
    EXPECT_TRUE(rc.ws.allocate(200'000));
    for (const run::ws_slot s : {run::ws_slot::curve3d_records, run::ws_slot::curve3d_points,
                                 run::ws_slot::curve3d_segments}) {
      EXPECT_TRUE(rc.ws.resize_ws_array(s, 1));
    }
    EXPECT_EQ(open_3d_curve(rc.ws, defs.table, 1), open_curve_status::opened);
    words line;
    line.ds({0, 0, 0, 1, 2, 3});
    const int32_t k = f.add(iges_line, line, &f.curves);
    f.context().tables.set_directory_word(k, 11, 40);
    access = cache.access();
    defs.services.iges_context = [this](run::command_io&) {
      iges_evaluation_context ic = f.context();
      ic.cache = &access;
      return ic;
    };
  }
  std::vector<float> store() {
    piece_command c{rc, defs, expressions, curves_2d, "igc     ", {}, 0};
    (void)store_iges_curve_piece(c, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    return curve3d_points_of(rc.ws, 1);
  }
};

TEST(IgesCachedCurves, CachedPointsAreTakenAndAFailedReadIsEvaluatedInstead) {
  // The cached points (with the extent after them) differ from the line's.
  const std::vector<int32_t> cached{word_of(5.0f), word_of(5.0f), word_of(5.0f), word_of(6.0f), word_of(5.0f),
                                    word_of(5.0f), word_of(7.0f), word_of(5.0f), word_of(5.0f), word_of(5.0f),
                                    word_of(7.0f), word_of(5.0f), word_of(5.0f), word_of(5.0f), word_of(5.0f)};
  const std::vector<float> line{0, 0, 0, 1, 2, 3}, stored{5, 5, 5, 6, 5, 5, 7, 5, 5};
  struct curve_case {
    const char* name;
    int setup;  // 0 none, 1 cached, 2 unreadable, 3 not a curve record
    std::vector<float> points;
    const char* message;
  };
  const curve_case cases[] = {
      {"not cached: evaluated", 0, line, nullptr},
      {"cached: as stored", 1, stored, nullptr},
      {"unreadable: evaluated", 2, line, nullptr},
      {"not a curve record: evaluated", 3, line, " error - cannot read IGES binary file"},
  };
  for (const curve_case& c : cases) {
    SCOPED_TRACE(c.name);
    curve_session s;
    if (c.setup == 1) s.cache.records[-40] = cached;
    if (c.setup == 2) s.cache.unreadable.push_back(-40);
    if (c.setup == 3) s.cache.records[-40] = {cached.begin(), cached.begin() + 8};
    EXPECT_EQ(s.store(), c.points);
    // The message goes to the input-error report of the context.
    EXPECT_EQ(s.f.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(s.cache.reads, c.setup == 0 ? 0 : 1);
  }
}

}  // namespace
}  // namespace hf::geometry
