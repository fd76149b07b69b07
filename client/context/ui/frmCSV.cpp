#include "client/context/ui/frmCSV.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>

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

// Runs a handler of the viewer; a failure is shown and the viewer stays open.
template <class Body>
void shown(Body&& body) {
    try {
        body();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

}  // namespace

frmCSV::frmCSV(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmCSV"));
    setCaption(QStringLiteral("データ"));
    setMdiChild(true);
    build();
}

void frmCSV::build() {
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("RichTexBox1"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    placeTwips(m_text, 120, 240, 10995, 3555);
    m_frame = new forms::Frame(this);
    m_frame->setName(QStringLiteral("Frame1"));
    placeTwips(m_frame, 600, 3840, 10095, 855);
    const auto button = [this](const char16_t* name, const char16_t* caption, int left) {
        auto* b = new forms::CommandButton(m_frame);
        b->setName(QString::fromUtf16(name));
        b->setText(QString::fromUtf16(caption));
        placeTwips(b, left, 240, 1200, 400);
        return b;
    };
    m_cmdFind = button(u"cmdFind", u"検索", 120);
    m_find = new forms::TextBox(m_frame);
    m_find->setName(QStringLiteral("txtFind"));
    placeTwips(m_find, 1440, 240, 4575, 285);
    m_cmdAllCopy = button(u"cmdAllCopy", u"全てコピー", 6120);
    m_cmdCopy = button(u"cmdCopy", u"コピー", 7440);
    m_cmdSave = button(u"cmdSaveFile", u"ファイルへ", 8760);
    m_cmdFind->setEnabled(false);
    m_cmdCopy->setEnabled(false);

    connect(m_text, &QPlainTextEdit::selectionChanged, this,
            [this] { m_cmdCopy->setEnabled(m_text->textCursor().hasSelection()); });
    m_find->Change.connect([this] {
        m_searching = false;
        m_cmdFind->setEnabled(!m_find->text().isEmpty());
    });
    m_cmdFind->Click.connect([this] { shown([this] { find(); }); });
    m_cmdAllCopy->Click.connect([this] { shown([this] { copy(m_text->toPlainText()); }); });
    m_cmdCopy->Click.connect([this] {
        shown([this] {
            copy(m_text->textCursor().selectedText().replace(QChar::ParagraphSeparator, QChar('\n')));
        });
    });
    m_cmdSave->Click.connect([this] { shown([this] { saveToFile(); }); });
}

void frmCSV::setCsvFileName(const QString& path) {
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        throw vb::Error(53, QStringLiteral("ファイルが見つかりません。") + path);
    auto copy = std::make_unique<QTemporaryFile>();
    if (!copy->open() || copy->write(source.readAll()) < 0 || !copy->flush())
        throw vb::Error(75, QStringLiteral("一時ファイルを作成できません。"));
    source.close();
    source.remove();
    m_file = std::move(copy);
}

QString frmCSV::shownFile() const { return m_file ? m_file->fileName() : QString(); }

void frmCSV::formLoad() {
    resize(forms::twipsToPixels(kWidth), forms::twipsToPixels(kHeight));
    setFixedSize(size());
    m_find->setText(QString());
    raise();
}

void frmCSV::formActivate() {
    shown([this] { reload(); });
}

void frmCSV::reload() {
    QFile file(shownFile());
    if (!m_file || !file.open(QIODevice::ReadOnly))
        throw vb::Error(53, QStringLiteral("ファイルが見つかりません。"));
    m_text->setPlainText(
        vb::decodeCp932(file.readAll()).text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmCSV::find() {
    forms::setMousePointer(forms::pointer::Hourglass);
    m_text->setFocus();
    const QString wanted = m_find->text();
    if (!m_searching) {
        m_position = 1;
        m_searching = true;
    }
    if (m_position == 0) m_position = 1;
    const QTextCursor cursor = m_text->textCursor();
    const qsizetype selectionStart = cursor.selectionStart();
    if (m_position < selectionStart) m_position = selectionStart;
    const qsizetype found = m_text->toPlainText().indexOf(wanted, m_position - 1);
    if (found >= 0) {
        QTextCursor select(m_text->document());
        select.setPosition(static_cast<int>(found));
        select.setPosition(static_cast<int>(found + wanted.size()), QTextCursor::KeepAnchor);
        m_text->setTextCursor(select);
        m_position = found + 1 + wanted.size();
    } else {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(QStringLiteral("検索文字列が見つかりません。"), forms::mb::OKOnly);
        m_searching = false;
        m_position = 1;
    }
    forms::setMousePointer(forms::pointer::Default);
}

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
    const vb::Cp932Encoded encoded = vb::encodeCp932(m_text->toPlainText());
    if (!encoded.ok())
        throw vb::Error(5, QStringLiteral("Shift-JISにない文字が含まれているため保存できません。"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(encoded.bytes) != encoded.bytes.size())
        throw vb::Error(75, QStringLiteral("ファイルに書き込めません。") + path);
}

void frmCSV::formUnload(int16_t& cancel) { m_file.reset(); }

QString sfBrowseForFolder() {
    forms::FileDialogRequest request;
    request.kind = forms::FileDialogRequest::Kind::Folder;
    request.title = QStringLiteral("Choose a folder");
    return forms::chooseFile(request);
}
