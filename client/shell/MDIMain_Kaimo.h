#pragma once

#include <QMainWindow>

class QMdiArea;

// The program's MDI parent window: every business screen is a child of its workspace.
class MDIMain_Kaimo : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIMain_Kaimo(QWidget* parent = nullptr);

    QMdiArea* workspace() const { return m_workspace; }

private:
    void buildMenus();

    QMdiArea* m_workspace;
};
