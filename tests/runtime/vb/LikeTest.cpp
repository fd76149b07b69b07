/*
 * Checks the Like operator through a table of text, pattern and result, then the patterns it must
 * refuse. Matching covers the whole text and compares characters by their binary value.
 */
#include <gtest/gtest.h>

#include "runtime/vb/Error.h"
#include "runtime/vb/Like.h"

namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool expected;
};

TEST(LikeTest, PatternTable) {
    // A star must be able to give up a first attempt: in mississippi the si at position 4 is
    // followed by s, and sip is found further on. In a*a*a the three letters need three
    // characters, so aa fails. Inside brackets a hyphen at either end is a literal, as are *, ?
    // and #, and an empty list matches no character at all.
    const LikeCase cases[] = {
        {"", "", true},
        {"", "*", true},
        {"a", "", false},
        {"abc", "abc", true},
        {"abc", "ABC", false},  // binary comparison
        {"abc", "a*", true},
        {"abc", "*c", true},
        {"abc", "*b*", true},
        {"abc", "*d*", false},
        {"仕訳伝票の一覧", "*伝票*", true},
        {"aXbXc", "*X*X*", true},
        {"aXbc", "*X*X*", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"a１c", "a#c", false},  // a full-width digit is not 0-9
        {"T_試算表5_x", "T_試算表#_*", true},
        {"T_試算表15_x", "T_試算表#_*", false},
        {"b", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"b", "[!a-c]", false},
        {"-", "[a-]", true},
        {"-", "[-a]", true},
        {"b", "[a-]", false},
        {"x", "[xyz]", true},
        {"[", "[[]", true},
        {"*", "[*]", true},
        {"a*", "a[*]", true},
        {"ab", "a[*]", false},
        {"?", "[?]", true},
        {"#", "[#]", true},
        {"ab", "a[]b", true},
        {"ア", "[ァ-ン]", true},
        {"あ", "[ァ-ン]", false},
        {"FRM仕訳伝票 - 2", "*仕訳伝票*", true},
        {"aaa", "a*a*a", true},
        {"aa", "a*a*a", false},
        {"mississippi", "*sip*", true},
    };
    for (const LikeCase& c : cases) {
        EXPECT_EQ(vb::Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.expected)
            << c.text << " Like " << c.pattern;
    }
}

TEST(LikeTest, UnclosedListIsInvalidPattern) {
    try {
        vb::Like("a", "[a");
        // Reached when no error is raised; without it a pattern that is accepted would pass
        // unnoticed.
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 93);
    }
    EXPECT_THROW(vb::Like("a", "[z-a]"), vb::Error);
}

}  // namespace
