// The copy into a file written in place: the target locked against another
// run's copy, the reservation of its new length (fallocate, the file size
// limit, the free space where nothing can be reserved) and the copy from
// the file aside with the ending signals held.
#include "run/units/in_place_copy.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/program_entry.h"
#include "run/units/in_place_aside.h"
#include "run/units/pending_files.h"

namespace hf::run {

namespace {

// Retries a call that a signal's handler interrupted.
template <class Call>
auto without_interruption(Call call) {
    for (;;) {
        errno = 0;
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

// Makes sure that the first `length` bytes of the file written in place on
// fd can be written without a full disk: their blocks are reserved (the
// holes and the growth, its length and content unchanged), and the file
// size limit is checked. Where the file system reserves no blocks
// (EOPNOTSUPP), the free space must hold the growth. Its error; the blocks a
// failed reservation took past the end are given back.
int reserve_in_place(int fd, off_t length) {
    struct stat st {};
    errno = 0;
    if (::fstat(fd, &st) != 0) return last_os_error();
    if (struct rlimit limit {}; ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
                                static_cast<rlim_t>(length) > limit.rlim_cur) {
        return EFBIG;
    }
    if (length == 0) return io_ok;
    if (without_interruption([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length); }) == 0) return io_ok;
    const int e = last_os_error();
    if (e != EOPNOTSUPP && e != ENOSYS) {
        if (struct stat now {}; ::fstat(fd, &now) == 0 && now.st_blocks > st.st_blocks) (void)::ftruncate(fd, st.st_size);
        return e;
    }
    // A file system that tells no size (ramfs: no blocks at all) is tried.
    struct statvfs fs {};
    if (::fstatvfs(fd, &fs) != 0 || fs.f_blocks == 0) return io_ok;
    const auto growth = static_cast<unsigned long long>(length > st.st_size ? length - st.st_size : 0);
    const auto room = static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
    return growth > room ? ENOSPC : io_ok;
}

// Locks the target for the copy (flock, held until its descriptor is
// closed): another run's save of the same file, by any of its names, copies
// before or after this one, never into it. A wait is told.
void lock_for_copy(const replacement_stream& r) {
    (void)lock_telling_wait(r.target_fd, r.aside->target, r.aside->notice);
}

}  // namespace

int prepare_in_place_copy(replacement_stream& r) {
    errno = 0;
    if (std::fflush(r.file) != 0) return io_old_file_whole + last_os_error();
    in_place_aside& aside = *r.aside;
    // A pair's half is locked with its partner, just before the renames.
    if (!r.pair_half) lock_for_copy(r);
    // No folder had room for the whole content aside.
    if (aside.room_failure != 0) {
        r.notes = in_place_room_notes(aside, false, 0);
        return io_old_file_whole + aside.room_failure;
    }
    int status = reserve_in_place(r.target_fd, aside.size);
    // The content aside beside the target may take the room its new length
    // needs: moved to the scratch folder, it gives that room back.
    if ((status == ENOSPC || status == EDQUOT) && aside.beside && move_aside_to_scratch(aside) == io_ok) {
        status = reserve_in_place(r.target_fd, aside.size);
    }
    if (status == io_ok) return io_ok;
    if (status == ENOSPC || status == EDQUOT) {
        struct stat target {};
        r.notes = in_place_room_notes(aside, true, ::fstat(r.target_fd, &target) == 0 ? target.st_size : 0);
    }
    return io_old_file_whole + status;
}

// A signal that comes during the copy ends the run just after it.
int copy_in_place(replacement_stream& r) {
    const platform::ending_signals_held held;
    constexpr std::size_t copy_block_bytes = std::size_t{1} << 16;
    const auto block = std::make_unique<char[]>(copy_block_bytes);
    const int from = r.aside->fd, to = r.target_fd;
    off_t reached = 0;
    // Nothing written yet: the old file is whole.
    const auto cut_here = [&] {
        const int e = last_os_error();
        if (reached == 0) return io_old_file_whole + e;
        (void)::ftruncate(to, reached);
        r.cut_at = reached;
        errno = e;
        return io_file_cut + e;
    };
    for (;;) {
        const ssize_t got = without_interruption([&] { return ::pread(from, block.get(), copy_block_bytes, reached); });
        if (got < 0) return cut_here();
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = without_interruption(
                [&] { return ::pwrite(to, block.get() + done, static_cast<std::size_t>(got - done), reached); });
            if (put <= 0) {
                if (put == 0) errno = EIO;
                return cut_here();
            }
            done += put;
            reached += put;
        }
    }
    errno = 0;
    if (::ftruncate(to, reached) != 0) return cut_here();
    // The content is whole in the file: only its way to the disk failed.
    if (::fsync(to) != 0 && errno != EINVAL) return io_content_not_synced + last_os_error();
    return io_ok;
}

}  // namespace hf::run
