#pragma once

#include <memory>

class MDIMain_Kaimo;
class SingleInstance;

// The program's start as main() runs it, before the event loop: the application's names, Qt's own
// texts in Japanese, the one running copy, Qt's painting set up, the services every screen uses and
// the program folder's shipped files, then the splash, which hands over to the frame. Letting it go
// closes the data files.
class ProgramStart {
public:
    ProgramStart();
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // False, with nothing touched, when another copy of the program runs.
    bool start();
    // The frame, once start() has made it.
    MDIMain_Kaimo* frame() const { return frame_.get(); }

private:
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<MDIMain_Kaimo> frame_;
};

// Installs Qt's own Japanese texts (standard buttons, the printer and file dialogs) into the
// application; false when they are not installed on this machine.
bool installQtJapanese();

// Qt's painting set for a program that paints on one thread and opens and closes windows all day:
// - large fills stay on one helper thread instead of being spread over the cores: its fills (a scroll
//   bar's lines, a gradient) are small enough that waking the cores costs more than the fill;
// - Qt's cache of painted pictures is kept small (kPaintedPicturesKb).
void setUpPainting();

// The style keeps the pictures it paints (a combo box's face, a scroll bar) under the palette of the
// widget, and every window the program opens gives its widgets palettes of their own: the pictures of
// a closed window are never found again. At Qt's 10 MB they pile up over the first few hundred
// windows opened, and each step the heap grows by (some 400 fresh pages) is paid for by the next
// window's first paint. The pictures that are found again, the command buttons' looks, take under
// 1 MB for the main menu's seven pages and a slip window together.
inline constexpr int kPaintedPicturesKb = 2048;
