#pragma once

#include <array>

#include "runtime/forms/Form.h"

class QPushButton;
namespace forms {
class Frame;
class OptionButton;
class TextBox;
}  // namespace forms

// Where the accounting data lives: a data file (MDB) named by its path. The choice page also names
// the SQL Server kind, which this build does not serve: choosing it says so and stores nothing; no
// server field or password is ever kept. 完了 stores the path in gDataBase and closes once the
// file opens; the main menu then starts again on it. キャンセル (or the close box) closes when the
// stored data source opens, and otherwise offers to end the program, so the dialog never traps the
// operator.
class frmデータソースの指定 : public forms::Form {
public:
    explicit frmデータソースの指定(QWidget* parent = nullptr);

    void setデータソース名(const QString& name);
    void setミルカコール(bool on) { ミルカコール_ = on; }
    void setカイモコール(bool on) { カイモコール_ = on; }
    void setナベロコール(bool on) { ナベロコール_ = on; }
    void setトリバンコール(bool on) { トリバンコール_ = on; }

    // Builds the data-file connection strings of the four systems from their paths.
    void コネクション文字作成();

    forms::OptionButton* option(int index) const { return options_[index]; }
    forms::TextBox* fileNameBox() const { return fileName_; }
    QPushButton* button(const QString& name) const;
    int pageShown() const;  // 0 choice, 1 data file, 2 server

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;

private:
    void build();
    void showPage(int page);
    void next();
    void browse();
    void finishFile();
    bool passesClosingCheck();
    void fill();

    std::array<forms::Frame*, 3> pages_{};
    std::array<forms::OptionButton*, 2> options_{};
    forms::TextBox* fileName_ = nullptr;
    QString データソース名_;
    bool ミルカコール_ = false;
    bool カイモコール_ = false;
    bool ナベロコール_ = false;
    bool トリバンコール_ = false;
    bool checked_ = false;
};
