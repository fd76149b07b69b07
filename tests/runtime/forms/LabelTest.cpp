// What a label shows of a caption that does not fit it: the ink of its first and last characters,
// measured as the picture's darkness with and without them, against the same characters elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

#include "runtime/forms/Label.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// The ink the label's caption owes to its two characters at `at`: the caption less the caption with
// two others as wide in their place (two strokes of 一 for ideographs), which breaks into the same
// lines (blanks at the end would not).
int64_t inkOfPair(forms::Label& label, const QString& caption, qsizetype at, const QString& blank) {
    label.setText(caption);
    const int64_t with = screenshot::inkOf(label);
    label.setText(QString(caption).replace(at, 2, blank));
    const int64_t without = screenshot::inkOf(label);
    label.setText(caption);
    return with - without;
}

// How much of the pair at `at` of a caption made of a repeated word is drawn: its ink as a share of
// the fullest drawing of the same pair elsewhere in the caption (1 for a pair drawn whole).
double drawnShare(forms::Label& label, const QString& caption, qsizetype at, qsizetype word,
                  const QString& blank = u"一一"_qs) {
    int64_t fullest = 0;
    for (qsizetype other = at % word; other + 2 <= caption.size(); other += word)
        fullest = std::max(fullest, inkOfPair(label, caption, other, blank));
    return fullest > 0 ? double(inkOfPair(label, caption, at, blank)) / double(fullest) : 0;
}

QFont nine() {
    QFont font = QApplication::font();
    font.setPointSizeF(9);
    return font;
}

// A label two em high. Wrapped lines taller than the label even one em apart are set smaller until they fit:
// the first and the last characters show. Lines too many even at the smallest size keep the beginning.
TEST(Label, WrappedLinesTallerThanTheLabelShowTheirBeginningAndTheirEnd) {
    testApp();
    const struct {
        int repeats;  // of a 12-character word, two to a line: 3 two lines, 5 three, 30 more than fit at 6
                      // points
        bool endShows;
        const char16_t* picture;
    } cases[] = {{3, true, u"label_wrapped_two_lines"},
                 {5, true, u"label_wrapped_three_lines"},
                 {30, false, u"label_wrapped_too_many_lines"}};
    for (const auto& c : cases) {
        forms::Label label;
        label.setFont(nine());
        label.setWordWrap(true);
        const QFontMetrics metrics(label.font());
        label.resize(12 * 2 * metrics.horizontalAdvance(u'東') + 4, 2 * QFontInfo(label.font()).pixelSize());
        const QString caption = u"東西南北総合商事株式会社"_qs.repeated(c.repeats);
        label.setText(caption);
        screenshot::save(label, QString::fromUtf16(c.picture));
        EXPECT_GE(drawnShare(label, caption, 0, 12), 0.95) << c.repeats;
        if (c.endShows) {
            EXPECT_GE(drawnShare(label, caption, caption.size() - 2, 12), 0.95) << c.repeats;
        }
    }
}

// Wrapped lines set smaller to fit keep the descent of their last line inside the label: the
// underscores that end a caption show (against the same caption ending in blanks).
TEST(Label, WrappedLinesSetSmallerKeepTheLastLinesUnderscores) {
    testApp();
    // Three lines in a label two em high, and three in one three em high: at one em apart these fill
    // it exactly, the last line's underscores below its bottom.
    for (const auto& [repeats, ems] : {std::pair{5, 2}, std::pair{5, 3}}) {
        forms::Label label;
        label.setFont(nine());
        label.setWordWrap(true);
        const QFontMetrics metrics(label.font());
        label.resize(12 * 2 * metrics.horizontalAdvance(u'東') + 4,
                     ems * QFontInfo(label.font()).pixelSize());
        const QString caption = u"東西南北総合商事株式会社"_qs.repeated(repeats) + u"__"_qs;
        label.setText(caption);
        const int64_t with = screenshot::inkOf(label);
        label.setText(caption.chopped(2) + u"  "_qs);
        const int64_t without = screenshot::inkOf(label);
        label.setText(caption);
        EXPECT_GT(with - without, 0) << ems;
    }
}

// A one-line caption as wide as its label stands whole, its end included.
TEST(Label, AOneLineCaptionAsWideAsTheLabelStandsWhole) {
    testApp();
    forms::Label label;
    label.setFont(nine());
    // Its width in whole pixels, though the glyphs' advances hold fractions.
    const QString caption = u"～2026/12/30"_qs.repeated(3);
    label.resize(label.fontMetrics().horizontalAdvance(caption), 40);
    label.setText(caption);
    EXPECT_GE(drawnShare(label, caption, caption.size() - 2, 11, u"11"_qs), 0.95)
        << QFontMetricsF(label.font()).horizontalAdvance(caption) << " in " << label.width();
}

// A one-line caption wider than its label shows its beginning, whether it stands centred, at the
// right or at the left, and whether the label is lower than its font's line or not.
TEST(Label, AOneLineCaptionWiderThanTheLabelShowsItsBeginning) {
    testApp();
    const QString caption = u"東西南北総合商事株式会社"_qs.repeated(5) + u"本店  第8期"_qs;
    const Qt::Alignment alignments[] = {Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft};
    for (const Qt::Alignment alignment : alignments)
        for (const int height : {25, 40}) {
            forms::Label label;
            QFont font = label.font();
            font.setPixelSize(18);
            label.setFont(font);
            label.setAlignment(alignment);
            label.setFrameShape(QFrame::Box);
            label.resize(441, height);
            label.setText(caption);
            if (alignment == Qt::AlignCenter && height == 25)
                screenshot::save(label, u"label_long_caption"_qs);
            EXPECT_GE(drawnShare(label, caption, 0, 12), 0.95) << int(alignment) << " " << height;
        }
}

}  // namespace
