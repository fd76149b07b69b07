#pragma once

#include "rows/LabelRow.h"

// The read-only row of the journal list: one journal line on two text lines, the debit side at the
// left, the credit side at the right and the description at the right end. The slip type label lies
// beyond the row's right edge and is never seen; it carries the type for the slip request.
class DR仕訳検索明細 : public LabelRow {
public:
    explicit DR仕訳検索明細(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("DR仕訳検索明細"); }
};
