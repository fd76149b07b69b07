/*
 * Hands the sub-account row's moves to the base relay and puts its duplicate-code question to the
 * host.
 */
#include "rows/CEvent勘定科目明細.h"

#include "rows/settings/MDRCTKaimo定数.h"

void CEvent勘定科目明細::FireControlCange(const QString& ctlName, const QString&, const QString&,
                                          const QString&) {
    // Picks the base's one-argument overload, visible through the using-declaration.
    FireControlCange(ctlName);
}

void CEvent勘定科目明細::Eventコードの重複検証(int32_t コード, int16_t 順番) {
    // Without this reset an unanswered question would show the previous result; now it reads as
    // "not unique".
    gDRコードの重複検証結果 = false;
    コードの重複検証.raise(コード, 順番);
}
