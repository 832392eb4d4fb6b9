// ModuleFeed.h - what the panel knows of the emulated module, read through the emulator's
// extension functions: its state, its paper roll, its faults and the calls made on it.
//
// The feed looks at the module a few times a second. A look costs a stat() of the file, a read of
// the shared call log and two read transactions that find nothing new when nothing changed; the
// paper roll is read only when the journal's length or checksum moved. A look takes at most
// kCallsPerLook calls and kRollBytesPerLook of the roll, the rest on the next look (or, when the
// print is far ahead, only its newest part): however fast programs call and print, the window paints
// between looks. The feed never makes a module and
// never writes one, but for what the user asks: a fault set or cleared, the drawer pushed shut.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <sys/types.h>

namespace panel {

struct TillState {
    bool fiscal = false;
    QString document;   // READY, FISCAL RECEIPT or NONFISCAL DOCUMENT
    QString total;      // of the open receipt
    QString date, time; // module clock, yyyymmdd and hhmmss
    QString display1, display2;
    bool drawerOpen = false;
    qint64 journalLength = 0;
    QString journalCrc;
    int lineWidth = 40;
    QString nextReceipt;
    bool operator==(const TillState&) const = default;
};

// A printout on the paper roll, decoded from the module's code page.
struct RollRow {
    qint64 offset = 0;
    qint64 skipped = 0; // bytes of print before this row that the roll leaves out
    QString text;
    bool endsDocument = false;
    bool training = false;
};

struct CallEntry {
    quint64 number = 0;
    QString time; // yyyy-mm-dd hh:mm:ss.mmm
    qint64 pid = 0;
    QString program, function, arguments;
    qint64 result = 0;
    QString meaning; // of a nonzero result code
    qint64 micros = 0;
    QString fault; // the fault that fired on the call, empty when none
};

// A fault set on the module. One that waits for its call (firesAt not empty) is not in force yet.
struct FaultEntry {
    QString name, value;
    QString firesAt, after; // the call from now at which it fires first, of the function after
    QString timesLeft;      // the calls it still fires on; empty: for ever
    bool operator==(const FaultEntry&) const = default;
};

class ModuleFeed : public QObject {
    Q_OBJECT
public:
    // The module memory file to follow; the process must only observe the module
    // (TillcoreModuleObserveOnly) before the feed's first look.
    explicit ModuleFeed(const QString& path, QObject* parent = nullptr);

    const QString& path() const { return path_; }
    // Looks every intervalMs until stopped.
    void start(int intervalMs);
    // One look now: everything new is signalled before it returns.
    void look();

    // What the user changes; each answers an error text, or an empty one when done.
    QString setFault(const QString& name, bool on);
    QString clearFaults();
    QString closeDrawer();

    // Bytes of journal read when the roll starts (afresh, or after a reset): its newest part, in the
    // first look.
    static constexpr qint64 kRollTail = 256 * 1024;
    // The most a later look takes of the calls and of the roll.
    static constexpr int kCallsPerLook = 300;
    static constexpr qint64 kRollBytesPerLook = 64 * 1024;
    // Further behind than this (programs print faster than the looks take it), the roll leaves out
    // what lies between and goes on with the newest kRollBytesPerLook.
    static constexpr qint64 kRollSkip = kRollTail;

signals:
    // The file is not a module the panel can show (missing, empty, damaged); why says so.
    void moduleAbsent(const QString& why);
    void stateChanged(const panel::TillState& state);
    // Rows printed since the last look; restart: the roll begins afresh with them (first look, the
    // module was reset, or the file was replaced).
    void rollRows(const QList<panel::RollRow>& rows, bool restart);
    void callsMade(const QList<panel::CallEntry>& calls);
    // What the user should know of the call log, said once: it was found damaged and a fresh log
    // took its place, it is damaged now, or some of its calls cannot be read.
    void callLogNotice(const QString& text);
    void faultsChanged(const QList<panel::FaultEntry>& faults);

private:
    bool fileChanged();
    void lookAtCallLog();
    void lookAtCalls();
    bool lookAtState();
    void lookAtRoll();
    void lookAtFaults();
    void forget();
    QString meaning(qint64 code);

    QString path_;
    QTimer timer_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool present_ = false;
    QString absentWhy_;
    TillState state_;
    bool stateKnown_ = false;
    qint64 rollEnd_ = -1; // journal offset the roll shows up to; -1: nothing shown yet
    QString rollCrc_;     // the journal's CRC up to there
    quint64 lastCall_ = 0;
    QByteArray logMade_;   // when the call log was made: another time is another log
    QByteArray logNotice_; // what was last said of the call log
    QList<FaultEntry> faults_;
    bool faultsKnown_ = false;
};

// The documented meaning of a result code, or an empty text.
QString ResultMeaning(qint64 code);

} // namespace panel
