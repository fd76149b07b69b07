#pragma once

#include <QGroupBox>

#include "runtime/forms/Control.h"

// The frame: Caption; holds other controls of the form.
namespace forms {

class Frame : public QGroupBox, public Control {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("Frame"); }
    bool isContainer() const override { return true; }

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Caption"); }
    // The style draws the frame; the caption is drawn with its em box a pixel below the frame's top,
    // where the Japanese faces put their glyphs, so that the taller line of their stand-in does not run
    // into the controls the design places just below the caption.
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms
