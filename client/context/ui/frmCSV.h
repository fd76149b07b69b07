#pragma once

#include <QTemporaryFile>
#include <memory>

#include "runtime/forms/Form.h"

class QPlainTextEdit;

namespace forms {
class CommandButton;
class Frame;
class TextBox;
}  // namespace forms

// The text-result viewer: shows a tab-separated file a result screen has just written, finds text in
// it, copies all or the selection to the clipboard (closing the viewer) or saves it under a name the
// operator chooses. The viewer takes the file over as a temporary file of its own, so that a second
// result written under the same name never touches it, and removes it when it closes.
class frmCSV : public forms::Form {
public:
    explicit frmCSV(QWidget* parent = nullptr);

    // The file to show; set before the viewer is shown. Its text is read as Shift-JIS.
    void setCsvFileName(const QString& path);
    // Where the viewer keeps the text it shows ("" before a file was given).
    QString shownFile() const;

    QPlainTextEdit* textBox() const { return text_; }
    forms::TextBox* txtFind() const { return find_; }
    forms::CommandButton* cmdFind() const { return cmdFind_; }
    forms::CommandButton* cmdAllCopy() const { return cmdAllCopy_; }
    forms::CommandButton* cmdCopy() const { return cmdCopy_; }
    forms::CommandButton* cmdSaveFile() const { return cmdSave_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void reload();
    void find();
    void copy(const QString& text);
    void saveToFile();

    QPlainTextEdit* text_ = nullptr;
    forms::Frame* frame_ = nullptr;
    forms::CommandButton* cmdFind_ = nullptr;
    forms::TextBox* find_ = nullptr;
    forms::CommandButton* cmdAllCopy_ = nullptr;
    forms::CommandButton* cmdCopy_ = nullptr;
    forms::CommandButton* cmdSave_ = nullptr;
    std::unique_ptr<QTemporaryFile> file_;
    bool searching_ = false;
    qsizetype position_ = 0;  // 1-based; 0 when unset
};

// The system's folder chooser titled "Choose a folder": the chosen folder, or "" when cancelled.
QString sfBrowseForFolder();
