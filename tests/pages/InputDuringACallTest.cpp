// What the user does while a device call holds the window: the clicks and key presses queued
// meanwhile are dropped when the call returns, so a double click on "Sale" sells once; what the
// user does after the call works as before.

#include "FormFixture.h"
#include "QueuedInput.h"

#include "framework/Cursor.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace testing_support;

namespace {

const char* const Sale = "ButtonFiscalReceiptItemSale";

} // namespace

class InputDuringACall : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        form->show();
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        type("FiscalReceiptItemName", "Milk");
        type("FiscalReceiptItemQuantity", "3");
        type("FiscalReceiptItemPrice", "1.29");
        device.clearCalls();
    }

    // The sale's device call queues `input` the first time it runs, as a user acting during a slow
    // call would, and answers `result`.
    void queueDuringTheSale(QueuedInput& input, int result = 0) {
        device.setHandler("PrintRecItemDepart", [&input, result](const DeviceCall&, char*) {
            input.post();
            return result;
        });
    }

    // Returns to the event loop: input still queued is delivered now.
    static void backInTheEventLoop() { QCoreApplication::processEvents(); }

    long sales() const {
        const std::vector<std::string> names = device.callNames();
        return std::count(names.begin(), names.end(), "PrintRecItemDepart");
    }
};

TEST_F(InputDuringACall, InputQueuedWhileTheSaleRunsDoesNotSellAgain) {
    struct Case {
        const char* what;
        std::function<QueuedInput(QWidget* sale)> input;
    };
    const Case cases[] = {
        {"the second click of a double click", &QueuedInput::SecondClickOfDoubleClick},
        {"two more clicks",
         [](QWidget* sale) { return QueuedInput::Click(sale).then(QueuedInput::Click(sale)); }},
        {"the space bar on the focused button", &QueuedInput::SpaceBar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.clearCalls();
        QueuedInput input = c.input(find(Sale));
        queueDuringTheSale(input);
        click(Sale);
        backInTheEventLoop();
        EXPECT_EQ(sales(), 1);
        EXPECT_EQ(framework::AppCursor(), framework::crDefault);
    }
    EXPECT_THAT(boxes(), ::testing::IsEmpty());
}

TEST_F(InputDuringACall, InputAfterTheCallWorksAsBefore) {
    QueuedInput during = QueuedInput::SecondClickOfDoubleClick(find(Sale));
    queueDuringTheSale(during);
    click(Sale);
    backInTheEventLoop();
    ASSERT_EQ(sales(), 1);

    QueuedInput::Click(find(Sale)).post();
    backInTheEventLoop();
    EXPECT_EQ(sales(), 2) << "a click after the call sells";
    QueuedInput::SpaceBar(find(Sale)).post();
    backInTheEventLoop();
    EXPECT_EQ(sales(), 3) << "the space bar after the call sells";
}

// The box that reports a refused call runs its own event loop; what was queued during the call
// must not reach the window (nor the box) there.
TEST_F(InputDuringACall, InputQueuedDuringARefusedCallIsDroppedBeforeTheBoxShows) {
    QueuedInput input = QueuedInput::Click(find("ButtonFiscalReceiptCopy"));
    queueDuringTheSale(input, 40);
    messages.onShow = [](const ShownBox&) { QCoreApplication::processEvents(); };
    click(Sale);
    backInTheEventLoop();
    EXPECT_EQ(device.callNames(), std::vector<std::string>{"PrintRecItemDepart"});
    EXPECT_THAT(boxes(), ::testing::ElementsAre(ErrorBox("PrintRecItemDepart: error 40")));
}
