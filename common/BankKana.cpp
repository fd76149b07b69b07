/*
 * Turns names into the characters of bank transfer records and finds those that do not fit.
 * dfToBankKana does the width conversion first and then replaces single characters in place;
 * dfFirstNonBankKana converts nothing, so it is meant for text already converted.
 */
#include "common/BankKana.h"

#include "schema/KanaWidth.h"

namespace {

// Large forms of the half-width small kana ｧ-ｫ, ｬ-ｮ and ｯ.
char16_t largeKana(char16_t c) {
    switch (c) {
        case u'ｧ':
            return u'ｱ';
        case u'ｨ':
            return u'ｲ';
        case u'ｩ':
            return u'ｳ';
        case u'ｪ':
            return u'ｴ';
        case u'ｫ':
            return u'ｵ';
        case u'ｬ':
            return u'ﾔ';
        case u'ｭ':
            return u'ﾕ';
        case u'ｮ':
            return u'ﾖ';
        case u'ｯ':
            return u'ﾂ';
        default:
            return c;
    }
}

bool isBankKana(char16_t c) {
    if (c >= u'0' && c <= u'9') return true;
    if (c >= u'A' && c <= u'Z') return true;
    // In Unicode ｦ, the small kana and ｰ come before ｱ, so this range leaves them out.
    if (c >= u'ｱ' && c <= u'ﾝ') return true;
    switch (c) {
        case u'ﾞ':
        case u'ﾟ':
        case u' ':
        case u'(':
        case u')':
        case u'-':
        case u'.':
            return true;
        default:
            return false;
    }
}

}  // namespace

QString dfToBankKana(const QString& text) {
    QString out = orvanta::schema::toHalfWidthKana(text);
    // One character for one from here on: ｶﾞｯｺｰ becomes ｶﾞﾂｺ-.
    for (QChar& qc : out) {
        char16_t c = largeKana(qc.unicode());
        if (c == u'ｰ') c = u'-';
        if (c >= u'a' && c <= u'z') c -= u'a' - u'A';
        qc = QChar(c);
    }
    return out;
}

QChar dfFirstNonBankKana(const QString& text) {
    for (const QChar qc : text) {
        if (!isBankKana(qc.unicode())) return qc;
    }
    // Reached for an empty text too, which therefore counts as having nothing wrong.
    return {};
}
