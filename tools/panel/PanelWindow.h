// PanelWindow.h - the emulated till beside the console: its paper roll, customer display and cash
// drawer, a status strip, the faults that can be set on it, and the log of calls made on it.
#pragma once

#include "CallLogModel.h"
#include "ModuleFeed.h"

#include <QMainWindow>

class QCheckBox;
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

private:
    QWidget* buildRoll();
    QWidget* buildDisplay();
    QWidget* buildDrawer();
    QWidget* buildFaults();
    QWidget* buildCallLog();
    void buildStatus();
    void orderFocus();

    void showState(const TillState& state);
    void showAbsent(const QString& why);
    void showFaults(const QList<FaultEntry>& faults);
    void showCalls(const QList<CallEntry>& calls);
    void report(const QString& error);

    ModuleFeed& feed_;
    TillState shown_; // as last drawn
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
