// Replacements and the files a run reads: a named output file is written
// beside its target and renamed over it only when complete, and never over a
// file the run reads or has read (kept by device and inode).
#include "run/units/unit_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <utility>
#include <unistd.h>

#include "platform/program_entry.h"

namespace hf::run {

namespace {

// The error of the last failed call (EIO when it left errno clear).
int last_os_error() { return errno != 0 ? errno : EIO; }

// The identity of a file that can be a run's input: only regular files and
// FIFOs (a device is never replaced, only written in place).
bool input_identity(const struct stat& st, file_identity& id) {
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) return false;
    id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

bool open_file_identity(int fd, file_identity& id) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && input_identity(st, id);
}

// Folder and last component of a path ("." for a bare name).
void split_path(const std::string& path, std::string& folder, std::string& base) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        base = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
}

// The hidden name's characters beyond NAME: ".", ".hf" and 8 hex digits.
constexpr std::size_t replacement_name_extra = 12;

// The longest name the folder takes (NAME_MAX when the system does not say).
std::size_t folder_name_max(const std::string& folder) {
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : static_cast<std::size_t>(NAME_MAX);
}

// NAME as the hidden name holds it: cut, at the start of a UTF-8 character,
// where the whole name would pass the longest name the folder takes.
std::string hidden_base(const std::string& base, std::size_t name_max) {
    if (base.size() + replacement_name_extra <= name_max) return base;
    std::size_t keep = name_max > replacement_name_extra ? name_max - replacement_name_extra : 0;
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    return base.substr(0, keep);
}

// Creates the new file of a replacement beside its target, under a name
// that no other file has: ".NAME.hfXXXXXXXX" in the target's folder, NAME
// cut so that the hidden name is no longer than the folder takes.
int create_replacement_file(const std::string& target, std::string& created, int& fd) {
    std::string folder, base;
    split_path(target, folder, base);
    base = hidden_base(base, folder_name_max(folder));
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(::getpid()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        char tag[17];
        std::snprintf(tag, sizeof tag, "%08llx", static_cast<unsigned long long>(seed >> 32));
        created = (folder == "/" ? "/" : folder + "/") + "." + base + ".hf" + tag;
        errno = 0;
        fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) return io_ok;
        if (errno != EEXIST) return last_os_error();
    }
    return last_os_error();
}

}  // namespace

int unit_files::open_replacement(int32_t unit, std::string_view path, unit_form form,
                                 std::string_view display_name) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file != nullptr) return io_already_open;
    replacement_stream r;
    if (const int status = open_replacement_stream(path, r); status != io_ok) return status;
    *u = open_unit{};
    u->file = r.file;
    u->display_name = display_name.empty() ? std::string(path) : std::string(display_name);
    u->path = std::move(r.path);
    u->replaces = std::move(r.replaces);
    u->signal_removal = r.signal_removal;
    u->form = form;
    u->access = unit_access::sequential;
    return io_ok;
}

int unit_files::open_replacement_stream(std::string_view path, replacement_stream& r) {
    r = replacement_stream{};
    std::string target(path);
    if (target.empty()) return io_file_missing;
    struct stat st {};
    const bool present = ::stat(target.c_str(), &st) == 0;
    if (present && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return EISDIR;
    }
    if (present && is_read_by_run(target)) {
        errno = EBUSY;
        return io_file_in_use;
    }
    std::FILE* f = nullptr;
    std::string created;
    if (present && !S_ISREG(st.st_mode)) {
        // A FIFO or a device: written where it is, never renamed over.
        int fd = -1;
        do {
            errno = 0;
            fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return last_os_error();
        f = ::fdopen(fd, "wb");
        if (f == nullptr) {
            const int e = last_os_error();
            ::close(fd);
            return e;
        }
    } else {
        if (present) {
            // The file a symbolic link names is the one replaced.
            if (char* resolved = ::realpath(target.c_str(), nullptr); resolved != nullptr) {
                target = resolved;
                std::free(resolved);
            }
            // The rename asks only for the folder's leave: a file the user
            // may not write is refused here, as the shell's ">" refuses it.
            errno = 0;
            if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return last_os_error();
        }
        int fd = -1;
        if (const int status = create_replacement_file(target, created, fd); status != io_ok) return status;
        if (present) (void)::fchmod(fd, st.st_mode & 07777);
        // A file read whose inode the new file has is gone: its identity
        // must not refuse a later write over the new file.
        if (file_identity made; open_file_identity(fd, made)) std::erase(files_read_, made);
        f = ::fdopen(fd, "wb");
        if (f == nullptr) {
            const int e = last_os_error();
            ::close(fd);
            ::unlink(created.c_str());
            return e;
        }
    }
    r.file = f;
    if (!created.empty()) {
        // A signal that ends the run before the close removes the new file.
        r.signal_removal = platform::register_signal_removal(created.c_str());
        r.path = std::move(created);
        r.replaces = std::move(target);
    }
    return io_ok;
}

void unit_files::hold_as_read(int32_t unit) {
    const open_unit* u = find(unit);
    if (u == nullptr || u->file == nullptr) return;
    constexpr std::size_t max_held_inputs = 100;
    file_identity id;
    if (held_inputs_.size() >= max_held_inputs || !open_file_identity(::fileno(u->file), id)) return;
    for (const int fd : held_inputs_) {
        file_identity held;
        if (open_file_identity(fd, held) && held == id) return;
    }
    const int fd = ::fcntl(::fileno(u->file), F_DUPFD_CLOEXEC, 0);
    if (fd >= 0) held_inputs_.push_back(fd);
}

void unit_files::release_held_inputs() {
    for (const int fd : held_inputs_) ::close(fd);
    held_inputs_.clear();
    files_read_.clear();
}

void unit_files::note_identity_read(const file_identity& id) {
    if (files_read_.size() >= max_files_read) return;
    if (std::find(files_read_.begin(), files_read_.end(), id) == files_read_.end()) files_read_.push_back(id);
}

void unit_files::note_file_read(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    note_identity_read({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)});
}

bool unit_files::is_read_by_run(std::string_view path) const {
    struct stat st {};
    file_identity id;
    if (::stat(std::string(path).c_str(), &st) != 0 || !input_identity(st, id)) return false;
    for (int32_t unit = 1; unit <= max_unit_number; ++unit) {
        const open_unit& u = units_[static_cast<std::size_t>(unit - 1)];
        if (u.file == nullptr || unit == unit_number(run_unit::console_output) || !u.replaces.empty()) continue;
        file_identity open;
        if (open_file_identity(::fileno(u.file), open) && open == id) return true;
    }
    for (const int fd : held_inputs_) {
        file_identity held;
        if (open_file_identity(fd, held) && held == id) return true;
    }
    return std::find(files_read_.begin(), files_read_.end(), id) != files_read_.end();
}

int unit_files::close_replacement_stream(replacement_stream& r, bool complete, int write_error) {
    if (r.file == nullptr) return io_ok;
    errno = 0;
    int status = complete ? write_error : io_ok;
    const bool in_place = r.path.empty();
    if (complete && status == io_ok) {
        // On the disk before the rename, so that no crash leaves a cut file
        // under the target's name. A file system that cannot sync (EINVAL)
        // is taken as it is.
        if (std::fflush(r.file) != 0 || (!in_place && ::fsync(::fileno(r.file)) != 0 && errno != EINVAL)) {
            status = last_os_error();
        }
    }
    // A file dropped may fail to flush its rest: that matters to no one.
    if (std::fclose(r.file) != 0 && complete && status == io_ok) status = last_os_error();
    if (!in_place) {
        if (complete && status == io_ok && ::rename(r.path.c_str(), r.replaces.c_str()) != 0) status = last_os_error();
        if (!complete || status != io_ok) {
            const int saved = errno;
            ::unlink(r.path.c_str());
            errno = saved;
        }
        platform::release_signal_removal(r.signal_removal);
    }
    r = replacement_stream{};
    return status;
}

}  // namespace hf::run
