#pragma once

#include <QImage>
#include <QString>

#include "runtime/report/Page.h"
#include "runtime/report/PageView.h"
#include "tests/support/widgets/Screenshot.h"

// A laid-out page drawn as the preview draws it, at twice its first zoom, and written beside the test
// program (screenshots/<name>.png) to be looked at.
inline QImage savePagePicture(const report::Document& document, int page, const QString& name) {
    const report::Page shown = document.pages[size_t(page)];
    report::PageView view;
    view.setZoom(200);
    view.setPage(&shown, document.paperTwips);
    return screenshot::save(view, name);
}
