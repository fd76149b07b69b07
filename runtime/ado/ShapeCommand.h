#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace ado {

// A parent/child command of the data-shape provider, parsed:
//   SHAPE {parent SQL} [AS parent] APPEND ({child SQL} [AS child] RELATE 'p' TO 'c' [, 'p2' TO 'c2'])
//   [AS chapter] [, (...) AS chapter2]
// where a child may itself be a parenthesised SHAPE command, to any depth. Malformed text raises
// the syntax error -2147217900.
struct ShapeCommand {
    struct Append {
        std::shared_ptr<ShapeCommand> child;
        // Name of the chapter column in the parent: the name after the closing parenthesis, else
        // the child's alias.
        QString chapterName;
        // Pairs (parent column, child column).
        std::vector<std::pair<QString, QString>> relations;
    };

    QString sql;                           // the statement of this level (empty when nested)
    std::shared_ptr<ShapeCommand> nested;  // a parenthesised SHAPE standing for this level's rows
    QString alias;
    std::vector<Append> appends;

    static bool isShape(const QString& text);
    static ShapeCommand parse(const QString& text);
};

}  // namespace ado
