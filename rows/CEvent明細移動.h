#pragma once

#include <QString>

#include "runtime/vb/Event.h"
#include "runtime/vb/Object.h"

// The relay of an editable row: the row never raises events itself, it asks its relay, and the
// relay raises the request to whoever holds it, synchronously (the handler has run to its end when
// the call returns). The four requests ask the host to go to the previous or next line, or to move
// the current line one place up or down.
class CEvent明細移動 : public vb::Object {
public:
    // Raises the request named by the text: "MovePrevious", "MoveNext", "上に行移動" or "下に行移動";
    // any other text raises nothing.
    void FireControlCange(const QString& ctlName);

    vb::Event<> 明細MovePrevious;
    vb::Event<> 明細MoveNext;
    vb::Event<> 明細上に行移動;
    vb::Event<> 明細下に行移動;
};

// The relay of the tax-category row: the four requests, with amount arguments accepted and unused.
class CEvent税区分明細 : public CEvent明細移動 {
public:
    QString typeName() const override { return QStringLiteral("CEvent税区分明細"); }
    using CEvent明細移動::FireControlCange;
    void FireControlCange(const QString& ctlName, const QString& Kingaku, const QString& Zeigaku,
                          const QString& ZeiType);
};

// The relay of the opening-balance row: the four requests.
class CEvent残高の登録明細 : public CEvent明細移動 {
public:
    QString typeName() const override { return QStringLiteral("CEvent残高の登録明細"); }
};
