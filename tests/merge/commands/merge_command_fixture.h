// Test fixture of the merge-phase command tests: a run with a small work
// space, the merge-phase state of a merge_context, and command text read as a
// command file or as typed lines. Helpers lay out parts, materials, surfaces
// and 3D curves in their work-space tables.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../../solver/command_text_source.h"
#include "merge/commands/display_state.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "geometry/surfaces/surface_records.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/run_context.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

namespace hf::merge::testing_support {

using hf::testing_support::text_input;

class merge_command_run {
 public:
    explicit merge_command_run(std::string_view text, text_input input = text_input::file)
        : rc_(std::make_unique<run::run_context>()),
          phase_(std::make_unique<merge_phase_state>()),
          faces_(std::make_unique<merge_face_tables>()),
          display_(std::make_unique<merge_display_state>()),
          ctx_{*rc_, *phase_, *faces_, *display_, hooks_} {
        EXPECT_TRUE(rc_->ws.allocate(400'000, 400'000));
        rc_->ws.set_claim_limit(rc_->ws.length());
        source_ = std::make_unique<hf::testing_support::command_text_source>(rc_->io, text, input);
    }

    run::run_context& rc() { return *rc_; }
    merge_context& ctx() { return ctx_; }
    merge_display_state& display() { return *display_; }

    // The next keyword, as the merge loop reads it.
    std::string next_keyword() {
        std::string keyword;
        EXPECT_EQ(run::read_keyword(rc_->io, " merge>", keyword), 0);
        return keyword;
    }

    // Word w of record r (both from 1) of a slot of fixed-size records.
    int32_t& slot_word(run::ws_slot slot, int record_words, int32_t r, int w) {
        return rc_->ws.array(slot)[static_cast<std::size_t>(record_words * (r - 1) + w - 1)];
    }

    // Parts 1..n, every one shown, each with its node range and box unset.
    void set_parts(int32_t n) {
        ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::part_ranges, int64_t{run::part_range_words} * n));
        ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::part_values, int64_t{run::part_value_words} * n));
        rc_->state.set_state_word(run::state_word::parts_started, n);
        for (int32_t p = 1; p <= n; ++p) part_word(p, run::part_display_word) = 1;
    }
    int32_t& part_word(int32_t p, int w) { return slot_word(run::ws_slot::part_ranges, run::part_range_words, p, w); }
    void set_part_real(int32_t p, int w, float v) {
        slot_word(run::ws_slot::part_values, run::part_value_words, p, w) = std::bit_cast<int32_t>(v);
    }
    float part_real(int32_t p, int w) {
        return std::bit_cast<float>(slot_word(run::ws_slot::part_values, run::part_value_words, p, w));
    }
    int32_t part_flag(int32_t p) { return part_word(p, run::part_display_word); }

    // Materials 1..n, every one shown.
    void set_materials(int32_t n) {
        ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::material_headers, int64_t{material_header_words} * n));
        ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::material_properties, int64_t{material_property_words} * n));
        rc_->counts.highest_material = n;
        for (int32_t m = 1; m <= n; ++m) material_word(m, material_display_word) = 1;
    }
    int32_t& material_word(int32_t m, int w) { return slot_word(run::ws_slot::material_headers, material_header_words, m, w); }
    int32_t material_flag(int32_t m) { return material_word(m, material_display_word); }
    float material_property(int32_t m, int w) {
        return std::bit_cast<float>(slot_word(run::ws_slot::material_properties, material_property_words, m, w));
    }

    // Surface tables for n surfaces, all undefined.
    void set_surface_slots(int32_t n) {
        ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::surface_table, int64_t{geometry::surface_header_words} * n));
        ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::surface_parameters, int64_t{geometry::surface_parameter_words} * n));
    }
    int32_t& surface_word(int32_t s, int w) {
        return slot_word(run::ws_slot::surface_table, geometry::surface_header_words, s, w);
    }
    void set_surface_parameter(int32_t s, int w, float v) {
        slot_word(run::ws_slot::surface_parameters, geometry::surface_parameter_words, s, w) = std::bit_cast<int32_t>(v);
    }

    // 3D curve records for n curves, all undefined.
    void set_curve_slots(int32_t n) {
        ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::curve3d_records, int64_t{geometry::curve3d_record_words} * n));
    }
    int32_t& curve_word(int32_t c, int w) {
        return slot_word(run::ws_slot::curve3d_records, geometry::curve3d_record_words, c, w);
    }

 private:
    std::unique_ptr<run::run_context> rc_;
    std::unique_ptr<merge_phase_state> phase_;
    std::unique_ptr<merge_face_tables> faces_;
    std::unique_ptr<merge_display_state> display_;
    merge_hooks hooks_;
    merge_context ctx_;
    std::unique_ptr<hf::testing_support::command_text_source> source_;
};

// The lines of captured output.
inline std::vector<std::string> output_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace hf::merge::testing_support
