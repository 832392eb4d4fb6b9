// The names, buddies and focus chain of the whole window, compared with the record kept beside this
// file (access-record.txt): what a screen reader is told and where Tab goes, for every control of
// every page, hidden pages included. The record was taken from the window as it was before the
// start-up work was made cheaper; any difference in a name, a buddy or the order is a change a user
// of a screen reader or of the keyboard would meet. To take the record afresh after a deliberate
// change: TILLMATE_RECORD_ACCESS=1 build/bin/page_tests --gtest_filter='AccessRecord.*'

#include "FormFixture.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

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

} // namespace

class AccessRecord : public FormFixture {};

TEST_F(AccessRecord, NamesBuddiesAndFocusChainOfEveryPageAreAsRecorded) {
    // However the window was reached: before it is shown, once shown, after a screen reader asked.
    const QStringList built = record(form.get());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QStringList shown = record(form.get());
    QAccessible::queryAccessibleInterface(form.get());
    const QStringList asked = record(form.get());

    if (qEnvironmentVariableIsSet("TILLMATE_RECORD_ACCESS")) {
        QFile out(RecordFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((built.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        GTEST_SKIP() << "recorded " << built.size() << " lines into " << RecordFile.toStdString();
    }
    QFile in(RecordFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << RecordFile.toStdString();
    const QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(expected.size(), 1000);
    for (const auto& [when, lines] : {std::pair{"built", &built}, {"shown", &shown}, {"asked", &asked}}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(lines->size(), expected.size());
        for (qsizetype i = 0; i < std::min(lines->size(), expected.size()); ++i)
            if (lines->at(i) != expected.at(i)) {
                ADD_FAILURE() << "line " << i + 1 << ": " << lines->at(i).toStdString()
                              << "\n   recorded: " << expected.at(i).toStdString();
                break;
            }
    }
}
