// Fuzz target of the command input: the input is the command file of a run,
// read item by item through the keyword, number, word and list readers that
// the phase loops and commands use (with IF blocks, INCLUDE, comments,
// parameters and bracketed expressions on the way). The keyword read picks
// the next reader by its first letter, so the input steers the mix.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/command_context.h"
#include "fuzz_support.h"
#include "run/input/include_files.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  // Enough reads for any file the input length allows, and a bound on the
  // console's answers after it.
  constexpr int max_reads = 20'000;
  const std::string path = fuzz::write_input_file("case.hf", data, size);
  const auto cc = fuzz::make_command_context();
  if (!cc) return 0;
  run::command_io& io = cc->run.io;
  fuzz::console_answers typed(io, {});
  if (io.units.open_named(12, path, run::open_status::old_file, "case.hf") != run::io_ok) return 0;
  io.input_unit = 12;
  std::array<float, 20> reals{};
  std::array<int32_t, 20> integers{};
  for (int k = 0; k < max_reads && !io.run_ended; ++k) {
    std::string keyword;
    if (run::read_keyword(io, " control>", keyword) != 0) continue;
    if (run::keyword_is(keyword, "end")) break;
    float real = 0;
    int32_t integer = 0, count = 0;
    std::string word;
    switch (keyword[0]) {
      case 'n': (void)run::read_number(io, " number:", real, integer); break;
      case 'i': (void)run::read_integer_number(io, " integer:", real, integer); break;
      case 'w': (void)run::read_word(io, " word:", word); break;
      case 'l': (void)run::read_number_list(io, " value", reals, count); break;
      case 'k': (void)run::read_integer_list(io, "number", integers, count); break;
      case 'r': (void)run::read_list(io, "value", reals, count); break;
      default: break;
    }
  }
  run::close_include_files(io);
  return 0;
}
