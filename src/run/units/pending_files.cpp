// Pending files: the hidden names beside a target, the removal of those a
// stopped save left, and new files that are named only when whole.
#include "run/units/pending_files.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/program_entry.h"
#include "run/units/in_place_aside.h"
#include "run/text/text_utilities.h"

namespace hf::run {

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

// The longest path the system takes (PATH_MAX when it does not say).
std::size_t path_max() {
    const long most = ::pathconf("/", _PC_PATH_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : static_cast<std::size_t>(PATH_MAX);
}

// Whether the file st is one a stopped save of this user left: its own
// (the user who saves), mode 0600 as every hidden file of a save is until
// its rename, and of one name. The user's own notes of that name, another
// user's file in a shared folder and a second name of a file are none.
bool is_left_by_a_save(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0600 && st.st_nlink == 1;
}

std::vector<std::string> remove_left_hidden_files(const std::string& target) {
    std::string folder, base;
    split_path(target, folder, base);
    const std::string prefix = "." + hidden_base(base, folder_name_max(folder)) + ".hf";
    std::vector<std::string> removed;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return removed;
    constexpr std::size_t tag_digits = 8;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + tag_digits || !name.starts_with(prefix) ||
            name.find_first_not_of("0123456789abcdef", prefix.size()) != std::string_view::npos) {
            continue;
        }
        const std::string path = (folder == "/" ? "/" : folder + "/") + std::string(name);
        struct stat named {}, open {};
        if (::lstat(path.c_str(), &named) != 0 || !is_left_by_a_save(named)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // A living save holds its files locked from their making to their rename.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &open) == 0 && open.st_dev == named.st_dev &&
            open.st_ino == named.st_ino && is_left_by_a_save(open) && ::unlink(path.c_str()) == 0) {
            removed.push_back(path);
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

namespace {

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

// The mode the file open on fd was made with (the umask and a default ACL
// of its folder taken), and the file made 0600 until its rename.
void keep_private(int fd, mode_t* made_mode) {
    struct stat st {};
    *made_mode = ::fstat(fd, &st) == 0 ? st.st_mode & 07777 : 0644;
    if (*made_mode != 0600) (void)::fchmod(fd, 0600);
}

}  // namespace

int create_pending(const std::string& target, int flags, int& fd, std::string& hidden, int& entry, mode_t mode,
                   mode_t* made_mode) {
    std::string folder, base;
    split_path(target, folder, base);
    hidden.clear();
    entry = -1;
    if (create_unnamed(folder, flags, fd, mode) == io_ok) {
        if (made_mode != nullptr) keep_private(fd, made_mode);
        return io_ok;
    }
    return try_hidden_names(target, hidden, [&](const std::string& name) {
        // Armed before the file exists, so that no moment leaves it unguarded.
        entry = platform::register_signal_removal(name.c_str());
        errno = 0;
        fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Locked while it is open: a later save does not take it for one left behind.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            if (made_mode != nullptr) keep_private(fd, made_mode);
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

}  // namespace hf::run
