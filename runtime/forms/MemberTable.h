#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "runtime/vb/Variant.h"

namespace forms {

class Control;

// The members of a class of controls by name: built once for the class, shared by all its instances
// and never changed after it is built. Names are found without regard to case; an entry added under a
// name the table holds replaces the earlier one, which is how a class redefines a member of its base.
class MemberTable {
public:
    using Args = std::vector<vb::Variant>;
    // Without a getter a property is write-only, without a setter read-only; a method has only `call`.
    struct Member {
        QString name;
        std::function<vb::Variant(Control&, const Args& index)> get;
        std::function<void(Control&, const vb::Variant& value, const Args& index)> set;
        std::function<vb::Variant(Control&, Args& args)> call;
    };

    const Member* find(const QString& name) const;
    void add(Member member);

private:
    QHash<QString, Member> members_;
};

// Builds the table of the class `Self` on its base's table; each entry is given the control as a
// `Self&`. A class with members of its own keeps its table in a function-local static:
//
//     static const MemberTable table = MembersOf<Self>(Base::memberTable()).property(...).method(...);
template <class Self>
class MembersOf {
public:
    using Args = MemberTable::Args;
    using Get = std::function<vb::Variant(Self&, const Args& index)>;
    using Set = std::function<void(Self&, const vb::Variant& value, const Args& index)>;
    using Call = std::function<vb::Variant(Self&, Args& args)>;

    explicit MembersOf(const MemberTable& base) : table_(base) {}

    MembersOf& property(const QString& name, Get get, Set set = {}) {
        MemberTable::Member member{name, {}, {}, {}};
        if (get)
            member.get = [get = std::move(get)](Control& c, const Args& index) {
                return get(self(c), index);
            };
        if (set) {
            member.set = [set = std::move(set)](Control& c, const vb::Variant& value, const Args& index) {
                set(self(c), value, index);
            };
        }
        table_.add(std::move(member));
        return *this;
    }

    MembersOf& method(const QString& name, Call call) {
        table_.add(
            {name, {}, {}, [call = std::move(call)](Control& c, Args& args) { return call(self(c), args); }});
        return *this;
    }

    operator MemberTable() const { return table_; }

private:
    static Self& self(Control& control) { return static_cast<Self&>(control); }

    MemberTable table_;
};

}  // namespace forms
