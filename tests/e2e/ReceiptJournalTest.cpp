// The window on the real emulator: a whole receipt is sold and paid, then the electronic journal read
// shows it and its checksum compares equal.

#include "EmulatorWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gmock/gmock.h>

using namespace testing_support;

namespace {

// Each test drives the form through the `window` member that EmulatorWindow gives the fixture, and
// reads the message boxes it has recorded from `window.messages`.
class ReceiptOnTheEmulator : public EmulatorWindow {};

} // namespace

// Two loaves at 1.25 make 2.50. That is the amount the journal must show. The cash of 5 covers it,
// so the receipt can end.
TEST_F(ReceiptOnTheEmulator, ASoldReceiptAppearsInTheJournalWithAMatchingChecksum) {
    window.click("ButtonBeginFiscalReceipt");
    window.type("FiscalReceiptItemName", "Rye bread");
    window.type("FiscalReceiptItemQuantity", "2");
    window.type("FiscalReceiptItemPrice", "1.25");
    window.click("ButtonFiscalReceiptItemSale");
    window.type("FiscalReceiptCash1", "5");
    window.click("ButtonEndFiscalReceipt");
    // With no box after the end, every step of the receipt was accepted. Asserting here stops the
    // journal checks from running against a receipt that was refused.
    ASSERT_THAT(window.messages.boxes(), ::testing::IsEmpty());

    window.click("ButtonJournalRead");
    ASSERT_THAT(window.messages.boxes(), ::testing::IsEmpty());
    const QString journal = window.find<QPlainTextEdit>("JournalText")->toPlainText();
    EXPECT_TRUE(journal.contains("Rye bread")) << journal.toStdString();
    EXPECT_TRUE(journal.contains("2.50")) << journal.toStdString();
    auto* current = window.find<QLineEdit>("JournalCurrentCrc");
    auto* calculated = window.find<QLineEdit>("JournalCalculatedCrc");
    // The calculated checksum is shown as eight hex digits. Parsing both fields with base 16
    // compares their values, so letter case or leading zeros cannot make them differ.
    EXPECT_EQ(calculated->text().size(), 8);
    EXPECT_EQ(calculated->text().toUInt(nullptr, 16), current->text().toUInt(nullptr, 16));
    // Equal values are not enough: the calculated field must also not be drawn in pure red text.
    EXPECT_NE(calculated->palette().color(QPalette::Text), QColor(255, 0, 0));
}

// One cheese at 10 paid with 1 leaves 9 unpaid, so ending the receipt must raise exactly one box.
TEST_F(ReceiptOnTheEmulator, AReceiptThatIsNotPaidInFullIsRefused) {
    window.click("ButtonBeginFiscalReceipt");
    window.type("FiscalReceiptItemName", "Cheese");
    window.type("FiscalReceiptItemQuantity", "1");
    window.type("FiscalReceiptItemPrice", "10");
    window.click("ButtonFiscalReceiptItemSale");
    window.type("FiscalReceiptCash1", "1");
    window.click("ButtonEndFiscalReceipt");
    ASSERT_EQ(window.messages.boxes().size(), 1u);
    // Only the prefix is fixed. The streamed text prints the whole box when the check fails.
    EXPECT_TRUE(window.messages.boxes()[0].text.startsWith("EndFiscalReceiptCurrEx: error "))
        << window.messages.boxes()[0].text.toStdString();
    // Resets the receipt that the refused end left open.
    window.click("ButtonFiscalReceiptResetFiscal");
}
