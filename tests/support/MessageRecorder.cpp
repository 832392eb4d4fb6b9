/*
 * Printing and expected-box builders for the recorded message boxes, plus the recorder, which
 * installs its handler for the framework's boxes when built and puts back the handler it replaced
 * when destroyed.
 */
#include "MessageRecorder.h"

namespace testing_support {

std::ostream& operator<<(std::ostream& out, const ShownBox& box) {
    // Lets gtest print a box in full when an expectation fails.
    out << "[" << box.caption.toStdString() << " | " << box.text.toStdString() << " | " << box.style;
    if (!box.informative.isEmpty())
        out << " | " << box.informative.toStdString();
    return out << "]";
}

ShownBox ErrorBox(const QString& text, const QString& informative) {
    return {QStringLiteral("Error"), text, framework::mbStop, informative};
}

ShownBox ExceptionBox(const QString& operation, const QString& message) {
    return {QStringLiteral("Error"), operation + QStringLiteral(": raised Exception. Message:\n") + message,
            framework::mbInformation};
}

ShownBox QuestionBox(const QString& text) {
    return {QStringLiteral("Question"), text, framework::mbYesNoQuestion};
}

MessageRecorder::MessageRecorder() {
    previous_ = framework::SetMessageBoxHandler(
        [this](const QString& caption, const QString& text, int style, const QString& informative) {
            boxes_.push_back({caption, text, style, informative});
            // Runs before the answer is returned, while the box counts as open.
            if (onShow)
                onShow(boxes_.back());
            // Only questions take answers from the queue; every other box gets OK, and the queue
            // is left untouched.
            if (style != framework::mbYesNoQuestion)
                return int(framework::idOk);
            // With nothing queued, a question is answered Yes.
            if (answers_.empty())
                return int(framework::idYes);
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
}

MessageRecorder::~MessageRecorder() {
    framework::SetMessageBoxHandler(previous_);
}

} // namespace testing_support
