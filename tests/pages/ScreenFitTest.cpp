// The window on a screen smaller than itself: it fits inside the screen's available area and its
// pages scroll, by the scroll bars and by the keyboard focus. On a screen that holds it nothing
// changes. The screens are those of OffscreenScreens.h; the screen at a scale of 2 is tried in a
// run of its own.

#include "app/ScreenFit.h"
#include "FormFixture.h"
#include "OffscreenScreens.h"
#include "pages/PageLayout.h"

#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <iostream>

using namespace testing_support;

TEST(FittedClientSize, IsTheContentWhereItFitsElseTheRoomWithABarOnEachSideThatScrolls) {
    const QSize content(792, 602);
    const int bar = 14;
    struct Case {
        QSize room;
        QSize fitted;
        const char* what;
    };
    const Case cases[] = {
        {{1280, 1024}, {792, 602}, "room to spare"},
        {{792, 602}, {792, 602}, "room for exactly the content"},
        {{1020, 596}, {806, 596}, "too low: scrolls down, a bar's width wider"},
        {{806, 596}, {806, 596}, "too low, with just room for the bar beside the content"},
        {{805, 596}, {805, 596}, "too low, and the bar leaves too little width: scrolls both ways"},
        {{780, 1024}, {780, 616}, "too narrow: scrolls across, a bar's height higher"},
        {{780, 610}, {780, 610}, "too narrow, and the bar leaves too little height: scrolls both ways"},
        {{636, 508}, {636, 508}, "too small both ways"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedClientSize(content, c.room, bar), c.fitted) << c.what;
}

namespace {

// How much of `w` the view shows, against how much of it could be shown at once.
bool inView(const QScrollArea* view, const QWidget* w) {
    const QRect at(w->mapTo(view->viewport(), QPoint(0, 0)), w->size());
    const QRect shown = view->viewport()->rect() & at;
    return shown.width() == std::min(at.width(), view->viewport()->width()) &&
           shown.height() == std::min(at.height(), view->viewport()->height());
}

bool holdsTheWindow(const QScreen* screen) {
    const QSize room = screen->availableGeometry().size();
    return room.width() >= 792 && room.height() >= 602;
}

} // namespace

class FitToScreen : public FormFixture {
protected:
    void showOn(QScreen* screen) {
        createForm();
        PutOnScreen(form.get(), screen);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_EQ(form->screen(), screen);
    }

    QScrollArea* view() const { return find<QScrollArea>("PageView"); }
    void scrollTo(int x, int y) const {
        view()->horizontalScrollBar()->setValue(x);
        view()->verticalScrollBar()->setValue(y);
    }
    QPoint scrolled() const {
        return {view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value()};
    }

    // Tab from the tab bar through every shown page; checks that each control reached is in view.
    QStringList walkEveryPage() const {
        QStringList walked;
        for (int i = 0; i < form->PageControl1->count(); ++i) {
            if (!form->PageControl1->isTabVisible(i))
                continue;
            form->PageControl1->setCurrentIndex(i);
            QTabBar* bar = form->PageControl1->tabBar();
            bar->setFocus(Qt::TabFocusReason);
            for (int step = 0; step < 400; ++step) {
                QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
                QWidget* now = form->focusWidget();
                if (now == bar)
                    break;
                walked << now->objectName() + "/" + now->accessibleName();
                EXPECT_TRUE(inView(view(), now)) << walked.last().toStdString() << " out of view";
            }
        }
        return walked;
    }
};

TEST_F(FitToScreen, OnAScreenThatHoldsItNothingChanges) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(holdsTheWindow(screen)) << screen->name().toStdString();
    showOn(screen);
    EXPECT_EQ(form->size(), QSize(792, 602));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "still not resizable";
    EXPECT_FALSE(view()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view()->verticalScrollBar()->isVisible());
    EXPECT_EQ(QRect(form->PageControl1->mapTo(form.get(), QPoint(0, 0)), form->PageControl1->size()),
              QRect(0, 0, 792, 602))
        << "the page control fills the window";
    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(form->frameGeometry()));
    EXPECT_LE((form->frameGeometry().center() - area.center()).manhattanLength(), 2) << "centred";

    // Focus anywhere scrolls nothing.
    form->findChild<QWidget*>("ButtonSettingsResetFiscal")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(scrolled(), QPoint(0, 0));
}

TEST_F(FitToScreen, OnAScreenTooSmallTheWindowFitsAndThePagesScroll) {
    int tried = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (holdsTheWindow(screen))
            continue;
        ++tried;
        const QRect area = screen->availableGeometry();
        SCOPED_TRACE(screen->name().toStdString());
        showOn(screen);
        std::cout << "on " << screen->name().toStdString() << " (" << area.width() << "x" << area.height()
                  << " at a scale of " << screen->devicePixelRatio() << "): window " << form->width() << "x"
                  << form->height() << "\n";

        // Inside the area, as large as the area allows, and still of a fixed size.
        EXPECT_TRUE(area.contains(form->frameGeometry()));
        EXPECT_TRUE(form->width() >= 792 || form->frameGeometry().width() == area.width());
        EXPECT_TRUE(form->height() >= 602 || form->frameGeometry().height() == area.height());
        EXPECT_EQ(form->minimumSize(), form->maximumSize());

        // The pages keep their size and their controls their places; a bar shows on each side that
        // does not hold them.
        EXPECT_EQ(form->PageControl1->size(), QSize(792, 602));
        auto* reset = find<QWidget>("ButtonSettingsResetFiscal");
        EXPECT_EQ(reset->geometry(), pages::ResetButtonRect);
        EXPECT_EQ(view()->horizontalScrollBar()->isVisible(), view()->viewport()->width() < 792);
        EXPECT_EQ(view()->verticalScrollBar()->isVisible(), view()->viewport()->height() < 602);
        EXPECT_TRUE(view()->verticalScrollBar()->isVisible()) << "no screen here is high enough";
        if (area.width() >= 792 + 2 * view()->verticalScrollBar()->width()) {
            EXPECT_FALSE(view()->horizontalScrollBar()->isVisible()) << "room for the pages and a bar";
        }

        // Scrolled to the end both ways, the page's bottom right-hand corner and the control there
        // come into view, and the tabs go out of it.
        QTabBar* tabs = form->PageControl1->tabBar();
        const QWidget* corner = form->PageControl1;
        auto cornerInView = [&] {
            return view()->viewport()->rect().contains(corner->mapTo(view()->viewport(), QPoint(791, 601)));
        };
        EXPECT_EQ(scrolled(), QPoint(0, 0));
        EXPECT_TRUE(inView(view(), tabs));
        EXPECT_FALSE(cornerInView());
        scrollTo(view()->horizontalScrollBar()->maximum(), view()->verticalScrollBar()->maximum());
        EXPECT_TRUE(cornerInView());
        EXPECT_TRUE(inView(view(), reset));
        EXPECT_FALSE(inView(view(), tabs));

        // The keyboard focus (or a screen reader's) brings a control into view; a click does not
        // move what is under the pointer.
        const QPoint end = scrolled();
        tabs->clearFocus(); // the window gave the tabs the focus when it opened
        tabs->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(tabs->hasFocus());
        EXPECT_EQ(scrolled(), end);
        tabs->clearFocus();
        tabs->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(inView(view(), tabs));
        QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(form->focusWidget(), reset) << "Shift+Tab from the tabs goes round to Reset";
        EXPECT_TRUE(inView(view(), reset));
        EXPECT_TRUE(cornerInView()) << "scrolled as far as the control";

        // Tab walks every page as on a screen that holds the window, and each stop is in view.
        const QStringList walked = walkEveryPage();
        QScreen* large = QGuiApplication::primaryScreen();
        if (!holdsTheWindow(large))
            continue; // a run on one small screen only
        showOn(large);
        EXPECT_EQ(walked, walkEveryPage());
    }
    EXPECT_GT(tried, 0) << "no screen smaller than the window";
}

TEST_F(FitToScreen, MovedOntoAnotherScreenItTakesTheSizeThatScreenAllows) {
    QScreen* large = QGuiApplication::primaryScreen();
    QScreen* small = ScreenNamed(QStringLiteral("Small"));
    if (!small || !holdsTheWindow(large))
        GTEST_SKIP() << "a run on one screen";
    showOn(small);
    ASSERT_LT(form->width(), 792);

    // Onto the desktop, where the user puts it: full size, no scroll bar, not moved.
    const QPoint put = large->availableGeometry().topLeft() + QPoint(100, 80);
    form->move(put);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->screen() == large; }));
    EXPECT_EQ(form->size(), QSize(792, 602));
    EXPECT_EQ(form->pos(), put);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view()->verticalScrollBar()->isVisible(); }))
        << "the scroll bar goes once the platform has resized the window";

    // Back onto the small screen: it shrinks and is brought inside.
    form->move(small->availableGeometry().topLeft() + QPoint(200, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->screen() == small; }));
    EXPECT_LT(form->width(), 792);
    EXPECT_TRUE(small->availableGeometry().contains(form->frameGeometry()));
}

// The same on 1280 x 1024 at a display scale of 2, in a run on that screen alone (see
// OffscreenScreens.h for why alone).
TEST(FitToScreenAtScale2, TheWindowFitsAndThePagesScroll) {
    if (qEnvironmentVariableIsSet("TILLMATE_TEST_SCREEN"))
        GTEST_SKIP() << "already a run on one screen";
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TILLMATE_TEST_SCREEN"), QStringLiteral("Scale2"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=FitToScreen.OnAScreenTooSmallTheWindowFitsAndThePagesScroll")});
    ASSERT_TRUE(run.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("on Scale2 (640x512 at a scale of 2)")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
