#include "Access.h"

#include "FormMain.h"
#include "StartupPhases.h"

#include "framework/Accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

namespace {

// The few controls whose captions on screen do not say what they are: the footer buttons act on
// the whole group, not on the line their row shows; a value box beside its type drop-down shares
// the drop-down's label; the image number, the barcode's type and code and the journal have no
// caption on screen.
const framework::access::NameExceptions& Exceptions() {
    static const framework::access::NameExceptions names{
        {QStringLiteral("ButtonSetFooter"), QStringLiteral("Set Footer")},
        {QStringLiteral("ButtonGetFooter"), QStringLiteral("Get Footer")},
        {QStringLiteral("ButtonSetFooter2"), QStringLiteral("Set Footer 2")},
        {QStringLiteral("ButtonGetFooter2"), QStringLiteral("Get Footer 2")},
        {QStringLiteral("JournalText"), QStringLiteral("Journal text")},
        {QStringLiteral("NumberImage"), QStringLiteral("Printer settings Image number")},
        {QStringLiteral("FiscalReceiptItemDiscount"), QStringLiteral("Items Add/Discount value")},
        {QStringLiteral("FiscalReceiptDiscountType"), QStringLiteral("Receipt Add/Discount type")},
        {QStringLiteral("FiscalReceiptDiscount"), QStringLiteral("Receipt Add/Discount value")},
        {QStringLiteral("CODE39Type"), QStringLiteral("Print TG2480 Barcode Type")},
        {QStringLiteral("CODE39Code"), QStringLiteral("Print TG2480 Barcode Code")},
    };
    return names;
}

void NamePages(QTabWidget* pages) {
    for (int i = 0; i < pages->count(); ++i) {
        framework::access::NameControls(pages->widget(i), Exceptions());
        for (QTabWidget* sub : pages->widget(i)->findChildren<QTabWidget*>())
            NamePages(sub);
    }
}

// Names the window's controls once, at the first of: the window's first paint done, an assistive
// technology active, a key, a mouse button or the wheel anywhere in the application.
class PendingNames : public QObject, public QAccessible::ActivationObserver {
public:
    explicit PendingNames(TFormMain& form) : QObject(&form), form_(form) {
        qApp->installEventFilter(this);
        QAccessible::installActivationObserver(this);
    }
    ~PendingNames() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override {
        if (active)
            name();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            // Once the paint that is under way is done and handed to the screen.
            if (!painted_) {
                painted_ = true;
                QMetaObject::invokeMethod(this, &PendingNames::name, Qt::QueuedConnection);
            }
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            name();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void name() {
        if (named_)
            return;
        named_ = true;
        qApp->removeEventFilter(this);
        NamePages(form_.PageControl1);
        startup::MarkPhase(startup::Phase::Naming);
    }

    TFormMain& form_;
    bool painted_ = false;
    bool named_ = false;
};

} // namespace

void PrepareAccess(TFormMain& form, NamingTime naming) {
    namespace access = framework::access;
    access::MakeLinkLabel(form.Label250, [&form] { form.Label250Click(); });
    access::InstallAccessibleFactory(&form);
    if (auto* logo = form.findChild<QLabel*>(QStringLiteral("ImageLogo"))) {
        logo->setAccessibleName(QStringLiteral("Tillmate logo"));
        logo->setAccessibleDescription(
            QStringLiteral("A receipt strip curling out of a till, beside the word Tillmate"));
    }
    if (naming == NamingTime::AtOnce || QAccessible::isActive()) {
        NamePages(form.PageControl1);
        startup::MarkPhase(startup::Phase::Naming);
    } else {
        new PendingNames(form);
    }
    // The focus chain at once: the window takes its first focus along it when it is shown.
    access::OrderFocus(form.PageControl1);
    startup::MarkPhase(startup::Phase::Ordering);
    access::GuardHiddenTabs(form.PageControl1);
    access::PressButtonsOnEnter(&form);
    startup::MarkPhase(startup::Phase::Access);
}
