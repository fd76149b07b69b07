/*
 * Checks how passwords are stored and compared: hash produces a salted Argon2id text, and verify
 * accepts a typed password that matches it after normalisation. Because of the salt, two hashes of
 * one password differ, so a stored value can be checked only through verify.
 */
#include <gtest/gtest.h>

#include "common/PasswordHash.h"

namespace {

TEST(PasswordHash, NoPasswordIsStoredAsEmptyAndMatchesOnlyEmpty) {
    EXPECT_EQ(password::hash(u""_qs), QString());
    EXPECT_EQ(password::hash(u" 　 "_qs), QString());
    EXPECT_TRUE(password::verify(u""_qs, u""_qs));
    EXPECT_TRUE(password::verify(u"　"_qs, u""_qs));
    EXPECT_FALSE(password::verify(u"abc"_qs, u""_qs));
}

TEST(PasswordHash, HashIsSaltedAndVerifiesTheNormalisedPassword) {
    const QString stored = password::hash(u"Kaimo123"_qs);
    EXPECT_TRUE(password::isHash(stored));
    EXPECT_TRUE(stored.startsWith(u"$argon2id$"_qs));
    EXPECT_NE(stored, password::hash(u"Kaimo123"_qs));  // a new salt every time
    EXPECT_FALSE(stored.contains(u"Kaimo123"_qs));

    struct Case {
        QString typed;
        bool matches;
    };
    // Normalisation drops outer blanks and folds full-width characters, but keeps case and inner
    // blanks.
    const Case cases[] = {
        {u"Kaimo123"_qs, true},
        {u" Kaimo123　"_qs, true},       // blanks around it, half- and full-width
        {u"Ｋａｉｍｏ１２３"_qs, true},  // typed in full-width through the input method
        {u"kaimo123"_qs, false},         // case counts
        {u"Kaimo 123"_qs, false},        // inner blanks count
        {u""_qs, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(password::verify(c.typed, stored), c.matches) << c.typed.toStdString();
}

TEST(PasswordHash, ClearOrDamagedStoredValuesMatchNothing) {
    EXPECT_FALSE(password::isHash(u"secret"_qs));
    // Equal texts still fail, since a stored value that is no hash is never compared as clear
    // text.
    EXPECT_FALSE(password::verify(u"secret"_qs, u"secret"_qs));
    QString damaged = password::hash(u"secret"_qs);
    // Cuts the end and leaves the prefix intact.
    damaged.chop(3);
    EXPECT_FALSE(password::verify(u"secret"_qs, damaged));
}

}  // namespace
