#include "runtime/report/Page.h"

#include <QStringList>

namespace report {

QStringList Page::textList() const {
    QStringList list;
    for (const PageText& text : texts) list << text.text;
    return list;
}

}  // namespace report
