// Numbered units over real files: every file of a run is addressed by a unit
// number from 1 to 100, as the command side expects. Units 5 and 6 are the
// console input (standard input) and output (standard output). The table keeps
// for each unit its stdio stream, its form and access, and the name under which
// it is reported to the user, which may differ from its path (a command file
// copied out of the demonstration store is reported under the store name).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hf::run {

class scratch_record_store;
struct in_place_aside;

// The memory left for the scratch records of a unit table, shared by its
// stores (scratch_record_store): a block held in memory takes its bytes, a
// closed store gives them back. write_behind: a block leaving a store's
// window is written to the file by a thread of its own while the run goes on.
struct scratch_memory_budget {
    std::size_t bytes_left = 0;
    bool write_behind = false;
};

// The fixed unit numbers of a run.
enum class run_unit : int32_t {
    point_file = 7,
    shell_records = 8,
    element_records = 9,
    unit_10 = 10,  // closed with the scratch files at the end of a run
    command_file = 12,
    data_file = 55,  // the data file a surface reader is reading
    quadratic_shell_records = 14,
    beam_records = 15,
    quadratic_element_records = 16,
    part_snapshots = 17,
    boundary_records = 18,
    interface_records = 28,
    dialogue_text = 46,
    dialogue_store = 47,  // the dialogue store files, one at a time
    iges_cache = 56,
    iges_cache_output = 58,
    nurbs_knots = 82,
    nurbs_points = 84,
    console_input = 5,
    console_output = 6,
    scratch_a = 87,
    scratch_b = 88,
    scratch_c = 89,
};

constexpr int32_t unit_number(run_unit u) { return static_cast<int32_t>(u); }

inline constexpr int32_t max_unit_number = 100;
inline constexpr std::size_t scratch_buffer_bytes = std::size_t{1} << 16;
// The memory that the direct-access scratch units of a table may hold their
// records in, together; beyond it their records go to their files.
inline constexpr std::size_t scratch_memory_bytes = std::size_t{2} << 20;
inline constexpr int formatted_line_columns = 80;

// The error of the last failed system call: errno, or EIO where the call
// left it clear.
[[nodiscard]] int last_os_error();

// Status of a unit operation, in the manner of an I/O status: 0 success,
// -1 end of file, a positive value an error (an errno value, or one of the
// codes below for faults found by the table itself).
inline constexpr int io_ok = 0;
inline constexpr int io_end_of_file = -1;
inline constexpr int io_bad_unit = 10001;         // unit number outside 1..100
inline constexpr int io_not_open = 10002;         // no file open on the unit
inline constexpr int io_already_open = 10003;     // a file is already open on the unit
inline constexpr int io_wrong_mode = 10004;       // form or access does not allow the operation
inline constexpr int io_no_such_record = 10005;   // direct record beyond the end of the file
inline constexpr int io_bad_record = 10006;       // record number below 1 or bad record length
inline constexpr int io_file_missing = 10007;     // status "old" and no such file
inline constexpr int io_file_exists = 10008;      // status "new" and the file exists
inline constexpr int io_short_record = 10009;     // sequential record shorter than asked for
inline constexpr int io_not_a_file = 10010;       // input that is neither a regular file nor a FIFO
inline constexpr int io_line_too_long = 10011;    // no line end within max_formatted_line_bytes
inline constexpr int io_file_in_use = 10012;      // a replacement would write over a file the run reads
inline constexpr int io_folder_not_writable = 10013;  // a new file cannot be made in the target's folder
inline constexpr int io_folder_missing = 10014;   // the folder of a new file (or of a link's file) does not exist
// A file written in place that a failure stopped, with the system's error
// added to the code: before the copy into it (the old file whole), in the
// copy (the file cut where the copy stopped), or in the sync after a whole
// copy (the new content in place, perhaps not on the disk).
inline constexpr int io_old_file_whole = 20000;
inline constexpr int io_file_cut = 30000;
inline constexpr int io_content_not_synced = 40000;
inline constexpr int io_in_place_codes = 10000;  // the errors each of the codes holds
// The system's error of an in-place status (one of the codes above + e), else 0.
constexpr int in_place_cause(int status) {
    for (const int code : {io_old_file_whole, io_file_cut, io_content_not_synced}) {
        if (status > code && status < code + io_in_place_codes) return status - code;
    }
    return 0;
}
// The in-place code of a status (io_old_file_whole, ...), else 0.
constexpr int in_place_code(int status) {
    return in_place_cause(status) == 0 ? 0 : status - in_place_cause(status);
}
// The status of a save whose failure came while its old file was whole
// (before a rename over it, or with the rename put back): a system error e
// becomes io_old_file_whole + e; any other status stays as it is.
constexpr int with_old_file_whole(int status) {
    return status > 0 && status < io_in_place_codes ? io_old_file_whole + status : status;
}

// A formatted line longer than this is not text: read_line gives up on it
// rather than skip characters without end (a device such as /dev/zero).
inline constexpr std::size_t max_formatted_line_bytes = 65'536;

// The device and inode of a file: what tells one file from another, by
// whatever name it is reached.
struct file_identity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const file_identity&) const = default;
};

// The most files a run's table of files read holds (see unit_files::is_read_by_run).
inline constexpr std::size_t max_files_read = 4096;

enum class unit_access : int { sequential, direct };
enum class unit_form : int { formatted, unformatted };
enum class open_status : int { old_file, new_file, unknown };
enum class close_disposition : int { keep, remove, by_kind };

// What read_line tells of a line beside its text.
struct line_read_flags {
    bool text_cut = false;               // text past the columns kept was skipped
    bool bare_carriage_return = false;   // a carriage return followed by text
    bool ended_by_line_feed = false;     // the line ends in LF, not at the end of the file
};

// The folder that scratch files are created in: TMPDIR, or /tmp when it is
// not set or empty.
std::string scratch_folder();

struct open_request {
    std::string_view path;
    open_status status = open_status::unknown;
    unit_form form = unit_form::formatted;
    unit_access access = unit_access::sequential;
    int32_t record_length = 0;       // bytes, direct access
    std::string_view display_name;   // empty: the path
    bool delete_on_close = false;    // a temporary copy
};

// What a unit inquiry answers (names as the file error reports show them).
struct unit_inquiry {
    bool exists = false;       // unit number 1..100
    bool opened = false;
    std::string name;          // display name; empty for scratch files and the console
    std::string access;        // "SEQUENTIAL" or "DIRECT" (empty when not open)
    std::string form;          // "FORMATTED" or "UNFORMATTED"
    int32_t record_length = 0; // bytes, direct access
    int64_t next_record = 0;   // direct access: the record after the last one read or written
    // The last read or rewind failed putting written bytes on the file (a
    // full disk, the file size limit): it is a write failure.
    bool last_failure_wrote = false;
    int write_error = 0;  // the first failed write's error (ENOSPC for a full disk), 0 when none
    bool written_in_place = false;  // a regular file written where it stands: it is whole until the close
    bool replaces_old_file = false;  // a new file renamed over an old one when complete: that one is whole till then
};

// A close of a replacement that failed: the unit as it was open, and what
// the failure's error alone does not say (replacement_stream::notes).
struct failed_close {
    int32_t unit = 0;  // 0: none since the last close
    unit_inquiry unit_as_open;
    std::vector<std::string> notes;
};

// The longest names the system takes: ENAMETOOLONG for a path of PATH_MAX
// bytes or more or a component past NAME_MAX (the last one past the longest
// name its folder takes); EISDIR for a path that names a folder; else io_ok.
// A writer asks before anything is made.
[[nodiscard]] int check_output_name(std::string_view path);

// How two names of the outputs of one command reach one regular file: as
// one file (a hard link, or a symbolic link to the other), or, where the
// file does not exist yet, as one name once links are followed and folders
// compared. Such outputs are refused before anything is written: the second
// would be written over the first. A device or a FIFO (/dev/null) is none.
enum class shared_file : int { none, same_file, same_name };
[[nodiscard]] shared_file outputs_share_file(std::string_view first, std::string_view second);

// A new file that is named only when whole, never over an existing file (a
// picture of a family): unnamed in the folder where the system allows it
// (O_TMPFILE, linked through /proc/self/fd), so that no end of the process,
// SIGKILL included, leaves it; else under a hidden name beside its name that
// a signal removes. create_named_when_whole makes it (read and write) in the
// folder of name; give_name links it as name, EEXIST when the name is
// taken (p then stays for another name); drop_pending_file removes it, the
// descriptor closed by its owner first.
struct pending_file {
    int fd = -1;
    std::string hidden;       // "" while unnamed
    int signal_removal = -1;  // the hidden name's entry among the files a signal removes
};
[[nodiscard]] int create_named_when_whole(std::string_view name, pending_file& p);
[[nodiscard]] int give_name(pending_file& p, std::string_view name);
void drop_pending_file(pending_file& p);

// A replacement's open stream: path is the new file, renamed over replaces
// when complete; both are empty for a file written in place (a FIFO, a
// socket, a device, a regular file the process holds open for writing, and
// an old file that a rename would change: see in_place_file).
struct replacement_stream {
    std::FILE* file = nullptr;
    std::string path;
    std::string replaces;
    int signal_removal = -1;  // the new file's entry among the files a signal removes
    // A regular file written where it stands (target_fd, open for writing,
    // neither cut nor created): file is then an unnamed file aside that
    // takes the new content whole. The close locks the target (flock:
    // another run's copy into it, by any of its names, waits and says so),
    // reserves its new length (a failure leaves it whole), copies the content in with the
    // ending signals held and cuts it to the new length; a failure in the
    // copy cuts it where the copy stopped.
    bool in_place_file = false;
    int target_fd = -1;
    in_place_aside* aside = nullptr;  // the file aside's state, owned by file
    // After a copy that stopped (io_file_cut): the bytes of the new content
    // the file holds, where it now ends; kept when r is emptied.
    int64_t cut_at = -1;
    // After a failure: the lines that say more of it than its error (where
    // room was missing, why the file is written in place); kept when r is
    // emptied.
    std::vector<std::string> notes;
    // The mode the new file takes just before its rename (-1: the mode it
    // was made with): while it has a hidden name it is 0600, and the name
    // marks it as the save's own, which tell a file that a stopped save
    // left (see remove_left_hidden_files).
    int mode = -1;
    // A descriptor of the closed new file that holds its lock (flock) from
    // its naming until the rename is done: no other save takes it for a
    // file left behind in that moment.
    int lock = -1;
    // One half of a pair (close_unit_before_rename): a file written in
    // place is locked with its partner by rename_pair_into_place, not alone
    // by its first step.
    bool pair_half = false;
    // Where a wait for another save is told (unset: untold).
    std::function<void(std::string_view)> notice;
};

class unit_files {
public:
    unit_files();  // units 5 and 6 are open on the console
    unit_files(const unit_files&) = delete;
    unit_files& operator=(const unit_files&) = delete;
    ~unit_files();

    // Opens a scratch file: created with mkstemp (mode 0600) in TMPDIR or /tmp,
    // unlinked when the unit is closed. Direct access needs a record length in bytes.
    // A direct unit keeps its records in a scratch_record_store: in memory
    // while the table's scratch budget lasts, then in its file in blocks of
    // about scratch_block_target_bytes. A sequential one has a stream with a
    // buffer of scratch_buffer_bytes.
    [[nodiscard]] int open_scratch(int32_t unit, unit_form form, unit_access access,
                                   int32_t record_length = 0);

    // Opens a named formatted sequential file. display_name (when not empty) is
    // the name reported for it; delete_on_close marks a temporary copy that the
    // close removes whatever disposition the caller gives.
    [[nodiscard]] int open_named(int32_t unit, std::string_view path, open_status status,
                                 std::string_view display_name = {},
                                 bool delete_on_close = false);
    // The general form: any form and access (direct access needs a record length).
    [[nodiscard]] int open_named(int32_t unit, const open_request& request);

    // Opens an existing file that is only read (a command file, an INCLUDE
    // file, an edge file, the data file of a surface reader): read-only,
    // formatted, sequential (read_bytes takes it as bytes). Only a regular
    // file or a FIFO is taken (a FIFO waits here for its writer); a directory
    // gives EISDIR, any other kind (a device, a socket, whose reading may
    // never end) io_not_a_file with errno ENOTSUP, no file io_file_missing.
    // A temporary copy loses its name at once: nothing is left behind even
    // when the process is killed. Any other regular file opened joins the
    // files read by the run (is_read_by_run).
    [[nodiscard]] int open_input(int32_t unit, std::string_view path, std::string_view display_name = {},
                                 bool delete_on_close = false);
    // Puts standard input on the unit as a formatted sequential input file
    // reported under display_name. Closing the unit leaves standard input open.
    [[nodiscard]] int open_standard_input(int32_t unit, std::string_view display_name);

    // Opens a sequential output file that replaces the file at path only when
    // it is complete: the unit writes to a new file beside it (same folder,
    // the owner, group and mode of the file it replaces, or 0666 less umask), which close with
    // keep or by_kind renames over path; close with remove, close_all and a
    // failed rename delete it, leaving the old file whole. The new file is
    // unnamed until the close where the file system allows it (see
    // pending_file). A symbolic link is followed as the shell follows it: the
    // file it names is replaced or made, the link stays; a loop is ELOOP, a
    // missing folder io_folder_missing. A signal that ends the
    // program while the unit is open removes the new file (see
    // platform::register_signal_removal). A FIFO, a socket or a device
    // (also through links, as /dev/stdout into a pipe) is written in place,
    // a socket through the process's own descriptor of it; so is a regular
    // file that the process holds open for writing (standard output
    // redirected to a file, by any name, removed or not), through a copy of
    // that descriptor at its offset, O_APPEND kept. An old regular file that
    // the rename would change is written in place too (in_place_file): one
    // of more than one name (a hard link, which the rename would split), one
    // in a folder that takes no new file (EACCES), one whose owner or group
    // the new file cannot take (another user's file, a group the user is not
    // in), and one with extended attributes (an ACL), which a new file would
    // not have. Its new content goes first to an unnamed file aside (in the
    // target's folder, else in the scratch folder, mode 0600, moved there
    // when the target's disk is full: see in_place_aside); the close puts
    // it in (see replacement_stream). What such an end (SIGKILL, a crash)
    // left of path itself is settled first (settle_target_left: a hidden
    // second name of it removed, a missing path put back from its kept
    // file); once the save goes ahead (its checks passed, its new file
    // made or its old file open), the other hidden files beside path that
    // it left are removed, and where the folder keeps no modes those that
    // cannot be told from the user's are kept, each told (set_notice). Refused with
    // io_file_in_use when path names a file the run reads or has read
    // (is_read_by_run) or one open on a unit (a scratch file), EISDIR for a directory,
    // and with the error of the test (EACCES, EROFS) for a file the user may
    // not write, ENAMETOOLONG (check_output_name) and io_folder_not_writable
    // for a new file in a folder that takes none, before anything is made. The new file's hidden name,
    // ".NAME.hf" and 8 hex digits, holds NAME cut where it would pass the
    // longest name the folder takes.
    [[nodiscard]] int open_replacement(int32_t unit, std::string_view path, unit_form form,
                                       std::string_view display_name = {});
    // The same file without a unit, for a writer that keeps its own stream
    // (the raster picture): the stream, the new file's name and its entry
    // among the files a signal removes, as open_replacement makes them.
    // close_replacement_stream ends it as the close of such a unit does:
    // complete (and write_error, the first failed write, 0) puts it in place,
    // else it is deleted; its status. r is empty after either.
    [[nodiscard]] int open_replacement_stream(std::string_view path, replacement_stream& r);
    [[nodiscard]] static int close_replacement_stream(replacement_stream& r, bool complete, int write_error);
    // The close in two steps, for files put in place together (a pair that
    // must match): close_before_rename puts the whole new file on the disk
    // (flushed and synced) and leaves it open, unnamed where the folder
    // allows it, still removed by a signal (incomplete or failed: deleted,
    // r empty); rename_into_place then names it beside its target, closes
    // it (its lock held on to the rename) and renames it over the target,
    // giving it its mode (a failure deletes it), and
    // discard_closed_replacement deletes it. For a file written in place
    // the first step puts the new content whole aside and reserves the
    // target's new length (io_old_file_whole + the error when it cannot,
    // the target untouched), and the second copies it in (io_file_cut + the
    // error when the copy stops). rename_pair_into_place puts two
    // such files in place one right after the other, the ending signals
    // held (platform::ending_signals_held) from the first naming to the
    // removal of what is left: both are named and closed before either is
    // renamed, so that a failure there leaves both old; the copies into
    // files written in place come after the renames, and a failed rename
    // or a failed copy before any copy put new content in puts the renamed
    // files' old files back, so that the pair is both old: each waits under
    // a hidden name beside its target, locked and marked as the save's own
    // (the names swapped by renameat2, else a hard link of it, else renamed
    // aside first). Where the file system keeps it in none of these ways, the
    // failed file's notes name the one that is new. A pair is one save:
    // it is locked whole from the first naming to the last rename or copy
    // (a half written in place by its target, a half renamed over its
    // target by the target's folder, all in the order of device and inode,
    // so that two saves never wait on each other), and a second save of it
    // waits, told, until the first is done. failed: 0, or which of
    // the two (1, 2) failed. Both r are empty after it but for cut_at and notes. close_unit_before_rename is the first step for a
    // unit, the unit closed after it.
    [[nodiscard]] static int close_before_rename(replacement_stream& r, bool complete, int write_error);
    [[nodiscard]] static int rename_into_place(replacement_stream& r);
    [[nodiscard]] static int rename_pair_into_place(replacement_stream& first, replacement_stream& second,
                                                    int& failed);
    static void discard_closed_replacement(replacement_stream& r);
    [[nodiscard]] int close_unit_before_rename(int32_t unit, replacement_stream& r);

    // Where the table tells what a save did beside its file (a file a stopped
    // save left, removed; a wait for another run's save of the same file):
    // one line a call. Unset, nothing is told.
    void set_notice(std::function<void(std::string_view)> notice) { notice_ = std::move(notice); }

    // Keeps the file open on an input unit counted as read by the run after
    // the unit is closed (the IGES file of the model), until
    // release_held_inputs: no replacement writes over it. Held files stay open,
    // so that no other file can take their identity.
    void hold_as_read(int32_t unit);
    // Releases the held files and forgets the files read: the end of a run.
    void release_held_inputs();
    // Counts the regular file open on descriptor fd as read by the run, for
    // a reader that opens its file itself.
    void note_file_read(int fd);
    // Whether path names a file the run reads or has read: a file open on an
    // input unit, standard input, a file held by hold_as_read, or one whose
    // identity the table of files read keeps (every regular file opened by
    // open_input or noted by note_file_read since release_held_inputs, the
    // first max_files_read of them). A replacement put in place takes the
    // identity it reuses out of the table: the file read is then gone.
    [[nodiscard]] bool is_read_by_run(std::string_view path) const;

    // Next formatted line: at most 80 columns kept (the rest of a longer line is
    // skipped), the line end and a carriage return before it removed. text_cut
    // tells whether the skipped rest held anything but blanks, tabs and carriage
    // returns. A line without an end within max_formatted_line_bytes gives
    // io_line_too_long with its first 80 columns.
    [[nodiscard]] int read_line(int32_t unit, std::string& line);
    [[nodiscard]] int read_line(int32_t unit, std::string& line, bool& text_cut);
    // The same with `columns` characters kept instead of 80, for data files
    // whose lines are wider; the bound of max_formatted_line_bytes stays.
    [[nodiscard]] int read_line(int32_t unit, std::string& line, bool& text_cut, std::size_t columns);
    // The same, telling also whether a carriage return in the line is followed
    // by text: the lines of a file that end in CR alone read as one line.
    [[nodiscard]] int read_line(int32_t unit, std::string& line, line_read_flags& flags,
                                std::size_t columns = formatted_line_columns);
    [[nodiscard]] int write_line(int32_t unit, std::string_view text);

    // Raw bytes of a sequential unit (a binary data file, a cache): a read
    // fills data up to the end of the file (got tells how far), a write puts
    // the bytes as they are, with no record frame.
    [[nodiscard]] int read_bytes(int32_t unit, std::span<std::byte> data, std::size_t& got);
    [[nodiscard]] int write_bytes(int32_t unit, std::span<const std::byte> data);
    // The size in bytes of the regular file open on the unit; -1 for any
    // other kind of input (a FIFO) or no file.
    int64_t regular_file_size(int32_t unit) const;

    // Direct access (either form), records numbered from 1. A read of a record
    // that is not in the file gives io_no_such_record; a buffer longer than the
    // record length is refused, a shorter one reads or writes the record's
    // beginning (a short write pads the record with zero bytes).
    [[nodiscard]] int read_record(int32_t unit, int64_t record, std::span<std::byte> data);
    [[nodiscard]] int write_record(int32_t unit, int64_t record, std::span<const std::byte> data);
    [[nodiscard]] int read_record_words(int32_t unit, int64_t record, std::span<int32_t> words);
    [[nodiscard]] int write_record_words(int32_t unit, int64_t record,
                                         std::span<const int32_t> words);
    // The words of a direct record without a copy where the unit holds them (a
    // scratch unit whose record length is whole words), else through a copy
    // kept by the unit; words covers the whole record. Valid until the next
    // operation on the unit.
    [[nodiscard]] int view_record_words(int32_t unit, int64_t record, std::span<const int32_t>& words);
    // Whole records first, first + 1, ... of a direct scratch unit into data
    // (a multiple of the record length), for readers on several threads at
    // once: call flush(unit) first, and nothing may write the unit until they
    // are done. io_wrong_mode for a unit that keeps no record store.
    [[nodiscard]] int read_records_after_flush(int32_t unit, int64_t first, std::span<std::byte> data) const;
    // Whole records first, first + 1, ... of a direct unit from data, whose
    // length is a multiple of the record length (else io_bad_record).
    [[nodiscard]] int write_records(int32_t unit, int64_t first, std::span<const std::byte> data);
    // The memory still free for the records of direct scratch units
    // (scratch_memory_bytes at first); open units keep what they hold.
    void set_scratch_memory_budget(std::size_t bytes);
    // Whether the blocks of direct scratch units that go to their files are
    // written by a thread of their own while the run goes on (off at first).
    void set_scratch_write_behind(bool on);

    // Sequential unformatted records, each framed by its byte length before and
    // after. A read fills at most the buffer and skips the rest of the record;
    // length gets the record's full byte length.
    [[nodiscard]] int read_sequential_record(int32_t unit, std::span<std::byte> data,
                                             int64_t& length);
    [[nodiscard]] int write_sequential_record(int32_t unit, std::span<const std::byte> data);

    [[nodiscard]] int rewind(int32_t unit);
    [[nodiscard]] int flush(int32_t unit);

    // by_kind deletes scratch files and temporary copies and keeps named files.
    // A temporary copy is always deleted. Closing the console units does nothing.
    // A replacement is flushed to the disk and renamed over its target (keep,
    // by_kind) or deleted (remove); a failure of either deletes it.
    [[nodiscard]] int close(int32_t unit, close_disposition disposition = close_disposition::by_kind);
    // Closes every unit but the console; a replacement still open is
    // incomplete and deleted.
    void close_all();

    static bool exists(int32_t unit) { return unit >= 1 && unit <= max_unit_number; }
    bool is_open(int32_t unit) const;
    bool is_temporary_copy(int32_t unit) const;
    // Where the last close of a file written in place cut it
    // (replacement_stream::cut_at), -1 when that close cut nothing.
    int64_t last_cut_at() const { return last_cut_at_; }
    // The last close, when it was of a replacement and failed (else unit 0).
    const failed_close& last_failed_close() const { return last_failed_close_; }
    // Bytes from the read position of an open regular file to its end; -1
    // for a unit that is not open or not a regular file (a FIFO).
    int64_t bytes_left(int32_t unit) const;
    unit_inquiry inquire(int32_t unit) const;
    std::string display_name(int32_t unit) const;  // empty when none

private:
    enum class last_operation : int { none, read, write };
    // Deletes a store where its type is complete (unit_files.cpp).
    struct drop_store {
        void operator()(scratch_record_store* store) const;
    };
    struct open_unit {
        std::FILE* file = nullptr;
        std::string path;
        std::string display_name;
        unit_form form = unit_form::formatted;
        unit_access access = unit_access::sequential;
        int32_t record_length = 0;
        int64_t next_record = 1;
        bool is_scratch = false;
        bool delete_on_close = false;
        bool borrowed = false;  // a stream the table does not close (standard input)
        std::string replaces;   // a replacement: the path it is renamed to; path is the new file
        int signal_removal = -1;  // a replacement: its entry among the files a signal removes
        bool in_place_file = false;  // replacement_stream::in_place_file
        int in_place_target = -1;    // replacement_stream::target_fd
        in_place_aside* aside = nullptr;  // replacement_stream::aside
        int replacement_mode = -1;        // replacement_stream::mode
        bool replaces_old_file = false;  // unit_inquiry::replaces_old_file
        int write_error = 0;    // the first failed write: a replacement is then never put in place
        bool last_failure_wrote = false;  // unit_inquiry::last_failure_wrote
        last_operation last = last_operation::none;
        std::unique_ptr<char[]> buffer;  // the stream's buffer (scratch files), freed after the close
        std::unique_ptr<scratch_record_store, drop_store> store;  // the records of a direct scratch unit
        std::vector<int32_t> staging;  // a record viewed through a copy
    };
    open_unit* find(int32_t unit);
    const open_unit* find(int32_t unit) const;
    // The replacement open on u, moved out of it for its close.
    static replacement_stream take_replacement(open_unit& u);
    int seek_record(open_unit& u, int64_t record, last_operation next);
    static int failed_write(open_unit& u);
    int prepare(open_unit& u, last_operation next);
    void note_identity_read(const file_identity& id);
    // Whether the file id is open on a unit other than the console (a
    // scratch file, an input, another output's new file).
    bool is_open_on_unit(const file_identity& id) const;
    // The save of target goes ahead: the hidden files a stopped save of it
    // left are removed (remove_left_hidden_files), each told; where the
    // folder keeps no modes (modes_hold false), those that only a mode
    // could have told are kept and told.
    void remove_files_left_beside(const std::string& target, bool modes_hold) const;

    // Declared before the units, whose stores give their memory back to it.
    scratch_memory_budget scratch_budget_{scratch_memory_bytes};
    std::array<open_unit, max_unit_number> units_{};
    std::vector<int> held_inputs_;  // descriptors of the files held by hold_as_read
    std::vector<file_identity> files_read_;  // the table of files read, at most max_files_read
    int64_t last_cut_at_ = -1;  // last_cut_at
    std::function<void(std::string_view)> notice_;  // set_notice
    failed_close last_failed_close_;
};

// unit_table: the unit numbers handed out for files opened at run time, in the
// order claimed; at most 50 at once. It lives for the process.
inline constexpr int max_claimed_units = 50;
struct unit_table {
    int32_t count = 0;
    std::array<int32_t, max_claimed_units> units{};
};

// operation 0: 1 when the unit is free; 1: claim (1 claimed, 0 already there
// or table full); -1: release (1 removed, 0 not there); others 0. The absolute
// value of the unit number is used.
int unit_table_operation(unit_table& table, int32_t unit, int operation);

}  // namespace hf::run
