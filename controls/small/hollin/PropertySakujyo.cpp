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
      m_page(new QWidget(this)),
      m_label(new QLabel(QStringLiteral("キャプション"), m_page)),
      m_txtCaption(new QLineEdit(m_page)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("キャンセル"), this)),
      m_apply(new QPushButton(QStringLiteral("適用(&A)"), this)) {
    setWindowTitle(QStringLiteral("PropertyPage1"));
    m_page->setFixedSize(forms::twipsToPixels(4800), forms::twipsToPixels(3600));
    m_label->setGeometry(pixels(240, 360, 975, 255));
    m_label->resize(std::max(m_label->width(), m_label->sizeHint().width()), m_label->height());
    m_txtCaption->setObjectName(QStringLiteral("txtCaption"));
    m_txtCaption->setGeometry(pixels(240, 600, 4335, 375));

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(m_ok);
    commands->addWidget(m_cancel);
    commands->addWidget(m_apply);
    auto* frame = new QVBoxLayout(this);
    frame->addWidget(m_page);
    frame->addLayout(commands);
    setTabOrder(m_txtCaption, m_ok);

    m_ok->setDefault(true);
    m_apply->setEnabled(false);
    connect(m_txtCaption, &QLineEdit::textChanged, this, [this] {
        if (!m_filling) setChanged(true);
    });
    connect(m_ok, &QPushButton::clicked, this, &PropertySakujyo::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &PropertySakujyo::apply);
}

void PropertySakujyo::setSelectedControls(std::vector<forms::Control*> controls) {
    m_selected = std::move(controls);
    selectionChanged();
}

void PropertySakujyo::selectionChanged() {
    m_filling = true;
    try {
        m_txtCaption->setText(m_selected.empty() ? QString()
                                                 : vb::CStr(m_selected.front()->getMember("Caption")));
    } catch (...) {
        forms::msgBox(vb::currentError().description());
    }
    m_filling = false;
    setChanged(false);
}

void PropertySakujyo::setChanged(bool changed) {
    m_changed = changed;
    m_apply->setEnabled(changed);
}

bool PropertySakujyo::applyChanges() {
    try {
        for (forms::Control* control : m_selected) control->setMember("Caption", m_txtCaption->text());
    } catch (...) {
        forms::msgBox(vb::currentError().description());
        return false;
    }
    setChanged(false);
    return true;
}

void PropertySakujyo::apply() { applyChanges(); }

void PropertySakujyo::accept() {
    if (m_changed && !applyChanges()) return;
    QDialog::accept();
}

}  // namespace hollin
