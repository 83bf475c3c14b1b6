// The raster EPS picture file: its head, hex lines and text lines, the
// temporary file that replaces the picture only when complete, the failures
// reported once, and Ghostscript reading back the pixels of a written file.
#include "graphics/raster/raster_postscript.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/draw/image_buffer.h"
#include "platform/program_entry.h"
#include "run/units/unit_files.h"
#include "../../support/file_size_limit.h"

namespace hf::graphics::raster_postscript_test {

namespace fs = std::filesystem;

raster_picture_setup picture(int32_t mode, int32_t width, int32_t height) {
  raster_picture_setup s;
  s.mode = mode;
  s.width = width;
  s.height = height;
  s.font_size = 12.0f;
  s.user = "ann";
  s.host = "box";
  s.date = "December 17, 2026 07:30:00";
  return s;
}

std::vector<std::string> hex_lines(std::span<const int32_t> image, const raster_picture_setup& s) {
  std::vector<std::string> lines;
  encode_raster_hex(image, s, [&](std::string_view l) { lines.emplace_back(l); });
  return lines;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool has_line(const std::vector<std::string>& lines, std::string_view line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A folder of its own for each test, removed at the end. The test works
// inside it with short relative names, so the picture names stay within the
// writer's 80 characters wherever the scratch folder lies.
class RasterPostscriptFiles : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hf_raster_ps_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    home_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
    platform::draw::reset_image_state();
  }
  std::string name() const { return "hfimage.ps"; }
  // New picture files left in the folder ("NAME.~..." or hidden ".NAME..."):
  // there must be none.
  int stray_files() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string file = e.path().filename().string();
      n += file.starts_with(".") || file.find(".~") != std::string::npos;
    }
    return n;
  }
  void write_old_picture() const { std::ofstream(name()) << "old picture\n"; }

  fs::path dir_, home_;
  run::command_io io_;
};

TEST(RasterPostscript, HeadOfTheUsualPictures) {
  const std::vector<std::string> grey = raster_postscript_head(picture(1, 512, 512));
  ASSERT_GE(grey.size(), 38u);
  EXPECT_EQ(grey[3], "%%BoundingBox:     17   108   594   685");
  EXPECT_EQ(grey[3].size(), 39u);
  EXPECT_EQ(grey[7], "%%CreationDate: December 17, 2026 07:30:00");
  EXPECT_EQ(grey[8], "%%For: ann@box");
  for (const char* line : {"  /picstr  512 string def", "    {  512  512    8", "      [  512 0 0  512 0 0 ]",
                           "%%PageBoundingBox:     17   108   594   685", "     18.0   108.0 translate",
                           "    576.0   576.0 scale", "/Courier findfont  12.0   576.0 div scalefont setfont",
                           "%%BeginData:   8193 Hex Lines"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(has_line(grey, line));
  }
  EXPECT_EQ(grey.back(), "image_raster");

  const std::vector<std::string> colour = raster_postscript_head(picture(2, 512, 512));
  EXPECT_EQ(colour.size(), grey.size() + 15);  // 22 lines of procedure instead of 7
  for (const char* line : {"%%BeginData:  32769 Hex Lines", "    [ 512 0 0  512 0 0 ]", "      512  512    8",
                           "  { ( Warning : Color image sent to B & W Printer\\\\012) print",
                           "    (           Attempting to convert to Grey Scale\\\\012) print"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(has_line(colour, line));
  }
}

TEST(RasterPostscript, BoxAndTranslationOfEveryWidth) {
  struct width_case {
    int32_t width;
    const char* translate;
  };
  constexpr width_case cases[] = {{1, "     17.5   108.0 translate"},   {512, "     18.0   108.0 translate"},
                                  {1024, "     18.0   108.0 translate"}, {2048, "     18.0   108.0 translate"},
                                  {3, "     17.8   108.0 translate"},   {10000, "     18.0   108.0 translate"}};
  for (const width_case& c : cases) {
    SCOPED_TRACE(c.width);
    const std::vector<std::string> head = raster_postscript_head(picture(2, c.width, 1));
    EXPECT_EQ(head[3], "%%BoundingBox:     17   108   594   685");
    EXPECT_TRUE(has_line(head, c.translate));
  }
}

TEST(RasterPostscript, OwnerLineLeftOutOrCut) {
  raster_picture_setup s = picture(1, 8, 8);
  s.user.clear();
  std::vector<std::string> head = raster_postscript_head(s);
  EXPECT_FALSE(std::any_of(head.begin(), head.end(), [](const std::string& l) { return l.starts_with("%%For"); }));
  s.user = "ann";
  s.host.clear();
  s.date.clear();
  head = raster_postscript_head(s);
  EXPECT_EQ(head[7], "%%For: ann");
}

TEST(RasterPostscript, NumbersTooWideForTheirFieldsAreWrittenWhole) {
  raster_picture_setup s = picture(2, 12000, 12000);
  s.font_size = 12345.6f;
  const std::vector<std::string> head = raster_postscript_head(s);
  EXPECT_TRUE(has_line(head, "  /picstr 12000 string def"));
  EXPECT_TRUE(has_line(head, "    [12000 0 0 12000 0 0 ]"));
  EXPECT_TRUE(has_line(head, "%%BeginData: 18000001 Hex Lines"));
  EXPECT_TRUE(has_line(head, "/Courier findfont 12345.6   576.0 div scalefont setfont"));
  for (const std::string& line : head) EXPECT_EQ(line.find('*'), std::string::npos) << line;
}

TEST(RasterPostscript, HexLinesOfTheUsualImages) {
  std::vector<int32_t> image(512 * 512, 0x7f0a0b0c);
  const std::vector<std::string> grey = hex_lines(std::span(image).first(512 * 512 / 4), picture(1, 512, 512));
  ASSERT_EQ(grey.size(), 8192u);  // 8193 with the data count's extra line
  EXPECT_TRUE(std::all_of(grey.begin(), grey.end(), [](const std::string& l) { return l.size() == 64; }));
  EXPECT_EQ(grey[0].substr(0, 8), "0c0b0a7f");  // least significant byte first

  const std::vector<std::string> colour = hex_lines(image, picture(2, 512, 512));
  ASSERT_EQ(colour.size(), 32768u);
  EXPECT_TRUE(std::all_of(colour.begin(), colour.end(), [](const std::string& l) { return l.size() == 48; }));
  EXPECT_EQ(colour[0].substr(0, 12), "0c0b0a0c0b0a");  // the top byte never reaches the file
}

TEST(RasterPostscript, ShortLastHexLines) {
  // n = 9 grey words: one full line and one of 8 digits; the count is 3.
  std::vector<int32_t> nine(9, 0);
  nine[8] = static_cast<int32_t>(0xfedcba98u);
  const std::vector<std::string> grey = hex_lines(nine, picture(1, 6, 6));
  ASSERT_EQ(grey.size(), 2u);
  EXPECT_EQ(grey[0], std::string(64, '0'));
  EXPECT_EQ(grey[1], "98badcfe");
  EXPECT_TRUE(has_line(raster_postscript_head(picture(1, 6, 6)), "%%BeginData:      3 Hex Lines"));
  // A grey 1 x 1 image: its one pixel, not the three padding bytes of its word.
  EXPECT_EQ(hex_lines(std::span(nine).last(1), picture(1, 1, 1)), std::vector<std::string>{"98"});
  // Eight colour words fill one line exactly: no short line follows.
  EXPECT_EQ(hex_lines(std::span(nine).first(8), picture(2, 8, 1)).size(), 1u);
  EXPECT_EQ(hex_lines(nine, picture(2, 9, 1)).back(), "98badc");
}

TEST(RasterPostscript, TextLinesEscapeAndCutAtEighty) {
  const std::string eighty_open = std::string(79, 'a') + "(";
  struct text_case {
    std::string text;
    std::string line;
  };
  const text_case cases[] = {
      {"abc", "  (abc)  0.0100  0.9600 t"},
      {"a(b)c\\d", "  (a\\(b\\)c\\\\d)  0.0100  0.9600 t"},
      {std::string(100, 'x'), "  (" + std::string(80, 'x') + ")  0.0100  0.9600 t"},
      {eighty_open + ")))", "  (" + std::string(79, 'a') + "\\()  0.0100  0.9600 t"},
      {std::string(80, '\\'), "  (" + std::string(160, '\\') + ")  0.0100  0.9600 t"},
  };
  for (const text_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(raster_text_line(c.text, 0.01f, 0.96f), c.line);
  }
  EXPECT_EQ(raster_text_line("abc", 0.01f, 0.96f).size(), 25u);
  EXPECT_EQ(raster_text_line("x", -12.5f, 1234.0f), "  (x) -12.5000 1234.0000 t");
}

TEST_F(RasterPostscriptFiles, WholeFileReplacesTheOldPicture) {
  write_old_picture();
  raster_postscript_state state;
  const std::vector<int32_t> image(9, 0x01020304);
  write_raster_postscript_file(state, io_, image, name() + "   ", picture(1, 6, 6));
  EXPECT_EQ(read_file(name()), "old picture\n");  // not yet replaced
  write_raster_picture_text(state, "a(b", 3, 0.01f, 0.96f);
  write_raster_picture_text(state, "none", 0, 0.5f, 0.5f);
  write_raster_picture_text(state, "cut", 100, 0.5f, 0.5f);  // length beyond the text
  close_raster_postscript(state, io_);
  const std::string text = read_file(name());
  EXPECT_TRUE(text.starts_with("%!PS-Adobe-2.0 EPSF-2.0\n"));
  std::string words;
  for (int k = 0; k < 8; ++k) words += "04030201";
  EXPECT_NE(text.find("image_raster\n" + words + "\n04030201\n%%EndData\n"), std::string::npos);
  EXPECT_NE(text.find("%%EndData\n  (a\\(b)  0.0100  0.9600 t\n  (cut)  0.5000  0.5000 t\n  grestore\n"
                      "  showpage\n%%Trailer\nend\n%%EOF\n"),
            std::string::npos);
  EXPECT_EQ(text.find("none"), std::string::npos);
  EXPECT_EQ(stray_files(), 0);
  EXPECT_EQ(state.out.file, nullptr);
}

TEST_F(RasterPostscriptFiles, ImageModeZeroWritesNothing) {
  int32_t mode = 0, w = 4, h = 4;
  platform::draw::set_image_mode(mode);
  platform::draw::set_image_size(w, h);
  raster_postscript_state state;
  const std::vector<int32_t> image(16, 0);
  write_raster_postscript(state, io_, image, name(), 80);
  close_raster_postscript(state, io_);
  EXPECT_FALSE(fs::exists(name()));
  mode = 2;
  platform::draw::set_image_mode(mode);
  write_raster_postscript(state, io_, image, name() + "ignored", static_cast<int>(name().size()));
  close_raster_postscript(state, io_);
  EXPECT_TRUE(read_file(name()).find("%%BeginData:      3 Hex Lines") != std::string::npos);
}

// As every replaced output file: the link stays, the file it names is the
// one replaced, and only when the picture is whole.
TEST_F(RasterPostscriptFiles, LinkOfThePictureNameIsFollowed) {
  const fs::path target = dir_ / "target";
  std::ofstream(target) << "old picture\n";
  fs::create_symlink(target, name());
  raster_postscript_state state;
  const std::vector<int32_t> image(1, 0);
  write_raster_postscript_file(state, io_, image, name(), picture(2, 1, 1));
  EXPECT_EQ(read_file(target), "old picture\n");
  close_raster_postscript(state, io_);
  EXPECT_TRUE(fs::is_symlink(name()));
  EXPECT_TRUE(read_file(target).starts_with("%!PS-Adobe-2.0"));
  EXPECT_EQ(stray_files(), 0);
}

TEST_F(RasterPostscriptFiles, AFileTheRunHasReadIsNotReplaced) {
  write_old_picture();
  ASSERT_EQ(io_.units.open_input(40, name()), run::io_ok);  // read as an INCLUDE file, then closed
  ASSERT_EQ(io_.units.close(40), run::io_ok);
  raster_postscript_state state;
  const std::vector<int32_t> image(1, 0);
  ::testing::internal::CaptureStdout();
  write_raster_postscript_file(state, io_, image, name(), picture(2, 1, 1));
  close_raster_postscript(state, io_);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "I/O Error - Cannot open postscript file :\n" + name().substr(0, run::message_columns) +
                     "\n   File read by this run\n");
  EXPECT_EQ(read_file(name()), "old picture\n");
  EXPECT_EQ(stray_files(), 0);
}

TEST_F(RasterPostscriptFiles, FailedOpenReportsOnceAndSkipsTheRest) {
  const std::string missing = "no_folder/hfimage.ps";
  raster_postscript_state state;
  const std::vector<int32_t> image(1, 0);
  ::testing::internal::CaptureStdout();
  write_raster_postscript_file(state, io_, image, missing, picture(2, 1, 1));
  write_raster_picture_text(state, "abc", 3, 0.1f, 0.1f);
  close_raster_postscript(state, io_);
  write_raster_postscript_file(state, io_, image, "", picture(2, 1, 1));
  const std::string folder = "f";
  fs::create_directory(folder);
  write_raster_postscript_file(state, io_, image, folder, picture(2, 1, 1));
  write_raster_postscript_file(state, io_, {}, name(), picture(2, 1, 1));
  write_raster_postscript_file(state, io_, image, name(), picture(2, 0, 1));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "I/O Error - Cannot open postscript file :\n" + missing +
                "\n   No such file or directory: the file's folder does not exist\n"
                "I/O Error - Cannot open postscript file :\n \n"
                "I/O Error - Cannot open postscript file :\n" + folder + "\n   Is a directory\n"
                " error - the raster image is smaller than its picture; no picture file written\n"
                " error - the raster image has no pixels; no picture file written\n");
  EXPECT_FALSE(fs::exists(name()));
}

TEST_F(RasterPostscriptFiles, FailedWriteKeepsTheOldPictureAndReportsOnce) {
  write_old_picture();
  raster_postscript_state state;
  const std::vector<int32_t> image(512 * 512, 0);
  ::testing::internal::CaptureStdout();
  {
    const hf::test::file_size_limit limit(4096);
    write_raster_postscript_file(state, io_, image, name(), picture(2, 512, 512));
    write_raster_picture_text(state, "abc", 3, 0.1f, 0.1f);
    close_raster_postscript(state, io_);
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The reason, not the guess "(File is probably write-protected)".
  EXPECT_EQ(out, "I/O Error - Unable to write postscript file :\n" + name() + "\n   File too large\n");
  EXPECT_EQ(read_file(name()), "old picture\n");
  EXPECT_EQ(stray_files(), 0);
}

TEST_F(RasterPostscriptFiles, FailedCloseKeepsTheOldPicture) {
  write_old_picture();
  raster_postscript_state state;
  const std::vector<int32_t> image(1, 0);
  ::testing::internal::CaptureStdout();
  write_raster_postscript_file(state, io_, image, name(), picture(2, 1, 1));
  {
    const hf::test::file_size_limit limit(0);  // the buffered lines cannot reach the file
    write_raster_picture_text(state, "abc", 3, 0.1f, 0.1f);
    close_raster_postscript(state, io_);
  }
  close_raster_postscript(state, io_);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The message output drops the trailing blank of the first message.
  EXPECT_EQ(out, "I/O Error - Unable to write postscript file\n   File too large\n");
  EXPECT_EQ(read_file(name()), "old picture\n");
  EXPECT_EQ(stray_files(), 0);
}

// Runs body in a child process with its standard output in child.out; the
// child's wait status.
template <class Body>
int run_in_child(Body body) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    if (std::freopen("child.out", "w", stdout) == nullptr) ::_exit(97);
    body();
    std::fflush(stdout);
    ::_exit(0);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  return status;
}

// A picture file the user may not write is refused before anything is made,
// by the effective user's leave (a set-user-id run acts as its effective
// user): the old picture and the folder stay as they were.
TEST_F(RasterPostscriptFiles, AFileTheUserMayNotWriteIsNotReplaced) {
  write_old_picture();
  fs::permissions(name(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::all);  // the folder takes the other user's files
  const int status = run_in_child([this] {
    // As root, the real user keeps root's leave and the effective user is
    // nobody's; otherwise the file is read-only to its owner.
    if (::geteuid() == 0 && ::setresgid(0, 65534, 0) != 0) ::_exit(96);
    if (::geteuid() == 0 && ::setresuid(0, 65534, 0) != 0) ::_exit(96);
    raster_postscript_state state;
    const std::vector<int32_t> image(1, 0);
    write_raster_postscript_file(state, io_, image, name(), picture(2, 1, 1));
    close_raster_postscript(state, io_);
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file("child.out"), "I/O Error - Cannot open postscript file :\n" + name() + "\n   Permission denied\n");
  EXPECT_EQ(read_file(name()), "old picture\n");
  EXPECT_EQ(stray_files(), 0);
}

// A name as long as the folder takes: the new file's hidden name is cut to
// fit, and the picture still takes its place.
TEST_F(RasterPostscriptFiles, ANameOfTheLongestLengthIsReplaced) {
  const std::string longest(255, 'p');
  std::ofstream(longest) << "old picture\n";
  raster_postscript_state state;
  const std::vector<int32_t> image(1, 0);
  ::testing::internal::CaptureStdout();
  write_raster_postscript_file(state, io_, image, longest, picture(2, 1, 1));
  close_raster_postscript(state, io_);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(read_file(longest).starts_with("%!PS-Adobe-2.0"));
  EXPECT_EQ(stray_files(), 0);
}

// A signal while the picture is written removes the new file; the old
// picture stays.
TEST_F(RasterPostscriptFiles, ASignalDuringThePictureRemovesItsNewFile) {
  write_old_picture();
  const int status = run_in_child([this] {
    platform::install_signal_handlers();
    raster_postscript_state state;
    const std::vector<int32_t> image(1, 0);
    write_raster_postscript_file(state, io_, image, name(), picture(2, 1, 1));
    // The new file is unnamed (where the folder makes such files) or hidden until the signal.
    if (stray_files() > 1) ::_exit(95);
    std::raise(SIGTERM);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), platform::signal_exit_base + SIGTERM);
  EXPECT_EQ(read_file(name()), "old picture\n");
  EXPECT_EQ(stray_files(), 0);
}

// ---- Ghostscript reads the file back --------------------------------------

bool has_ghostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

int run_gs(const std::string& device, const fs::path& out, const std::string& file) {
  const std::string command = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=" + device + " -dEPSCrop -sOutputFile=" +
                              out.string() + " " + file + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A binary PPM, top row first: P6, width, height, 255, then RGB bytes.
struct ppm_image {
  int width = 0, height = 0;
  std::string rgb;
  std::array<int, 3> at(int column, int row) const {
    const std::size_t k = 3 * (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + column);
    return {static_cast<unsigned char>(rgb[k]), static_cast<unsigned char>(rgb[k + 1]),
            static_cast<unsigned char>(rgb[k + 2])};
  }
};

ppm_image read_ppm(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  ppm_image img;
  // Header words, skipping "#" comment lines.
  auto word = [&in]() {
    std::string w;
    while (in >> w && w.starts_with('#')) in.ignore(1 << 16, '\n');
    return w;
  };
  const std::string magic = word();
  img.width = std::atoi(word().c_str());
  img.height = std::atoi(word().c_str());
  const int maxval = std::atoi(word().c_str());
  in.get();
  if (magic != "P6" || maxval != 255) return {};
  img.rgb.assign(std::istreambuf_iterator<char>(in), {});
  if (img.rgb.size() < 3u * img.width * img.height) return {};
  return img;
}

TEST_F(RasterPostscriptFiles, GhostscriptGivesBackThePixels) {
  if (!has_ghostscript()) GTEST_SKIP() << "gs is not installed";
  constexpr int side = 4;
  // Colour pixel (i, j) from the bottom left; grey pixels packed four a word.
  auto red = [](int i, int j) { return 60 * i + 10 + j; };
  auto green = [](int i, int j) { return 60 * j + 20 + i; };
  auto blue = [](int i, int j) { return 230 - 30 * (i + j); };
  std::vector<int32_t> colour(side * side), grey(side * side / 4, 0);
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      const int k = j * side + i;
      colour[k] = static_cast<int32_t>(0xff000000u | static_cast<uint32_t>(blue(i, j) << 16 | green(i, j) << 8 |
                                                                            red(i, j)));
      grey[k / 4] |= red(i, j) << (8 * (k % 4));
    }
  }
  for (const int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    raster_postscript_state state;
    write_raster_postscript_file(state, io_, mode == 1 ? grey : colour, name(), picture(mode, side, side));
    write_raster_picture_text(state, "Hexforge (view) \\", 17, 0.01f, 0.96f);
    close_raster_postscript(state, io_);
    ASSERT_EQ(run_gs("png16m", dir_ / "out.png", name()), 0);
    EXPECT_GT(fs::file_size(dir_ / "out.png"), 0u);
    ASSERT_EQ(run_gs("ppmraw", dir_ / "out.ppm", name()), 0);
    const ppm_image img = read_ppm(dir_ / "out.ppm");
    ASSERT_EQ(img.width, 577);  // the box 17 108 594 685 at 72 dots an inch
    ASSERT_EQ(img.height, 577);
    const float cell = 576.0f / side, x0 = 18.0f - 0.5f / side;
    for (const auto& [i, j] : {std::pair{0, 0}, {3, 0}, {1, 2}, {3, 3}, {2, 1}}) {
      SCOPED_TRACE(testing::Message() << i << "," << j);
      const int column = static_cast<int>(x0 + (i + 0.5f) * cell) - 17;
      const int row = 685 - static_cast<int>(108 + (j + 0.5f) * cell);
      const std::array<int, 3> got = img.at(column, row);
      const std::array<int, 3> want =
          mode == 1 ? std::array{red(i, j), red(i, j), red(i, j)} : std::array{red(i, j), green(i, j), blue(i, j)};
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2) << "channel " << c;
    }
  }
}

}  // namespace hf::graphics::raster_postscript_test
