/*
 * Maps normalized names to row factories in one process-wide table; createRow looks the name up
 * and runs its factory, or throws when there is none.
 */
#include "runtime/repeater/RowRegistry.h"

#include <QHash>

#include "runtime/vb/Error.h"

namespace repeater {

namespace {

constexpr int32_t kCannotCreateObject = 429;

QHash<QString, RowFactory>& factories() {
    // Built on first call, so a registration made during static initialization finds the table
    // ready.
    static QHash<QString, RowFactory> registry;
    return registry;
}

// " Belmoro.Row " and "belmoro.row" give the same key.
QString keyOf(const QString& progId) { return progId.trimmed().toLower(); }

}  // namespace

void registerRow(const QString& progId, RowFactory factory) {
    factories().insert(keyOf(progId), std::move(factory));
}

bool isRowRegistered(const QString& progId) { return factories().contains(keyOf(progId)); }

std::unique_ptr<RowControl> createRow(const QString& progId, QWidget* parent) {
    const auto it = factories().constFind(keyOf(progId));
    if (it == factories().cend()) {
        throw vb::Error(kCannotCreateObject,
                        QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。"));
    }
    return (*it)(parent);
}

}  // namespace repeater
