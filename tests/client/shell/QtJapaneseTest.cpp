/*
 * Installs the program's Japanese translation of Qt and reads the texts of three standard message
 * box buttons, without showing the box.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "client/shell/ProgramStart.h"
#include "support/widgets/TestApp.h"

// Qt's own buttons and dialogs speak Japanese once the program has started.
TEST(QtJapanese, StandardButtonsReadInJapanese) {
    testApp();
    ASSERT_TRUE(installQtJapanese()) << "the Debian package qt6-translations-l10n holds qtbase_ja";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const struct {
        QMessageBox::StandardButton button;
        const char16_t* text;
    } cases[] = {
        {QMessageBox::Yes, u"はい"}, {QMessageBox::No, u"いいえ"}, {QMessageBox::Cancel, u"キャンセル"}};
    for (const auto& c : cases) {
        // Drops the shortcut mark and compares only the beginning, because a translated button may
        // carry its key after the word, as in はい(Y).
        const QString shown = box.button(c.button)->text().remove(u'&');
        EXPECT_TRUE(shown.startsWith(QString::fromUtf16(c.text))) << shown.toStdString();
    }
}
