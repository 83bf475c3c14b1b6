// A library instance over a command_io whose messages are collected, work
// spaces of a given size, and a fresh folder for the files it writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/tasclib/tasclib.h"
#include "run/command_io.h"

namespace hf::io::tasclib {

struct tasclib_fixture : ::testing::Test {
  run::command_io io;
  std::vector<std::string> lines;
  std::vector<float> reals;
  std::vector<int32_t> integers;
  tasclib t{io};
  std::filesystem::path folder;

  tasclib_fixture() {
    io.windows_enabled = 1;
    io.hooks.append_console_text = [this](run::command_io&, std::string_view text) { lines.emplace_back(text); };
    folder = std::filesystem::temp_directory_path() /
             ("tasclib_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~tasclib_fixture() override {
    io.units.close_all();
    std::filesystem::remove_all(folder);
  }

  void init(std::size_t real_words = 10'000, std::size_t integer_words = 10'000) {
    reals.assign(real_words, 0.0f);
    integers.assign(integer_words, 0);
    int32_t ierr = -1;
    grd_file_unit(t, 13);
    bcf_file_unit(t, 93);
    TGINIT(t, {reals, integers}, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  static std::string read_file(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The messages shown, trailing blanks removed.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (std::string l : lines) {
      l.erase(l.find_last_not_of(' ') + 1);
      out.push_back(l);
    }
    return out;
  }
  // Coordinates of a block of n1 x n2 x n3 nodes, skewed so that no axis
  // value repeats: x = i + 0.25 j, y = j + 0.5 k, z = k + 0.125 i.
  static std::vector<float> coordinates(int axis, int n1, int n2, int n3, float shift = 0.0f) {
    std::vector<float> v;
    for (int k = 1; k <= n3; ++k)
      for (int j = 1; j <= n2; ++j)
        for (int i = 1; i <= n1; ++i) {
          const float x = static_cast<float>(i) + shift + 0.25f * static_cast<float>(j);
          const float y = static_cast<float>(j) + 0.5f * static_cast<float>(k);
          const float z = static_cast<float>(k) + 0.125f * static_cast<float>(i);
          v.push_back(axis == 0 ? x : axis == 1 ? y : z);
        }
    return v;
  }
};

}  // namespace hf::io::tasclib
