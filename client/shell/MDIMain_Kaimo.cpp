#include "client/shell/MDIMain_Kaimo.h"

#include <QMdiArea>
#include <QMenuBar>

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr int kStartHeightTwips = 11000;
constexpr int kStartWidthTwips = 16725;
}  // namespace

MDIMain_Kaimo::MDIMain_Kaimo(QWidget* parent) : QMainWindow(parent), m_workspace(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("カイモ"));
    setCentralWidget(m_workspace);
    resize(kStartWidthTwips / kTwipsPerPixel, kStartHeightTwips / kTwipsPerPixel);
    buildMenus();
}

void MDIMain_Kaimo::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル"));
    QAction* quit = file->addAction(QStringLiteral("終了"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    menuBar()->addMenu(QStringLiteral("ヘルプ"));
}
