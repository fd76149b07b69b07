/*
 * Copies in a single loop: both recordsets are queried again, each source row becomes a new target
 * row, and values find their field by name. Between rows pending events run, and a click on the
 * window's button sets cancel_, which the loop tests at the end of each pass. The window exists
 * only while a copy runs, and the ways out of the copy after it opens go through closeWindow.
 */
#include "common/ui/CRstCopy.h"

#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/ui/frmキャンセル.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Math.h"

namespace {

// A value that is no object at all, such as a text or Empty, counts as nothing too.
bool holdsNothing(const vb::Variant& v) { return !v.isObject() || v.isNothing(); }

// An object of another type raises an error here, which the copy's catch turns into its error
// line.
std::shared_ptr<ado::Recordset> recordsetOf(const vb::Variant& v) {
    auto rst = v.objectAs<ado::Recordset>();
    if (!rst) throw vb::Error(vb::err::kNotSupported);
    return rst;
}

// The first target field with exactly the source field's name, or -1.
int targetIndex(const ado::Recordset& to, const QString& name) {
    // The comparison is case-sensitive, so a source field "Name" does not find a target field
    // "NAME".
    for (int i = 0; i < to.fields().count(); ++i)
        if (to.fields()[i].name() == name) return i;
    return -1;
}

}  // namespace

CRstCopy::~CRstCopy() { closeWindow(); }

void CRstCopy::openWindow() {
    // This class never deletes the window itself: closeWindow releases it through unload. The
    // QPointer turns null if the window is destroyed earlier, and the null checks on frmCancel_
    // rely on that.
    frmCancel_ = new frmキャンセル;
    frmCancel_->setDestroyOnUnload(true);
    // The click only sets a flag; the loop ends itself once the current row is stored, so no row
    // is cut off halfway.
    frmCancel_->キャンセルボタンクリック.connect([this] { cancel_ = true; });
    frmCancel_->setCaption(QStringLiteral("データ読込中"));
    frmCancel_->set非表示(非表示_);
    frmCancel_->showForm();
    frmCancel_->setLabel経過Caption(QStringLiteral("0%"));
}

void CRstCopy::closeWindow() {
    // Repeated calls do nothing, which a cancelled copy needs: it closes the window inside the
    // loop and calls this again after it.
    if (!frmCancel_) return;
    // A close that has to wait for the program to settle must not call back into this object.
    frmCancel_->キャンセルボタンクリック.disconnectAll();
    frmCancel_->hide();
    frmCancel_->unload();
    frmCancel_ = nullptr;
}

void CRstCopy::showProgress(int32_t copied, int32_t total) {
    // A source that cannot tell its size (RecordCount -1) shows no percentage instead of failing.
    const double fraction = total > 0 ? std::min(1.0, static_cast<double>(copied) / total) : 0.0;
    // The label takes a percentage but the bar takes the fraction: 1 of 3 rows gives "33%" and
    // about 0.333. The window is tested again because events have run since it was opened.
    if (frmCancel_) {
        frmCancel_->setLabel経過Caption(vb::CStr(vb::Round(fraction * 100)) + QStringLiteral("%"));
        frmCancel_->setProgressBar値(static_cast<float>(fraction));
    }
}

QString CRstCopy::sfCopyRstDataWithCancel(const vb::Variant& FromRst, const vb::Variant& ToRst,
                                          const vb::Variant& AutoFiels) {
    if (holdsNothing(FromRst)) return QStringLiteral("FromRst Is Nothing");
    if (holdsNothing(ToRst)) return QStringLiteral("ToRst Is Nothing");
    try {
        const auto from = recordsetOf(FromRst);
        const auto to = recordsetOf(ToRst);
        // Running both queries again makes the rows and the total reflect the data as it is now,
        // not as it was when the caller opened them.
        from->requery();
        to->requery();
        cancel_ = false;
        if (!非表示_) openWindow();
        from->moveFirst();
        if (!dfIsEmptyRst(ToRst)) to->moveFirst();
        if (to->recordCount() > 0) to->moveLast();
        const int32_t total = from->recordCount();
        int32_t copied = 0;
        while (!from->eof()) {
            ++copied;
            to->addNew();
            for (const auto& field : from->fields()) {
                // Excluded fields and fields without a counterpart are passed over alike; in the
                // new row they keep what addNew gave them.
                if (sfSearchInDims(AutoFiels, field->name()) == QLatin1String("True")) continue;
                const int target = targetIndex(*to, field->name());
                if (target < 0) continue;
                // A refused value ends the whole copy before update is called for this row; rows
                // updated earlier stay in the target.
                const QString written = sfEditField(ToRst, target, field->value());
                if (!written.isEmpty()) {
                    closeWindow();
                    return written;
                }
            }
            to->update();
            forms::doEvents();
            from->moveNext();
            // The row just added is normally the last, so this step reaches eof and moveLast
            // brings the target back to a real row.
            to->moveNext();
            if (to->eof()) to->moveLast();
            if (!非表示_) showProgress(copied, total);
            // Tested after the row is stored and counted: a click during row 5 leaves rows 1 to 5
            // in the target.
            if (cancel_) {
                closeWindow();
                break;
            }
        }
        // A complete copy leaves the target on its first row; a cancelled one leaves it where the
        // loop stopped.
        if (!cancel_) {
            to->moveNext();
            to->moveFirst();
        }
        closeWindow();
        forms::doEvents();
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        closeWindow();
        forms::doEvents();
        return dfSemCreate(QStringLiteral("sfCopyRecordsetData "), e.number(), e.description(), QString());
    }
}
