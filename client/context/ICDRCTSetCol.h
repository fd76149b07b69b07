#pragma once

#include <memory>

#include "runtime/vb/Collection.h"

// What the client hands to the repeated row controls of the row library: its lookup collections
// (kept by reference, not copied: the program and the rows share one list until the next build)
// and a few company flags. The row library supplies the object; until one is installed the
// hand-over has no receiver and does nothing.
class ICDRCTSetCol {
public:
    virtual ~ICDRCTSetCol() = default;

    virtual void SetCol税区分(const vb::CollectionPtr& collection) = 0;
    virtual void SetCol部門(const vb::CollectionPtr& collection) = 0;
    virtual void SetCol主科目(const vb::CollectionPtr& collection) = 0;
    virtual void SetCol副科目(const vb::CollectionPtr& collection) = 0;
    virtual void SetCol摘要(const vb::CollectionPtr& collection) = 0;
    virtual void SetCol摘要選択(const vb::CollectionPtr& collection) = 0;
    virtual void SetCol税率(const vb::CollectionPtr& collection) = 0;
    virtual void Set部門設定(bool value) = 0;
    virtual void Set免税(bool value) = 0;
    virtual void Setドル表示(bool value) = 0;
    virtual void Set多桁モード(bool value) = 0;
};

// The receiver in use (nullptr while none is installed).
ICDRCTSetCol* CDRCTSetCol();
// Installs the row library's object (nullptr removes it); returns the one it replaces.
std::shared_ptr<ICDRCTSetCol> setCDRCTSetCol(std::shared_ptr<ICDRCTSetCol> receiver);
