// PaperRoll.h - the printer's paper roll: every document as printed, in a monospace column at the
// printer's line width, dark print on light paper, documents separated by a tear line, training
// documents shaded. It follows the newest print unless the reader has scrolled back.
#pragma once

#include "ModuleFeed.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace panel {

class PaperRoll : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PaperRoll(QWidget* parent = nullptr);

    void addRows(const QList<RollRow>& rows, bool restart);
    // Characters per printed line; the column is made that wide.
    void setLineWidth(int characters);
    int lineWidth() const { return lineWidth_; }
    // The tear line drawn between documents.
    QString tearLine() const;
    // The line drawn where the roll leaves out that many bytes of print.
    QString skipLine(qint64 bytes) const;

    static constexpr int kMaxLines = 100000; // older lines scroll off the top
    static constexpr int kNarrowest = 160;   // pixels, in a narrow window
    // Receipt paper and print, whatever the desktop's palette: the roll looks like a receipt.
    static inline const QColor kPaper{0xFD, 0xFC, 0xF7};
    static inline const QColor kTrainingPaper{0xE8, 0xEE, 0xF6};
    static inline const QColor kPrint{0x1A, 0x1A, 0x1A};
    static inline const QColor kTear{0x70, 0x70, 0x70}; // 4.9:1 on the paper

    QSize sizeHint() const override;

private:
    void appendLines(QTextCursor& cursor, const QString& text, bool training, bool tear);
    int lineWidth_ = 40;
    int paperWidth_ = 0; // pixels: the printed line, the margins and the scroll bar
};

} // namespace panel
