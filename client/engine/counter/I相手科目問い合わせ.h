#pragma once

#include <QDate>

#include "client/engine/transition/I推移問い合わせ.h"

// What the inquiry screen tells a counter-account run: the transition run's choices and progress bar,
// and the date range of the 対象期間 frame.
class I相手科目問い合わせ : public I推移問い合わせ {
public:
    virtual QDate 日付から() const = 0;
    virtual QDate 日付まで() const = 0;
};
