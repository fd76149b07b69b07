#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class IProxy;
class CDisplay;
namespace forms {
class Form;
}
namespace ado {
class Recordset;
}

// The business class of the company information screen: loads the single row of T_会社情報 and
// the operators offered as approvers onto the screen's Tag-bound controls, saves the row back and
// mirrors its name, period start and 決算期 into the company's data-source registry row.
class CB会社情報 {
public:
    CB会社情報();
    ~CB会社情報();
    CB会社情報(const CB会社情報&) = delete;
    CB会社情報& operator=(const CB会社情報&) = delete;

    QString DBType() const { return dbType_; }
    void setDBType(const QString& type) { dbType_ = type; }

    QString sfSetDBPath(int16_t mdbOrSql, const QString& path);
    QString sfSetTargetForm(forms::Form* form);
    QString sf会社情報表示();
    QString sf認証者表示();
    // Saves the row ("新規" when the table had none: the flag becomes -1) and mirrors it into the
    // registry. `payablesPassword` is the stored value to write into 取引先MDBパスワード, or a
    // missing value (nullptr) to keep the stored one.
    QString sfDatasetSave(int16_t& newRow, const QString* payablesPassword);
    QString sfDatasetUndo();

    // The loaded row (empty before a load).
    std::shared_ptr<ado::Recordset> row() const;

private:
    std::shared_ptr<IProxy> company_;
    std::shared_ptr<IProxy> operators_;
    std::unique_ptr<CDisplay> display_;
    forms::Form* form_ = nullptr;
    QString dbType_ = QStringLiteral("経理");
};
