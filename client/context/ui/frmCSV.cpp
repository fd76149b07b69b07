/*
 * Shows a text file in a read-and-search window and passes its text on to the clipboard or to
 * another file. setCsvFileName() moves the file into a temporary copy, and every activation of the
 * window loads that copy into the text box, so the file must be given before the window is first
 * activated. The button handlers run inside shown(), which turns a vb::Error into a message box.
 * Searches continue from position_ while searching_ is true. Closing the window drops the
 * temporary copy.
 */
#include "client/context/ui/frmCSV.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "client/context/ui/ShownFailures.h"
#include "client/context/ui/TwipsLayout.h"
#include "runtime/forms/Clipboard.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Cp932.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kWidth = 11490;
constexpr int kHeight = 5145;

}  // namespace

frmCSV::frmCSV(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmCSV"));
    setCaption(QStringLiteral("データ"));
    setMdiChild(true);
    build();
}

void frmCSV::build() {
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("RichTexBox1"));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    placeTwips(text_, 120, 240, 10995, 3555);
    frame_ = new forms::Frame(this);
    frame_->setName(QStringLiteral("Frame1"));
    placeTwips(frame_, 600, 3840, 10095, 855);
    // The four buttons share one row and size inside the frame, so only the left edge differs.
    const auto button = [this](const char16_t* name, const char16_t* caption, int left) {
        auto* b = new forms::CommandButton(frame_);
        b->setName(QString::fromUtf16(name));
        b->setText(QString::fromUtf16(caption));
        placeTwips(b, left, 240, 1200, 400);
        return b;
    };
    cmdFind_ = button(u"cmdFind", u"検索", 120);
    find_ = new forms::TextBox(frame_);
    find_->setName(QStringLiteral("txtFind"));
    placeTwips(find_, 1440, 240, 4575, 285);
    cmdAllCopy_ = button(u"cmdAllCopy", u"全てコピー", 6120);
    cmdCopy_ = button(u"cmdCopy", u"コピー", 7440);
    cmdSave_ = button(u"cmdSaveFile", u"ファイルへ", 8760);
    cmdFind_->setEnabled(false);
    cmdCopy_->setEnabled(false);

    connect(text_, &QPlainTextEdit::selectionChanged, this,
            [this] { cmdCopy_->setEnabled(text_->textCursor().hasSelection()); });
    // An edited search text ends the running search, so that the next find() sets position_
    // afresh. The button is enabled only with text to look for.
    find_->Change.connect([this] {
        searching_ = false;
        cmdFind_->setEnabled(!find_->text().isEmpty());
    });
    cmdFind_->Click.connect([this] { shown([this] { find(); }); });
    cmdAllCopy_->Click.connect([this] { shown([this] { copy(text_->toPlainText()); }); });
    // Qt gives the line breaks of a selection as paragraph separators (U+2029); they become
    // newlines here, as toPlainText() already gives them for the whole text.
    cmdCopy_->Click.connect([this] {
        shown([this] {
            copy(text_->textCursor().selectedText().replace(QChar::ParagraphSeparator, QChar('\n')));
        });
    });
    cmdSave_->Click.connect([this] { shown([this] { saveToFile(); }); });
}

// Throws when the source cannot be opened or the copy cannot be written. The source is removed
// only after the copy has been flushed, and file_ is replaced last, so a failure leaves both the
// source and the file shown before in place.
void frmCSV::setCsvFileName(const QString& path) {
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        throw vb::Error(vb::err::kFileNotFound, QStringLiteral("ファイルが見つかりません。") + path);
    auto copy = std::make_unique<QTemporaryFile>();
    if (!copy->open() || copy->write(source.readAll()) < 0 || !copy->flush())
        throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("一時ファイルを作成できません。"));
    source.close();
    source.remove();
    file_ = std::move(copy);
}

QString frmCSV::shownFile() const { return file_ ? file_->fileName() : QString(); }

void frmCSV::formLoad() {
    resize(forms::twipsToPixels(kWidth), forms::twipsToPixels(kHeight));
    setFixedSize(size());
    find_->setText(QString());
    raise();
}

// Runs at each activation, so the text box is filled from the temporary copy again each time.
void frmCSV::formActivate() {
    shown([this] { reload(); });
}

void frmCSV::reload() {
    QFile file(shownFile());
    if (!file_ || !file.open(QIODevice::ReadOnly))
        throw vb::Error(vb::err::kFileNotFound, QStringLiteral("ファイルが見つかりません。"));
    // With each line break as one character, an offset in toPlainText() is also a position in the
    // document, which find() relies on.
    text_->setPlainText(
        vb::decodeCp932(file.readAll()).text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Selects the next match, case-sensitively. In "xxabab" a search for "ab" starts at position_ 1
// and finds offset 2, which makes position_ 2 + 1 + 2 = 5; the next call looks from offset 4 and
// finds the second "ab".
void frmCSV::find() {
    forms::setMousePointer(forms::pointer::Hourglass);
    text_->setFocus();
    const QString wanted = find_->text();
    if (!searching_) {
        position_ = 1;
        searching_ = true;
    }
    if (position_ == 0) position_ = 1;
    const QTextCursor cursor = text_->textCursor();
    const qsizetype selectionStart = cursor.selectionStart();
    // A caret or selection further down moves the search forward to it, never back.
    if (position_ < selectionStart) position_ = selectionStart;
    const qsizetype found = text_->toPlainText().indexOf(wanted, position_ - 1);
    if (found >= 0) {
        QTextCursor select(text_->document());
        select.setPosition(static_cast<int>(found));
        select.setPosition(static_cast<int>(found + wanted.size()), QTextCursor::KeepAnchor);
        text_->setTextCursor(select);
        position_ = found + 1 + wanted.size();
    } else {
        // The pointer is reset before the message box opens, as the box waits for the operator.
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(QStringLiteral("検索文字列が見つかりません。"), forms::mb::OKOnly);
        searching_ = false;
        position_ = 1;
    }
    forms::setMousePointer(forms::pointer::Default);
}

// Closes the viewer as well, which also gives up the temporary copy.
void frmCSV::copy(const QString& text) {
    forms::clipboard().clear();
    forms::clipboard().setText(text);
    unload();
}

void frmCSV::saveToFile() {
    forms::FileDialogRequest request;
    request.kind = forms::FileDialogRequest::Kind::Save;
    request.filter = QStringLiteral("テキスト　ファイル (*.txt)");
    const QString path = forms::chooseFile(request);
    if (path.isEmpty()) return;  // cancelled: nothing is written
    // The text is encoded before the chosen file is opened: opening truncates it, so text that
    // does not fit Shift-JIS must fail while the old content is still there.
    const vb::Cp932Encoded encoded = vb::encodeCp932(text_->toPlainText());
    if (!encoded.ok())
        throw vb::Error(5, QStringLiteral("Shift-JISにない文字が含まれているため保存できません。"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(encoded.bytes) != encoded.bytes.size())
        throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("ファイルに書き込めません。") + path);
}

// Destroying the QTemporaryFile deletes the copy from the disk.
void frmCSV::formUnload(int16_t& cancel) { file_.reset(); }

QString sfBrowseForFolder() {
    forms::FileDialogRequest request;
    request.kind = forms::FileDialogRequest::Kind::Folder;
    request.title = QStringLiteral("Choose a folder");
    return forms::chooseFile(request);
}
