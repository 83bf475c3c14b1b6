// Geometry import options: what each command stores, what it refuses, and
// the edge file on unit 33.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "../command_context_fixture.h"
#include "commands/settings/import_options.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;
using option_handler = handled_code (*)(command_context&, run::geometry_import_options&, const std::string&);

struct word_case {
  std::string_view line;
  option_handler handler;
  run::state_word word;
  int32_t expected;  // the word after the command (it starts at -7)
  bool refused;
};

TEST(ImportOptions, StateWordOptionsStoreOrRefuse) {
  const word_case cases[] = {
      {"proe on", proe_option_command, run::state_word::proe_option, 1, false},
      {"proe 118", proe_option_command, run::state_word::proe_option, 2, false},
      {"proe off", proe_option_command, run::state_word::proe_option, 0, false},
      {"proe maybe", proe_option_command, run::state_word::proe_option, -7, true},
      {"catia 0", catia_option_command, run::state_word::catia_option, 0, false},
      {"catia 31", catia_option_command, run::state_word::catia_option, 31, false},
      {"catia -1", catia_option_command, run::state_word::catia_option, -7, true},
      {"catia 32", catia_option_command, run::state_word::catia_option, -7, true},
      {"trimming on", trimming_switch_command, run::state_word::trimming_off, 0, false},
      {"trimming off", trimming_switch_command, run::state_word::trimming_off, 1, false},
      {"trimming 1", trimming_switch_command, run::state_word::trimming_off, -7, true},
      {"unigraf -5", unigraf_option_command, run::state_word::unigraf_option, -5, false},
      {"ltrim -20", trimming_space_command, run::state_word::max_trimming_space, -20, false},
      {"ltrim 2000000", trimming_space_command, run::state_word::max_trimming_space, 2'000'000, false},
  };
  for (const word_case& c : cases) {
    SCOPED_TRACE(c.line);
    command_text_run r(std::string(c.line) + "\n", text_input::typed);
    r.rc().state.set_state_word(c.word, -7);
    run::geometry_import_options options;
    captured_output out;
    EXPECT_EQ(c.handler(r.cc(), options, r.next_keyword()), handled_code::taken);
    EXPECT_EQ(r.word(c.word), c.expected);
    EXPECT_EQ(out.text().find(" error - illegal option") != std::string::npos, c.refused) << out.text();
  }
}

TEST(ImportOptions, SharedValuesStoreOrRefuse) {
  command_text_run r("igesfx 1\nigesfx 2\nnpll -3\naccuracy 0.25\naccuracy 0\naccuracy -1\n",
                     text_input::typed);
  run::geometry_import_options options;
  captured_output out;
  EXPECT_EQ(iges_repair_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(iges_repair_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(options.iges_repair_option, 1);
  EXPECT_EQ(polygon_list_limit_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(options.polygon_list_limit, -3);
  EXPECT_EQ(accuracy_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_FLOAT_EQ(options.accuracy_level, 0.25f);
  EXPECT_EQ(accuracy_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(accuracy_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_FLOAT_EQ(options.accuracy_level, 0.25f);
  const std::string text = out.text();
  EXPECT_NE(text.find(" error - illegal IGES bug fix option\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" error - accuracy level must be greater than 0\n"), std::string::npos) << text;
  options.reset_for_run();
  EXPECT_EQ(options.iges_repair_option, 0);
  EXPECT_FLOAT_EQ(options.accuracy_level, 0.25f);  // kept between runs
  EXPECT_EQ(options.polygon_list_limit, -3);
}

TEST(ImportOptions, AccuracyZeroDoesNotEndACommandFile) {
  command_text_run r("accuracy 0\naccuracy 2.0\n");
  run::geometry_import_options options;
  captured_output out;
  EXPECT_EQ(accuracy_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(accuracy_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_FLOAT_EQ(options.accuracy_level, 2.0f);
  EXPECT_EQ(r.rc().io.messages.error_count, 1);  // counted, yet the file goes on
}

// A file that exists while the object lives, under a short name in the
// working directory (file names have at most 80 characters).
class scratch_edge_file {
 public:
  scratch_edge_file() {
    std::string pattern = "hf_edges-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    path_ = pattern;
  }
  ~scratch_edge_file() { ::unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(ImportOptions, SecondEdgeFileReplacesTheFirst) {
  scratch_edge_file first;
  scratch_edge_file second;
  const std::string missing = second.path() + "-missing";
  command_text_run r("edgefile " + first.path() + "\nedgefile " + second.path() + "\nedgefile " + missing +
                         "\nedgefile " + first.path() + "\n",
                     text_input::typed);
  run::geometry_import_options options;
  captured_output out;
  run::unit_files& units = r.rc().io.units;

  EXPECT_EQ(edge_file_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  ASSERT_TRUE(units.is_open(edge_file_unit));
  EXPECT_EQ(units.display_name(edge_file_unit), first.path());

  EXPECT_EQ(edge_file_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(units.display_name(edge_file_unit), second.path());

  // A name that cannot be opened: the earlier file is closed, none is open,
  // the failed name is kept.
  EXPECT_EQ(edge_file_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_FALSE(units.is_open(edge_file_unit));
  EXPECT_EQ(options.edge_file_name, run::pad_right(missing, run::edge_file_name_columns));

  // The next name opens without a close error for the unit that was not open.
  EXPECT_EQ(edge_file_command(r.cc(), options, r.next_keyword()), handled_code::taken);
  EXPECT_TRUE(units.is_open(edge_file_unit));
  const std::string text = out.text();
  const std::string refused = " error - edge file cannot be opened\n";
  ASSERT_NE(text.find(refused), std::string::npos) << text;
  EXPECT_EQ(text.find(refused, text.find(refused) + 1), std::string::npos) << text;
  EXPECT_EQ(text.find(" error", text.find(refused) + 1), std::string::npos) << "no close error: " << text;
}

}  // namespace
}  // namespace hf::commands
