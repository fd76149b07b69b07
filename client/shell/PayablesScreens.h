#pragma once

#include <QString>
#include <cstdint>

// The payables screens the main menu opens. The supplier master and the payment methods open only
// when the payables data file belongs to the company (its password equals the company's copy); the
// supplier statement and the payables settings open without that check. Each screen has one
// instance; a command whose screen is open brings it to the front or does nothing.
void openSupplierScreen();
void openPaymentMethodScreen();
void openSupplierStatement();
void openPayablesSettings();
// The transaction screen of the mode ("費用", "支払", "費用事前登録" or "支払事前登録"), after the
// password check; one window per mode, windows of different modes side by side. The operator posts
// from it when `mayPost` (the entry or administration right).
void openTransactionScreen(const QString& mode, int32_t operatorID, bool mayPost);
