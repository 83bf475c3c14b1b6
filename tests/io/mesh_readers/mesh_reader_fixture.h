// Test fixture of the mesh readers: a run with its work space, the point file
// and the shell and brick files open, part 1 started, and the records the
// readers write read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "run/run_context.h"
#include "run/scratch/point_buffer.h"
#include "run/units/line_source.h"
#include "run/work_space/part_records.h"

namespace hf::io::testing_support {

// The lines of a string, as a file's lines reach a reader.
class string_lines final : public run::line_source {
 public:
  explicit string_lines(std::string text) : text_(std::move(text)) {}
  [[nodiscard]] int next(std::string& line) override {
    if (at_ >= text_.size()) return run::io_end_of_file;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return run::io_ok;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

struct written_point {
  std::array<float, 3> xyz{};
  int32_t tag = 0;
};

class mesh_reader_run {
 public:
  mesh_reader_run() : rc_(std::make_unique<run::run_context>()) {
    struct unit_length { int32_t unit, bytes; };
    for (const auto& u : {unit_length{7, 4 * run::point_record_words}, unit_length{8, 68}, unit_length{9, 40}}) {
      EXPECT_EQ(rc_->io.units.open_scratch(u.unit, run::unit_form::unformatted, run::unit_access::direct, u.bytes),
                run::io_ok);
    }
    EXPECT_TRUE(rc_->ws.allocate(200'000, 2'000'000));
    rc_->ws.set_claim_limit(rc_->ws.length());
    EXPECT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::part_ranges, run::part_range_words));
    EXPECT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::part_values, run::part_value_words));
    rc_->state.set_state_word(run::state_word::parts_started, 1);
    for (auto [w, axis] : {std::pair{run::state_word::first_axis, 1}, {run::state_word::second_axis, 2},
                           {run::state_word::third_axis, 3}}) {
      rc_->state.set_state_word(w, axis);
    }
  }

  run::run_context& rc() { return *rc_; }

  // Every point written so far, the buffer flushed first.
  std::vector<written_point> points() {
    if (rc_->points.point_count != 0) {
      EXPECT_EQ(run::transform_buffered_points(*rc_, rc_->ws.array(run::ws_slot::part_values), 1), 0);
    }
    std::vector<float> x(4096), y(4096), z(4096);
    std::vector<int32_t> tags(4096);
    int32_t count = 0;
    EXPECT_EQ(run::read_point_records(*rc_, x, y, z, tags, 1, count), 0);
    std::vector<written_point> out;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) out.push_back({{x[i], y[i], z[i]}, tags[i]});
    return out;
  }
  template <typename File>
  static std::vector<typename File::record_type> records_of(File& file) {
    std::vector<typename File::record_type> out(static_cast<std::size_t>(file.size()));
    file.rewind();
    for (auto& r : out) EXPECT_EQ(file.read_next(r), 0);
    return out;
  }
  std::vector<run::shell_record> shells() { return records_of(rc_->scratch.shells); }
  std::vector<run::element_record> bricks() { return records_of(rc_->scratch.bricks); }

 private:
  std::unique_ptr<run::run_context> rc_;
};

// The first four words of a shell record (its nodes) and the material.
inline std::array<int32_t, 5> shell_nodes_and_material(const run::shell_record& r) {
  return {r[0], r[1], r[2], r[3], r[4]};
}

}  // namespace hf::io::testing_support
