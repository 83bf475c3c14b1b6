// The merge-phase command loop. So far it knows the commands that leave the
// phase: back to the control phase, or the end of the run.
#include "merge/merge_loop.h"

#include <span>
#include <string_view>

#include "run/input/keyword_reader.h"
#include "run/input/picture_command_filter.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

constexpr std::string_view end_keywords[] = {"end", "stop", "quit", "exit", "bye", "adio", "adios"};
constexpr std::string_view return_keywords[] = {"control", "block", "beam", "cbeam", "sbeam",
                                                "readmesh", "trisf", "cylinder", "sphere"};

bool is_one_of(const std::string& keyword, std::span<const std::string_view> words) {
  for (std::string_view w : words) {
    if (run::keyword_is(keyword, w)) return true;
  }
  return false;
}

}  // namespace

void merge_phase(run::run_context& rc, int& restart, int& back_to_control, std::string& pending_keyword,
                 const std::function<int(const std::string& keyword)>& closing_chain) {
  run::command_io& io = rc.io;
  back_to_control = 0;
  io.phase_word = 3;
  io.strip.strip_phase = run::strip_phase_merge;
  for (;;) {
    if (io.run_ended) return;
    std::string keyword;
    if (run::read_keyword(io, " merge>", keyword) != 0) continue;
    if (run::keyword_is(keyword, ";")) continue;

    if (is_one_of(keyword, end_keywords)) {
      run::end_run(io, 1);
      return;
    }
    if (run::keyword_is(keyword, "write")) {
      restart = 1;
      back_to_control = 1;
      pending_keyword = run::pad_right("", 8);
      io.phase_word = 1;
      return;
    }
    if (is_one_of(keyword, return_keywords)) {
      back_to_control = 1;
      pending_keyword = keyword;
      io.phase_word = 1;
      return;
    }
    if (closing_chain && closing_chain(run::pad_right(keyword, 8)) != 0) continue;
    run::write_message(io, " error - keyword " + run::pad_right(keyword, 8) +
                               " is not a recognized command");
    run::report_input_error(io);
  }
}

}  // namespace hf::merge
