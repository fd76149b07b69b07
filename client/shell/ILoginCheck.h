#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// What the login dialog asks of the company's operators: the dialog sees names only; the stored
// passwords stay with the business class that verifies them.
class ILoginCheck {
public:
    virtual ~ILoginCheck() = default;
    // The ID of the operator the name and typed password log in, or nothing.
    virtual std::optional<int32_t> verify(const QString& name, const QString& typed) const = 0;
    // Whether the name is an operator who logs in without a password.
    virtual bool hasNoPassword(const QString& name) const = 0;
};
