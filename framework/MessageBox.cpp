/*
 * Sends every message box through one replaceable handler; the default builds a modal Qt box over
 * the active window and turns its buttons into answer numbers. An exception that escapes
 * RunGuarded becomes a stop box captioned with the application title.
 */
#include "MessageBox.h"

#include "Exception.h"

#include <QApplication>
#include <QMessageBox>

namespace framework {

const char* const ApplicationTitle = "Tillmate";

namespace {

int showQtMessageBox(const QString& caption, const QString& text, int style, const QString& informative) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    // Only the Yes/No style yields a choice. mbStop gets the critical icon, and any other style
    // gets the information icon with a single OK.
    if (style == mbYesNoQuestion) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? idYes : idNo;
    }
    box.setIcon(style == mbStop ? QMessageBox::Critical : QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return idOk;
}

MessageBoxHandler& handler() {
    static MessageBoxHandler h = showQtMessageBox;
    return h;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler h) {
    MessageBoxHandler previous = std::move(handler());
    // An empty handler puts the Qt box back, so ShowMessageBox always has a handler to call.
    handler() = h ? std::move(h) : MessageBoxHandler(showQtMessageBox);
    return previous;
}

int ShowMessageBox(const QString& caption, const QString& text, int style, const QString& informative) {
    return handler()(caption, text, style, informative);
}

void ShowApplicationException(const std::exception& e) {
    // A framework Exception supplies its own message. Any other exception's what() is decoded from
    // the local 8-bit encoding.
    const auto* own = dynamic_cast<const Exception*>(&e);
    const QString text = own ? own->message() : QString::fromLocal8Bit(e.what());
    ShowMessageBox(QString::fromLatin1(ApplicationTitle), text, mbStop);
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowApplicationException(e);
    }
}

} // namespace framework
