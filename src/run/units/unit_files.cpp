// Numbered units over buffered stdio streams: scratch files, named formatted
// files, direct-access records and framed sequential records, with the
// inquiry that the file error reports read.
#include "run/units/unit_files.h"

#include "run/units/scratch_record_store.h"
#include "run/units/in_place_aside.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace hf::run {

// Falls back to EIO because a stdio call may fail without setting errno, and a 0 returned here
// could not be told from a success. That is why callers clear errno just before the call whose
// failure they want named: a value left from an earlier call would be reported instead.
int last_os_error() { return errno != 0 ? errno : EIO; }

namespace {

// Every failure of stat counts as absent, not only a missing name: a dangling link, or a folder on
// the way that may not be searched, gives false as well.
bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Blanks for the columns past 80: what they may hold without being text.
bool is_blank_column(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// Whether a file of this kind can be read as input: a device or a socket
// may never end, or block for ever, so only regular files and FIFOs are.
int check_input_kind(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return EISDIR;
    }
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        // errno is set next to the returned status, as for the directory above, so that a caller
        // that words its message from errno finds a reason there and not a leftover value.
        errno = ENOTSUP;
        return io_not_a_file;
    }
    return io_ok;
}

// The two units that borrow the process's own stdin and stdout. rewind, close and close_all treat
// them apart, so that nothing done to a unit closes or repositions these streams.
bool is_console(int32_t unit) {
    return unit == unit_number(run_unit::console_input) ||
           unit == unit_number(run_unit::console_output);
}

}  // namespace

std::string scratch_folder() {
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the scratch name would start at the root folder.
    if (dir == nullptr || *dir == '\0') return "/tmp";
    return dir;
}

unit_files::~unit_files() { close_all(); }

// Defined here, where scratch_record_store is a complete type: its destructor waits for a running
// write behind and gives the memory of its blocks back to the budget, and deleting through an
// incomplete type would skip both.
void unit_files::drop_store::operator()(scratch_record_store* store) const { delete store; }

unit_files::unit_files() {
    // Unit n lives in slot n - 1. With a stream set from the start, the console units count as
    // open, so each of the open functions answers io_already_open for them.
    units_[static_cast<std::size_t>(unit_number(run_unit::console_input) - 1)].file = stdin;
    units_[static_cast<std::size_t>(unit_number(run_unit::console_output) - 1)].file = stdout;
}

// The one way from a unit number to its slot. nullptr means a number outside the table; a unit
// that exists but is closed gives a slot whose file is null. Callers test the two apart, as
// io_bad_unit and io_not_open.
unit_files::open_unit* unit_files::find(int32_t unit) {
    if (!exists(unit)) return nullptr;
    return &units_[static_cast<std::size_t>(unit - 1)];
}

const unit_files::open_unit* unit_files::find(int32_t unit) const {
    if (!exists(unit)) return nullptr;
    return &units_[static_cast<std::size_t>(unit - 1)];
}

bool unit_files::is_open(int32_t unit) const {
    const open_unit* u = find(unit);
    return u != nullptr && u->file != nullptr;
}

bool unit_files::is_temporary_copy(int32_t unit) const {
    const open_unit* u = find(unit);
    return u != nullptr && u->file != nullptr && u->delete_on_close;
}

// What a reader has still before it, or -1 where no such number exists: a closed unit, a FIFO, a
// terminal. The position comes from ftell, which allows for bytes the stream has read ahead: in a
// file of 100 bytes with 60 handed out the result is 40, even if the buffer already took all 100.
int64_t unit_files::bytes_left(int32_t unit) const {
    const open_unit* u = find(unit);
    if (u == nullptr || u->file == nullptr) return -1;
    struct stat st {};
    if (::fstat(::fileno(u->file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const long at = std::ftell(u->file);
    if (at < 0) return -1;
    // The file can have become shorter than the position reached; this then gives 0 and not a
    // negative number, which would look like the -1 for unknown.
    return std::max<int64_t>(0, static_cast<int64_t>(st.st_size) - at);
}

std::string unit_files::display_name(int32_t unit) const {
    const open_unit* u = find(unit);
    if (u == nullptr || u->file == nullptr) return {};
    return u->display_name;
}

// Opens an unnamed file for the unit. Direct access goes through a scratch_record_store on the
// descriptor, sequential access through the stdio stream. The unit's file member is set only once
// everything else has succeeded, so a failure on the way leaves the unit closed and free for
// another open.
int unit_files::open_scratch(int32_t unit, unit_form form, unit_access access,
                             int32_t record_length) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file != nullptr) return io_already_open;
    if (access == unit_access::direct && record_length <= 0) return io_bad_record;

    std::string name = scratch_folder() + "/hexforgeXXXXXX";
    errno = 0;
    const int fd = ::mkstemp(name.data());  // mode 0600, unguessable name
    if (fd < 0) return last_os_error();
    // The name is removed at once: the file lives until its stream is closed,
    // also when the process ends abnormally.
    ::unlink(name.c_str());
    std::FILE* f = ::fdopen(fd, "w+b");
    if (f == nullptr) {
        // The error is taken before close, which may change errno. Up to here the descriptor is
        // closed by hand; once fdopen has succeeded it belongs to the stream, and only fclose may
        // close it.
        const int e = last_os_error();
        ::close(fd);
        return e;
    }
    *u = open_unit{};
    if (access == unit_access::direct) {
        // The records never pass through the stream, which only keeps the file open.
        u->store.reset(new (std::nothrow) scratch_record_store(fd, record_length, scratch_budget_));
        // Closing the stream also closes the descriptor, and with it the nameless file disappears.
        // The slot was reset above and its file is still null, so the unit stays closed.
        if (u->store == nullptr) {
            std::fclose(f);
            return ENOMEM;
        }
    } else {
        // The buffer's pages are touched only as the file fills it.
        u->buffer.reset(new (std::nothrow) char[scratch_buffer_bytes]);
        // setvbuf must come before any other operation on the stream. If there is no memory or the
        // call is refused, the stream goes on with its own buffer. The buffer given here must
        // outlive the stream, which is why close resets the slot only after fclose.
        if (u->buffer != nullptr && std::setvbuf(f, u->buffer.get(), _IOFBF, scratch_buffer_bytes) != 0) {
            u->buffer.reset();
        }
    }
    u->file = f;
    u->form = form;
    u->access = access;
    u->record_length = access == unit_access::direct ? record_length : 0;
    u->is_scratch = true;
    return io_ok;
}

int unit_files::open_named(int32_t unit, std::string_view path, open_status status,
                           std::string_view display_name, bool delete_on_close) {
    open_request request;
    request.path = path;
    request.status = status;
    request.display_name = display_name;
    request.delete_on_close = delete_on_close;
    return open_named(unit, request);
}

// Opens a file by name for reading and writing. An old file must be there and a new one must not;
// with any other status a file that is present is opened as it is, without being emptied, and an
// absent one is created. The two refusals set errno as well as their own status.
int unit_files::open_named(int32_t unit, const open_request& request) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file != nullptr) return io_already_open;
    if (request.access == unit_access::direct && request.record_length <= 0) return io_bad_record;
    const std::string p(request.path);
    const open_status status = request.status;
    if (p.empty()) return io_file_missing;
    const bool present = file_exists(p);
    if (present && is_directory(p)) {
        errno = EISDIR;
        return EISDIR;
    }
    errno = 0;
    std::FILE* f = nullptr;
    if (status == open_status::old_file && !present) {
        errno = ENOENT;
        return io_file_missing;
    }
    if (status == open_status::new_file && present) {
        errno = EEXIST;
        return io_file_exists;
    }
    if (present) {
        f = std::fopen(p.c_str(), "r+");
        if (f == nullptr) f = std::fopen(p.c_str(), "r");  // a read-only file is still readable
    } else {
        // The x makes creation exclusive: if the file appears between the check above and this
        // call, fopen fails and the other file keeps its contents.
        f = std::fopen(p.c_str(), status == open_status::new_file ? "w+x" : "w+");  // mode 0666 less umask
    }
    if (f == nullptr) return last_os_error();
    *u = open_unit{};
    u->file = f;
    u->display_name = request.display_name.empty() ? p : std::string(request.display_name);
    // The name of a temporary copy is removed at once and path is left empty. close unlinks only a
    // non-empty path, so it cannot remove some other file that has taken the same name since.
    u->delete_on_close = request.delete_on_close;
    if (request.delete_on_close) {
        ::unlink(p.c_str());  // a temporary copy is never left behind
    } else {
        u->path = p;
    }
    u->form = request.form;
    u->access = request.access;
    u->record_length = request.access == unit_access::direct ? request.record_length : 0;
    return io_ok;
}

// Opens a file for reading only. The kind is checked before the open, since opening a device can
// itself have effects or block, and once more on the descriptor, since the name may lead to
// something else by then. A missing file gives io_file_missing, other failures of stat their errno
// value.
int unit_files::open_input(int32_t unit, std::string_view path, std::string_view display_name,
                           bool delete_on_close) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file != nullptr) return io_already_open;
    const std::string p(path);
    if (p.empty()) return io_file_missing;
    struct stat st {};
    errno = 0;
    if (::stat(p.c_str(), &st) != 0) return errno == ENOENT ? io_file_missing : last_os_error();
    if (const int kind = check_input_kind(st); kind != io_ok) return kind;
    // Read-only: a program that held a FIFO open for writing would never see
    // its end. The kind is checked again on the open file, which is the one read.
    int fd = -1;
    // Opening a FIFO for reading waits until a writer comes, and a signal can interrupt that wait,
    // so the open is tried again on EINTR. O_NOCTTY keeps a terminal from becoming the controlling
    // one, and O_CLOEXEC keeps the descriptor out of programs started later.
    do {
        errno = 0;
        fd = ::open(p.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return last_os_error();
    if (::fstat(fd, &st) != 0) {
        const int e = last_os_error();
        ::close(fd);
        return e;
    }
    if (const int kind = check_input_kind(st); kind != io_ok) {
        ::close(fd);
        // close may have changed errno, so the value that check_input_kind set is put back.
        errno = kind == EISDIR ? EISDIR : ENOTSUP;
        return kind;
    }
    std::FILE* f = ::fdopen(fd, "r");
    if (f == nullptr) {
        const int e = last_os_error();
        ::close(fd);
        return e;
    }
    *u = open_unit{};
    u->file = f;
    u->display_name = display_name.empty() ? p : std::string(display_name);
    u->delete_on_close = delete_on_close;
    if (delete_on_close) {
        ::unlink(p.c_str());  // the open stream keeps the data
    } else {
        u->path = p;
        note_file_read(fd);
    }
    return io_ok;
}

int unit_files::open_standard_input(int32_t unit, std::string_view display_name) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file != nullptr) return io_already_open;
    *u = open_unit{};
    u->file = stdin;
    u->display_name = std::string(display_name);
    // Marks the stream as not owned: close then frees the unit but leaves stdin itself open, so
    // another unit can be connected to it later.
    u->borrowed = true;
    note_file_read(::fileno(stdin));
    return io_ok;
}

// Called before each sequential transfer. The seek by 0 does not move the position; it is the
// repositioning that C demands when a stream changes direction. Nothing is needed after an open or
// a rewind, where last is none, nor between two transfers in the same direction.
int unit_files::prepare(open_unit& u, last_operation next) {
    // Between reading and writing a stdio stream must be repositioned.
    if (u.last != last_operation::none && u.last != next) {
        // The seek puts the written bytes still buffered on the file.
        errno = 0;
        if (std::fseek(u.file, 0, SEEK_CUR) != 0) {
            // A failure here while the last operation was a write concerns data written earlier,
            // so it is recorded as a write failure although the caller may be reading.
            if (u.last == last_operation::write) return failed_write(u);
            return last_os_error();
        }
    }
    u.last = next;
    return io_ok;
}

int unit_files::read_line(int32_t unit, std::string& line) {
    bool text_cut = false;
    return read_line(unit, line, text_cut);
}

// The shorter overloads lead step by step to the one that takes line_read_flags, which does the
// reading. This one keeps formatted_line_columns columns.
int unit_files::read_line(int32_t unit, std::string& line, bool& text_cut) {
    return read_line(unit, line, text_cut, formatted_line_columns);
}

int unit_files::read_line(int32_t unit, std::string& line, bool& text_cut, std::size_t columns) {
    line_read_flags flags;
    const int status = read_line(unit, line, flags, columns);
    text_cut = flags.text_cut;
    return status;
}

// Reads one line and keeps its first columns characters, without the line feed and a carriage
// return just before it. The rest of the line is consumed too, and text_cut tells whether
// something other than blanks was lost there. A last line without a line feed is still returned
// with io_ok; io_end_of_file comes only when not one character was left.
int unit_files::read_line(int32_t unit, std::string& line, line_read_flags& flags, std::size_t columns) {
    line.clear();
    flags = line_read_flags{};
    bool& text_cut = flags.text_cut;
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    u->last_failure_wrote = false;
    if (u->form != unit_form::formatted || u->access != unit_access::sequential) return io_wrong_mode;
    if (const int s = prepare(*u, last_operation::read); s != io_ok) return s;

    // One column beyond those kept is held until the line end is known, so
    // that a carriage return there is taken off and not counted as cut text.
    std::FILE* f = u->file;
    int c = 0;
    int last = 0;
    std::size_t total = 0;
    errno = 0;
    // The stream is locked once a line, not once a character, and the kept
    // characters go to the line a buffer at a time.
    bool too_long = false;
    char kept[256];
    std::size_t held = 0;
    ::flockfile(f);
    while ((c = ::getc_unlocked(f)) != EOF && c != '\n') {
        // A carriage return counts as bare only when another character follows it in the line.
        // Runs such as CR CR LF do not count, because c is again a carriage return and the line
        // feed ends the loop before this test.
        if (last == '\r' && c != '\r') flags.bare_carriage_return = true;
        // Bounds the work on input that has no line feeds. The reading stops in the middle of the
        // line, and the next call goes on from there.
        if (total == max_formatted_line_bytes) {
            too_long = true;
            break;
        }
        // Lets through columns + 1 characters. With 80 columns the counts 0 to 80 pass, so the
        // 81st character is held and the 82nd is only checked for being blank. The held part must
        // be counted too, since kept is emptied into line only when full.
        if (line.size() + held <= columns) {
            kept[held++] = static_cast<char>(c);
            if (held == sizeof kept) {
                line.append(kept, held);
                held = 0;
            }
        } else if (!is_blank_column(c)) {
            text_cut = true;
        }
        last = c;
        ++total;
    }
    ::funlockfile(f);
    flags.ended_by_line_feed = c == '\n';
    // Takes over what is left in kept, also for a line that is too long or a read that failed, so
    // line holds the characters read before that point.
    line.append(kept, held);
    if (too_long) {
        line.resize(std::min<std::size_t>(line.size(), columns));
        return io_line_too_long;
    }
    if (c == EOF) {
        if (std::ferror(f)) {
            std::clearerr(f);
            return last_os_error();
        }
        // The end mark is cleared so that a later read tries the file again, which matters when
        // the input has grown or is a terminal.
        if (total == 0) {
            std::clearerr(f);
            return io_end_of_file;
        }
    }
    // A carriage return before the line end is not part of the line.
    if (last == '\r' && total <= columns + 1) line.pop_back();
    // Only the one extra character can be above the limit here. It counts as cut text unless it is
    // blank, and is then dropped.
    if (line.size() > columns) {
        if (!is_blank_column(static_cast<unsigned char>(line[columns]))) text_cut = true;
        line.resize(columns);
    }
    return io_ok;
}

// Reads raw bytes of a sequential unit, formatted or not. Reaching the end is no failure: the
// status is io_ok and got is smaller than asked, down to 0.
int unit_files::read_bytes(int32_t unit, std::span<std::byte> data, std::size_t& got) {
    got = 0;
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    u->last_failure_wrote = false;
    if (u->access != unit_access::sequential) return io_wrong_mode;
    if (const int s = prepare(*u, last_operation::read); s != io_ok) return s;
    errno = 0;
    got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), u->file);
    if (got < data.size()) {
        // Must be asked before clearerr, which wipes the error mark together with the end mark.
        const bool failed = std::ferror(u->file) != 0;
        std::clearerr(u->file);
        if (failed) return last_os_error();
    }
    return io_ok;
}

// Writes at the stream's current position and leaves whatever follows in the file, unlike
// write_sequential_record, which first cuts the file there.
int unit_files::write_bytes(int32_t unit, std::span<const std::byte> data) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (u->access != unit_access::sequential) return io_wrong_mode;
    if (const int s = prepare(*u, last_operation::write); s != io_ok) return s;
    errno = 0;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), u->file) != data.size()) return failed_write(*u);
    return io_ok;
}

int64_t unit_files::regular_file_size(int32_t unit) const {
    const open_unit* u = find(unit);
    if (u == nullptr || u->file == nullptr) return -1;
    // With a store the file on disk may be shorter than the records written, since blocks can be
    // in memory or in the window; the store knows the true end. For a stream the size is that of
    // the file itself, without bytes still in the stream's buffer.
    if (u->store != nullptr) return u->store->size_bytes();
    struct stat st {};
    if (::fstat(::fileno(u->file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// Writes the text and one line feed. A line feed inside the text is not looked for, so it splits
// the text into two lines for a later reader.
int unit_files::write_line(int32_t unit, std::string_view text) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (u->form != unit_form::formatted || u->access != unit_access::sequential) return io_wrong_mode;
    if (const int s = prepare(*u, last_operation::write); s != io_ok) return s;
    errno = 0;
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), u->file) != text.size()) ||
        std::fputc('\n', u->file) == EOF) {
        return failed_write(*u);
    }
    return io_ok;
}

// Used for direct units without a store. Records count from 1: with a length of 40, record 3
// starts at byte 80. The short cut holds only while next_record and last describe the stream's
// real position, so a failed transfer sets last to none and thereby forces a seek.
int unit_files::seek_record(open_unit& u, int64_t record, last_operation next) {
    if (record < 1) return io_bad_record;
    // Consecutive records in the same direction need no repositioning.
    if (record == u.next_record && u.last == next) return io_ok;
    const int64_t offset = (record - 1) * static_cast<int64_t>(u.record_length);
    errno = 0;
    if (::fseeko(u.file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        // The seek puts the written bytes still buffered on the file.
        if (u.last == last_operation::write) return failed_write(u);
        return last_os_error();
    }
    u.last = next;
    return io_ok;
}

// Reads the start of a record; data may be shorter than the record but not longer. With a store
// the stream is not touched. next_record moves on only after success.
int unit_files::read_record(int32_t unit, int64_t record, std::span<std::byte> data) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    u->last_failure_wrote = false;
    if (u->access != unit_access::direct) return io_wrong_mode;
    if (data.size() > static_cast<std::size_t>(u->record_length)) return io_bad_record;
    if (u->store != nullptr) {
        const int s = u->store->read(record, data);
        if (s == io_ok) u->next_record = record + 1;
        else u->last_failure_wrote = u->store->last_failure_wrote();
        return s;
    }
    if (const int s = seek_record(*u, record, last_operation::read); s != io_ok) return s;
    const std::size_t want = static_cast<std::size_t>(u->record_length);
    std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), u->file);
    // With records of 40 bytes and a buffer of 16, 24 bytes are skipped.
    if (got == data.size() && want > data.size()) {
        // Skip the rest of the record so the next record follows without a seek.
        if (std::fseek(u->file, static_cast<long>(want - data.size()), SEEK_CUR) != 0) got = 0;
    }
    if (got != data.size()) {
        const bool at_end = std::feof(u->file) != 0;
        std::clearerr(u->file);
        // The position after a partial transfer is not that of any record; none makes the next
        // access seek. at_end was read first because clearerr removes the mark.
        u->last = last_operation::none;
        return at_end ? io_no_such_record : last_os_error();
    }
    u->next_record = record + 1;
    return io_ok;
}

// Writes one record, always over its full length: bytes that data does not give become zero, so
// nothing of an older record remains behind a short one.
int unit_files::write_record(int32_t unit, int64_t record, std::span<const std::byte> data) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (u->access != unit_access::direct) return io_wrong_mode;
    if (data.size() > static_cast<std::size_t>(u->record_length)) return io_bad_record;
    if (u->store != nullptr) {
        const int s = u->store->write(record, data);
        if (s == io_ok) u->next_record = record + 1;
        return s;
    }
    if (const int s = seek_record(*u, record, last_operation::write); s != io_ok) return s;
    errno = 0;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), u->file) != data.size()) {
        u->last = last_operation::none;
        return last_os_error();
    }
    // A short record is padded with zero bytes to the record length.
    for (std::size_t i = data.size(); i < static_cast<std::size_t>(u->record_length); ++i) {
        if (std::fputc(0, u->file) == EOF) {
            u->last = last_operation::none;
            return last_os_error();
        }
    }
    u->next_record = record + 1;
    return io_ok;
}

int unit_files::read_record_words(int32_t unit, int64_t record, std::span<int32_t> words) {
    return read_record(unit, record, std::as_writable_bytes(words));
}

int unit_files::write_record_words(int32_t unit, int64_t record, std::span<const int32_t> words) {
    return write_record(unit, record, std::as_bytes(words));
}

// Gives the words of a record, without a copy when a store holds records of whole words. The span
// points into the store's block or into staging, so it is valid only until the next operation on
// the unit.
int unit_files::view_record_words(int32_t unit, int64_t record, std::span<const int32_t>& words) {
    words = {};
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    u->last_failure_wrote = false;
    if (u->access != unit_access::direct) return io_wrong_mode;
    const auto length = static_cast<std::size_t>(u->record_length);
    if (u->store != nullptr && length % sizeof(int32_t) == 0) {
        std::span<const std::byte> bytes;
        const int s = u->store->view(record, bytes);
        if (s != io_ok) {
            u->last_failure_wrote = u->store->last_failure_wrote();
            return s;
        }
        // The store's blocks come from the allocator and hold whole records,
        // so a record of whole words starts on a word boundary.
        words = {reinterpret_cast<const int32_t*>(bytes.data()), length / sizeof(int32_t)};
        u->next_record = record + 1;
        return io_ok;
    }
    // Without a store, or with a length that is not a multiple of four, the words are copied. Only
    // whole words are given: a record of 10 bytes yields 2 words, and its last 2 bytes are left
    // out.
    u->staging.assign(length / sizeof(int32_t), 0);
    const int s = read_record_words(unit, record, u->staging);
    if (s == io_ok) words = u->staging;
    return s;
}

// Changes nothing in the unit, neither next_record nor the failure marks, which is what lets
// several threads call it together. It relies on a flush before it and no write since, because it
// does not look into the store's window; units without a store are refused.
int unit_files::read_records_after_flush(int32_t unit, int64_t first, std::span<std::byte> data) const {
    const open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (u->access != unit_access::direct || u->store == nullptr) return io_wrong_mode;
    return u->store->read_run_after_flush(first, data);
}

// Writes consecutive records from one span, whose size must be a multiple of the record length;
// the open functions refuse a direct unit of length 0, so the division is defined. With a length
// of 40, 120 bytes at first = 5 fill records 5 to 7, and next_record becomes 8. After a failure
// the earlier records may already be written.
int unit_files::write_records(int32_t unit, int64_t first, std::span<const std::byte> data) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (u->access != unit_access::direct) return io_wrong_mode;
    const auto length = static_cast<std::size_t>(u->record_length);
    if (data.size() % length != 0) return io_bad_record;
    const auto records = static_cast<int64_t>(data.size() / length);
    if (u->store != nullptr) {
        const int s = u->store->write_run(first, data);
        if (s == io_ok && records > 0) u->next_record = first + records;
        return s;
    }
    for (int64_t k = 0; k < records; ++k) {
        const int s = write_record(unit, first + k, data.subspan(static_cast<std::size_t>(k) * length, length));
        if (s != io_ok) return s;
    }
    return io_ok;
}

// Sets what is left, shared by the stores of all this table's scratch units; it takes no block
// away from a store. A block's bytes come back when its store is dropped. A store that has once
// been refused a block holds no further ones, even if more is allowed later.
void unit_files::set_scratch_memory_budget(std::size_t bytes) { scratch_budget_.bytes_left = bytes; }

// Takes effect on open stores too: they look at the flag at each write back, after waiting for a
// write that is still running.
void unit_files::set_scratch_write_behind(bool on) { scratch_budget_.write_behind = on; }

// A record is stored as its byte count in 32 bits, the bytes, and the same count again. For a
// record of 12 bytes the file holds 20; a buffer of 8 takes the first 8 and the seek skips 4 to
// reach the second count. length tells the record's full size, also when the buffer was shorter or
// longer.
int unit_files::read_sequential_record(int32_t unit, std::span<std::byte> data, int64_t& length) {
    length = 0;
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    u->last_failure_wrote = false;
    if (u->access != unit_access::sequential || u->form != unit_form::unformatted) return io_wrong_mode;
    if (const int s = prepare(*u, last_operation::read); s != io_ok) return s;
    int32_t head = 0;
    errno = 0;
    const std::size_t n = std::fread(&head, sizeof head, 1, u->file);
    if (n != 1) {
        const bool at_end = std::feof(u->file) != 0;
        std::clearerr(u->file);
        return at_end ? io_end_of_file : last_os_error();
    }
    if (head < 0) return io_bad_record;
    length = head;
    const std::size_t take = std::min(data.size(), static_cast<std::size_t>(head));
    if (take > 0 && std::fread(data.data(), 1, take, u->file) != take) {
        std::clearerr(u->file);
        return io_bad_record;
    }
    // The second count is checked even if only part of the record was wanted: it shows that the
    // record is whole, and reading it leaves the stream at the start of the next one.
    int32_t tail = 0;
    if (std::fseek(u->file, static_cast<long>(static_cast<std::size_t>(head) - take), SEEK_CUR) != 0 ||
        std::fread(&tail, sizeof tail, 1, u->file) != 1 || tail != head) {
        std::clearerr(u->file);
        return io_bad_record;
    }
    // The record was sound but did not fill the buffer. The bytes behind it in data are left as
    // they were.
    if (take < data.size()) return io_short_record;
    return io_ok;
}

int unit_files::write_sequential_record(int32_t unit, std::span<const std::byte> data) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (u->access != unit_access::sequential || u->form != unit_form::unformatted) return io_wrong_mode;
    // The count in the frame is a signed 32-bit number, and the reader takes a negative one as a
    // bad record.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return io_bad_record;
    // Must be taken before prepare, which sets last to write.
    const bool starts_writing = u->last != last_operation::write;
    if (const int s = prepare(*u, last_operation::write); s != io_ok) return s;
    // A sequential write makes its record the last of the file: the first
    // write after a rewind or a read cuts off the records behind it.
    if (starts_writing) {
        errno = 0;
        // The buffer is flushed before the cut so that no byte still in it reaches the file
        // afterwards. Example: of three records of 12 bytes, 20 with their frames, one is read and
        // then one is written: the file is cut at byte 20 and the old second and third records are
        // gone.
        const long position = std::ftell(u->file);
        if (position < 0 || std::fflush(u->file) != 0) return last_os_error();
        const int cut = u->aside != nullptr ? cut_aside(*u->aside, position)
                                            : ::ftruncate(::fileno(u->file), position) == 0 ? io_ok : last_os_error();
        if (cut != io_ok) return cut;
    }
    const int32_t frame = static_cast<int32_t>(data.size());
    errno = 0;
    if (std::fwrite(&frame, sizeof frame, 1, u->file) != 1 ||
        (!data.empty() && std::fwrite(data.data(), 1, data.size(), u->file) != data.size()) ||
        std::fwrite(&frame, sizeof frame, 1, u->file) != 1) {
        return last_os_error();
    }
    return io_ok;
}

// Goes back to the first record. With last set to none, the next sequential unformatted write
// counts as a first write and cuts the file at byte 0.
int unit_files::rewind(int32_t unit) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    u->last_failure_wrote = false;
    if (is_console(unit)) return io_ok;
    // The store finds each record by its number, so there is no position to move, and changes in
    // its window can stay there.
    if (u->store != nullptr) {
        u->next_record = 1;
        return io_ok;
    }
    errno = 0;
    // Flushed separately, although the seek would do it too, so that a failure to write is
    // recorded as one and not reported as a failed seek.
    if (std::fflush(u->file) != 0) return failed_write(*u);
    if (std::fseek(u->file, 0, SEEK_SET) != 0) return last_os_error();
    u->next_record = 1;
    u->last = last_operation::none;
    return io_ok;
}

// For a store this writes the changed window and waits for a write behind, which
// read_records_after_flush depends on. Blocks held in memory stay there and are not written to the
// file.
int unit_files::flush(int32_t unit) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    errno = 0;
    if (u->store != nullptr) return u->store->flush();
    return std::fflush(u->file) == 0 ? io_ok : failed_write(*u);
}

// Closes the unit and frees its slot, also when the closing fails, so a second close gives
// io_not_open. The console units are never closed; for the output only the buffer is flushed. A
// unit that replaces a file, or is written in place, ends through close_replacement_stream, and
// the remove disposition tells it that the result is not complete.
int unit_files::close(int32_t unit, close_disposition disposition) {
    open_unit* u = find(unit);
    if (u == nullptr) return io_bad_unit;
    if (u->file == nullptr) return io_not_open;
    if (is_console(unit)) {
        errno = 0;
        return unit == unit_number(run_unit::console_output) && std::fflush(stdout) != 0 ? last_os_error() : io_ok;
    }
    last_failed_close_ = failed_close{};
    if (!u->replaces.empty() || u->in_place_file) {
        // Taken while the unit still has its names and marks, since the slot is emptied below; a
        // failed close can then still be reported as for an open unit.
        unit_inquiry as_open = inquire(unit);
        // A file written in place: whether the old file is whole the
        // failure's own status says. One renamed over: it is, when there is one.
        as_open.written_in_place = false;
        replacement_stream r = take_replacement(*u);
        const bool complete = disposition != close_disposition::remove;
        const int status = close_replacement_stream(r, complete, u->write_error);
        last_cut_at_ = r.cut_at;
        if (complete && status != io_ok) last_failed_close_ = failed_close{unit, std::move(as_open), std::move(r.notes)};
        *u = open_unit{};
        return status;
    }
    // The store's destructor waits for a write running on another thread. If the descriptor were
    // closed first, that write would fail or reach another file that had been given the same
    // number. The destructor ignores the status of that write, so a caller who needs it must flush
    // before closing.
    u->store.reset();  // done with its file before the file is closed
    errno = 0;
    int status = u->borrowed || std::fclose(u->file) == 0 ? io_ok : last_os_error();
    const bool remove_file = u->delete_on_close ||
                             (disposition == close_disposition::remove && !u->path.empty());
    // The file is removed even if closing it failed, and the first failure is the one returned.
    if (remove_file && !u->path.empty() && ::unlink(u->path.c_str()) != 0 && status == io_ok) {
        status = last_os_error();
    }
    *u = open_unit{};
    return status;
}

// Must be called straight after the failing call, while errno is still its own. write_error keeps
// the first failure for as long as the unit is open, whereas last_failure_wrote is cleared by the
// next read or rewind: after ENOSPC and then EIO, the call returns EIO and write_error stays
// ENOSPC.
int unit_files::failed_write(open_unit& u) {
    const int e = last_os_error();
    if (u.write_error == 0) u.write_error = e;
    u.last_failure_wrote = true;
    return e;
}

void unit_files::close_all() {
    for (int32_t unit = 1; unit <= max_unit_number; ++unit) {
        const open_unit& u = units_[static_cast<std::size_t>(unit - 1)];
        if (is_console(unit) || u.file == nullptr) continue;
        // A replacement still open at this point was never completed by its writer, so it is
        // closed with remove and not put forward as a finished file. The statuses are dropped,
        // since close_all returns none.
        const bool replacement = !u.replaces.empty() || u.in_place_file;
        (void)close(unit, replacement ? close_disposition::remove : close_disposition::by_kind);
    }
    release_held_inputs();
}

// Answers in stages: a number outside the table leaves the defaults, a closed unit has only exists
// set, and an open one has the rest. next_record is 0 for sequential units, and the name is empty
// for scratch units.
unit_inquiry unit_files::inquire(int32_t unit) const {
    unit_inquiry q;
    const open_unit* u = find(unit);
    if (u == nullptr) return q;
    q.exists = true;
    if (u->file == nullptr) return q;
    q.opened = true;
    q.name = u->display_name;
    q.access = u->access == unit_access::direct ? "DIRECT" : "SEQUENTIAL";
    q.form = u->form == unit_form::formatted ? "FORMATTED" : "UNFORMATTED";
    q.record_length = u->record_length;
    q.next_record = u->access == unit_access::direct ? u->next_record : 0;
    q.last_failure_wrote = u->last_failure_wrote;
    q.write_error = u->write_error;
    q.written_in_place = u->in_place_file;
    q.replaces_old_file = u->replaces_old_file;
    return q;
}

// Keeps a list of claimed unit numbers, where a number and its negative mean the same unit.
// Operation 0 returns 1 if the unit is free, 1 claims it and -1 releases it; both return 1 if the
// table changed. Claiming a unit twice, claiming in a full table and releasing an unclaimed unit
// return 0 and change nothing.
int unit_table_operation(unit_table& table, int32_t unit, int operation) {
    // Negated in 64 bits because the lowest 32-bit number has no positive counterpart: -2147483648
    // becomes 2147483648 and is then limited to 2147483647.
    const int64_t magnitude = unit < 0 ? -static_cast<int64_t>(unit) : unit;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max()));
    int found = -1;
    for (int i = 0; i < table.count; ++i) {
        if (table.units[static_cast<std::size_t>(i)] == n) {
            found = i;
            break;
        }
    }
    switch (operation) {
    case 0:
        return found < 0 ? 1 : 0;
    case 1:
        if (found >= 0 || table.count >= max_claimed_units) return 0;
        table.units[static_cast<std::size_t>(table.count++)] = n;
        return 1;
    case -1:
        if (found < 0) return 0;
        // Closes the gap so that the first count entries stay the claimed ones, in the order of
        // their claims: releasing 7 from 3, 7, 9 leaves 3, 9.
        for (int i = found; i + 1 < table.count; ++i) {
            table.units[static_cast<std::size_t>(i)] = table.units[static_cast<std::size_t>(i + 1)];
        }
        --table.count;
        return 1;
    default:
        return 0;
    }
}

}  // namespace hf::run
