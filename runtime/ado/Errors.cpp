/*
 * Maps the layer's error numbers to their standard texts and throws them as vb::Error, so that
 * callers can raise an error by its number alone. The second form of raise carries a text of the
 * caller's own and does not consult the table.
 */
#include "runtime/ado/Errors.h"

#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace ado::err {

// The texts are the ones a Japanese user of the platform reads for the same numbers.
QString description(int32_t number) {
    // Callers may show these texts to the user, so a new number needs its case here as well as its
    // constant in the header.
    switch (number) {
        case kBadArgument:
            return u"引数が間違った型、許容範囲外、または競合しています。"_s;
        case kNoCurrentRecord:
            return u"BOF と EOF のいずれかが True になっているか、または現在のレコードが削除されています。"
                   u"要求された操作には、現在のレコードが必要です。"_s;
        case kNotAllowedInContext:
            return u"この操作は、このコンテキストでは許可されていません。"_s;
        case kNotSupported:
            return u"現在の Recordset はこの操作をサポートしていません。"
                   u"プロバイダ、または選択されたロックの種類の制限の可能性があります。"_s;
        case kItemNotFound:
            return u"要求された名前、または序数に対応する項目がコレクションで見つかりません。"_s;
        case kNameExists:
            return u"追加できません。同じ名前のオブジェクトが既にコレクションに存在します。"_s;
        case kObjectClosed:
            return u"オブジェクトが閉じている場合は、操作は許可されません。"_s;
        case kObjectOpen:
            return u"オブジェクトが開いている場合は、操作は許可されません。"_s;
        case kConnectionUnusable:
            return u"接続を、この操作を実行するために使用することはできません。"
                   u"このコンテキストで閉じられているか無効です。"_s;
        case kOperationCancelled:
            return u"操作はユーザーによって取り消されました。"_s;
        case kMultipleStep:
            return u"複数ステップの操作でエラーが発生しました。各状態の値を確認してください。"_s;
        case kRowChanged:
            return u"行の更新場所が見つかりません。"
                   u"最後に読み込まれたときから、いくつかの値が変更された可能性があります。"_s;
        case kDeletedRow:
            return u"行ハンドルが、削除された行または削除のマークが付いた行を参照しました。"_s;
        case kFetchBackward:
            return u"行セットは逆方向のフェッチをサポートしていません。"_s;
        case kNoTransaction:
            return u"アクティブなトランザクションはありません。"_s;
        case kTransactionExists:
            return u"このセッションでアクティブにできるトランザクションは 1 つだけです。"_s;
        default:
            // Numbers without a case, kProviderFailure among them, get an empty text; raise them
            // with the two-argument form when the message matters.
            return {};
    }
}

void raise(int32_t number) { throw vb::Error(number, description(number)); }

// The text is passed on as given, even when it is empty; the standard one is not filled in.
void raise(int32_t number, const QString& text) { throw vb::Error(number, text); }

}  // namespace ado::err
