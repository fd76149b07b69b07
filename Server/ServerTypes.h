#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

// The public enumerations and records of the server library.

enum ServerErrors : int32_t {
    dsNotValid = -2147221504,
    dsRequestNotValid = -2147221503,
    dsDataBaceError = -2147221502,
    dsServerError = -2147221501,
    dsProxyError = -2147221500,
};

enum enumTrueFalse : int32_t { enumTrue = 1, enumFalse = 2 };
enum enumYesNo : int32_t { enumYes = 1, enumNo = 2 };
enum enumProxyType : int32_t { enumHS = 1, enumOne = 2, enumAll = 3, enumHsS = 4 };

// The format of the dataset that travels between the proxy and the server.
namespace dataset {

// The rows of the header, a two-dimensional array Header(row, field) with one column per field of the
// header table. A detail block's field description 一次MeisaiFieldData(row, field) has the rows Kind
// to Name; its values travel apart, one row per line.
enum Row : int32_t {
    Kind = 0,    // the field's kind code (FieldKind), as text
    Marker = 1,  // its key marker (below), Empty for a field that is no key
    Name = 2,    // its column name
    Value = 3,   // its value (header only)
};
inline constexpr int32_t kHeaderLastRow = Value;
inline constexpr int32_t kFieldDescriptionLastRow = Name;

// How the server writes a field's value.
enum FieldKind : int16_t {
    AutoNumber = -1,  // numbered by the database: left out unless the program numbers itself
    Number = 0,
    Text = 1,
    Date = 2,
};

// Key markers. The header's key (the first name of HeaderIDName) and its second key:
inline const QString kKey = QStringLiteral("Key");
inline const QString kKey2 = QStringLiteral("Key2");
// A detail table's columns that hold the header's key and second key, and the line's own key:
inline const QString kMainKey = QStringLiteral("主Key");
inline const QString kMainKey2 = QStringLiteral("主Key2");
inline const QString kSubKey = QStringLiteral("副Key");

// 新規編集 of a save: the header is inserted as a new record (the server also answers it for a
// header whose key is empty).
inline const QString kNewRecord = QStringLiteral("新規");

// A field list (Iテーブル's answers and the proxy's descriptions of its recordsets): four entries per
// field, List(kFieldListStride * k + entry) for field k.
enum FieldListEntry : int32_t { FieldName = 0, FieldType = 1, FieldSize = 2, FieldAttributes = 3 };
inline constexpr int32_t kFieldListStride = 4;

// The field list of a recordset's fields.
vb::Variant fieldListOf(const ado::Recordset& rs);

}  // namespace dataset

// A dataset value that holds nothing: Null or Empty.
inline bool isNullOrEmpty(const vb::Variant& value) { return value.isNull() || value.isEmpty(); }

// The dataset as it travels between the proxy and the server.
struct ServerDataType {
    vb::Variant Header;
    vb::Variant HeaderIDName;
    vb::Variant HeaderAutoFieldName;
    // One CMeisai per detail table, keyed "0", "1", ...
    vb::CollectionPtr Meisai2 = std::make_shared<vb::Collection>();
};

struct DataBaseData {
    int16_t DataBaseNo = 0;
    QString DataBaseType;
    int16_t M_MDBorSQL_Mirka = 0, M_MDBorSQL_Kaimo = 0, M_MDBorSQL_Navelo = 0, M_MDBorSQL_Trivan = 0;
    QString M_MDB_Dir_Mirka, M_SQL_SeverName_Mirka, M_SQL_DatabaseName_Mirka, M_SQL_UserName_Mirka,
        M_SQL_Password_Mirka;
    QString M_MDB_Dir_Kaimo, M_SQL_SeverName_Kaimo, M_SQL_DatabaseName_Kaimo, M_SQL_UserName_Kaimo,
        M_SQL_Password_Kaimo;
    QString M_MDB_Dir_Navelo, M_SQL_SeverName_Navelo, M_SQL_DatabaseName_Navelo, M_SQL_UserName_Navelo,
        M_SQL_Password_Navelo;
    QString M_MDB_Dir_Trivan, M_SQL_SeverName_Trivan, M_SQL_DatabaseName_Trivan, M_SQL_UserName_Trivan,
        M_SQL_Password_Trivan;
    QString M_ConnectionString_Mirka, M_ConnectionString_Kaimo, M_ConnectionString_Navelo,
        M_ConnectionString_Trivan;
    int16_t CompactDatabase = 0;
};

struct 会社DataType {
    bool OK = false;
    QString 会社名, 郵便番号, 都道府県, 市区町村, 住所1, 住所2;
    int16_t 日付の書式 = 0;
    vb::Variant 会計期間開始日 = vb::Variant::date(0.0);
    vb::Variant 会計期間終了日 = vb::Variant::date(0.0);
    int16_t 決算期 = 0;
    QString 代表者名, 電話番号, FAX番号, 電子メール;
    int32_t 認証者ID1 = 0, 認証者ID2 = 0;
    QString 振込銀行1, 振込銀行2;
    int16_t 業種区分 = 0, 業者区分 = 0, 税計算方法 = 0, 控除方法 = 0, 事業区分 = 0, 売上の消費税積上計算 = 0,
            仕入の消費税積上計算 = 0, 税処理 = 0, 端数計算 = 0, 消費税率 = 0, 部門設定 = 0;
    bool 実際部門設定 = false;
    int16_t 会計事務所コード = 0, 残高入力 = 0, 中間決算 = 0;
    double FileVersion = 0.0;
};

// The error the raising operations give their caller: number (a ServerErrors value), source and
// description, as a COM error carries them.
class ServerError : public vb::Error {
public:
    ServerError(int32_t number, QString source, QString description)
        : vb::Error(number, std::move(description)), source_(std::move(source)) {}
    const QString& source() const { return source_; }

private:
    QString source_;
};
