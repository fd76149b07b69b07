#pragma once

#include <QChar>
#include <QString>

// The characters of names in bank transfer records.

// The text as a transfer record writes a name: hiragana and katakana as half-width katakana (a voiced
// kana as its base kana followed by ﾞ or ﾟ), small kana as their large forms, the long-vowel mark as
// "-", Latin letters in upper case, full-width letters, digits and signs as ASCII. Any other
// character stays as it is, for dfFirstNonBankKana to name.
QString dfToBankKana(const QString& text);

// The first character of the text that a transfer record cannot carry, or a null QChar when every
// character is one of 0-9, A-Z, ｱ-ﾝ (without ｦ), ﾞ, ﾟ, the blank, "(", ")", "-" and ".".
QChar dfFirstNonBankKana(const QString& text);
