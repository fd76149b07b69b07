#include "runtime/jet/JoinRewrite.h"

#include <QStringList>

namespace jet {

namespace {

int endOf(const Tokens& t) { return int(t.size()) - 1; }

Token symbol(const QString& s) { return Token{Token::Kind::Symbol, s, 0}; }
Token word(const QString& w) { return Token{Token::Kind::Word, w, 0}; }

int matching(const Tokens& t, int open) {
    int depth = 0;
    for (int i = open; i < endOf(t); ++i) {
        if (t[i].isSymbol(u"(")) ++depth;
        if (t[i].isSymbol(u")") && --depth == 0) return i;
    }
    return endOf(t);
}

bool isSubquery(const Tokens& t, int open) {
    return t[open].isSymbol(u"(") && t.value(open + 1).isWord(u"SELECT");
}

bool isRightJoin(const Tokens& t, int i) {
    return t[i].isWord(u"RIGHT") && (t.value(i + 1).isWord(u"JOIN") ||
                                     (t.value(i + 1).isWord(u"OUTER") && t.value(i + 2).isWord(u"JOIN")));
}

// A join operator begins here: INNER, LEFT, RIGHT (not the functions Left( and Right(), FULL, CROSS, JOIN.
bool startsJoin(const Tokens& t, int i) {
    if ((t[i].isWord(u"LEFT") || t[i].isWord(u"RIGHT")) && t.value(i + 1).isSymbol(u"(")) return false;
    return t[i].isWord(u"INNER") || t[i].isWord(u"LEFT") || t[i].isWord(u"RIGHT") || t[i].isWord(u"FULL") ||
           t[i].isWord(u"CROSS") || t[i].isWord(u"JOIN");
}

bool endsFromClause(const Token& token) {
    return token.is(Token::Kind::End) || token.isSymbol(u";") || token.isWord(u"WHERE") ||
           token.isWord(u"GROUP") || token.isWord(u"HAVING") || token.isWord(u"ORDER") ||
           token.isWord(u"UNION");
}

bool isAlias(const Token& token) {
    static const QStringList keywords{u"ON"_qs,     u"INNER"_qs, u"LEFT"_qs,  u"RIGHT"_qs, u"FULL"_qs,
                                      u"CROSS"_qs,  u"JOIN"_qs,  u"OUTER"_qs, u"WHERE"_qs, u"GROUP"_qs,
                                      u"HAVING"_qs, u"ORDER"_qs, u"UNION"_qs, u"IN"_qs};
    if (!token.isName()) return false;
    return token.kind != Token::Kind::Word || !keywords.contains(token.text, Qt::CaseInsensitive);
}

// One table of a join: a name, a derived table or a parenthesised join, with its alias.
struct Operand {
    int from = 0, to = 0;  // its tokens
    int innerFrom = -1;    // a parenthesised join: the tokens inside the parentheses
    int innerTo = -1;
    QString ref;  // the name its columns go by (alias, else table name)
};

struct Step {
    int opFrom = 0, opTo = 0;  // the join operator (or ',')
    bool right = false;
    Operand operand;
    int condFrom = -1, condTo = -1;  // the condition after ON
};

struct Level {
    Operand first;
    QList<Step> steps;
};

Operand readOperand(const Tokens& t, int& pos, int end) {
    Operand o;
    o.from = pos;
    if (t[pos].isSymbol(u"(")) {
        const int close = matching(t, pos);
        if (!isSubquery(t, pos)) {
            o.innerFrom = pos + 1;
            o.innerTo = close;
        }
        pos = close + 1;
    } else {
        o.ref = t[pos].text;
        ++pos;
        while (pos + 1 < end && t[pos].isSymbol(u".") && t[pos + 1].isName()) {  // owner.table
            o.ref = t[pos + 1].text;
            pos += 2;
        }
        if (pos < end && t[pos].isSymbol(u".")) ++pos;  // [SELECT ...]. AS q
    }
    if (pos + 1 < end && t[pos].isWord(u"AS") && t[pos + 1].isName()) {
        o.ref = t[pos + 1].text;
        pos += 2;
    } else if (pos < end && isAlias(t[pos])) {
        o.ref = t[pos].text;
        ++pos;
    }
    o.to = pos;
    return o;
}

Level readLevel(const Tokens& t, int from, int to) {
    Level level;
    int pos = from;
    level.first = readOperand(t, pos, to);
    while (pos < to) {
        Step step;
        step.opFrom = pos;
        if (t[pos].isSymbol(u",")) {
            ++pos;
        } else {
            step.right = isRightJoin(t, pos);
            while (pos < to && !t[pos].isWord(u"JOIN")) ++pos;
            ++pos;
        }
        step.opTo = pos;
        if (pos >= to) break;
        step.operand = readOperand(t, pos, to);
        if (pos < to && t[pos].isWord(u"ON")) {
            step.condFrom = ++pos;
            int depth = 0;
            while (pos < to) {
                if (t[pos].isSymbol(u"(")) ++depth;
                if (t[pos].isSymbol(u")")) --depth;
                if (depth == 0 && (t[pos].isSymbol(u",") || startsJoin(t, pos))) break;
                ++pos;
            }
            step.condTo = pos;
        }
        level.steps.append(step);
    }
    return level;
}

Tokens slice(const Tokens& t, int from, int to) { return t.mid(from, to - from); }

Tokens rewriteLevel(const Tokens& t, int from, int to);

Tokens operandTokens(const Tokens& t, const Operand& o) {
    if (o.innerFrom < 0) return slice(t, o.from, o.to);
    Tokens out{symbol(u"("_qs)};
    out += rewriteLevel(t, o.innerFrom, o.innerTo);
    out += slice(t, o.innerTo, o.to);  // ")" and an alias
    return out;
}

// The join of one parenthesis level, its RIGHT JOINs turned round, left to right. A comma binds
// looser than a join: the left side of a RIGHT JOIN reaches back to the last comma only.
Tokens rewriteLevel(const Tokens& t, int from, int to) {
    const Level level = readLevel(t, from, to);
    Tokens done;
    Tokens joined = operandTokens(t, level.first);
    bool single = true;
    for (const Step& step : level.steps) {
        const Tokens operand = operandTokens(t, step.operand);
        if (step.condFrom < 0 && t[step.opFrom].isSymbol(u",")) {
            done += joined + Tokens{symbol(u","_qs)};
            joined = operand;
            single = true;
            continue;
        }
        const Tokens condition =
            step.condFrom < 0 ? Tokens() : Tokens{word(u"ON"_qs)} + slice(t, step.condFrom, step.condTo);
        if (step.right) {
            Tokens left = single ? joined : Tokens{symbol(u"("_qs)} + joined + Tokens{symbol(u")"_qs)};
            joined = operand + Tokens{word(u"LEFT"_qs), word(u"JOIN"_qs)} + left + condition;
        } else {
            joined += slice(t, step.opFrom, step.opTo) + operand + condition;
        }
        single = false;
    }
    return done + joined;
}

// The names the tables of a join go by, in the order the join names them.
QStringList tableRefs(const Tokens& t, int from, int to) {
    const Level level = readLevel(t, from, to);
    QList<Operand> operands{level.first};
    for (const Step& step : level.steps) operands.append(step.operand);
    QStringList refs;
    for (const Operand& o : operands) {
        if (o.innerFrom >= 0)
            refs += tableRefs(t, o.innerFrom, o.innerTo);
        else if (!o.ref.isEmpty())
            refs.append(o.ref);
    }
    return refs;
}

int fromClauseEnd(const Tokens& t, int from) {
    int depth = 0;
    for (int j = from + 1; j < endOf(t); ++j) {
        if (t[j].isSymbol(u"(")) ++depth;
        if (t[j].isSymbol(u")") && depth-- == 0) return j;
        if (depth == 0 && endsFromClause(t[j])) return j;
    }
    return endOf(t);
}

// True when the FROM clause has a RIGHT JOIN of its own (not one of a subquery inside it).
bool hasOwnRightJoin(const Tokens& t, int from, int to) {
    for (int j = from; j < to; ++j) {
        if (isSubquery(t, j)) j = matching(t, j);
        if (isRightJoin(t, j)) return true;
    }
    return false;
}

// A bare * in the select list that belongs to the FROM clause at `from`: its index, else -1.
int bareStar(const Tokens& t, int from) {
    int depth = 0;
    int select = -1;
    for (int j = from - 1; j >= 0; --j) {
        if (t[j].isSymbol(u")")) ++depth;
        if (t[j].isSymbol(u"(") && depth-- == 0) break;
        if (depth == 0 && t[j].isWord(u"SELECT")) {
            select = j;
            break;
        }
    }
    for (int j = select + 1; select >= 0 && j < from; ++j) {
        const bool alone =
            (t[j - 1].isSymbol(u",") || j == select + 1 || t[j - 1].is(Token::Kind::Number) ||
             t[j - 1].isWord(u"DISTINCT") || t[j - 1].isWord(u"DISTINCTROW") || t[j - 1].isWord(u"ALL")) &&
            (t[j + 1].isSymbol(u",") || j + 1 == from || t[j + 1].isWord(u"INTO"));
        if (t[j].isSymbol(u"*") && alone) return j;
    }
    return -1;
}

Tokens qualifiedStars(const QStringList& refs) {
    Tokens out;
    for (const QString& ref : refs) {
        if (!out.isEmpty()) out.append(symbol(u","_qs));
        out += Tokens{Token{Token::Kind::Bracket, ref, 0}, symbol(u"."_qs), symbol(u"*"_qs)};
    }
    return out;
}

}  // namespace

Tokens withoutRightJoins(const Tokens& tokens) {
    Tokens t = tokens;
    while (true) {
        // The last FROM clause first: a subquery's own clause is turned before the clause around it.
        int from = -1, to = -1;
        for (int i = endOf(t) - 1; i >= 0 && from < 0; --i) {
            if (!t[i].isWord(u"FROM")) continue;
            const int end = fromClauseEnd(t, i);
            if (hasOwnRightJoin(t, i + 1, end)) {
                from = i;
                to = end;
            }
        }
        if (from < 0) return t;
        const QStringList refs = tableRefs(t, from + 1, to);
        const Tokens rewritten = rewriteLevel(t, from + 1, to);
        // A join this reading does not follow is left to SQLite as it stands.
        if (hasOwnRightJoin(rewritten, 0, int(rewritten.size()))) return tokens;
        const int star = bareStar(t, from);
        Tokens out = star < 0 ? slice(t, 0, from + 1)
                              : slice(t, 0, star) + qualifiedStars(refs) + slice(t, star + 1, from + 1);
        out += rewritten;
        out += slice(t, to, int(t.size()));
        t = out;
    }
}

}  // namespace jet
