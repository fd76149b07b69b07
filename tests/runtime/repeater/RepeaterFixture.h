#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <memory>

#include "TestRow.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Printers.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

// A screen with a repeater over detail records, and a host that binds the test row when it is
// loaded and answers the row's move requests as the screens do: the next record, or a new one
// appended after the last.
class RepeaterTest : public ::testing::Test {
protected:
    struct Binding {
        QString property;
        QString field;
        QString format;
    };

    void SetUp() override;
    void TearDown() override;

    // Records of 順番 (Long), コード (Long 100 + i), 金額 (Currency i * 1000), 率 (Double i / 2),
    // 日付 (Date 2024/01/01 + i) and 摘要 (text), on the first record.
    static std::shared_ptr<ado::Recordset> makeRecords(int count);
    // The default bindings, deliberately not in field order: 摘要, コード ("#######"), 金額
    // ("###,###,##0").
    static std::vector<Binding> defaultBindings();

    // Sets the data source, then the row's name; the host adds the bindings when the row is loaded.
    // load then lets the events queued meanwhile come; fill leaves them queued, as a screen's first
    // display does before it paints.
    void load(std::shared_ptr<ado::Recordset> records, std::vector<Binding> bindings = defaultBindings());
    void fill(std::shared_ptr<ado::Recordset> records, std::vector<Binding> bindings = defaultBindings());
    testrow::Row& live() const;
    int position() const { return rs->absolutePosition(); }
    QString field(const QString& name) const;
    // Replaces a field's text by typing: select all, then the keys (Backspace for an empty text).
    void type(QLineEdit* field, const QString& text);
    // Writes the screen as a PNG under the build folder and returns its path.
    QString savePng(const QString& name) const;
    // The live row lies wholly inside the viewport.
    bool liveRowInView() const;

    std::unique_ptr<QWidget> form;
    repeater::DataRepeater* repeater = nullptr;
    std::shared_ptr<ado::Recordset> rs;
    std::shared_ptr<testrow::Relay> relay;
    QStringList events;
    InstalledMessages shown;
    QStringList& messages = shown.boxes->prompts;
};
