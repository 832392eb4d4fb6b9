// PanelWindow.cpp - building the panel and showing what the feed reads.
#include "PanelWindow.h"

#include "PaperRoll.h"
#include "framework/Accessibility.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace panel {

namespace {

// Each customer display line is padded or cut to this many characters in showState, and the labels
// start out as this many spaces, so their width is set before any state arrives.
constexpr int kDisplayColumns = 20;   // the customer display's characters per line
// Times the roll's line spacing, this gives the roll's minimum height while the panel is stacked;
// side by side there is no such minimum.
constexpr int kStackedRollLines = 10; // lines of paper a stacked panel shows at least

// Sets both the object name that tests and styles find the widget by and the name assistive tools
// read, and answers that accessible name.
QString Named(QWidget* w, const char* objectName, const QString& accessibleName) {
    w->setObjectName(QString::fromLatin1(objectName));
    w->setAccessibleName(accessibleName);
    return accessibleName;
}

// The box is made without a parent; it is owned by the layout or widget it is added to.
QGroupBox* Group(const QString& caption, const char* objectName) {
    auto* box = new QGroupBox(caption);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

} // namespace

// The order of this list is the order of faultBoxes_: showFaults matches box i to entry i. Each
// name is what setFault gets, and each caption is translated for the box.
const QList<PanelWindow::FaultToggle>& PanelWindow::FaultToggles() {
    static const QList<FaultToggle> toggles = {
        {"paper-out", "Paper out"},
        {"cover-open", "Cover open"},
        {"printer-offline", "Printer offline"},
        {"card-full", "Journal card full"},
        {"card-missing", "Journal card missing"},
        {"fiscal-memory-full", "Fiscal memory full"},
        {"hardware-error", "Hardware error"},
        {"shift-expired", "Shift older than 24 hours"},
    };
    return toggles;
}

PanelWindow::PanelWindow(ModuleFeed& feed, QWidget* parent) : QMainWindow(parent), feed_(feed) {
    setObjectName(QStringLiteral("PanelWindow"));
    setWindowTitle(tr("Tillmate module panel — %1").arg(QFileInfo(feed.path()).fileName()));
    auto* central = new QWidget;
    // The roll and the rest sit in one box layout whose direction arrange() switches between side
    // by side and stacked.
    columns_ = new QBoxLayout(QBoxLayout::LeftToRight, central);
    rollGroup_ = buildRoll();
    columns_->addWidget(rollGroup_);
    rest_ = new QWidget;
    auto* right = new QVBoxLayout(rest_);
    right->setContentsMargins(0, 0, 0, 0);
    auto* devices = new QHBoxLayout;
    devices->addWidget(buildDisplay(), 1);
    devices->addWidget(buildDrawer());
    right->addLayout(devices);
    right->addWidget(buildFaults());
    right->addWidget(buildCallLog(), 1);
    columns_->addWidget(rest_, 1);
    setCentralWidget(central);
    buildStatus();
    // This has to run after every widget of the tab chain is built.
    orderFocus();
    framework::access::PressButtonsOnEnter(this);
    // When a message's time is up, the status line goes back to empty, or back to why the module
    // is absent.
    messageTimer_.setSingleShot(true);
    connect(&messageTimer_, &QTimer::timeout, this,
            [this] { message_->setText(absent_ ? absentWhy_ : QString()); });

    // The faults' width in four, three and two columns, each caption whole; the narrowest the rest
    // can be. Stacked with two columns, the narrowest the panel can be: the window may be made that
    // narrow in any layout (it is stacked before it gets there).
    for (int columns : {4, 3, 2}) {
        // Measures the Faults group, the grid's parent, in each column count. layFaults does
        // nothing when the count is already laid out, and buildFaults has already laid out four.
        layFaults(columns);
        faultWidths_[columns] = faultGrid_->parentWidget()->sizeHint().width();
    }
    // The rest can never be narrower than its own minimum or than the faults in two columns.
    restNarrow_ = std::max(rest_->minimumSizeHint().width(), faultWidths_[2]);
    // With a width of 0 the panel is stacked and the faults take two columns, so the size hint
    // read next is the narrowest the window can be.
    arrange(0);
    narrowest_ = minimumSizeHint().width();
    setMinimumWidth(narrowest_);

    connect(&feed_, &ModuleFeed::stateChanged, this, &PanelWindow::showState);
    connect(&feed_, &ModuleFeed::moduleAbsent, this, &PanelWindow::showAbsent);
    // Rows go straight to the roll, without passing through the window.
    connect(&feed_, &ModuleFeed::rollRows, roll_, &PaperRoll::addRows);
    connect(&feed_, &ModuleFeed::faultsChanged, this, &PanelWindow::showFaults);
    connect(&feed_, &ModuleFeed::callsMade, this, &PanelWindow::showCalls);
    connect(&feed_, &ModuleFeed::callLogNotice, this, &PanelWindow::report);
    resize(1120, 680);
    // Lays out for the starting width now rather than waiting for a resize event.
    arrange(width());
}

// The width needed for side by side: the margins, the roll group at its preferred width, the
// spacing (a negative spacing counts as 0) and the narrowest the rest can be.
int PanelWindow::sideBySideWidth() const {
    QMargins m = columns_->contentsMargins();
    return m.left() + rollGroup_->sizeHint().width() + qMax(0, columns_->spacing()) + restNarrow_ + m.right();
}

// Chooses the direction and the fault columns from the window width. For example, if
// sideBySideWidth() is 900 and restNarrow_ is 400, a width of 1120 is side by side with 620 for
// the rest. That is four columns if faultWidths_[4] is at most 620, otherwise three or two.
// Stacked, the rest gets the whole inner width.
void PanelWindow::arrange(int width) {
    bool side = width >= sideBySideWidth();
    QMargins m = columns_->contentsMargins();
    int restRoom = side ? width - sideBySideWidth() + restNarrow_ : width - m.left() - m.right();
    layFaults(restRoom >= faultWidths_[4] ? 4 : restRoom >= faultWidths_[3] ? 3 : 2);
    stacked_ = !side;
    columns_->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side the roll keeps its paper's width; stacked, it keeps some lines of its height.
    columns_->setStretch(0, side ? 0 : 1);
    columns_->setStretch(1, 1);
    // The roll's minimum height is released side by side, so it cannot hold the window taller than
    // the rest needs.
    roll_->setMinimumHeight(side ? 0 : kStackedRollLines * roll_->fontMetrics().lineSpacing());
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    // The layout is chosen before the base class handles the resize, so it already fits the new
    // width.
    arrange(event->size().width());
    QMainWindow::resizeEvent(event);
}

bool PanelWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the call table's viewport matter: the columns shown depend on its width.
    // Every event still goes on to the base class.
    if (watched == callView_->viewport() && event->type() == QEvent::Resize)
        fitCallColumns();
    return QMainWindow::eventFilter(watched, event);
}

void PanelWindow::layFaults(int columns) {
    // Returning early keeps repeated resizes at the same column count from pulling the grid apart
    // and refilling it.
    if (columns == faultColumns_)
        return;
    faultColumns_ = columns;
    for (QWidget* w : faultBoxes_)
        faultGrid_->removeWidget(w);
    faultGrid_->removeWidget(otherFaults_);
    faultGrid_->removeWidget(clearFaults_);
    // The boxes fill row by row. With eight boxes and three columns they take rows 0 to 2, and the
    // last of these holds only two boxes.
    for (qsizetype i = 0; i < faultBoxes_.size(); ++i)
        faultGrid_->addWidget(faultBoxes_[i], int(i / columns), int(i % columns));
    // The row below the boxes, rounded up. For eight boxes in three columns it is (8+2)/3 = 3: the
    // other faults span columns 0 to 1 and the Clear button takes column 2.
    int below = int((faultBoxes_.size() + columns - 1) / columns);
    faultGrid_->addWidget(otherFaults_, below, 0, 1, columns - 1);
    faultGrid_->addWidget(clearFaults_, below, columns - 1);
}

// The call log's columns by importance: function, result and some of the arguments always (the
// arguments, stretched to the table's edge, keep the header's default width at least), then time,
// program and duration while the table is wide enough for them.
void PanelWindow::fitCallColumns() {
    int room = callView_->viewport()->width();
    int needed = callColumnWidths_[CallLogModel::Function] + callColumnWidths_[CallLogModel::Result] +
                 callView_->horizontalHeader()->defaultSectionSize();
    bool fits = true;
    for (int column : {CallLogModel::Time, CallLogModel::Program, CallLogModel::Duration}) {
        needed += callColumnWidths_[column];
        // Once a column does not fit, every later one stays hidden even if it alone would fit. For
        // example, with room 500, a base of 400 and widths 100, 120 and 60, time shows (500), then
        // program (620) and duration are hidden.
        fits = fits && needed <= room;
        callView_->setColumnHidden(column, !fits);
    }
}

QWidget* PanelWindow::buildRoll() {
    auto* box = Group(tr("Paper roll"), "RollGroup");
    auto* layout = new QVBoxLayout(box);
    roll_ = new PaperRoll;
    Named(roll_, "PaperRoll", tr("Paper roll"));
    // Read by assistive tools in place of the roll's visual shading.
    roll_->setAccessibleDescription(tr("Every document as the printer prints it, newest at the bottom; "
                                       "training documents are shaded"));
    layout->addWidget(roll_, 1);
    auto* legend = new QLabel(tr("Shaded: printed in training"));
    legend->setObjectName(QStringLiteral("RollLegend"));
    layout->addWidget(legend);
    return box;
}

QWidget* PanelWindow::buildDisplay() {
    auto* box = Group(tr("Customer display"), "DisplayGroup");
    auto* layout = new QVBoxLayout(box);
    auto* glass = new QFrame;
    glass->setObjectName(QStringLiteral("DisplayGlass"));
    glass->setAutoFillBackground(true);
    QPalette p = glass->palette();
    // A vacuum-fluorescent display: green-blue glyphs on dark glass, whatever the desktop palette.
    p.setColor(QPalette::Window, QColor(0x0B, 0x1A, 0x14));
    p.setColor(QPalette::WindowText, QColor(0x7C, 0xFF, 0xC4));
    glass->setPalette(p);
    auto* lines = new QVBoxLayout(glass);
    lines->setSpacing(2);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Fixed-width glyphs at 1.6 times the widget's point size keep the 20 columns lined up like
    // the device.
    font.setPointSizeF(QWidget::font().pointSizeF() * 1.6);
    font.setBold(true);
    for (int i = 0; i < 2; ++i) {
        display_[i] = new QLabel(QString(kDisplayColumns, QChar(' ')));
        Named(display_[i], i == 0 ? "DisplayLine1" : "DisplayLine2",
              tr("Customer display line %1").arg(i + 1));
        display_[i]->setFont(font);
        display_[i]->setPalette(p);
        display_[i]->setTextFormat(Qt::PlainText);
        lines->addWidget(display_[i]);
    }
    layout->addWidget(glass);
    return box;
}

QWidget* PanelWindow::buildDrawer() {
    auto* box = Group(tr("Cash drawer"), "DrawerGroup");
    auto* layout = new QVBoxLayout(box);
    drawerState_ = new QLabel;
    Named(drawerState_, "DrawerState", tr("Cash drawer"));
    drawerState_->setAlignment(Qt::AlignCenter);
    drawerState_->setAutoFillBackground(true);
    drawerState_->setMinimumWidth(110);
    layout->addWidget(drawerState_, 1);
    drawerClose_ = new QPushButton(tr("Push it shut"));
    Named(drawerClose_, "DrawerClose", tr("Push the drawer shut"));
    // closeDrawer answers an empty text when done, and report says nothing then; a refusal stays
    // on the status line for kErrorMs.
    connect(drawerClose_, &QPushButton::clicked, this, [this] { report(feed_.closeDrawer()); });
    layout->addWidget(drawerClose_);
    // Draws the closed drawer before any state arrives. This needs display_ built already, so the
    // display is built before the drawer. With mode_ and clock_ still null, it stops after the
    // drawer and leaves shownOnce_ false, so the first real state is always drawn.
    showState({});
    return box;
}

QWidget* PanelWindow::buildFaults() {
    auto* box = Group(tr("Faults"), "FaultsGroup");
    faultGrid_ = new QGridLayout(box); // laid out by layFaults()
    const QList<FaultToggle>& toggles = FaultToggles();
    for (qsizetype i = 0; i < toggles.size(); ++i) {
        auto* check = new QCheckBox(tr(toggles[i].caption));
        QString name = QString::fromLatin1(toggles[i].name);
        // The fault's own name in the object name lets each box be found by the fault it sets.
        check->setObjectName(QStringLiteral("Fault_") + name);
        check->setAccessibleName(tr("Fault: %1").arg(check->text()));
        connect(check, &QCheckBox::clicked, this, [this, check, name](bool on) {
            QString error = feed_.setFault(name, on);
            if (!error.isEmpty()) // refused (a module that cannot be written): the box shows the module
                check->setChecked(!on);
            report(error);
        });
        faultBoxes_.append(check);
    }
    otherFaults_ = new QLabel;
    Named(otherFaults_, "OtherFaults", tr("Other faults"));
    otherFaults_->setWordWrap(true);
    clearFaults_ = new QPushButton(tr("Clear all faults"));
    Named(clearFaults_, "FaultsClear", tr("Clear all faults"));
    connect(clearFaults_, &QPushButton::clicked, this, [this] { report(feed_.clearFaults()); });
    // Four columns to start; arrange() later picks the count for the real width.
    layFaults(4);
    // An empty list: no box checked, "No other fault.", and Clear disabled.
    showFaults({});
    return box;
}

QWidget* PanelWindow::buildCallLog() {
    auto* box = Group(tr("Calls on the module"), "CallsGroup");
    auto* layout = new QVBoxLayout(box);
    auto* tools = new QHBoxLayout;
    auto* filterLabel = new QLabel(tr("&Function:"));
    callFilter_ = new QLineEdit;
    Named(callFilter_, "CallFilter", tr("Show the calls of functions named"));
    callFilter_->setPlaceholderText(tr("filter by function name"));
    callFilter_->setClearButtonEnabled(true);
    filterLabel->setBuddy(callFilter_);
    copyCalls_ = new QPushButton(tr("&Copy"));
    Named(copyCalls_, "CallCopy", tr("Copy the selected calls"));
    tools->addWidget(filterLabel);
    tools->addWidget(callFilter_, 1);
    tools->addWidget(copyCalls_);
    layout->addLayout(tools);

    // The table shows calls_ through the function-name filter, so view rows must be mapped back to
    // calls_ rows.
    filtered_.setSourceModel(&calls_);
    callView_ = new QTableView;
    Named(callView_, "CallLog", tr("Call log"));
    callView_->setModel(&filtered_);
    calls_.setBackground(callView_->palette().color(QPalette::Base));
    callView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    callView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With Tab not moving between cells, Tab leaves the table and the focus order set in
    // orderFocus holds.
    callView_->setTabKeyNavigation(false);
    callView_->setWordWrap(false);
    callView_->verticalHeader()->hide();
    callView_->verticalHeader()->setDefaultSectionSize(callView_->fontMetrics().height() + 4);
    // Columns as wide as their usual texts; the arguments take the rest.
    QHeaderView* header = callView_->horizontalHeader();
    header->setStretchLastSection(true);
    // One sample per column ahead of Arguments, in column order; each column's width is the
    // sample's width plus 16. fitCallColumns reuses these widths to decide what to hide.
    const char* samples[] = {"00:00:00.000", "panel_till_dri", "EndFiscalReceiptCurrEx",
                             "15 payment short of the total", "99999 µs"};
    for (int c = 0; c < CallLogModel::Arguments; ++c) {
        callColumnWidths_ << callView_->fontMetrics().horizontalAdvance(QString::fromUtf8(samples[c])) + 16;
        header->resizeSection(c, callColumnWidths_.back());
    }
    callView_->viewport()->installEventFilter(this); // the columns give way as the table narrows
    layout->addWidget(callView_, 1);
    callDetails_ = new QLabel(tr("Select a call to read it whole."));
    Named(callDetails_, "CallDetails", tr("Call details"));
    callDetails_->setWordWrap(true);
    callDetails_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Two lines are kept for the details, so selecting a call does not make the table jump.
    callDetails_->setMinimumHeight(2 * callDetails_->fontMetrics().lineSpacing());
    callDetails_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(callDetails_);
    connect(callView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A filtered row number is not a calls_ row, so the index is mapped to the source
                // first.
                callDetails_->setText(current.isValid() ? calls_.details(filtered_.mapToSource(current).row())
                                                        : tr("Select a call to read it whole."));
            });

    connect(callFilter_, &QLineEdit::textChanged, &filtered_, &CallLogFilter::setFunctionFilter);
    connect(copyCalls_, &QPushButton::clicked, this, &PanelWindow::copyCalls);
    // WidgetShortcut: the copy key copies calls only while the table has the focus, leaving the
    // filter field's own copy alone.
    auto* copy = new QShortcut(QKeySequence::Copy, callView_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &PanelWindow::copyCalls);
    // The find key works anywhere in the window and moves the focus to the filter.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, callFilter_,
            [this] { callFilter_->setFocus(Qt::ShortcutFocusReason); });
    return box;
}

void PanelWindow::buildStatus() {
    mode_ = new QLabel;
    document_ = new QLabel;
    clock_ = new QLabel;
    message_ = new QLabel;
    document_->setWordWrap(true); // in a narrow window
    Named(mode_, "StatusMode", tr("Mode"));
    Named(document_, "StatusDocument", tr("Document"));
    Named(clock_, "StatusClock", tr("Module clock"));
    Named(message_, "StatusMessage", tr("Message"));
    message_->setWordWrap(true);
    statusBar()->addWidget(mode_);
    statusBar()->addWidget(document_);
    // The message takes the stretch, and the module clock stays at the right edge.
    statusBar()->addWidget(message_, 1);
    statusBar()->addPermanentWidget(clock_);
}

// Tab follows the panel as it is read: the roll, the drawer, the faults row by row, the call log's
// filter, copy and table.
void PanelWindow::orderFocus() {
    QList<QWidget*> chain{roll_, drawerClose_};
    for (QCheckBox* box : faultBoxes_)
        chain << box;
    chain << clearFaults_ << callFilter_ << copyCalls_ << callView_;
    // Each widget is chained after the one before it, in the order of the list.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void PanelWindow::showState(const TillState& s) {
    // The clock is shown to the minute, as the module keeps its time; the rest is drawn again only
    // when it changed.
    if (clock_ && s.date.size() == 8 && s.time.size() == 6)
        clock_->setText(
            tr("Module clock %1.%2.%3 %4:%5")
                .arg(s.date.mid(6, 2), s.date.mid(4, 2), s.date.left(4), s.time.left(2), s.time.mid(2, 2)));
    // Copying the new date and time into the last state shown means a change of the clock alone
    // compares equal and redraws nothing. After an absence everything is redrawn, to show the
    // module back.
    TillState before = shown_;
    before.date = s.date;
    before.time = s.time;
    if (shownOnce_ && before == s && !absent_)
        return;
    shown_ = s;
    // While the status strip is not built, the state is not counted as shown, so the next call
    // redraws it.
    shownOnce_ = clock_ != nullptr;
    for (int i = 0; i < 2; ++i) {
        // Truncating as well as padding keeps every line at exactly 20 characters, like the
        // device.
        QString line = (i == 0 ? s.display1 : s.display2).leftJustified(kDisplayColumns, QChar(' '), true);
        display_[i]->setText(line);
        display_[i]->setAccessibleDescription(line.trimmed());
    }
    QPalette p = drawerState_->palette();
    p.setColor(QPalette::Window, s.drawerOpen ? QColor(0xFF, 0xC8, 0x3D) : QColor(0xDC, 0xDC, 0xDC));
    p.setColor(QPalette::WindowText, QColor(0x1A, 0x1A, 0x1A));
    drawerState_->setPalette(p);
    drawerState_->setText(s.drawerOpen ? tr("OPEN") : tr("Closed"));
    drawerState_->setAccessibleDescription(drawerState_->text());
    // The button can only shut a drawer that is open.
    drawerClose_->setEnabled(s.drawerOpen);
    if (!mode_) // the status strip is built after the drawer
        return;
    // A new paper width changes the roll group's width and so sideBySideWidth(); arrange() then
    // chooses the layout again.
    if (s.lineWidth != roll_->lineWidth()) { // the paper's width: what fits side by side moves
        roll_->setLineWidth(s.lineWidth);
        arrange(width());
    }
    mode_->setText(s.fiscal ? tr("Fiscal") : tr("Training"));
    if (s.document == QLatin1String("FISCAL RECEIPT"))
        document_->setText(tr("Fiscal receipt open, total %1").arg(s.total));
    else if (s.document == QLatin1String("NONFISCAL DOCUMENT"))
        document_->setText(tr("Non-fiscal document open"));
    else
        document_->setText(tr("No document open; next receipt %1").arg(s.nextReceipt));
    // The absence text is cleared only if it is still the message; absent_ is reset after this
    // check.
    if (absent_) // the module is back
        message_->clear();
    absent_ = false;
    absentWhy_.clear();
}

void PanelWindow::showAbsent(const QString& why) {
    absent_ = true;
    absentWhy_ = why;
    // A message still timed would otherwise end and write over the reason with the same text;
    // stopping it leaves the reason in place.
    messageTimer_.stop();
    message_->setText(why);
    // The display and drawer keep their last look; only the status strip is emptied.
    mode_->clear();
    document_->clear();
    clock_->clear();
}

void PanelWindow::showFaults(const QList<FaultEntry>& faults) {
    QStringList others, armed, set;
    for (const FaultEntry& f : faults) {
        // A fault that waits for its call is named under Armed, with the call at which it fires
        // and, when given, the function.
        if (!f.firesAt.isEmpty()) { // not in force yet: its box stays clear until it fires
            armed << (f.after.isEmpty() ? tr("%1 at call %2 from now").arg(f.name, f.firesAt)
                                        : tr("%1 at call %2 of %3 from now").arg(f.name, f.firesAt, f.after));
            continue;
        }
        bool toggle = false;
        for (const FaultToggle& t : FaultToggles())
            toggle = toggle || f.name == QLatin1String(t.name);
        // The calls left are shown only when the fault does not last for ever: "3" gives " (3 more
        // calls)", "1" gives " (1 more call)".
        QString left = f.timesLeft.isEmpty()               ? QString()
                       : f.timesLeft == QLatin1String("1") ? tr(" (1 more call)")
                                                           : tr(" (%1 more calls)").arg(f.timesLeft);
        if (toggle)
            set << f.name;
        else if (f.name == QLatin1String("latency"))
            others << tr("latency %1 ms").arg(f.value) + left;
        else
            others << QStringLiteral("%1 %2").arg(f.name, f.value).trimmed() + left;
        // For example, paper-out with timesLeft "3" checks its box and also adds "paper-out (3
        // more calls)" to the line.
        if (toggle && !left.isEmpty()) // its box does not say how long the fault lasts
            others << f.name + left;
    }
    for (qsizetype i = 0; i < faultBoxes_.size(); ++i)
        faultBoxes_[i]->setChecked(set.contains(QString::fromLatin1(FaultToggles()[i].name)));
    QStringList line;
    if (!others.isEmpty())
        line << tr("Also in force: %1").arg(others.join(QStringLiteral("; ")));
    if (!armed.isEmpty())
        line << tr("Armed: %1").arg(armed.join(QStringLiteral("; ")));
    otherFaults_->setText(line.isEmpty() ? tr("No other fault.") : line.join(QStringLiteral(". ")));
    // Armed faults count too: Clear stays enabled while any fault is set.
    clearFaults_->setEnabled(!faults.isEmpty());
}

void PanelWindow::showCalls(const QList<CallEntry>& calls) {
    QScrollBar* bar = callView_->verticalScrollBar();
    // The table follows new calls only if it was already at the bottom, within one step, before
    // they came; someone reading older calls is not moved.
    bool following = bar->value() >= bar->maximum() - 1;
    calls_.add(calls);
    if (following)
        callView_->scrollToBottom();
}

void PanelWindow::copyCalls() {
    QModelIndexList rows = callView_->selectionModel()->selectedRows();
    QList<int> sourceRows;
    // With nothing selected, every call the filter shows is copied, in the view's order.
    if (rows.isEmpty()) {
        for (int r = 0; r < filtered_.rowCount(); ++r)
            sourceRows << filtered_.mapToSource(filtered_.index(r, 0)).row();
    } else {
        for (const QModelIndex& i : rows)
            sourceRows << filtered_.mapToSource(i).row();
        // Selected rows are put in log order, whatever order they were selected in.
        std::sort(sourceRows.begin(), sourceRows.end());
    }
    QStringList lines;
    for (int r : sourceRows)
        lines << calls_.line(r);
    // Each call on its own line, with a newline after the last. With no calls the clipboard gets
    // an empty text and "0 calls copied." is said.
    QApplication::clipboard()->setText(lines.join(QChar('\n')) + (lines.isEmpty() ? "" : "\n"));
    say(lines.size() == 1 ? tr("1 call copied.") : tr("%1 calls copied.").arg(lines.size()), kNoticeMs);
}

void PanelWindow::report(const QString& error) {
    // An empty text means done, and leaves the status line as it is.
    if (!error.isEmpty())
        say(error, kErrorMs);
}

// A message on the status line for ms milliseconds; then the line is empty again, or tells again
// why there is no module to show.
void PanelWindow::say(const QString& text, int ms) {
    message_->setText(text);
    // A new message replaces the one shown and starts the timer again, so only the last message's
    // time counts.
    messageTimer_.start(ms);
}

} // namespace panel
