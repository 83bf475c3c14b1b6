// Dialogue store files: the names of the three files, the count of a first
// record, and the clean-up that removes only emptied files this run's store
// used, in a folder of its own.
#include "run/units/dialogue_store_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace hf::run {
namespace {

namespace fs = std::filesystem;

// A fresh folder, removed with its files.
class store_folder {
public:
    store_folder() {
        const char* dir = std::getenv("TMPDIR");
        std::string name = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/hfD_storeXXXXXX";
        if (::mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~store_folder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    store_folder(const store_folder&) = delete;
    store_folder& operator=(const store_folder&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Record 1 with the count and eight more fields, then records 2 and 3.
std::string store_text(int count) {
    char record[store_record_length + 1];
    std::snprintf(record, sizeof record, "%6d%6d%6d%6d%6d%6d%6d%6d%6d    ", count, count == 0 ? 1 : 40, 8, 0, 0, 0, 0, 0, 0);
    return std::string(record, store_record_length) + std::string(2 * store_record_length, ' ');
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(DialogueStoreFiles, NamesEndInTheFileDigit) {
    dialogue_store_files files;
    EXPECT_EQ(store_file_name(files, 1), "");
    files.name = "/some/folder/hfstow1";
    EXPECT_EQ(store_file_name(files, 1), "/some/folder/hfstow1");
    EXPECT_EQ(store_file_name(files, 3), "/some/folder/hfstow3");
    EXPECT_EQ(store_file_name(files, 4), "");
    EXPECT_EQ(store_file_name(files, 0), "");
}

TEST(DialogueStoreFiles, FirstRecordCountNeedsNineIntegerFields) {
    struct count_case {
        std::string_view record;
        bool read;
        int32_t count;
    };
    const count_case cases[] = {
        {"     0     1     8     0     0     0     0     0     0    ", true, 0},
        {"     4    90     8    20    40    60     0     0     0", true, 4},
        {"    -0     1     8     0     0     0     0     0     0", true, 0},
        {"                                                      ", false, 0},  // blank count
        {"     0     1     8     0     0     0     0     0  ", false, 0},      // short record
        {"  0x00     1     8     0     0     0     0     0     0", false, 0},
        {"     0   1 2     8     0     0     0     0     0     0", false, 0},   // a blank inside a field
        {"     0     1     8                                    ", true, 0},   // blank later fields read 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        int32_t count = -7;
        EXPECT_EQ(read_store_entry_count(c.record, count), c.read);
        if (c.read) {
            EXPECT_EQ(count, c.count);
        }
    }
}

// Files 1, 2, 3 with the given first records; which are left after the
// clean-up when the run's store used the files marked.
TEST(DialogueStoreFiles, CleanUpRemovesOnlyEmptiedFilesTheRunUsed) {
    struct cleanup_case {
        std::string_view name;
        std::array<std::string, 3> contents;  // "-": no file
        std::array<bool, 3> used;
        std::array<bool, 3> left;
    };
    const cleanup_case cases[] = {
        {"file 2 emptied", {store_text(4), store_text(0), store_text(1)}, {true, true, true}, {true, false, true}},
        {"not used by the run", {store_text(0), store_text(0), store_text(0)}, {false, true, false}, {true, false, true}},
        {"unreadable first records", {"", "garbage\n", std::string(store_record_length, ' ')}, {true, true, true}, {true, true, true}},
        {"no files", {"-", "-", "-"}, {true, true, true}, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_folder folder;
        dialogue_store_files files;
        files.name = folder.file("stow1");
        for (int n = 1; n <= 3; ++n) {
            const std::string& text = c.contents[static_cast<std::size_t>(n - 1)];
            if (text != "-") write_file(store_file_name(files, n), text);
            if (c.used[static_cast<std::size_t>(n - 1)]) note_store_file_used(files, n);
        }
        unit_files units;
        clean_up_store_files(units, files);
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(fs::exists(store_file_name(files, n)), c.left[static_cast<std::size_t>(n - 1)]);
        }
        EXPECT_FALSE(units.is_open(unit_number(run_unit::dialogue_store)));
        EXPECT_EQ(files.used_by_run, (std::array<bool, 3>{}));
    }
}

// Without a name nothing is a store file: files named 1, 2 and 3 in the
// working folder stay.
TEST(DialogueStoreFiles, NoNameNothingDone) {
    store_folder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.file(""));
    for (const char* name : {"1", "2", "3"}) write_file(name, store_text(0));
    dialogue_store_files files;
    for (int n = 1; n <= 3; ++n) note_store_file_used(files, n);
    unit_files units;
    clean_up_store_files(units, files);
    for (const char* name : {"1", "2", "3"}) EXPECT_TRUE(fs::exists(name)) << name;
    fs::current_path(before);
}

// A store file still open on the store's unit is read there and closed; a
// different file open there is left alone, and so is the store file.
TEST(DialogueStoreFiles, FileOpenOnTheStoreUnitIsReadThere) {
    constexpr int32_t unit = unit_number(run_unit::dialogue_store);
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same);
        store_folder folder;
        dialogue_store_files files;
        files.name = folder.file("stow1");
        write_file(store_file_name(files, 2), store_text(0));
        write_file(folder.file("other"), store_text(0));
        note_store_file_used(files, 2);
        unit_files units;
        const std::string open_path = same ? store_file_name(files, 2) : folder.file("other");
        open_request request;
        request.path = open_path;
        request.status = open_status::old_file;
        request.access = unit_access::direct;
        request.record_length = store_record_length;
        ASSERT_EQ(units.open_named(unit, request), io_ok);
        clean_up_store_files(units, files);
        EXPECT_EQ(fs::exists(store_file_name(files, 2)), !same);
        EXPECT_TRUE(fs::exists(folder.file("other")));
        EXPECT_EQ(units.is_open(unit), !same);
    }
}

}  // namespace
}  // namespace hf::run
