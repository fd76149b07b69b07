#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

namespace forms {
class Control;
}

// Printer settings per printed document. Every document name (for example "試算表印刷") has one row
// in T_印刷の設定 of the local settings database: printer, paper-size code, orientation (1 portrait,
// 2 landscape), paper-bin code and four margins in twips. Applying a document's settings sets the
// program's current printer (report/CurrentPrinter.h), which every print job of a report takes;
// the system's default printer and its defaults are never touched.

// One document's settings as a report screen or the settings dialog holds them: the current
// printer's state when they were read (to restore it), the document's part, and scratch flags.
struct プリンタ設定DataType {
    QString 現在のプリンタ名;
    int16_t 現在のサイズ = 0;
    int16_t 現在の印刷の向き = 0;
    int16_t 現在の給紙方法 = 0;
    QString プリンタ名;
    int16_t サイズ = 0;
    int16_t 印刷の向き = 0;
    int16_t 給紙方法 = 0;
    int16_t Topマージン = 0;
    int16_t Leftマージン = 0;
    int16_t Bottomマージン = 0;
    int16_t Rightマージン = 0;
    bool プリンタ変更 = false;
    bool サイズ変更 = false;
    bool 印刷の向き変更 = false;
    bool 給紙方法変更 = false;
};

// Reads the document's row (defaults for a document without one: no printer, A4, portrait, bin 1,
// margins 1440/1440/0/0) and remembers the current printer's state. Result string.
QString sfGetFrontEndプリンタ設定(const QString& 文書名, プリンタ設定DataType& settings);
// Makes the document's settings the current printer's; afterwards the record holds the printer,
// paper, bin and orientation taken. A printer the system does not have gives way to the program's
// PDF output, after a notice. "プリンターがありません" for a document without printer.
QString sfSetプリンタ(プリンタ設定DataType& settings);
// Puts back the current printer's state remembered by the last read ("" when nothing changes); a
// printer that has gone since gives way to the PDF output without a word (nothing prints here).
QString sfReSetプリンタ設定(プリンタ設定DataType& settings);
// Stores the document's part in its row (inserted or updated). Result string.
QString sfSetFrontEndプリンタ設定(const QString& 文書名, const プリンタ設定DataType& settings);

// Applies the parts whose flags are set, from the document's part (True) or the remembered one.
// A printer the system does not have is replaced by the program's PDF output, with a notice when the
// document's part is applied.
QString sf新プリンタ設定(プリンタ設定DataType& settings, bool 文書の設定を使う);

// Fill a combo box with the papers (item data: paper code) or the bins (item data: bin code) of the
// printer, the current printer when none is named; a repeated name is listed once, with its first
// code. A printer that offers none shows "エラー発生"; the paper list then answers False.
bool sf用紙サイズリスト(forms::Control* list, const vb::Variant& device = vb::Variant::missing());
void sf給紙方法リスト(forms::Control* list, const vb::Variant& device = vb::Variant::missing());

// The settings of the two print screens that keep theirs in module values.
extern QString g既定プリンタ名;
extern int16_t g既定サイズ;
extern int16_t g既定印刷の向き;
extern int16_t g既定給紙方法;
extern QString gプリンタ名;
extern int16_t g印刷サイズ;
extern int16_t g印刷の向き;
extern int16_t g給紙方法;

// Applies gプリンタ名, g印刷サイズ, g印刷の向き and g給紙方法 to the current printer, after
// remembering once per run the state it had before.
void sfプリンタ設定保存();
void sf既定プリンタ記憶();
// Makes the printer current (the remembered one for an empty name).
bool sf既定プリンタ変更(const QString& printerName);
bool sf用紙サイズ変更(int16_t value);
bool sf印刷の向き変更(int16_t value);
bool sf給紙方法変更(int16_t value);
// The print-setup dialog of those two screens, starting from the module values (the current
// printer's while no printer is named): on OK the chosen printer, paper, orientation and bin become
// gプリンタ名, g印刷サイズ, g印刷の向き and g給紙方法; on cancel nothing changes. The system's
// printers and their defaults are never changed. Always "".
QString sfCommonDialogプリンタ設定();
