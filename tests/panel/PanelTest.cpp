// tillmate-panel's window on the offscreen platform, following a module file that another process
// (till_driver, a till program of its own) uses through libtillcore.so.1.
#include "CallLogModel.h"
#include "ModuleFeed.h"
#include "PanelWindow.h"
#include "PaperRoll.h"
#include "Placement.h"
#include "call_log_damage.h"
#include "calllog.h"
#include "tillcore.h"
#include "tillcore_module.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

using namespace panel;

namespace {

// Reads the whole file in binary mode, so the module file and its -wal log can be compared byte
// for byte before and after the panel looks at them.
std::string ReadFile(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

// Counts non-overlapping occurrences of part, for example the tear lines on the roll or how often
// "RECEIPT 1" appears, which shows that nothing was shown twice.
int Count(const QString& text, const QString& part) {
    return int(text.count(part));
}

} // namespace

// Each test gets its own temporary directory holding the module file. Till runs the driver in a
// child process, Open builds the feed and the window over path_, and TearDown removes them in
// reverse order before it deletes the directory.
class PanelTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in tmpl in place, so each test's directory is new. path_ stays
    // inside it unless a test points it at another file.
    void SetUp() override {
        char tmpl[] = "/tmp/tillmate-panel-test-XXXXXX";
        dir_ = mkdtemp(tmpl);
        path_ = dir_ + "/module.sqlite";
    }
    // The window was built from *feed_, so it is destroyed first. TillcoreModuleReopen runs after
    // both are gone and before the directory and its files are removed.
    void TearDown() override {
        window_.reset();
        feed_.reset();
        TillcoreModuleReopen();
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cleanup failed";
    }

    // Runs the till driver on a module file (this test's by default) with the actions; its exit
    // status, which is the first nonzero result code of the actions.
    int Till(const std::vector<std::string>& actions, const std::string& file = {}) {
        // Blocks until the driver has exited and returns its exit code. If the driver was killed
        // by a signal, it returns -1. If execv failed, it returns 127.
        return TillEnd(TillStart(actions, file));
    }
    // The same in two steps: the driver runs while the test goes on.
    pid_t TillStart(const std::vector<std::string>& actions, const std::string& file = {}) {
        // The child builds a null-terminated argv: the driver path, the module file, and then each
        // action as its own argument.
        pid_t pid = fork();
        if (pid == 0) {
            // An empty file means this test's own path_. The damaged-log test changes path_ before
            // each case, so the driver follows it there.
            std::vector<std::string> args{TILL_DRIVER, file.empty() ? path_ : file};
            args.insert(args.end(), actions.begin(), actions.end());
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            // The driver's stdout is discarded in the child only, so its printing does not mix
            // with the test's output. Its exit code is still collected by TillEnd.
            freopen("/dev/null", "w", stdout);
            execv(argv[0], argv.data());
            // This is reached only when execv fails. _exit skips the atexit handlers and stdio
            // flushing that the forked copy of the test process would otherwise run.
            _exit(127);
        }
        // The parent returns at once, so the test can keep going, for example by truncating the
        // call log, while the driver runs. TillEnd must later reap this pid.
        return pid;
    }
    // waitpid blocks until the child ends. A normal exit yields its status (0 to 255), and any
    // other end, such as a signal, yields -1.
    static int TillEnd(pid_t pid) { // -1: the driver was killed
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Opening makes one look right away, so a test can check the roll, the display and the status
    // labels without starting the feed's timer. Later looks are either explicit look() calls or
    // come from start().
    void Open() {
        feed_ = std::make_unique<ModuleFeed>(QString::fromStdString(path_));
        window_ = std::make_unique<PanelWindow>(*feed_);
        window_->show();
        feed_->look();
    }

    // Only a non-fatal failure is recorded, and null is returned. gtest's ASSERT macros can be
    // used only in functions that return void, and this helper returns a pointer.
    template <class T> T* Find(const char* name) {
        T* w = window_->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    // A check box takes a click on its box or caption.
    static void Click(QCheckBox* box) {
        // The click lands 6 pixels from the left edge, halfway down. That is where the indicator
        // of a left-aligned check box sits, not the widget's centre, which QTest would use by
        // default.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    QString Roll() { return Find<PaperRoll>("PaperRoll")->toPlainText(); }
    QString Text(const char* label) { return Find<QLabel>(label)->text(); }
    // The table shows a sort/filter proxy. This returns the proxy's source model, so row counts
    // and columns read through it ignore whatever text is in CallFilter.
    CallLogModel& Calls() {
        auto* filter = qobject_cast<QSortFilterProxyModel*>(Find<QTableView>("CallLog")->model());
        return *qobject_cast<CallLogModel*>(filter->sourceModel());
    }
    // Reads the display text of one column, row by row, from the unfiltered source model, in the
    // model's own order, which is oldest call first.
    std::vector<QString> Column(int column) {
        std::vector<QString> out;
        for (int r = 0; r < Calls().rowCount(); ++r)
            out.push_back(Calls().data(Calls().index(r, column), Qt::DisplayRole).toString());
        return out;
    }
    // Asks the library for the module's state as fields, each ended by a 0x1C byte, and splits on
    // that byte. For example, "a\x1cb\x1c" gives {"a", "b", ""}, and the trailing empty element is
    // popped to leave {"a", "b"}. An empty answer gives {""} and then {}. The tests read field 7
    // as the drawer and field 8 as a count that grows with each print.
    static std::vector<std::string> ModuleState() {
        char buf[1024] = {};
        EXPECT_EQ(TillcoreModuleState(buf, int(sizeof buf)), 0);
        std::vector<std::string> out(1);
        for (const char* p = buf; *p; ++p)
            if (*p == '\x1c')
                out.emplace_back();
            else
                out.back() += *p;
        out.pop_back();
        return out;
    }

    // dir_ is removed with everything in it at TearDown. path_ is the module file that Till and
    // Open use by default.
    std::string dir_, path_;
    // The feed must outlive the window, which is why the members are declared in this order and
    // why TearDown resets the window first.
    std::unique_ptr<ModuleFeed> feed_;
    std::unique_ptr<PanelWindow> window_;
};

// A single driver run prints a receipt and a non-fiscal text and sets the display and the drawer.
// The panel opens only afterwards, so everything it shows comes from the module file that the
// other process wrote.
TEST_F(PanelTest, ShowsTheDocumentsDisplayAndDrawerOfAnotherProcess) {
    ASSERT_EQ(Till({"sale:Milk:1.25", "text:Hello there", "display:Milk 1.25:Total 1.25", "drawer"}), 0);
    Open();
    QString roll = Roll();
    EXPECT_TRUE(roll.contains("RECEIPT 1")) << roll.toStdString();
    EXPECT_TRUE(roll.contains("Milk")) << roll.toStdString();
    EXPECT_TRUE(roll.contains("NON-FISCAL DOCUMENT")) << roll.toStdString();
    EXPECT_TRUE(roll.contains("Hello there")) << roll.toStdString();
    auto* paper = Find<PaperRoll>("PaperRoll");
    // Two documents were closed (the receipt and the non-fiscal text), so two tear lines are
    // expected, and the roll ends with the second.
    EXPECT_EQ(Count(roll, paper->tearLine()), 2) << "a tear line after each document";
    EXPECT_TRUE(roll.endsWith(paper->tearLine()));
    QTextBlock training = paper->document()->findBlock(int(roll.indexOf("*** TRAINING ***")));
    EXPECT_EQ(training.blockFormat().background().color(), PaperRoll::kTrainingPaper) << "training is shaded";

    // "Milk 1.25" has 9 characters, so 11 spaces pad it to the display's 20.
    EXPECT_EQ(Text("DisplayLine1"), "Milk 1.25           ") << "the display's 20 characters";
    EXPECT_EQ(Text("DisplayLine2"), "Total 1.25          ");
    EXPECT_EQ(Text("DrawerState"), "OPEN");
    EXPECT_EQ(Text("StatusMode"), "Training");
    EXPECT_EQ(Text("StatusDocument"), "No document open; next receipt 2");
    EXPECT_TRUE(Text("StatusClock").startsWith("Module clock ")) << Text("StatusClock").toStdString();

    auto* close = Find<QPushButton>("DrawerClose");
    ASSERT_TRUE(close->isEnabled());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(Text("DrawerState"), "Closed");
    EXPECT_FALSE(close->isEnabled()) << "a closed drawer cannot be pushed shut";
    // Field 7 is read straight from the module, so this checks that the click was written through
    // and not just shown on the label.
    EXPECT_EQ(ModuleState()[7], "0") << "the module's drawer is closed";
}

// The panel opens after one sale. The next run leaves a receipt open, and the look shows only the
// newly printed part.
TEST_F(PanelTest, FollowsPrintsAsTheyCome) {
    ASSERT_EQ(Till({"sale:Milk:1.25"}), 0);
    Open();
    ASSERT_EQ(Till({"open:Bread:2.40"}), 0);
    feed_->look();
    QString roll = Roll();
    auto* paper = Find<PaperRoll>("PaperRoll");
    EXPECT_TRUE(roll.contains("Bread")) << roll.toStdString();
    EXPECT_FALSE(roll.endsWith(paper->tearLine())) << "the open receipt is not torn off";
    EXPECT_EQ(Text("StatusDocument"), "Fiscal receipt open, total 2.40");
    EXPECT_EQ(Count(roll, "RECEIPT 1"), 1) << "nothing shown twice";
    // Both calls are refused, with exit codes 11 and 15. The roll must stay exactly as it was
    // after the open receipt.
    ASSERT_EQ(Till({"x"}), 11) << "no report while a receipt is open";
    ASSERT_EQ(Till({"pay:1"}), 15) << "paid short";
    feed_->look();
    EXPECT_EQ(Roll(), roll) << "a refused call prints nothing";
    ASSERT_EQ(Till({"cancel"}), 0);
    feed_->look();
    roll = Roll();
    EXPECT_TRUE(roll.contains("RECEIPT CANCELLED")) << roll.toStdString();
    EXPECT_TRUE(roll.endsWith(paper->tearLine()));
    EXPECT_EQ(Text("StatusDocument"), "No document open; next receipt 2");
}

// A fault switched on in the panel's process is seen by the driver's next call in another process.
// A fault set through the library from this test process is picked up by the panel on its next
// look.
TEST_F(PanelTest, FaultToggleIsSeenByTheNextCallOfAnotherProcess) {
    ASSERT_EQ(Till({"x"}), 0);
    Open();
    auto* paperOut = Find<QCheckBox>("Fault_paper-out");
    Click(paperOut);
    EXPECT_TRUE(paperOut->isChecked());
    // Code 40 comes back only while the box is checked. The drawer call after it still answers 0.
    EXPECT_EQ(Till({"x"}), 40) << "paper out";
    EXPECT_EQ(Till({"drawer"}), 0) << "the drawer prints nothing";
    Click(paperOut);
    EXPECT_FALSE(paperOut->isChecked());
    EXPECT_EQ(Till({"x"}), 0);

    // Faults set outside the panel: cover-open has a check box, while latency does not, so latency
    // is listed in the OtherFaults label instead.
    ASSERT_EQ(TillcoreModuleSetFault("latency", "5"), 0); // set from outside the panel
    ASSERT_EQ(TillcoreModuleSetFault("cover-open", nullptr), 0);
    feed_->look();
    EXPECT_TRUE(Find<QCheckBox>("Fault_cover-open")->isChecked());
    EXPECT_EQ(Text("OtherFaults"), "Also in force: latency 5 ms");
    QTest::mouseClick(Find<QPushButton>("FaultsClear"), Qt::LeftButton);
    EXPECT_FALSE(Find<QCheckBox>("Fault_cover-open")->isChecked());
    EXPECT_EQ(Text("OtherFaults"), "No other fault.");
    EXPECT_EQ(Till({"x"}), 0);

    // A fault armed for a later call is not in force yet: its box stays clear until it fires.
    ASSERT_EQ(TillcoreModuleArmFault("paper-out", nullptr, 0, "PrintXReport", 2, 3, 1, 0), 0);
    // The armed fault is not in force yet, so its box stays clear. The label counts down the calls
    // left: 2 now, then 1 after one X report, and on the next call the fault fires.
    feed_->look();
    EXPECT_FALSE(paperOut->isChecked());
    EXPECT_EQ(Text("OtherFaults"), "Armed: paper-out at call 2 of PrintXReport from now");
    EXPECT_EQ(Till({"x"}), 0);
    feed_->look();
    EXPECT_EQ(Text("OtherFaults"), "Armed: paper-out at call 1 of PrintXReport from now");
    EXPECT_EQ(Till({"x"}), TILLCORE_PAPER_OUT) << "the armed call";
    feed_->look();
    EXPECT_TRUE(paperOut->isChecked());
    // Once it has fired, the box is checked and the label shows how many more calls it lasts.
    EXPECT_EQ(Text("OtherFaults"), "Also in force: paper-out (2 more calls)");
}

// The "short" action makes five calls, and the fourth is refused with 15. Setting up the panel's
// own reads does not add rows.
TEST_F(PanelTest, RefusedCallShowsInTheLogWithItsMeaning) {
    ASSERT_EQ(Till({"x"}), 0);
    Open();
    ASSERT_EQ(Till({"short"}), 15);
    feed_->look();
    std::vector<QString> functions = Column(CallLogModel::Function);
    std::vector<QString> results = Column(CallLogModel::Result);
    std::vector<QString> programs = Column(CallLogModel::Program);
    ASSERT_EQ(functions, (std::vector<QString>{"PrintXReport", "BeginFiscalReceipt", "PrintRecItemDepart",
                                               "EndFiscalReceiptCurrEx", "ResetFiscal"}))
        << "the panel's own reads are not in the log";
    EXPECT_EQ(results[3], "15 payment short of the total");
    EXPECT_EQ(results[2], "0");
    // Only the start of the program name is checked.
    EXPECT_TRUE(programs[3].startsWith("panel_till_driv")) << programs[3].toStdString();
    EXPECT_EQ(Column(CallLogModel::Arguments)[2], "\"Cheese\", 1, 5, 0, \"\", 0");

    auto* view = Find<QTableView>("CallLog");
    // Typing lowercase "endfiscal" leaves one row in the proxy, which shows that the filter
    // ignores case. Copy then takes only the row that is shown.
    QTest::keyClicks(Find<QLineEdit>("CallFilter"), "endfiscal");
    ASSERT_EQ(view->model()->rowCount(), 1) << "filtered by function name, any case";
    QTest::mouseClick(Find<QPushButton>("CallCopy"), Qt::LeftButton);
    QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("\tEndFiscalReceiptCurrEx\t15 payment short of the total\t"))
        << copied.toStdString();
    // The copied line ends with a tab, the call's arguments and one newline, so one shown row
    // gives exactly one "\n".
    EXPECT_TRUE(copied.endsWith("\t1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n")) << copied.toStdString();
    EXPECT_EQ(Count(copied, "\n"), 1) << "only the shown call";
}

// The feed is started with 200 so that it looks on its own. Each check then waits up to 1000 ms
// instead of calling look().
TEST_F(PanelTest, FollowsTheModuleWithinASecond) {
    ASSERT_EQ(Till({"x"}), 0);
    Open();
    feed_->start(200);
    ASSERT_EQ(Till({"sale:Cheese:4.20", "display:Cheese:4.20"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Roll().contains("Cheese"); }, 1000)) << "the sale on the roll";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("DisplayLine1").startsWith("Cheese"); }, 1000));
    ASSERT_EQ(Till({"short"}), 15);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            std::vector<QString> r = Column(CallLogModel::Result);
            // Exactly one matching row is required, so a second look that took the same call again
            // would fail.
            return !r.empty() && std::count(r.begin(), r.end(), "15 payment short of the total") == 1;
        },
        1000))
        << "the refused call in the log";
}

// After a reset, the module starts over, and receipt numbering starts again at 1, so "RECEIPT 1"
// appears once even though the roll had one before.
TEST_F(PanelTest, KeepsWorkingAcrossAResetAndAReplacedFile) {
    ASSERT_EQ(Till({"sale:Milk:1.25"}), 0);
    Open();
    ASSERT_TRUE(Roll().contains("Milk"));
    ASSERT_EQ(Till({"reset:" + dir_ + "/backup.sqlite"}), 0);
    feed_->look();
    EXPECT_FALSE(Roll().contains("Milk")) << "the fresh module's roll is empty";
    ASSERT_EQ(Till({"sale:Bread:2.00"}), 0);
    feed_->look();
    EXPECT_TRUE(Roll().contains("Bread")) << Roll().toStdString();
    EXPECT_EQ(Count(Roll(), "RECEIPT 1"), 1);

    // Another module file moved into its place, with the old one's log files gone too.
    std::string other = dir_ + "/other.sqlite";
    // The driver writes a separate module file. Then the watched file and its SQLite -wal and -shm
    // side files are deleted, and the panel must report the missing file instead of failing.
    ASSERT_EQ(Till({"sale:Apple:0.50"}, other), 0);
    for (const char* tail : {"", "-wal", "-shm"})
        unlink((path_ + tail).c_str());
    feed_->look();
    EXPECT_TRUE(Text("StatusMessage").startsWith("No module memory at "))
        << Text("StatusMessage").toStdString();
    // Renaming the other file into place makes the next look show its roll (Apple) and not the old
    // one (Bread), and it clears the message.
    ASSERT_EQ(rename(other.c_str(), path_.c_str()), 0);
    feed_->look();
    EXPECT_TRUE(Roll().contains("Apple")) << Roll().toStdString();
    EXPECT_FALSE(Roll().contains("Bread"));
    EXPECT_EQ(Text("StatusMessage"), "");
}

// The panel opens before any module exists, reports it as missing, and does not create the file.
// Once the driver makes it, the next look shows its contents.
TEST_F(PanelTest, WaitsForAMissingModuleAndWritesNothing) {
    Open();
    EXPECT_TRUE(Text("StatusMessage").startsWith("No module memory at "))
        << Text("StatusMessage").toStdString();
    EXPECT_NE(access(path_.c_str(), F_OK), 0) << "the panel made no module";
    ASSERT_EQ(Till({"sale:Milk:1.25", "drawer"}), 0);
    feed_->look();
    EXPECT_TRUE(Roll().contains("Milk"));
    EXPECT_EQ(Text("DrawerState"), "OPEN");

    // Looking changes nothing in the module memory or its log.
    std::string file = ReadFile(path_), log = ReadFile(path_ + "-wal");
    // Five looks in a row, after which the module file and its -wal log must be byte-identical to
    // what was read before.
    for (int i = 0; i < 5; ++i)
        feed_->look();
    EXPECT_EQ(ReadFile(path_), file);
    EXPECT_EQ(ReadFile(path_ + "-wal"), log);
}

// Three hundred X reports make a journal longer than the roll's tail. The initial look shows at
// most kRollTail plus 4096 characters, but more than half of kRollTail.
TEST_F(PanelTest, StartsWithTheNewestPartOfALongJournal) {
    std::vector<std::string> reports(300, "x");
    ASSERT_EQ(Till(reports), 0);
    Open();
    QString roll = Roll();
    EXPECT_LT(roll.size(), ModuleFeed::kRollTail + 4096) << "not the whole journal";
    EXPECT_GT(roll.size(), ModuleFeed::kRollTail / 2);
    // The first line is the shop's header, so the cut falls at the start of a printout and not
    // partway through one.
    EXPECT_EQ(roll.section('\n', 0, 0).trimmed(), "TILLMATE DEMO SHOP")
        << "the roll starts with a whole printout";
    EXPECT_TRUE(roll.contains("X REPORT")) << "the newest reports are there";
}

// A call log whose counters are all at their maximum, or that is random bytes: the panel paints, says
// the log is damaged, and shows the calls that programs make next, in the fresh log they make.
TEST_F(PanelTest, ShowsWhatItCanOfADamagedCallLog) {
    // damage rewrites the "-calls" file in place. wrong is the reason expected in both status
    // messages for that case.
    struct Case {
        const char* what;
        void (*damage)(const std::string& log);
        const char* wrong;
    } cases[] = {
        {"every counter at its maximum", call_log_damage::countersAtMaximum,
         "its count of calls past any real one"},
        {"random bytes", call_log_damage::overwrittenAtRandom, "not a call log"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses its own module file, so the second case does not start from the log the
        // first case damaged.
        path_ = dir_ + "/module" + std::to_string(++n) + ".sqlite";
        ASSERT_EQ(Till({"sales:400"}), 0) << "1,200 calls: the ring has gone round";
        Open();
        // Each look takes only part of the 1,200 calls. Four looks are enough to fill the table.
        for (int look = 0; look < 4; ++look) // a look takes a part of them
            feed_->look();
        // The log is a ring of kSlots entries that has already gone round, so the table holds
        // exactly kSlots rows.
        ASSERT_EQ(Calls().rowCount(), int(tc::CallLog::kSlots));
        c.damage(path_ + "-calls");
        feed_->look();
        EXPECT_EQ(Text("StatusMessage"),
                  QString("The call log is damaged (%1); the next call of a program makes "
                          "a fresh one.")
                      .arg(c.wrong));
        EXPECT_FALSE(window_->grab().isNull()) << "the panel paints";

        // The first call after the damage goes into a fresh log. It is added after the old rows,
        // which stay in the table, giving kSlots + 1.
        ASSERT_EQ(Till({"x"}), 0);
        feed_->look();
        EXPECT_EQ(Column(CallLogModel::Function).back(), "PrintXReport") << "the fresh log's first call";
        EXPECT_EQ(Calls().rowCount(), int(tc::CallLog::kSlots) + 1);
        QString said = Text("StatusMessage");
        EXPECT_TRUE(said.startsWith(QString("The call log was overwritten (%1) at ").arg(c.wrong)) &&
                    said.endsWith("; a fresh log took its place."))
            << said.toStdString();
        // This tears down as TearDown does, so the next case opens a new feed and window on its
        // own file.
        window_.reset();
        feed_.reset();
        TillcoreModuleReopen();
    }
}

// A program whose name and text arguments hold the answer's field separator: its calls are shown, one
// row each, with those bytes written out.
TEST_F(PanelTest, ShowsFieldSeparatorsOfProgramNamesAndArgumentsEscaped) {
    // The literals are split because "\x1cfs" would read 'f' as another hex digit of the escape.
    // The same applies to "\x1cb". The whole run exits with 4, the display's refusal.
    ASSERT_EQ(Till({"name:till\x1c"
                    "fs",
                    "x",
                    "display:a\x1c"
                    "b:c"}),
              4)
        << "the display refuses control bytes";
    Open();
    EXPECT_EQ(Column(CallLogModel::Function), (std::vector<QString>{"PrintXReport", "CustomerDisplay"}));
    // The 0x1C byte is shown as the four characters \x1C, with uppercase hex, in both the program
    // name and the arguments, so each call stays one row.
    EXPECT_EQ(Column(CallLogModel::Program), (std::vector<QString>{"till\\x1Cfs", "till\\x1Cfs"}));
    EXPECT_EQ(Column(CallLogModel::Arguments)[1], "0, \"a\\x1Cb\", \"c\"");
    EXPECT_EQ(Column(CallLogModel::Result)[1], "4 text too long, empty or holding control bytes");
}

// Cut to nothing, again and again, while a program sells as fast as it can and the panel watches: the
// program's calls all answer as before, neither process is killed, and the panel goes on showing the
// calls, in the fresh log that takes the old one's place each time.
TEST_F(PanelTest, LogCutToNothingWhileAProgramSellsAndThePanelWatches) {
    // The seller runs in a child process while the test truncates the "-calls" file to zero bytes
    // eight times, 250 ms apart, with the feed looking every 200.
    ASSERT_EQ(Till({"x"}), 0);
    Open();
    feed_->start(200);
    pid_t seller = TillStart({"sell-for:2500"});
    for (int i = 0; i < 8; ++i) {
        QTest::qWait(250);
        ASSERT_EQ(::truncate((path_ + "-calls").c_str(), 0), 0);
    }
    // TillEnd returns -1 if the seller was killed by a signal, so 0 means that it exited normally
    // and that none of its calls failed.
    EXPECT_EQ(TillEnd(seller), 0) << "every sale answered 0, and the seller was not killed";
    ASSERT_EQ(Till({"x"}), 0);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Column(CallLogModel::Function).back() == "PrintXReport"; }, 2000))
        << "the calls after the last cut are shown";
    EXPECT_TRUE(Text("StatusMessage").endsWith("a fresh log took its place."))
        << Text("StatusMessage").toStdString();
    EXPECT_TRUE(Roll().contains("Tea")) << "the sales are on the roll";
    EXPECT_FALSE(window_->grab().isNull()) << "the panel paints";
}

// However much a program did since the last look, a look takes at most kCallsPerLook calls and about
// kRollBytesPerLook of the roll; the next looks take the rest. Further behind than kRollSkip, the roll
// leaves out what lies between, says how much, and goes on with the newest print.
TEST_F(PanelTest, EachLookTakesABoundedPartOfWhatCame) {
    // After the initial X report, 600 calls come in. The first look adds exactly kCallsPerLook
    // rows, and the second takes the rest, so the table holds 1 + 600.
    ASSERT_EQ(Till({"x"}), 0);
    Open();
    ASSERT_EQ(Till({"sales:200"}), 0); // 600 calls
    feed_->look();
    EXPECT_EQ(Calls().rowCount(), 1 + ModuleFeed::kCallsPerLook);
    feed_->look();
    EXPECT_EQ(Calls().rowCount(), 1 + 600);

    std::vector<qint64> taken, skipped;
    // The bytes of roll text are summed for each emission, and each nonzero skipped count is
    // recorded, so that every look's share and any gap can be checked.
    QObject::connect(feed_.get(), &ModuleFeed::rollRows, [&](const QList<RollRow>& rows, bool) {
        qint64 bytes = 0;
        for (const RollRow& r : rows) {
            bytes += r.text.size();
            if (r.skipped > 0)
                skipped.push_back(r.skipped);
        }
        taken.push_back(bytes);
    });
    // Field 8 is read before and after, so the difference is how much the reports printed, which
    // is what the looks must account for.
    auto printX = [&](int reports) {
        qint64 before = std::stoll(ModuleState()[8]);
        EXPECT_EQ(Till(std::vector<std::string>(size_t(reports), "x")), 0);
        return std::stoll(ModuleState()[8]) - before;
    };

    // Two hundred reports print more than two looks' worth but less than kRollSkip. Ten looks take
    // it all, in parts, with nothing skipped, and at least three looks bring text.
    qint64 printed = printX(200);
    ASSERT_GT(printed, 2 * ModuleFeed::kRollBytesPerLook);
    ASSERT_LT(printed, ModuleFeed::kRollSkip);
    for (int i = 0; i < 10; ++i)
        feed_->look();
    ASSERT_GE(taken.size(), 3u);
    for (qint64 t : taken)
        EXPECT_LT(t, ModuleFeed::kRollBytesPerLook + 4096) << "a look's part of the roll";
    EXPECT_EQ(std::accumulate(taken.begin(), taken.end(), qint64(0)), printed) << "all of it, in turn";
    EXPECT_TRUE(skipped.empty());

    taken.clear();
    // Five hundred reports print more than kRollSkip. A single look reports a skip and takes the
    // newest part. The second look brings nothing, so there is only one emission.
    printed = printX(500);
    ASSERT_GT(printed, ModuleFeed::kRollSkip);
    feed_->look();
    feed_->look();
    ASSERT_EQ(taken.size(), 1u) << "one look, and nothing new for the next";
    EXPECT_LT(taken[0], ModuleFeed::kRollBytesPerLook + 4096);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0] + taken[0], printed) << "what was left out and what is shown make all of it";
    auto* paper = Find<PaperRoll>("PaperRoll");
    EXPECT_TRUE(Roll().contains(paper->skipLine(skipped[0]))) << "the roll says what it left out";
    EXPECT_TRUE(Roll().endsWith(paper->tearLine())) << "and ends with the newest report";
}

// calls(first, count) makes entries numbered first through first + count - 1. The batches are
// numbered on from 1, so the numbers kept show which calls were dropped.
TEST(CallLogModelTest, KeepsTheNewestCalls) {
    auto calls = [](quint64 first, int count) {
        QList<CallEntry> out;
        for (int i = 0; i < count; ++i)
            out.append(
                {first + quint64(i), "2026-12-12 10:00:00.000", 1, "till", "PrintXReport", "", 0, "", 5, ""});
        return out;
    };
    struct Case {
        const char* what;
        std::vector<int> batches;
        int rows;
        quint64 first, last;
    } cases[] = {
        {"below the bound", {10, 20}, 30, 1, 30},
        {"filled up, then one more",
         {CallLogModel::kMaxRows, 1},
         CallLogModel::kMaxRows,
         2,
         CallLogModel::kMaxRows + 1},
        {"more than the bound at once",
         {7, CallLogModel::kMaxRows + 3},
         CallLogModel::kMaxRows,
         11,
         CallLogModel::kMaxRows + 10},
    };
    // In the third case, 7 calls and then kMaxRows + 3 calls make kMaxRows + 10 in all. Only the
    // newest kMaxRows are kept, so the first kept is 11 and the last is kMaxRows + 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallLogModel model;
        quint64 next = 1;
        for (int n : c.batches) {
            model.add(calls(next, n));
            next += quint64(n);
        }
        ASSERT_EQ(model.rowCount(), c.rows);
        EXPECT_EQ(model.call(0).number, c.first);
        EXPECT_EQ(model.call(c.rows - 1).number, c.last);
    }
}

// Each visible, enabled widget that takes tab focus must have a non-empty accessible name that no
// other such widget shares. Widgets directly inside an item view are left out.
TEST_F(PanelTest, EveryControlHasItsOwnNameAndTabFollowsThePanel) {
    ASSERT_EQ(Till({"sale:Milk:1.25", "drawer"}), 0);
    Open();
    QStringList names;
    QList<QWidget*> focusable;
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            qobject_cast<QAbstractItemView*>(w->parentWidget()))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className() << " " << w->objectName().toStdString();
        EXPECT_FALSE(names.contains(name)) << "two controls named " << name.toStdString();
        names << name;
        focusable << w;
    }

    QStringList order;
    QWidget* w = Find<PaperRoll>("PaperRoll");
    // The focus chain is circular, so the walk stops after 16 stops. Widgets that are not in the
    // focusable list are skipped, and the expected order ends back at PaperRoll.
    for (int i = 0; i < 16 && w; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        while (w && (!focusable.contains(w)))
            w = w->nextInFocusChain();
    }
    QStringList expected{"PaperRoll", "DrawerClose"};
    for (const PanelWindow::FaultToggle& t : PanelWindow::FaultToggles())
        expected << QStringLiteral("Fault_") + t.name;
    expected << "CallFilter"
             << "CallCopy"
             << "CallLog"
             << "PaperRoll";
    EXPECT_EQ(order.mid(0, expected.size()), expected) << order.join(' ').toStdString();

    auto* close = Find<QPushButton>("DrawerClose");
    close->setFocus();
    // Return on the focused Close button acts like a click.
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_EQ(Text("DrawerState"), "Closed") << "Enter presses the focused button";
}

// The end of the journal is the normal last answer of a journal read, LoadJournalCrc answers a
// checksum, and the fault that fired on a call is shown beside its result, in the table and in
// copied lines.
TEST(CallLogModelTest, ResultsAsTheConsoleReadsThem) {
    // Entries are numbered from 1 in the order of the cases, so row i of the model is cases[i].
    struct Case {
        const char* function;
        const char* arguments;
        qint64 result;
        const char* meaning;
        const char* fault;
        const char* shown;
        bool refused;
    } cases[] = {
        {"LoadJournalCrc", "0, \"text\", 4", -1234, "", "", "FFFFFB2E", false},
        {"LoadJournalCrc", "0, \"text\", 4", 0xABCD, "", "", "0000ABCD", false},
        {"GetFiscalInfo2Ex", "911, 1808, out, 65536", 21, "end of the journal", "", "21 end of the journal",
         false},
        {"GetFiscalInfo2", "911, 1808, out", 21, "end of the journal", "", "21 end of the journal", false},
        {"GetFiscalInfo2Ex", "9, 0, out, 256", 21, "end of the journal", "", "21 end of the journal", true},
        {"GetFiscalInfo2Ex", "911, 99999, out, 1024", 2, "index or number out of range", "",
         "2 index or number out of range", true},
        {"PrintRecItemDepart", "\"Milk\", 1, 1.25, 0, \"\", 0", 40, "paper out", "paper-out",
         "40 paper out [fault paper-out]", true},
        {"PrintXReport", "", 0, "", "latency", "0 [fault latency]", false},
        {"EndFiscalReceiptCurrEx", "1, 0", 15, "payment short of the total", "",
         "15 payment short of the total", true},
    };
    CallLogModel model;
    QList<CallEntry> calls;
    for (const Case& c : cases)
        calls.append({quint64(calls.size() + 1), "2026-12-12 10:00:00.000", 1, "till", c.function,
                      c.arguments, c.result, c.meaning, 5, c.fault});
    model.add(calls);
    for (int row = 0; row < model.rowCount(); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(std::string(c.function) + "(" + c.arguments + ")");
        EXPECT_EQ(model.data(model.index(row, CallLogModel::Result), Qt::DisplayRole).toString(), c.shown);
        EXPECT_EQ(model.data(model.index(row, CallLogModel::Result), Qt::ForegroundRole).isValid(), c.refused)
            << "red when refused";
        EXPECT_TRUE(model.line(row).contains(QStringLiteral("\t%1\t").arg(c.shown)))
            << model.line(row).toStdString();
    }
}

// Where the panel goes on screens of several sizes, the console opening 792 x 602 in the middle:
// never over the console where the screen has room for both, and inside the screen.
TEST(PlacementTest, PanelStandsBesideTheConsole) {
    // The frame margins add 8 to the width and 34 to the height. The console rectangle below is
    // its frame, 800 × 636, starting at the top of the area.
    const QMargins frame(4, 30, 4, 4);
    const int narrowest = 480, widest = 1120, height = 680;
    struct Case {
        const char* what;
        QRect area;
        bool consoleMoved;
        int panelWidth; // of its frame
    } cases[] = {
        {"1366 x 768, room for the panel only when the console moves",
         {0, 0, 1366, 768},
         true,
         1366 - 800 - kGap},
        {"1600 x 900: the console moves as far as gives the panel room",
         {0, 0, 1600, 900},
         true,
         1600 - 800 - kGap},
        {"1920 x 1080: room right of the console in the middle",
         {0, 0, 1920, 1080},
         false,
         1920 - 1360 - kGap},
        {"3140 wide: the panel at its widest", {0, 0, 3140, 900}, false, widest + 8},
        {"a second screen right of the first", {1920, 0, 1366, 740}, true, 1366 - 800 - kGap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Placement p = PlaceBesideConsole(c.area, frame, narrowest, widest, height);
        QRect console(p.consoleLeft, c.area.top(), kConsoleSize.width() + 8, kConsoleSize.height() + 34);
        EXPECT_EQ(p.consoleMoved, c.consoleMoved);
        if (!p.consoleMoved) {
            EXPECT_EQ(console.center().x(), c.area.center().x());
        }
        EXPECT_EQ(p.panel.width(), c.panelWidth);
        EXPECT_FALSE(p.panel.intersects(console)) << "over the console";
        // QRect::right() is left + width - 1, so the pixels between the two frames are left -
        // right - 1, and that must be at least kGap.
        EXPECT_GE(p.panel.left() - console.right() - 1, kGap);
        EXPECT_TRUE(c.area.contains(p.panel)) << "off the screen";
        EXPECT_TRUE(c.area.contains(console)) << "the console off the screen";
    }
    // A screen too small for both: the panel stays on it, over the console.
    Placement small = PlaceBesideConsole({0, 0, 1024, 600}, frame, narrowest, widest, height);
    EXPECT_TRUE(QRect(0, 0, 1024, 600).contains(small.panel));
    EXPECT_EQ(small.panel.width(), narrowest + 8);
    EXPECT_EQ(small.panel.height(), 600);
}

// The panel beside the console on a 1366-pixel screen, and wider: side by side where both fit, else
// stacked; the faults in as many columns as their captions fit whole; the call log's less important
// columns give way; the paper keeps its line width and scrolls sideways in a narrow window.
TEST_F(PanelTest, NarrowPanelStacksAndKeepsEverythingWhole) {
    // One driver run: the sale answers 0, and "short" is refused, so the run exits with 15. The
    // panel opens with both on the roll and the log.
    ASSERT_EQ(Till({"sale:Milk:1.25", "short"}), 15);
    Open();
    EXPECT_LE(window_->minimumWidth(), 560) << "the window may be made this narrow";
    EXPECT_EQ(window_->minimumWidth(), window_->narrowestWidth());
    auto* view = Find<QTableView>("CallLog");
    struct Case {
        int width;
        bool stacked;
        bool columnsFit; // the shown columns of the call log fit its width
    } cases[] = {
        {1120, false, true},
        {558, true, true},
        {window_->narrowestWidth(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        window_->resize(c.width, 734);
        QApplication::processEvents();
        EXPECT_EQ(window_->width(), c.width);
        EXPECT_EQ(window_->stacked(), c.stacked);
        // Duration gives way first, then the program, then the time; the rest stays.
        std::vector<bool> hidden;
        // The flags are in order of importance: Time, Program, Duration. is_sorted on bools means
        // that no column is hidden while a less important one is shown. For example, if Time is
        // hidden, then Program and Duration must be hidden too.
        for (int column : {CallLogModel::Time, CallLogModel::Program, CallLogModel::Duration})
            hidden.push_back(view->isColumnHidden(column));
        EXPECT_TRUE(std::is_sorted(hidden.begin(), hidden.end())) << "a less important column shown instead";
        for (int column : {CallLogModel::Function, CallLogModel::Result, CallLogModel::Arguments})
            EXPECT_FALSE(view->isColumnHidden(column));
        EXPECT_EQ(hidden.back(), c.width < 1120) << "the duration is the first to give way";
        if (c.columnsFit) {
            // At widths where the columns fit, the table must have no sideways scroll range.
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the table scrolls sideways";
        }
        // Nothing cut: every caption whole, no group over another, all inside the window.
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w)) {
                // A check box or button narrower than its size hint would clip its caption.
                EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
            }
            EXPECT_TRUE(window_->rect().contains(QRect(w->mapTo(window_.get(), QPoint(0, 0)), w->size())))
                << w->objectName().toStdString();
        }
        QStringList groups{"RollGroup", "DisplayGroup", "DrawerGroup", "FaultsGroup", "CallsGroup"};
        // Every ordered pair of groups is checked, which includes each group with itself, so a ==
        // b is let through.
        for (const QString& a : groups)
            for (const QString& b : groups) {
                auto* one = Find<QWidget>(a.toLatin1().constData());
                auto* other = Find<QWidget>(b.toLatin1().constData());
                QRect r1(one->mapTo(window_.get(), QPoint(0, 0)), one->size());
                QRect r2(other->mapTo(window_.get(), QPoint(0, 0)), other->size());
                EXPECT_TRUE(a == b || !r1.intersects(r2)) << a.toStdString() << " over " << b.toStdString();
            }
    }
    EXPECT_LT(window_->faultColumns(), 4) << "at its narrowest";

    auto* roll = Find<PaperRoll>("PaperRoll");
    // A row of 80 'W' characters is wider than the window at its narrowest, so the roll must
    // scroll sideways. At 1800 wide, it has room for its full size hint.
    roll->setLineWidth(80);
    roll->addRows({{0, 0, QString(80, QChar('W')), true, false}}, true);
    QApplication::processEvents();
    EXPECT_LT(roll->width(), roll->sizeHint().width()) << "narrower than its paper";
    EXPECT_GT(roll->horizontalScrollBar()->maximum(), 0) << "the paper scrolls sideways";
    window_->resize(1800, 734);
    QApplication::processEvents();
    EXPECT_EQ(roll->width(), roll->sizeHint().width()) << "as wide as its paper where there is room";
    EXPECT_EQ(window_->faultColumns(), 4);
}

TEST_F(PanelTest, StatusMessagesClearAfterAFewSeconds) {
    ASSERT_EQ(Till({"x"}), 0);
    Open();
    QTest::mouseClick(Find<QPushButton>("CallCopy"), Qt::LeftButton);
    EXPECT_EQ(Text("StatusMessage"), "1 call copied.");
    // At half of kNoticeMs the message must still be there. It must then be gone within another
    // kNoticeMs.
    QTest::qWait(PanelWindow::kNoticeMs / 2);
    EXPECT_EQ(Text("StatusMessage"), "1 call copied.") << "long enough to be read";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("StatusMessage").isEmpty(); }, PanelWindow::kNoticeMs))
        << Text("StatusMessage").toStdString();
}

// A module that cannot be written (here: TILLCORE_READ_ONLY for the panel's process) is shown; a
// fault toggled on it is refused, and the box shows the fault is not set.
TEST_F(PanelTest, FaultRefusedOnAReadOnlyModuleLeavesTheBoxClear) {
    // The variable is set only while the panel opens its module, and removed before the next
    // driver run, so only the panel's own access is read-only.
    ASSERT_EQ(Till({"sale:Milk:1.25"}), 0);
    setenv("TILLCORE_READ_ONLY", "1", 1);
    Open();
    unsetenv("TILLCORE_READ_ONLY");
    EXPECT_TRUE(Roll().contains("Milk"));
    auto* paperOut = Find<QCheckBox>("Fault_paper-out");
    Click(paperOut);
    // The click is refused, so the box unchecks itself again. The next X report answers 0, which
    // shows that no fault reached the module.
    EXPECT_FALSE(paperOut->isChecked());
    EXPECT_EQ(Text("StatusMessage"),
              "Setting paper-out: error 204 (module memory is read-only; nothing changed)");
    EXPECT_EQ(Till({"x"}), 0) << "no fault was set";
}

// tillmate-panel from a terminal: help and version without a display, a missing value named, and
// where the console must open on a screen of 1366 x 768 (left of the middle) and 1920 x 1080
// (where it does).
TEST(PanelCommandTest, AnswersWithoutAWindow) {
    char tmpl[] = "/tmp/tillmate-panel-cmd-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    struct Ran {
        int status;
        std::string out, err;
    };
    // The child sends stdout and stderr to files in dir, unsets DISPLAY and WAYLAND_DISPLAY, and
    // sets QT_QPA_PLATFORM only when a platform is given. Otherwise it unsets the offscreen value
    // that main set, so no case can reach a display server.
    auto run = [&](std::vector<std::string> args, const std::string& platform) {
        pid_t pid = fork();
        if (pid == 0) {
            int o = open((dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            platform.empty() ? unsetenv("QT_QPA_PLATFORM") : setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
            // TILLCORE_DB points into dir, so the check after the loop can tell whether any run
            // created a module.
            setenv("TILLCORE_DB", (dir + "/module.sqlite").c_str(), 1);
            args.insert(args.begin(), TILLMATE_PANEL);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir + "/out"),
                   ReadFile(dir + "/err")};
    };
    // This writes an offscreen-platform config file for one screen of the given size at 96 dpi and
    // returns the platform string that loads it.
    auto screen = [&](int width, int height) {
        std::string file = dir + "/screen" + std::to_string(width) + ".json";
        std::ofstream(file) << "{\"screens\":[{\"name\":\"S\",\"x\":0,\"y\":0,\"width\":" << width
                            << ",\"height\":" << height << ",\"logicalDpi\":96,\"logicalBaseDpi\":96}]}";
        return "offscreen:configfile=" + file;
    };
    struct Case {
        std::vector<std::string> args;
        std::string platform;
        int status;
        std::string out, err;
    } cases[] = {
        {{"--version"}, "", 0, "tillmate-panel " TILLMATE_VERSION "\n", ""},
        {{"--help"}, "", 0, "usage: tillmate-panel [--db FILE]\n", ""},
        {{"--db"}, "", 2, "", "tillmate-panel: --db needs a value\n"},
        {{"--db="}, "", 2, "", "tillmate-panel: --db needs a value\n"},
        {{"--console-position"}, screen(1366, 768), 0, "+0\n", ""},
        {{"--console-position"}, screen(1920, 1080), 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.platform);
        Ran r = run(c.args, c.platform);
        EXPECT_EQ(r.status, c.status) << r.err;
        // rfind(c.out, 0) == 0 means that the output starts with c.out, so only the first line of
        // the help is checked.
        if (c.args[0] == "--help") {
            EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
        } else {
            EXPECT_EQ(r.out, c.out);
        }
        // find of an empty string returns 0, so cases that expect an empty err accept any stderr.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_EQ(access((dir + "/module.sqlite").c_str(), F_OK), -1) << "it made no module";
    if (std::system(("rm -rf '" + dir + "'").c_str()) != 0)
        ADD_FAILURE() << "cleanup failed";
}

// The platform must be set before QApplication is built, because the platform plugin is chosen
// then. An offscreen default lets the tests run without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TillcoreModuleObserveOnly(); // as tillmate-panel does before it looks
    // QApplication is built before gtest parses the arguments. Qt removes the options it
    // recognises from argc and argv, and gtest reads what is left.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
