#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QMdiArea;
#include "client/shell/frmMain.h"

// The program's MDI parent window: every business screen is a child of its workspace. Its start-up
// opens the local settings database and the data source in use, brings the company file up to the
// program's layout and hands over to the main menu and the login; closing it saves the data-source
// row and the settings files, compacts the local database when the row asks for it, and keeps the
// window's placement.
class MDIMain_Kaimo : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIMain_Kaimo(QWidget* parent = nullptr);
    ~MDIMain_Kaimo() override;

    QMdiArea* workspace() const { return workspace_; }
    // The frame of the running program (nullptr before it is made).
    static MDIMain_Kaimo* instance();

    // The start-up, run again by the company choice once it has opened a company.
    void MDIForm_Load();
    // The part of the start-up that opens the data source held in gDataBase: the connection test,
    // the company file's layout and the main menu. The data-source dialog runs it when it closes.
    void openDataSource();
    void showDataSourceDialog();
    // The frame's own login (no operator list), leading to the company choice or the end.
    void openOwnLogin();

    frmMain* mainMenu() const { return menu_; }
    frmLogin* ownLogin() const { return login_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    bool prepareCompany();
    void leaveRefusedCompany();
    void ownLoginOut();
    bool workingScreenOpen() const;
    void shutDown();
    void compactLocalDatabase();
    void restorePlacement();
    void storePlacement() const;

    QMdiArea* workspace_;
    QPointer<frmMain> menu_;
    QPointer<frmLogin> login_;
    QTimer closeTimer_;
    bool shutDown_ = false;
};
