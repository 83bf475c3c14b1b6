// Demonstration file store: finding an entry in a store file and copying it
// into a temporary file, and writing a store behind a copy of an executable.

#include "platform/demo_file_store.h"

#include "platform/command_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hf::platform {

namespace {

uint32_t read_le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void put_le32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// Closes a descriptor when it leaves scope.
struct file_guard {
  int fd = -1;
  ~file_guard() {
    if (fd >= 0) ::close(fd);
  }
};

bool read_exact(int fd, void* buffer, std::size_t n, int64_t position) {
  char* p = static_cast<char*>(buffer);
  while (n > 0) {
    ssize_t got = ::pread(fd, p, n, static_cast<off_t>(position));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
    position += got;
  }
  return true;
}

bool write_exact(int fd, const void* buffer, std::size_t n) {
  const char* p = static_cast<const char*>(buffer);
  while (n > 0) {
    ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// The name as the store holds it: trailing blanks cut, the first character kept.
std::string_view prepared_name(std::string_view name) {
  while (name.size() > 1 && name.back() == ' ')
    name.remove_suffix(1);
  return name;
}

struct store_entry {
  uint32_t offset = 0;
  uint32_t length = 0;
};

// Finds the entry of that name; false when the file holds no sound store or
// no sound entry of that name.
bool find_entry(int fd, std::string_view name, store_entry& found) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const int64_t size = static_cast<int64_t>(info.st_size);
  if (size < static_cast<int64_t>(demo_store_trailer_bytes)) return false;

  unsigned char trailer[demo_store_trailer_bytes];
  if (!read_exact(fd, trailer, sizeof trailer, size - static_cast<int64_t>(sizeof trailer))) return false;
  const uint32_t count = read_le32(trailer);
  if (read_le32(trailer + 4) != demo_store_magic || count > demo_store_max_entries) return false;
  const int64_t directory_bytes = static_cast<int64_t>(count) * static_cast<int64_t>(demo_store_entry_bytes);
  if (directory_bytes + static_cast<int64_t>(demo_store_trailer_bytes) >= size) return false;
  const int64_t directory_start = size - static_cast<int64_t>(demo_store_trailer_bytes) - directory_bytes;

  if (name.empty() || name.size() > demo_store_name_bytes) return false;
  std::array<unsigned char, demo_store_entry_bytes> entry{};
  for (uint32_t k = 0; k < count; ++k) {
    if (!read_exact(fd, entry.data(), entry.size(),
                    directory_start + static_cast<int64_t>(k) * static_cast<int64_t>(entry.size())))
      return false;
    const char* stored = reinterpret_cast<const char*>(entry.data());
    const std::string_view stored_name(stored, ::strnlen(stored, demo_store_name_bytes));
    if (stored_name != name) continue;
    found.offset = read_le32(entry.data() + demo_store_name_bytes);
    found.length = read_le32(entry.data() + demo_store_name_bytes + 4);
    // An entry whose data would reach into the directory is damaged.
    return static_cast<int64_t>(found.offset) + static_cast<int64_t>(found.length) <= directory_start;
  }
  return false;
}

// A new temporary file of mode 0600 under $TMPDIR (else /tmp).
int create_temporary_file(std::string& path) {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
  std::string name_template(folder);
  if (name_template.back() != '/') name_template.push_back('/');
  name_template += "hexforge-XXXXXX";
  std::vector<char> buffer(name_template.begin(), name_template.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  path.assign(buffer.data());
  return fd;
}

}  // namespace

int64_t extract_demo_file_from(const std::string& store_path, std::string_view name, std::string& temp_path) {
  temp_path.clear();
  if (store_path.empty()) return 0;
  file_guard store;
  store.fd = ::open(store_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (store.fd < 0) return 0;
  store_entry entry;
  if (!find_entry(store.fd, prepared_name(name), entry) || entry.length == 0) return 0;

  std::string path;
  file_guard copy;
  copy.fd = create_temporary_file(path);
  if (copy.fd < 0) return 0;
  std::vector<char> chunk(demo_store_copy_chunk_bytes);
  int64_t position = entry.offset;
  int64_t left = entry.length;
  while (left > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(chunk.size())));
    if (!read_exact(store.fd, chunk.data(), n, position) || !write_exact(copy.fd, chunk.data(), n)) {
      ::unlink(path.c_str());
      return 0;
    }
    position += static_cast<int64_t>(n);
    left -= static_cast<int64_t>(n);
  }
  if (::close(copy.fd) != 0) {
    copy.fd = -1;
    ::unlink(path.c_str());
    return 0;
  }
  copy.fd = -1;
  temp_path = path;
  return entry.length;
}

int64_t extract_demo_file(std::string_view name, std::string& temp_path) {
  if (const char* store_file = std::getenv(demo_store_variable); store_file != nullptr && store_file[0] != '\0') {
    if (int64_t length = extract_demo_file_from(store_file, name, temp_path); length > 0) return length;
  }
  return extract_demo_file_from(find_own_executable(), name, temp_path);
}

namespace {

bool is_sound_name(std::string_view name) {
  return !name.empty() && name.size() <= demo_store_name_bytes && name.find('\0') == std::string_view::npos &&
         name.back() != ' ';
}

enum class append_result { ok, cannot_read, cannot_write };

// Appends the whole file at path to out, counting the bytes in written.
append_result append_file(int out, const std::string& path, int64_t& written) {
  file_guard in;
  in.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) return append_result::cannot_read;
  std::vector<char> chunk(demo_store_copy_chunk_bytes);
  for (;;) {
    ssize_t got = ::read(in.fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return append_result::cannot_read;
    if (got == 0) return append_result::ok;
    if (!write_exact(out, chunk.data(), static_cast<std::size_t>(got))) return append_result::cannot_write;
    written += got;
  }
}

store_write_status status_of(append_result result) {
  return result == append_result::cannot_read ? store_write_status::cannot_read_input
                                              : store_write_status::cannot_write_output;
}

}  // namespace

store_write_status write_demo_store(const std::string& image_path, const std::string& output_path,
                                    std::span<const demo_store_input> entries, std::string* problem) {
  auto fail = [problem](store_write_status status, const std::string& what) {
    if (problem != nullptr) *problem = what;
    return status;
  };
  if (entries.size() > demo_store_max_entries) return fail(store_write_status::too_many_entries, "");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!is_sound_name(entries[i].name)) return fail(store_write_status::bad_name, entries[i].name);
    for (std::size_t j = 0; j < i; ++j)
      if (entries[j].name == entries[i].name) return fail(store_write_status::bad_name, entries[i].name);
  }

  // Writing over the image itself would destroy the input.
  struct stat image_info {
  }, output_info{};
  if (::stat(image_path.c_str(), &image_info) != 0) return fail(store_write_status::cannot_read_input, image_path);
  if (::stat(output_path.c_str(), &output_info) == 0 && output_info.st_dev == image_info.st_dev &&
      output_info.st_ino == image_info.st_ino)
    return fail(store_write_status::cannot_write_output, output_path);

  file_guard out;
  ::unlink(output_path.c_str());  // a stale output is replaced, never written through
  out.fd = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
  if (out.fd < 0) return fail(store_write_status::cannot_write_output, output_path);
  auto abandon = [&](store_write_status status, const std::string& what) {
    ::close(out.fd);
    out.fd = -1;
    ::unlink(output_path.c_str());
    return fail(status, what);
  };

  constexpr int64_t max_store_bytes = int64_t{1} << 32;
  int64_t written = 0;
  if (append_result r = append_file(out.fd, image_path, written); r != append_result::ok)
    return abandon(status_of(r), image_path);
  std::vector<unsigned char> directory(entries.size() * demo_store_entry_bytes, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int64_t offset = written;
    if (append_result r = append_file(out.fd, entries[i].path, written); r != append_result::ok)
      return abandon(status_of(r), entries[i].path);
    if (written >= max_store_bytes) return abandon(store_write_status::too_large, entries[i].path);
    unsigned char* e = directory.data() + i * demo_store_entry_bytes;
    std::memcpy(e, entries[i].name.data(), entries[i].name.size());
    put_le32(e + demo_store_name_bytes, static_cast<uint32_t>(offset));
    put_le32(e + demo_store_name_bytes + 4, static_cast<uint32_t>(written - offset));
  }
  unsigned char trailer[demo_store_trailer_bytes];
  put_le32(trailer, static_cast<uint32_t>(entries.size()));
  put_le32(trailer + 4, demo_store_magic);
  if (written + static_cast<int64_t>(directory.size() + sizeof trailer) > max_store_bytes)
    return abandon(store_write_status::too_large, output_path);
  if (!write_exact(out.fd, directory.data(), directory.size()) || !write_exact(out.fd, trailer, sizeof trailer))
    return abandon(store_write_status::cannot_write_output, output_path);
  if (::close(out.fd) != 0) {
    out.fd = -1;
    ::unlink(output_path.c_str());
    return fail(store_write_status::cannot_write_output, output_path);
  }
  out.fd = -1;
  return store_write_status::ok;
}

}  // namespace hf::platform
