/*
 * Fills the repeater's registry with one factory per row type and hooks the dropping of kept
 * drawing rows to library-wide writes.
 */
#include "rows/Belmoro.h"

#include "rows/DR仕訳明細部門別.h"
#include "rows/DR仕訳検索明細.h"
#include "rows/DR勘定科目明細.h"
#include "rows/DR帳面入力.h"
#include "rows/DR帳面明細.h"
#include "rows/DR残高の登録明細.h"
#include "rows/DR税区分.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/repeater/DrawingRows.h"
#include "runtime/repeater/RowRegistry.h"

namespace {

template <class Row>
void add(const char16_t* name) {
    // The factory captures nothing and builds a new row at each call. The name must match the
    // host's text, as in "Belmoro.DR税区分".
    repeater::registerRow(QStringLiteral("Belmoro.") + QString::fromUtf16(name),
                          [](QWidget* parent) { return std::make_unique<Row>(parent); });
}

}  // namespace

void registerBelmoroRows() {
    add<DR勘定科目明細>(u"DR勘定科目明細");
    add<DR税区分>(u"DR税区分");
    add<DR仕訳検索明細>(u"DR仕訳検索明細");
    add<DR帳面明細>(u"DR帳面明細");
    add<DR残高の登録明細>(u"DR残高の登録明細");
    add<DR仕訳明細部門別>(u"DR仕訳明細部門別");
    add<DR帳面入力>(u"DR帳面入力");
    setRowValuesWritten(repeater::forgetDrawingRows);
}
