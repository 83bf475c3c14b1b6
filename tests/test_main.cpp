// The main of every GoogleTest binary: as GoogleTest's own, except that a run
// in which every case passed but some were skipped ends with status 77, so
// that ctest lists the entry as skipped instead of passed.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  if (status == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0) return 77;
  return status;
}
