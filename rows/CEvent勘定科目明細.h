#pragma once

#include <cstdint>

#include "rows/CEvent明細移動.h"

// The relay of the sub-account row: the four requests, with amount arguments accepted and unused,
// and the duplicate-code question, which the host answers inside its handler through
// CDRCTSetCol::Setコードの重複検証結果 (True: no other line has the code).
class CEvent勘定科目明細 : public CEvent明細移動 {
public:
    QString typeName() const override { return QStringLiteral("CEvent勘定科目明細"); }
    using CEvent明細移動::FireControlCange;
    void FireControlCange(const QString& ctlName, const QString& Kingaku, const QString& Zeigaku,
                          const QString& ZeiType);

    // Clears the answer slot, then asks the host.
    void Eventコードの重複検証(int32_t コード, int16_t 順番);

    vb::Event<int32_t&, int16_t&> コードの重複検証;
};
