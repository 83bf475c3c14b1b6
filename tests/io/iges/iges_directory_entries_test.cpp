// The file key of the binary IGES cache: from the base name only.
#include <gtest/gtest.h>

#include "io/iges/iges_file_reader.h"

namespace hf::io {
namespace {

TEST(IgesFileKey, ComesFromTheBaseName) {
  EXPECT_EQ(iges_file_key("abc"), 2322400);
  EXPECT_EQ(iges_file_key("abc      "), 2322400);
  EXPECT_EQ(iges_file_key("/models/abc"), 2322400);
  EXPECT_EQ(iges_file_key("C:\\models\\part.igs"), iges_file_key("part.igs"));
  EXPECT_EQ(iges_file_key("my models/part.igs"), iges_file_key("part.igs"));
  EXPECT_EQ(iges_file_key(""), 0);
  EXPECT_EQ(iges_file_key("   "), 0);
}

}  // namespace
}  // namespace hf::io
