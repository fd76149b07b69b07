#pragma once

#include "runtime/forms/Form.h"

// The notice shown while the local database is compacted at shut-down; it keeps its size.
class frm終了 : public forms::Form {
public:
    explicit frm終了(QWidget* parent = nullptr);

protected:
    void formLoad() override;
    void formResize() override;
};

void show終了Notice();
// Whether the notice was shown in this run (for the shut-down's tests).
bool 終了NoticeShown();
