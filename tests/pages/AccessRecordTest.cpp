// The names, buddies and focus chain of the whole window, compared with the record kept beside this
// file (access-record.txt): what a screen reader is told and where Tab goes, for every control of
// every page, hidden pages included. The record was taken from the window as it was before the
// start-up work was made cheaper; any difference in a name, a buddy or the order is a change a user
// of a screen reader or of the keyboard would meet. The console names its controls after its first
// paint (NamingTime::AfterFirstPaint), or sooner when anything could ask: that window must end the
// same, and whatever asks first must find the names. To take the record afresh after a deliberate
// change: TILLMATE_RECORD_ACCESS=1 build/bin/page_tests --gtest_filter='AccessRecord.*'

#include "FormFixture.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

using namespace testing_support;

namespace {

// A widget's place in the window: the object names from the window down (without the containers
// Qt names itself), an unnamed widget by its position among its parent's widgets.
QString pathOf(const QWidget* w, const QWidget* window) {
    QStringList parts;
    for (; w && w != window; w = w->parentWidget()) {
        QString part = w->objectName();
        if (part.isEmpty()) {
            const QWidget* parent = w->parentWidget();
            int index = 0;
            for (const QObject* sibling : parent->children()) {
                if (sibling == w)
                    break;
                if (sibling->isWidgetType())
                    ++index;
            }
            part = QStringLiteral("#%1").arg(index);
        }
        if (!part.startsWith(QLatin1String("qt_")) && part != QLatin1String("PageView"))
            parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

QStringList record(QWidget* window) {
    QStringList lines;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->accessibleName().isEmpty())
            lines << QStringLiteral("name %1 = %2").arg(pathOf(w, window), w->accessibleName());
        if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy())
            lines << QStringLiteral("buddy %1 -> %2").arg(pathOf(w, window), pathOf(label->buddy(), window));
    }
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            lines << QStringLiteral("tab %1").arg(pathOf(w, window));
    return lines;
}

const QString RecordFile = QStringLiteral(TILLMATE_PAGE_TEST_DATA "/access-record.txt");

QStringList recorded() {
    QFile in(RecordFile);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void expectAsRecorded(const QStringList& lines, const char* when) {
    SCOPED_TRACE(when);
    const QStringList expected = recorded();
    ASSERT_GT(expected.size(), 1000) << RecordFile.toStdString();
    EXPECT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
        if (lines.at(i) != expected.at(i)) {
            ADD_FAILURE() << "line " << i + 1 << ": " << lines.at(i).toStdString()
                          << "\n   recorded: " << expected.at(i).toStdString();
            break;
        }
}

} // namespace

using AccessRecord = FormFixture;

TEST_F(AccessRecord, NamesBuddiesAndFocusChainOfEveryPageAreAsRecorded) {
    // However the window was reached: before it is shown, once shown, after a screen reader asked.
    const QStringList built = record(form.get());
    if (qEnvironmentVariableIsSet("TILLMATE_RECORD_ACCESS")) {
        QFile out(RecordFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((built.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        GTEST_SKIP() << "recorded " << built.size() << " lines into " << RecordFile.toStdString();
    }
    expectAsRecorded(built, "built");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    expectAsRecorded(record(form.get()), "shown");
    QAccessible::queryAccessibleInterface(form.get());
    expectAsRecorded(record(form.get()), "asked");
}

TEST_F(AccessRecord, NamedAfterTheFirstPaintTheWindowEndsTheSame) {
    createForm(NamingTime::AfterFirstPaint); // as the console builds it
    // The focus chain is there from the start: the window takes its first focus along it.
    const QStringList built = record(form.get());
    EXPECT_FALSE(built.filter(QRegularExpression(QStringLiteral("^tab "))).isEmpty());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    expectAsRecorded(record(form.get()), "after the first paint");
}

TEST_F(AccessRecord, NamedAfterTheFirstPaintAnythingThatCouldAskFirstFindsTheNames) {
    // A key, a mouse button or the wheel before the first paint, or a screen reader becoming
    // active: the names are in place before it is handled.
    const std::pair<const char*, std::function<void(QWidget*)>> askers[] = {
        {"key", [](QWidget* at) { QTest::keyClick(at, Qt::Key_A); }},
        {"mouse", [](QWidget* at) { QTest::mouseClick(at, Qt::LeftButton); }},
        {"wheel",
         [](QWidget* at) {
             QWheelEvent wheel(QPointF(2, 2), at->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(at, &wheel);
         }},
        {"screen reader", [](QWidget*) { QAccessible::setActive(true); }},
    };
    for (const auto& [asker, ask] : askers) {
        SCOPED_TRACE(asker);
        createForm(NamingTime::AfterFirstPaint); // as the console builds it
        auto* box = find<QLineEdit>("HeaderLine1");
        // What the control itself sees of its name when the event reaches it.
        QString nameSeen = QStringLiteral("(no event)");
        struct Watch : QObject {
            QString* seen;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
                    event->type() == QEvent::Wheel)
                    *seen = static_cast<QWidget*>(watched)->accessibleName();
                return false;
            }
        } watch;
        watch.seen = &nameSeen;
        box->installEventFilter(&watch);
        ask(box);
        box->removeEventFilter(&watch);
        if (QString(asker) != QLatin1String("screen reader")) {
            EXPECT_EQ(nameSeen.toStdString(), "Header Line 1");
        }
        expectAsRecorded(record(form.get()), asker);
        QAccessible::setActive(false);
    }
}
