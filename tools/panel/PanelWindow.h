// PanelWindow.h - the emulated till beside the console: its paper roll, customer display and cash
// drawer, a status strip, the faults that can be set on it, and the log of calls made on it.
#pragma once

#include "CallLogModel.h"
#include "ModuleFeed.h"

#include <QMainWindow>
#include <QTimer>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace panel {

class PaperRoll;

class PanelWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PanelWindow(ModuleFeed& feed, QWidget* parent = nullptr);

    // The faults shown as toggles: name as the module knows it, and caption.
    struct FaultToggle {
        const char* name;
        const char* caption;
    };
    static const QList<FaultToggle>& FaultToggles();

    // Copies the selected calls (all shown calls when none is selected) to the clipboard, one per
    // line with their columns separated by tabs.
    void copyCalls();

    // Lays the panel out for a window `width` pixels wide: the roll beside the rest where both fit,
    // else above it (stacked); the faults in four, three or two columns. The call log's less important
    // columns give way as its table narrows.
    void arrange(int width);
    bool stacked() const { return stacked_; }
    int faultColumns() const { return faultColumns_; }
    // The width the panel needs side by side at least, and the narrowest it can be (stacked).
    int sideBySideWidth() const;
    int narrowestWidth() const { return narrowest_; }

    // How long the status line keeps a notice ("12 calls copied.") and an error, in milliseconds.
    static constexpr int kNoticeMs = 4000, kErrorMs = 10000;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRoll();
    QWidget* buildDisplay();
    QWidget* buildDrawer();
    QWidget* buildFaults();
    QWidget* buildCallLog();
    void buildStatus();
    void orderFocus();
    void layFaults(int columns);
    void fitCallColumns();
    void say(const QString& text, int ms);

    void showState(const TillState& state);
    void showAbsent(const QString& why);
    void showFaults(const QList<FaultEntry>& faults);
    void showCalls(const QList<CallEntry>& calls);
    void report(const QString& error);

    ModuleFeed& feed_;
    QBoxLayout* columns_ = nullptr; // the roll, then the rest: side by side or stacked
    QWidget* rollGroup_ = nullptr;
    QWidget* rest_ = nullptr;
    QGridLayout* faultGrid_ = nullptr;
    bool stacked_ = false;
    int faultColumns_ = 0;
    int faultWidths_[5] = {}; // the faults' width in 2, 3 and 4 columns
    int restNarrow_ = 0;      // the narrowest the rest can be
    int narrowest_ = 0;
    QList<int> callColumnWidths_; // each column's width for its usual texts
    QTimer messageTimer_;         // clears the status line's message
    QString absentWhy_;           // shown again when a message clears while the module is away
    TillState shown_;             // as last drawn
    bool shownOnce_ = false;
    bool absent_ = false; // the last look found no module
    PaperRoll* roll_ = nullptr;
    QLabel* display_[2] = {};
    QLabel* drawerState_ = nullptr;
    QPushButton* drawerClose_ = nullptr;
    QList<QCheckBox*> faultBoxes_;
    QLabel* otherFaults_ = nullptr;
    QPushButton* clearFaults_ = nullptr;
    QLineEdit* callFilter_ = nullptr;
    QPushButton* copyCalls_ = nullptr;
    QTableView* callView_ = nullptr;
    QLabel* callDetails_ = nullptr;
    CallLogModel calls_;
    CallLogFilter filtered_;
    QLabel* mode_ = nullptr;
    QLabel* document_ = nullptr;
    QLabel* clock_ = nullptr;
    QLabel* message_ = nullptr;
};

} // namespace panel
