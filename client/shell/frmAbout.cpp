/*
 * Builds and shows the version box, laid out in twips. The labels take their names and version
 * from program_version, and both the OK button and the keys handled in keyPressEvent end in
 * unload(). showAbout() is the entry point and leaves the form to free itself.
 */
#include "client/shell/frmAbout.h"

#include <QKeyEvent>
#include <QPushButton>

#include "client/context/ui/TwipsLayout.h"
#include "client/shell/ProgramVersion.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"

namespace {

forms::Label* label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new forms::Label(parent);
    l->setText(text);
    l->setWordWrap(true);
    placeTwips(l, left, top, width, height);
    return l;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmAbout"));
    setCaption(program_version::kProductName + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    setMdiChild(true);
    QFont titleFont = font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    label(this, program_version::kProductName, 1050, 240, 3885, 480)->setFont(titleFont);
    version_ = label(this, program_version::versionText(), 1050, 780, 3885, 225);
    label(this, program_version::kCompanyName + QStringLiteral("  2026年"), 1050, 1125, 3885, 1170);
    label(this, QStringLiteral("このプログラムの無断での複製・配布を禁じます。"), 255, 2625, 3870, 825);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    placeTwips(ok_, 4245, 2625, 1380, 345);
    connect(ok_, &QPushButton::clicked, this, [this] { unload(); });
    systemInfo_ = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    placeTwips(systemInfo_, 4260, 3075, 1380, 345);
    connect(systemInfo_, &QPushButton::clicked, this,
            [] { forms::msgBox(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません")); });
    // The controls reach 4260 + 1380 = 5640 twips across (the lower button) and 2625 + 825 = 3450
    // down (the notice), so this minimum keeps them all in view.
    setMinimumSize(forms::twipsToPixels(QRectF(0, 0, 5730, 3555)).size());
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Esc and both Enter keys, main and keypad, end here and are not passed on to the base form.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        unload();
        return;
    }
    forms::Form::keyPressEvent(event);
}

void showAbout() {
    auto* box = new frmAbout;
    // Nothing keeps the pointer, so the form has to delete itself when it closes.
    box->setDestroyOnUnload(true);
    box->showForm();
}
