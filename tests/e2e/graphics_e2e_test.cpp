// Pixel pictures on the real terminal backend: the terminal is asked what
// it speaks at start-up, a graphics mode is set only when its pictures can
// be shown, a picture goes out as sixel or kitty graphics at the size the
// terminal reported, and the windows come back whole afterwards.  Driven
// through kit_demo's "graphics" mode on a pseudo-terminal that answers as
// the terminal under test would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/temp_dir.h"
#include "terminal/graphics_probe.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

constexpr const char* kSixelAttributes = "\x1b[?62;4;22c";
constexpr const char* kTextAreaQuery = "\x1b[14t";
constexpr const char* kTextArea800x500 = "\x1b[4;500;800t";

SessionOptions demo() {
  SessionOptions o;
  o.program = build_dir() + "/kit_demo";
  o.args = {"graphics"};
  return o;
}

void wait_ready(VtermSession& s) {
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text_at(10, "KEY ---- (0)")) << s.screen_text();
}

// Waits until the program's output from `from` on holds `needle`; returns
// where it starts, or npos after the timeout.
std::size_t wait_for_output(VtermSession& s, std::size_t from, const std::string& needle,
                            int timeout_ms = kDefaultWaitMs) {
  for (int waited = 0;; waited += 50) {
    const std::size_t at = s.output().find(needle, from);
    if (at != std::string::npos || waited >= timeout_ms) return at;
    s.pump(50);
  }
}

TEST(GraphicsE2eTest, SixelTerminalGetsASixelPictureAndTheWindowsBack) {
  SessionOptions o = demo();
  o.device_attributes = kSixelAttributes;
  o.answers = {{kTextAreaQuery, kTextArea800x500}};
  VtermSession s(o);
  wait_ready(s);
  ASSERT_TRUE(s.wait_for_text_at(12, "   GRAPHICS SIXEL")) << s.screen_text();

  const std::size_t before = s.output().size();
  s.type("g");
  // Sixel display mode, then the image at the size of 80 x 24 cells of
  // 10 x 20 pixels, then the mode off again; the last row is text.
  const std::size_t mode_on = wait_for_output(s, before, "\x1b[?80h");
  ASSERT_NE(mode_on, std::string::npos);
  const std::size_t image = wait_for_output(s, mode_on, "\x1bPq\"1;1;800;480#");
  ASSERT_NE(image, std::string::npos) << "the sixel image follows the mode switch";
  const std::size_t image_end = wait_for_output(s, image, "\x1b\\\x1b[?80l");
  ASSERT_NE(image_end, std::string::npos);
  ASSERT_TRUE(s.wait_for_text_at(24, "F10=Finished")) << s.screen_text();

  s.type("x");
  ASSERT_TRUE(s.wait_for_text_at(13, "   MODE 16 KEY 0078")) << s.screen_text();
  // The whole screen is sent again, not only what changed.
  const std::string after = s.output().substr(image_end);
  EXPECT_NE(after.find("DOUBLE BOX"), std::string::npos);
  EXPECT_NE(after.find("SINGLE BOX"), std::string::npos);
  EXPECT_NE(s.row_text(2).find("DOUBLE BOX"), std::string::npos) << s.screen_text();
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(GraphicsE2eTest, KittyTerminalGetsAKittyImageThatIsDeletedAfterwards) {
  SessionOptions o = demo();
  o.answers = {{std::string(kKittyQuery), "\x1b_Gi=31;OK\x1b\\"}};
  VtermSession s(o);
  wait_ready(s);
  ASSERT_TRUE(s.wait_for_text_at(12, "   GRAPHICS KITTY")) << s.screen_text();

  const std::size_t before = s.output().size();
  s.type("g");
  const std::size_t image = wait_for_output(s, before, "\x1b_Ga=T,f=100,q=2,C=1,i=1,c=80,r=24,");
  ASSERT_NE(image, std::string::npos);
  // The key line stays text, below the picture.
  ASSERT_TRUE(s.wait_for_text_at(24, "F10=Finished")) << s.screen_text();
  s.type("x");
  ASSERT_TRUE(s.wait_for_text_at(13, "   MODE 16 KEY 0078")) << s.screen_text();
  const std::size_t deleted = wait_for_output(s, image, "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
  ASSERT_NE(deleted, std::string::npos);
  EXPECT_NE(s.output().find("DOUBLE BOX", deleted), std::string::npos);
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(GraphicsE2eTest, TerminalWithoutGraphicsCannotSetAGraphicsMode) {
  VtermSession s(demo());
  wait_ready(s);
  ASSERT_TRUE(s.wait_for_text_at(12, "   GRAPHICS NONE")) << s.screen_text();
  // libvterm prints the kitty query it does not know as text; the first
  // screen must have wiped it.
  EXPECT_EQ(s.screen_text().find("Gi=31"), std::string::npos) << s.screen_text();

  s.type("g");
  ASSERT_TRUE(s.wait_for_text_at(13, "   MODE 16 CANNOT BE SET")) << s.screen_text();
  EXPECT_EQ(s.output().find("\x1bPq"), std::string::npos);
  EXPECT_EQ(s.output().find("\x1b_Ga=T"), std::string::npos);
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(GraphicsE2eTest, SettingNoneSendsNoQueryAndShowsNoPixels) {
  SessionOptions o = demo();
  o.device_attributes = kSixelAttributes;
  o.env = {{"NORBIX_GRAPHICS", "none"}};
  VtermSession s(o);
  wait_ready(s);
  ASSERT_TRUE(s.wait_for_text_at(12, "   GRAPHICS NONE")) << s.screen_text();
  EXPECT_EQ(s.output().find(std::string(kKittyQuery)), std::string::npos);
  EXPECT_EQ(s.output().find("\x1b[c"), std::string::npos);
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

// A protocol forced on a terminal that did not say it shows it: the
// picture may stay blank, so a line over it says why.
TEST(GraphicsE2eTest, AForcedProtocolTheTerminalDidNotOfferIsExplained) {
  SessionOptions o = demo();
  o.env = {{"NORBIX_GRAPHICS", "sixel"}};
  VtermSession s(o);
  wait_ready(s);
  ASSERT_TRUE(s.wait_for_text_at(12, "   GRAPHICS SIXEL")) << s.screen_text();
  s.type("g");
  ASSERT_TRUE(s.wait_for_text_at(0, "NORBIX_GRAPHICS=sixel, but this terminal did not say"))
      << s.screen_text();
  s.type("x");
  ASSERT_TRUE(s.wait_for_text_at(13, "   MODE 16 KEY 0078")) << s.screen_text();
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(GraphicsE2eTest, KeysTypedWhileTheTerminalIsAskedReachTheProgram) {
  // The key arrives before the terminal's answers are complete.
  SessionOptions o = demo();
  o.device_attributes = "q\x1b[?62;4c";
  VtermSession s(o);
  ASSERT_TRUE(s.started());
  // The key may be read before the first screen is seen: no wait for it.
  ASSERT_TRUE(s.wait_for_text_at(10, "KEY 0071 (1)")) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text_at(12, "   GRAPHICS SIXEL")) << s.screen_text();
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

// A font change resizes the cells in pixels: after a resize the sizes are
// asked again, and the next picture has the cells' new size (the text area
// of 800 x 500 pixels now holds 30 rows of 100 columns: cells of 8 x 16).
TEST(GraphicsE2eTest, TheCellsAreMeasuredAgainAfterAResize) {
  SessionOptions o = demo();
  o.device_attributes = kSixelAttributes;
  o.answers = {{kTextAreaQuery, kTextArea800x500}};
  VtermSession s(o);
  wait_ready(s);
  ASSERT_TRUE(s.wait_for_text_at(12, "   GRAPHICS SIXEL")) << s.screen_text();
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.output().find(what); at != std::string::npos;
         at = s.output().find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  EXPECT_EQ(count(kTextAreaQuery), 1u);
  s.resize(30, 100);
  for (int waited = 0; count(kTextAreaQuery) < 2 && waited < kDefaultWaitMs; waited += 50) {
    s.pump(50);
  }
  EXPECT_EQ(count(kTextAreaQuery), 2u) << "asked again after the resize";
  EXPECT_EQ(count(std::string(kKittyQuery)), 1u) << "the kitty query only once";
  const std::size_t before = s.output().size();
  s.type("g");
  ASSERT_NE(wait_for_output(s, before, "\x1bPq\"1;1;640;384#"), std::string::npos);
  s.type("x");
  ASSERT_TRUE(s.wait_for_text("MODE 16 KEY 0078")) << s.screen_text();
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(GraphicsE2eTest, PicturesGoToFilesWhenADirectoryIsNamed) {
  const testing::TempDir frames("e2e-frames");
  ASSERT_FALSE(frames.path().empty());
  const std::filesystem::path& dir = frames.path();
  SessionOptions o = demo();
  o.env = {{"NORBIX_FRAMES_DIR", dir.string()}};
  VtermSession s(o);
  wait_ready(s);
  ASSERT_TRUE(s.wait_for_text_at(12, "   GRAPHICS NONE")) << s.screen_text();

  s.type("g");
  ASSERT_TRUE(s.wait_for_text_at(0, "Picture written to:")) << s.screen_text();
  const std::string file = (dir / "norbix-0001.png").string();
  EXPECT_EQ(s.row_text(1).substr(0, file.size()), file);
  EXPECT_EQ(s.row_text(24).substr(0, 12), "F10=Finished");
  std::ifstream png(file, std::ios::binary);
  std::string signature(8, '\0');
  png.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(s.output().find("\x1bPq"), std::string::npos);

  s.type("x");
  ASSERT_TRUE(s.wait_for_text_at(13, "   MODE 16 KEY 0078")) << s.screen_text();
  EXPECT_NE(s.row_text(2).find("DOUBLE BOX"), std::string::npos) << s.screen_text();
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
}  // namespace norbix::e2e
