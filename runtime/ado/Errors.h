#pragma once

#include <QString>
#include <cstdint>

// The run-time errors of the data-access layer, with the numbers and texts callers test for (a
// duplicate slip number, a row changed by another user); they never change.
namespace ado::err {

inline constexpr int32_t kBadArgument = 3001;
inline constexpr int32_t kNoCurrentRecord = 3021;
inline constexpr int32_t kNotAllowedInContext = 3219;
inline constexpr int32_t kNotSupported = 3251;
inline constexpr int32_t kItemNotFound = 3265;
inline constexpr int32_t kNameExists = 3367;
inline constexpr int32_t kObjectClosed = 3704;
inline constexpr int32_t kObjectOpen = 3705;
inline constexpr int32_t kConnectionUnusable = 3709;
// The operator stopped the command whose rows were being read (ReadSteps.h).
inline constexpr int32_t kOperationCancelled = 3712;
// A value the field cannot take (wrong type, too long, Null where Null is not allowed).
inline constexpr int32_t kMultipleStep = -2147217887;
// The row was changed or deleted by someone else since it was read (optimistic locking).
inline constexpr int32_t kRowChanged = -2147217864;
inline constexpr int32_t kDeletedRow = -2147217885;
inline constexpr int32_t kFetchBackward = -2147217884;
// The provider's general failure: a unique-key violation, a file that cannot be opened.
inline constexpr int32_t kProviderFailure = -2147467259;
inline constexpr int32_t kNoTransaction = -2147168242;
inline constexpr int32_t kTransactionExists = -2147168237;

// The standard text of one of the numbers above ("" for others).
QString description(int32_t number);

// Throws vb::Error with the number and its standard text, or the given text.
[[noreturn]] void raise(int32_t number);
[[noreturn]] void raise(int32_t number, const QString& description);

}  // namespace ado::err
