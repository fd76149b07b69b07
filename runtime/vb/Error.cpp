/*
 * Turns run-time error numbers into exceptions with Japanese texts, and exceptions into the line a
 * result string carries. Building an Error from a number alone looks its text up in the table. On
 * the way back, currentError() brings whatever was caught down to an Error, whose number and
 * description errorLine() then joins with tabs.
 */
#include "runtime/vb/Error.h"

#include <new>

namespace vb {

namespace {

struct KnownError {
    int32_t number;
    const char16_t* text;
};

// A number without a row here, such as 53 or 75, gets an empty description, so its raiser has to
// pass one.
constexpr KnownError kKnownErrors[] = {
    {err::kInvalidCall, u"プロシージャの呼び出し、または引数が不正です。"},
    {err::kOverflow, u"オーバーフローしました。"},
    {err::kOutOfMemory, u"メモリが不足しています。"},
    {err::kSubscript, u"インデックスが有効範囲にありません。"},
    {err::kDivisionByZero, u"0 で除算しました。"},
    {err::kTypeMismatch, u"型が一致しません。"},
    {err::kInternal, u"内部エラーです。"},
    {err::kObjectNotSet, u"オブジェクト変数または With ブロック変数が設定されていません。"},
    {err::kInvalidNull, u"Null の使い方が不正です。"},
    {err::kSetNotAtRunTime, u"実行時にはこのプロパティを設定できません。"},
    {err::kSetNotPermitted, u"このプロパティは設定できません。"},
    {err::kGetNotAtRunTime, u"実行時にはこのプロパティを取得できません。"},
    {err::kObjectRequired, u"オブジェクトが必要です。"},
    {err::kNotSupported, u"オブジェクトは、このプロパティまたはメソッドをサポートしていません。"},
    {err::kArgumentNotOptional, u"引数は省略できません。"},
    {err::kDuplicateKey, u"このキーは既にこのコレクションの要素に割り当てられています。"},
    {err::kElementNotFound, u"要素が見つかりません。"},
};

}  // namespace

Error::Error(int32_t number) : Error(number, standardDescription(number)) {}

// The what() text is built here once because what() is noexcept and hands out a pointer into it.
Error::Error(int32_t number, QString description) : number_(number), description_(std::move(description)) {
    what_ = (QString::number(number_) + u' ' + description_).toStdString();
}

QString Error::standardDescription(int32_t number) {
    for (const KnownError& known : kKnownErrors) {
        if (known.number == number) return QString::fromUtf16(known.text);
    }
    return {};
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.mid(begin, end - begin);
}

QString errorLine(const QString& procedureName, int32_t number, const QString& description) {
    return trimBlanks(procedureName) + u'\t' + QString::number(number) + u'\t' + trimBlanks(description) +
           u'\n';
}

Error currentError() {
    try {
        // Rethrows the active exception to sort it by type; Error and bad_alloc both derive from
        // std::exception, so they must be caught before it.
        throw;
    } catch (const Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Error(err::kOutOfMemory);
    } catch (const std::exception& e) {
        return Error(err::kInternal, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Error(err::kInternal);
    }
}

}  // namespace vb
