/*
 * Serves the main menu with operator login, checks and upkeep on the company file, and the
 * recordsets of stored form settings. sfSetDBPath must be called first, because the company
 * methods open their own connection from the kind and path it stores and close it when they end.
 * Login works on the operator lists that sf入力者名表示 loaded into memory. The form settings come from
 * the shared local connection instead.
 */
#include "client/shell/CBMain.h"

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/PasswordHash.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/Transaction.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// One of the three permissions is enough. Nz makes a Null deletion mark count as not deleted.
const QString kOperatorsSql = QStringLiteral(
    "SELECT T_社員.* From T_社員 "
    "WHERE ((((T_社員.権限入力)=1)) OR (((T_社員.権限資料)=1)) OR (((T_社員.権限管理)=1))) "
    "AND (Nz(T_社員.削除,0)<>1) ORDER BY T_社員.順番, T_社員.ID;");

// A connection of its own to the company file, closed with the scope.
std::shared_ptr<ado::Connection> openCompany(int16_t kind, const QString& path) {
    // Kind 0 is the one kind that can be opened; other values end in an error before a connection
    // is tried.
    if (kind != 0) throw vb::Error(3706, QStringLiteral("mdbのみ対応"));
    std::shared_ptr<ado::Connection> connection;
    const QString opened = sfGetConnect(connection, path, gDBPassword);
    // sfGetConnect reports failure as text. Raising it as an error lets callers handle it like a
    // failed query.
    if (!opened.isEmpty()) throw vb::Error(3044, opened);
    return connection;
}

// Operator names are compared as the data file compares text: Latin letters without regard to case.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QString CBMain::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    kind_ = mdbOrSql;
    path_ = path;
    return {};
}

QString CBMain::sf入力者名表示() {
    return vb::trap(QStringLiteral("sf入力者名表示 "), [&] {
        auto connection = openCompany(kind_, path_);
        ado::ScopedConnection scope(connection);
        const auto rst = connection->execute(kOperatorsSql);
        std::vector<Stored> stored;
        for (; !rst->eof(); rst->moveNext()) {
            Stored row;
            // The ID is converted directly, while Null names, permissions and passwords become
            // empty text or 0.
            row.op.ID = vb::CLng(rst->value(QStringLiteral("ID")));
            row.op.氏名 = dfNullToStr(rst->value(QStringLiteral("氏名")));
            row.op.権限入力 = vb::CInt(dfNullToZero(rst->value(QStringLiteral("権限入力"))));
            row.op.権限資料 = vb::CInt(dfNullToZero(rst->value(QStringLiteral("権限資料"))));
            row.op.権限管理 = vb::CInt(dfNullToZero(rst->value(QStringLiteral("権限管理"))));
            row.password = dfNullToStr(rst->value(QStringLiteral("パスワード")));
            stored.push_back(row);
        }
        // The members are replaced only after every row has been read, so a failed reload keeps
        // the previous operators. operators_ repeats the entries without their passwords.
        stored_ = std::move(stored);
        operators_.clear();
        for (const Stored& s : stored_) operators_.push_back(s.op);
        return QString();
    });
}

// The pointer leads into operators_ and is valid until the operators are loaded again; an unknown
// ID gives null.
const CBMain::Operator* CBMain::operatorById(int32_t id) const {
    for (const Operator& op : operators_)
        if (op.ID == id) return &op;
    return nullptr;
}

// Returns every match, as names need not be unique. The pointers lead into stored_ and end with
// the next load.
std::vector<const CBMain::Stored*> CBMain::byName(const QString& name) const {
    std::vector<const Stored*> found;
    for (const Stored& s : stored_)
        if (sameName(s.op.氏名, name)) found.push_back(&s);
    return found;
}

// An unknown name and a wrong password give the same empty result.
std::optional<int32_t> CBMain::verify(const QString& name, const QString& typed) const {
    // Two operators may share a name: the one whose password the typed one matches logs in.
    for (const Stored* s : byName(name))
        if (password::verify(typed, s->password)) return s->op.ID;
    return std::nullopt;
}

bool CBMain::hasNoPassword(const QString& name) const {
    const auto found = byName(name);
    // True for a single match only: two operators sharing a name give false even when both
    // passwords are empty.
    return found.size() == 1 && found.front()->password.isEmpty();
}

// The answer goes into g仕訳伝票数, not the returned string: 1 when at least one slip exists, 0 when
// there is none or the kind is not 0, and -1 when the query fails. It is not a count, since the
// query stops at the first slip.
QString CBMain::dfInspect_仕訳伝票数() {
    g仕訳伝票数 = 0;
    if (kind_ != 0) return {};
    g仕訳伝票数 = vb::trapValue<int16_t>(-1, [&] {
        auto connection = openCompany(kind_, path_);
        ado::ScopedConnection scope(connection);
        const auto rst = connection->execute(
            QStringLiteral("SELECT TOP 1 T_仕訳伝票.ID From T_仕訳伝票 ORDER BY T_仕訳伝票.ID;"));
        return static_cast<int16_t>(rst->eof() ? 0 : 1);
    });
    return {};
}

QString CBMain::sf非表示科目の設定() {
    return vb::trap(QStringLiteral("sf非表示科目の設定 "), [&] {
        auto connection = openCompany(kind_, path_);
        ado::ScopedConnection scope(connection);
        // The marks are written only when one differs from what the system accounts ask for.
        const auto differing = connection->execute(QStringLiteral(
            "SELECT TOP 1 T_主科目.主科目ID FROM T_主科目 WHERE (T_主科目.非表示科目 <> False) <> EXISTS "
            "(SELECT * FROM T_システム科目 WHERE T_システム科目.主科目ID = T_主科目.主科目ID AND "
            "T_システム科目.非表示科目 = True);"));
        if (differing->eof()) return QString();
        // All marks are cleared before the needed ones are set. The transaction keeps a failure
        // between the two updates from leaving the accounts without marks.
        ado::Transaction transaction(*connection);
        connection->execute(QStringLiteral("UPDATE T_主科目 SET T_主科目.非表示科目 = False;"));
        connection->execute(QStringLiteral(
            "UPDATE T_システム科目 INNER JOIN T_主科目 ON T_システム科目.主科目ID = T_主科目.主科目ID "
            "SET T_主科目.非表示科目 = True WHERE (((T_システム科目.非表示科目)=True));"));
        transaction.commit();
        return QString();
    });
}

// 許可 is written only once the department has been found. After "No Records", "No ID" or an error
// it keeps the caller's value, so the returned string has to be checked first.
QString CBMain::sf部門Deleteの許可(const vb::Variant& ID, bool& 許可) {
    return vb::trap(QStringLiteral("sf部門Deleteの許可 "), [&]() -> QString {
        auto connection = openCompany(kind_, path_);
        ado::ScopedConnection scope(connection);
        jet::Database& db = connection->database();
        if (!db.query(QStringLiteral("SELECT T_部門.ID From T_部門;")).next())
            return QStringLiteral("No Records");
        if (ID.isEmpty() || ID.isNull()) return QStringLiteral("No ID");
        const int32_t id = vb::CLng(ID);
        jet::Query stored = db.query(QStringLiteral("SELECT T_部門.ID From T_部門 WHERE T_部門.ID = ?;"));
        stored.bind(1, id);
        if (!stored.next()) return QStringLiteral("No ID");
        // Every use that a deletion would orphan; balances of 0 are dropped by the next rebuild.
        const std::pair<const char*, const char*> uses[] = {
            {"SELECT Count(*) From T_仕訳伝票明細 WHERE T_仕訳伝票明細.借方部門ID = ? OR "
             "T_仕訳伝票明細.貸方部門ID = ?;",
             "この部門は仕訳伝票で使用されています"},
            {"SELECT Count(*) From T_自動仕訳伝票明細 WHERE T_自動仕訳伝票明細.借方部門ID = ? OR "
             "T_自動仕訳伝票明細.貸方部門ID = ?;",
             "この部門は自動仕訳伝票で使用されています"},
            {"SELECT Count(*) From T_グループ WHERE T_グループ.グループ = 0 AND T_グループ.PulasID = ?;",
             "この部門はグループで使用されています"},
            {"SELECT (SELECT Count(*) From T_主科目残高 WHERE 部門ID = ? AND Nz(期首残高, 0) <> 0) + "
             "(SELECT Count(*) From T_副科目残高 WHERE 部門ID = ? AND Nz(期首残高, 0) <> 0);",
             "この部門には期首残高が登録されています"},
        };
        // The first use found ends the check, so one message appears even if the department is
        // used in several places.
        for (const auto& [sql, message] : uses) {
            // A count that fails yields -1, which refuses the deletion just as a real use does.
            const int32_t used = vb::trapValue<int32_t>(-1, [&] {
                jet::Query count = db.query(QString::fromUtf8(sql));
                // The same ID goes to every placeholder: twice for the debit and credit sides of
                // the slips, once for the groups.
                for (int i = 1; i <= QString::fromUtf8(sql).count(u'?'); ++i) count.bind(i, id);
                return count.next() ? vb::CLng(count.value(0)) : -1;
            });
            if (used == 0) continue;
            許可 = false;
            forms::msgBox(used > 0 ? QString::fromUtf8(message)
                                   : QStringLiteral("ProxyAll.dfisSQLRecordCount でエラー"));
            return QString();
        }
        許可 = true;
        return QString();
    });
}

QString CBMain::sfGetForm情報() {
    return vb::trap(QStringLiteral("sfGetForm情報 "), [&] {
        // A recordset with an edit in progress is not closed here, though the global is replaced
        // below in either case.
        for (auto* rst : {&gRstForm位置, &gRstFormControl値})
            if (*rst && (*rst)->isOpen() && (*rst)->editMode() == ado::adEditNone) (*rst)->close();
        auto positions = std::make_shared<ado::Recordset>();
        positions->open(QStringLiteral("SELECT T_Form位置.* From T_Form位置;"), gLocalConnection,
                        ado::adOpenKeyset, ado::adLockOptimistic);
        // Assigned after the open succeeded, so the global does not receive a recordset that
        // failed to open.
        gRstForm位置 = positions;
        auto values = std::make_shared<ado::Recordset>();
        values->open(QStringLiteral("SELECT T_FormControl値.* From T_FormControl値;"), gLocalConnection,
                     ado::adOpenKeyset, ado::adLockOptimistic);
        gRstFormControl値 = values;
        return QString();
    });
}
