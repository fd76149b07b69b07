#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <typeinfo>

// Forms made ahead. Making a large screen's widgets is a good part of opening it (the slip window's
// some hundred widgets take milliseconds), and it does not depend on what the screen will show: a
// form's constructor lays out its controls, its formLoad reads the files. So once a form of a kind
// has been taken and the program has been idle a little, the next form of that kind is made by the
// same maker and kept hidden and unloaded; the next opening of the kind takes it and loads it then,
// so that it shows what the files hold at the opening, as a form made at the opening would.
//
// A kept form is as its maker left it: never shown, loaded or given a parent. It is dropped instead
// of taken when the application's style, palette or font changed since it was made, which its
// widgets took when they were made. One form is kept for each kind; the kept forms go before the
// application does.
namespace forms {

class Form;

using FormMaker = std::function<std::unique_ptr<Form>()>;

// The form kept for the kind, or one made by `make` now when none is kept; either way the next one
// is made ahead by `make` a little later (kFormAheadDelayMs). The caller owns the form.
std::unique_ptr<Form> takeFormMadeAhead(const QString& kind, const FormMaker& make);

// Makes a form of the kind by `make` a little later (kFormAheadDelayMs) and keeps it, unless one is
// kept then: for the first opening of a kind, after the program has started.
void makeFormAheadSoon(const QString& kind, const FormMaker& make);

// Whether a form of the kind is kept.
bool hasFormMadeAhead(const QString& kind);

// Drops every kept form; none is made ahead for a form taken before.
void dropFormsMadeAhead();

// After the opened window's first paint and whatever its opening set off, before a person opens
// the next one.
constexpr int kFormAheadDelayMs = 50;

// The kind of the forms of class F, and their maker as the functions above take it.
template <class F>
QString formKind() {
    return QString::fromLatin1(typeid(F).name());
}
template <class F>
FormMaker formMaker(const std::function<std::unique_ptr<F>()>& make) {
    return [make] { return std::unique_ptr<Form>(make()); };
}

// The form of class F kept for it, or one made by `make` now (see takeFormMadeAhead).
template <class F>
F* formMadeAhead(const std::function<std::unique_ptr<F>()>& make) {
    return static_cast<F*>(takeFormMadeAhead(formKind<F>(), formMaker(make)).release());
}

}  // namespace forms
