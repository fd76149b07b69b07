#pragma once

#include <QPointer>
#include <QString>

#include "common/ui/frmキャンセル.h"
#include "runtime/vb/Variant.h"

// Appends every row of one open recordset to another, field by field by name, while a progress
// window shows the percentage and offers キャンセル. After each row it lets pending events run, so
// the click can arrive; a cancelled copy stops after the current row, keeps the rows appended so
// far and still answers "" (Cancel then reads true).
class CRstCopy {
public:
    CRstCopy() = default;
    ~CRstCopy();
    CRstCopy(const CRstCopy&) = delete;
    CRstCopy& operator=(const CRstCopy&) = delete;

    // Run the next copies without a window (and so without a way to cancel them).
    void set非表示(bool hidden) { 非表示_ = hidden; }
    // True when the user cancelled the last copy.
    bool Cancel() const { return cancel_; }

    // FromRst and ToRst hold open recordsets (ToRst updatable); AutoFiels is an array of source
    // field names not to copy, or any other value to copy all. Results: "", "FromRst Is Nothing",
    // "ToRst Is Nothing", or the "sfCopyRecordsetData" line of the error met (a value the target
    // field refuses included).
    QString sfCopyRstDataWithCancel(const vb::Variant& FromRst, const vb::Variant& ToRst,
                                    const vb::Variant& AutoFiels);

    // The window of the copy running now; nullptr between copies.
    frmキャンセル* frmCancel() const { return frmCancel_; }

private:
    void openWindow();
    void closeWindow();
    void showProgress(int32_t copied, int32_t total);

    bool 非表示_ = false;
    bool cancel_ = false;
    QPointer<frmキャンセル> frmCancel_;
};
