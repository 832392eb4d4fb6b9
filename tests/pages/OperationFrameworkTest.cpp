/*
 * Tests of the framework every page uses to call the device and report the outcome, run on the
 * fixture's form and recording device. CheckResult turns a nonzero result into an error box, with
 * the library's result text beneath when it has one. RunOperation wraps a call with the hourglass
 * cursor and reports conversion errors, missing functions and exceptions as exception boxes.
 * QueryInfoFields and QueryInfoText read GetFiscalInfo answers into fields or an edit box.
 * ConfirmAction asks a question, and an exception escaping a button handler ends in a box while
 * the window goes on.
 */
#include "FormFixture.h"

#include "framework/Cursor.h"
#include "framework/Widgets.h"
#include "pages/InfoQueries.h"

#include <QPushButton>
#include <cstdio>

using namespace testing_support;
using namespace framework;
using namespace pages;

class OperationFramework : public FormFixture {};

// Only 0 counts as success; each nonzero code gives exactly one box, in call order, whatever its
// sign.
TEST_F(OperationFramework, CheckResultReportsNonzeroCodesOnly) {
    EXPECT_TRUE(CheckResult(*form, "PrintZReport", 0));
    EXPECT_FALSE(CheckResult(*form, "PrintZReport", 5));
    EXPECT_FALSE(CheckResult(*form, "SetVAT", -1));
    EXPECT_THAT(boxes(),
                ::testing::ElementsAre(ErrorBox("PrintZReport: error 5"), ErrorBox("SetVAT: error -1")));
}

namespace {

// The result-text function a library may export beside the 82 (the emulator's): some codes known.
int SomeResultTexts(int code, char* answer, int room) {
    // Codes 40, 15, 8 and 9 have a text and 7 has an empty one; any other code returns 2, and the
    // -1 case below shows that this leaves nothing beneath the box.
    const char* text = code == 40   ? "paper out"
                       : code == 15 ? "payment short of the total"
                       : code == 7  ? ""
                       : code == 8  ? "already a sentence."
                       : code == 9  ? "\xfe"
                                      "emas lygis" // Windows-1257: a lower-case z caron first
                                    : nullptr;
    if (!text)
        return 2;
    // snprintf cuts the text to fit `room` bytes and always ends it with a terminator.
    std::snprintf(answer, size_t(room), "%s", text);
    return 0;
}

} // namespace

TEST_F(OperationFramework, AnErrorBoxSaysWhatTheCodeMeansWhenTheLibraryCanTell) {
    // The recording device, like another build of the library, has no result texts.
    EXPECT_FALSE(CheckResult(*form, "PrintRecItemDepart", 40));
    EXPECT_THAT(boxes(), ::testing::ElementsAre(ErrorBox("PrintRecItemDepart: error 40")));

    // Only ResultText is set before the table is installed again, so the other calls still reach
    // the recording device.
    device::FunctionTable table = device::Functions();
    table.ResultText = &SomeResultTexts;
    device::Install(table);
    struct Case {
        int code;
        QString informative;
    };
    // The box shows the library's text with its first letter capitalised and a full stop added;
    // code 8 shows that a text already ending in one does not get a second.
    const Case cases[] = {
        {40, "Paper out."},
        {15, "Payment short of the total."},
        {8, "Already a sentence."},
        {9, QString::fromUtf8("\u017Demas lygis.")},
        {7, ""},  // an empty text: nothing beneath
        {-1, ""}, // a code the library does not know
    };
    for (const Case& c : cases) {
        // Cleared on each pass so that each case sees only its own box.
        messages.clear();
        EXPECT_FALSE(CheckResult(*form, "PrintRecItemDepart", c.code));
        const QString text = QStringLiteral("PrintRecItemDepart: error %1").arg(c.code);
        EXPECT_THAT(boxes(), ::testing::ElementsAre(ErrorBox(text, c.informative)));
    }
    // Exception reports stay as they are.
    messages.clear();
    // ParseAmount throws before SetVAT runs, so this is an exception box and not a result code.
    RunOperation(*form, "SetVAT", [] { return device::SetVAT(0, ParseAmount("x")); });
    EXPECT_THAT(boxes(),
                ::testing::ElementsAre(ExceptionBox("SetVAT", "'x' is not a valid floating point value")));
}

TEST_F(OperationFramework, ReportExceptionPutsTheMessageAfterALineFeed) {
    ReportException(*form, "SetVAT", Exception("boom"));
    ReportException(*form, "SetVAT", Exception(""));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0], (ShownBox{"Error", "SetVAT: raised Exception. Message:\nboom", 64}));
    EXPECT_EQ(boxes()[1].text, "SetVAT: raised Exception. Message:\n");
}

// The handler reads the cursor while the device call is running; afterwards it must be back to the
// default.
TEST_F(OperationFramework, RunOperationShowsTheHourglassOnlyDuringTheCall) {
    int cursorDuringCall = 0;
    device.setHandler("PrintXReport", [&](const DeviceCall&, char*) {
        cursorDuringCall = AppCursor();
        return 0;
    });
    EXPECT_TRUE(RunOperation(*form, "PrintXReport", [] { return device::PrintXReport(); }));
    EXPECT_EQ(cursorDuringCall, crHourGlass);
    EXPECT_EQ(AppCursor(), crDefault);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OperationFramework, AConversionErrorSkipsTheCallAndIsReported) {
    // A comma is not taken as a decimal point; the empty calls() shows that the device was never
    // reached.
    const bool ok = RunOperation(*form, "SetVAT", [] { return device::SetVAT(0, ParseAmount("21,5")); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(calls().empty());
    EXPECT_THAT(boxes(),
                ::testing::ElementsAre(ExceptionBox("SetVAT", "'21,5' is not a valid floating point value")));
    EXPECT_EQ(AppCursor(), crDefault);
}

TEST_F(OperationFramework, AFunctionTheLibraryLacksIsReportedWhenNeeded) {
    device.removeFunction("SetVAT");
    RunOperation(*form, "SetVAT", [] { return device::SetVAT(0, 1.0); });
    EXPECT_THAT(boxes(),
                ::testing::ElementsAre(ExceptionBox("SetVAT", "Device library has no function SetVAT")));
}

TEST_F(OperationFramework, QueryInfoFieldsCountsFieldsEndedByFs) {
    struct Case {
        QByteArray answer;
        int result;
        int n;
        int count;
        std::vector<QByteArray> fields;
    };
    // Each field ends with the 0x1C separator, and the count is the number of separators met
    // within n fields. "A" fills A with a count of 0, "A\x1cB" gives 1, three fields with n=2 keep
    // two and give 2, and result 7 leaves both fields empty and shows a box.
    const Case cases[] = {
        {"A", 0, 2, 0, {"A", ""}},
        {"A\x1c"
         "B",
         0,
         2,
         1,
         {"A", "B"}},
        {"A\x1c"
         "B\x1c"
         "C\x1c",
         0,
         2,
         2,
         {"A", "B"}},
        {"A\x1c", 7, 2, 0, {"", ""}},
    };
    for (const Case& c : cases) {
        device.setAnswer(3, c.answer, c.result);
        std::vector<QByteArray> fields(c.n);
        EXPECT_EQ(QueryInfoFields(*form, 3, c.n, fields.data()), c.count) << c.answer.toStdString();
        EXPECT_EQ(fields, c.fields) << c.answer.toStdString();
    }
    EXPECT_THAT(boxes(), ::testing::ElementsAre(ErrorBox("GetFiscalInfo(3): error 7")));
    EXPECT_EQ(calls().back(), Call("GetFiscalInfo", 3));
}

TEST_F(OperationFramework, QueryInfoTextTrimsTheBoxButNotTheResult) {
    auto* box = ui::Edit(form.get(), "Probe", QRect(0, 0, 50, 20), "old");
    device.setAnswer(1, "12.50  ");
    EXPECT_EQ(QueryInfoText(*form, 1, box), "12.50  ");
    EXPECT_EQ(box->text(), "12.50");

    device.setAnswer(1, "99", 4);
    // While the error box is open the edit still shows the old text; it is emptied only after the
    // box closes.
    messages.onShow = [&](const ShownBox&) {
        EXPECT_EQ(box->text(), "12.50") << "emptied after the box closes";
    };
    EXPECT_EQ(QueryInfoText(*form, 1, box), "");
    EXPECT_EQ(box->text(), "");
    EXPECT_THAT(boxes(), ::testing::ElementsAre(ErrorBox("GetFiscalInfo(1): error 4")));
}

// The inner query restores the default cursor even though the outer operation is still running.
TEST_F(OperationFramework, AnInnerQueryEndsTheBusyCursorOfTheOuterOperation) {
    int cursorAfterInner = 0;
    RunOperation(*form, "Outer", [&] {
        QByteArray field;
        QueryInfoFields(*form, 3, 1, &field);
        cursorAfterInner = AppCursor();
        return 0;
    });
    EXPECT_EQ(cursorAfterInner, crDefault);
}

TEST_F(OperationFramework, ConfirmActionAsksAQuestionAndOnlyYesCounts) {
    SetAppCursor(crArrow);
    // The cursor and the form's saved cursor are both set to the arrow, so any change made by
    // asking would show.
    form->FSavedCursor = crArrow;
    // Answers are used in the order they were queued: No for the first question, Yes for the
    // second.
    messages.answerNext(idNo);
    messages.answerNext(idYes);
    EXPECT_FALSE(ConfirmAction(*form, "Sure?"));
    EXPECT_TRUE(ConfirmAction(*form, "Sure?"));
    EXPECT_EQ(AppCursor(), crArrow) << "asking leaves the cursor alone";
    EXPECT_THAT(boxes(), ::testing::Each(QuestionBox("Sure?")));
}

TEST_F(OperationFramework, AnExceptionEscapingAHandlerIsShownAndTheWindowGoesOn) {
    auto* button = ui::Button(form.get(), "Thrower", "Throw", QRect(0, 0, 50, 20),
                              [] { throw std::runtime_error("out of paper"); });
    // The second click shows that the first exception did not stop the window from handling input.
    button->click();
    button->click();
    EXPECT_THAT(boxes(), ::testing::Each(ShownBox{"Tillmate", "out of paper", 16}));
    EXPECT_EQ(boxes().size(), 2u);
}
