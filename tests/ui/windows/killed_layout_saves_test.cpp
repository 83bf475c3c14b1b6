// F4's save of the layout killed at every step: the preloaded library
// (failing_calls.cpp) counts the calls of the save that change a file or
// its folder and kills the child (SIGKILL) before the first of them and
// after each in turn, on each kind of file system it emulates; then the next
// save runs. After the kill the file is its old or its new content, mode
// 0644; after the next save it is the next save's, no hidden file is left
// that the save's lines do not name, and the other files of the folder
// (a note, a file of the hidden names' pattern that no save made) are as
// they were. The end-to-end script killed_saves.sh does the same for the
// grid files.
//
// Coverage: every kill point on the file system where the save has the most
// calls; every third point on the others, the starting point moved on from
// one to the next. HF_KILLED_SAVES_ALL=1 runs every point everywhere.
#include "ui/windows/window_layout_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run/units/unit_files.h"
#include "../../support/failing_calls_child.h"

namespace hf::ui {
namespace {

namespace fs = std::filesystem;

struct file_system {
  std::string name;
  std::vector<std::pair<std::string, std::string>> switches;
  // False where it keeps no modes: the mode a file has below the emulation
  // is none that a user of such a file system sees.
  bool keeps_modes = true;
};

// The file systems of the table the end-to-end script shares
// (support/emulated_file_systems.txt).
const std::vector<file_system>& file_systems() {
  static const std::vector<file_system> systems = [] {
    std::vector<file_system> read;
    std::ifstream table(HF_EMULATED_FILE_SYSTEMS);
    for (std::string line; std::getline(table, line);) {
      std::istringstream words(line);
      file_system system;
      std::string modes;
      if (line.starts_with('#') || !(words >> system.name >> modes)) continue;
      system.keeps_modes = modes == "modes";
      for (std::string assignment; words >> assignment;) {
        const std::size_t equals = assignment.find('=');
        system.switches.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
      }
      read.push_back(std::move(system));
    }
    return read;
  }();
  return systems;
}

// Kill points that fail today: "SYSTEM STEP", STEP as step_of tells it, or
// "SYSTEM unkilled" for the save whose calls are counted.
bool known_failure(const std::string& system, const std::string& step) {
  // None today.
  static const std::set<std::string> known = {};
  return known.contains(system + " " + step);
}

// The layout of a screen this wide, as its file holds it.
std::string layout_text(int width) {
  window_registry reg;
  picture_windows pics;
  slice_window_geometry_store slice;
  window_layout layout{reg, pics, slice};
  screen_metrics m;
  m.screen_width = width;
  m.screen_height = 768;
  m.frame_side = 4;
  m.title_height = 19;
  (void)init_default_layout(layout, m, 585);
  std::string text;
  for (const std::string& line : window_layout_lines(layout)) text += line + "\n";
  return text;
}

constexpr int new_width = 1024, next_width = 1280;
const std::string old_text = "Command       =     4   623   609   724   578   108\n";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files of the folder but the target and the saves' hidden files, with
// their modes and contents.
std::string others(const fs::path& folder) {
  static const std::regex hidden(R"(\.\.hfwindowsizes\.hf[0-9a-f]{8})");
  std::set<std::string> lines;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == ".hfwindowsizes" || (std::regex_match(name, hidden) && name != "..hfwindowsizes.hf0badf00d")) continue;
    struct stat st {};
    ::stat(entry.path().c_str(), &st);
    lines.insert(name + " " + std::to_string(st.st_mode & 07777) + " " + read_file(entry.path()));
  }
  std::string all;
  for (const std::string& line : lines) all += line + "|";
  return all;
}

std::vector<std::string> hidden_left(const fs::path& folder) {
  static const std::regex hidden(R"(\.\.hfwindowsizes\.hf[0-9a-f]{8})");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, hidden) && name != "..hfwindowsizes.hf0badf00d") left.push_back(name);
  }
  return left;
}

// The n-th counted call of the list as a kill point tells it: the call and
// its file (".hfwindowsizes.hf*" for a hidden name, "unnamed" for a file
// made unnamed), "#2" where the same came before; "start" for 0.
std::string step_of(const fs::path& calls, int n) {
  if (n == 0) return "start";
  std::ifstream in(calls);
  std::vector<std::string> steps;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string number, call, name, step;
    words >> number >> call;
    step = call;
    while (words >> name) {
      if (name.starts_with("/proc/self/fd/") || name.find("/#") != std::string::npos) {
        name = "unnamed";
      } else if (name.find('/') != std::string::npos) {
        name = name.substr(name.find_last_of('/') + 1);
        if (name.empty()) name = "unnamed";
      }
      if (name == "(deleted)") continue;
      name = std::regex_replace(name, std::regex(R"(\.hf[0-9a-f]{8})"), ".hf*");
      if (name == "target") name = "unnamed";
      step += " " + name;
    }
    steps.push_back(step);
  }
  if (n > static_cast<int>(steps.size())) return "past the end";
  int seen = 0;
  for (int k = 0; k < n; ++k) seen += steps[static_cast<std::size_t>(k)] == steps[static_cast<std::size_t>(n - 1)];
  return steps[static_cast<std::size_t>(n - 1)] + (seen > 1 ? " #" + std::to_string(seen) : "");
}

// Sets the variables for the children for as long as it lives.
class child_variables {
 public:
  explicit child_variables(std::vector<std::pair<std::string, std::string>> set) : set_(std::move(set)) {
    for (const auto& [variable, value] : set_) ::setenv(variable.c_str(), value.c_str(), 1);
  }
  ~child_variables() {
    for (const auto& [variable, value] : set_) ::unsetenv(variable.c_str());
  }
  child_variables(const child_variables&) = delete;
  child_variables& operator=(const child_variables&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> set_;
};

// A save of the layout in a child, on the file system, with the variables
// more; what run_child answers.
std::string child_save(const file_system& system, const fs::path& target, int width, const fs::path& shown,
                       std::vector<std::pair<std::string, std::string>> more) {
  for (const auto& [variable, value] : system.switches) more.emplace_back(variable, value);
  more.emplace_back("HF_LAYOUT_TARGET", target.string());
  more.emplace_back("HF_LAYOUT_WIDTH", std::to_string(width));
  more.emplace_back("HF_LAYOUT_SHOWN", shown.string());
  // The leak check at the end, which the other tests make, takes longer than the save.
  const char* asan = std::getenv("ASAN_OPTIONS");
  more.emplace_back("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + (asan != nullptr ? ":" : "") +
                                        "detect_leaks=0");
  const child_variables variables(std::move(more));
  return failing_calls::run_child("none", "none");
}

// A fresh folder holding the old layout (0644), a note and a file of the
// hidden names' pattern that no save made.
fs::path prepare(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder / "target");
  const fs::path target = folder / "target" / ".hfwindowsizes";
  std::ofstream(target) << old_text;
  std::ofstream(folder / "target" / "notes.txt") << "notes\n";
  std::ofstream(folder / "target" / "..hfwindowsizes.hf0badf00d") << "mine\n";
  for (const char* name : {".hfwindowsizes", "notes.txt", "..hfwindowsizes.hf0badf00d"}) {
    ::chmod((folder / "target" / name).c_str(), 0644);
  }
  return target;
}

// What is wrong with the target: not one of the contents, not mode 0644
// where the file system keeps modes.
std::string wrong_target(const file_system& system, const fs::path& target, const std::vector<std::string>& contents,
                         const char* when) {
  if (!fs::exists(target)) return std::string(when) + ": no .hfwindowsizes; ";
  const std::string text = read_file(target);
  bool found = false;
  for (const std::string& c : contents) found = found || text == c;
  std::string wrong;
  if (!found) wrong += std::string(when) + ": .hfwindowsizes is none of the saves' (" + std::to_string(text.size()) + " bytes); ";
  struct stat st {};
  ::stat(target.c_str(), &st);
  if (system.keeps_modes && (st.st_mode & 07777) != 0644) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
    wrong += std::string(when) + ": mode " + mode + "; ";
  }
  return wrong;
}

TEST(KilledLayoutSaves, EveryStepLeavesTheOldOrTheNewFileAndTheNextSaveCleansUp) {
  if (failing_calls::in_child()) {
    // The child: one save of the layout as F4 makes it.
    window_registry reg;
    picture_windows pics;
    slice_window_geometry_store slice;
    window_layout layout{reg, pics, slice};
    screen_metrics m;
    m.screen_width = std::atoi(std::getenv("HF_LAYOUT_WIDTH"));
    m.screen_height = 768;
    m.frame_side = 4;
    m.title_height = 19;
    (void)init_default_layout(layout, m, 585);
    run::unit_files units;
    std::string shown;
    // What the save tells of files a stopped save left, as the transcript shows it.
    units.set_notice([&shown](std::string_view s) { shown += std::string(s) + "\n"; });
    save_window_layout(layout, std::getenv("HF_LAYOUT_TARGET"), units,
                       [&shown](std::string_view s) { shown += std::string(s) + "\n"; });
    std::ofstream(std::getenv("HF_LAYOUT_SHOWN")) << shown;
    return;
  }
  const std::string new_text = layout_text(new_width), next_text = layout_text(next_width);
  ASSERT_NE(new_text, next_text);
  const fs::path work = fs::temp_directory_path() / ("hf_killed_layout_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  // The calls of the save on each file system, counted in a save not killed.
  std::vector<int> counts;
  std::size_t most = 0;
  ASSERT_GE(file_systems().size(), 6u) << "the table " << HF_EMULATED_FILE_SYSTEMS;
  for (const file_system& system : file_systems()) {
    const fs::path folder = work / system.name;
    const fs::path target = prepare(folder);
    const std::string answer = child_save(system, target, new_width, folder / "shown",
                                          {{"HF_COUNT_CALLS_TO", (folder / "calls").string()},
                                           {"HF_COUNT_NAME", (folder / "target").string()}});
    std::string wrong = answer.empty() ? "" : "the child failed: " + answer + "; ";
    wrong += wrong_target(system, target, {new_text}, "the counted save");
    const std::string shown = read_file(folder / "shown");
    if (shown.find("Saving window configuration") == std::string::npos || shown.find("Error") != std::string::npos) {
      wrong += "it showed: " + shown;
    }
    if (!known_failure(system.name, "unkilled")) {
      EXPECT_EQ(wrong, "") << system.name;
    }
    std::ifstream calls(folder / "calls");
    counts.push_back(static_cast<int>(std::count(std::istreambuf_iterator<char>(calls), {}, '\n')));
    if (counts.back() > counts[most]) most = counts.size() - 1;
  }
  int spread = 0;
  for (std::size_t s = 0; s < file_systems().size(); ++s) {
    const file_system& system = file_systems()[s];
    const char* all = std::getenv("HF_KILLED_SAVES_ALL");
    const int every = s == most || (all != nullptr && std::string(all) == "1") ? 1 : 3;
    const fs::path calls = work / system.name / "calls";
    for (int n = spread % every; n <= counts[s]; n += every) {
      const std::string step = step_of(calls, n);
      SCOPED_TRACE(std::string(system.name) + " killed at " + std::to_string(n) + " (after " + step + ")");
      const fs::path folder = work / (std::string(system.name) + "-" + std::to_string(n));
      const fs::path target = prepare(folder);
      const std::string before = others(folder / "target");
      const std::string killed = child_save(system, target, new_width, folder / "shown",
                                            {{"HF_KILL_AT_CALL", std::to_string(n)},
                                             {"HF_COUNT_NAME", (folder / "target").string()}});
      std::string wrong;
      if (!killed.ends_with("wait status 9)")) wrong += "not killed: " + killed + "; ";
      wrong += wrong_target(system, target, {old_text, new_text}, "after the kill");
      if (others(folder / "target") != before) wrong += "after the kill: other files changed; ";
      const std::string next = child_save(system, target, next_width, folder / "shown", {});
      if (!next.empty()) wrong += "the next save failed: " + next + "; ";
      wrong += wrong_target(system, target, {next_text}, "after the next save");
      const std::string shown = read_file(folder / "shown");
      if (shown.find("Error") != std::string::npos || shown.find("Cannot") != std::string::npos) {
        wrong += "the next save showed: " + shown;
      }
      for (const std::string& left : hidden_left(folder / "target")) {
        if (shown.find(left) == std::string::npos) wrong += "after the next save: " + left + " is left and not named; ";
      }
      if (others(folder / "target") != before) wrong += "after the next save: other files changed; ";
      const bool known = known_failure(system.name, step);
      if (!known) {
        EXPECT_EQ(wrong, "");
      }
      if (wrong.empty() || known) fs::remove_all(folder);
    }
    if (every != 1) ++spread;
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace hf::ui
