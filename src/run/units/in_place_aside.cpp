// The file aside of a file written in place: a stdio stream over an unnamed
// file (fopencookie), so that the room it finds or misses is the aside's to
// handle, not the writer's: a full disk beside the target moves it to the
// scratch folder, and where that is full too the rest is only counted.
#include "run/units/in_place_aside.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "run/units/unit_files.h"

namespace hf::run {

namespace {

constexpr std::size_t aside_buffer_bytes = std::size_t{1} << 16;

// The name an unnamed file in the scratch folder is made beside.
std::string scratch_anchor() {
    const std::string scratch = scratch_folder();
    return (scratch == "/" ? std::string{} : scratch) + "/hexforge";
}

bool is_room_error(int e) { return e == ENOSPC || e == EDQUOT; }

// Writes all of data at offset; the error, else io_ok. written: how far it came.
int write_all(int fd, const char* data, std::size_t n, int64_t offset, std::size_t& written) {
    written = 0;
    while (written < n) {
        errno = 0;
        const ssize_t put = ::pwrite(fd, data + written, n - written, static_cast<off_t>(offset) + static_cast<off_t>(written));
        if (put > 0) {
            written += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            return put == 0 ? EIO : last_os_error();
        }
    }
    return io_ok;
}

ssize_t write_aside(void* cookie, const char* data, std::size_t n) {
    in_place_aside& a = *static_cast<in_place_aside*>(cookie);
    std::size_t done = 0;
    while (done < n && a.room_failure == 0) {
        std::size_t written = 0;
        const int e = write_all(a.fd, data + done, n - done, a.position + static_cast<int64_t>(done), written);
        done += written;
        a.held = std::max(a.held, a.position + static_cast<int64_t>(done));
        if (e == io_ok) break;
        if (!is_room_error(e)) {
            // Said by the writer as any failed write; stdio stops at the short count.
            a.position += static_cast<int64_t>(done);
            a.size = std::max(a.size, a.position);
            errno = e;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        if (move_aside_to_scratch(a) != io_ok) a.room_failure = e;
    }
    a.position += static_cast<int64_t>(n);
    a.size = std::max(a.size, a.position);
    return static_cast<ssize_t>(n);
}

int seek_aside(void* cookie, off64_t* offset, int whence) {
    in_place_aside& a = *static_cast<in_place_aside*>(cookie);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? a.position : whence == SEEK_END ? a.size : -1;
    if (base < 0 || (*offset < 0 && -*offset > base)) {
        errno = EINVAL;
        return -1;
    }
    a.position = base + *offset;
    *offset = a.position;
    return 0;
}

int close_aside(void* cookie) {
    const std::unique_ptr<in_place_aside> a(static_cast<in_place_aside*>(cookie));
    if (a->fd >= 0) ::close(a->fd);
    return 0;
}

// The real path of the folder of path (as given when it cannot be had).
std::string real_folder(const std::string& path, bool is_folder) {
    std::string folder = path;
    if (!is_folder) {
        const std::size_t slash = path.find_last_of('/');
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    }
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
}

// "head path" on one line where it fits in 80 columns, else "head" and the
// path on a line of its own, cut at its start where it is longer still.
void add_path_line(std::vector<std::string>& lines, const std::string& head, const std::string& path) {
    constexpr std::size_t line_columns = 80;
    if (head.size() + 1 + path.size() <= line_columns) {
        lines.push_back(head + " " + path);
        return;
    }
    lines.push_back(head);
    constexpr std::size_t room = line_columns - 3;
    lines.push_back("   " + (path.size() <= room ? path : "..." + path.substr(path.size() - (room - 3))));
}

constexpr const char* reason_line(in_place_reason r) {
    switch (r) {
        case in_place_reason::two_names: return "   it is written in place, as it has two names (a hard link)";
        case in_place_reason::extended_attributes:
            return "   it is written in place, to keep its ACL or other extended attributes";
        case in_place_reason::folder_not_writable: return "   it is written in place, as its folder takes no new file";
        case in_place_reason::owner_kept: return "   it is written in place, to keep its owner and group";
    }
    return "";
}

}  // namespace

int open_in_place_aside(const std::string& target, in_place_reason reason, std::FILE*& file,
                        in_place_aside*& aside) {
    file = nullptr;
    aside = nullptr;
    int fd = -1;
    bool beside = true;
    if (create_unnamed_beside(target, fd) != io_ok) {
        beside = false;
        if (const int status = create_unnamed_beside(scratch_anchor(), fd); status != io_ok) return status;
    }
    auto* a = new (std::nothrow) in_place_aside{};
    if (a == nullptr) {
        ::close(fd);
        return ENOMEM;
    }
    a->fd = fd;
    a->beside = beside;
    a->reason = reason;
    a->target = target;
    errno = 0;
    file = ::fopencookie(a, "wb", cookie_io_functions_t{nullptr, write_aside, seek_aside, close_aside});
    if (file == nullptr) {
        const int e = last_os_error();
        ::close(fd);
        delete a;
        return e;
    }
    (void)std::setvbuf(file, nullptr, _IOFBF, aside_buffer_bytes);
    aside = a;
    return io_ok;
}

int move_aside_to_scratch(in_place_aside& a) {
    if (!a.beside) return ENOSPC;
    a.scratch_tried = true;
    int fd = -1;
    if (const int status = create_unnamed_beside(scratch_anchor(), fd); status != io_ok) return status;
    // On the target's disk the move frees nothing.
    struct stat here {}, there {};
    if (::fstat(a.fd, &here) != 0 || ::fstat(fd, &there) != 0 || here.st_dev == there.st_dev) {
        ::close(fd);
        return ENOSPC;
    }
    constexpr std::size_t block_bytes = std::size_t{1} << 16;
    const auto block = std::make_unique<char[]>(block_bytes);
    for (int64_t at = 0; at < a.held;) {
        errno = 0;
        const ssize_t got = ::pread(a.fd, block.get(), std::min<int64_t>(block_bytes, a.held - at), at);
        if (got < 0 && errno == EINTR) continue;
        std::size_t written = 0;
        const int e = got <= 0 ? (got == 0 ? EIO : last_os_error())
                               : write_all(fd, block.get(), static_cast<std::size_t>(got), at, written);
        if (e != io_ok) {
            ::close(fd);
            return e;
        }
        at += got;
    }
    ::close(a.fd);
    a.fd = fd;
    a.beside = false;
    a.moved = true;
    a.scratch_tried = false;
    return io_ok;
}

int cut_aside(in_place_aside& a, int64_t length) {
    a.size = length;
    if (a.room_failure != 0 || length >= a.held) return io_ok;
    errno = 0;
    if (::ftruncate(a.fd, static_cast<off_t>(length)) != 0) return last_os_error();
    a.held = length;
    return io_ok;
}

std::vector<std::string> in_place_room_notes(const in_place_aside& a, bool reserving, int64_t old_length) {
    std::vector<std::string> lines;
    const std::string content = "(" + std::to_string(a.size) + " bytes)";
    const std::string folder = real_folder(a.target, false);
    const std::string scratch = real_folder(scratch_folder(), true);
    if (reserving) {
        add_path_line(lines, "   no room for the new content " + content + " over the old (" +
                                 std::to_string(old_length) + " bytes) in",
                      folder);
    } else if (a.beside || a.moved) {
        add_path_line(lines, "   no room for the new content " + content + " beside the old file in", folder);
        if (a.scratch_tried || a.moved) add_path_line(lines, "   nor in the scratch folder", scratch);
    } else {
        add_path_line(lines, "   no room for the new content " + content + " in the scratch folder", scratch);
        lines.emplace_back("   (the file's folder takes no new file)");
    }
    lines.emplace_back(reason_line(a.reason));
    return lines;
}

}  // namespace hf::run
