// A private scratch folder for tests that need to see every file a save
// leaves behind, and a reader of a whole file's bytes.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

namespace hf::test {

// A folder of its own under the temporary folder, removed with what it
// holds at the end of the test. prefix names it ("hf_saves" makes
// hf_saves_XXXXXX).
class test_folder {
public:
    explicit test_folder(const std::string& prefix = "hf_test") {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        path_ = ::mkdtemp(name.data()) != nullptr ? name : std::string();
    }
    ~test_folder() {
        std::error_code e;
        std::filesystem::remove_all(path_, e);
    }
    test_folder(const test_folder&) = delete;
    test_folder& operator=(const test_folder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The count of entries in the folder.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                                      std::filesystem::directory_iterator()));
    }

private:
    std::string path_;
};

// The bytes of the file at path ("" for a file that cannot be read).
inline std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace hf::test
