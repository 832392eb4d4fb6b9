// The window on the emulator when the module answers slowly or refuses: a double click on "Sale"
// while the call runs sells one item, and a refusal's box says beneath the code what it means.

#include "EmulatorWindow.h"
#include "QueuedInput.h"
#include "emulator/tillcore_module.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gmock/gmock.h>
#include <thread>

using namespace testing_support;

namespace {

const char* const Sale = "ButtonFiscalReceiptItemSale";

// A fiscal receipt begun on the Fiscal Receipt page, shown, with an item typed in.
class SlowModule : public EmulatorWindow {
protected:
    void SetUp() override {
        EmulatorWindow::SetUp();
        if (HasFatalFailure())
            return;
        form->show();
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        window.click("ButtonBeginFiscalReceipt");
        window.type("FiscalReceiptItemName", "Rye bread");
        window.type("FiscalReceiptItemQuantity", "3");
        window.type("FiscalReceiptItemPrice", "1.29");
        ASSERT_THAT(window.messages.boxes(), ::testing::IsEmpty());
    }
    void TearDown() override {
        TillcoreModuleClearFault(nullptr);
        window.click("ButtonFiscalReceiptResetFiscal");
    }

    // The running total of the open receipt, as the module keeps it.
    static std::string receiptTotal() {
        char state[1024] = {};
        EXPECT_EQ(TillcoreModuleState(state, sizeof state), 0);
        return QString::fromLatin1(state).split(QChar(TILLCORE_FS)).value(2).toStdString();
    }
};

} // namespace

TEST_F(SlowModule, ADoubleClickOnSaleDuringALatencySellsOneItem) {
    using namespace std::chrono_literals;
    QWidget* sale = window.find(Sale);
    ASSERT_EQ(TillcoreModuleSetFault("latency", "1500"), 0);

    // The first click runs the sale; the second arrives 300 ms into its 1.5 s call.
    QueuedInput secondClick = QueuedInput::SecondClickOfDoubleClick(sale);
    std::atomic<bool> clicked{false};
    std::thread user([&] {
        std::this_thread::sleep_for(300ms);
        secondClick.post();
        clicked = true;
    });
    QElapsedTimer call;
    call.start();
    window.click(Sale);
    const qint64 took = call.elapsed();
    const bool clickedDuringTheCall = clicked;
    user.join();
    QCoreApplication::processEvents();
    ASSERT_GE(took, 1500) << "the latency fault did not hold the call";
    ASSERT_TRUE(clickedDuringTheCall) << "the second click came only after the call";

    ASSERT_EQ(TillcoreModuleClearFault("latency"), 0);
    EXPECT_EQ(receiptTotal(), "3.87");

    // A click once the call has returned sells as before.
    QueuedInput::Click(sale).post();
    QCoreApplication::processEvents();
    EXPECT_EQ(receiptTotal(), "7.74");
    EXPECT_THAT(window.messages.boxes(), ::testing::IsEmpty());
}

TEST_F(SlowModule, APaperOutRefusalSaysWhatTheCodeMeans) {
    ASSERT_EQ(TillcoreModuleSetFault("paper-out", nullptr), 0);
    window.click(Sale);
    window.type("FiscalReceiptItemPrice", "1,29");
    window.click(Sale);
    EXPECT_THAT(window.messages.boxes(),
                ::testing::ElementsAre(
                    ErrorBox("PrintRecItemDepart: error 40", "Paper out."),
                    ExceptionBox("PrintRecItemDepart", "'1,29' is not a valid floating point value")));
}
