// The Settings page on the real module emulator: what is set comes back on Get.

#include "EmulatorWindow.h"
#include "framework/Codecs.h"

#include <QLineEdit>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testing_support;

// The fixture adds nothing to EmulatorWindow; `window` and its recorded boxes come from there.
class SettingsRoundTrip : public EmulatorWindow {};

// The six lines cover non-ASCII text, leading spaces and an empty line, and each must come back
// exactly as typed.
TEST_F(SettingsRoundTrip, HeaderSetComesBackOnGet) {
    const QString lines[6] = {
        "Tillmate demo shop", QString::fromUtf8("Šiaulių g. 7"), "  VAT LT100001", "Tel. 8 600 00000", "",
        "Thank you"};
    for (int n = 1; n <= 6; ++n)
        window.type(QStringLiteral("HeaderLine%1").arg(n), lines[n - 1]);
    window.click("ButtonSetHeader");
    ASSERT_THAT(window.messages.boxes(), ::testing::IsEmpty());

    // Overwriting every line and clearing every attribute before Get means the values checked
    // afterwards can only have been filled in by Get, not left over in the edits.
    for (int n = 1; n <= 6; ++n) {
        window.type(QStringLiteral("HeaderLine%1").arg(n), "overwritten");
        window.type(QStringLiteral("HeaderAttribute%1").arg(n), "");
    }
    window.click("ButtonGetHeader");
    EXPECT_THAT(window.messages.boxes(), ::testing::IsEmpty());
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(window.text(QStringLiteral("HeaderLine%1").arg(n)), lines[n - 1]) << "line " << n;
        // The test never types an attribute, yet after Get each one reads "41".
        EXPECT_EQ(window.text(QStringLiteral("HeaderAttribute%1").arg(n)), "41") << "line " << n;
    }
}

TEST_F(SettingsRoundTrip, TaxRateSetComesBackOnGet) {
    window.type("Tax2Rate", "21.5");
    window.click("ButtonSetTax2");
    ASSERT_THAT(window.messages.boxes(), ::testing::IsEmpty());

    // Clearing the edit first means any rate shown afterwards was written by Get.
    window.type("Tax2Rate", "");
    window.click("ButtonGetTax2");
    EXPECT_THAT(window.messages.boxes(), ::testing::IsEmpty());
    // The module formats the rate its own way; it must read back as the same number.
    const QString shown = window.text("Tax2Rate");
    ASSERT_FALSE(shown.isEmpty());
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so any text that StrToFloat reads as
    // 21.5 passes.
    EXPECT_DOUBLE_EQ(framework::StrToFloat(shown), 21.5) << shown.toStdString();
}
