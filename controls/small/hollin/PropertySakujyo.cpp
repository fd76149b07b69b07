/*
 * A dialog that edits the caption of one or more selected controls through their by-name members.
 * Selecting fills the text box from the first control, typing marks the page changed, and Apply or
 * OK writes the text to the whole selection. Cancel closes without writing, but does not undo what
 * Apply already wrote.
 */
#include "controls/small/hollin/PropertySakujyo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/forms/Control.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace hollin {

namespace {

QRect pixels(int left, int top, int width, int height) {
    return forms::twipsToPixels(QRectF(left, top, width, height));
}

}  // namespace

PropertySakujyo::PropertySakujyo(QWidget* parent)
    : QDialog(parent),
      page_(new QWidget(this)),
      label_(new QLabel(QStringLiteral("キャプション"), page_)),
      txtCaption_(new QLineEdit(page_)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("キャンセル"), this)),
      apply_(new QPushButton(QStringLiteral("適用(&A)"), this)) {
    setWindowTitle(QStringLiteral("PropertyPage1"));
    page_->setFixedSize(forms::twipsToPixels(4800), forms::twipsToPixels(3600));
    label_->setGeometry(pixels(240, 360, 975, 255));
    // Widens the label when its text needs more room than the designed 975 twips in the font in
    // use; it never gets narrower.
    label_->resize(std::max(label_->width(), label_->sizeHint().width()), label_->height());
    txtCaption_->setObjectName(QStringLiteral("txtCaption"));
    txtCaption_->setGeometry(pixels(240, 600, 4335, 375));

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(ok_);
    commands->addWidget(cancel_);
    commands->addWidget(apply_);
    auto* frame = new QVBoxLayout(this);
    frame->addWidget(page_);
    frame->addLayout(commands);
    setTabOrder(txtCaption_, ok_);

    ok_->setDefault(true);
    apply_->setEnabled(false);
    connect(txtCaption_, &QLineEdit::textChanged, this, [this] {
        if (!filling_) setChanged(true);
    });
    connect(ok_, &QPushButton::clicked, this, &PropertySakujyo::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &PropertySakujyo::apply);
}

// The pointers are kept and used again on every apply, so the controls must outlive their
// selection here.
void PropertySakujyo::setSelectedControls(std::vector<forms::Control*> controls) {
    selected_ = std::move(controls);
    selectionChanged();
}

void PropertySakujyo::selectionChanged() {
    // setText emits textChanged before it returns; the flag keeps that from counting as the user's
    // edit. The catch below swallows a failed read, so the flag is cleared on that path too.
    filling_ = true;
    try {
        txtCaption_->setText(selected_.empty() ? QString()
                                               : vb::CStr(selected_.front()->getMember("Caption")));
    } catch (...) {
        forms::msgBox(vb::currentError().description());
    }
    filling_ = false;
    setChanged(false);
}

void PropertySakujyo::setChanged(bool changed) {
    changed_ = changed;
    apply_->setEnabled(changed);
}

bool PropertySakujyo::applyChanges() {
    try {
        // Stops at the first control that throws: if the second of three fails, the first has the
        // new caption, the third keeps its old one, and the page stays marked as changed.
        for (forms::Control* control : selected_) control->setMember("Caption", txtCaption_->text());
    } catch (...) {
        forms::msgBox(vb::currentError().description());
        return false;
    }
    setChanged(false);
    return true;
}

void PropertySakujyo::apply() { applyChanges(); }

void PropertySakujyo::accept() {
    // An untouched page writes nothing, so OK does not spread the first control's caption over a
    // selection with differing captions. A failed write leaves the dialog open.
    if (changed_ && !applyChanges()) return;
    QDialog::accept();
}

}  // namespace hollin
