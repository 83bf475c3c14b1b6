// Pending files: the hidden names beside a target, the removal of those a
// stopped save left, and new files that are named only when whole.
#include "run/units/pending_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

hidden_names hidden_names_of(const std::string& target) {
    hidden_names names;
    std::string base;
    split_path(target, names.folder, base);
    names.prefix = "." + hidden_base(base, folder_name_max(names.folder)) + ".hf";
    return names;
}

std::string hidden_names::path_of(std::string_view name) const {
    return (folder == "/" ? "/" : folder + "/") + std::string(name);
}

std::string hidden_names::path(uint32_t digits) const {
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(digits));
    return path_of(prefix + tag);
}

int rename_never_over(const std::string& from, const std::string& to) {
    errno = 0;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return io_ok;
    if (errno != EINVAL) return last_os_error();
    // No rename flags (NFS, exFAT): a link is refused where to is taken.
    if (::link(from.c_str(), to.c_str()) == 0) {
        (void)::unlink(from.c_str());
        return io_ok;
    }
    if (errno == EEXIST) return EEXIST;
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) return EEXIST;
    if (errno != ENOENT) return last_os_error();
    return ::rename(from.c_str(), to.c_str()) == 0 ? io_ok : last_os_error();
}

int lock_telling_wait(int fd, const std::string& name, const std::function<void(std::string_view)>& notice) {
    errno = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return io_ok;
    if (errno != EWOULDBLOCK) return last_os_error();
    if (notice) notice(" waiting for another save of " + name + " to end");
    std::fflush(stdout);
    for (;;) {
        errno = 0;
        if (::flock(fd, LOCK_EX) == 0) return io_ok;
        if (errno != EINTR) return last_os_error();
    }
}

namespace {

uint64_t mixed(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

uint64_t identity_hash(const file_identity& f) { return mixed(mixed(f.device) ^ f.inode); }

file_identity identity_of(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// The 8 hex digits of a hidden name as a number, or -1 where they are not.
int64_t name_digits(std::string_view name, std::size_t from) {
    constexpr std::size_t tag_digits = 8;
    if (name.size() != from + tag_digits ||
        name.find_first_not_of("0123456789abcdef", from) != std::string_view::npos) {
        return -1;
    }
    return static_cast<int64_t>(std::stoul(std::string(name.substr(from)), nullptr, 16));
}

// A hidden file beside a target, of the user's, opened and locked (flock)
// for its judgement: a living save holds its files locked, so that one it
// holds is never taken. Closed (its lock given up) with the object.
struct hidden_candidate {
    std::string path;
    uint32_t digits = 0;
    struct stat st {};
    int fd = -1;
    hidden_candidate() = default;
    hidden_candidate(const hidden_candidate&) = delete;
    hidden_candidate& operator=(const hidden_candidate&) = delete;
    ~hidden_candidate() {
        if (fd >= 0) ::close(fd);
    }
    // Opens and locks path: false for a file that is not the user's regular
    // file, is locked by a living save, or changed between the looks.
    bool take(const std::string& p) {
        path = p;
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) return false;
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 &&
               st.st_dev == named.st_dev && st.st_ino == named.st_ino && S_ISREG(st.st_mode) &&
               st.st_uid == ::geteuid();
    }
    file_identity identity() const { return identity_of(st); }
};

// Calls judge(candidate) for each hidden name ".NAME.hfXXXXXXXX" beside
// target that take() accepts.
template <class Judge>
void for_each_hidden_file(const std::string& target, Judge judge) {
    const hidden_names hidden = hidden_names_of(target);
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(hidden.folder.c_str())) {
        while (const struct dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.starts_with(hidden.prefix) && name_digits(name, hidden.prefix.size()) >= 0) names.emplace_back(name);
        }
        ::closedir(dir);
    }
    for (const std::string& name : names) {
        hidden_candidate c;
        if (!c.take(hidden.path_of(name))) continue;
        c.digits = static_cast<uint32_t>(name_digits(name, hidden.prefix.size()));
        judge(c);
    }
}

}  // namespace

uint32_t hidden_mark(const file_identity& a, const file_identity& b) {
    return static_cast<uint32_t>((identity_hash(a) + identity_hash(b)) >> 32);
}

uint32_t alone_mark(const file_identity& f) { return hidden_mark(f, f) ^ 0xa5c3e1f7u; }

uint32_t making_mark(const file_identity& folder, std::string_view base, int k) {
    uint64_t name = 0xcbf29ce484222325ull;  // FNV-1a of the name
    for (const char c : base) name = (name ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return static_cast<uint32_t>(mixed(identity_hash(folder) ^ mixed(name) ^ static_cast<uint64_t>(k + 1)) >> 32) ^
           0x3c96e2d1u;
}

namespace {

// The making marks of target's hidden names, where its folder tells its
// identity; empty where it does not.
std::vector<uint32_t> making_marks_of(const std::string& target) {
    std::string folder, base;
    split_path(target, folder, base);
    std::vector<uint32_t> marks;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return marks;
    for (int k = 0; k < making_marks; ++k) marks.push_back(making_mark(identity_of(st), base, k));
    return marks;
}

}  // namespace

std::vector<std::string> remove_left_hidden_files(const std::string& target, bool modes_hold,
                                                  std::vector<std::string>* unproven) {
    std::vector<std::string> removed;
    struct stat target_st {};
    const bool has_target = ::stat(target.c_str(), &target_st) == 0;
    const std::vector<uint32_t> making = making_marks_of(target);
    for_each_hidden_file(target, [&](const hidden_candidate& c) {
        if (c.st.st_nlink != 1) return;
        const file_identity own = c.identity();
        const bool marked = std::find(making.begin(), making.end(), c.digits) != making.end() ||
                            c.digits == alone_mark(own) ||
                            (has_target && (c.digits == hidden_mark(own, identity_of(target_st)) ||
                                            c.digits == hidden_mark(own, own)));
        if (marked || (modes_hold && (c.st.st_mode & 07777) == 0600)) {
            if (::unlink(c.path.c_str()) == 0) removed.push_back(c.path);
        } else if (!modes_hold && unproven != nullptr) {
            unproven->push_back(c.path);
        }
    });
    return removed;
}

std::vector<std::string> settle_target_left(const std::string& target) {
    std::vector<std::string> told;
    struct stat target_st {};
    errno = 0;
    const bool has_target = ::lstat(target.c_str(), &target_st) == 0;
    if (!has_target && errno != ENOENT) return told;
    bool put_back = false;
    for_each_hidden_file(target, [&](const hidden_candidate& c) {
        const file_identity own = c.identity();
        if (has_target && S_ISREG(target_st.st_mode) && own == identity_of(target_st)) {
            // Only a name goes: the target keeps the content.
            if (::unlink(c.path.c_str()) == 0) {
                told.push_back(" removed " + c.path + ", a second name of " + target + " left by a stopped save");
            }
            return;
        }
        if (has_target || put_back || c.st.st_nlink != 1 || c.digits != hidden_mark(own, own)) return;
        // Never over a file that came meanwhile.
        const int status = rename_never_over(c.path, target);
        if (status == io_ok) {
            put_back = true;
            told.push_back(" put " + target + " back from " + c.path + ", where a stopped save had left it");
        }
    });
    return told;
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

namespace {

// Whether the folder gives new files a default ACL (which the umask then
// does not shape).
bool has_default_acl(const std::string& folder) {
    errno = 0;
    return ::getxattr(folder.c_str(), "system.posix_acl_default", nullptr, 0) >= 0 || errno == ERANGE;
}

// The process's umask, read without changing it where the system tells it.
mode_t current_umask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The mark of the new file open on fd, to be named beside target: of its
// identity and the target's where there is one. False when fd tells none.
bool new_file_mark(int fd, const std::string& target, uint32_t& mark) {
    struct stat own {}, old {};
    if (::fstat(fd, &own) != 0) return false;
    mark = ::stat(target.c_str(), &old) == 0 ? hidden_mark(identity_of(own), identity_of(old))
                                             : alone_mark(identity_of(own));
    return true;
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
    // Made 0600 at once where the mode it would have had is the umask's
    // alone (no default ACL on the folder): no moment shows it otherwise.
    const bool private_at_once = made_mode != nullptr && !has_default_acl(folder);
    // Its name marks it as the save's own from its making: a kill at any
    // moment leaves a file that the next save knows.
    const std::vector<uint32_t> marks = making_marks_of(target);
    const int status = try_hidden_names(
        target, hidden,
        [&](const std::string& name) {
            // Armed before the file exists, so that no moment leaves it unguarded.
            entry = platform::register_signal_removal(name.c_str());
            errno = 0;
            fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                        private_at_once ? mode_t{0600} : mode);
            if (fd < 0) {
                const int e = last_os_error();
                platform::release_signal_removal(std::exchange(entry, -1));
                return e;
            }
            // Locked while it is open: a later save does not take it for one
            // left behind. One that took it before the lock (and removed it)
            // leaves the name to another try.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            struct stat made {}, named {};
            if (::fstat(fd, &made) != 0 || ::lstat(name.c_str(), &named) != 0 || named.st_ino != made.st_ino ||
                named.st_dev != made.st_dev) {
                ::close(std::exchange(fd, -1));
                platform::release_signal_removal(std::exchange(entry, -1));
                return EEXIST;
            }
            if (private_at_once) {
                *made_mode = mode & ~current_umask();
            } else if (made_mode != nullptr) {
                keep_private(fd, made_mode);
            }
            return io_ok;
        },
        marks);
    return status;
}

// Gives a whole unnamed file its hidden name beside target, armed for a
// signal's removal; a named one keeps its name.
int name_pending(int fd, const std::string& target, std::string& hidden, int& entry) {
    if (!hidden.empty()) return io_ok;
    // Marked as the save's own, by its target's identity where it has one.
    uint32_t mark = 0;
    const bool known = new_file_mark(fd, target, mark);
    return try_hidden_names(
        target, hidden,
        [&](const std::string& name) {
            entry = platform::register_signal_removal(name.c_str());
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            const int status = link_unnamed(fd, name);
            if (status != io_ok) platform::release_signal_removal(std::exchange(entry, -1));
            return status;
        },
        known ? std::span<const uint32_t>(&mark, 1) : std::span<const uint32_t>());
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
