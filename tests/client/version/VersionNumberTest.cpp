/*
 * Checks, without any file, the two functions that turn a stored version into the number the steps
 * compare with. Company versions become hundredths from 1.00 to 1.40, payables versions whole
 * numbers from 1 to 5.
 */
#include <gtest/gtest.h>

#include "client/version/VersionNumber.h"

TEST(VersionNumber, CompanyVersionsBecomeTheirHundredth) {
    struct Case {
        double stored;
        double expected;
    };
    // Hundredths are cut, not rounded, unless the rest exceeds 0.009: 1.009 gives 1.00, but 1.0091
    // gives 1.01.
    const Case cases[] = {
        {-3, 1.00},     {0, 1.00},     {1.00, 1.00},   {1.009, 1.00}, {1.0091, 1.01},
        {1.0299, 1.03}, {1.03, 1.03},  {1.0391, 1.04}, {1.35, 1.35},  {1.389, 1.38},
        {1.39, 1.39},   {1.399, 1.39}, {1.3995, 1.40}, {2, 1.40},
    };
    for (const Case& c : cases) EXPECT_EQ(version::normalizedFileVersion(c.stored), c.expected) << c.stored;
    // Exactly the nearest doubles of the written decimals, so a file at a threshold skips that step.
    EXPECT_FALSE(version::normalizedFileVersion(1.03) < 1.03);
    EXPECT_TRUE(version::normalizedFileVersion(1.0299) >= 1.03);
}

TEST(VersionNumber, PayablesVersionsBecomeWholeNumbers) {
    struct Case {
        double stored;
        double expected;
    };
    // The same idea in whole numbers: 1.9 is still 1, while 1.95 is taken as 2.
    const Case cases[] = {{0, 1}, {1, 1},   {1.9, 1},  {1.95, 2}, {2, 2}, {3.9, 3},
                          {4, 4}, {4.9, 4}, {4.95, 5}, {5, 5},    {9, 5}};
    for (const Case& c : cases) EXPECT_EQ(version::normalized名簿Version(c.stored), c.expected) << c.stored;
}
