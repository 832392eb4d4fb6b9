// The console's own error box, the real one (not the recorder's): shown over the window, read by a
// screen reader, closed with its OK button. The sanitized run of the page tests (scripts/
// sanitized-tests.sh) takes the box through the accessible factory under UndefinedBehaviorSanitizer. A screen
// reader asks for the box's labels when it opens; the window's accessible factory looks at every label it is
// asked about, and must take the box's text label (which holds a text control of its own) for what it is, not
// for the web link.

#include "FormFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

struct Read {
    QAccessible::Role role;
    QString name;
};

void readAll(QAccessibleInterface* node, std::vector<Read>& out) {
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i)) {
            out.push_back({child->role(), child->text(QAccessible::Name)});
            readAll(child, out);
        }
}

} // namespace

class RealErrorBox : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        recorder_ = framework::SetMessageBoxHandler({}); // the console's own box
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        framework::SetMessageBoxHandler(recorder_);
        FormFixture::TearDown();
    }

private:
    framework::MessageBoxHandler recorder_;
};

TEST_F(RealErrorBox, IsReadAsADialogWithItsTextAndClosesWithOk) {
    device.setAnswer(5, QByteArray(), 40);
    QString caption;
    std::vector<Read> read;
    bool seen = false;
    // Looks for the box once the click has opened it, reads it as a screen reader would, presses OK.
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, look);
            return;
        }
        seen = true;
        caption = box->windowTitle();
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(box);
        read.push_back({dialog->role(), dialog->text(QAccessible::Name)});
        readAll(dialog, read);
        for (QLabel* label : box->findChildren<QLabel*>())
            QAccessible::queryAccessibleInterface(label);
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, look);
    click("ButtonGetDate");

    ASSERT_TRUE(seen) << "no box opened";
    EXPECT_EQ(caption.toStdString(), "Error");
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.front().name.toStdString(), "Error");
    bool text = false;
    for (const Read& r : read) {
        EXPECT_NE(r.role, QAccessible::Link) << r.name.toStdString() << ": the box holds no link";
        if (r.role == QAccessible::StaticText && r.name.endsWith(QLatin1String(": error 40")))
            text = true;
    }
    EXPECT_TRUE(text) << "the box's text is read";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "OK closed the box";
    // The web link is still known as one.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Label250)->role(), QAccessible::Link);
}
