// Keyword reader and IF blocks.
#include "run/input/keyword_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_text_fixture.h"
#include "run/input/input_line.h"

namespace hf::run {
namespace {

using testing_support::keywords_of;

using testing_support::captured_output;
using testing_support::command_run;

// Builds a run from the text and passes it to the overload that takes a run. The run is gone on
// return, so a test that also checks depth, messages or hooks makes its own run and calls that
// overload.
std::vector<std::string> keywords_of(std::string_view text) {
    command_run run(text);
    return keywords_of(run);
}

// The item "cylinderxyz" fills columns 1 to 11. The keyword keeps its first eight characters, so
// item_last is 8, while next_column is 12, just past the whole item.
TEST(KeywordReader, KnowsKeywordsByTheirFirstEight) {
    command_run run("cylinderxyz 1\nviewpoint [ ;\n");
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "cylinder");
    EXPECT_EQ(run.io.input.item_last, 8);
    EXPECT_EQ(run.io.input.next_column, 12);  // the rest of a long item is not read again
    // The comparison covers the whole stored word, so the shorter "cyli" does not match
    // "cylinder".
    EXPECT_TRUE(keyword_is(keyword, "cylinder"));
    EXPECT_FALSE(keyword_is(keyword, "cyli"));
    // Goes on with the same run: the first word is "1" and not "xyz". "viewpoint" loses its ninth
    // letter, and the separators come back as keywords of their own.
    EXPECT_EQ(keywords_of(run), (std::vector<std::string>{"1", "viewpoin", "[", ";"}));
}

// A quoted item gives a lone quote mark, padded to eight, as the keyword. Its text goes to
// quoted_text and its length to quoted_length, so a caller tests the keyword first and then takes
// the text from there.
TEST(KeywordReader, QuotedItemGivesItsTextWithCase) {
    command_run run("\"Hello, World\" next\n\"no end\n");
    std::string keyword;
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "\"       ");
    EXPECT_EQ(std::string(run.io.quoted_text.data(), 12), "Hello, World");
    EXPECT_EQ(run.io.quoted_length, 12);
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "next    ");
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    // The open quote stands in column 1, so its text is columns 2 to 80, which makes 79 characters
    // with the trailing blanks counted.
    EXPECT_EQ(run.io.quoted_length, 79);  // to column 80
    EXPECT_EQ(std::string(run.io.quoted_text.data(), 7), "no end ");
}

// The keywords are those that reach the caller; the IF words themselves are acted on inside the
// reader and do not appear.
struct if_case {
    std::string_view text;
    std::vector<std::string> keywords;
};

// Once a branch is taken, later ones are passed over even when their condition is true: in the
// third case "b" runs, and "bb" under a second elseif(1) does not.
TEST(IfBlocks, RunTheTakenBranchOnly) {
    const if_case cases[] = {
        {"if(1)\na\nelse\nb\nendif\nz", {"a", "z"}},
        {"if (0)\na\nelse\nb\nendif\nz", {"b", "z"}},
        {"if(0)\na\nelseif(1)\nb\nelseif(1)\nbb\nelse\nd\nendif\nz", {"b", "z"}},
        {"if(1)\na\nelseif(1)\nb\nelse\nd\nendif\nz", {"a", "z"}},
        {"if(0)\na\nelseif(0)\nb\nelse\nd\nendif\nz", {"d", "z"}},
        // nested blocks in a skipped part are counted, their conditions never evaluated
        {"if(0)\n if(bad cond)\n a\n else\n b\n endif\nelse\n d\nendif\nz", {"d", "z"}},
        {"if(1)\n if(0)\n a\n endif\n b\nendif\nz", {"b", "z"}},
        // text after an IF word on its line is never carried out
        {"if(1) a\nb\nendif x\nz", {"b", "z"}},
        {"if(0)\na\nelse if(0)\nb\nendif\nz", {"b", "z"}},  // ELSE IF counts as a plain ELSE
        {"iffy\nelsewhere\nendiff", {"iffy", "elsewher", "endiff"}},
        {"if(0)\n\"quoted\"\nendif\nz", {"z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(c.text);
        EXPECT_EQ(keywords_of(run), c.keywords);
        // Each case closes what it opens, so the depth must be back at 0 and reading active again;
        // a block left counted would make the text after it be skipped or nested wrongly.
        EXPECT_EQ(run.io.if_blocks.if_depth, 0);
        EXPECT_EQ(run.io.if_blocks.if_active, 1);
    }
}

// With no block open, these words fail the read and leave the depth at 0 instead of taking it
// below. The text is a command file, so the one error also ends the run.
TEST(IfBlocks, WordsWithoutAnOpenIfAreErrors) {
    struct orphan_case { std::string_view text, message; };
    const orphan_case cases[] = {
        {"elseif(1)", " error - ELSEIF has no matching IF statement\n"},
        {"else", " error - ELSE has no matching IF statement\n"},
        {"endif", " error - END has no matching IF statement\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(c.text);
        captured_output out;
        std::string keyword;
        EXPECT_EQ(read_keyword(run.io, " control>", keyword), 1);
        EXPECT_TRUE(out.text().starts_with(c.message));
        EXPECT_EQ(run.io.if_blocks.if_depth, 0);
        EXPECT_EQ(run.io.messages.error_count, 1);
        EXPECT_TRUE(run.io.run_ended);
    }
}

// Exactly max_if_levels open blocks are accepted and unwind again; one more is refused.
TEST(IfBlocks, NestingIsBoundedAtTwentyTwoLevels) {
    std::string deep;
    for (int i = 0; i < max_if_levels; ++i) deep += "if(1)\n";
    deep += "a\n";
    for (int i = 0; i < max_if_levels; ++i) deep += "endif\n";
    EXPECT_EQ(keywords_of(deep), (std::vector<std::string>{"a"}));

    // "if(1)" and its newline are 6 characters, so the substring keeps just the opening lines. The
    // added IF is one level too deep and is refused before it is counted, which leaves the depth
    // at the maximum.
    command_run run(deep.substr(0, 6 * max_if_levels) + "if(0)\n");
    captured_output out;
    EXPECT_TRUE(keywords_of(run).empty());
    EXPECT_NE(out.text().find(" error - too many nested IF statements\n"), std::string::npos);
    EXPECT_EQ(run.io.if_blocks.if_depth, max_if_levels);
}

// A condition that cannot be read opens no block, so the depth stays 0. A missing opening
// parenthesis gives the same message as a missing closing one.
TEST(IfBlocks, ConditionErrors) {
    struct condition_case { std::string_view text, message; };
    const condition_case cases[] = {
        {"if(1", " error - unbalanced parenthesis in expression\n"},
        {"if 1", " error - unbalanced parenthesis in expression\n"},
        {"if(a > b)", " error - illegal symbol in expression\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(c.text);
        captured_output out;
        std::string keyword;
        EXPECT_EQ(read_keyword(run.io, " control>", keyword), 1);
        EXPECT_TRUE(out.text().starts_with(c.message));
        EXPECT_EQ(run.io.if_blocks.if_depth, 0);
    }
}

// At the console a bad condition costs only its line: the "a" behind it is dropped, the run goes
// on, and the next read takes "b" from the following line.
TEST(IfBlocks, ConditionErrorAtTheConsoleLeavesTheStateUnchanged) {
    command_run run("", {"if(x) a", "b"});
    captured_output out;
    std::string keyword;
    EXPECT_EQ(read_keyword(run.io, " control>", keyword), 1);
    EXPECT_EQ(run.io.if_blocks.if_depth, 0);
    EXPECT_EQ(run.io.if_blocks.if_active, 1);
    EXPECT_FALSE(run.io.run_ended);
    ASSERT_EQ(read_keyword(run.io, " control>", keyword), 0);
    EXPECT_EQ(keyword, "b       ");
}

// The hook gets the text between the outer parentheses, without them and without the "then"
// behind. Its answer through value picks the branch; the first line yields no keyword because a
// lone "c" starts a comment.
TEST(IfBlocks, ConditionGoesToTheHookWhenSet) {
    command_run run("c = 1\nif (%n .gt. 2) then\na\nelse\nb\nendif\nz");
    std::string seen;
    run.io.hooks.evaluate_condition = [&](command_io&, std::string_view text, bool& value) {
        seen = std::string(text);
        value = true;
        return 0;
    };
    EXPECT_EQ(keywords_of(run), (std::vector<std::string>{"a", "z"}));
    EXPECT_EQ(seen, "%n .gt. 2");
}

// A skipped include must not try to open its file. The path is one that should not exist, so the
// empty output shows that nothing was attempted and reported.
TEST(IfBlocks, SkippedBlocksDoNotActOnInclude) {
    command_run run("if(0)\ninclude /no/such/file\nendif\nz");
    captured_output out;
    EXPECT_EQ(keywords_of(run), (std::vector<std::string>{"z"}));
    EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace hf::run
