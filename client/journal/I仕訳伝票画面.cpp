/*
 * Holds the maker of slip screens and the shared screen pointers, and brings a slip up in the
 * searched-slip screen, which is found again by its caption. A maker has to be set before a screen
 * is asked for.
 */
#include "client/journal/I仕訳伝票画面.h"

#include "client/context/M関数_会社.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Error.h"

std::shared_ptr<I仕訳伝票画面> gfrm伝票検索中;
std::shared_ptr<I仕訳伝票画面> gfrm伝票連続検索中;

namespace {
// A function-local static is built on first use, so the maker can be set from start-up code
// without regard to the order in which globals are initialized.
仕訳伝票画面Maker& maker() {
    static 仕訳伝票画面Maker instance;
    return instance;
}
bool withDepartments() { return g会社.部門設定 == 1; }
}  // namespace

void set仕訳伝票画面Maker(仕訳伝票画面Maker value) { maker() = std::move(value); }

std::shared_ptr<I仕訳伝票画面> new仕訳伝票画面(const QString& caption, bool 連続検索) {
    // Until the program hands over the slip screen, the operator is told that it is not there yet.
    if (!maker()) throw vb::Error(91, QStringLiteral("「仕訳伝票」の画面はまだ用意されていません。"));
    return maker()(caption, 連続検索);
}

QString df検索中Caption() {
    return withDepartments() ? QStringLiteral("検索中(部門)") : QStringLiteral("検索中(無部門)");
}

QString df連続検索中Caption() {
    return withDepartments() ? QStringLiteral("連続検索中(部門)") : QStringLiteral("連続検索中(無部門)");
}

void show検索中伝票(int32_t ID) {
    const QString caption = df検索中Caption();
    const vb::Variant id(ID);
    if (!dfIsFormLoaded(caption)) {
        gfrm伝票検索中 = new仕訳伝票画面(caption, false);
        // The same ID serves as both bounds, so the range holds just that slip.
        gfrm伝票検索中->検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
        return;
    }
    forms::Form* window = gfrm伝票検索中 ? gfrm伝票検索中->form() : nullptr;
    if (!window) throw vb::Error(91);
    window->show();
    window->activateWindow();
    window->setFocus();
    if (gfrm伝票検索中->Form状態() != 2)
        gfrm伝票検索中->検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
}
