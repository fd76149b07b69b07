#include <QRegularExpression>

#include "Server/CServer.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"

namespace {

// The table and condition of a SELECT on one table ("SELECT ... FROM t WHERE cond [ORDER BY ...];"),
// found outside quoted texts, dates, bracketed names and parentheses. False for anything else.
bool splitSingleTableSelect(const QString& sql, QString& table, QString& condition) {
    QString masked = sql;
    QChar close;
    int depth = 0;
    for (int i = 0; i < masked.size(); ++i) {
        const QChar c = masked[i];
        if (!close.isNull()) {
            if (c == close) close = QChar();
            masked[i] = QLatin1Char('_');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#')) {
            close = c;
            masked[i] = QLatin1Char('_');
        } else if (c == QLatin1Char('[')) {
            close = QLatin1Char(']');
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            depth += c == QLatin1Char('(') ? 1 : -1;
        } else if (depth > 0) {
            masked[i] = QLatin1Char('_');
        }
    }
    static const QRegularExpression kShape(
        QStringLiteral("^\\s*SELECT\\s.+?\\sFROM\\s+(\\S+)\\s+WHERE\\s(.+?)(\\sORDER\\s+BY\\s.*)?;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = kShape.match(masked);
    if (!m.hasMatch() || m.captured(1).contains(QLatin1Char(','))) return false;
    table = sql.mid(m.capturedStart(1), m.capturedLength(1));
    condition = sql.mid(m.capturedStart(2), m.capturedLength(2));
    return true;
}

}  // namespace

QString CServer::sf編集処理(const vb::Variant& strHeadSQL, int16_t 値) {
    const QString name = QStringLiteral("IServer_sf編集処理 ");
    if (dbPath_.isEmpty()) return dfSemCreate(name, -1, QStringLiteral("strDBPath がありません"), QString());
    if (mdbOrSql_ != 0) return QString();
    std::shared_ptr<ado::Connection> cn;
    QString result;
    try {
        cn = newConnection();
        if (!openQuietly(*cn)) {
            result = dfSemCreate(name, -4, QStringLiteral("Can not cn.Open"), QString());
        } else {
            const QString sql = vb::CStr(strHeadSQL);
            auto rs = std::make_shared<ado::Recordset>();
            bool opened = false;
            try {
                rs->open(sql, cn, ado::adOpenKeyset, ado::adLockOptimistic);
                opened = true;
            } catch (const vb::Error&) {
                result = dfSemCreate(name, -2, QStringLiteral("sfOpenRecordsetBySQLの呼び出しでエラー"),
                                     QString());
            }
            if (opened) {
                rs->fields().item(QStringLiteral("編集中"));  // a SELECT without the column is refused (3265)
                QString table, condition;
                if (rs->bof() && rs->eof()) {
                    result = QStringLiteral("NO");
                } else if (splitSingleTableSelect(sql, table, condition)) {
                    // Test and set in one statement: of two users racing for a free record, the one
                    // whose UPDATE runs second finds the condition false and is told NO.
                    vb::Variant affected;
                    cn->beginTrans();
                    cn->execute("UPDATE " + table + " SET " + table + ".編集中 = " + QString::number(値) +
                                    " WHERE rowid = (SELECT Min(rowid) FROM " + table + " WHERE " +
                                    condition + ")",
                                &affected);
                    cn->commitTrans();
                    result = vb::CLng(affected) > 0 ? QStringLiteral("OK") : QStringLiteral("NO");
                } else {
                    cn->beginTrans();
                    rs->setValue(QStringLiteral("編集中"), 値);
                    rs->update();
                    cn->commitTrans();
                    result = QStringLiteral("OK");
                }
            }
            if (rs->isOpen()) rs->close();
        }
    } catch (...) {
        const vb::Error e = vb::currentError();
        result = dfSemCreate(name, e.number(), name + e.description(), QString());
    }
    try {
        if (cn && cn->isOpen()) cn->close();
    } catch (...) {
    }
    return result;
}
