// Number and word readers.
#include "run/input/number_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "command_text_fixture.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"

namespace hf::run {
namespace {

using testing_support::captured_output;
using testing_support::command_run;

struct number_case {
    std::string_view text;
    float real;
    int32_t integer;
};

TEST(ReadNumber, GivesARealAndAnInteger) {
    const number_case cases[] = {
        {"2.7", 2.7f, 2}, {"-2.7", -2.7f, -2}, {"3e9", 3e9f, 0}, {"7", 7.0f, 7},
        {"99999999", 1e8f, 0},  // as a 32-bit real it is 1e8: no integer
        {"-12.5e1", -125.0f, -125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(std::string(c.text) + " ;");
        float real = 0;
        int32_t integer = -1;
        ASSERT_EQ(read_number(run.io, " value:", real, integer), 0);
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(integer, c.integer);
    }
}

// A number wanted as an integer whose integer would be 0 for its size is
// refused as too large, never taken as 0; what has an integer is read.
TEST(ReadIntegerNumber, RefusesANumberTooLargeForAnInteger) {
    struct integer_case {
        std::string_view text;
        bool refused;
        int32_t integer;
    };
    const integer_case cases[] = {
        {"2147483648", true, 0}, {"-3e9", true, 0}, {"1e8", true, 0},
        {"99999999", true, 0},  // a 32-bit real of 1e8
        {"99999990", false, 99999992}, {"-7.9", false, -7}, {"0", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(std::string(c.text) + " ;");
        captured_output out;
        float real = 0;
        int32_t integer = -1;
        EXPECT_EQ(read_integer_number(run.io, " value:", real, integer), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_TRUE(out.text().starts_with(" error - number too large to read as an integer\n"));
            EXPECT_EQ(integer, -1);  // unchanged
            EXPECT_TRUE(run.io.run_ended);  // an input error in a command file
        } else {
            EXPECT_EQ(out.text(), "");
            EXPECT_EQ(integer, c.integer);
        }
    }
    // An expression that carries its own integer keeps it.
    command_run run("[big] ;");
    run.io.hooks.compile_and_evaluate_argument = [](command_io& io, float& r, int32_t& i) {
        io.input.item_last = io.input.item_first + 4;
        r = 2e8f;
        i = 200'000'000;
        return 0;
    };
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(read_integer_number(run.io, "", real, integer), 0);
    EXPECT_EQ(integer, 200'000'000);
}

TEST(DecodeNumber, KindTwoReadsIntegers) {
    const number_case cases[] = {{"7", 7.0f, 7}, {"7.5", 7.0f, 7}, {"-3", -3.0f, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(c.text);
        std::string word;
        float real = 0;
        int32_t integer = 0;
        int kind = decode_integer;
        ASSERT_EQ(decode_number(run.io, "", word, integer, real, kind), 0);
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(integer, c.integer);
    }
}

TEST(DecodeNumber, RefusesWhatDoesNotDecode) {
    struct refuse_case { std::string_view text; int kind; std::string_view message; };
    const refuse_case cases[] = {
        {"abc", decode_integer, " error - expecting an integer\n"},
        {"draw", decode_real, " error - expecting a floating point number\n"},
        {"1.5.2", 5, " error - decode\n"},
        {"1234567890123456789012345", decode_real, " error - expecting a floating point number\n"},
        {"[1+2]", decode_real, " error - in expression syntax\n"},  // no expression compiler wired
        // Numbers the reader cannot hold, and words for values that are not
        // numbers (the line is read folded to lower case).
        {"1e39", decode_real, " error - number 1e39 must round to 3.4028235E+38 or less in magnitude\n"},
        {"-1.0D308", decode_real, " error - number -1.0d308 must round to 3.4028235E+38 or less in magnitude\n"},
        {"3.5e38", decode_real, " error - number 3.5e38 must round to 3.4028235E+38 or less in magnitude\n"},
        {"1e9999", decode_real, " error - number 1e9999 must round to 3.4028235E+38 or less in magnitude\n"},
        // Not 0, but nearer to 0 than the smallest 32-bit real: it would read as 0.
        {"1e-50", decode_real, " error - number 1e-50 must be 0 or round to 1.4E-45 or more in magnitude\n"},
        {"-100e-48", decode_real, " error - number -100e-48 must be 0 or round to 1.4E-45 or more in magnitude\n"},
        {"7e-46", decode_real, " error - number 7e-46 must be 0 or round to 1.4E-45 or more in magnitude\n"},
        // A long literal: the bound goes on on a line of its own, not cut.
        {"1.00000000000000000e-50", decode_real,
         " error - number 1.00000000000000000e-50 must be 0 or round to 1.4E-45 or more in\n   magnitude\n"},
        {"-3.40282356779733662e+38", decode_real,
         " error - number -3.40282356779733662e+38 must round to 3.4028235E+38 or less in\n   magnitude\n"},
        {"inf", decode_real, " error - inf is not a finite number\n"},
        {"-Infinity", decode_real, " error - -infinity is not a finite number\n"},
        {"NaN", decode_real, " error - nan is not a finite number\n"},
        {"1e", decode_real, " error - expecting a floating point number\n"},
        {"1e39x", decode_real, " error - expecting a floating point number\n"},
        {"infinite", decode_real, " error - expecting a floating point number\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(c.text);
        captured_output out;
        std::string word;
        float real = 0;
        int32_t integer = 0;
        int kind = c.kind;
        EXPECT_EQ(decode_number(run.io, "", word, integer, real, kind), 1);
        EXPECT_TRUE(out.text().starts_with(c.message)) << out.text();
        EXPECT_TRUE(run.io.run_ended);  // an input error in a command file
    }
}

// A real is read by its value, whatever exponent it is written with, and
// one out of range is told with the quantity it stands for.
TEST(ReadNumber, ReadsARealByItsValueAndTellsItsQuantity) {
    const number_case read_cases[] = {
        {"100e-40", 1e-38f, 0}, {"0.001e-35", 1e-38f, 0}, {"1e-45", 1.4e-45f, 0},
        {"0e-60", 0.0f, 0}, {"0.001e39", 1e36f, 0},
    };
    for (const auto& c : read_cases) {
        SCOPED_TRACE(c.text);
        command_run run(std::string(c.text) + " ;");
        captured_output out;
        float real = -1;
        int32_t integer = -1;
        ASSERT_EQ(read_number(run.io, " value:", real, integer), 0) << out.text();
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(integer, c.integer);
    }
    struct quantity_case {
        std::string_view text;
        std::string_view message;
    };
    const quantity_case refused[] = {
        {"1e-50", " error - coordinate 1e-50 must be 0 or round to 1.4E-45 or more in magnitude\n"},
        {"1e39", " error - coordinate 1e39 must be below 3.16E+18 in magnitude\n"},
        // A real, but at or past the coordinate's limit: as typed, not as the real.
        {"3.4028235e38", " error - coordinate 3.4028235e38 must be below 3.16E+18 in magnitude\n"},
        {"-3.16e18", " error - coordinate -3.16e18 must be below 3.16E+18 in magnitude\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        command_run run(std::string(c.text) + " ;");
        captured_output out;
        float real = -1;
        int32_t integer = -1;
        EXPECT_EQ(read_number(run.io, " value:", real, integer, coordinate_limit), 1);
        EXPECT_TRUE(out.text().starts_with(c.message)) << out.text();
        EXPECT_EQ(real, -1);
    }
    // A number or a name: the same rule for the number.
    command_run look("1e-50 ;");
    captured_output out;
    std::string text;
    float real = -1;
    int32_t integer = -1;
    int kind = 0;
    EXPECT_EQ(read_number_or_name(look.io, "", integer, real, text, kind), 1);
    EXPECT_TRUE(out.text().starts_with(" error - number 1e-50 must be 0 or round to 1.4E-45 or more in magnitude\n"));
    command_run held("100e-40 ;");
    EXPECT_EQ(read_number_or_name(held.io, "", integer, real, text, kind), 0);
    EXPECT_EQ(real, 1e-38f);
}

// The bound a refusal tells is true of every literal near it: a literal is
// kept exactly when the 32-bit real it rounds to lies within the bounds
// told, and the bounds as written are kept themselves.
TEST(ReadNumber, TheBoundsToldHoldForTheLiteralsBesideThem) {
    const auto told_bound = [](std::string_view text) {
        command_run run(std::string(text) + " ;");
        captured_output out;
        float real = 0;
        int32_t integer = 0;
        EXPECT_EQ(read_number(run.io, " value:", real, integer), 1) << text;
        // " error - number T must ... round to B or ... in magnitude"
        const std::string said = out.text();
        const std::size_t at = said.find("round to ");
        EXPECT_NE(at, std::string::npos) << said;
        return at == std::string::npos ? std::string() : said.substr(at + 9, said.find(' ', at + 9) - at - 9);
    };
    const std::string upper = told_bound("3.4028236e38");
    const std::string lower = told_bound("7e-46");
    EXPECT_EQ(upper, "3.4028235E+38");
    EXPECT_EQ(lower, "1.4E-45");
    const double most = std::strtod(upper.c_str(), nullptr), least = std::strtod(lower.c_str(), nullptr);
    struct literal_case { std::string_view text; bool kept; };
    const literal_case cases[] = {
        {"3.4028235e38", true}, {"3.40282356e38", true}, {"-3.4028235e38", true}, {"3.4028236e38", false},
        {"3.40282357e38", false}, {"1e-45", true}, {"8e-46", true}, {"7.0064924e-46", true},
        {"-1.4e-45", true}, {"7.0064923e-46", false}, {"7e-46", false}, {"0", true},
        {"3.4028235E+38", true}, {"1.4E-45", true},
    };
    for (const literal_case& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(std::string(c.text) + " ;");
        captured_output out;
        float real = 0;
        int32_t integer = 0;
        const bool kept = read_number(run.io, " value:", real, integer) == 0;
        EXPECT_EQ(kept, c.kept) << out.text();
        if (!kept) continue;
        const double m = std::fabs(double{real});
        EXPECT_LE(m, most);
        EXPECT_TRUE(m == 0.0 || m >= least);
    }
}

TEST(DecodeNumber, LooksAheadAndReadsShortWords) {
    command_run run("; Point12345 next");
    std::string word;
    float real = 0;
    int32_t integer = 0;
    int kind = decode_look_ahead;
    ASSERT_EQ(decode_number(run.io, "", word, integer, real, kind), 0);
    EXPECT_EQ(kind, decode_list_end);
    EXPECT_EQ(run.io.input.next_column, 1);  // ";" is left to be read
    kind = decode_word;
    ASSERT_EQ(decode_number(run.io, "", word, integer, real, kind), 0);
    EXPECT_EQ(word, ";       ");
    ASSERT_EQ(decode_number(run.io, "", word, integer, real, kind), 0);
    EXPECT_EQ(word, "point123");
    kind = decode_look_ahead;
    ASSERT_EQ(decode_number(run.io, "", word, integer, real, kind), 0);
    EXPECT_EQ(kind, decode_look_ahead);
}

TEST(DecodeNumber, ParametersAndExpressionsGoToTheHooks) {
    command_run run("%lengthxyz [a+b] 3");
    std::string name;
    run.io.hooks.get_parameter = [&](command_io&, std::string_view n, float& r, int32_t& i) {
        name = std::string(n);
        r = 4.6f;
        i = 4;
    };
    run.io.hooks.compile_and_evaluate_argument = [](command_io& io, float& r, int32_t& i) {
        io.input.item_last = io.input.item_first + 4;  // through the "]"
        r = 5.0f;
        i = 5;
        return 0;
    };
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(read_number(run.io, "", real, integer), 0);
    EXPECT_EQ(name, "lengthxy");
    EXPECT_EQ(real, 4.6f);
    EXPECT_EQ(integer, 4);
    ASSERT_EQ(read_number(run.io, "", real, integer), 0);
    EXPECT_EQ(real, 5.0f);
    ASSERT_EQ(read_number(run.io, "", real, integer), 0);
    EXPECT_EQ(integer, 3);
}

TEST(DecodeNumber, ExpressionStatusesGiveTheirMessages) {
    command_run run("", {"[x]", "[y]"});
    run.io.input_unit = run.io.console_input_unit;  // typed answers, no command file
    run.io.hooks.compile_and_evaluate_argument = [](command_io&, float&, int32_t&) { return 5; };
    captured_output out;
    float real = 0;
    int32_t integer = 0;
    EXPECT_EQ(read_number(run.io, "", real, integer), 1);
    EXPECT_TRUE(out.text().starts_with(" error - unbalanced parenthesis in expression\n"));
}

TEST(DecodeNumber, UndefinedParameterWarnsAndGivesZero) {
    command_run run("", {"%zz 5"});
    run.io.input_unit = run.io.console_input_unit;  // typed answers, no command file
    captured_output out;
    float real = 1;
    int32_t integer = 1;
    EXPECT_EQ(read_number(run.io, "", real, integer), 0);
    EXPECT_EQ(real, 0.0f);
    EXPECT_EQ(integer, 0);
    EXPECT_TRUE(out.text().starts_with(" warning - parameter zz       not assigned a value - using 0.0\n"));
}

TEST(ReadWord, KeepsCaseAndEndsOnlyAtBlankSemicolonOrEscape) {
    command_run run("include \"My File.hf\" C:\\dir,x=(1);next\n");
    std::string keyword;
    std::string word;
    // "include" is a special word only for the item scanner; read_word reads it
    ASSERT_EQ(read_word(run.io, "", word), 0);
    EXPECT_EQ(word.substr(0, 8), "include ");
    ASSERT_EQ(read_word(run.io, "", word), 0);
    EXPECT_EQ(word.size(), 80u);
    EXPECT_EQ(word.substr(0, 11), "My File.hf ");
    EXPECT_EQ(run.io.input.item_last, 20);
    ASSERT_EQ(read_word(run.io, "", word), 0);
    EXPECT_EQ(word.substr(0, 15), "C:\\dir,x=(1)   ");
    EXPECT_EQ(std::string(&run.io.input.line[21], 12), "C:\\dir,x=(1)");  // shown as typed
    ASSERT_EQ(read_keyword(run.io, "", keyword), 0);
    EXPECT_EQ(keyword, ";       ");
}

TEST(ReadWord, SkipsCommentsAndCancelsOnEscape) {
    command_run run("{ a comment }  c gone\n $ also\nName escape\n");
    std::string word;
    ASSERT_EQ(read_word(run.io, "", word), 0);
    EXPECT_EQ(word.substr(0, 5), "Name ");
    EXPECT_EQ(read_word(run.io, "", word), 1);
    EXPECT_EQ(word, std::string(80, ' '));
}

TEST(ReadNumberOrName, TellsNumbersFromNamesAndLeavesTheItem) {
    struct look_case { std::string_view text; int kind; float real; int32_t integer; };
    const look_case cases[] = {
        {"1e5", decode_integer, 1e5f, 100000},
        {"2.7", decode_integer, 2.7f, 2},
        {"42", decode_integer, 42.0f, 42},
        {"e5", decode_real, 0, 0},
        {"block", decode_real, 0, 0},
        {"%p", decode_real, 0, 0},
        {"[", decode_real, 0, 0},
        {"1e5e", decode_real, 0, 0},
        {"include", decode_real, 0, 0},  // special words are not acted on
        {"abcdefghijklmnopqrstuvwxyz", decode_real, 0, 0},  // a long name is still a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(c.text);
        std::string text;
        float real = 0;
        int32_t integer = 0;
        int kind = 0;
        ASSERT_EQ(read_number_or_name(run.io, "", integer, real, text, kind), 0);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(text.size(), 24u);
        EXPECT_EQ(run.io.input.next_column, 1);
        if (c.kind == decode_integer) {
            EXPECT_EQ(real, c.real);
            EXPECT_EQ(integer, c.integer);
            EXPECT_EQ(text, std::string(24 - c.text.size(), ' ') + std::string(c.text));
        }
    }
}

TEST(ReadNumberOrName, RefusesANumberTooLongForItsText) {
    command_run run("1234567890123456789012345");
    captured_output out;
    std::string text;
    float real = 0;
    int32_t integer = 0;
    int kind = 0;
    EXPECT_EQ(read_number_or_name(run.io, "", integer, real, text, kind), 1);
    EXPECT_TRUE(out.text().starts_with(" error - expecting a floating point number\n"));
}

// A real read is quoted as typed when it was typed, else in the fewest
// digits that read back as it, never as a rounded other number.
TEST(QuotedReal, IsTheItemAsTypedOrTheDigitsOfTheReal) {
    const struct {
        std::string_view text;
        std::string_view quoted;
    } cases[] = {{"-1.0000001", "-1.0000001"}, {"3.4028235e38", "3.4028235e38"}, {"0.1", "0.1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run(std::string(c.text) + " ;");
        float real = 0;
        int32_t integer = 0;
        ASSERT_EQ(read_number(run.io, "", real, integer), 0);
        EXPECT_EQ(quoted_real(run.io, real), c.quoted);
        EXPECT_EQ(quoted_real(run.io, std::nextafter(real, 0.0f)).find(c.text), std::string::npos);
    }
    command_run run("1.25 ;");
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(read_number(run.io, "", real, integer), 0);
    EXPECT_EQ(quoted_real(run.io, -1.0000001f), "-1.0000001E+00");
    EXPECT_EQ(quoted_real(run.io, 3.4028235e38f), "3.4028235E+38");
}

// A long message goes on in lines of at most 80 columns, the later ones
// indented by 3 blanks and so holding 77 characters of it: a rest of 78 to
// 80 characters is broken again, not written whole past column 80. A word
// longer than a line is broken where the line ends, none of it lost.
TEST(WriteMessageInLines, KeepsEveryLineWithinTheMessageColumns) {
    const auto words = [](std::size_t length) {  // length characters: words of 4 letters and more
        std::string text;
        while (text.size() < length) text += text.size() % 5 == 4 && text.size() + 1 < length ? ' ' : 'w';
        return text;
    };
    const struct {
        std::string text;
        std::string_view lines;
    } cases[] = {
        {" error -" + std::string(72, 'a'), " error -aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"},
        // The first line full, then a rest of 77, 78, 79 and 80 characters.
        {std::string(80, 'f') + " " + words(77), ""},
        {std::string(80, 'f') + " " + words(78), ""},
        {std::string(80, 'f') + " " + words(79), ""},
        {std::string(80, 'f') + " " + words(80), ""},
        {" error - number " + std::string(90, '0') + " must be 0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        command_run run("");
        captured_output out;
        write_message_in_lines(run.io, c.text);
        const std::string written = out.text();
        if (!c.lines.empty()) EXPECT_EQ(written, c.lines);
        // Every line within 80 columns, the later ones indented; their
        // text, put together again, is the message.
        std::string joined;
        std::size_t from = 0;
        for (int line = 0; from < written.size(); ++line) {
            const std::size_t end = written.find('\n', from);
            const std::string_view text = std::string_view(written).substr(from, end - from);
            EXPECT_LE(text.size(), 80u) << text;
            if (line > 0) {
                EXPECT_TRUE(text.starts_with("   ")) << text;
                const bool word_broken = !joined.empty() && joined.back() != ' ' && c.text.size() > joined.size() &&
                                         c.text[joined.size()] != ' ';
                if (!word_broken) joined += ' ';
                joined += text.substr(3);
            } else {
                joined += text;
            }
            from = end + 1;
        }
        EXPECT_EQ(joined, c.text);
    }
}

}  // namespace
}  // namespace hf::run
