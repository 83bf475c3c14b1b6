// The work-space size from the command line: the forms of the "len"
// specifier, its limits, and the fallback to the MemoryLen option; the state
// a run starts from.
#include "commands/driver/run_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace hf::commands {
namespace {

// Points HOME at a fresh folder, with an options file when text is given.
class scoped_home {
 public:
  explicit scoped_home(const std::string& options_text = {}) {
    dir_ = std::filesystem::temp_directory_path() /
           ("hf_run_driver_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / ".hexforge");
    if (!options_text.empty()) std::ofstream(dir_ / ".hexforge" / "options") << options_text;
    const char* old = std::getenv("HOME");
    if (old) old_home_ = old;
    ::setenv("HOME", dir_.c_str(), 1);
  }
  ~scoped_home() {
    ::setenv("HOME", old_home_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
  std::string old_home_;
};

int64_t size_for(std::vector<std::string> args) {
  args.insert(args.begin(), "hexforge");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  platform::split_command_line(static_cast<int>(args.size()), argv.data());
  std::fflush(stdout);
  return get_work_space_size();
}

struct len_case {
  std::vector<std::string> args;
  int64_t words;
};

TEST(WorkSpaceSize, ReadsTheLenSpecifierInEveryForm) {
  scoped_home home;
  const len_case cases[] = {
      {{"-nogui"}, 5'000'000},                          // the default, 20 megabytes
      {{"len=64"}, 16'000'000},
      {{"len=", "64"}, 16'000'000},                    // in two arguments
      {{"len", "=64"}, 16'000'000},
      {{"len", "=", "64", "-nogui"}, 16'000'000},      // in three
      {{"len=2000"}, 500'000'000},                     // the largest
      {{"len=0"}, 5'000'000},                          // invalid: the size in use
      {{"len=2001"}, 5'000'000},
      {{"len=12a"}, 5'000'000},
      {{"-nogui", "len"}, 5'000'000},                  // bare and last
      {{"-nogui", "len", "="}, 5'000'000},
      {{"LEN=64"}, 5'000'000},                         // capitals are not a specifier
      {{"length=64"}, 5'000'000},                      // a specifier, and invalid
      {{"len=8", "len=64"}, 2'000'000},                // only the first counts
  };
  for (const len_case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(size_for(c.args), c.words);
  }
}

TEST(WorkSpaceSize, FallsBackToTheMemoryOption) {
  scoped_home home("MemoryLen=64\n");
  EXPECT_EQ(size_for({"-nogui"}), 16'000'000);
  EXPECT_EQ(size_for({"len=bad"}), 16'000'000);
  EXPECT_EQ(size_for({"len=4"}), 1'000'000);
}

// The joints of one demonstration problem never reach the next: the run
// start takes the table back to no joints.
TEST(RunStartState, ClearsTheJointTable) {
  auto cc = std::make_unique<command_context>();
  solver::joint_table& joints = cc->part->records.joints;
  joints.entry(4)[0] = 1;
  joints.entry(4)[1] = 27;
  joints.penalty(4)[0] = 2.0f;
  joints.highest_joint = 4;
  restore_run_start_state(*cc);
  EXPECT_EQ(joints.highest_joint, 0);
  EXPECT_EQ(joints.entry(4), solver::joint_record{});
  EXPECT_EQ(joints.penalty(4)[0], 0.0f);
}

}  // namespace
}  // namespace hf::commands
