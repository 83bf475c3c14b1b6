// A temporary folder for definition files written by the tests, removed with
// everything in it at the end of the test.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hf::ui::test_support {

class definition_folder {
 public:
  definition_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hf_deffiles_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~definition_folder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  definition_folder(const definition_folder&) = delete;
  definition_folder& operator=(const definition_folder&) = delete;

  // The folder with its final "/".
  std::string prefix() const { return path_ + "/"; }
  std::string file(std::string_view name) const { return prefix() + std::string(name); }

  // Writes the lines, each ended by a line feed.
  std::string write(std::string_view name, std::initializer_list<std::string_view> lines) const {
    const std::string p = file(name);
    std::ofstream out(p, std::ios::binary);
    for (const std::string_view l : lines) out << l << '\n';
    return p;
  }

 private:
  std::string path_;
};

}  // namespace hf::ui::test_support
