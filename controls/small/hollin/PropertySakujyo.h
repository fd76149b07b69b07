#pragma once

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class Control;
}

namespace hollin {

// The property page of the deleted-slip mark, in the frame of its OK, Cancel and Apply commands: it
// edits the Caption of the marks selected in the designer, reaching it by name on each of them. The
// page takes the caption of the first selected control; editing the text marks the page changed and
// makes Apply available; applying gives every selected control the text, in selection order. An
// error while applying is shown by the frame, and the page stays changed.
class PropertySakujyo : public QDialog {
    Q_OBJECT
public:
    explicit PropertySakujyo(QWidget* parent = nullptr);

    // The controls selected in the designer, in selection order.
    void setSelectedControls(std::vector<forms::Control*> controls);
    bool changed() const { return changed_; }
    // Gives every selected control the caption; false when one of them failed.
    bool applyChanges();

    QLineEdit* txtCaption() const { return txtCaption_; }
    QPushButton* applyButton() const { return apply_; }

    // OK: applies a pending change first; the page stays open when that fails.
    void accept() override;

private:
    void selectionChanged();
    void setChanged(bool changed);
    void apply();

    QWidget* page_;
    QLabel* label_;
    QLineEdit* txtCaption_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
    std::vector<forms::Control*> selected_;
    bool changed_ = false;
    bool filling_ = false;
};

}  // namespace hollin
