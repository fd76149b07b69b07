/*
 * Writes a recordset or a grid to a tab-separated text file, one line per row. Both procedures
 * hold the file in an optional of their own and hand writeTrapped a body that opens and fills it,
 * so failures in opening, reading, writing and closing all end in the one returned text. A
 * recordset is walked by its cursor, a grid by moving its current cell.
 */
#include "common/ui/M安全なプロシージャ_TabFile.h"

#include <optional>

#include "common/M安全なプロシージャ_TabText.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Shows the busy pointer for its lifetime.
class BusyPointer {
public:
    BusyPointer() { forms::setMousePointer(forms::pointer::Hourglass); }
    ~BusyPointer() { forms::setMousePointer(forms::pointer::Default); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Runs the writing; on an error the file is closed when `file` goes (what was written stays) and the
// error becomes the procedure's line.
template <class Body>
QString writeTrapped(const QString& name, std::optional<TabTextFile>& file, QStringList* replacements,
                     Body&& body) {
    // The body must emplace the file, since it is closed and asked for its replacements right
    // after. Closing inside the trap lets a failure there be reported too.
    return vb::trap(name, [&] {
        body();
        file->close();
        return tabTextReplacementsResult(name, file->replacements(), replacements);
    });
}

void writeRecord(TabTextFile& file, const ado::Recordset& rst) {
    const int last = rst.fields().count() - 1;
    for (int i = 0; i <= last; ++i) {
        const vb::Variant value = rst.value(i);
        // Null writes its tab even in the last place: "a", Null, Null gives three tabs, while "a",
        // "b", "c" gives two.
        if (value.isNull()) {
            file.writeTab();
            continue;
        }
        file.writeValue(vb::CStr(value));
        if (i < last) file.writeTab();
    }
    file.endLine();
}

}  // namespace

QString sfMakeTabFile(const std::shared_ptr<ado::Recordset>& rst, const QString& path,
                      QStringList* replacements) {
    const BusyPointer busy;
    if (!rst) return QStringLiteral("rst Is Nothing");
    std::optional<TabTextFile> file;
    return writeTrapped(QStringLiteral("sfMakeTabFile "), file, replacements, [&] {
        file.emplace(path);
        rst->moveFirst();
        while (!rst->eof()) {
            writeRecord(*file, *rst);
            rst->moveNext();
            // Pending events run after each row, so the windows keep responding during a long
            // export.
            forms::doEvents();
        }
    });
}

QString sfMakeTabFile_FromGR(forms::Control* grid, const QString& path, QStringList* replacements) {
    const BusyPointer busy;
    const QString name = QStringLiteral("sfMakeTabFile_FromGR ");
    std::optional<TabTextFile> file;
    int32_t rows = 0;
    // The rows are counted before the file is opened, so a missing or empty grid leaves the path
    // untouched. An empty text means the count succeeded.
    const QString counted = vb::trap(name, [&] {
        if (!grid) throw vb::Error(vb::err::kObjectNotSet);
        rows = vb::CLng(grid->getMember(QStringLiteral("Rows")));
        return QString();
    });
    if (!counted.isEmpty()) return counted;
    if (rows <= 0) return QStringLiteral("Grd No Row");
    return writeTrapped(name, file, replacements, [&] {
        file.emplace(path);
        const int32_t cols = vb::CLng(grid->getMember(QStringLiteral("Cols")));
        for (int32_t r = 0; r < rows; ++r) {
            // Text belongs to the current cell, so Row and Col must be set before it is read.
            grid->setMember(QStringLiteral("Row"), r);
            for (int32_t c = 0; c < cols; ++c) {
                grid->setMember(QStringLiteral("Col"), c);
                file->writeValue(vb::CStr(grid->getMember(QStringLiteral("Text"))));
                file->writeTab();
            }
            file->endLine();
        }
    });
}
