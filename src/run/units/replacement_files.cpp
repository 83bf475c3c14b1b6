// Replacements and the files a run reads: a named output file is written
// beside its target and renamed over it only when complete (in place where
// the rename would change the old file otherwise than its content, copied
// in from a whole file aside), and never over a file the run reads or has
// read (kept by device and inode).
#include "run/units/unit_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <stdio_ext.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <utility>
#include <unistd.h>
#include <vector>

#include "platform/program_entry.h"
#include "run/units/in_place_aside.h"
#include "run/units/in_place_copy.h"
#include "run/text/text_utilities.h"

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
    return std::string(utf8_prefix(base, name_max > replacement_name_extra ? name_max - replacement_name_extra : 0));
}

// The names ".NAME.hfXXXXXXXX" beside a target, in turn, until try_name
// takes one (io_ok) or fails otherwise than with EEXIST; its status.
template <class Try>
int try_hidden_names(const std::string& target, std::string& hidden, Try try_name) {
    std::string folder, base;
    split_path(target, folder, base);
    base = hidden_base(base, folder_name_max(folder));
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(::getpid()) << 32);
    int status = EEXIST;
    for (int attempt = 0; attempt < 100 && status == EEXIST; ++attempt) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        char tag[17];
        std::snprintf(tag, sizeof tag, "%08llx", static_cast<unsigned long long>(seed >> 32));
        hidden = (folder == "/" ? "/" : folder + "/") + "." + base + ".hf" + tag;
        status = try_name(hidden);
    }
    if (status != io_ok) hidden.clear();
    return status;
}

// Removes the hidden names ".NAME.hfXXXXXXXX" beside target that an end no
// program can catch (SIGKILL, a crash) left: the new file of a save that
// had a name before it was whole, or the old file of a pair kept to be put
// back. A file that a living save holds is locked (flock) and stays.
void remove_left_hidden_files(const std::string& target) {
    std::string folder, base;
    split_path(target, folder, base);
    const std::string prefix = "." + hidden_base(base, folder_name_max(folder)) + ".hf";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    constexpr std::size_t tag_digits = 8;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + tag_digits || !name.starts_with(prefix) ||
            name.find_first_not_of("0123456789abcdef", prefix.size()) != std::string_view::npos) {
            continue;
        }
        const std::string path = (folder == "/" ? "/" : folder + "/") + std::string(name);
        struct stat named {}, open {};
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &open) == 0 && open.st_dev == named.st_dev &&
            open.st_ino == named.st_ino) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An unnamed file in the folder (O_TMPFILE), where the file system makes
// one and it can be linked later through /proc/self/fd: nothing of it is
// left when the process ends before it is named, even by SIGKILL.
int create_unnamed(const std::string& folder, int flags, int& fd, mode_t mode = 0666) {
    fd = -1;
#if defined(O_TMPFILE)
    errno = 0;
    fd = ::open(folder.c_str(), O_TMPFILE | flags | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return last_os_error();
    if (::access(descriptor_path(fd).c_str(), F_OK) == 0) return io_ok;
    ::close(fd);
    fd = -1;
    return ENOENT;
#else
    (void)folder;
    (void)flags;
    (void)mode;
    return EOPNOTSUPP;
#endif
}

// Links the unnamed file open on fd as name, never over an existing file
// (EEXIST). Through /proc/self/fd, else by the descriptor itself
// (AT_EMPTY_PATH, which needs CAP_DAC_READ_SEARCH).
int link_unnamed(int fd, const std::string& name) {
    errno = 0;
    if (::linkat(AT_FDCWD, descriptor_path(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return io_ok;
    const int first = last_os_error();
    if (first == EEXIST) return first;
#if defined(AT_EMPTY_PATH)
    errno = 0;
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return io_ok;
    if (errno == EEXIST) return EEXIST;
#endif
    return first;
}

// The new file of a file that a name is given only when whole: unnamed in
// the folder of target where the system allows it (hidden empty), else under
// a hidden name beside it that a signal removes (hidden and entry set).
int create_pending(const std::string& target, int flags, int& fd, std::string& hidden, int& entry,
                   mode_t mode = 0666) {
    std::string folder, base;
    split_path(target, folder, base);
    hidden.clear();
    entry = -1;
    if (create_unnamed(folder, flags, fd, mode) == io_ok) return io_ok;
    return try_hidden_names(target, hidden, [&](const std::string& name) {
        // Armed before the file exists, so that no moment leaves it unguarded.
        entry = platform::register_signal_removal(name.c_str());
        errno = 0;
        fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Locked while it is open: a later save does not take it for one left behind.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            return io_ok;
        }
        const int e = last_os_error();
        platform::release_signal_removal(std::exchange(entry, -1));
        return e;
    });
}

// Gives a whole unnamed file its hidden name beside target, armed for a
// signal's removal; a named one keeps its name.
int name_pending(int fd, const std::string& target, std::string& hidden, int& entry) {
    if (!hidden.empty()) return io_ok;
    return try_hidden_names(target, hidden, [&](const std::string& name) {
        entry = platform::register_signal_removal(name.c_str());
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        const int status = link_unnamed(fd, name);
        if (status != io_ok) platform::release_signal_removal(std::exchange(entry, -1));
        return status;
    });
}

// Folds the failure to make a file in a folder into its cause.
int creation_refusal(int status) { return status == EACCES ? io_folder_not_writable : status; }

// The longest path the system takes (PATH_MAX when it does not say).
std::size_t path_max() {
    const long most = ::pathconf("/", _PC_PATH_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : static_cast<std::size_t>(PATH_MAX);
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

// Gives the new file open on fd the owner, group and mode of the old file
// st: false when the user may not set the owner or the group (another
// user's file, a group the user is not in), which the rename would then take
// from the file.
bool take_old_file_attributes(int fd, const struct stat& st) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    if (made.st_uid != st.st_uid || made.st_gid != st.st_gid) {
        const uid_t owner = made.st_uid == st.st_uid ? static_cast<uid_t>(-1) : st.st_uid;
        const gid_t group = made.st_gid == st.st_gid ? static_cast<gid_t>(-1) : st.st_gid;
        if (::fchown(fd, owner, group) != 0) return false;
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    return ::fchmod(fd, st.st_mode & 07777) == 0;
}

}  // namespace

int create_unnamed_beside(const std::string& anchor, int& fd) {
    std::string hidden;
    int entry = -1;
    if (const int status = create_pending(anchor, O_RDWR, fd, hidden, entry, 0600); status != io_ok) return status;
    if (!hidden.empty()) ::unlink(hidden.c_str());
    platform::release_signal_removal(entry);
    return io_ok;
}

int check_output_name(std::string_view path) {
    if (path.size() >= path_max()) return ENAMETOOLONG;
    std::string folder, base;
    split_path(std::string(path), folder, base);
    if (base.size() > folder_name_max(folder)) return ENAMETOOLONG;
    std::size_t from = 0;
    while (from < path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string_view::npos) to = path.size();
        if (to - from > static_cast<std::size_t>(NAME_MAX)) return ENAMETOOLONG;
        from = to + 1;
    }
    // A folder of that name is never written over.
    struct stat st {};
    if (::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
    return io_ok;
}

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

int create_named_when_whole(std::string_view name, pending_file& p) {
    p = pending_file{};
    if (const int status = check_output_name(name); status != io_ok) return status;
    const int status = create_pending(std::string(name), O_RDWR, p.fd, p.hidden, p.signal_removal);
    return status == io_ok ? io_ok : creation_refusal(status);
}

int give_name(pending_file& p, std::string_view name) {
    const std::string target(name);
    errno = 0;
    if (p.hidden.empty()) return link_unnamed(p.fd, target);
    if (::link(p.hidden.c_str(), target.c_str()) != 0) return last_os_error();
    // Named twice for a moment: a signal now removes the hidden name only.
    ::unlink(p.hidden.c_str());
    platform::release_signal_removal(std::exchange(p.signal_removal, -1));
    p.hidden.clear();
    return io_ok;
}

void drop_pending_file(pending_file& p) {
    if (!p.hidden.empty()) ::unlink(p.hidden.c_str());
    platform::release_signal_removal(p.signal_removal);
    p = pending_file{};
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
    remove_left_hidden_files(target);
    if (present) {
        // The rename asks only for the folder's leave: a file the user
        // may not write is refused here, as the shell's ">" refuses it.
        errno = 0;
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return last_os_error();
        // A new file renamed over one of its names would part it from the
        // others, and one over a file with extended attributes (an ACL)
        // would have none.
        if (st.st_nlink > 1) return open_file_in_place(target, in_place_reason::two_names, r);
        if (has_extended_attributes(target)) return open_file_in_place(target, in_place_reason::extended_attributes, r);
    }
    int fd = -1;
    std::string hidden;
    int entry = -1;
    if (const int status = create_pending(target, O_WRONLY, fd, hidden, entry); status != io_ok) {
        // A folder that takes no new file: its file the user may write is
        // written where it stands.
        if (present && status == EACCES) return open_file_in_place(target, in_place_reason::folder_not_writable, r);
        return creation_refusal(status);
    }
    if (present && !take_old_file_attributes(fd, st)) {
        // Another user's file (also in a sticky folder, where the rename
        // would be refused) or a group the user is not in: kept by writing
        // the file where it stands.
        ::close(fd);
        if (!hidden.empty()) ::unlink(hidden.c_str());
        platform::release_signal_removal(entry);
        return open_file_in_place(target, in_place_reason::owner_kept, r);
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

int unit_files::close_before_rename(replacement_stream& r, bool complete, int write_error) {
    if (r.file == nullptr) return io_ok;
    errno = 0;
    int status = complete ? write_error : io_ok;
    const bool in_place = r.replaces.empty();
    if (complete && status == io_ok && r.in_place_file) {
        status = prepare_in_place_copy(r);
    } else if (complete && status == io_ok) {
        // On the disk before the rename, so that no crash leaves a cut file
        // under the target's name. A file system that cannot sync (EINVAL)
        // is taken as it is.
        if (std::fflush(r.file) != 0 || (!in_place && ::fsync(::fileno(r.file)) != 0 && errno != EINVAL)) {
            status = last_os_error();
        }
    }
    if (!complete || status != io_ok) {
        const int saved = errno;
        std::vector<std::string> notes = std::move(r.notes);
        discard_closed_replacement(r);
        r.notes = std::move(notes);
        errno = saved;
        return status;
    }
    if (in_place && !r.in_place_file) {
        if (std::fclose(r.file) != 0) status = last_os_error();
        r = replacement_stream{};
    }
    return status;
}

namespace {

// The last step before a rename: the whole file open on r is named beside
// its target (where it was unnamed) and closed. A failure deletes it.
int name_and_close(replacement_stream& r) {
    if (r.file == nullptr || r.in_place_file) return io_ok;
    errno = 0;
    int status = name_pending(::fileno(r.file), r.replaces, r.path, r.signal_removal);
    if (std::fclose(r.file) != 0 && status == io_ok) status = last_os_error();
    r.file = nullptr;
    if (status != io_ok) {
        unit_files::discard_closed_replacement(r);
        errno = status;
    }
    return status;
}

// Renames the closed new file of r over its target: io_ok, else the error
// (the new file then deleted). With exchanged set, the old file is kept
// under the new one's hidden name (the names swapped) where the file system
// can swap them, so that the replacement can be undone; exchanged tells
// whether it was.
int rename_over_target(replacement_stream& r, bool& exchanged) {
    errno = 0;
    if (exchanged) {
        exchanged = ::renameat2(AT_FDCWD, r.path.c_str(), AT_FDCWD, r.replaces.c_str(), RENAME_EXCHANGE) == 0;
        if (exchanged) return io_ok;
    }
    errno = 0;
    const int status = ::rename(r.path.c_str(), r.replaces.c_str()) == 0 ? io_ok : last_os_error();
    if (status != io_ok) ::unlink(r.path.c_str());
    r.path.clear();
    errno = status;
    return status;
}

}  // namespace

int unit_files::rename_into_place(replacement_stream& r) {
    if (r.in_place_file) {
        const int status = copy_in_place(r);
        const int64_t cut_at = r.cut_at;
        discard_closed_replacement(r);
        r.cut_at = cut_at;
        errno = in_place_cause(status);
        return status;
    }
    int status = name_and_close(r);
    bool exchanged = false;
    if (status == io_ok && !r.replaces.empty()) status = rename_over_target(r, exchanged);
    platform::release_signal_removal(r.signal_removal);
    r = replacement_stream{};
    return status;
}

int unit_files::rename_pair_into_place(replacement_stream& first, replacement_stream& second, int& failed) {
    failed = 0;
    // Neither file is parted from the other by a signal's end.
    const platform::ending_signals_held held;
    int status = name_and_close(first);
    if (status != io_ok) failed = 1;
    if (status == io_ok && (status = name_and_close(second)) != io_ok) failed = 2;
    // The renames first, then the copies into files written in place: a
    // failure after a rename and before a copy has put new content in
    // puts the old files back where the file system could swap the two
    // names (or removes the new where there was none), so that the pair is
    // both old. Only a rename that a later step may have to undo swaps.
    replacement_stream* const files[2] = {&first, &second};
    struct rename_undo {
        bool renamed = false, exchanged = false, was_absent = false;
        int lock = -1;  // the old file, locked while it has the hidden name
    } undo[2];
    const bool copies_follow = first.in_place_file || second.in_place_file;
    for (int k = 0; k < 2 && status == io_ok; ++k) {
        replacement_stream& r = *files[k];
        if (r.replaces.empty()) continue;
        struct stat st {};
        undo[k].was_absent = ::lstat(r.replaces.c_str(), &st) != 0 && errno == ENOENT;
        const bool later_step = copies_follow || (k == 0 && !second.replaces.empty());
        undo[k].exchanged = later_step && !undo[k].was_absent && S_ISREG(st.st_mode);
        if (undo[k].exchanged) {
            undo[k].lock = ::open(r.replaces.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (undo[k].lock >= 0) (void)::flock(undo[k].lock, LOCK_EX | LOCK_NB);
        }
        if ((status = rename_over_target(r, undo[k].exchanged)) != io_ok) {
            failed = k + 1;
        } else {
            undo[k].renamed = true;
        }
    }
    bool copied = false;
    for (int k = 0; k < 2 && status == io_ok; ++k) {
        replacement_stream& r = *files[k];
        if (!r.in_place_file) continue;
        status = rename_into_place(r);
        // A copy whose sync alone failed has put its new content in.
        if (status == io_ok || in_place_code(status) == io_content_not_synced) copied = true;
        if (status != io_ok) failed = k + 1;
    }
    const int saved = errno;
    for (int k = 1; k >= 0; --k) {
        replacement_stream& r = *files[k];
        if (undo[k].renamed && status != io_ok && !copied) {
            if (undo[k].exchanged) {
                (void)::renameat2(AT_FDCWD, r.path.c_str(), AT_FDCWD, r.replaces.c_str(), RENAME_EXCHANGE);
            } else if (undo[k].was_absent) {
                ::unlink(r.replaces.c_str());
            }
        }
        // What the swap left under the hidden name: the old file, or the
        // new one put back.
        if (undo[k].exchanged && !r.path.empty()) {
            ::unlink(r.path.c_str());
            r.path.clear();
        }
        if (undo[k].lock >= 0) ::close(undo[k].lock);
    }
    const int64_t first_cut = first.cut_at, second_cut = second.cut_at;
    std::vector<std::string> first_notes = std::move(first.notes), second_notes = std::move(second.notes);
    discard_closed_replacement(first);
    discard_closed_replacement(second);
    first.cut_at = first_cut;
    second.cut_at = second_cut;
    first.notes = std::move(first_notes);
    second.notes = std::move(second_notes);
    errno = saved;
    return status;
}

void unit_files::discard_closed_replacement(replacement_stream& r) {
    // The content aside of a file written in place is dropped unwritten.
    if (r.file != nullptr && r.in_place_file) ::__fpurge(r.file);
    if (r.file != nullptr) std::fclose(r.file);
    if (r.target_fd >= 0) ::close(r.target_fd);
    if (!r.path.empty()) ::unlink(r.path.c_str());
    platform::release_signal_removal(r.signal_removal);
    r = replacement_stream{};
}

int unit_files::close_replacement_stream(replacement_stream& r, bool complete, int write_error) {
    if (r.file == nullptr) return io_ok;
    const int status = close_before_rename(r, complete, write_error);
    if (!complete || status != io_ok) return status;
    return rename_into_place(r);
}

int unit_files::close_unit_before_rename(int32_t unit, replacement_stream& r) {
    r = replacement_stream{};
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (u->replaces.empty() && !u->in_place_file) return close(unit, close_disposition::keep);
    r = replacement_stream{u->file,          std::move(u->path),  std::move(u->replaces), u->signal_removal,
                           u->in_place_file, u->in_place_target, u->aside, -1, {}};
    const int status = close_before_rename(r, true, u->write_error);
    *u = open_unit{};
    return status;
}

}  // namespace hf::run
