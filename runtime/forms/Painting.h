#pragma once

// Qt's painting set for a program that paints on one thread and opens and closes windows all day:
// - the Windows style, the look the screens were laid out in: it draws its frames and scroll bars
//   in opaque colours, where Fusion strokes a tall scroll bar with translucent lines that the raster
//   engine splits into fills handed to a helper thread and waited for, on every paint of the bar;
//   its title-bar icons are read from their files once, not on every paint of a window's title bar;
// - the large fills that remain stay on one helper thread instead of being spread over the cores:
//   waking the cores costs more than such a fill;
// - Qt's cache of painted pictures is kept small (kPaintedPicturesKb).
// The program's start runs it once the application object exists, and so do the screens' tests.
namespace forms {

void setUpPainting();

// Qt keeps pictures it paints (a style's parts, the command buttons' looks) under the palette of the
// widget, and every window the program opens gives its widgets palettes of their own: the pictures of
// a closed window are never found again. At Qt's 10 MB they pile up over the first few hundred
// windows opened, and each step the heap grows by (some 400 fresh pages) is paid for by the next
// window's first paint. The pictures that are found again, the command buttons' looks, take under
// 1 MB for the main menu's seven pages and a slip window together.
inline constexpr int kPaintedPicturesKb = 2048;

}  // namespace forms
