// The library's error report, file registration and closing, and its
// parameter table.
#include <gtest/gtest.h>

#include "io/tasclib/parameter_table.h"
#include "tasclib_fixture.h"

namespace hf::io::tasclib {
namespace {

using LibraryControl = tasclib_fixture;

// The expected lines are compared as a whole and in order, so an extra, missing or moved line in a
// report fails the case.
struct report_case {
  int32_t code;
  std::vector<std::string> lines;  // after " error - originating in TASCLIB"
};

TEST_F(LibraryControl, ReportsEachCodeWithItsRoutine) {
  init();
  const report_case cases[] = {
      {30304, {" TASCflow Database Interface Error  4 in routine TWNGBL.", " first line"}},
      {40101,
       {" Error in TASCLIB TGPERR: invalid error code     40101", " TASCflow Database Interface Error  1 in routine ???.",
        " first line"}},
      {1,
       {" Error in TASCLIB TGPERR: invalid error code         1", " TASCflow Database Interface Error  1 in routine ???.",
        " first line"}},
      {30701, {" TASCflow Database Interface Error  1 in routine  .", " first line"}},
      {30800, {" TASCflow Database Interface Internal Error in routine TWINT1.", " first line"}},
  };
  for (const report_case& c : cases) {
    SCOPED_TRACE(c.code);
    lines.clear();
    // The stored failure text is the last line of the report, so it has to be set before TGPERR is
    // called.
    set_failure(t, 0, {"first line"});
    TGPERR(t, 0, c.code);
    std::vector<std::string> want{" error - originating in TASCLIB"};
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(shown(), want);
  }
  lines.clear();
  // Zero and negative codes print nothing at all, not even the heading, although a failure text
  // was set earlier.
  TGPERR(t, 0, 0);
  TGPERR(t, 0, -3);
  EXPECT_TRUE(lines.empty());
}

TEST_F(LibraryControl, RegistersFilesByTypeInAnyCase) {
  int32_t ierr = 0;
  // init() has not run yet, so the call is refused with 10301 whatever its arguments are.
  TGFILE(t, "grd", "a.grd", "f", ierr);
  EXPECT_EQ(ierr, 10301);
  EXPECT_EQ(shown().back(), " TGINIT must be called before any other routine.");
  init();
  // Type and format are given in lower case here, while the format is looked up below under GRD
  // and comes back as 2, the code for U.
  TGFILE(t, "grd", "a.grd", "u", ierr);
  EXPECT_EQ(ierr, 0);
  // Starts at 0, which is neither format code used here (1 for F, 2 for U), so a lookup that finds
  // nothing can't pass.
  int32_t form = 0;
  file_format_code(t.parameters, form, "GRD");
  EXPECT_EQ(form, 2);
  lines.clear();
  // The type must match one of the three names in full. GRID is refused although it resembles GRD,
  // and the report lists the accepted types.
  TGFILE(t, "GRID", "a.grd", "f", ierr);
  EXPECT_EQ(ierr, 10302);
  EXPECT_EQ(shown(), (std::vector<std::string>{" error - originating in TASCLIB",
                                               " TASCflow Database Interface Error  2 in routine TGFILE.",
                                               " Incorrect FTYPE specifier.",
                                               " FTYPE must be set to one of: GRD, BCF or RSO."}));
  lines.clear();
  TGCLOS(t, ierr);
  // Closing a second time is not an error: the status stays 0 and no message appears.
  TGCLOS(t, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(lines.empty());
}

TEST(ParameterTable, TemporariesHideAndResetRestores) {
  parameter_table p;
  ASSERT_EQ(define_tasclib_parameter(p, "GRDFMT", "U"), 0);
  // Defining a name again replaces its value in place, so the table still holds one entry and F
  // wins over U.
  ASSERT_EQ(define_tasclib_parameter(p, "GRDFMT", "F"), 0);
  EXPECT_EQ(p.permanent.size(), 1u);
  int32_t form = 0;
  file_format_code(p, form, "GRD");
  EXPECT_EQ(form, 1);
  // A temporary is found before the permanent entry of the same name but does not overwrite it:
  // the code goes from 1 to 2 here and returns to 1 after the reset.
  ASSERT_EQ(define_temporary_parameter(p, "GRDFMT", "U"), 0);
  file_format_code(p, form, "GRD");
  EXPECT_EQ(form, 2);
  reset_parameter_table(p, 0);
  file_format_code(p, form, "GRD");
  EXPECT_EQ(form, 1);
  std::string value;
  int32_t ierr = 0;
  // Trailing blanks in a name don't count, but its case does: the lower-case name below is not
  // found and gives status 1.
  get_tasclib_parameter(p, "GRDFMT   ", value, ierr);
  EXPECT_EQ(ierr, 0);
  get_tasclib_parameter(p, "grdfmt", value, ierr);
  EXPECT_EQ(ierr, 1);
}

TEST(ParameterTable, IntegerValuesReadTheirLeadingNumber) {
  parameter_table p;
  // Leading blanks are skipped, a sign is accepted and reading stops at the first character that
  // is no digit, so " -12a" gives -12. Text without a number gives 0 with status 0, so a caller
  // can't tell it from a stored 0.
  const std::pair<std::string_view, int32_t> cases[] = {{" -12a", -12}, {"+7", 7}, {"abc", 0}};
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    ASSERT_EQ(define_tasclib_parameter(p, "N", text), 0);
    // Both start at values that no case expects, so a call that leaves either one unset is
    // noticed.
    int32_t v = 99, ierr = 1;
    get_integer_parameter(p, "N", v, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(v, want);
  }
}

// An integer is stored as its left-justified decimal text, blank-filled.
TEST(ParameterTable, IntegerValuesAreStoredAsLeftJustifiedText) {
  parameter_table p;
  ASSERT_EQ(define_integer_parameter(p, "_MXPART", 4000), 0);
  ASSERT_EQ(define_integer_parameter(p, "N", -12), 0);
  std::string value;
  int32_t ierr = 1;
  get_tasclib_parameter(p, "N", value, ierr);
  ASSERT_EQ(ierr, 0);
  // The value comes back with its blank fill, at least 20 characters long, so callers must not
  // compare it directly with the bare number.
  EXPECT_EQ(value.substr(0, 20), "-12" + std::string(17, ' '));
  EXPECT_EQ(value.find_first_not_of(' ', 3), std::string::npos);
  get_tasclib_parameter(p, "_MXPART", value, ierr);
  EXPECT_EQ(value.substr(0, 5), "4000 ");
}

// A full table refuses the next definition with a status instead of
// stopping the program.
TEST(ParameterTable, FullTableRefusesWithAStatus) {
  parameter_table p;
  // Leaves exactly one free place, which LAST takes. After that a new name is refused, and so is a
  // temporary, since it draws on the same room.
  for (int n = 0; n < max_parameters - 1; ++n) ASSERT_EQ(define_integer_parameter(p, "P" + std::to_string(n), n), 0);
  EXPECT_EQ(define_tasclib_parameter(p, "LAST", "1"), 0);
  EXPECT_EQ(define_tasclib_parameter(p, "ONE_MORE", "1"), 1);
  EXPECT_EQ(define_temporary_parameter(p, "ONE_MORE", "1"), 1);
  EXPECT_EQ(define_tasclib_parameter(p, "LAST", "2"), 0);  // a redefinition needs no room
  EXPECT_EQ(static_cast<int>(p.permanent.size()), max_parameters);
  // A limit of 0 selects the general advice, while any other value tested here is quoted in the
  // message.
  EXPECT_EQ(parameter_limit_lines("MXOPT", 0, "OPTION")[0], " Please increase the parameter MXOPT by (say) 25 or 50% in all");
  EXPECT_EQ(parameter_limit_lines("MXOPT", 12000, "OPTION")[0],
            " Please increase the parameter MXOPT from its current value of  12000  in all");
}

}  // namespace
}  // namespace hf::io::tasclib
