#pragma once

#include <QString>

namespace report {

class Section;

// A header and footer pair around the rows of one level of the data: the outermost group prints once
// per row of the data source, each inner group once per row of its chapter of the row around it.
struct Group {
    Section* header = nullptr;
    Section* footer = nullptr;
    // The chapter column of the level around that holds this group's rows. The outermost group takes
    // the data source's rows; a name given to it is only another name of the top level for controls.
    QString dataMember;
    // The group's header, rows and footer start on a new page when they do not fit in the rest of
    // the page but fit on a page of their own.
    bool keepTogether = false;
};

}  // namespace report
