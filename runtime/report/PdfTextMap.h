#pragma once

#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <utility>

#include "runtime/report/ReportFont.h"

namespace report {

struct Page;

// The characters that pages print, face by face: what the text maps of their PDF file must name.
class PrintedCharacters {
public:
    void add(const Page& page);

private:
    friend void repairTextMap(const QString& path, const PrintedCharacters& printed);
    QHash<QString, std::pair<QFont, QSet<char16_t>>> byFace_;  // by QFont::key()
    TwipsFonts fonts_;
};

// The PDF writer names each glyph in a font's text map (ToUnicode) by the lowest code point the font
// draws with that glyph, so a kanji whose glyph a radical shares (日 and the Kangxi radical ⽇, 長 and
// ⻑) is copied and searched as the radical, and a blank as a tab. Rewrites the text maps of the
// written file so that each such glyph names the character the document prints with it. The maps are
// patched in place, each code keeping its length; a run of ten or more glyphs written as one
// consecutive range is left as it is (the writer only does that for consecutive code points).
void repairTextMap(const QString& path, const PrintedCharacters& printed);

}  // namespace report
