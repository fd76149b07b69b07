#pragma once

#include <QString>
#include <memory>

// File and folder choosers through a replaceable service (see MessageBox.h).
namespace forms {

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title{};
    QString directory{};  // starting folder
    QString fileName{};   // proposed file name
    QString filter{};     // Qt filter text, e.g. "テキスト (*.txt);;すべて (*)"
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen path; the empty text when the user cancelled.
    virtual QString choose(const FileDialogRequest& request) = 0;
};

FileDialogService& fileDialogService();
std::shared_ptr<FileDialogService> setFileDialogService(std::shared_ptr<FileDialogService> service);

QString chooseFile(const FileDialogRequest& request);

}  // namespace forms
