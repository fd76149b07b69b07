#include "Proxy/display/MErros.h"

#include <QHash>
#include <optional>
#include <utility>

#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Error.h"

namespace {

const QString kFnError = QStringLiteral("書式エラー ONE-FN");

// The value after the first occurrence of `key` up to the next ";", without surrounding blanks;
// nullopt when no ";" closes it. Call only when the key occurs.
std::optional<QString> itemValue(const QString& tag, const QString& key) {
    const qsizetype start = tag.indexOf(key) + key.size();
    const qsizetype end = tag.indexOf(u';', start);
    if (end < 0) return std::nullopt;
    return vb::trimBlanks(tag.mid(start, end - start));
}

// Reads the item `key` into `out` when it occurs; false when its value is not closed.
bool readItem(const QString& tag, const QString& key, QString& out) {
    if (!tag.contains(key)) return true;
    const std::optional<QString> value = itemValue(tag, key);
    if (!value) return false;
    out = *value;
    return true;
}

// What reading a Tag for a dataset gives when it does not fail: its outputs and its answer ("", "空"
// or "異"), which depend on the Tag's text and the dataset alone.
struct TagReading {
    QString dataField;
    QString format;
    QString idField;
    QString hyoujiField;
    bool all = false;
    QString answer;
};

// The readings of the Tags read so far, by Tag text and dataset: a form's Tags are read again for
// every record it shows. A failed reading is not kept: its answer names the caller.
QHash<std::pair<QString, QString>, TagReading>& keptReadings() {
    static QHash<std::pair<QString, QString>, TagReading> kept;
    return kept;
}

QString readTag(TagStr& tag, const QString& procedureName) {
    try {
        const auto failure = [&](int32_t step, const QString& message) {
            return dfSemCreate(procedureName, step, message, QString());
        };
        tag.strDataField.clear();
        tag.strFormat.clear();
        tag.strIDField.clear();
        tag.strHyoujiField.clear();
        tag.intALL = false;
        const QString& text = tag.strTag;
        if (text.isEmpty() || dfIsDigits(text)) return QStringLiteral("空");
        const bool one = text.contains(QStringLiteral(";ONE") + tag.strDataset + u';');
        const bool all = text.contains(QStringLiteral(";ALL") + tag.strDataset + u';');
        if (!one && !all) return QStringLiteral("異");
        if (all) {
            tag.intALL = true;
            if (!readItem(text, QStringLiteral(";HF"), tag.strHyoujiField)) return failure(-1, kFnError);
            if (!readItem(text, QStringLiteral(";ID"), tag.strIDField)) return failure(-2, kFnError);
        }
        if (one) {
            if (!text.contains(QStringLiteral(";FN"))) return failure(-4, kFnError);
            if (!readItem(text, QStringLiteral(";FN"), tag.strDataField)) return failure(-3, kFnError);
        }
        if (!readItem(text, QStringLiteral(";FM"), tag.strFormat))
            return failure(-5, QStringLiteral("書式エラー"));
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(procedureName, e.number(), e.description(), QString());
    }
}

bool isKeptAnswer(const QString& answer) {
    return answer.isEmpty() || answer == QStringLiteral("空") || answer == QStringLiteral("異");
}

}  // namespace

namespace tessivo_detail {

QString parseTag(TagStr& tag, const QString& procedureName) {
    constexpr qsizetype kKept = 1024;
    auto& kept = keptReadings();
    const std::pair<QString, QString> key{tag.strTag, tag.strDataset};
    if (const auto found = kept.constFind(key); found != kept.constEnd()) {
        tag.strDataField = found->dataField;
        tag.strFormat = found->format;
        tag.strIDField = found->idField;
        tag.strHyoujiField = found->hyoujiField;
        tag.intALL = found->all;
        return found->answer;
    }
    const QString answer = readTag(tag, procedureName);
    if (!isKeptAnswer(answer)) return answer;
    if (kept.size() >= kKept) kept.clear();
    kept.insert(key,
                {tag.strDataField, tag.strFormat, tag.strIDField, tag.strHyoujiField, tag.intALL, answer});
    return answer;
}

}  // namespace tessivo_detail

QString sfGetTagStr(TagStr& Tag) { return tessivo_detail::parseTag(Tag, QStringLiteral("sfGetTagStr ")); }

bool dfIsDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}
