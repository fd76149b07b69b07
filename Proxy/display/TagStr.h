#pragma once

#include <QString>
#include <cstdint>

// One control's Tag as parsed for one dataset. Callers reuse one record for every control of a
// form: the parser sets every output on each call and leaves the other fields as they are.
struct TagStr {
    QString strCntName;        // the control the record was filled for (set by the display)
    QString strTag;            // input: the Tag text
    QString strDataset;        // input: the dataset sought
    QString strDataField;      // FN value when the Tag binds with ONE to the dataset
    bool intALL = false;       // the Tag binds with ALL to the dataset
    int16_t intLook = 0;       // unused
    int16_t intType = 0;       // unused
    QString strFormat;         // FM value
    QString strIDField;        // ID value when the Tag binds with ALL
    QString strItemDataFName;  // unused
    QString strHyoujiField;    // HF value when the Tag binds with ALL
};
