// Number and expression checkers: one reader walks a table of rows. Each key
// falls in a key class; the rows of that class are tried in order and the
// first whose condition holds on the checker state acts; no row, or an action
// that fails, refuses the key. A refused key leaves every checker as it was.
#include "ui/dialogue/field_checkers.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "ui/dialogue/field_text_storage.h"
#include "ui/windows/dialogue_session.h"

namespace hf::ui {

namespace field_checkers_detail {

// The reader shared by both checkers. A row's action returns its result,
// or `refused` to refuse the key.
template <typename Ctx>
struct checker_row {
  // Compared with the class of the key; a key whose class has no matching row ends in the refused
  // result.
  int cls;
  // Tested on the state as it stood before the key, so it takes a const context and must not alter
  // anything.
  bool (*holds)(const Ctx&);
  // May change the state before it finds that the key has to be refused; undoing such changes is
  // left to the callers of the table.
  int32_t (*act)(Ctx&);
};

// Only the first matching row acts. When its action refuses, later rows of the same class are not
// tried, so the order of rows within a class is part of the grammar.
template <typename Ctx>
int32_t run_checker_rows(std::span<const checker_row<Ctx>> rows, int cls, Ctx& ctx, int32_t refused) {
  for (const auto& row : rows) {
    if (row.cls != cls || !row.holds(ctx)) continue;
    return row.act(ctx);
  }
  return refused;
}

// ---- Number checker -------------------------------------------------------

enum number_class : int { n_digit, n_point, n_sign, n_exponent, n_enter, n_bracket, n_percent, n_other };

// Holds the state by reference, so actions write straight into the caller's checker.
struct number_ctx {
  number_checker_state& st;
  char key;
};

int number_class_of(int32_t key) {
  if (key >= '0' && key <= '9') return n_digit;
  switch (key) {
    case '.': return n_point;
    case '+': case '-': return n_sign;
    case 'e': case 'E': return n_exponent;
    case checker_enter_key: return n_enter;
    case '[': return n_bracket;
    case '%': return n_percent;
    default: return n_other;
  }
}

// next_position counts from 1 while the text is indexed from 0, hence the -1 below. With 20
// characters stored next_position is 21 and the next one is refused before anything changes.
int32_t store_number_char(number_checker_state& st, char c) {
  // The text holds 20 characters: a 21st is refused rather than written past it.
  if (st.next_position > number_text_chars) return number_key_refused;
  st.text[static_cast<std::size_t>(st.next_position - 1)] = c;
  st.next_position += 1;
  return number_key_accepted;
}

bool nothing_accepted(const number_ctx& c) { return c.st.next_position == 1; }
bool always_number(const number_ctx&) { return true; }
// Once the exponent letter is in, this fails for every digit, and the second digit row takes over
// with its own limits.
bool mantissa_digit_fits(const number_ctx& c) {
  return c.st.exponent_seen == 0 && c.st.mantissa_digits < max_mantissa_digits;
}
// Keeps the exponent at 37 or below, with at most two digits. After "1e3" a 7 is taken and an 8
// refused; after "1e4" no further digit fits, because a first digit above 3 must stand alone.
bool exponent_digit_fits(const number_ctx& c) {
  if (c.st.exponent_seen == 0) return false;
  const auto& st = c.st;
  if (st.exponent_digits == 0) return true;
  if (st.exponent_digits >= 2) return false;
  // With exactly one exponent digit stored, the last character is that digit: next_position - 1 is
  // its position counted from 1, and - 2 its index.
  const char first = st.text[static_cast<std::size_t>(st.next_position - 2)];
  if (first < '0' || first > '3') return false;
  return first != '3' || c.key <= '7';
}
bool point_allowed(const number_ctx& c) { return c.st.exponent_seen == 0 && c.st.point_seen == 0; }
// A sign may open the number or directly follow the exponent letter. In "1e" the letter is at
// position 2 and next_position is 3, so "-" fits; after "1e5" next_position is 4 and it does not.
bool sign_allowed(const number_ctx& c) {
  return c.st.next_position == 1 ||
         (c.st.exponent_seen == 1 && c.st.exponent_position == c.st.next_position - 1);
}
bool exponent_allowed(const number_ctx& c) { return c.st.mantissa_digits > 0 && c.st.exponent_seen == 0; }

// The digit is counted only after it was stored, so a key refused for lack of room leaves count
// and text in agreement. The other take functions keep the same order.
int32_t take_mantissa_digit(number_ctx& c) {
  const int32_t r = store_number_char(c.st, c.key);
  if (r == number_key_accepted) c.st.mantissa_digits += 1;
  return r;
}
int32_t take_exponent_digit(number_ctx& c) {
  const int32_t r = store_number_char(c.st, c.key);
  if (r == number_key_accepted) c.st.exponent_digits += 1;
  return r;
}
int32_t take_point(number_ctx& c) {
  const int32_t r = store_number_char(c.st, '.');
  if (r == number_key_accepted) c.st.point_seen = 1;
  return r;
}
int32_t take_sign(number_ctx& c) { return store_number_char(c.st, c.key); }
// The position is read before storing, which advances next_position. "E" is stored as "e", the one
// spelling that the re-derivation in check_number_key looks for.
int32_t take_exponent(number_ctx& c) {
  const int32_t position = c.st.next_position;
  const int32_t r = store_number_char(c.st, 'e');
  if (r == number_key_accepted) {
    c.st.exponent_seen = 1;
    c.st.exponent_position = position;
  }
  return r;
}
// Only reads the state, so Enter can also be used as a question about whether the number could end
// here. Text such as "+", ".", "1e" or "1e-" is refused; an empty number counts as complete.
int32_t judge_enter(number_ctx& c) {
  const auto& st = c.st;
  if (st.next_position == 1) return number_complete;
  if (st.mantissa_digits == 0) return number_key_refused;
  if (st.exponent_seen == 1 && st.exponent_digits == 0) return number_key_refused;
  return number_complete;
}
int32_t begin_expression(number_ctx&) { return number_starts_expression; }
int32_t begin_parameter(number_ctx&) { return number_starts_parameter; }

using nrow = checker_row<number_ctx>;
// The two digit rows cannot both hold, since one needs exponent_seen to be 0 and the other needs
// it set. Other keys have no row and are refused.
constexpr nrow number_rows[] = {
    // class       condition            action
    {n_bracket,    nothing_accepted,    begin_expression},
    {n_percent,    nothing_accepted,    begin_parameter},
    {n_digit,      mantissa_digit_fits, take_mantissa_digit},
    {n_digit,      exponent_digit_fits, take_exponent_digit},
    {n_point,      point_allowed,       take_point},
    {n_sign,       sign_allowed,        take_sign},
    {n_exponent,   exponent_allowed,    take_exponent},
    {n_enter,      always_number,       judge_enter},
};

// ---- Function names -------------------------------------------------------

struct function_name_row {
  std::string_view name;
  int32_t rule;
};
// A name's code is its index here plus 1, so moving or inserting a row changes the codes of the
// rows after it. "atan" is 4 and "atan2" is 17.
constexpr function_name_row function_names[] = {
    {"abs", rule_one_argument},    {"acos", rule_one_argument},  {"asin", rule_one_argument},
    {"atan", rule_one_argument},   {"cos", rule_one_argument},   {"cosh", rule_one_argument},
    {"exp", rule_one_argument},    {"int", rule_one_argument},   {"log", rule_one_argument},
    {"log10", rule_one_argument},  {"nint", rule_one_argument},  {"sin", rule_one_argument},
    {"sinh", rule_one_argument},   {"sqrt", rule_one_argument},  {"tan", rule_one_argument},
    {"tanh", rule_one_argument},   {"atan2", rule_second_argument}, {"mod", rule_second_argument},
    {"sign", rule_second_argument}, {"max", rule_at_least_two},  {"min", rule_at_least_two},
    {"rand", rule_one_or_two},
};

// Sets code and complete from the letters kept; false when no name begins so.
bool derive_function_name(function_name_state& st) {
  // The view ends at st.letters, so characters left in the array by a backspace are not read.
  const std::string_view letters(st.name.data(), static_cast<std::size_t>(st.letters));
  st.code = 0;
  st.complete = 0;
  // The first name that begins with the letters gives a provisional code, and a whole match
  // replaces it. "m" gives 18 (mod) with complete 0, "mi" gives 21 (min), and "min" gives 21 with
  // complete 1. With no letters each name matches and the code is 1, so a code without complete
  // does not identify a function.
  for (std::size_t i = 0; i < std::size(function_names); ++i) {
    const auto name = function_names[i].name;
    if (!name.starts_with(letters)) continue;
    if (st.code == 0) st.code = static_cast<int32_t>(i + 1);
    if (name.size() == letters.size()) {
      st.code = static_cast<int32_t>(i + 1);
      st.complete = 1;
    }
  }
  return st.code != 0 || st.letters == 0;
}

// ---- Expression checker ---------------------------------------------------

enum expression_class : int {
  x_open, x_close, x_plus_slash_caret, x_star, x_minus, x_percent, x_comma, x_bracket, x_digit, x_other
};

// Carries the session as well as the expression state, because actions also drive the number and
// function-name checkers and read the current field.
struct expression_ctx {
  dialogue_session& s;
  expression_checker_state& e;
  char key;
};

// The point is classed with the digits because it can begin a number, as in ".5". Letters, blanks
// and the remaining characters share x_other, where the rows separate them by state.
int expression_class_of(char key) {
  if ((key >= '0' && key <= '9') || key == '.') return x_digit;
  switch (key) {
    case '(': return x_open;
    case ')': return x_close;
    case '+': case '/': case '^': return x_plus_slash_caret;
    case '*': return x_star;
    case '-': return x_minus;
    case '%': return x_percent;
    case ',': return x_comma;
    case ']': return x_bracket;
    default: return x_other;
  }
}

// The range test comes before the locator is asked for, so a field number outside 1 ..
// max_dialogue_entries simply answers false.
bool is_record_number_field(dialogue_session& s) {
  auto& t = s.tables;
  const int32_t f = t.edit.current_field;
  if (f < 1 || f > max_dialogue_entries) return false;
  return field_kind_of(t.field_value_locator(f)) == field_storage_kind::record_number;
}

int32_t give_number_key(dialogue_session& s, char key) { return test_number_key(s.checkers.number, key); }
// Sending Enter is a pure query here: judge_enter stores nothing, so the number can still go on if
// the answer is no.
bool number_is_complete(dialogue_session& s) { return give_number_key(s, checker_enter_key) == number_complete; }

// The operand before an operator, ")" or "," ends; false refuses the key. A
// parameter name ends only outside parameter-reference mode when strict.
bool end_operand(expression_ctx& c, bool refuse_reference) {
  // With none of the three flags set there is no operand to end, which is how "(" followed at once
  // by ")" or "," gets refused. A number that is not complete, such as "1e", also blocks the key.
  auto& e = c.e;
  if (e.operand_closed == 1) {
    e.operand_closed = 0;
    return true;
  }
  if (e.in_parameter == 1) {
    if (refuse_reference && e.parameter_reference_mode == 1) return false;
    e.in_parameter = 0;
    return true;
  }
  if (e.in_number == 1) {
    if (!number_is_complete(c.s)) return false;
    e.in_number = 0;
    return true;
  }
  return false;
}

// Ends the item in progress at a blank after "]" or a parameter reference.
int32_t separate_item(expression_ctx& c) {
  // A field that holds a single record number is finished by the blank, so nothing is reset.
  // Otherwise the number checker starts afresh for the next item of the list.
  if (is_record_number_field(c.s)) return expression_finish_field;
  restart_number_checker(c.s.checkers.number);
  c.e.at_start = 0;
  c.e.closed = 0;
  c.s.tables.edit.entry_mode = 1;
  return expression_accepted;
}

bool any_state(const expression_ctx&) { return true; }
bool in_function_name(const expression_ctx& c) { return c.e.in_function_name == 1; }
bool has_pending_operator(const expression_ctx& c) { return c.e.pending_operator > 0; }
bool pending_star(const expression_ctx& c) { return c.e.pending_operator == 1; }
// The three places where an operand, an opening parenthesis or a leading minus may stand without
// an operator before it.
bool at_opening(const expression_ctx& c) { return c.e.after_open == 1 || c.e.after_comma == 1 || c.e.at_start == 1; }
bool operand_may_begin(const expression_ctx& c) { return has_pending_operator(c) || at_opening(c); }
bool operand_closed(const expression_ctx& c) { return c.e.operand_closed == 1; }
bool in_parameter(const expression_ctx& c) { return c.e.in_parameter == 1; }
bool in_number(const expression_ctx& c) { return c.e.in_number == 1; }
// True when the parenthesis being closed is the one that opened the innermost function. In
// "max((1)" the depth is 2 at the ")" while argument_depth is 1, so that one closes a plain group;
// the next ")" finds 1 and 1.
bool closes_function(const expression_ctx& c) {
  return c.e.function_level > 0 && c.e.argument_depth == c.e.depth;
}
bool inside_parentheses(const expression_ctx& c) { return c.e.depth > 0; }
// Lets through the digits that occur in "log10" and "atan2"; match_function_name then decides
// whether the digit really continues the name.
bool function_digit(const expression_ctx& c) {
  return c.e.in_function_name == 1 && (c.key == '.' || c.key == '0' || c.key == '1' || c.key == '2');
}
// A blank is excluded so that in parameter-reference mode it reaches the reference_blank row,
// which ends the reference. Inside brackets no row takes it after a parameter name and it is
// refused.
bool parameter_letter(const expression_ctx& c) { return c.e.in_parameter == 1 && c.key != ' '; }
bool reference_blank(const expression_ctx& c) { return c.key == ' ' && c.e.parameter_reference_mode == 1; }

// Called when an operand or its sign begins. Afterwards at_opening is false, so a second operand
// needs an operator, a comma or a parenthesis first.
void clear_opening(expression_checker_state& e) {
  e.pending_operator = 0;
  e.after_open = 0;
  e.after_comma = 0;
  e.at_start = 0;
}

int32_t open_paren(expression_checker_state& e) {
  e.after_open = 1;
  e.depth += 1;
  return expression_accepted;
}
// Reached on "(" after a name. An unfinished name such as "ata" has no rule and is refused.
int32_t open_function(expression_ctx& c) {
  auto& e = c.e;
  int32_t status = 0;
  const int32_t rule = function_argument_rule(c.s.checkers.function_name, status);
  if (status != 0) return expression_refused;
  if (e.function_level >= max_function_levels) return expression_refused;  // the stacks hold 10 levels
  // Commas change only current_rule, so the enclosing function's live rule is written back before
  // the new level replaces it. In "max(1,min(2,3))" max has moved from rule 20 to 3 at the comma;
  // 3 is saved here and comes back when min closes, so the last ")" is accepted.
  if (e.function_level >= 1) {
    const auto level = static_cast<std::size_t>(e.function_level - 1);
    e.rule_stack[level] = e.current_rule;
    e.depth_stack[level] = e.argument_depth;
  }
  e.function_level += 1;
  const auto level = static_cast<std::size_t>(e.function_level - 1);
  e.rule_stack[level] = rule;
  // depth + 1 is the depth that open_paren is about to set, so argument_depth equals the depth of
  // this function's own parentheses.
  e.depth_stack[level] = e.depth + 1;
  e.current_rule = rule;
  e.argument_depth = e.depth + 1;
  e.in_function_name = 0;
  return open_paren(e);
}
int32_t open_after_operator(expression_ctx& c) {
  c.e.pending_operator = 0;
  return open_paren(c.e);
}
int32_t open_at_opening(expression_ctx& c) {
  c.e.after_comma = 0;
  c.e.at_start = 0;
  return open_paren(c.e);
}

// Marks the closed group as an operand for whatever follows. Callers run end_operand first, since
// that clears the same flag for an inner group: in "((1))" the second ")" uses up the mark of the
// first and sets it again.
int32_t close_paren(expression_checker_state& e) {
  e.operand_closed = 1;
  e.depth -= 1;
  return expression_accepted;
}
int32_t close_function(expression_ctx& c) {
  auto& e = c.e;
  // These rules mean that enough arguments were given. The remaining ones still wait for a comma,
  // so "atan2(1)" and "max(1)" are refused, while "rand(1)" closes.
  if (e.current_rule != rule_one_argument && e.current_rule != rule_any_more && e.current_rule != rule_one_or_two)
    return expression_refused;
  if (!end_operand(c, false)) return expression_refused;
  e.function_level -= 1;
  // Returns to the enclosing function's rule and depth as open_function saved them; with no
  // function left both become 0.
  if (e.function_level > 0) {
    const auto level = static_cast<std::size_t>(e.function_level - 1);
    e.current_rule = e.rule_stack[level];
    e.argument_depth = e.depth_stack[level];
  } else {
    e.current_rule = 0;
    e.argument_depth = 0;
  }
  return close_paren(e);
}
int32_t close_group(expression_ctx& c) {
  if (!end_operand(c, false)) return expression_refused;
  return close_paren(c.e);
}

// A binary operator after a closed operand, a parameter name or a number:
// the operand ends and `pending` (1 after "*" or a minus, 2 after + / ^)
// records the operator. `key` is the operator, which after the exponent
// letter belongs to the number instead.
int32_t operator_ends_closed(expression_ctx& c, int32_t pending) {
  c.e.operand_closed = 0;
  c.e.pending_operator = pending;
  return expression_accepted;
}
int32_t operator_ends_parameter(expression_ctx& c, int32_t pending) {
  // A parameter reference typed without brackets is a lone name, so an operator cannot follow it.
  if (c.e.parameter_reference_mode == 1) return expression_refused;
  c.e.in_parameter = 0;
  c.e.pending_operator = pending;
  return expression_accepted;
}
int32_t operator_ends_number(expression_ctx& c, char key, int32_t pending) {
  // The number gets the key first. After "1e" a "+" is accepted as the exponent's sign; after "12"
  // the number refuses it, is found complete, and the "+" becomes an operator. "1e/" fails both
  // tests.
  if (give_number_key(c.s, key) == number_key_accepted) return expression_accepted;
  if (!number_is_complete(c.s)) return expression_refused;
  c.e.in_number = 0;
  c.e.pending_operator = pending;
  return expression_accepted;
}

int32_t operator_after_closed(expression_ctx& c) { return operator_ends_closed(c, 2); }
int32_t operator_after_parameter(expression_ctx& c) { return operator_ends_parameter(c, 2); }
int32_t operator_after_number(expression_ctx& c) { return operator_ends_number(c, c.key, 2); }
// Takes the second star of "**". With pending_operator at 2 the pending_star row no longer holds,
// so a third star goes to star_operator, finds no operand and is refused.
int32_t power_operator(expression_ctx& c) {
  c.e.pending_operator = 2;
  return expression_accepted;
}
int32_t star_operator(expression_ctx& c) {
  if (!end_operand(c, true)) return expression_refused;
  c.e.pending_operator = 1;
  return expression_accepted;
}
int32_t minus_after_closed(expression_ctx& c) { return operator_ends_closed(c, 1); }
int32_t minus_after_parameter(expression_ctx& c) { return operator_ends_parameter(c, 1); }
int32_t minus_after_number(expression_ctx& c) { return operator_ends_number(c, '-', 1); }
// A minus after an operator becomes the first character of a number, as in "2*-3". A letter then
// reaches the number checker, so "2*-a" is refused. The restart comes before the key because a
// sign is accepted only at the start. Both checkers use 0 for accepted, so the number result can
// be returned as it is.
int32_t signed_number(expression_ctx& c) {
  c.e.in_number = 1;
  c.e.pending_operator = 0;
  restart_number_checker(c.s.checkers.number);
  return give_number_key(c.s, '-');
}
// At an opening the minus is an operator of its own, so a name or parenthesis may follow: "-abs("
// and "-(" go on through the pending operator. "]" is refused until an operand has come.
int32_t sign_minus(expression_ctx& c) {
  clear_opening(c.e);
  c.e.pending_operator = 1;
  return expression_accepted;
}
int32_t begin_parameter_name(expression_ctx& c) {
  clear_opening(c.e);
  c.e.in_parameter = 1;
  return expression_accepted;
}
// Steps the rule at each comma. mod goes from 2 to 1 and refuses a second comma; max goes from 20
// to 3 and stays there; rand goes from 10 to 1. Outside a function the rule is 0, so "(1,2" is
// refused at the comma.
int32_t next_argument(expression_ctx& c) {
  if (!end_operand(c, false)) return expression_refused;
  auto& e = c.e;
  switch (e.current_rule) {
    case rule_second_argument: e.current_rule = rule_one_argument; break;
    case rule_at_least_two: e.current_rule = rule_any_more; break;
    case rule_any_more: break;
    case rule_one_or_two: e.current_rule = rule_one_argument; break;
    default: return expression_refused;
  }
  // Until the next argument begins this flag counts as an opening, and it also keeps
  // close_expression from accepting "]".
  e.after_comma = 1;
  return expression_accepted;
}
// Every parenthesis and function must be closed and no operator, comma or name left open. "[]" is
// refused because at_start is still set, "[2*]" because an operator is pending. Once closed is
// set, the next character may only be a blank, unless mode 0 begins a new item.
int32_t close_expression(expression_ctx& c) {
  const auto& e = c.e;
  if (e.function_level != 0 || e.after_comma != 0 || e.at_start != 0 || e.in_function_name != 0 || e.depth != 0 ||
      e.after_open != 0 || e.pending_operator != 0)
    return expression_refused;
  if (e.in_number == 1 && !number_is_complete(c.s)) return expression_refused;
  c.e.in_number = 0;
  c.e.in_parameter = 0;
  c.e.closed = 1;
  return expression_complete;
}
int32_t number_char(expression_ctx& c) {
  return give_number_key(c.s, c.key) == number_key_accepted ? expression_accepted : expression_refused;
}
// The old number is cleared before the key is passed on, so that the key becomes the first
// character of the new one.
int32_t begin_number(expression_ctx& c) {
  clear_opening(c.e);
  c.e.in_number = 1;
  restart_number_checker(c.s.checkers.number);
  return number_char(c);
}
int32_t function_letter(expression_ctx& c) {
  int32_t status = 0;
  match_function_name(c.s.checkers.function_name, c.key, 1, status);
  return status == 0 ? expression_accepted : expression_refused;
}
// Characters of a parameter name are taken without looking the name up.
int32_t parameter_char(expression_ctx&) { return expression_accepted; }
// The letter is tested before the flags change. A blank or other sign after an operator also comes
// here and is refused, as no function name begins with it.
int32_t begin_function_name(expression_ctx& c) {
  int32_t status = 0;
  match_function_name(c.s.checkers.function_name, c.key, 0, status);
  if (status != 0) return expression_refused;
  clear_opening(c.e);
  c.e.in_function_name = 1;
  return expression_accepted;
}
int32_t end_reference(expression_ctx& c) { return separate_item(c); }

using xrow = checker_row<expression_ctx>;
// Order matters where conditions overlap: closes_function stands before inside_parentheses, which
// would also hold, and pending_star before any_state. For x_other, in_number comes first, so
// letters after a digit go to the number: "2e" continues it and "2a" is refused.
constexpr xrow expression_rows[] = {
    // class             condition            action
    {x_open,             in_function_name,    open_function},
    {x_open,             has_pending_operator, open_after_operator},
    {x_open,             at_opening,          open_at_opening},
    {x_close,            closes_function,     close_function},
    {x_close,            inside_parentheses,  close_group},
    {x_plus_slash_caret, operand_closed,      operator_after_closed},
    {x_plus_slash_caret, in_parameter,        operator_after_parameter},
    {x_plus_slash_caret, in_number,           operator_after_number},
    {x_star,             pending_star,        power_operator},
    {x_star,             any_state,           star_operator},
    {x_minus,            operand_closed,      minus_after_closed},
    {x_minus,            in_parameter,        minus_after_parameter},
    {x_minus,            in_number,           minus_after_number},
    {x_minus,            has_pending_operator, signed_number},
    {x_minus,            at_opening,          sign_minus},
    {x_percent,          operand_may_begin,   begin_parameter_name},
    {x_comma,            inside_parentheses,  next_argument},
    {x_bracket,          any_state,           close_expression},
    {x_digit,            in_number,           number_char},
    {x_digit,            operand_may_begin,   begin_number},
    {x_digit,            function_digit,      function_letter},
    {x_digit,            in_parameter,        parameter_char},
    {x_other,            in_number,           number_char},
    {x_other,            in_function_name,    function_letter},
    {x_other,            parameter_letter,    parameter_char},
    {x_other,            operand_may_begin,   begin_function_name},
    {x_other,            reference_blank,     end_reference},
};

// One character; `ends_call` is set when text mode must stop after it.
int32_t check_expression_char(dialogue_session& s, char key, int32_t mode, bool& ends_call) {
  auto& e = s.checkers.expression;
  ends_call = false;
  // "[" is consumed here and leaves at_start set, so the next character must begin an operand. "%"
  // falls through to the rows, where the same flag lets begin_parameter_name accept it.
  if (mode == 0) {
    e = expression_checker_state{};
    e.at_start = 1;
    if (key == '[') return expression_accepted;
    if (key != '%') return expression_refused;
    e.parameter_reference_mode = 1;
  } else if (e.closed == 1) {
    // After "]" just one character is possible, a blank, which moves on to the next item.
    if (key != ' ') return expression_refused;
    ends_call = true;
    expression_ctx c{s, e, key};
    return separate_item(c);
  }
  expression_ctx c{s, e, key};
  const int32_t status =
      run_checker_rows<expression_ctx>(expression_rows, expression_class_of(key), c, expression_refused);
  // The blank has ended the reference, and any text after it belongs to another item or field, so
  // the caller must not feed it to this checker.
  if (status != expression_refused && key == ' ' && e.parameter_reference_mode == 1) ends_call = true;
  return status;
}

}  // namespace field_checkers_detail

void check_number_key(number_checker_state& st, int32_t key, int32_t& result, int32_t mode) {
  namespace d = field_checkers_detail;
  if (mode == 0) {
    st = number_checker_state{};
    return;
  }
  if (mode == -1) {
    // Keeps the position within 1 .. number_text_chars + 1, so the loop below stays inside the
    // text whatever the caller passed.
    const int32_t n = std::clamp(result, 1, number_text_chars + 1);
    st.point_seen = st.exponent_seen = 0;
    st.mantissa_digits = st.exponent_digits = st.exponent_position = 0;
    st.next_position = n;
    // Counts without testing, so the text should be one that was accepted before. For "-1.5e10"
    // with N = 8 this gives 2 mantissa digits, point_seen 1, exponent_position 5 and 2 exponent
    // digits.
    for (int32_t p = 1; p < n; ++p) {
      const char c = st.text[static_cast<std::size_t>(p - 1)];
      if (c == '.') {
        st.point_seen = 1;
      } else if (c == 'e') {
        st.exponent_seen = 1;
        st.exponent_position = p;
      } else if (c == '+' || c == '-') {
        continue;
      } else if (st.exponent_seen == 1) {
        st.exponent_digits += 1;
      } else {
        st.mantissa_digits += 1;
      }
    }
    return;
  }
  // Tested before the cast to char, which could otherwise turn a large key code into a valid
  // character.
  if (key < 0 || key > 0x7f) {
    result = number_key_refused;
    return;
  }
  d::number_ctx c{st, static_cast<char>(key)};
  result = d::run_checker_rows<d::number_ctx>(d::number_rows, d::number_class_of(key), c, number_key_refused);
}

void restart_number_checker(number_checker_state& st) {
  int32_t result = 0;
  check_number_key(st, 0, result, 0);
}

int32_t test_number_key(number_checker_state& st, int32_t key) {
  int32_t result = 0;
  check_number_key(st, key, result, 1);
  return result;
}

// Characters reach the rows through check_expression_char, and refusals are undone here. Actions
// may therefore clear flags before they refuse, as next_argument does when end_operand succeeds
// but the rule allows no comma.
void check_expression_key(dialogue_session& s, int32_t& key, int32_t mode, int32_t& status, std::string_view text,
                          int32_t& count) {
  namespace d = field_checkers_detail;
  // A refused character leaves every checker and the entry mode as they were.
  const dialogue_checker_states before = s.checkers;
  const int32_t entry_mode_before = s.tables.edit.entry_mode;
  auto one = [&](char c, int32_t m, bool& ends) {
    const int32_t st = d::check_expression_char(s, c, m, ends);
    if (st == expression_refused) {
      s.checkers = before;
      s.tables.edit.entry_mode = entry_mode_before;
    }
    return st;
  };
  bool ends = false;
  if (count <= 0) {
    const char c = key >= 0 && key <= 0x7f ? static_cast<char>(key) : '\x7f';
    status = one(c, mode, ends);
    return;
  }
  // count may exceed the text; only existing characters are read. With an empty text nothing is
  // tested and the status is accepted.
  const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(text.size()));
  status = expression_accepted;
  for (int32_t i = 1; i <= n; ++i) {
    // Saved anew for each character, so a refusal undoes that character alone and the accepted
    // ones before it stay in force. For "[2*)" in mode 0 count becomes 4 and the state is the one
    // after "[2*".
    const dialogue_checker_states kept = s.checkers;
    const int32_t kept_mode = s.tables.edit.entry_mode;
    const char c = text[static_cast<std::size_t>(i - 1)];
    key = static_cast<unsigned char>(c);
    // Only the first character may begin a new item; passing mode 0 again would reset the state at
    // each character.
    const int32_t st = d::check_expression_char(s, c, i == 1 ? mode : 1, ends);
    status = st;
    if (st == expression_refused) {
      s.checkers = kept;
      s.tables.edit.entry_mode = kept_mode;
      count = i;
      return;
    }
    // Stops at the blank that ended the item. count keeps its value and key holds the blank.
    if (ends) return;
  }
}

int32_t test_expression_key(dialogue_session& s, int32_t key, int32_t mode) {
  int32_t status = 0;
  int32_t count = 0;
  check_expression_key(s, key, mode, status, {}, count);
  return status;
}

void match_function_name(function_name_state& st, int32_t key, int32_t mode, int32_t& status) {
  namespace d = field_checkers_detail;
  status = 0;
  if (key == 8) {
    if (st.letters == 0) {
      status = -1;
      return;
    }
    // The letters that remain are matched again, so going back from "log1" to "log" makes the name
    // complete once more.
    st.letters -= 1;
    d::derive_function_name(st);
    return;
  }
  if (key == 0) {
    d::derive_function_name(st);
    return;
  }
  // Works on a copy that replaces st only at the end, so a refused letter leaves the name as it
  // was: after "si" an "x" gives status 1 and "si" is kept.
  function_name_state next = mode == 0 ? function_name_state{} : st;
  if (next.letters >= function_name_chars || key < 0 || key > 0x7f) {
    status = 1;
    return;
  }
  next.name[static_cast<std::size_t>(next.letters)] = static_cast<char>(key);
  next.letters += 1;
  if (!d::derive_function_name(next)) {
    status = 1;
    return;
  }
  st = next;
}

int32_t function_argument_rule(const function_name_state& st, int32_t& status) {
  namespace d = field_checkers_detail;
  // complete must be tested along with the code, since a mere prefix already has one: "log1"
  // carries the code of "log10".
  if (st.complete != 1 || st.code < 1 || st.code > static_cast<int32_t>(std::size(d::function_names))) {
    status = 1;
    return 0;
  }
  status = 0;
  return d::function_names[static_cast<std::size_t>(st.code - 1)].rule;
}

// Resets the function-name state too, as it is kept in the same structure.
void restart_dialogue_checkers(dialogue_checker_states& c) { c = dialogue_checker_states{}; }

}  // namespace hf::ui
