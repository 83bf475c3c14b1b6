// Command input: keywords, comments and include-free lines read from a large
// command file, the path every command of a model takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "run/command_io.h"
#include "run/input/keyword_reader.h"

namespace {

std::string write_command_file(int lines) {
  std::string name = "/tmp/hf_bench_XXXXXX";
  const int fd = ::mkstemp(name.data());
  std::FILE* f = ::fdopen(fd, "w");
  for (int i = 0; i < lines; ++i) {
    std::fputs(i % 4 == 0 ? "c a comment line of the model file\n" : "keyword1 ; other { note } word2;\n", f);
  }
  std::fclose(f);
  return name;
}

void ReadKeywordsFromFile(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string path = write_command_file(lines);
  int64_t keywords = 0;
  for (auto _ : state) {
    hf::run::command_io io;
    if (io.units.open_named(12, path, hf::run::open_status::old_file) != hf::run::io_ok) {
      state.SkipWithError("cannot open the command file");
      break;
    }
    io.input_unit = 12;
    // The end of the file hands input to the console: answer with an end.
    io.hooks.next_console_line = [](hf::run::command_io& cio, std::string_view, std::string& line) {
      cio.run_ended = true;
      line.clear();
      return 0;
    };
    std::string keyword;
    while (!io.run_ended) {
      if (hf::run::read_keyword(io, " control>", keyword) == 0) ++keywords;
    }
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(keywords);
}
BENCHMARK(ReadKeywordsFromFile)->Arg(100'000);

}  // namespace
