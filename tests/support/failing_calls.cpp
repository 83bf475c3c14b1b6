// Failing calls: a library that a test preloads (LD_PRELOAD) to make one
// call of the C library fail where no file system here fails it, for a file
// whose name holds a given text. Without HF_FAIL_CALL it only passes the
// calls on.
//
//   HF_FAIL_CALL   the call that fails: "fflush", "fclose", "fsync",
//                  "rename", "fallocate", "pwrite" or "flock"
//   HF_FAIL_NAME   the text the file's name must hold: the name the
//                  descriptor reads in /proc/self/fd (fflush, fclose,
//                  fsync, fallocate, pwrite, flock), or the new name (rename)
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
//                    is done that takes its file to HF_RAISE_BYTES bytes)
//                    or "flock" (once an exclusive lock is taken: a save
//                    that holds a lock, stopped there, shows who waits);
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
//   HF_NO_CHMOD    chmod, fchmod and fchmodat fail with ENOSYS, as on a
//                  FUSE FAT mount
//   HF_ALL_MODES_0777  stat, fstat, lstat, fstatat and statx report every
//                  regular file as mode 0777, as exFAT does, and chmod,
//                  fchmod and fchmodat succeed changing nothing
//
// The steps of a save, counted, and a run killed between two of them:
//
//   HF_COUNT_CALLS_TO  a file that gets a line for each counted call, as it
//                  is done: its number (from 1), the call and the names
//                  ("3 rename /d/.a.hf1b2c3d4e /d/a"); appended to, so that
//                  a killed run keeps the lines of what it did
//   HF_COUNT_NAME  the text a counted call's file name must hold, the name
//                  made absolute (a descriptor's as /proc/self/fd reads it):
//                  a folder's path counts the calls in that folder only
//   HF_KILL_AT_CALL  N: SIGKILL raised once the N-th counted call is done
//                  (whether it succeeded or not); 0 raises it just before
//                  the first, so that 0 to the count kill the run at every
//                  step, before the first and after each
//
// The calls counted are those that change a file or a folder: an open that
// creates or truncates (open, open64, openat, fopen for writing, mkstemp),
// rename, renameat, renameat2, link, linkat, unlink, unlinkat, chmod,
// fchmod, fchmodat, fchown, fsync, fdatasync, ftruncate, fallocate, and on
// a regular file write, pwrite, fflush and the close (close, fclose) of a
// descriptor open for writing. Writes that the C library makes from a
// stream's buffer are seen at the stream's fflush or fclose only.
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

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The counted calls (HF_COUNT_CALLS_TO, HF_KILL_AT_CALL).
int counted_calls = 0;

bool counting() { return std::getenv("HF_COUNT_CALLS_TO") != nullptr || std::getenv("HF_KILL_AT_CALL") != nullptr; }

// The name of the file open on fd: the name it was linked to, else the one
// /proc/self/fd reads ("" when none).
std::string descriptor_name(int fd) {
  if (fd >= 0 && fd < most_descriptors && linked_names[fd][0] != '\0') return linked_names[fd];
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  char name[most_name];
  const ssize_t n = ::readlink(path, name, sizeof name - 1);
  if (n <= 0) return "";
  name[n] = '\0';
  return name;
}

// PATH made absolute: from dirfd's folder, else from the working folder.
std::string absolute_name(int dirfd, const char* path) {
  if (path == nullptr) return "";
  if (path[0] == '/') return path;
  std::string folder;
  if (dirfd == AT_FDCWD) {
    char here[most_name];
    if (::getcwd(here, sizeof here) != nullptr) folder = here;
  } else {
    folder = descriptor_name(dirfd);
  }
  return folder + "/" + path;
}

// Whether the call on these names is counted: counting, and one of them
// holding HF_COUNT_NAME where it is set. The kill before the first.
bool counts(const std::string& name, const std::string& other = "") {
  if (!counting()) return false;
  const char* text = std::getenv("HF_COUNT_NAME");
  if (text != nullptr && name.find(text) == std::string::npos && other.find(text) == std::string::npos) return false;
  const char* at = std::getenv("HF_KILL_AT_CALL");
  if (at != nullptr && counted_calls == 0 && std::atoi(at) == 0) ::kill(::getpid(), SIGKILL);
  return true;
}

// Notes a counted call once it is done, and kills the run at HF_KILL_AT_CALL.
void counted(const char* call, const std::string& name, const std::string& other = "") {
  const int saved = errno;
  ++counted_calls;
  if (const char* to = std::getenv("HF_COUNT_CALLS_TO"); to != nullptr) {
    static const auto next_open = next_definition<int (*)(const char*, int, ...)>("open");
    static const auto next_write = next_definition<ssize_t (*)(int, const void*, size_t)>("write");
    static const auto next_close = next_definition<int (*)(int)>("close");
    const std::string line = std::to_string(counted_calls) + " " + call + " " + name + (other.empty() ? "" : " " + other) + "\n";
    const int fd = next_open(to, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      (void)next_write(fd, line.data(), line.size());
      (void)next_close(fd);
    }
  }
  if (const char* at = std::getenv("HF_KILL_AT_CALL"); at != nullptr && std::atoi(at) == counted_calls) {
    ::kill(::getpid(), SIGKILL);
  }
  errno = saved;
}

// Whether fd is a regular file open for writing.
bool written_file(int fd) {
  static const auto next_fstat = next_definition<int (*)(int, struct stat*)>("fstat");
  struct stat st {};
  if (fd < 0 || next_fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// Whether fd is a regular file.
bool regular_file(int fd) {
  static const auto next_fstat = next_definition<int (*)(int, struct stat*)>("fstat");
  struct stat st {};
  return fd >= 0 && next_fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Whether an open with these flags changes a file: it creates or truncates.
bool changes_a_file(int flags) {
  return (flags & O_CREAT) != 0 || (flags & O_TRUNC) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// A counted call that changes a file: CALL on NAME (and OTHER), done by
// `run`, its result passed on.
template <class Run>
auto counted_call(const char* call, const std::string& name, const std::string& other, Run run) {
  const bool count = counts(name, other);
  const auto result = run();
  if (count) counted(call, name, other);
  return result;
}

// The mode a file system without modes shows (HF_ALL_MODES_0777).
mode_t shown_mode(mode_t mode) {
  return std::getenv("HF_ALL_MODES_0777") != nullptr && S_ISREG(mode) ? (mode & S_IFMT) | 0777 : mode;
}

template <class Stat>
int shown(int result, Stat* st) {
  if (result == 0) st->st_mode = shown_mode(st->st_mode);
  return result;
}

// A mode change where the file system has none: refused (HF_NO_CHMOD) or
// taken and dropped (HF_ALL_MODES_0777); -2 where it goes on.
int mode_change_emulated() {
  if (std::getenv("HF_NO_CHMOD") != nullptr) {
    errno = ENOSYS;
    return -1;
  }
  if (std::getenv("HF_ALL_MODES_0777") != nullptr) return 0;
  return -2;
}

// The open of a new file, refused for O_TMPFILE under HF_NO_UNNAMED_FILES.
template <class Open>
int open_file(Open next, const char* path, int flags, va_list more) {
  const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(more, mode_t) : 0;
  const bool count = counting() && changes_a_file(flags) && counts(absolute_name(AT_FDCWD, path));
  int fd = -1;
  if ((flags & O_TMPFILE) == O_TMPFILE && std::getenv("HF_NO_UNNAMED_FILES") != nullptr) {
    errno = EOPNOTSUPP;
  } else {
    fd = next(path, flags, mode);
  }
  if (count) counted("open", absolute_name(AT_FDCWD, path));
  return fd;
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
  const bool count = counting() && counts(absolute_name(olddirfd, oldpath), absolute_name(newdirfd, newpath));
  const int result = next(olddirfd, oldpath, newdirfd, newpath, flags);
  const int saved = errno;
  if (count) counted("linkat", absolute_name(olddirfd, oldpath), absolute_name(newdirfd, newpath));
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
  const bool count = stream != nullptr && counting() && regular_file(::fileno(stream)) &&
                     counts(descriptor_name(::fileno(stream)));
  const std::string name = count ? descriptor_name(::fileno(stream)) : "";
  int result = EOF;
  if (stream != nullptr && fails("fflush") && descriptor_matches(::fileno(stream))) {
    errno = failure_errno();
  } else {
    result = next(stream);
  }
  if (count) counted("fflush", name);
  return result;
}

int fsync(int fd) {
  static const auto next = next_definition<int (*)(int)>("fsync");
  const bool count = counting() && counts(descriptor_name(fd));
  int result = -1;
  if (fails("fsync") && descriptor_matches(fd)) {
    errno = failure_errno();
  } else {
    result = next(fd);
  }
  if (count) counted("fsync", descriptor_name(fd));
  return result;
}

int fclose(FILE* stream) {
  static const auto next = next_definition<int (*)(FILE*)>("fclose");
  const int fd = ::fileno(stream);
  const bool fail = fails("fclose") && descriptor_matches(fd);
  const bool count = counting() && written_file(fd) && counts(descriptor_name(fd));
  const std::string name = count ? descriptor_name(fd) : "";
  forget(fd);
  const int result = next(stream);
  if (count) counted("fclose", name);
  if (!fail) return result;
  // Closed all the same, as a close that fails still frees its descriptor.
  errno = failure_errno();
  return EOF;
}

int close(int fd) {
  static const auto next = next_definition<int (*)(int)>("close");
  const bool count = counting() && written_file(fd) && counts(descriptor_name(fd));
  const std::string name = count ? descriptor_name(fd) : "";
  forget(fd);
  const int result = next(fd);
  if (count) counted("close", name);
  return result;
}

int rename(const char* oldpath, const char* newpath) {
  static const auto next = next_definition<int (*)(const char*, const char*)>("rename");
  const bool count = counting() && counts(absolute_name(AT_FDCWD, oldpath), absolute_name(AT_FDCWD, newpath));
  raise_at("before_rename", name_matches(newpath, "HF_RAISE_NAME"));
  int result = -1;
  if (fails("rename") && name_matches(newpath)) {
    errno = failure_errno();
  } else {
    result = next(oldpath, newpath);
  }
  const int saved = errno;
  raise_at("rename", result == 0 && name_matches(newpath, "HF_RAISE_NAME"));
  errno = saved;
  if (count) counted("rename", absolute_name(AT_FDCWD, oldpath), absolute_name(AT_FDCWD, newpath));
  return result;
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  static const auto next = next_definition<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  const bool count = counting() && counts(absolute_name(olddirfd, oldpath), absolute_name(newdirfd, newpath));
  const char* const call = (flags & RENAME_EXCHANGE) != 0    ? "renameat2(exchange)"
                           : (flags & RENAME_NOREPLACE) != 0 ? "renameat2(noreplace)"
                                                             : "renameat2";
  const auto note = [&] {
    if (count) counted(call, absolute_name(olddirfd, oldpath), absolute_name(newdirfd, newpath));
  };
  if ((std::getenv("HF_NO_RENAME_EXCHANGE") != nullptr && (flags & RENAME_EXCHANGE) != 0) ||
      (std::getenv("HF_NO_RENAME_FLAGS") != nullptr && flags != 0)) {
    errno = EINVAL;
    note();
    return -1;
  }
  raise_at("before_rename", name_matches(newpath, "HF_RAISE_NAME"));
  if (fails("rename") && name_matches(newpath)) {
    errno = failure_errno();
    note();
    return -1;
  }
  const int result = next(olddirfd, oldpath, newdirfd, newpath, flags);
  const int saved = errno;
  raise_at("rename", result == 0 && name_matches(newpath, "HF_RAISE_NAME"));
  errno = saved;
  note();
  return result;
}

int link(const char* oldpath, const char* newpath) {
  static const auto next = next_definition<int (*)(const char*, const char*)>("link");
  const bool count = counting() && counts(absolute_name(AT_FDCWD, oldpath), absolute_name(AT_FDCWD, newpath));
  int result = -1;
  if (std::getenv("HF_NO_HARD_LINKS") != nullptr) {
    errno = EPERM;
  } else {
    result = next(oldpath, newpath);
  }
  const int saved = errno;
  if (count) counted("link", absolute_name(AT_FDCWD, oldpath), absolute_name(AT_FDCWD, newpath));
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
  const bool count = counting() && counts(descriptor_name(fd));
  raise_at("fallocate", descriptor_matches(fd, "HF_RAISE_NAME"));
  int result = -1;
  if (fails("fallocate") && descriptor_matches(fd) && fails_now()) {
    errno = failure_errno();
  } else {
    result = next(fd, mode, offset, length);
  }
  if (count) counted("fallocate", descriptor_name(fd));
  return result;
}

int flock(int fd, int operation) {
  static const auto next = next_definition<int (*)(int, int)>("flock");
  if (fails("flock") && descriptor_matches(fd) && fails_now()) {
    errno = failure_errno();
    return -1;
  }
  const int result = next(fd, operation);
  const int saved = errno;
  raise_at("flock", result == 0 && (operation & LOCK_EX) != 0 && descriptor_matches(fd, "HF_RAISE_NAME"));
  errno = saved;
  return result;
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
  const bool count = counting() && regular_file(fd) && counts(descriptor_name(fd));
  if (fails("pwrite") && descriptor_matches(fd) && fails_now()) {
    errno = failure_errno();
    if (count) counted("pwrite", descriptor_name(fd));
    return -1;
  }
  const ssize_t result = next(fd, data, size, offset);
  const int saved = errno;
  raise_at("pwrite", result > 0 && descriptor_matches(fd, "HF_RAISE_NAME"));
  errno = saved;
  if (count) counted("pwrite", descriptor_name(fd));
  return result;
}

int openat(int dirfd, const char* path, int flags, ...) {
  static const auto next = next_definition<int (*)(int, const char*, int, ...)>("openat");
  va_list more;
  va_start(more, flags);
  const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(more, mode_t) : 0;
  va_end(more);
  return counted_call("openat", changes_a_file(flags) && counting() ? absolute_name(dirfd, path) : "", "",
                      [&] { return next(dirfd, path, flags, mode); });
}

FILE* fopen(const char* path, const char* mode) {
  static const auto next = next_definition<FILE* (*)(const char*, const char*)>("fopen");
  const bool writes = mode != nullptr && (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr);
  if (!writes || !counting()) return next(path, mode);
  return counted_call("fopen", absolute_name(AT_FDCWD, path), "", [&] { return next(path, mode); });
}

FILE* fopen64(const char* path, const char* mode) {
  static const auto next = next_definition<FILE* (*)(const char*, const char*)>("fopen64");
  const bool writes = mode != nullptr && (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr);
  if (!writes || !counting()) return next(path, mode);
  return counted_call("fopen", absolute_name(AT_FDCWD, path), "", [&] { return next(path, mode); });
}

int mkstemp(char* name) {
  static const auto next = next_definition<int (*)(char*)>("mkstemp");
  if (!counting()) return next(name);
  return counted_call("mkstemp", absolute_name(AT_FDCWD, name), "", [&] { return next(name); });
}

int mkostemp(char* name, int flags) {
  static const auto next = next_definition<int (*)(char*, int)>("mkostemp");
  if (!counting()) return next(name, flags);
  return counted_call("mkostemp", absolute_name(AT_FDCWD, name), "", [&] { return next(name, flags); });
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
  static const auto next = next_definition<int (*)(int, const char*, int, const char*)>("renameat");
  if (!counting()) return next(olddirfd, oldpath, newdirfd, newpath);
  return counted_call("renameat", absolute_name(olddirfd, oldpath), absolute_name(newdirfd, newpath),
                      [&] { return next(olddirfd, oldpath, newdirfd, newpath); });
}

int unlink(const char* path) {
  static const auto next = next_definition<int (*)(const char*)>("unlink");
  if (!counting()) return next(path);
  return counted_call("unlink", absolute_name(AT_FDCWD, path), "", [&] { return next(path); });
}

int unlinkat(int dirfd, const char* path, int flags) {
  static const auto next = next_definition<int (*)(int, const char*, int)>("unlinkat");
  if (!counting()) return next(dirfd, path, flags);
  return counted_call("unlinkat", absolute_name(dirfd, path), "", [&] { return next(dirfd, path, flags); });
}

int chmod(const char* path, mode_t mode) {
  static const auto next = next_definition<int (*)(const char*, mode_t)>("chmod");
  const auto run = [&] {
    const int emulated = mode_change_emulated();
    return emulated != -2 ? emulated : next(path, mode);
  };
  if (!counting()) return run();
  return counted_call("chmod", absolute_name(AT_FDCWD, path), "", run);
}

int fchmod(int fd, mode_t mode) {
  static const auto next = next_definition<int (*)(int, mode_t)>("fchmod");
  const auto run = [&] {
    const int emulated = mode_change_emulated();
    return emulated != -2 ? emulated : next(fd, mode);
  };
  if (!counting()) return run();
  return counted_call("fchmod", descriptor_name(fd), "", run);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
  static const auto next = next_definition<int (*)(int, const char*, mode_t, int)>("fchmodat");
  const auto run = [&] {
    const int emulated = mode_change_emulated();
    return emulated != -2 ? emulated : next(dirfd, path, mode, flags);
  };
  if (!counting()) return run();
  return counted_call("fchmodat", absolute_name(dirfd, path), "", run);
}

int fchown(int fd, uid_t owner, gid_t group) {
  static const auto next = next_definition<int (*)(int, uid_t, gid_t)>("fchown");
  if (!counting()) return next(fd, owner, group);
  return counted_call("fchown", descriptor_name(fd), "", [&] { return next(fd, owner, group); });
}

int fdatasync(int fd) {
  static const auto next = next_definition<int (*)(int)>("fdatasync");
  if (!counting()) return next(fd);
  return counted_call("fdatasync", descriptor_name(fd), "", [&] { return next(fd); });
}

int ftruncate(int fd, off_t length) {
  static const auto next = next_definition<int (*)(int, off_t)>("ftruncate");
  if (!counting()) return next(fd, length);
  return counted_call("ftruncate", descriptor_name(fd), "", [&] { return next(fd, length); });
}

ssize_t write(int fd, const void* data, size_t size) {
  static const auto next = next_definition<ssize_t (*)(int, const void*, size_t)>("write");
  if (!counting() || !regular_file(fd)) return next(fd, data, size);
  return counted_call("write", descriptor_name(fd), "", [&] { return next(fd, data, size); });
}

int stat(const char* path, struct stat* st) {
  static const auto next = next_definition<int (*)(const char*, struct stat*)>("stat");
  return shown(next(path, st), st);
}

int stat64(const char* path, struct stat64* st) {
  static const auto next = next_definition<int (*)(const char*, struct stat64*)>("stat64");
  return shown(next(path, st), st);
}

int lstat(const char* path, struct stat* st) {
  static const auto next = next_definition<int (*)(const char*, struct stat*)>("lstat");
  return shown(next(path, st), st);
}

int lstat64(const char* path, struct stat64* st) {
  static const auto next = next_definition<int (*)(const char*, struct stat64*)>("lstat64");
  return shown(next(path, st), st);
}

int fstat(int fd, struct stat* st) {
  static const auto next = next_definition<int (*)(int, struct stat*)>("fstat");
  return shown(next(fd, st), st);
}

int fstat64(int fd, struct stat64* st) {
  static const auto next = next_definition<int (*)(int, struct stat64*)>("fstat64");
  return shown(next(fd, st), st);
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
  static const auto next = next_definition<int (*)(int, const char*, struct stat*, int)>("fstatat");
  return shown(next(dirfd, path, st, flags), st);
}

int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
  static const auto next = next_definition<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  return shown(next(dirfd, path, st, flags), st);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* st) {
  static const auto next = next_definition<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
  const int result = next(dirfd, path, flags, mask, st);
  if (result == 0 && (st->stx_mask & STATX_MODE) != 0) {
    st->stx_mode = static_cast<decltype(st->stx_mode)>(shown_mode(st->stx_mode));
  }
  return result;
}

}  // extern "C"
