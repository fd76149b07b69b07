/*
 * Passes each file or folder request to one process-wide, replaceable service, which shows Qt's
 * static dialogs until another is installed.
 */
#include "runtime/forms/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

#include "runtime/forms/Yield.h"

namespace forms {

namespace {

class QtFileDialogs : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override {
        YieldScope yielding;
        // QDir::filePath joins the two, so "/data" and "a.txt" give "/data/a.txt"; an absolute
        // file name overrides the directory.
        const QString start = request.fileName.isEmpty() ? request.directory
                                                         : QDir(request.directory).filePath(request.fileName);
        switch (request.kind) {
            case FileDialogRequest::Kind::Open:
                return QFileDialog::getOpenFileName(nullptr, request.title, start, request.filter);
            case FileDialogRequest::Kind::Save:
                return QFileDialog::getSaveFileName(nullptr, request.title, start, request.filter);
            case FileDialogRequest::Kind::Folder:
                return QFileDialog::getExistingDirectory(nullptr, request.title, request.directory);
        }
        return {};
    }
};

// Returned by reference so that setFileDialogService can replace the pointer itself; created at
// first use.
std::shared_ptr<FileDialogService>& installed() {
    static std::shared_ptr<FileDialogService> service = std::make_shared<QtFileDialogs>();
    return service;
}

}  // namespace

// The reference owns nothing: it is valid only while something still holds that service.
FileDialogService& fileDialogService() { return *installed(); }

std::shared_ptr<FileDialogService> setFileDialogService(std::shared_ptr<FileDialogService> service) {
    // Copied before the replacement, so the old service survives for the caller to reinstall.
    auto previous = installed();
    installed() = service ? std::move(service) : std::make_shared<QtFileDialogs>();
    return previous;
}

QString chooseFile(const FileDialogRequest& request) { return fileDialogService().choose(request); }

}  // namespace forms
