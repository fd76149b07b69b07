#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace vb {

// The run-time error numbers the layers raise. Business code and stored error lines test for these
// numbers, so they never change.
namespace err {
inline constexpr int32_t kInvalidCall = 5;
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kOutOfMemory = 7;
inline constexpr int32_t kSubscript = 9;
inline constexpr int32_t kDivisionByZero = 11;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kInternal = 51;
inline constexpr int32_t kFileNotFound = 53;
inline constexpr int32_t kPathFileAccess = 75;
inline constexpr int32_t kObjectNotSet = 91;
inline constexpr int32_t kInvalidNull = 94;
inline constexpr int32_t kSetNotAtRunTime = 382;  // a design-time property written while the program runs
inline constexpr int32_t kSetNotPermitted = 387;
inline constexpr int32_t kGetNotAtRunTime = 393;  // a design-time property read while the program runs
inline constexpr int32_t kObjectRequired = 424;
inline constexpr int32_t kNotSupported = 438;
inline constexpr int32_t kArgumentNotOptional = 449;
inline constexpr int32_t kDuplicateKey = 457;
inline constexpr int32_t kElementNotFound = 32811;
}  // namespace err

// A run-time error: its number and text, raised by the layers and by business code and caught where a
// procedure traps its errors (see trap() below).
class Error : public std::exception {
public:
    // Uses the standard description of the number.
    explicit Error(int32_t number);
    Error(int32_t number, QString description);

    int32_t number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

    // The standard text of a run-time error number ("" when unknown).
    static QString standardDescription(int32_t number);

private:
    int32_t number_;
    QString description_;
    std::string what_;
};

// The error line of the result strings: name, TAB, number, TAB, description, LF; name and description
// lose their leading and trailing half-width blanks only.
QString errorLine(const QString& procedureName, int32_t number, const QString& description);

// Trims U+0020 only (QString::trimmed would also take tabs, line feeds and full-width blanks).
QString trimBlanks(const QString& text);

// The number and description of the exception being handled (call inside a catch block only):
// a vb::Error as it is, std::bad_alloc as error 7, any other exception as error 51 with its text.
Error currentError();

// Runs the body of a procedure that returns a result string; an error escaping it becomes the
// procedure's error line, so the caller always gets a result string and never an exception.
template <class Body>
QString trap(const QString& procedureName, Body&& body) {
    try {
        return body();
    } catch (...) {
        const Error e = currentError();
        return errorLine(procedureName, e.number(), e.description());
    }
}

// Runs the body of a function that answers a neutral value when anything fails.
template <class T, class Body>
T trapValue(T neutral, Body&& body) {
    try {
        return body();
    } catch (...) {
        return neutral;
    }
}

}  // namespace vb
