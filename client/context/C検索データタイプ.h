#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/vb/Object.h"

// One row the search dialog offers: its code, its name and the ID handed back when it is chosen.
class C検索データタイプ : public vb::Object {
public:
    C検索データタイプ() = default;
    C検索データタイプ(QString no, QString name, int32_t id)
        : ListNo(std::move(no)), ListName(std::move(name)), ID(id) {}
    QString typeName() const override { return QStringLiteral("C検索データタイプ"); }

    QString ListNo;
    QString ListName;
    int32_t ID = 0;
};
