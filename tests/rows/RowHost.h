#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Variant.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

// A screen with a field outside the repeater and a repeater over an in-memory recordset, hosting a
// row of the library as the screens do: it binds every field to the same-named property with its
// format when the row is loaded, and, unless told otherwise, takes the row's relay and answers
// MovePrevious and MoveNext by moving the recordset (never past its ends). What the host received
// is recorded in `events`, message boxes in `messages`.
class RowHost : public ::testing::Test {
protected:
    struct Field {
        QString name;
        int type;  // ado data type
        QString format;
    };

    void SetUp() override;
    void TearDown() override;

    static std::shared_ptr<ado::Recordset> makeRecords(const std::vector<Field>& fields,
                                                       const std::vector<std::vector<vb::Variant>>& rows);
    // Loads the row of the ProgID over the records; `takeRelay` False leaves the relay untouched.
    void load(const QString& progId, std::vector<Field> fields,
              const std::vector<std::vector<vb::Variant>>& rows, bool takeRelay = true);
    template <class Row>
    Row& live() const {
        return *static_cast<Row*>(repeater->repeatedControl());
    }
    int position() const { return rs->absolutePosition(); }
    QString field(const QString& name) const;
    // Replaces a box's text by typing it (select all first).
    static void type(QLineEdit* box, const QString& text);
    static void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QWidget* focused() const;
    // The first and last column of a widget's picture holding text-dark pixels (its border of one
    // pixel left out); {-1, -1} when there are none.
    static std::pair<int, int> inkColumns(QWidget* widget);
    // The clear pixels above and below a box's text: its ink is what the text adds to the empty box.
    static std::pair<int, int> inkMargins(QLineEdit* box);
    // Whether the box's text, in the font it is drawn in, fits the room between its margins (the line
    // edit keeps two pixels of its own at each side and one for the caret): a wider text is cut.
    static bool showsWhole(QLineEdit* box);
    // Writes the screen as a PNG under the build folder and returns its path.
    QString savePng(const QString& name, QWidget* widget = nullptr) const;

    std::unique_ptr<QWidget> form;
    QLineEdit* outside = nullptr;
    repeater::DataRepeater* repeater = nullptr;
    std::shared_ptr<ado::Recordset> rs;
    std::function<void()> onLoaded;  // runs when the row is loaded, before the bindings
    QStringList events;
    InstalledMessages shown;
    QStringList& messages = shown.boxes->prompts;
};
