// The open of a replacement: what a save writes to (a new file beside its
// target, renamed over it when whole; the old file written in place where a
// rename would change it otherwise than in content; a FIFO, socket or
// device where it is), and the files a run reads, which no save writes
// over (kept by device and inode).
#include "run/units/unit_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <utility>
#include <unistd.h>
#include <vector>

#include "platform/program_entry.h"
#include "run/units/in_place_aside.h"
#include "run/units/pending_files.h"

namespace hf::run {

namespace {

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
// Follows the symbolic links from path as the shell's ">" does: the first
// name that is not a link (which may not exist yet). A link that leads to a
// file other than a regular one (a FIFO, a socket, a device: /dev/stdout
// into a pipe, whose last link reads "pipe:[N]") stays as it is, to be
// opened where it leads. ELOOP for a loop or a chain longer than the
// system follows.
int follow_links(std::string& path) {
    constexpr int most_links = 40;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return io_ok;
        if (struct stat end {}; ::stat(path.c_str(), &end) == 0 && !S_ISREG(end.st_mode)) return io_ok;
        if (hops == most_links) return ELOOP;
        std::string text(static_cast<std::size_t>(PATH_MAX), '\0');
        errno = 0;
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0) return last_os_error();
        if (static_cast<std::size_t>(n) >= text.size()) return ENAMETOOLONG;
        text.resize(static_cast<std::size_t>(n));
        if (text.empty()) return ENOENT;
        if (text[0] != '/') {
            std::string folder, base;
            split_path(path, folder, base);
            text = (folder == "/" ? "/" : folder + "/") + text;
        }
        path = std::move(text);
        if (path.size() >= path_max()) return ENAMETOOLONG;
    }
}

// A descriptor of this process open for writing on the file st (of its
// kind, device and inode), copied (close on exec); -1 when the process holds
// none. The copy shares the descriptor's offset and O_APPEND.
int own_write_descriptor(const struct stat& st) {
    constexpr int most_descriptors_searched = 1024;
    for (int fd = 0; fd < most_descriptors_searched; ++fd) {
        struct stat open {};
        if (::fstat(fd, &open) != 0 || (open.st_mode & S_IFMT) != (st.st_mode & S_IFMT) ||
            open.st_dev != st.st_dev || open.st_ino != st.st_ino) {
            continue;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) continue;
        return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    }
    return -1;
}

// Opens the FIFO, socket or device st at target for writing where it is. A
// socket has no open by name: one the process holds (its standard output,
// named /dev/stdout) is written through a copy of its descriptor.
int open_in_place(const std::string& target, const struct stat& st, int& fd) {
    do {
        errno = 0;
        fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return io_ok;
    const int e = last_os_error();
    if (e == ENXIO && S_ISSOCK(st.st_mode)) fd = own_write_descriptor(st);
    if (fd >= 0) return io_ok;
    errno = e;
    return e;
}

// The stream of a file written where it is, on descriptor fd (closed on a
// failure). The transcript so far goes out first, so that it stands before
// what the stream writes when both reach the same file.
int in_place_stream(int fd, replacement_stream& r) {
    std::fflush(stdout);
    errno = 0;
    r.file = ::fdopen(fd, "wb");
    if (r.file != nullptr) platform::note_stream_onto_standard_output(fd);
    if (r.file != nullptr) return io_ok;
    const int e = last_os_error();
    ::close(fd);
    errno = e;
    return e;
}

// Opens the old regular file at target for writing where it stands,
// neither cut nor created, and the file aside that its stream writes (see
// replacement_stream::in_place_file); reason: why it is written in place.
int open_file_in_place(const std::string& target, in_place_reason reason, replacement_stream& r) {
    errno = 0;
    const int target_fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (target_fd < 0) return last_os_error();
    if (const int status = open_in_place_aside(target, reason, r.file, r.aside); status != io_ok) {
        ::close(target_fd);
        errno = status;
        return status;
    }
    r.in_place_file = true;
    r.target_fd = target_fd;
    return io_ok;
}

// Whether the file has extended attributes (an ACL is one), which a new
// file renamed over it would not have.
bool has_extended_attributes(const std::string& path) {
    errno = 0;
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    return size > 0 || (size < 0 && errno == ERANGE);
}

// Gives the new file open on fd the owner and group of the old file st:
// false when the user may not set them (another user's file, a group the
// user is not in), which the rename would then take from the file. Its
// mode it takes at the rename (replacement_stream::mode), after the owner,
// whose change clears the set-user and set-group bits.
bool take_old_file_owner(int fd, const struct stat& st) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    if (made.st_uid == st.st_uid && made.st_gid == st.st_gid) return true;
    const uid_t owner = made.st_uid == st.st_uid ? static_cast<uid_t>(-1) : st.st_uid;
    const gid_t group = made.st_gid == st.st_gid ? static_cast<gid_t>(-1) : st.st_gid;
    return ::fchown(fd, owner, group) == 0;
}

}  // namespace

shared_file outputs_share_file(std::string_view first, std::string_view second) {
    std::string a(first), b(second);
    if (follow_links(a) != io_ok || follow_links(b) != io_ok) return shared_file::none;
    struct stat sa {}, sb {};
    const bool has_a = ::stat(a.c_str(), &sa) == 0, has_b = ::stat(b.c_str(), &sb) == 0;
    if (has_a && has_b) {
        // A device (/dev/null) or a FIFO takes both in turn: nothing is written over.
        return S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? shared_file::same_file
                                                                                        : shared_file::none;
    }
    if (has_a || has_b) return shared_file::none;
    // Neither exists: one name in one folder, reached by any path.
    std::string folder_a, base_a, folder_b, base_b;
    split_path(a, folder_a, base_a);
    split_path(b, folder_b, base_b);
    if (base_a != base_b || ::stat(folder_a.c_str(), &sa) != 0 || ::stat(folder_b.c_str(), &sb) != 0) {
        return shared_file::none;
    }
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? shared_file::same_name : shared_file::none;
}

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
    u->in_place_file = r.in_place_file;
    u->in_place_target = r.target_fd;
    u->aside = r.aside;
    u->replacement_mode = r.mode;
    struct stat old {};
    u->replaces_old_file = !u->replaces.empty() && ::stat(u->replaces.c_str(), &old) == 0;
    u->form = form;
    u->access = unit_access::sequential;
    return io_ok;
}

int unit_files::open_replacement_stream(std::string_view path, replacement_stream& r) {
    r = replacement_stream{};
    std::string target(path);
    if (target.empty()) return io_file_missing;
    if (const int status = check_output_name(target); status != io_ok) return status;
    // A regular file this process holds open for writing (standard output
    // or another descriptor redirected to it, also one since removed, which
    // /dev/stdout then names "... (deleted)") is written through that
    // descriptor where it stands, never replaced behind it; a file of the
    // run's own units (a scratch file, another output) is refused.
    if (struct stat held {}; ::stat(target.c_str(), &held) == 0 && S_ISREG(held.st_mode)) {
        const file_identity id{static_cast<uint64_t>(held.st_dev), static_cast<uint64_t>(held.st_ino)};
        if (is_read_by_run(target) || is_open_on_unit(id)) {
            errno = EBUSY;
            return io_file_in_use;
        }
        if (const int fd = own_write_descriptor(held); fd >= 0) return in_place_stream(fd, r);
    }
    // A symbolic link stays: the file it names is written, made where it
    // does not exist yet.
    if (const int status = follow_links(target); status != io_ok) return status;
    if (const int status = check_output_name(target); status != io_ok) return status;
    // What a stopped save left of the target itself comes first: a second
    // name it made would have the file written in place, a target it left
    // missing would be made anew.
    for (const std::string& line : settle_target_left(target)) {
        if (notice_) notice_(line);
    }
    std::string folder, base;
    split_path(target, folder, base);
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
    if (!present) {
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) != 0) return errno == ENOENT ? io_folder_missing : last_os_error();
        if (!S_ISDIR(dir.st_mode)) return ENOTDIR;
    }
    if (present && !S_ISREG(st.st_mode)) {
        // A FIFO, a socket or a device: written where it is, never renamed over.
        int fd = -1;
        if (const int status = open_in_place(target, st, fd); status != io_ok) return status;
        return in_place_stream(fd, r);
    }
    // The old file written where it stands: once it is open the save goes
    // ahead, and what a stopped save left beside it is removed.
    const auto write_in_place = [&](in_place_reason reason) {
        const int status = open_file_in_place(target, reason, r);
        if (status != io_ok) return status;
        r.aside->notice = notice_;
        struct stat aside {};
        remove_files_left_beside(target, !r.aside->beside || (::fstat(r.aside->fd, &aside) == 0 &&
                                                               (aside.st_mode & 07777) == 0600));
        return status;
    };
    if (present) {
        // The rename asks only for the folder's leave: a file the user
        // may not write is refused here, as the shell's ">" refuses it.
        errno = 0;
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return last_os_error();
        // A new file renamed over one of its names would part it from the
        // others, and one over a file with extended attributes (an ACL)
        // would have none.
        if (st.st_nlink > 1) return write_in_place(in_place_reason::two_names);
        if (has_extended_attributes(target)) return write_in_place(in_place_reason::extended_attributes);
    }
    int fd = -1;
    std::string hidden;
    int entry = -1;
    mode_t made_mode = 0;
    if (const int status = create_pending(target, O_WRONLY, fd, hidden, entry, 0666, &made_mode); status != io_ok) {
        // A folder that takes no new file: its file the user may write is
        // written where it stands.
        if (present && status == EACCES) return write_in_place(in_place_reason::folder_not_writable);
        return creation_refusal(status);
    }
    if (present && !take_old_file_owner(fd, st)) {
        // Another user's file (also in a sticky folder, where the rename
        // would be refused) or a group the user is not in: kept by writing
        // the file where it stands.
        ::close(fd);
        if (!hidden.empty()) ::unlink(hidden.c_str());
        platform::release_signal_removal(entry);
        return write_in_place(in_place_reason::owner_kept);
    }
    // A file read whose inode the new file has is gone: its identity
    // must not refuse a later write over the new file.
    if (file_identity made; open_file_identity(fd, made)) std::erase(files_read_, made);
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        const int e = last_os_error();
        ::close(fd);
        if (!hidden.empty()) ::unlink(hidden.c_str());
        platform::release_signal_removal(entry);
        return e;
    }
    r.file = f;
    r.path = std::move(hidden);
    r.replaces = std::move(target);
    r.signal_removal = entry;
    r.mode = static_cast<int>(present ? st.st_mode & 07777 : made_mode);
    // The new file was made 0600: where it does not show it, the folder keeps no modes.
    struct stat made {};
    remove_files_left_beside(r.replaces, ::fstat(fd, &made) == 0 && (made.st_mode & 07777) == 0600);
    return io_ok;
}

void unit_files::remove_files_left_beside(const std::string& target, bool modes_hold) const {
    std::vector<std::string> unproven;
    for (const std::string& path : remove_left_hidden_files(target, modes_hold, &unproven)) {
        if (notice_) notice_(" removed " + path + ", left by a stopped save of " + target);
    }
    for (const std::string& path : unproven) {
        if (!notice_) break;
        notice_(" kept " + path + ": a stopped save of " + target + " may have left it");
        notice_("   this file system keeps no file modes to tell; remove it if it is not yours");
    }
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
        if (u.file == nullptr || unit == unit_number(run_unit::console_output) || !u.replaces.empty() ||
            u.in_place_file) {
            continue;
        }
        file_identity open;
        if (open_file_identity(::fileno(u.file), open) && open == id) return true;
    }
    for (const int fd : held_inputs_) {
        file_identity held;
        if (open_file_identity(fd, held) && held == id) return true;
    }
    return std::find(files_read_.begin(), files_read_.end(), id) != files_read_.end();
}

bool unit_files::is_open_on_unit(const file_identity& id) const {
    for (int32_t unit = 1; unit <= max_unit_number; ++unit) {
        const open_unit& u = units_[static_cast<std::size_t>(unit - 1)];
        if (u.file == nullptr || unit == unit_number(run_unit::console_input) ||
            unit == unit_number(run_unit::console_output)) {
            continue;
        }
        file_identity open;
        if (open_file_identity(::fileno(u.file), open) && open == id) return true;
        if (u.in_place_target >= 0 && open_file_identity(u.in_place_target, open) && open == id) return true;
    }
    return false;
}

}  // namespace hf::run
