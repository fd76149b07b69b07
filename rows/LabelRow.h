#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "rows/CEvent仕訳検索明細.h"
#include "runtime/repeater/RowControl.h"

namespace forms {
class Label;
}

// A read-only row that shows its bound String properties as the captions of one label array
// (Label1): writing a property sets its label's caption trimmed of blanks and announces the change;
// a click on label 0 (the slip ID) or a double click on any label asks the host, through the relay,
// to show the line's slip.
class LabelRow : public repeater::RowControl {
    Q_OBJECT
public:
    CEvent仕訳検索明細& relay() const { return *relay_; }
    forms::Label* Label1(int index) const { return labels_.at(index); }

protected:
    // One label at its design place in twips.
    struct LabelPlace {
        const char16_t* property;
        int index;
        int left;
        int top;
        int width;
        int height;
        int16_t alignment;  // 0 left, 1 right, 2 centre
        uint32_t foreColor;
    };
    static constexpr int kUpper = 0;
    static constexpr int kLower = 240;
    static constexpr int kLine = 255;
    static constexpr int kBoth = 495;
    static constexpr uint32_t kRed = 0x000000FFu;
    static constexpr uint32_t kBlue = 0x00FF0000u;

    LabelRow(int widthTwips, int heightTwips, int fontPixels, QWidget* parent);
    // Creates the label; with `bind` the property is registered to it.
    forms::Label* addLabel(const LabelPlace& place, bool bind = true);
    // Sets a label's caption; announces the property when it changed.
    void setLabel(int index, const QString& property, const QString& caption);

    // The slip ID, nullopt when the caption is empty or no whole number.
    std::optional<int32_t> slipId() const;
    // The slip type: the leading number of the 伝票タイプ caption rounded to a 16-bit whole
    // number (0 when there is none).
    int16_t slipType() const;

    static constexpr int kIdLabel = 0;
    static constexpr int kTypeLabel = 21;

private:
    void requestSlip();

    std::shared_ptr<CEvent仕訳検索明細> relay_ = std::make_shared<CEvent仕訳検索明細>();
    std::map<int, forms::Label*> labels_;
};
