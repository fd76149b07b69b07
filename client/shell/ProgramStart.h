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
