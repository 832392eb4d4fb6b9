// PaperRoll.cpp - drawing the paper roll.
#include "PaperRoll.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace panel {

// Sets up a read-only roll that can still be selected, in the system's fixed font at the widget's
// own point size. Paper and print colours are set in every colour group, so focus and theme cannot
// recolour it. setLineWidth(40) works out the first paper width because paperWidth_ is still zero.
PaperRoll::PaperRoll(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(kMaxLines);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(QWidget::font().pointSizeF());
    setFont(font);
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, kPaper);
        p.setColor(g, QPalette::Text, kPrint);
    }
    setPalette(p);
    setLineWidth(40);
}

// Alternates dash and space, so 40 characters give twenty dashes, each followed by a space.
QString PaperRoll::tearLine() const {
    QString line;
    for (int i = 0; i < lineWidth_; ++i)
        line += i % 2 ? QChar(' ') : QChar('-');
    return line;
}

QString PaperRoll::skipLine(qint64 bytes) const {
    // Rounds up to whole kilobytes: 1500 bytes reads as 2 KB.
    QString said = tr(" %1 KB not shown ").arg((bytes + 1023) / 1024);
    // The text " 2 KB not shown " has 16 characters, so at width 40 this gives 24 dashes, 12 on
    // each side; a text wider than the line still gets two.
    int dashes = qMax(2, lineWidth_ - int(said.size()));
    return QString(dashes / 2, QChar('-')) + said + QString(dashes - dashes / 2, QChar('-'));
}

void PaperRoll::setLineWidth(int characters) {
    characters = qBound(16, characters, 80);
    // The paperWidth_ test lets the constructor's first call through even though lineWidth_
    // already starts at 40.
    if (characters == lineWidth_ && paperWidth_ > 0)
        return;
    lineWidth_ = characters;
    QFontMetrics m(font());
    int text = m.horizontalAdvance(QString(lineWidth_, QChar('M')));
    int margins = int(2 * document()->documentMargin()) + 2 * frameWidth();
    // As wide as the paper; narrower only in a narrow window, where the paper scrolls sideways.
    paperWidth_ = text + margins + verticalScrollBar()->sizeHint().width() + 4;
    // Lets the roll shrink to kNarrowest in a narrow window; lines never wrap, so the paper
    // scrolls sideways.
    setMinimumWidth(qMin(paperWidth_, kNarrowest));
    setMaximumWidth(paperWidth_);
    updateGeometry();
}

QSize PaperRoll::sizeHint() const {
    return {paperWidth_, 400};
}

// Appends lines (text holding LF between them) as blocks of one kind, in one insertion.
void PaperRoll::appendLines(QTextCursor& c, const QString& text, bool training, bool tear) {
    // No block break before the first block, so the roll does not open with an empty line.
    if (!document()->isEmpty())
        c.insertBlock();
    QTextBlockFormat block;
    block.setBackground(training && !tear ? kTrainingPaper : kPaper);
    c.setBlockFormat(block);
    QTextCharFormat chars;
    chars.setForeground(tear ? kTear : kPrint);
    c.insertText(text, chars);
}

void PaperRoll::addRows(const QList<RollRow>& rows, bool restart) {
    QScrollBar* bar = verticalScrollBar();
    // Decided before appending, because new rows raise the maximum; within two steps of the bottom
    // counts as following.
    bool following = restart || bar->value() >= bar->maximum() - 2;
    if (restart)
        clear();
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock(); // laid out once, when all rows are in
    for (const RollRow& row : rows) {
        if (row.skipped > 0) // print the panel left out: programs printed faster than it follows
            appendLines(c, skipLine(row.skipped), false, true);
        QString text = row.text;
        // Each row gets its own block, so a kept trailing newline would add an empty line.
        if (text.endsWith(QChar('\n')))
            text.chop(1);
        appendLines(c, text, row.training, false);
        if (row.endsDocument)
            appendLines(c, tearLine(), false, true);
    }
    c.endEditBlock();
    if (following)
        bar->setValue(bar->maximum());
}

} // namespace panel
