/*
 * The tests build store files, either with write_demo_store or byte by byte, extract entries into
 * temporary files and compare the contents. A store is a program image followed by the entry data,
 * a directory of fixed-size entries and a trailer holding the count and a magic number. The
 * fixture points TMPDIR at a folder of its own, so that the extracted copies can be located and
 * counted. The last test appends a store to a copy of this very test program and runs it as a
 * child process, which must find the store in its own executable.
 */
#include "platform/demo_file_store.h"

#include "platform/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace hf::platform {
namespace {

using testing::read_file;
using testing::temp_folder;

// The low byte comes first whatever the byte order of the host: 3 becomes 03 00 00 00. The braces
// build the string from four characters, so zero bytes are kept.
std::string le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A 40-byte directory entry written by hand.
std::string entry_bytes(std::string_view name, uint32_t offset, uint32_t length) {
  std::string e(name);
  // Padding with NUL fills the name field; a name that already has the full length gets no
  // terminator.
  e.resize(demo_store_name_bytes, '\0');
  return e + le32(offset) + le32(length);
}

std::size_t files_in(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(folder))
    ++n;
  return n;
}

// A store built by the writer from a small image and three entries; its
// temporary copies go to a folder of their own.
class DemoStore : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so the old TMPDIR is copied into a string before
  // setenv can invalidate the pointer from getenv. The flag tells a variable that was unset from
  // one that was empty.
  void SetUp() override {
    if (const char* t = std::getenv("TMPDIR")) saved_tmpdir_ = t, had_tmpdir_ = true;
    ::setenv("TMPDIR", copies_.path().c_str(), 1);

    // The letters shift by one after every 16,384 bytes, so blocks copied twice or in the wrong
    // order would not compare equal. For example, k = 16,384 gives 'a' + 4 + 1, which is 'f',
    // where the plain cycle would give 'e'.
    for (int k = 0; k < 40'000; ++k)
      big_.push_back(static_cast<char>('a' + k % 26 + (k / 16'384)));
    const std::vector<demo_store_input> entries = {
        {"menus", files_.write("menus.txt", menus_)},
        {"big", files_.write("big.txt", big_)},
        {"empty", files_.write("empty.txt", "")},
    };
    image_ = files_.write("image", image_bytes_);
    store_ = files_.file("hfdemo");
    ASSERT_EQ(write_demo_store(image_, store_, entries), store_write_status::ok);
  }
  // GoogleTest calls this even after a fatal failure in SetUp, so later tests get their TMPDIR
  // back in that case too.
  void TearDown() override {
    if (had_tmpdir_)
      ::setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

  temp_folder files_, copies_;
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the \x7f escape. The length 18 is 1 + 17 characters, without the terminating NUL.
  const std::string image_bytes_ = std::string(
      "\x7f"
      "ELF program image",
      18);
  const std::string menus_ = "0Choose a Problem\n1|One|The first|one\n";
  std::string big_;
  std::string image_, store_;
  std::string saved_tmpdir_;
  bool had_tmpdir_ = false;
};

TEST_F(DemoStore, WriterLaysOutImageDataDirectoryAndTrailer) {
  const std::string bytes = read_file(store_);
  // The empty entry adds nothing to the data but still has its place in the directory, hence three
  // entries below.
  const std::size_t data = image_bytes_.size() + menus_.size() + big_.size();
  ASSERT_EQ(bytes.size(), data + 3 * demo_store_entry_bytes + demo_store_trailer_bytes);
  EXPECT_EQ(bytes.substr(0, image_bytes_.size()), image_bytes_);
  // The magic is spelt out in bytes here instead of using demo_store_magic, so a change to that
  // constant or to the byte order makes the test fail.
  EXPECT_EQ(bytes.substr(bytes.size() - 8), le32(3) + "\x03\x59\x24\x09");
  // The directory starts right after the data. Offsets count from the start of the file, so the
  // first entry's offset is the image size, 18.
  EXPECT_EQ(bytes.substr(data, 40),
            entry_bytes("menus", static_cast<uint32_t>(image_bytes_.size()), static_cast<uint32_t>(menus_.size())));
  struct stat info {};
  ASSERT_EQ(::stat(store_.c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IXUSR, 0u);
}

// Matching respects case, leading blanks and the full length; only trailing blanks of the
// requested name are ignored. An entry of length zero gives the same result as a missing one.
TEST_F(DemoStore, ExtractsEntriesByExactName) {
  const struct {
    const char* name;
    const std::string* content;  // nullptr: not extracted
  } cases[] = {
      {"menus", &menus_}, {"menus      ", &menus_},  // trailing blanks are cut
      {"big", &big_},                                // several copy chunks
      {"Menus", nullptr}, {" menus", nullptr},      {"menu", nullptr}, {"empty", nullptr},
      {"", nullptr},      {"missing", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old value shows that a failed extraction clears the path instead of leaving the caller
    // with an earlier one.
    std::string temp = "stale";
    const int64_t length = extract_demo_file_from(store_, c.name, temp);
    if (c.content == nullptr) {
      EXPECT_EQ(length, 0);
      EXPECT_EQ(temp, "");
      continue;
    }
    EXPECT_EQ(length, static_cast<int64_t>(c.content->size()));
    EXPECT_EQ(read_file(temp), *c.content);
    // The extracted file is left to the caller. Without this removal the count of zero after the
    // loop would not hold.
    std::filesystem::remove(temp);
  }
  EXPECT_EQ(files_in(copies_.path()), 0u);  // the refused ones left no file behind
}

TEST_F(DemoStore, EveryExtractionGetsItsOwnPrivateFile) {
  std::string first, second;
  ASSERT_GT(extract_demo_file_from(store_, "menus", first), 0);
  ASSERT_GT(extract_demo_file_from(store_, "menus", second), 0);
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    SCOPED_TRACE(path);
    // Searching backwards from position 0 can only match at the start, so this tests that the path
    // begins with the folder.
    EXPECT_EQ(path.rfind(copies_.path(), 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

// The variable is consulted on each call, so setting and unsetting it here takes effect at once.
// Without it the running executable is searched.
TEST_F(DemoStore, SearchesTheStoreFileNamedByTheEnvironment) {
  std::string temp;
  ::setenv(demo_store_variable, store_.c_str(), 1);
  EXPECT_EQ(extract_demo_file("menus", temp), static_cast<int64_t>(menus_.size()));
  EXPECT_EQ(read_file(temp), menus_);
  ::unsetenv(demo_store_variable);
  // The test program itself carries no store.
  EXPECT_EQ(extract_demo_file("menus", temp), 0);
  EXPECT_EQ(temp, "");
}

// Each damaged row breaks one bound. The sound file has 8 + 40 + 8 bytes; a count of 2 would need
// 80 bytes of directory where only 48 precede the trailer. An entry at offset 4 with length 8 ends
// at 12, past the directory's start at 8. The row with 101 entries really holds that many, so only
// the limit on the count can reject it.
TEST(DemoStoreFile, DamagedTrailersAndEntriesCountAsNoStore) {
  temp_folder folder;
  const std::string payload = "payload!";
  const std::string good_entry = entry_bytes("a", 0, 8);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"sound", payload + good_entry + le32(1) + le32(demo_store_magic)},
      {"count 101", payload + std::string(101 * 40, '\0') + good_entry + le32(101) + le32(demo_store_magic)},
      {"wrong magic", payload + good_entry + le32(1) + le32(demo_store_magic + 1)},
      {"directory fills the file", good_entry + le32(1) + le32(demo_store_magic)},
      {"count beyond the file", payload + good_entry + le32(2) + le32(demo_store_magic)},
      {"entry reaches the directory", payload + entry_bytes("a", 4, 8) + le32(1) + le32(demo_store_magic)},
      {"shorter than a trailer", "1234567"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string store = folder.write("store", c.bytes);
    std::string temp;
    const int64_t length = extract_demo_file_from(store, "a", temp);
    // The string_view makes this compare text; two plain char pointers would be compared by
    // address.
    EXPECT_EQ(length, std::string_view(c.what) == "sound" ? 8 : 0);
    if (length > 0) {
      EXPECT_EQ(read_file(temp), payload);
      std::filesystem::remove(temp);
    }
  }
  std::string temp;
  EXPECT_EQ(extract_demo_file_from(folder.file("missing"), "a", temp), 0);
  EXPECT_EQ(extract_demo_file_from(folder.path(), "a", temp), 0);  // a folder is no store
}

TEST(DemoStoreWriter, RefusesBadInputAndLeavesNoOutput) {
  temp_folder folder;
  const std::string image = folder.write("image", "image");
  const std::string file = folder.write("file", "data");
  const std::string output = folder.file("out");
  std::vector<demo_store_input> too_many;
  // The <= produces one entry more than the limit. The names differ and the file is readable, so
  // the number is the only reason to refuse.
  for (int k = 0; k <= static_cast<int>(demo_store_max_entries); ++k)
    too_many.push_back({"f" + std::to_string(k), file});

  const struct {
    const char* what;
    std::string image;
    std::vector<demo_store_input> entries;
    store_write_status status;
  } cases[] = {
      {"empty name", image, {{"", file}}, store_write_status::bad_name},
      {"name of 33 bytes", image, {{std::string(33, 'x'), file}}, store_write_status::bad_name},
      {"trailing blank", image, {{"menus ", file}}, store_write_status::bad_name},
      {"name twice", image, {{"a", file}, {"a", file}}, store_write_status::bad_name},
      {"101 entries", image, too_many, store_write_status::too_many_entries},
      {"missing entry file", image, {{"a", folder.file("nothing")}}, store_write_status::cannot_read_input},
      {"missing image", folder.file("nothing"), {{"a", file}}, store_write_status::cannot_read_input},
      {"output is the image", output, {{"a", file}}, store_write_status::cannot_write_output},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // This row needs an existing file at the output path, which the other rows must not have. It
    // is therefore created just before the call and removed again before the common check below.
    if (std::string_view(c.what) == "output is the image") folder.write("out", "image");
    EXPECT_EQ(write_demo_store(c.image, output, c.entries), c.status);
    if (std::string_view(c.what) == "output is the image") {
      EXPECT_EQ(read_file(output), "image");  // untouched
      std::filesystem::remove(output);
    }
    EXPECT_FALSE(std::filesystem::exists(output));
  }

  // A name of exactly 32 bytes has no NUL in its entry and is still found.
  const std::string name32(32, 'n');
  ASSERT_EQ(write_demo_store(image, output, std::vector<demo_store_input>{{name32, file}}), store_write_status::ok);
  std::string temp;
  EXPECT_EQ(extract_demo_file_from(output, name32, temp), 4);
  EXPECT_EQ(read_file(temp), "data");
  std::filesystem::remove(temp);
}

// Run only inside the copy of this program that carries a store (below), so
// it is disabled in the ordinary runs and asked for by name there.
constexpr const char* self_check_variable = "HF_STORE_SELF_CHECK";

TEST(DemoStoreSelf, DISABLED_ChildFindsItsOwnStore) {
  // The guard makes the test fail at once if disabled tests are switched on in an ordinary run,
  // where the program carries no store.
  ASSERT_NE(std::getenv(self_check_variable), nullptr);
  std::string temp;
  ASSERT_EQ(extract_demo_file("menus", temp), 5);
  EXPECT_EQ(read_file(temp), "menu\n");
  std::filesystem::remove(temp);
}

TEST(DemoStoreSelf, RunningExecutableCarriesTheStore) {
  temp_folder folder;
  const std::string copy = folder.file("hfdemo");
  const std::vector<demo_store_input> entries = {{"menus", folder.write("menus", "menu\n")}};
  ASSERT_EQ(write_demo_store(find_own_executable(), copy, entries), store_write_status::ok);

  // The child drops the store variable so that it has to search its own executable. The filter
  // repeats the name of the test above as text and must follow if that is renamed. execl returns
  // only on failure; _exit then ends the child without running the parent's cleanup a second time,
  // and 127 makes the check below fail.
  const pid_t child = ::fork();
  if (child == 0) {
    ::unsetenv(demo_store_variable);
    ::setenv(self_check_variable, "1", 1);
    // The child's test report goes to /dev/null so that it does not mix with the output of this
    // run.
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, STDOUT_FILENO);
    ::execl(copy.c_str(), copy.c_str(), "--gtest_filter=DemoStoreSelf.DISABLED_ChildFindsItsOwnStore",
            "--gtest_also_run_disabled_tests",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code has a meaning only after a normal exit, so a child killed by a signal is caught
  // first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace hf::platform
