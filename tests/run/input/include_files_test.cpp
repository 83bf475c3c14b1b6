// Include files: nesting, reading positions, line numbers, names and the
// demonstration store.
#include "run/input/include_files.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

#include "command_text_fixture.h"
#include "platform/demo_file_store.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::run {
namespace {

using testing_support::keywords_of;

using testing_support::captured_output;
using testing_support::command_run;
using testing_support::temp_text_file;

TEST(IncludeFiles, NestedFilesThenTheRestOfTheIncludingLine) {
    // The inner file is made first because its path is written into the outer one. The order of
    // reading is a, then x of the outer file, z of the inner, y of the outer again, and then the
    // rest of the line that held the include.
    temp_text_file inner("z\n");
    temp_text_file outer("x\ninclude " + inner.path() + "\ny\n");
    command_run run("a\ninclude " + outer.path() + " ; b\nd\n");
    EXPECT_EQ(keywords_of(run), (std::vector<std::string>{"a", "x", "z", "y", ";", "b", "d"}));
    EXPECT_EQ(run.io.includes.include_depth, 0);
    EXPECT_EQ(run.io.units_in_use.count, 0);  // the units were released
}

TEST(IncludeFiles, IncludeInTheMiddleOfACommandContinuesIt) {
    temp_text_file part("2\n");
    // The include stands between two numbers of one command. read_number has to open the file
    // instead of taking the word as a value, and return to the 3 on the same line when the file is
    // used up.
    command_run run("box 1 include " + part.path() + " 3\n");
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, "", keyword), 0);
    std::vector<int32_t> values;
    for (int i = 0; i < 3; ++i) {
        float real = 0;
        int32_t integer = 0;
        ASSERT_EQ(read_number(run.io, "", real, integer), 0);
        values.push_back(integer);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3}));
}

TEST(IncludeFiles, LineNumbersCountWithinEachFile) {
    temp_text_file part("p\nq\nbad 1\n");
    {
        command_run run("a\ninclude " + part.path() + "\nb\n");
        std::string keyword;
        for (int i = 0; i < 4; ++i) ASSERT_EQ(read_keyword(run.io, "", keyword), 0);
        EXPECT_EQ(keyword, "bad     ");
        EXPECT_EQ(get_input_line_number(run.io), 3);
        captured_output out;
        report_input_error(run.io);
        // The report names the file being read, not the command file that included it.
        EXPECT_NE(out.text().find("INPUT FILE NAME:\n" + part.path() + "\n"), std::string::npos);
        EXPECT_NE(out.text().find(" This error was found on line number        3 near the carot.\n"),
                  std::string::npos);
    }
    command_run run("a\ninclude " + part.path() + "\nb\n");
    std::string keyword;
    for (int i = 0; i < 6; ++i) ASSERT_EQ(read_keyword(run.io, "", keyword), 0);
    EXPECT_EQ(keyword, "b       ");
    EXPECT_EQ(get_input_line_number(run.io), 3);  // the including file's count goes on
}

TEST(IncludeFiles, TenLevelsWorkTheEleventhIsRefused) {
    // files[k] includes files[k + 1]; the last holds a keyword only.
    std::vector<std::unique_ptr<temp_text_file>> files;
    std::string next = "deepest\n";
    // Built from the inside out, since a path must exist before another text can name it: files[0]
    // holds "deepest", and each later file includes the one made just before it. The loop ends
    // with files[10], and next then holds the line that includes it.
    for (int k = 0; k < max_include_levels + 1; ++k) {
        files.push_back(std::make_unique<temp_text_file>(next));
        next = "include " + files.back()->path() + "\n";
    }
    {
        // Ten levels: the command file includes files[9], which reaches files[0].
        command_run run("include " + files[9]->path() + "\nafter\n");
        EXPECT_EQ(keywords_of(run), (std::vector<std::string>{"deepest", "after"}));
    }
    command_run run(next + "after\n");  // eleven levels
    captured_output out;
    // The includes are all followed within the first read_keyword call, so the refusal comes
    // before any keyword is delivered.
    EXPECT_TRUE(keywords_of(run).empty());
    EXPECT_TRUE(out.text().starts_with(" error - too many nested INCLUDE statements\n"));
    EXPECT_TRUE(run.io.run_ended);
    EXPECT_EQ(run.io.includes.include_depth, 0);  // closed by the end of the run
    EXPECT_EQ(run.io.units_in_use.count, 0);
}

TEST(IncludeFiles, QuotedNameWithBlanksKeepsItsCase) {
    // The suffix brings blanks and capitals into the name. Without the quotes the name would end
    // at the first blank.
    temp_text_file part("inside\n", " With Blank.HF");
    command_run run("include \"" + part.path() + "\"\nafter\n");
    EXPECT_EQ(keywords_of(run), (std::vector<std::string>{"inside", "after"}));
}

TEST(IncludeFiles, MissingFileIsReported) {
    command_run run("include /no/such/Dir/file.hf\n");
    captured_output out;
    std::string keyword;
    EXPECT_EQ(read_keyword(run.io, "", keyword), 1);
    EXPECT_TRUE(out.text().starts_with(" error - unable to open input file:\n/no/such/Dir/file.hf\n"
                                       "****************************************\n"));
    // In a command file a missing include ends the run; typed at the console it does not, as a
    // later test shows.
    EXPECT_TRUE(run.io.run_ended);
}

TEST(IncludeFiles, NameOnTheNextLineIsAskedFor) {
    temp_text_file part("inside\n");
    command_run run("", {"include", part.path(), "typed"});
    std::vector<std::string> prompts;
    // Keeps the fixture's own source of lines, so that the replacement can note the prompt and
    // still hand out the scripted answers.
    auto source = run.io.hooks.next_console_line;
    run.io.hooks.next_console_line = [&](command_io& io, std::string_view prompt, std::string& line) {
        prompts.emplace_back(prompt);
        return source(io, prompt, line);
    };
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "inside  ");
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "typed   ");
    // The file name is asked for with its own prompt. The keyword from the included file needs
    // none, so " control>" appears just for the two typed commands.
    EXPECT_EQ(prompts, (std::vector<std::string>{" control>", " File name to INCLUDE:", " control>"}));
}

TEST(IncludeFiles, MissingFileAtTheConsoleAbandonsTheInclude) {
    command_run run("", {"include /no/such/file", "next"});
    captured_output out;
    std::string keyword;
    // The failed include does not surface as a status: the same call goes on to the next console
    // line and returns its keyword.
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "next    ");
    EXPECT_FALSE(run.io.run_ended);
    EXPECT_EQ(run.io.input_unit, run.io.console_input_unit);
}

TEST(IncludeFiles, TheDemonstrationStoreIsAskedFirst) {
    // A private temporary folder shows that the copy out of the store is removed.
    char folder_template[] = "/tmp/hfD_storeXXXXXX";
    ASSERT_NE(::mkdtemp(folder_template), nullptr);
    const std::string folder = folder_template;
    temp_text_file image("not an executable\n");
    temp_text_file entry("s1 s2\n");
    const std::string store = folder + "/store.bin";
    // "demo.hf" is a name inside the store; the test makes no file of that name, so reading s1 and
    // s2 shows where the text came from.
    const platform::demo_store_input inputs[] = {{"demo.hf", entry.path()}};
    ASSERT_EQ(platform::write_demo_store(image.path(), store, inputs), platform::store_write_status::ok);
    const char* old_tmpdir = std::getenv("TMPDIR");
    // Copied because a later setenv may invalidate the text that getenv returned. The pointer is
    // afterwards compared with null and not read.
    const std::string saved_tmpdir = old_tmpdir != nullptr ? old_tmpdir : "";
    ::setenv("HEXFORGE_STORE", store.c_str(), 1);
    // With TMPDIR set to an empty folder of its own, a copy left behind can be found by counting.
    const std::string scratch = folder + "/tmp";
    ::mkdir(scratch.c_str(), 0700);
    ::setenv("TMPDIR", scratch.c_str(), 1);

    {
        // The inner block destroys the run before the folder is counted.
        command_run run("include demo.hf\nafter\n");
        EXPECT_EQ(keywords_of(run), (std::vector<std::string>{"s1", "s2", "after"}));
    }
    int left = 0;
    if (DIR* d = ::opendir(scratch.c_str())) {
        while (const dirent* e = ::readdir(d)) left += e->d_name[0] != '.';
        ::closedir(d);
    }
    EXPECT_EQ(left, 0);

    ::unsetenv("HEXFORGE_STORE");
    // Tells an unset TMPDIR from an empty one, which the saved string alone cannot do. The
    // environment belongs to the whole process and would carry over into other tests.
    if (old_tmpdir != nullptr) {
        ::setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    // rmdir removes empty folders only, so the store file and the inner folder go before the outer
    // one.
    std::remove(store.c_str());
    ::rmdir(scratch.c_str());
    ::rmdir(folder.c_str());
}

TEST(IncludeFiles, UnitFailuresAreReported) {
    temp_text_file inner("x\ny\n");
    enum class failure { no_free_unit, closed_behind, released_behind };
    const struct {
        failure what;
        std::string_view message;
    } cases[] = {
        {failure::no_free_unit, " error - no available file units\n"},
        {failure::closed_behind, " error - Hexforge internal file error (chginfl 2)\n"},
        {failure::released_behind, " error - Hexforge internal file error (chginfl 1)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        command_run run("include " + inner.path() + "\nz\n");
        captured_output out;
        std::string keyword;
        if (c.what == failure::no_free_unit) {
            // Takes the units from 1 to 100 before the include is read, so none is left for the
            // file and no level is entered.
            for (int32_t unit = 1; unit <= 100; ++unit) (void)claim_unit_number(run.io, unit);
            (void)read_keyword(run.io, " control>", keyword);
            EXPECT_EQ(run.io.includes.include_depth, 0);
        } else {
            // Follows the include and returns "x". The "y" is still unread, so the included file
            // stays open at level 1 and its unit can be disturbed.
            ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
            ASSERT_EQ(run.io.includes.include_depth, 1);
            const int32_t unit = run.io.input_unit;
            // Both cases undo half of what the include holds, either the open file or the claimed
            // number, without the include level knowing. Closing the level then meets the half
            // that is gone: message 2 for the file, message 1 for the number.
            if (c.what == failure::closed_behind) {
                ASSERT_EQ(run.io.units.close(unit, close_disposition::by_kind), io_ok);
            } else {
                ASSERT_EQ(release_unit_number(run.io, unit), 0);
            }
            EXPECT_EQ(chginfl(run.io, include_close), 1);
            EXPECT_EQ(run.io.includes.include_depth, 0);  // the level is restored all the same
        }
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
    }
}

TEST(IncludeFiles, ChginflWithNoLevelHandsInputToTheConsole) {
    command_run run("a\n");
    // No include is open, so there is no level to return to. The call reports 1 and input moves to
    // the console, although the "a" in the command file has not been read.
    EXPECT_EQ(chginfl(run.io, include_close), 1);
    EXPECT_EQ(run.io.input_unit, run.io.console_input_unit);
}

}  // namespace
}  // namespace hf::run
