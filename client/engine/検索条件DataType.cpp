/*
 * Holds the six condition records as program-wide objects and maps a record number to its address,
 * so callers read and change the shared instance, not a copy.
 */
#include "client/engine/検索条件DataType.h"

検索条件DataType udt伝票検索条件;
検索条件DataType udt帳面条件;
検索条件DataType udt試算表条件;
検索条件DataType udt副科目集計条件;
検索条件DataType udt帳面印刷条件;
検索条件DataType udt決算書条件;

検索条件DataType* df検索条件(int16_t n) {
    switch (n) {
        case 1:
            return &udt伝票検索条件;
        case 2:
            return &udt帳面条件;
        case 3:
            return &udt試算表条件;
        case 4:
            return &udt副科目集計条件;
        case 5:
            return &udt帳面印刷条件;
        case 6:
            return &udt決算書条件;
        default:
            return nullptr;
    }
}
