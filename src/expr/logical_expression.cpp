// Logical expressions: the rewriting of dotted operators, the tokens of a
// condition with the two-character operators joined, and the compile and run
// of its program.
#include "expr/logical_expression.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "expr/argument_expression.h"
#include "expr/expression_scanner.h"
#include "expr/program_compiler.h"

namespace hf::expr {

namespace {

// Turns the text of a condition into a postfix program and later runs that program to a truth
// value. The text is clipped, padded with blanks, freed of its dotted operators and cut into
// tokens, which the feed hands one by one to compile_program under the logical grammar. The
// rewriting has to precede the scan: '.' is not a delimiter, so "a.gt.b" would otherwise be a
// single token. Evaluation needs only the finished program, not the text.
constexpr std::size_t condition_columns = 81;

struct dotted_operator {
    std::string_view word;         // between the dots
    std::string_view replacement;  // as long as the dotted word
};

// The blanks keep each replacement a token of its own: "ev" and "xo" would otherwise merge with
// neighbouring names, and the "!" of .not. with a following "=".
constexpr std::array<dotted_operator, 11> dotted_operators = {{
    {"gt", " >  "}, {"ge", " >= "}, {"lt", " <  "}, {"le", " <= "}, {"ne", " != "}, {"eq", " == "},
    {"or", " || "}, {"and", " &&  "}, {"not", "  !  "}, {"eqv", " ev  "}, {"neqv", "  xo  "},
}};

// Replaces each dotted operator in place by a text of the same length.
void rewrite_dotted_operators(std::string& text) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t first = text.find('.', from);
        if (first == std::string::npos) return;
        const std::size_t second = text.find('.', first + 1);
        if (second == std::string::npos) return;
        const std::string_view word(text.data() + first + 1, second - first - 1);
        const auto hit = std::find_if(dotted_operators.begin(), dotted_operators.end(),
                                      [&](const dotted_operator& d) { return d.word == word; });
        if (hit == dotted_operators.end()) {
            // The second dot may open the next operator, so only the first is passed: in
            // "1.5.gt.x" the word "5" fails, then "gt" is found.
            from = first + 1;
            continue;
        }
        text.replace(first, hit->replacement.size(), hit->replacement);
        // Still the right place after the replacement, because the text kept its length; token
        // columns stay those of the typed line for the same reason.
        from = second + 1;
    }
}

// The tokens of the condition, with > = < = ! = joined when adjacent and a
// single or double = | & read as == || &&.
class condition_token_feed final : public token_feed {
  public:
    explicit condition_token_feed(std::string_view text) {
        expression_tokens raw;
        scan_expression_token(text, logical_delimiters, raw);
        const auto at = [&](int t) {
            const auto k = static_cast<std::size_t>(t);
            return std::string(text.substr(static_cast<std::size_t>(raw.first[k] - 1),
                                           static_cast<std::size_t>(raw.length[k])));
        };
        for (int t = 0; t < raw.count; ++t) {
            compiler_token token{at(t), raw.first[static_cast<std::size_t>(t)], false};
            // The test assumes a token of one character, which holds for the operators joined
            // below; with a blank between them, "> =" stays two tokens.
            const bool adjacent = t + 1 < raw.count &&
                                  raw.first[static_cast<std::size_t>(t + 1)] == token.column + 1;
            const std::string next = adjacent ? at(t + 1) : std::string();
            const std::string& s = token.text;
            if (s == ">" || s == "<" || s == "!") {
                if (next == "=") {
                    token.text += "=";
                    ++t;
                }
            } else if (s == "=" || s == "|" || s == "&") {
                // The partner is skipped before the sign is doubled, so "=" and "==" both give
                // "==", while "= =" gives two "==" tokens.
                if (next == s) ++t;
                token.text += s;
            }
            tokens_.push_back(std::move(token));
        }
        end_.column = static_cast<int>(std::min<std::size_t>(text.size(), expression_line_columns));
    }

    const compiler_token& peek() override {
        return index_ < tokens_.size() ? tokens_[index_] : end_;
    }

    void advance() override {
        if (index_ < tokens_.size()) ++index_;
    }

  private:
    std::vector<compiler_token> tokens_;
    std::size_t index_ = 0;
    compiler_token end_;
};

}  // namespace

int compile_logical_expression(run::command_io& io, expression_state& st, std::string_view condition,
                               expression_program& program) {
    std::string text(condition.substr(0, std::min<std::size_t>(condition.size(), expression_line_columns)));
    text.resize(condition_columns, ' ');
    rewrite_dotted_operators(text);
    condition_token_feed feed(text);
    return compile_program(io, st, expression_grammar::logical, feed, program).status;
}

int evaluate_logical_expression(run::command_io& io, expression_state& st, const expression_program& program,
                                bool& value) {
    float bottom = 0.0f;
    const int status = run_expression_program(io, st, program, bottom);
    // Set even when the run fails; a NaN differs from zero and so counts as true.
    value = bottom != 0.0f;
    return status;
}

}  // namespace hf::expr
