// Test fixture of the material commands: a run whose work space holds the
// material arrays as the run set-up leaves them (one word each, the extra
// chain's end mark, an empty lamina slot), LS-DYNA3D active in state word 17,
// and its commands read from the given text (a command file, or typed lines).
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_text_source.h"
#include "run/input/keyword_reader.h"
#include "run/run_context.h"
#include "run/text/text_utilities.h"
#include "run/work_space/material_records.h"
#include "solver/material_readers.h"

namespace hf::solver::testing_support {

using hf::testing_support::text_input;

class material_run {
 public:
  explicit material_run(std::string_view text, text_input input = text_input::file)
      : rc_(std::make_unique<run::run_context>()) {
    run::work_space& ws = rc_->ws;
    EXPECT_TRUE(ws.allocate(200'000, 2'000'000));
    ws.set_claim_limit(ws.length());
    for (run::ws_slot s : {run::ws_slot::material_headers, run::ws_slot::material_properties,
                           run::ws_slot::material_extra, run::ws_slot::eos_curves, run::ws_slot::lamina_blocks}) {
      EXPECT_TRUE(ws.resize_ws_array(s, 1));
    }
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::lamina_blocks, 0));
    ws.set_real_word(ws.get_ws_array_offset(run::ws_slot::material_extra), -1.0f);
    rc_->state.set_state_word(run::state_word::solver_code, 8);
    // Once the text is used up the console answers ";", which ends every
    // material reader, where the plain source would answer "end" for ever.
    source_ = std::make_unique<hf::testing_support::command_text_source>(rc_->io, text, input, ";");
  }

  run::run_context& rc() { return *rc_; }

  // Offers the word to the LS-DYNA3D material command, as the command sets
  // do; returns whether it was taken.
  bool offer(std::string_view word) {
    rc_->settings.current_command_keyword = run::pad_right(word, run::keyword_length);
    return read_lsdyna_material(*rc_);
  }
  // The same, with standard output captured into `output`.
  bool offer_captured(std::string_view word, std::string& output) {
    ::testing::internal::CaptureStdout();
    const bool taken = offer(word);
    output = ::testing::internal::GetCapturedStdout();
    return taken;
  }
  // Reads the next word of the text and offers it: the command word itself.
  bool offer_next() {
    std::string keyword;
    if (run::read_keyword(rc_->io, " control>", keyword) != 0) return false;
    return offer(run::without_trailing_blanks(keyword));
  }

  run::material_record_view record(int32_t m) { return run::material_record_view(rc_->ws, m); }
  float real(int32_t m, int w) { return record(m).real(w); }
  int32_t header(int32_t m, int w) { return record(m).header(w); }
  int32_t highest() const { return rc_->counts.highest_material; }

  // The words of a slot as reals, word 1 first.
  std::vector<float> reals_of(run::ws_slot s) {
    std::vector<float> v;
    for (int32_t w : rc_->ws.array(s)) v.push_back(std::bit_cast<float>(w));
    return v;
  }
  std::vector<float> extra_chain() { return reals_of(run::ws_slot::material_extra); }
  std::vector<float> lamina_blocks() { return reals_of(run::ws_slot::lamina_blocks); }
  std::vector<float> eos_curves() { return reals_of(run::ws_slot::eos_curves); }

  std::string heading(int32_t m) {
    const run::material_heading* h = run::heading_of(rc_->headings.material, m);
    return h ? std::string(h->begin(), h->end()) : std::string();
  }
  std::string eos_heading(int32_t m) {
    const run::material_heading* h = run::heading_of(rc_->headings.eos, m);
    return h ? std::string(h->begin(), h->end()) : std::string();
  }

  int32_t errors() const { return rc_->io.messages.error_count; }
  int32_t warnings() const { return rc_->io.messages.warning_count; }
  bool run_ended() const { return rc_->io.run_ended; }
  int console_lines() const { return source_->console_lines; }

 private:
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<hf::testing_support::command_text_source> source_;
};

// The heading as stored: the text blank-padded to 80 characters.
inline std::string padded_heading(std::string_view text) { return run::pad_right(text, 80); }

}  // namespace hf::solver::testing_support
