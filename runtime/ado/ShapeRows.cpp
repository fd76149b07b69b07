#include "runtime/ado/ShapeRows.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <unordered_set>

#include "runtime/ado/ChapterSource.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/ReadSteps.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ShapeCommand.h"
#include "runtime/ado/SqlRows.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;

namespace ado {

namespace {

// Key text of related values: equal numbers give equal keys whatever their subtype; Null gives
// none, as Null relates to nothing.
bool appendKey(QString& key, const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return false;
    if (v.isString()) {
        key += u"s:"_s + v.asString();
    } else if (v.isDate()) {
        key += u"d:"_s + QString::number(v.asDateSerial(), 'g', 17);
    } else {
        key += u"n:"_s + QString::number(vb::CDbl(v), 'g', 17);
    }
    key += QChar(0);
    return true;
}

bool keyOf(const std::vector<vb::Variant>& values, const std::vector<int>& columns, QString& key) {
    for (int c : columns) {
        if (!appendKey(key, values[size_t(c)])) return false;
    }
    return true;
}

bool keyOf(const Row& row, const std::vector<int>& columns, QString& key) {
    return keyOf(row.values, columns, key);
}

// Adds the value to the numbers when it is a whole number (of a number type); false when it is not.
bool addWholeNumber(std::vector<int64_t>& numbers, const vb::Variant& value) {
    if (!value.isNumber()) return false;
    const double number = vb::CDbl(value);
    if (number != std::trunc(number) || std::abs(number) > 9e15) return false;
    numbers.push_back(int64_t(number));
    return true;
}

class RelatedRows : public ChapterSource {
public:
    RelatedRows(std::shared_ptr<RowStore> child, std::vector<int> parentColumns,
                std::vector<int> childColumns)
        : child_(std::move(child)),
          parentColumns_(std::move(parentColumns)),
          childColumns_(std::move(childColumns)) {}

    std::shared_ptr<Recordset> childrenOf(const Row& parent) override {
        if (!indexed_) buildIndex();
        std::unordered_set<uint64_t> rows;
        QString key;
        if (keyOf(parent, parentColumns_, key)) {
            for (uint64_t id : byKey_.value(key)) rows.insert(id);
        }
        return Recordset::openChapter(child_, std::move(rows));
    }

private:
    void buildIndex() {
        for (const auto& row : child_->rows()) {
            QString key;
            if (keyOf(*row, childColumns_, key)) byKey_[key].push_back(row->id);
        }
        indexed_ = true;
    }

    std::shared_ptr<RowStore> child_;
    std::vector<int> parentColumns_;
    std::vector<int> childColumns_;
    QHash<QString, std::vector<uint64_t>> byKey_;
    bool indexed_ = false;
};

int columnOf(const RowStore& store, const QString& name) {
    const int index = store.fieldIndex(name);
    if (index < 0) err::raise(err::kItemNotFound);
    return index;
}

// The child rows a parent level can reach: those whose related columns give the key of a parent
// row. The rest are dropped as they are read, so that a child statement over a whole table (the
// lines of every slip for the slips of a month) holds only the parents' rows.
RowFilter relatedTo(const RowStore& parents, const std::vector<int>& parentColumns,
                    const ShapeCommand::Append& append) {
    auto keys = std::make_shared<QSet<QString>>();
    // The parents' whole-number keys of a relation of one column: the read of the child rows is
    // narrowed to them in the file.
    std::optional<std::vector<int64_t>> numbers;
    if (parentColumns.size() == 1) numbers.emplace();
    for (const auto& row : parents.rows()) {
        QString key;
        if (!keyOf(*row, parentColumns, key)) continue;
        keys->insert(key);
        if (numbers && !addWholeNumber(*numbers, row->values[size_t(parentColumns[0])])) numbers.reset();
    }
    RowFilter filter;
    for (const auto& relation : append.relations) filter.columns << relation.second;
    filter.wholeNumbers = std::move(numbers);
    filter.keeps = [keys](const std::vector<vb::Variant>& row, const std::vector<int>& columns) {
        QString key;
        return keyOf(row, columns, key) && keys->contains(key);
    };
    return filter;
}

std::shared_ptr<RowStore> build(const std::shared_ptr<Connection>& connection, const ShapeCommand& cmd,
                                const RowFilter* filter = nullptr) {
    std::shared_ptr<RowStore> store = cmd.nested ? build(connection, *cmd.nested, filter)
                                      : filter   ? readSqlRows(connection, cmd.sql, *filter)
                                                 : readSqlRows(connection, cmd.sql);
    store->setSource(nullptr);  // the levels of a shape are read, not written
    for (const ShapeCommand::Append& append : cmd.appends) {
        std::vector<int> parentColumns, childColumns;
        for (const auto& relation : append.relations)
            parentColumns.push_back(columnOf(*store, relation.first));
        const RowFilter related = relatedTo(*store, parentColumns, append);
        std::shared_ptr<RowStore> child = build(connection, *append.child, &related);
        for (const auto& relation : append.relations)
            childColumns.push_back(columnOf(*child, relation.second));
        FieldDef chapter;
        chapter.name = append.chapterName;
        chapter.type = adChapter;
        chapter.definedSize = 4;
        chapter.attributes = adFldIsChapter | adFldFixed;
        chapter.chapter =
            std::make_shared<RelatedRows>(child, std::move(parentColumns), std::move(childColumns));
        store->addField(std::move(chapter));
    }
    return store;
}

}  // namespace

std::shared_ptr<RowStore> readShapeRows(const std::shared_ptr<Connection>& connection,
                                        const QString& command) {
    const ShapeCommand shape = ShapeCommand::parse(command);
    if (!ReadSteps::open()) return build(connection, shape);
    jet::Database& db = connection->database();
    // Read in steps, which may let the program's events write to the file; inside a transaction of
    // the connection's own a write would not be seen, so the rows are read in one step there.
    if (const std::optional<jet::DataStamp> before = db.dataStamp()) {
        std::shared_ptr<RowStore> store = build(connection, shape);
        if (db.dataStamp() == before) return store;
    }
    const ReadSteps::Suspended inOneStep;
    return build(connection, shape);
}

}  // namespace ado
