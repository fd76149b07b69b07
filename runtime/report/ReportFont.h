#pragma once

#include <QFont>
#include <QString>
#include <deque>
#include <utility>

namespace report {

// A font as the layouts name it: face and size in points.
struct ReportFont {
    QString name = QStringLiteral(u"ＭＳ Ｐゴシック");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont&) const = default;
};

// The installed face that prints for a face the layouts name: the Japanese system faces have no
// Linux files, so they come out in the Noto CJK faces of the same kind (gothic or mincho, fixed or
// proportional). Other faces are kept.
QString substituteFace(const QString& face);

// Japanese system faces draw the backslash as the yen sign, and layouts rely on that for the
// currency mark of their amounts.
bool drawsBackslashAsYen(const QString& face);

// The text as it shows in the face.
QString displayText(const ReportFont& font, const QString& text);

// The font to draw with on a painter whose user unit is the twip.
QFont fontInTwips(const ReportFont& font);

// The fonts in twips of one layout or output run, each made once: a font made anew for every text
// looks its face and font engine up again, which costs more than placing or drawing the text. A
// report names a handful of fonts.
class TwipsFonts {
public:
    // fontInTwips(font), the same object for the run's every text in that font.
    const QFont& operator[](const ReportFont& font);

private:
    std::deque<std::pair<ReportFont, QFont>> made_;
};

}  // namespace report
