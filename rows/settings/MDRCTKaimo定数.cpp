#include "rows/settings/MDRCTKaimo定数.h"

thread_local vb::CollectionPtr gDRCol税区分;
thread_local vb::CollectionPtr gDRCol部門;
thread_local vb::CollectionPtr gDRCol主科目;
thread_local vb::CollectionPtr gDRCol副科目;
thread_local vb::CollectionPtr gDRCol摘要;
thread_local vb::CollectionPtr gDRCol摘要選択;
thread_local vb::CollectionPtr gDRCol税率;
thread_local bool gDR部門設定 = false;
thread_local bool gDR免税 = false;
thread_local bool gDRNotTrap消費税計算 = false;
thread_local vb::Currency gDR帳面入力繰越残高;
thread_local vb::Currency gDR帳面入力残高;
thread_local vb::Variant gDR帳面入力部門の順番;
thread_local vb::Variant gDR帳面入力主科目の順番;
thread_local vb::Variant gDR帳面入力副科目のコード;
thread_local QString gDR帳面入力貸借区分;
thread_local vb::Variant gDR帳面入力開始日 = vb::Variant::date(0.0);
thread_local bool gDR帳面入力AddNew = false;
thread_local int16_t gDR帳面入力暦 = 0;
thread_local bool gDRコードの重複検証結果 = false;
thread_local bool gDRドル表示 = false;
thread_local bool gDR多桁モード = false;

QString dfNumOnly(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') digits += c;
    }
    return digits;
}
