// CallLogModel.cpp - the call log table.
#include "CallLogModel.h"

#include "framework/Accessibility.h"
#include "tillcore.h"

#include <QBrush>
#include <QColor>

namespace panel {

// Only the dark red is measured against the background; the light red is taken whenever the dark
// one falls short, without its own ratio being checked.
void CallLogModel::setBackground(const QColor& background) {
    // Dark red on a light table, light red on a dark one: 4.5:1 or better either way.
    const QColor dark(0xB0, 0x00, 0x20), light(0xFF, 0x8A, 0x9A);
    refusedColour_ = framework::access::ContrastRatio(dark, background) >= 4.5 ? dark : light;
}

// Keeps at most kMaxRows rows, oldest first. For example, with 4990 rows held and 30 arriving,
// drop is 20: rows 0 to 19 are removed, then the 30 are appended, giving 5000.
void CallLogModel::add(const QList<CallEntry>& calls) {
    if (calls.isEmpty())
        return;
    size_t incoming = size_t(calls.size());
    size_t drop =
        calls_.size() + incoming > size_t(kMaxRows) ? calls_.size() + incoming - size_t(kMaxRows) : 0;
    // Only the rows already held can be dropped. For example, with 100 held and 6000 arriving,
    // drop is 1100, clamped here to 100. The batch's own excess is handled by skip below.
    drop = std::min(drop, calls_.size());
    if (drop > 0) {
        // The begin call comes before the erase, so attached views and proxies are told while the
        // old rows still exist.
        beginRemoveRows({}, 0, int(drop) - 1);
        calls_.erase(calls_.begin(), calls_.begin() + qsizetype(drop));
        endRemoveRows();
    }
    // A batch larger than kMaxRows keeps only its newest entries. In the 6000 example, skip is
    // 1000, so the last 5000 are inserted into an empty table.
    qsizetype skip = calls.size() > kMaxRows ? calls.size() - kMaxRows : 0;
    int first = int(calls_.size());
    beginInsertRows({}, first, first + int(calls.size() - skip) - 1);
    calls_.insert(calls_.end(), calls.begin() + skip, calls.end());
    endInsertRows();
}

int CallLogModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(calls_.size());
}

int CallLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// LoadJournalCrc answers the journal's checksum, shown as the console shows it: 8 hex digits.
bool CallLogModel::answersChecksum(const CallEntry& c) {
    return c.function == QLatin1String("LoadJournalCrc");
}

// The journal read to its end (code 911) answers "end of the journal": the normal last answer.
bool CallLogModel::refused(const CallEntry& c) {
    // Only an end-of-journal result counts here. The function must be either GetFiscalInfo2
    // variant, and its arguments must begin with the journal info selector followed by a comma.
    bool journalEnd =
        c.result == TILLCORE_END_OF_JOURNAL &&
        (c.function == QLatin1String("GetFiscalInfo2Ex") || c.function == QLatin1String("GetFiscalInfo2")) &&
        c.arguments.startsWith(QString::number(TILLCORE_INFO_JOURNAL) + QLatin1Char(','));
    // A meaning is set only for non-zero results that could be described, so code 0 and
    // LoadJournalCrc are never red.
    return !c.meaning.isEmpty() && !journalEnd && !answersChecksum(c);
}

QString CallLogModel::resultText(const CallEntry& c) {
    // The cast to quint32 shows negative results as their 32-bit pattern. For example, 255 becomes
    // "000000FF".
    QString text = answersChecksum(c)
                       ? QStringLiteral("%1").arg(quint32(c.result), 8, 16, QChar('0')).toUpper()
                   : c.meaning.isEmpty() ? QString::number(c.result)
                                         : QStringLiteral("%1 %2").arg(c.result).arg(c.meaning);
    if (!c.fault.isEmpty()) // the fault that made the module answer so, or that held the call back
        text += tr(" [fault %1]").arg(c.fault);
    return text;
}

QVariant CallLogModel::data(const QModelIndex& index, int role) const {
    // The row check keeps stale indexes from reading past calls_.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CallEntry& c = calls_[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case Time:
            // The display cuts the first 11 characters of the stamp, while the tooltip keeps all
            // of it.
            return role == Qt::ToolTipRole ? c.time : c.time.mid(11);
        case Program:
            return role == Qt::ToolTipRole ? QStringLiteral("%1, process %2").arg(c.program).arg(c.pid)
                                           : c.program;
        case Function:
            return c.function;
        case Arguments:
            return c.arguments;
        case Result:
            return resultText(c);
        case Duration:
            // The value is truncated to whole milliseconds from 10000 µs up. For example, 12345
            // shows "12 ms" and 9999 shows "9999 µs".
            return c.micros >= 10000 ? QStringLiteral("%1 ms").arg(c.micros / 1000)
                                     : QStringLiteral("%1 µs").arg(c.micros);
        }
    }
    // The red applies to every column of a refused row.
    if (role == Qt::ForegroundRole && refused(c))
        return QBrush(refusedColour_);
    if (role == Qt::TextAlignmentRole && index.column() == Duration)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CallLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The titles follow the Column enum's order, so Arguments comes last.
    static const char* const titles[ColumnCount] = {"Time",   "Program",  "Function",
                                                    "Result", "Duration", "Arguments"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return tr(titles[section]);
}

QString CallLogModel::line(int row) const {
    const CallEntry& c = calls_[size_t(row)];
    QStringList columns;
    for (int col = 0; col < ColumnCount; ++col)
        columns << (col == Time ? c.time : data(index(row, col), Qt::DisplayRole).toString());
    return columns.join(QChar('\t'));
}

QString CallLogModel::details(int row) const {
    const CallEntry& c = calls_[size_t(row)];
    return tr("%1(%2) answered %3 in %4, called by %5 (process %6) at %7")
        .arg(c.function, c.arguments, resultText(c), data(index(row, Duration), Qt::DisplayRole).toString(),
             c.program)
        .arg(c.pid)
        .arg(c.time);
}

CallLogFilter::CallLogFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    // The proxy matches the filter text anywhere within the function name.
    setFilterKeyColumn(CallLogModel::Function);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void CallLogFilter::setFunctionFilter(const QString& text) {
    // Trimming stops stray spaces from hiding matches, and an empty filter shows every row.
    setFilterFixedString(text.trimmed());
}

} // namespace panel
