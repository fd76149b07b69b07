#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// The colour and print-setup dialogs through replaceable services (see MessageBox.h).
namespace forms {

class ColorDialogService {
public:
    virtual ~ColorDialogService() = default;
    // True when the user chose a colour, then held in `color` (0x00BBGGRR); on cancel it is unchanged.
    virtual bool choose(uint32_t& color) = 0;
};

ColorDialogService& colorDialogService();
std::shared_ptr<ColorDialogService> setColorDialogService(std::shared_ptr<ColorDialogService> service);
bool chooseColor(uint32_t& color);

// A printer and its paper (a paper code as the printer settings keep it: 9 A4, 8 A3, 13 B5 ...),
// orientation (1 portrait, 2 landscape) and bin code.
struct PrintSetup {
    QString printerName;
    int16_t paperSize = 9;
    int16_t orientation = 1;
    int16_t paperBin = 1;
};

class PrintSetupService {
public:
    virtual ~PrintSetupService() = default;
    // True when the user confirmed; `setup` then holds the choice. On cancel it is unchanged. Nothing
    // of the system's printers or their defaults changes either way.
    virtual bool choose(PrintSetup& setup) = 0;
};

PrintSetupService& printSetupService();
std::shared_ptr<PrintSetupService> setPrintSetupService(std::shared_ptr<PrintSetupService> service);
bool choosePrintSetup(PrintSetup& setup);

}  // namespace forms
