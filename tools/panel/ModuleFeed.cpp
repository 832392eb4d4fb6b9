// ModuleFeed.cpp - looking at the module through libtillcore.so.1's extension functions.
#include "ModuleFeed.h"

#include "framework/TextCodec.h"
#include "tillcore.h"
#include "tillcore_module.h"

#include <QHash>
#include <sys/stat.h>

#include <functional>
#include <vector>

namespace panel {

namespace {

constexpr qsizetype kCallFields = 9; // fields of one call in TillcoreModuleCalls' answer
constexpr int kOk = 0, kRoomTooSmall = TILLCORE_ROOM_TOO_SMALL, kNoFile = TILLCORE_MEMORY_CANNOT_OPEN,
              kDamaged = TILLCORE_MEMORY_DAMAGED;

// Fields that an FS ends, as bytes of the module's code page.
QList<QByteArray> Split(const char* answer) {
    QList<QByteArray> out;
    const char* start = answer;
    for (const char* p = answer; *p; ++p)
        if (*p == TILLCORE_FS) {
            out.append(QByteArray(start, int(p - start)));
            start = p + 1;
        }
    return out;
}

// Calls an extension function that fills a buffer, offering more room while the answer does not
// fit. Its result code; fields holds the answer's fields on success.
int Ask(const std::function<int(char*, int)>& call, QList<QByteArray>& fields, int room = 4096) {
    std::vector<char> buf(static_cast<size_t>(room));
    for (;;) {
        buf[0] = '\0';
        int rc = call(buf.data(), int(buf.size()));
        if (rc == kRoomTooSmall && buf.size() < (size_t(1) << 26)) {
            buf.resize(buf.size() * 4);
            continue;
        }
        if (rc == kOk)
            fields = Split(buf.data());
        return rc;
    }
}

QString Text(const QByteArray& bytes) {
    return framework::FromDevice(bytes);
}

QString NoModuleYet(const QString& path) {
    return ModuleFeed::tr("No module memory at %1 yet: it appears when a program first uses the module.")
        .arg(path);
}

} // namespace

QString ResultMeaning(qint64 code) {
    char buf[256];
    if (code < INT_MIN || code > INT_MAX || TillcoreModuleResultText(int(code), buf, int(sizeof buf)) != kOk)
        return {};
    return QString::fromUtf8(buf);
}

ModuleFeed::ModuleFeed(const QString& path, QObject* parent) : QObject(parent), path_(path) {
    qputenv("TILLCORE_DB", path_.toLocal8Bit());
    TillcoreModuleReopen(); // a module this process had open before is let go
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &ModuleFeed::look);
}

void ModuleFeed::start(int intervalMs) {
    timer_.start(intervalMs);
    look();
}

void ModuleFeed::look() {
    if (fileChanged())
        forget();
    if (!present_)
        return;
    lookAtCallLog();
    lookAtCalls();
    if (!lookAtState())
        return;
    lookAtRoll();
    lookAtFaults();
}

// Whether the file at the path is another one than last time (replaced, removed, made). A file
// that is missing or empty is reported absent.
bool ModuleFeed::fileChanged() {
    struct stat st {};
    QByteArray file = path_.toLocal8Bit();
    bool exists = ::stat(file.constData(), &st) == 0;
    bool changed = exists != present_ || (exists && (st.st_dev != device_ || st.st_ino != inode_));
    if (exists && st.st_size == 0)
        exists = false;
    if (!exists) {
        QString why = NoModuleYet(path_);
        if (present_ || absentWhy_ != why) {
            absentWhy_ = why;
            emit moduleAbsent(why);
        }
        present_ = false;
        return changed;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    present_ = true;
    return changed;
}

// Another file, or none: the module is read afresh from the file now at the path.
void ModuleFeed::forget() {
    TillcoreModuleReopen();
    stateKnown_ = false;
    rollEnd_ = -1;
    rollCrc_.clear();
    faultsKnown_ = false;
}

// The call log's state: a fresh log (made again after damage, or replaced) is read from its start;
// damage and unreadable calls are said once each.
void ModuleFeed::lookAtCallLog() {
    QList<QByteArray> f;
    if (Ask(TillcoreModuleCallLog, f, 1024) != kOk || f.size() < 8)
        return;
    QByteArray notice;
    QStringList text;
    if (f[0] == "damaged") {
        notice = "damaged " + f[1];
        text << tr("The call log is damaged (%1); the next call of a program makes a fresh one.")
                    .arg(Text(f[1]));
    } else if (f[0] == "sound") {
        if (f[2].toULongLong() < lastCall_ || (!logMade_.isEmpty() && f[3] != logMade_))
            lastCall_ = 0; // another log: from its start
        logMade_ = f[3];
        notice = f[4] + " " + f[5] + " " + f[7];
        if (f[4].toUInt() > 0)
            text << tr("The call log was %1 at %2; a fresh log took its place.").arg(Text(f[6]), Text(f[5]));
        if (f[7].toULongLong() > 0)
            text << tr("%n call(s) in the call log cannot be read and are left out.", nullptr, f[7].toInt());
    }
    if (notice != logNotice_) {
        logNotice_ = notice;
        if (!text.isEmpty())
            emit callLogNotice(text.join(QChar(' ')));
    }
}

// The calls made since the last look, at most kCallsPerLook of them: the rest on the next look.
void ModuleFeed::lookAtCalls() {
    QList<QByteArray> f;
    int rc =
        Ask([this](char* out, int room) { return TillcoreModuleCalls(lastCall_, out, room); }, f, 1 << 16);
    if (rc != kOk || f.size() < kCallFields)
        return;
    QList<CallEntry> calls;
    for (qsizetype i = 0; i + kCallFields - 1 < f.size() && calls.size() < kCallsPerLook; i += kCallFields) {
        CallEntry c;
        c.number = f[i].toULongLong();
        c.time = QString::fromLatin1(f[i + 1]);
        c.pid = f[i + 2].toLongLong();
        c.program = Text(f[i + 3]);
        c.function = QString::fromLatin1(f[i + 4]);
        c.arguments = Text(f[i + 5]);
        c.result = f[i + 6].toLongLong();
        // LoadJournalCrc answers a checksum, not a result code.
        if (c.result != 0 && c.function != QLatin1String("LoadJournalCrc"))
            c.meaning = meaning(c.result);
        c.micros = f[i + 7].toLongLong();
        c.fault = QString::fromLatin1(f[i + 8]);
        lastCall_ = c.number;
        calls.append(c);
    }
    emit callsMade(calls);
}

// Meanings are kept once asked; only the codes that have one (a log may hold any number).
QString ModuleFeed::meaning(qint64 code) {
    static QHash<qint64, QString> known;
    auto it = known.find(code);
    if (it != known.end())
        return *it;
    QString text = ResultMeaning(code);
    if (!text.isEmpty())
        known.insert(code, text);
    return text;
}

bool ModuleFeed::lookAtState() {
    QList<QByteArray> f;
    int rc = Ask(TillcoreModuleState, f, 1024);
    if (rc != kOk || f.size() < 12) {
        QString why = rc == kDamaged
                          ? tr("%1 is damaged, or not a module memory; it is left untouched.").arg(path_)
                      : rc == kNoFile
                          ? NoModuleYet(path_)
                          : tr("The module at %1 answers %2 (%3).").arg(path_).arg(rc).arg(ResultMeaning(rc));
        if (absentWhy_ != why || stateKnown_) {
            absentWhy_ = why;
            emit moduleAbsent(why);
        }
        forget();
        return false;
    }
    absentWhy_.clear();
    TillState s;
    s.fiscal = f[0] == "FISCAL";
    s.document = QString::fromLatin1(f[1]);
    s.total = QString::fromLatin1(f[2]);
    s.date = QString::fromLatin1(f[3]);
    s.time = QString::fromLatin1(f[4]);
    s.display1 = Text(f[5]);
    s.display2 = Text(f[6]);
    s.drawerOpen = f[7] == "1";
    s.journalLength = f[8].toLongLong();
    s.journalCrc = QString::fromLatin1(f[9]);
    s.lineWidth = f[10].toInt();
    s.nextReceipt = QString::fromLatin1(f[11]);
    if (!stateKnown_ || !(s == state_)) {
        state_ = s;
        stateKnown_ = true;
        emit stateChanged(s);
    }
    return true;
}

// Reads the rows printed since the roll's end. The first row asked for is the one the roll ends
// with: when it no longer ends there with the same checksum, the journal is another one (the
// module was reset or its file replaced) and the roll starts afresh from the journal's tail.
void ModuleFeed::lookAtRoll() {
    if (rollEnd_ == state_.journalLength && rollCrc_ == state_.journalCrc)
        return;
    bool restart = rollEnd_ < 0;
    qint64 from = restart ? qMax<qint64>(0, state_.journalLength - kRollTail) : qMax<qint64>(0, rollEnd_ - 1);
    qint64 part = restart ? kRollTail : kRollBytesPerLook; // this look's part
    qint64 skipFrom = -1;                                  // where the roll leaves out print
    QList<RollRow> rows;
    qint64 taken = 0;
    for (int round = 0; taken < part; ++round) { // the rest on the next look
        QList<QByteArray> f;
        // Whole rows up to the room: what is left of this look's part, a row more at most.
        int room = int(qBound(qint64(4096), part - taken, qint64(1) << 16));
        int rc =
            Ask([from](char* out, int room) { return TillcoreModuleJournalRows(from, out, room); }, f, room);
        if (rc != kOk || f.size() < 4) {
            if (rc != kOk && !restart) { // shorter than the roll: the journal started afresh
                rollEnd_ = -1;
                lookAtRoll();
            }
            break;
        }
        qsizetype i = 0;
        if (!restart && round == 0) {
            // The roll's last row comes again: it must end where the roll does, as it did.
            qint64 end = f[0].toLongLong() + f[3].size();
            if (rollEnd_ > 0 && (end != rollEnd_ || QString::fromLatin1(f[2]) != rollCrc_)) {
                rollEnd_ = -1;
                lookAtRoll();
                return;
            }
            if (rollEnd_ > 0)
                i = 4;
            if (state_.journalLength - rollEnd_ > kRollSkip) { // far behind: on with the newest part
                skipFrom = rollEnd_;
                from = state_.journalLength - kRollBytesPerLook;
                continue;
            }
        }
        for (; i + 3 < f.size(); i += 4) {
            RollRow r;
            r.offset = f[i].toLongLong();
            int flags = f[i + 1].toInt();
            r.text = Text(f[i + 3]);
            if (flags >= 0) {
                r.endsDocument = flags & TILLCORE_JOURNAL_ENDS_DOCUMENT;
                r.training = flags & TILLCORE_JOURNAL_TRAINING;
            } else { // a row older than the flags: a document ends with an empty line
                r.endsDocument = f[i + 3].endsWith("\n\n");
                r.training = f[i + 3].contains("*** TRAINING ***");
            }
            if (skipFrom >= 0 && rows.isEmpty())
                r.skipped = r.offset - skipFrom;
            rows.append(r);
            taken += f[i + 3].size();
            rollEnd_ = r.offset + f[i + 3].size();
            rollCrc_ = QString::fromLatin1(f[i + 2]);
        }
        if (rollEnd_ >= state_.journalLength)
            break;
        from = rollEnd_;
    }
    if (rollEnd_ < 0) // an empty journal: the roll shows its start
        rollEnd_ = 0, rollCrc_ = state_.journalCrc;
    if (!rows.isEmpty() || restart)
        emit rollRows(rows, restart);
}

void ModuleFeed::lookAtFaults() {
    QList<QByteArray> f;
    if (Ask(TillcoreModuleArmedFaults, f) != kOk)
        return;
    QList<FaultEntry> faults;
    for (qsizetype i = 0; i + 4 < f.size(); i += 7)
        faults.append({QString::fromLatin1(f[i]), QString::fromLatin1(f[i + 1]),
                       QString::fromLatin1(f[i + 2]), QString::fromLatin1(f[i + 3]),
                       QString::fromLatin1(f[i + 4])});
    if (!faultsKnown_ || faults != faults_) {
        faults_ = faults;
        faultsKnown_ = true;
        emit faultsChanged(faults);
    }
}

QString ModuleFeed::setFault(const QString& name, bool on) {
    QByteArray n = name.toLatin1();
    int rc = on ? TillcoreModuleSetFault(n.constData(), nullptr) : TillcoreModuleClearFault(n.constData());
    look();
    return rc == kOk ? QString()
                     : tr("%1 %2: error %3 (%4)")
                           .arg(on ? tr("Setting") : tr("Clearing"), name)
                           .arg(rc)
                           .arg(ResultMeaning(rc));
}

QString ModuleFeed::clearFaults() {
    int rc = TillcoreModuleClearFault(nullptr);
    look();
    return rc == kOk ? QString() : tr("Clearing the faults: error %1 (%2)").arg(rc).arg(ResultMeaning(rc));
}

QString ModuleFeed::closeDrawer() {
    int rc = TillcoreModuleCloseDrawer();
    look();
    return rc == kOk ? QString() : tr("Closing the drawer: error %1 (%2)").arg(rc).arg(ResultMeaning(rc));
}

} // namespace panel
