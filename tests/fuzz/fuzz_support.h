// Shared set-up of the fuzz targets: the private folder of the process where
// an input is written when its reader takes a path, a fresh run per input
// (work space, point file and element files open, part 1 started), and the
// console answers a prompted reader gets. Every input builds its state anew
// and frees it, so runs are independent and a leak is the reader's.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "run/run_context.h"
#include "run/work_space/part_records.h"

namespace hf::commands {
struct command_context;
}

namespace hf::fuzz {

// Work space of a fuzz run: 200,000 words to start, room to grow to two
// million (8 MB), so no input makes the reader claim more.
inline constexpr int64_t fuzz_work_space_words = 200'000;
inline constexpr int64_t fuzz_work_space_limit_words = 2'000'000;
// A prompted reader that keeps asking once its answers are used up is
// stopped by ending the run after this many more answers.
inline constexpr int max_used_up_answers = 100;

// The folder of this process under /dev/shm (else /tmp), made at the first
// call and removed at exit. Its path is short and lower case, as a
// file name typed at a prompt must be.
inline const std::string& private_folder() {
  // Never destroyed: the exit handler that removes the folder runs after the
  // destructors of statics made before it was registered.
  static const std::string* folder = [] {
    // In memory where the system has a tmpfs: an input is written, and read
    // several times, on every run.
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    auto* path = new std::string(base + std::string("hf_fuzz_") + std::to_string(::getpid()) + "/");
    // The scratch files of the runs go there too.
    if (std::getenv("TMPDIR") == nullptr) ::setenv("TMPDIR", base, 0);
    std::error_code ec;
    std::filesystem::create_directories(*path, ec);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(private_folder(), ignored);
    });
    return path;
  }();
  return *folder;
}

// Writes the bytes to the file `name` of the private folder (replaced each
// input) and gives its path.
inline std::string write_input_file(std::string_view name, const uint8_t* data, std::size_t size) {
  const std::string path = private_folder() + std::string(name);
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size != 0) (void)std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}
inline std::string write_input_file(std::string_view name, std::string_view text) {
  return write_input_file(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The input cut at its first NUL byte: the first file and the rest (for the
// readers of two files).
inline std::pair<std::string_view, std::string_view> split_at_nul(const uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find('\0');
  if (cut == std::string_view::npos) return {all, {}};
  return {all.substr(0, cut), all.substr(cut + 1)};
}

// A run as the part start leaves it for a mesh reader: the work space, the
// point file (unit 7) and the shell and brick files (8, 9) open, part 1
// started, the axes in order. Null when the work space cannot be had.
inline std::unique_ptr<run::run_context> make_part_run() {
  (void)private_folder();  // TMPDIR set for the scratch files
  auto rc = std::make_unique<run::run_context>();
  struct unit_length {
    int32_t unit, bytes;
  };
  for (const auto& u : {unit_length{7, 4 * run::point_record_words}, unit_length{8, 68}, unit_length{9, 40}}) {
    if (rc->io.units.open_scratch(u.unit, run::unit_form::unformatted, run::unit_access::direct, u.bytes) !=
        run::io_ok) {
      return nullptr;
    }
  }
  if (!rc->ws.allocate(fuzz_work_space_words, fuzz_work_space_limit_words)) return nullptr;
  rc->ws.set_claim_limit(rc->ws.length());
  if (!rc->ws.resize_ws_array(run::ws_slot::part_ranges, run::part_range_words) ||
      !rc->ws.resize_ws_array(run::ws_slot::part_values, run::part_value_words)) {
    return nullptr;
  }
  rc->state.set_state_word(run::state_word::parts_started, 1);
  rc->state.set_state_word(run::state_word::first_axis, 1);
  rc->state.set_state_word(run::state_word::second_axis, 2);
  rc->state.set_state_word(run::state_word::third_axis, 3);
  return rc;
}

// A command context as the run driver starts a run: the work space, the
// scratch files, the fixed state and the expression services. Null when the
// set-up failed. (fuzz_support.cpp: only the targets that call it compile
// the command layer's headers.)
std::unique_ptr<commands::command_context> make_command_context();

// Lines typed at the console, in order; then "end" a bounded number of
// times, after which the run is ended so that no reader asks for ever.
// Lives as long as the command_io it answers.
class console_answers {
 public:
  console_answers(run::command_io& io, std::deque<std::string> lines) : io_(io), lines_(std::move(lines)) {
    io.input_unit = io.console_input_unit;
    io.hooks.next_console_line = [this](run::command_io& in, std::string_view, std::string& line) {
      if (!lines_.empty()) {
        line = std::move(lines_.front());
        lines_.pop_front();
        return 0;
      }
      if (++used_up_ > max_used_up_answers) in.run_ended = true;
      line = "end";
      return 0;
    };
  }
  ~console_answers() { io_.hooks.next_console_line = nullptr; }
  console_answers(const console_answers&) = delete;
  console_answers& operator=(const console_answers&) = delete;

 private:
  run::command_io& io_;
  std::deque<std::string> lines_;
  int used_up_ = 0;
};

}  // namespace hf::fuzz
