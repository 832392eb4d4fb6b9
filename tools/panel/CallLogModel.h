// CallLogModel.h - the calls made on the module, newest last, as a table: time, program, function,
// result with its meaning (and the fault that fired on the call), duration, arguments. It keeps the
// newest kMaxRows.
#pragma once

#include "ModuleFeed.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>

#include <deque>

namespace panel {

class CallLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Program, Function, Result, Duration, Arguments, ColumnCount };
    static constexpr int kMaxRows = 5000;

    using QAbstractTableModel::QAbstractTableModel;
    void add(const QList<CallEntry>& calls);
    // The table's background, which the colour of refused calls must stand out on.
    void setBackground(const QColor& background);
    const CallEntry& call(int row) const { return calls_[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A call as one line of text: its columns joined by tabs.
    QString line(int row) const;
    // A call in full, as a sentence.
    QString details(int row) const;
    // The result as shown: code and meaning, LoadJournalCrc's checksum in hex, the fault that fired.
    static QString resultText(const CallEntry& call);
    // Whether the module refused the call (shown in red).
    static bool refused(const CallEntry& call);

private:
    static bool answersChecksum(const CallEntry& call);
    std::deque<CallEntry> calls_;
    QColor refusedColour_{0xB0, 0x00, 0x20};
};

// Shows the calls whose function name holds the filter text (any case).
class CallLogFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CallLogFilter(QObject* parent = nullptr);
    void setFunctionFilter(const QString& text);
};

} // namespace panel
