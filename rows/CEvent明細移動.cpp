/*
 * Turns a request word into one of four move events. The comparison is exact, so "movenext" raises
 * nothing. The tax-category relay drops its amounts and ends in the same comparison.
 */
#include "rows/CEvent明細移動.h"

void CEvent明細移動::FireControlCange(const QString& ctlName) {
    if (ctlName == u"MovePrevious") {
        明細MovePrevious.raise();
    } else if (ctlName == u"MoveNext") {
        明細MoveNext.raise();
    } else if (ctlName == u"上に行移動") {
        明細上に行移動.raise();
    } else if (ctlName == u"下に行移動") {
        明細下に行移動.raise();
    }
}

void CEvent税区分明細::FireControlCange(const QString& ctlName, const QString&, const QString&,
                                        const QString&) {
    FireControlCange(ctlName);
}
