/*
 * Shows Qt's colour and print dialogs behind two replaceable service objects. chooseColor and
 * choosePrintSetup forward to the service currently held in a static shared pointer, one per
 * service type, which starts out as the Qt implementation on first use. Installing a service
 * returns the one it displaced, so that a caller can put it back later, and installing null brings
 * back the Qt one.
 */
#include "runtime/forms/CommonDialogs.h"

#include <QColorDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "runtime/forms/OleColor.h"
#include "runtime/forms/Yield.h"

namespace forms {

namespace {

class QtColorDialog : public ColorDialogService {
public:
    bool choose(uint32_t& color) override {
        YieldScope yielding;
        // On cancel getColor answers an invalid colour, which the next test turns into false with
        // `color` untouched.
        const QColor chosen = QColorDialog::getColor(oleToQColor(color), nullptr, QString());
        if (!chosen.isValid()) return false;
        color = qColorToOle(chosen);
        return true;
    }
};

// The printer dialog works on a printer object of its own: the system's default printer and the
// printers' own defaults stay as they are.
class QtPrintSetup : public PrintSetupService {
public:
    bool choose(PrintSetup& setup) override {
        YieldScope yielding;
        QPrinter printer;
        if (!setup.printerName.isEmpty()) printer.setPrinterName(setup.printerName);
        // A code Qt does not know maps to Custom; the printer then keeps its own page size.
        const QPageSize::PageSizeId paper = QPageSize::id(setup.paperSize);
        if (paper != QPageSize::Custom) printer.setPageSize(QPageSize(paper));
        printer.setPageOrientation(setup.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted) return false;
        setup.printerName = printer.printerName();
        // A size without a Windows code gives 0 here, and the caller's earlier paperSize stays.
        const int code = printer.pageLayout().pageSize().windowsId();
        if (code > 0) setup.paperSize = static_cast<int16_t>(code);
        setup.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        return true;
    }
};

template <class Service, class Default>
std::shared_ptr<Service>& installed() {
    static std::shared_ptr<Service> service = std::make_shared<Default>();
    return service;
}

template <class Service, class Default>
std::shared_ptr<Service> install(std::shared_ptr<Service> service) {
    // A copy, not a reference: a reference would already name the new service when it is returned.
    auto previous = installed<Service, Default>();
    installed<Service, Default>() = service ? std::move(service) : std::make_shared<Default>();
    return previous;
}

}  // namespace

ColorDialogService& colorDialogService() { return *installed<ColorDialogService, QtColorDialog>(); }

std::shared_ptr<ColorDialogService> setColorDialogService(std::shared_ptr<ColorDialogService> service) {
    return install<ColorDialogService, QtColorDialog>(std::move(service));
}

bool chooseColor(uint32_t& color) { return colorDialogService().choose(color); }

PrintSetupService& printSetupService() { return *installed<PrintSetupService, QtPrintSetup>(); }

std::shared_ptr<PrintSetupService> setPrintSetupService(std::shared_ptr<PrintSetupService> service) {
    return install<PrintSetupService, QtPrintSetup>(std::move(service));
}

bool choosePrintSetup(PrintSetup& setup) { return printSetupService().choose(setup); }

}  // namespace forms
