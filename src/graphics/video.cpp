#include "graphics/video.h"

#include <array>

namespace norbix {
namespace {

// The modes a 16-colour adapter of the charts' era could set.  Modes 0 and
// 1 (40-column text) are left out: every screen is 80 columns wide.  8..12
// belonged to other machines' adapters and are not here either, so the
// mode override cannot ask for a picture nobody could show.
constexpr std::array<VideoMode, 10> kModes = {{
    {2, false, 640, 200, 16, false},  // text 80 x 25, black and white
    {3, false, 640, 200, 16, true},   // text 80 x 25, colour
    {4, true, 320, 200, 4, true},     // 320 x 200, 4 colours
    {5, true, 320, 200, 4, false},    // 320 x 200, 4 shades of grey
    {6, true, 640, 200, 2, false},    // 640 x 200, 2 colours
    {7, false, 640, 200, 2, false},   // text 80 x 25, monochrome adapter
    {13, true, 320, 200, 16, true},   // 320 x 200, 16 colours
    {14, true, 640, 200, 16, true},   // 640 x 200, 16 colours
    {15, true, 640, 350, 2, false},   // 640 x 350, monochrome
    {16, true, 640, 350, 16, true},   // 640 x 350, 16 colours
}};

}  // namespace

const VideoMode* find_video_mode(int number) {
  for (const VideoMode& m : kModes) {
    if (m.number == number) return &m;
  }
  return nullptr;
}

}  // namespace norbix
