#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "runtime/vb/Variant.h"

namespace forms {
class Form;
}

// The slip entry screen as the slip search and the journal list reach it: they open instances of
// it over found slips and make an open one show a given slip. The program hands a maker of real
// slip screens to set仕訳伝票画面Maker at start-up; tests hand a double.
class I仕訳伝票画面 {
public:
    virtual ~I仕訳伝票画面() = default;
    // The window, nullptr once it has closed.
    virtual forms::Form* form() const = 0;
    virtual int32_t Form状態() const = 0;
    // Shows the first slip in the date range or ID range (Null: no bound).
    virtual void 検索実行(const vb::Variant& 日付From, const vb::Variant& 日付To, const vb::Variant& IDFrom,
                          const vb::Variant& IDTo) = 0;
    // A continuous-search instance reads T_仕訳ID again and shows the first slip listed there.
    virtual void 連続検索再読込() = 0;
};

// Creates a slip screen with the caption, used for one searched slip (連続検索 false: its
// 検索に使用 is True) or for paging through the slips of T_仕訳ID (連続検索 true: its 連続検索に使用
// is True), and shows it modeless.
using 仕訳伝票画面Maker =
    std::function<std::shared_ptr<I仕訳伝票画面>(const QString& caption, bool 連続検索)>;
void set仕訳伝票画面Maker(仕訳伝票画面Maker maker);
// A new slip screen from the maker; error 91 (the screen is not there yet) when no maker was
// handed over.
std::shared_ptr<I仕訳伝票画面> new仕訳伝票画面(const QString& caption, bool 連続検索);

// The instances last opened for one searched slip (the journal list's) and for the found slips of a
// slip search.
extern std::shared_ptr<I仕訳伝票画面> gfrm伝票検索中;
extern std::shared_ptr<I仕訳伝票画面> gfrm伝票連続検索中;

// Shows the slip of the ID in the searched-slip instance: a new one when none is open; an open one
// comes forward and moves to the slip unless its slip is being edited (state 2). Raises vb::Error.
void show検索中伝票(int32_t ID);

// The captions of the two kinds of instance, by the company's department setting.
QString df検索中Caption();
QString df連続検索中Caption();
