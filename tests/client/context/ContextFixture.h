/*
 * Gives the context tests a live view of the row library's settings and a collector for toolkit
 * messages. Building InstalledRowSettings empties the settings before a test fills them, and its
 * destructor empties them again, so nothing carries over to the next test. ShownMessages works the
 * same way on the message sink.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "rows/settings/CDRCTSetCol.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/vb/Collection.h"
#include "tests/support/CompanyFile.h"

// What the row library holds of the context's hand-over: its library-wide values themselves.
struct RowSettingsView {
    // References, so a value that is set after the view was made is seen through it.
    const vb::CollectionPtr& 税区分 = gDRCol税区分;
    const vb::CollectionPtr& 部門 = gDRCol部門;
    const vb::CollectionPtr& 主科目 = gDRCol主科目;
    const vb::CollectionPtr& 副科目 = gDRCol副科目;
    const vb::CollectionPtr& 摘要 = gDRCol摘要;
    const vb::CollectionPtr& 摘要選択 = gDRCol摘要選択;
    const vb::CollectionPtr& 税率 = gDRCol税率;
    const bool& 部門設定 = gDR部門設定;
    const bool& 免税 = gDR免税;
    const bool& ドル表示 = gDRドル表示;
    const bool& 多桁モード = gDR多桁モード;
};

// Empties the row library's values for the test and again afterwards.
struct InstalledRowSettings {
    InstalledRowSettings() : rows(std::make_shared<RowSettingsView>()) { clear(); }
    ~InstalledRowSettings() { clear(); }
    static void clear() {
        CDRCTSetCol& set = CDRCTSetCol::instance();
        for (auto setter : {&CDRCTSetCol::SetCol税区分, &CDRCTSetCol::SetCol部門, &CDRCTSetCol::SetCol主科目,
                            &CDRCTSetCol::SetCol副科目, &CDRCTSetCol::SetCol摘要,
                            &CDRCTSetCol::SetCol摘要選択, &CDRCTSetCol::SetCol税率})
            (set.*setter)(nullptr);
        for (auto setter : {&CDRCTSetCol::Set部門設定, &CDRCTSetCol::Set免税, &CDRCTSetCol::Setドル表示,
                            &CDRCTSetCol::Set多桁モード})
            (set.*setter)(false);
    }
    std::shared_ptr<RowSettingsView> rows;
};

// Messages the toolkit would show, collected.
struct ShownMessages {
    // The sink keeps this object's address, so the object must stay in place until its destructor
    // removes the sink.
    ShownMessages();
    ~ShownMessages();
    QStringList texts;
};
