// Runs a test again in a child process of its binary with the failing-calls
// library (failing_calls.cpp) preloaded, so that one call of the C library
// fails for a file of a given name. The test calls run_child at
// its start and, when that answers that this process is the child, goes on
// to its body; in the parent it has the child's outcome to check.
//
//   if (!failing_calls::in_child()) {
//     EXPECT_EQ(failing_calls::run_child("fclose", "b.bcf"), "");
//     return;
//   }
//   ... the body, with fclose failing for names holding "b.bcf" ...
//
// A sanitizer's runtime stays first among the libraries preloaded, as it asks.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace hf::failing_calls {

// Whether this process is the child (a failure when the library is not loaded).
inline bool in_child() {
  if (std::getenv("HF_FAIL_CALL") == nullptr) return false;
  if (::dlsym(RTLD_DEFAULT, "hf_failing_calls_loaded") == nullptr) {
    ADD_FAILURE() << "the failing-calls library is not loaded";
  }
  return true;
}

// The path of the sanitizer runtime this process runs with, "" when none.
inline std::string sanitizer_runtime() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t at = line.find('/');
    if (at != std::string::npos && line.find("/libasan.so", at) != std::string::npos) return line.substr(at);
  }
  return "";
}

// Runs the current test in a child with `call` failing for files whose name
// holds `name`, the variables of `more` set too (HF_FAIL_ERRNO,
// HF_NO_UNNAMED_FILES); "" when it passed, else what it printed and how it
// ended.
inline std::string run_child(const char* call, const char* name,
                             std::initializer_list<std::pair<const char*, const char*>> more = {}) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::string preload = sanitizer_runtime();
  preload += (preload.empty() ? "" : ":") + std::string(HF_FAILING_CALLS_LIBRARY);
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::setenv("HF_FAIL_CALL", call, 1);
    ::setenv("HF_FAIL_NAME", name, 1);
    ::setenv("LD_PRELOAD", preload.c_str(), 1);
    for (const auto& [variable, value] : more) ::setenv(variable, value, 1);
    ::unsetenv("GTEST_TOTAL_SHARDS");
    ::unsetenv("GTEST_SHARD_INDEX");
    std::vector<char*> argv{const_cast<char*>("test"), const_cast<char*>(filter.c_str()), nullptr};
    ::execv("/proc/self/exe", argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string printed;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) printed.append(chunk, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && printed.find("[  PASSED  ] 1 test") != std::string::npos) {
    return "";
  }
  return printed + "\n(child ended with wait status " + std::to_string(status) + ")";
}

}  // namespace hf::failing_calls
