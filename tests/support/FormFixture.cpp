/*
 * Builds a fresh main window for each test, wired to the fixture's clock, a URL opener that does
 * nothing, and the window driver. expectRefused runs one refused-input case on its own new window.
 */
#include "FormFixture.h"

#include "framework/Cursor.h"

namespace testing_support {

void FormFixture::SetUp() {
    framework::SetAppCursor(framework::crDefault);
    createForm();
}

void FormFixture::TearDown() {
    form.reset();
    framework::SetAppCursor(framework::crDefault);
}

void FormFixture::createForm(NamingTime naming) {
    // Destroys the old window before the new one is built, so two windows never exist at once.
    form.reset();
    // The clock lambda reads `now` on each call, so later changes to `now` reach this window.
    form = std::make_unique<TFormMain>([this] { return now; }, nullptr, naming);
    form->setUrlOpener([](const QUrl&) {});
    driver.drive(form.get());
}

void FormFixture::expectRefused(const RefusedInput& input, const std::function<void()>& prepare) {
    SCOPED_TRACE(input.button);
    createForm();
    if (prepare)
        prepare();
    for (const auto& [box, value] : input.typed)
        type(box, value);
    // Clears the records left by preparing and typing, so only the click's boxes and calls are
    // checked.
    messages.clear();
    device.clearCalls();
    click(input.button);
    EXPECT_THAT(calls(), ::testing::IsEmpty());
    EXPECT_THAT(boxes(), ::testing::ElementsAre(ExceptionBox(input.operation, input.message)));
}

} // namespace testing_support
