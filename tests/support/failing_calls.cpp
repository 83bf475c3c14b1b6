// Failing calls: a library that a test preloads (LD_PRELOAD) to make one
// call of the C library fail where no file system here fails it, for a file
// whose name holds a given text. Without HF_FAIL_CALL it only passes the
// calls on.
//
//   HF_FAIL_CALL   the call that fails: "fflush", "fclose", "fsync",
//                  "rename", "fallocate" or "pwrite"
//   HF_FAIL_NAME   the text the file's name must hold: the name the
//                  descriptor reads in /proc/self/fd (fflush, fclose,
//                  fsync, fallocate, pwrite), or the new name (rename)
//   HF_FAIL_ERRNO  the error number given (EIO when not set)
//   HF_FAIL_AFTER  the count of matching calls that pass before the
//                  failures begin (0 when not set)
//
// A signal raised at an exact step, as a signal that comes then would:
//
//   HF_RAISE_SIGNAL  the signal's number
//   HF_RAISE_CALL    the call it comes at, the first matching one:
//                    "rename" (once the rename is done), "before_rename"
//                    (a rename's start, the names not yet changed),
//                    "link" (once a new file has its name: an unnamed
//                    file linked, or a hidden name linked to it),
//                    "fallocate" (before it), "pwrite" (once the write
//                    is done) or "fwrite" (once a write through a stream
//                    is done that takes its file to HF_RAISE_BYTES bytes);
//                    SIGSTOP there holds the run at that step until a test
//                    sends SIGCONT
//   HF_RAISE_NAME    the text the file's name must hold, as above; texts
//                    separated by "|" are each enough
//   HF_RAISE_BYTES   the size fwrite waits for (1 when not set)
//   HF_NO_UNNAMED_FILES  when set, an open with O_TMPFILE fails with
//                  EOPNOTSUPP, as on a file system without it: a new file
//                  then has a name from the start, so that a flush or sync
//                  before it is linked can be aimed at it
//
// File systems that lack what the saves use where they can:
//
//   HF_NO_RENAME_EXCHANGE  renameat2 with RENAME_EXCHANGE fails with
//                  EINVAL, as on vfat, NFS or CIFS
//   HF_NO_RENAME_FLAGS  renameat2 with any flag fails with EINVAL (exFAT)
//   HF_NO_HARD_LINKS  link fails with EPERM (vfat, exFAT)
//   HF_NO_FILE_SYSTEM_SIZE  statvfs and fstatvfs report no blocks at all,
//                  as ramfs does
//
// A file made unnamed (O_TMPFILE) is known by the name it is linked to
// (linkat through /proc/self/fd) once it has one. The C library's own calls
// and a sanitizer's interceptors reach the next definition of each call
// through dlsym(RTLD_NEXT).
// open is defined here: the fortified inline wrapper of an optimized build
// would stand in its way.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/statvfs.h>
#include <sys/types.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int most_descriptors = 4096;
constexpr int most_name = 4096;
// The name each descriptor was linked to, "" when none.
char linked_names[most_descriptors][most_name];

template <class F>
F next_definition(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool fails(const char* call) {
  const char* which = std::getenv("HF_FAIL_CALL");
  return which != nullptr && std::strcmp(which, call) == 0;
}

// Whether this matching call fails: the first HF_FAIL_AFTER pass.
bool fails_now() {
  static int passed = 0;
  const char* text = std::getenv("HF_FAIL_AFTER");
  const int after = text != nullptr ? std::atoi(text) : 0;
  if (passed >= after) return true;
  ++passed;
  return false;
}

int failure_errno() {
  const char* text = std::getenv("HF_FAIL_ERRNO");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : EIO;
}

// Whether name holds the text of variable, or one of its texts separated by
// "|" (a hidden name or an unnamed file's "FOLDER/#").
bool name_matches(const char* name, const char* variable = "HF_FAIL_NAME") {
  const char* text = std::getenv(variable);
  if (text == nullptr || name == nullptr) return false;
  for (const char* from = text;;) {
    const char* bar = std::strchr(from, '|');
    const std::size_t n = bar != nullptr ? static_cast<std::size_t>(bar - from) : std::strlen(from);
    char part[most_name];
    if (n > 0 && n < sizeof part) {
      std::memcpy(part, from, n);
      part[n] = '\0';
      if (std::strstr(name, part) != nullptr) return true;
    }
    if (bar == nullptr) return false;
    from = bar + 1;
  }
}

// Whether the file open on fd is the one to fail: by its linked name, else
// by the name /proc/self/fd gives it.
bool descriptor_matches(int fd, const char* variable = "HF_FAIL_NAME") {
  if (fd >= 0 && fd < most_descriptors && linked_names[fd][0] != '\0' && name_matches(linked_names[fd], variable)) {
    return true;
  }
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  char name[most_name];
  const ssize_t n = ::readlink(path, name, sizeof name - 1);
  if (n <= 0) return false;
  name[n] = '\0';
  return name_matches(name, variable);
}

bool raised = false;

// Whether a signal is still to be raised at the call named.
bool raises_at(const char* call) {
  const char* which = std::getenv("HF_RAISE_CALL");
  return !raised && which != nullptr && std::getenv("HF_RAISE_SIGNAL") != nullptr && std::strcmp(which, call) == 0;
}

// Raises HF_RAISE_SIGNAL once, at the first call named HF_RAISE_CALL whose
// name matches HF_RAISE_NAME.
void raise_at(const char* call, bool matches) {
  if (!matches || !raises_at(call)) return;
  raised = true;
  ::kill(::getpid(), std::atoi(std::getenv("HF_RAISE_SIGNAL")));
}

// The open of a new file, refused for O_TMPFILE under HF_NO_UNNAMED_FILES.
template <class Open>
int open_file(Open next, const char* path, int flags, va_list more) {
  const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(more, mode_t) : 0;
  if ((flags & O_TMPFILE) == O_TMPFILE && std::getenv("HF_NO_UNNAMED_FILES") != nullptr) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return next(path, flags, mode);
}

// The sizes of a file system that tells none (ramfs) under HF_NO_FILE_SYSTEM_SIZE.
int sized(int result, struct statvfs* fs) {
  if (result == 0 && std::getenv("HF_NO_FILE_SYSTEM_SIZE") != nullptr) {
    fs->f_blocks = fs->f_bfree = fs->f_bavail = 0;
  }
  return result;
}

void forget(int fd) {
  if (fd >= 0 && fd < most_descriptors) linked_names[fd][0] = '\0';
}

}  // namespace

extern "C" {

// Tells a test that the library is loaded.
int hf_failing_calls_loaded() { return 1; }

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
  static const auto next = next_definition<int (*)(int, const char*, int, const char*, int)>("linkat");
  const int result = next(olddirfd, oldpath, newdirfd, newpath, flags);
  const int saved = errno;
  int fd = -1;
  if (result == 0 && std::sscanf(oldpath, "/proc/self/fd/%d", &fd) == 1 && fd >= 0 && fd < most_descriptors) {
    std::snprintf(linked_names[fd], most_name, "%s", newpath);
  }
  raise_at("link", result == 0 && name_matches(newpath, "HF_RAISE_NAME"));
  errno = saved;
  return result;
}

int open(const char* path, int flags, ...) {
  static const auto next = next_definition<int (*)(const char*, int, ...)>("open");
  va_list more;
  va_start(more, flags);
  const int fd = open_file(next, path, flags, more);
  va_end(more);
  return fd;
}

int open64(const char* path, int flags, ...) {
  static const auto next = next_definition<int (*)(const char*, int, ...)>("open64");
  va_list more;
  va_start(more, flags);
  const int fd = open_file(next, path, flags, more);
  va_end(more);
  return fd;
}

int fflush(FILE* stream) {
  static const auto next = next_definition<int (*)(FILE*)>("fflush");
  if (stream != nullptr && fails("fflush") && descriptor_matches(::fileno(stream))) {
    errno = failure_errno();
    return EOF;
  }
  return next(stream);
}

int fsync(int fd) {
  static const auto next = next_definition<int (*)(int)>("fsync");
  if (fails("fsync") && descriptor_matches(fd)) {
    errno = failure_errno();
    return -1;
  }
  return next(fd);
}

int fclose(FILE* stream) {
  static const auto next = next_definition<int (*)(FILE*)>("fclose");
  const int fd = ::fileno(stream);
  const bool fail = fails("fclose") && descriptor_matches(fd);
  forget(fd);
  const int result = next(stream);
  if (!fail) return result;
  // Closed all the same, as a close that fails still frees its descriptor.
  errno = failure_errno();
  return EOF;
}

int close(int fd) {
  static const auto next = next_definition<int (*)(int)>("close");
  forget(fd);
  return next(fd);
}

int rename(const char* oldpath, const char* newpath) {
  static const auto next = next_definition<int (*)(const char*, const char*)>("rename");
  raise_at("before_rename", name_matches(newpath, "HF_RAISE_NAME"));
  if (fails("rename") && name_matches(newpath)) {
    errno = failure_errno();
    return -1;
  }
  const int result = next(oldpath, newpath);
  const int saved = errno;
  raise_at("rename", result == 0 && name_matches(newpath, "HF_RAISE_NAME"));
  errno = saved;
  return result;
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  static const auto next = next_definition<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  if ((std::getenv("HF_NO_RENAME_EXCHANGE") != nullptr && (flags & RENAME_EXCHANGE) != 0) ||
      (std::getenv("HF_NO_RENAME_FLAGS") != nullptr && flags != 0)) {
    errno = EINVAL;
    return -1;
  }
  raise_at("before_rename", name_matches(newpath, "HF_RAISE_NAME"));
  if (fails("rename") && name_matches(newpath)) {
    errno = failure_errno();
    return -1;
  }
  const int result = next(olddirfd, oldpath, newdirfd, newpath, flags);
  const int saved = errno;
  raise_at("rename", result == 0 && name_matches(newpath, "HF_RAISE_NAME"));
  errno = saved;
  return result;
}

int link(const char* oldpath, const char* newpath) {
  static const auto next = next_definition<int (*)(const char*, const char*)>("link");
  if (std::getenv("HF_NO_HARD_LINKS") != nullptr) {
    errno = EPERM;
    return -1;
  }
  const int result = next(oldpath, newpath);
  const int saved = errno;
  raise_at("link", result == 0 && name_matches(newpath, "HF_RAISE_NAME"));
  errno = saved;
  return result;
}

int fstatvfs(int fd, struct statvfs* fs) {
  static const auto next = next_definition<int (*)(int, struct statvfs*)>("fstatvfs");
  return sized(next(fd, fs), fs);
}

int statvfs(const char* path, struct statvfs* fs) {
  static const auto next = next_definition<int (*)(const char*, struct statvfs*)>("statvfs");
  return sized(next(path, fs), fs);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
  static const auto next = next_definition<int (*)(int, int, off_t, off_t)>("fallocate");
  raise_at("fallocate", descriptor_matches(fd, "HF_RAISE_NAME"));
  if (fails("fallocate") && descriptor_matches(fd) && fails_now()) {
    errno = failure_errno();
    return -1;
  }
  return next(fd, mode, offset, length);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  static const auto next = next_definition<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
  const size_t result = next(data, size, count, stream);
  // Looked at only when a signal is to come here: every write passes by.
  if (result > 0 && raises_at("fwrite")) {
    const int saved = errno;
    const char* text = std::getenv("HF_RAISE_BYTES");
    const long long bytes = text != nullptr && std::atoll(text) > 0 ? std::atoll(text) : 1;
    raise_at("fwrite", ::ftello(stream) >= bytes && descriptor_matches(::fileno(stream), "HF_RAISE_NAME"));
    errno = saved;
  }
  return result;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static const auto next = next_definition<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (fails("pwrite") && descriptor_matches(fd) && fails_now()) {
    errno = failure_errno();
    return -1;
  }
  const ssize_t result = next(fd, data, size, offset);
  const int saved = errno;
  raise_at("pwrite", result > 0 && descriptor_matches(fd, "HF_RAISE_NAME"));
  errno = saved;
  return result;
}

}  // extern "C"
