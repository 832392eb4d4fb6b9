#include "Operations.h"

#include "MessageBox.h"

#include <QEvent>
#include <QGuiApplication>

namespace framework {

namespace {

// The events by which a user makes a control act.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Swallows user input for as long as it is installed on the application.
class InputDropper : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return isUserInput(event->type()); }
};

ResultMeaningLookup& resultMeaningLookup() {
    static ResultMeaningLookup lookup;
    return lookup;
}

// Drops the input that waits for the window (isUserInput), delivering what is queued into a
// filter that swallows it.
void DiscardQueuedInput() {
    static bool discarding = false;
    if (discarding || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    discarding = true;
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    // sync() delivers what is queued, then asks the window system for everything it has sent so
    // far (on X11 a round trip to the server) and delivers that too: a click made just before the
    // call returned is dropped with the others.
    QGuiApplication::sync();
    QCoreApplication::instance()->removeEventFilter(&dropper);
    discarding = false;
}

// The meaning as the box shows it beneath the code: a sentence ("Paper out."); empty for none.
QString MeaningSentence(const QString& meaning) {
    QString sentence = meaning.trimmed();
    if (sentence.isEmpty())
        return sentence;
    sentence[0] = sentence[0].toUpper();
    if (!sentence.endsWith(QLatin1Char('.')))
        sentence += QLatin1Char('.');
    return sentence;
}

} // namespace

void BeginBusy(FormBase&) {
    SetAppCursor(crHourGlass);
}

void EndBusy(FormBase& form) {
    SetAppCursor(form.FSavedCursor);
    DiscardQueuedInput();
}

void ShowErrorBox(FormBase&, const QString& text, int style, const QString& informative) {
    DiscardQueuedInput();
    ShowMessageBox(QStringLiteral("Error"), text, style, informative);
}

bool ConfirmAction(FormBase&, const QString& question) {
    return ShowMessageBox(QStringLiteral("Question"), question, mbYesNoQuestion) == idYes;
}

void SetResultMeaningLookup(ResultMeaningLookup lookup) {
    resultMeaningLookup() = std::move(lookup);
}

bool CheckResult(FormBase& form, const QString& name, int code) {
    if (code == 0)
        return true;
    const ResultMeaningLookup& lookup = resultMeaningLookup();
    ShowErrorBox(form, name + QStringLiteral(": error ") + QString::number(code), mbStop,
                 lookup ? MeaningSentence(lookup(code)) : QString());
    return false;
}

void ReportException(FormBase& form, const QString& name, const Exception& e) {
    ShowErrorBox(form, name + QStringLiteral(": raised Exception. Message:\n") + e.message(), mbInformation);
}

bool RunOperation(FormBase& form, const QString& resultName, const QString& exceptionName,
                  const std::function<int()>& call, const std::function<void()>& onSuccess) {
    BusySection busy(form);
    try {
        if (!CheckResult(form, resultName, call()))
            return false;
        if (onSuccess)
            onSuccess();
        return true;
    } catch (const Exception& e) {
        ReportException(form, exceptionName, e);
        return false;
    }
}

} // namespace framework
