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
    bool changed() const { return m_changed; }
    // Gives every selected control the caption; false when one of them failed.
    bool applyChanges();

    QLineEdit* txtCaption() const { return m_txtCaption; }
    QPushButton* applyButton() const { return m_apply; }

    // OK: applies a pending change first; the page stays open when that fails.
    void accept() override;

private:
    void selectionChanged();
    void setChanged(bool changed);
    void apply();

    QWidget* m_page;
    QLabel* m_label;
    QLineEdit* m_txtCaption;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_apply;
    std::vector<forms::Control*> m_selected;
    bool m_changed = false;
    bool m_filling = false;
};

}  // namespace hollin
