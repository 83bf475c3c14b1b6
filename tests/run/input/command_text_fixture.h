// Test fixture of the command-input tests: a few lines of command text in a
// temporary file, opened as the command file of a run, with the console
// answered by a script instead of standard input.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "run/command_io.h"
#include "run/input/keyword_reader.h"

namespace hf::run::testing_support {

// A temporary file holding the given text; removed with the object. Made in
// the working directory under a short relative name: command text types the
// name, a file name is one word of at most 80 characters, and a name in a
// long scratch folder (TMPDIR) would outgrow it.
class temp_text_file {
public:
    explicit temp_text_file(std::string_view text, std::string_view suffix = "") {
        std::string name = "hfD_testXXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd >= 0) ::close(fd);
        path_ = name + std::string(suffix);
        if (!suffix.empty()) std::rename(name.c_str(), path_.c_str());
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }
    ~temp_text_file() { std::remove(path_.c_str()); }
    temp_text_file(const temp_text_file&) = delete;
    temp_text_file& operator=(const temp_text_file&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A link with a short relative name to a file of the source tree, for
// command text that types the name: a file name is one word of at most 80
// characters, which the absolute paths of a deep checkout outgrow. Made in
// the working directory; removed with the object.
class short_file_link {
public:
    explicit short_file_link(const std::filesystem::path& target)
        : name_("hf_link_" + std::to_string(::getpid()) + "_" + std::to_string(next_number()) +
                target.extension().string()) {
        std::filesystem::remove(name_);
        std::filesystem::create_symlink(std::filesystem::absolute(target), name_);
    }
    ~short_file_link() {
        std::error_code ignored;
        std::filesystem::remove(name_, ignored);
    }
    short_file_link(const short_file_link&) = delete;
    short_file_link& operator=(const short_file_link&) = delete;
    const std::string& name() const { return name_; }

private:
    static int next_number() {
        static int n = 0;
        return ++n;
    }
    std::string name_;
};

// A run reading the given command text from unit 12. When the file is used
// up the console answers with the scripted lines, then with "end" lines;
// console_lines counts how often it was asked.
class command_run {
public:
    explicit command_run(std::string_view text, std::vector<std::string> console = {})
        : file_(text), console_(console.begin(), console.end()) {
        const int status = io.units.open_named(12, file_.path(), open_status::old_file, "case.hf");
        EXPECT_EQ(status, io_ok);
        io.input_unit = 12;
        io.hooks.next_console_line = [this](command_io&, std::string_view, std::string& line) {
            ++console_lines;
            if (console_.empty()) {
                line = "end";
            } else {
                line = console_.front();
                console_.pop_front();
            }
            return 0;
        };
    }

    command_io io;
    int console_lines = 0;

private:
    temp_text_file file_;
    std::deque<std::string> console_;
};

// Standard output written while the object lives.
class captured_output {
public:
    captured_output() { ::testing::internal::CaptureStdout(); }
    std::string text() {
        std::fflush(stdout);
        if (!done_) {
            text_ = ::testing::internal::GetCapturedStdout();
            done_ = true;
        }
        return text_;
    }
    ~captured_output() { (void)text(); }

private:
    bool done_ = false;
    std::string text_;
};

// The keywords (trimmed) of a command text, up to the first line asked of
// the console or the first status 1.
inline std::vector<std::string> keywords_of(command_run& run) {
    std::vector<std::string> keywords;
    std::string keyword;
    for (int guard = 0; guard < 200; ++guard) {
        if (read_keyword(run.io, " control>", keyword) != 0 || run.console_lines > 0) break;
        keywords.push_back(keyword.substr(0, keyword.find_last_not_of(' ') + 1));
    }
    return keywords;
}

}  // namespace hf::run::testing_support
