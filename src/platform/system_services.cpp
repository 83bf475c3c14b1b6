// System services: byte-stream files, memory, clock and date, names, the last
// error text, byte moves and swaps, and the saved text line. The console line
// lives in console_line.cpp.

#include "platform/system_services.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hf::platform {

namespace {

// True when the status's first three characters, in any case, equal word.
bool status_is(std::string_view status, std::string_view word) {
  // Only the status is folded to lower case, so word must be given in lower case. Characters after
  // the word's length are ignored: "NEWEST" matches "new", while "ne" is too short and matches
  // nothing.
  if (status.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = status[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Repeats write until all n bytes are out, since a single call may take only part of them. With n
// = 0 it succeeds without a system call. On failure, bytes from earlier passes may already be in
// the file.
bool write_all(int handle, const void* data, std::size_t n) {
  if (handle < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t written = ::write(handle, p, n);
    if (written < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too; otherwise n would not shrink and the loop could run
    // forever.
    if (written <= 0) return false;
    p += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

int open_byte_file(std::string_view name, std::string_view status, int access) {
  // A NUL inside the name would end the path early at c_str(), and a different file would be
  // opened.
  if (name.empty() || name.find('\0') != std::string_view::npos) return no_byte_file;
  const std::string path(name);
  const bool is_new = status_is(status, "new");
  const bool is_old = status_is(status, "old");

  int flags = 0;
  switch (static_cast<byte_file_access>(access)) {
    case byte_file_access::write_only:
      flags = O_WRONLY | O_CREAT;
      break;
    case byte_file_access::read_write:
      flags = O_RDWR | O_CREAT;
      break;
    case byte_file_access::read_only:
      flags = O_RDONLY;
      break;
    default:
      return no_byte_file;
  }
  if (is_old) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return no_byte_file;
    // Without O_CREAT, a file that vanishes between the stat and the open gives a failure, not a
    // new empty file.
    flags &= ~O_CREAT;
  }
  if (is_new) {
    if ((flags & O_CREAT) != 0) {
      flags |= O_EXCL;  // the existence test and the creation in one step
    } else {
      struct stat info {};
      // lstat does not follow a symbolic link, so a link whose target is missing still counts as
      // an existing name, just as it does under O_EXCL.
      if (::lstat(path.c_str(), &info) == 0) return no_byte_file;
    }
  }
  int handle;
  do {
    handle = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (handle < 0 && errno == EINTR);
  return handle < 0 ? no_byte_file : handle;
}

void close_byte_file(int handle) {
  if (handle >= 0) ::close(handle);
}

int set_byte_file_size(int handle, int64_t size) {
  if (handle < 0 || size < 0) return 1;
  // ftruncate leaves the file position where it was; a caller that wants to write at the new end
  // must seek there.
  return ::ftruncate(handle, static_cast<off_t>(size)) == 0 ? 0 : 1;
}

int64_t seek_byte_file(int handle, int64_t position) {
  if (handle < 0 || position < 0) return -1;
  // A position beyond the end is accepted and does not lengthen the file by itself.
  return static_cast<int64_t>(::lseek(handle, static_cast<off_t>(position), SEEK_SET));
}

int64_t seek_byte_file_end(int handle) {
  if (handle < 0) return -1;
  return static_cast<int64_t>(::lseek(handle, 0, SEEK_END));
}

int64_t tell_byte_file(int handle) {
  if (handle < 0) return -1;
  return static_cast<int64_t>(::lseek(handle, 0, SEEK_CUR));
}

int write_byte_string(int handle, const void* data, std::size_t n) {
  const char nul = '\0';
  // The NUL is tried only after all the data went out. With n = 0 the NUL alone is written.
  return write_all(handle, data, n) && write_all(handle, &nul, 1) ? 0 : 1;
}

int write_byte_block(int handle, const void* data, std::size_t n) {
  return write_all(handle, data, n) ? 0 : 1;
}

int write_bytes(int handle, const void* data, std::size_t n) {
  return write_all(handle, data, n) ? 0 : 1;
}

void swap_bytes_2(uint16_t& value) {
  // The shifts work on a promoted int, so the cast must drop the bits above 16: 0x1234 gives 0x12
  // | 0x123400 = 0x123412, cut to 0x3412.
  value = static_cast<uint16_t>((value >> 8) | (value << 8));
}

void swap_bytes_2(int16_t& value) {
  uint16_t u;
  // The bits go through an unsigned copy, because a right shift of a negative value would bring in
  // sign bits.
  std::memcpy(&u, &value, sizeof u);
  swap_bytes_2(u);
  std::memcpy(&value, &u, sizeof u);
}

void swap_bytes_4(uint32_t& value) {
  // For 0x11223344 the four terms are 0x00000011, 0x00002200, 0x00330000 and 0x44000000, together
  // 0x44332211.
  value = (value >> 24) | ((value >> 8) & 0x0000ff00u) | ((value << 8) & 0x00ff0000u) | (value << 24);
}

void swap_bytes_4(int32_t& value) {
  uint32_t u;
  std::memcpy(&u, &value, sizeof u);
  swap_bytes_4(u);
  std::memcpy(&value, &u, sizeof u);
}

void move_bytes(void* destination, const void* source, std::size_t offset, std::size_t n) {
  if (n == 0) return;
  std::memmove(destination, static_cast<const char*>(source) + offset, n);
}

void memory_noop() {}

void* allocate_memory(std::size_t bytes) {
  // malloc(0) may return nullptr; asking for one byte keeps nullptr as a sign of failure alone.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* reallocate_memory(void* block, std::size_t bytes) {
  // A realloc to size 0 may free the block, so one byte is requested instead. A null block makes
  // this a plain allocation.
  return std::realloc(block, bytes == 0 ? 1 : bytes);
}

void free_memory(void* block) {
  std::free(block);
}

int64_t advance_seconds_clock(seconds_clock& clock, uint32_t counter_ms, int64_t time_now) {
  constexpr int64_t seconds_per_counter_wrap = 4'294'967;  // 2^32 ms
  if (!clock.started) {
    clock.started = true;
    // time_now matters at the first reading only, so later changes of the system time do not move
    // this clock. With counter 5,000 and time 1,000 the base is 995; counter 7,500 then gives 995
    // + 7 = 1,002.
    clock.base_seconds = time_now - counter_ms / 1000;
  } else if (counter_ms < clock.last_counter_ms) {
    // A counter lower than the last one is taken as exactly one wrap, so readings must be less
    // than 2^32 ms (about 49.7 days) apart.
    clock.base_seconds += seconds_per_counter_wrap;
  }
  clock.last_counter_ms = counter_ms;
  return clock.base_seconds + counter_ms / 1000;
}

namespace {

// Milliseconds of the monotonic clock, as a 32-bit counter that wraps.
uint32_t read_millisecond_counter() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1'000'000u;
  return static_cast<uint32_t>(ms);
}

seconds_clock& program_clock() {
  static seconds_clock clock;
  return clock;
}

}  // namespace

int64_t read_clock_seconds() {
  return advance_seconds_clock(program_clock(), read_millisecond_counter(), static_cast<int64_t>(std::time(nullptr)));
}

int64_t get_clock_seconds() {
  return read_clock_seconds();
}

int64_t get_date_time(date_time& when) {
  const int64_t seconds = read_clock_seconds();
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  // On failure the fields are all zero, but the seconds are still returned.
  if (::localtime_r(&t, &local) == nullptr) {
    when = date_time{};
    return seconds;
  }
  // tm_year counts from 1900 and tm_mon from 0: 126 and 11 become 2026 and 12.
  when.year = 1900 + local.tm_year;
  when.month = local.tm_mon + 1;
  when.day = local.tm_mday;
  when.hour = local.tm_hour;
  when.minute = local.tm_min;
  when.second = local.tm_sec;
  return seconds;
}

int get_date_text(std::string& text) {
  const std::time_t t = static_cast<std::time_t>(read_clock_seconds());
  char buffer[64] = {};  // ctime_r needs 26 bytes; years past 9999 need more
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr ||
      std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y\n", &local) == 0) {
    text.clear();
    return 0;
  }
  text = buffer;
  return static_cast<int>(text.size());
}

namespace {

int give_name(std::string& name, int n, std::string_view found, std::size_t max_chars) {
  name.clear();
  if (n <= 0 || found.empty()) return 0;
  // The fixed limit applies first, then the caller's n: a 40-character name with limit 31 and n =
  // 10 gives 10 characters.
  found = found.substr(0, max_chars);
  name.assign(found.substr(0, static_cast<std::size_t>(n)));
  return static_cast<int>(name.size());
}

}  // namespace

int get_host_name(std::string& name, int n) {
  if (n <= 0) {
    name.clear();
    return 0;
  }
  char buffer[256] = {};
  // The last byte of the zeroed buffer is withheld, so the name ends in a NUL even if the system
  // cuts it.
  if (::gethostname(buffer, sizeof buffer - 1) != 0) {
    name.clear();
    return 0;
  }
  return give_name(name, n, buffer, 63);
}

int get_user_name(std::string& name, int n) {
  if (n <= 0) {
    name.clear();
    return 0;
  }
  std::string found;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when there is no fixed limit; 16,384 bytes are used then.
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16'384, '\0');
  passwd entry{};
  passwd* result = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so result must be tested as well.
  // pw_name points into buffer and is copied while that still lives.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_name != nullptr) {
    found = result->pw_name;
  } else if (const char* login = ::getlogin(); login != nullptr) {
    found = login;
  }
  return give_name(name, n, found, 31);
}

namespace {

// The two forms of strerror_r: POSIX returns a status, GNU its own text.
[[maybe_unused]] const char* error_text_of(int status, const char* buffer) {
  return status == 0 ? buffer : "";
}
[[maybe_unused]] const char* error_text_of(const char* text, const char*) {
  return text != nullptr ? text : "";
}

}  // namespace

void get_error_text(std::string& text) {
  // errno is saved before anything else, since later calls may change it.
  const int error = errno;
  text.clear();
  if (error != 0) {
    char buffer[256] = {};
    // The return type of strerror_r picks the overload. The GNU form may return a fixed text and
    // leave buffer unused.
    text = error_text_of(::strerror_r(error, buffer, sizeof buffer), buffer);
  }
  errno = 0;
}

namespace {

// The saved line: a fixed buffer, filled only by store_text_line.
struct saved_text_line_store {
  char text[saved_text_line_capacity];
  std::size_t length;
};

saved_text_line_store& saved_line() {
  static saved_text_line_store store{};
  return store;
}

}  // namespace

int store_text_line(std::string& text, int n) {
  saved_text_line_store& saved = saved_line();
  if (n < 0) {
    std::string_view given(text);
    // The order matters: the text is cut at the NUL, then loses one line feed, then is cut to
    // capacity. "ab\n" followed by a NUL and more text is saved as "ab".
    if (std::size_t nul = given.find('\0'); nul != std::string_view::npos) given = given.substr(0, nul);
    if (!given.empty() && given.back() == '\n') given.remove_suffix(1);
    given = given.substr(0, saved_text_line_capacity);
    std::memcpy(saved.text, given.data(), given.size());
    saved.length = given.size();
    return static_cast<int>(saved.length);
  }
  if (n == 0) {
    saved.length = 0;
    return 0;
  }
  // A saved line of 10 characters needs n of at least 11; with n = 10 the result is -1.
  if (saved.length + 1 > static_cast<std::size_t>(n)) return -1;
  text.assign(saved.text, saved.length);
  return static_cast<int>(saved.length);
}

int accept_request_text(std::string_view text, void (*post_event)(int type, int value)) {
  constexpr std::string_view request_mark = "VAZ:Read ";
  if (text.substr(0, request_mark.size()) != request_mark) return 0;
  std::string rest(text.substr(request_mark.size()));
  (void)store_text_line(rest, -1);
  // The line is saved before the event goes out, so a handler can fetch it at once.
  if (post_event != nullptr) post_event(read_request_event_type, 0);
  return 1;
}

}  // namespace hf::platform
