#pragma once

#include <QString>
#include <memory>

#include "client/journal/I仕訳伝票画面.h"

struct SlipOperator;

// A slip entry window for the slip search and the journal list: one searched slip, or the found
// slips of T_仕訳ID one by one (連続検索), opened by the operator of the main menu and shown.
std::shared_ptr<I仕訳伝票画面> make仕訳伝票画面(const QString& caption, bool 連続検索,
                                                const SlipOperator& op);
