/*
 * Provides a plain-text editor pane on QPlainTextEdit without wrapping. It has a painted
 * row-number strip and a ruler placed in the viewport margins, and optional row-end and
 * end-of-file marks painted over the text. Columns are counted in CP932 bytes, with a tab stop
 * every eight columns. Changes made through ByCode leave the undo stack, the modified flag and
 * OnChange alone, while user edits set the flag and call OnChange. Every change to a strip's
 * visibility, the left margin, the scroll bars or the font goes through UpdateViewportMargins,
 * which sets the margins and then places the strips. The file helpers read CP932 into lines and
 * write the lines back, each ending in CRLF.
 */
#include "EditorPane.h"

#include "CarriedText.h"
#include "Codec.h"
#include "DpiScaling.h"
#include "Guard.h"
#include "SafeFile.h"
#include "Widgets.h"

#include <QFontDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace ui {
namespace {

// Tab stops come every eight columns: NextTabStop(3) is 8 and NextTabStop(8) is 16.
constexpr int kTabColumns = 8;
// Room for five digits, as many as the longest program the compilers take needs.
constexpr int kRowNumberDigits = 5;
// In design pixels; RowNumberPadding scales it by the screen's factor.
constexpr int kRowNumberPadding = 4;
const QColor kRowNumberColor(128, 128, 128);
const QString kEndOfFileMark = "[EOF]";

// A strip beside the text area that the pane paints.
class PaintedStrip : public QWidget {
public:
    PaintedStrip(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent), paint_(std::move(paint)) {
        // Starts hidden; only SetRowNumbersShown or SetRulerShown shows a strip.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// A bent arrow in the character cell that follows a row's last character.
void DrawReturnMark(QPainter& painter, const QRect& cell) {
    // Take a 9×18 cell at (0,0): right=6, left=1, top=4, bottom=13, head=2. The stem runs down at
    // x=6 from 4 to 13, then left to x=1, and two 2-pixel strokes form the head.
    const int right = cell.left() + cell.width() * 2 / 3;
    const int left = cell.left() + 1;
    const int top = cell.top() + cell.height() / 4;
    const int bottom = cell.top() + cell.height() * 3 / 4;
    const int head = std::max(2, cell.width() / 4);
    painter.drawLine(right, top, right, bottom);
    painter.drawLine(right, bottom, left, bottom);
    painter.drawLine(left, bottom, left + head, bottom - head);
    painter.drawLine(left, bottom, left + head, bottom + head);
}

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; });
}

// Columns of a text without tabs: its CP932 bytes.
int SegmentWidth(const QString& segment) {
    // An ASCII segment needs no conversion, since each of its characters takes one column.
    // Otherwise each character counts as many columns as its CP932 bytes.
    return IsAscii(segment) ? static_cast<int>(segment.size()) : cp932::ByteWidth(segment);
}

int NextTabStop(int column) {
    // Always moves at least one column, even from a column that is already a stop.
    return (column / kTabColumns + 1) * kTabColumns;
}

FontDialogResponder& FontResponder() {
    // A single responder shared by the whole process; an empty one means the real dialog is shown.
    static FontDialogResponder responder;
    return responder;
}

} // namespace

EditorPane::EditorPane(QWidget* parent)
    : QPlainTextEdit(parent),
      rowNumbers_(new PaintedStrip(this, [this](QPainter& p) { PaintRowNumbers(p); })),
      ruler_(new PaintedStrip(this, [this](QPainter& p) { PaintRuler(p); })) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Besides hiding both bars, this sets the viewport margins for the first time.
    SetScrollBars(ScrollBars::None);
    // The row numbers follow what the text area repaints, and the ruler its horizontal scroll.
    connect(this, &QPlainTextEdit::updateRequest, rowNumbers_, [this](const QRect& rect, int dy) {
        // A scroll (dy not zero) moves every number, so the whole strip is repainted. Otherwise
        // only the band the text area repaints is redrawn.
        if (dy != 0)
            rowNumbers_->update();
        else
            rowNumbers_->update(0, rect.y(), rowNumbers_->width(), rect.height());
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, ruler_, [this] { ruler_->update(); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        // Changes made through ByCode neither mark the pane modified nor reach OnChange.
        if (byCode_ > 0) return;
        modified_ = true;
        if (OnChange) RunGuarded(OnChange);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (OnTopRowChange) RunGuarded(OnTopRowChange);
    });
}

void EditorPane::ByCode(const std::function<void()>& change) {
    // The counter lets ByCode calls nest. Turning undo off for the change also drops the undo
    // history, so the user cannot undo back past text that was set by code.
    ++byCode_;
    document()->setUndoRedoEnabled(false);
    change();
    document()->setUndoRedoEnabled(true);
    --byCode_;
}

QStringList EditorPane::Lines() const {
    const QString text = Text();
    // An empty pane has no lines, not one empty line as split would give.
    if (text.isEmpty()) return {};
    return text.split('\n');
}

void EditorPane::SetLines(const QStringList& lines) {
    SetText(lines.join('\n'));
}

int EditorPane::LineCount() const {
    // An empty document still has one block, so this gives 0 where RowCount gives 1.
    return IsEmpty() ? 0 : document()->blockCount();
}

bool EditorPane::IsEmpty() const {
    return document()->isEmpty();
}

QString EditorPane::Line(int row) const {
    return document()->findBlockByNumber(row).text();
}

void EditorPane::AddLine(const QString& line) {
    ByCode([&] {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        // A line break goes in only before a line that follows another, so the first line added to
        // an empty pane does not leave a blank row above it.
        if (LineCount() > 0) cursor.insertText("\n");
        cursor.insertText(line);
    });
}

// The document's text as the pane shows it. Its plain-text form would write a no-break space as a
// blank; here only the marks between rows and of frames become line ends, as they do there.
QString EditorPane::Text() const {
    QString text = document()->toRawText();
    for (QChar& ch : text) {
        const char16_t code = ch.unicode();
        // QChar values 0xFDD0 and 0xFDD1 are the marks QTextDocument uses for the start and end of
        // a frame.
        if (code == QChar::ParagraphSeparator || code == QChar::LineSeparator || code == 0xFDD0 ||
            code == 0xFDD1)
            ch = u'\n';
    }
    return text;
}

void EditorPane::SetText(const QString& text) {
    ByCode([&] { setPlainText(text); });
}

void EditorPane::Clear() {
    SetText(QString());
}

int EditorPane::RowCount() const {
    return document()->blockCount();
}

int EditorPane::Row() const {
    return textCursor().blockNumber();
}

int EditorPane::Col() const {
    const QTextCursor cursor = textCursor();
    // Counted in display columns, tabs expanded: a caret after "a\t" is at column 8.
    return ExpandTabLength(cursor.block().text().left(cursor.positionInBlock()));
}

void EditorPane::SetRow(int row) {
    SetRowCol(row, Col());
}

void EditorPane::SetCol(int col) {
    SetRowCol(Row(), col);
}

void EditorPane::SetRowCol(int row, int col) {
    // The row is clamped into the document, and RowCount is at least 1, so a row past the end goes
    // to the last row.
    const QTextBlock block = document()->findBlockByNumber(std::clamp(row, 0, RowCount() - 1));
    const QString text = block.text();
    const QList<int> columns = ColumnsOf(text);
    int offset = 0;
    // The caret goes before the first character at or right of `col`. In "a\tb" the columns are
    // [0,1,8], so col 4 lands before "b". A col past the row's end lands at its end.
    while (offset < text.size() && columns[offset] < col)
        ++offset;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + offset);
    setTextCursor(cursor);
}

int EditorPane::TopRow() const {
    // The vertical bar of a QPlainTextEdit counts rows, so its value is the top row.
    return verticalScrollBar()->value();
}

void EditorPane::SetTopRow(int row) {
    verticalScrollBar()->setValue(row);
}

int EditorPane::TopCol() const {
    // The horizontal bar counts pixels, so dividing by the width of a digit gives columns in a
    // fixed-pitch font.
    return horizontalScrollBar()->value() / CharWidth();
}

void EditorPane::SetTopCol(int col) {
    horizontalScrollBar()->setValue(col * CharWidth());
}

int EditorPane::VisibleRows() const {
    // The max(1) keeps a zero line spacing from dividing by zero.
    return viewport()->height() / std::max(1, fontMetrics().lineSpacing());
}

int EditorPane::VisibleCols() const {
    return viewport()->width() / CharWidth();
}

int EditorPane::CharWidth() const {
    return std::max(1, fontMetrics().horizontalAdvance('0'));
}

void EditorPane::SetScrollBars(ScrollBars bars) {
    scrollBars_ = bars;
    const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Qt lays the bars out anew only in a shown pane; a hidden one would show them as they were
    // laid out last.
    UpdateViewportMargins();
}

void EditorPane::SetLeftMargin(int pixels) {
    leftMargin_ = pixels;
    UpdateViewportMargins();
}

QRect EditorPane::LeftMarginRect() const {
    // The band between the row numbers and the text, as wide as leftMargin_.
    const QRect text = viewport()->geometry();
    return QRect(text.left() - leftMargin_, text.top(), leftMargin_, text.height());
}

void EditorPane::SetRowNumbersShown(bool shown) {
    rowNumbers_->setVisible(shown);
    UpdateViewportMargins();
}

void EditorPane::SetRulerShown(bool shown) {
    ruler_->setVisible(shown);
    UpdateViewportMargins();
}

void EditorPane::SetMarksShown(bool shown) {
    marksShown_ = shown;
    viewport()->update();
}

int EditorPane::RowNumberWidth() const {
    // isVisibleTo(this) judges the strip against the pane, so the width holds while the pane
    // itself is hidden. For example, a char width of 8 at factor 1 gives 5×8+2×4 = 48.
    return rowNumbers_->isVisibleTo(this) ? kRowNumberDigits * CharWidth() + 2 * RowNumberPadding()
                                          : 0;
}

// The designed margins of the numbers, at the screen's factor like the font.
int EditorPane::RowNumberPadding() const {
    return DpiFactor(*this) * kRowNumberPadding;
}

int EditorPane::RulerHeight() const {
    return ruler_->isVisibleTo(this) ? fontMetrics().height() + 2 : 0;
}

void EditorPane::UpdateViewportMargins() {
    // Left margin = row numbers plus leftMargin_, top margin = ruler; the strips are then placed
    // in the room this leaves.
    setViewportMargins(RowNumberWidth() + leftMargin_, RulerHeight(), 0, 0);
    PlaceRowNumbersAndRuler();
}

void EditorPane::PlaceRowNumbersAndRuler() {
    const QRect text = viewport()->geometry();
    const QRect inside = contentsRect();
    // The row numbers sit left of the extra margin. The ruler runs from the frame's inner left
    // edge to the text's right edge, so it spans the number column too.
    rowNumbers_->setGeometry(text.left() - leftMargin_ - RowNumberWidth(), text.top(),
                             RowNumberWidth(), text.height());
    ruler_->setGeometry(inside.left(), inside.top(), text.right() + 1 - inside.left(),
                        RulerHeight());
}

QRect EditorPane::RowStart(const QTextBlock& block) const {
    return cursorRect(QTextCursor(block));
}

QRect EditorPane::RowEnd(const QTextBlock& block) const {
    QTextCursor end(block);
    end.movePosition(QTextCursor::EndOfBlock);
    return cursorRect(end);
}

void EditorPane::PaintRowNumbers(QPainter& painter) {
    painter.fillRect(rowNumbers_->rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(kRowNumberColor);
    // Only the right padding is taken off, since the numbers are right-aligned. The left padding
    // is simply room left over.
    const int width = rowNumbers_->width() - RowNumberPadding();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRect row = RowStart(block);
        // Block rectangles are in viewport coordinates, and the strip's top is the viewport's top,
        // so the strip's height is the place to stop.
        if (row.top() > rowNumbers_->height()) break;
        painter.drawText(QRect(0, row.top(), width, row.height()), Qt::AlignRight | Qt::AlignTop,
                         QString::number(block.blockNumber() + 1));
    }
}

void EditorPane::PaintRuler(QPainter& painter) {
    const QRect area = ruler_->rect();
    painter.fillRect(area, palette().color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Column 0 starts where the text does, moved by the horizontal scrolling.
    const int textLeft = viewport()->x() - ruler_->x();
    // contentOffset() is negative while the text is scrolled right, so column 0 moves left of the
    // text's edge.
    const int origin = textLeft + qRound(contentOffset().x() + document()->documentMargin());
    const int width = CharWidth();
    const int height = area.height();
    // The clip keeps the ticks and labels of scrolled-off columns out of the part above the row
    // numbers.
    painter.setClipRect(QRect(textLeft, 0, area.width() - textLeft, height));
    for (int column = std::max(0, (textLeft - origin) / width);
         origin + column * width < area.width(); ++column) {
        const int x = origin + column * width;
        // For a height of 20: column 10 gets 20 and a label, column 15 gets 10, and column 3 gets
        // 5. Column 0 has a full tick but no label.
        const int tick = column % 10 == 0 ? height : column % 5 == 0 ? height / 2 : height / 4;
        painter.drawLine(x, height - tick, x, height - 1);
        if (column % 10 == 0 && column > 0)
            painter.drawText(x + 2, fontMetrics().ascent(), QString::number(column));
    }
}

void EditorPane::PaintMarks() {
    QPainter painter(viewport());
    // Every pixel of a mark in its colour, however the text is smoothed.
    QFont markFont = font();
    markFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(markFont);
    painter.setPen(kMarkColor);
    const int width = CharWidth();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRect end = RowEnd(block);
        // RowEnd gives viewport coordinates, so rows below the viewport end the loop.
        if (end.top() > viewport()->height()) break;
        // Right of the caret's place, so a caret at the row's end leaves the mark whole.
        QRect cell(end.left() + 2, end.top(), width, end.height());
        // A file written from the lines ends every row with a line break, the last one too;
        // an empty pane writes none.
        if (!IsEmpty()) DrawReturnMark(painter, cell);
        // Only the last block gets the end-of-file mark.
        if (block.next().isValid()) continue;
        // On an empty pane there is no return mark, so the end-of-file mark takes the first cell.
        // Otherwise it goes one cell right of the return mark.
        if (!IsEmpty()) cell.translate(width, 0);
        painter.drawText(cell.left(), cell.top() + fontMetrics().ascent(), kEndOfFileMark);
    }
}

void EditorPane::SetSelStart(int position) {
    QTextCursor cursor = textCursor();
    // Clamped to the text's length; setting the position this way also drops any selection.
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(Text().size())));
    setTextCursor(cursor);
}

void EditorPane::SetSelLength(int length) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // The selection is rebuilt from its start. A negative length selects backward from there,
    // clamped at position 0.
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + length, 0, static_cast<int>(Text().size())),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void EditorPane::SetSelText(const QString& text) {
    QTextCursor cursor = textCursor();
    // Replaces the selection, if there is one, and leaves the caret after the inserted text.
    cursor.insertText(text);
    setTextCursor(cursor);
}

bool EditorPane::Search(const QString& text, SearchOptions options, bool fromSelectionStart) {
    if (text.isEmpty()) return false;
    QTextDocument::FindFlags flags;
    if (!options.down) flags |= QTextDocument::FindBackward;
    if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWord) flags |= QTextDocument::FindWholeWords;
    QTextCursor from = textCursor();
    if (fromSelectionStart) {
        // Searching from the selection's start going down, or from its end going up, lets the
        // selected match itself be found again.
        const int position = options.down ? from.selectionStart() : from.selectionEnd();
        from.setPosition(position);
    }
    const QTextCursor found = document()->find(text, from, flags);
    // When nothing is found, the caret and the selection stay as they were.
    if (found.isNull()) return false;
    setTextCursor(found);
    return true;
}

QList<int> EditorPane::ColumnsOf(const QString& line) {
    QList<int> columns;
    columns.reserve(line.size());
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // One entry per UTF-16 unit, so the list is indexed like the QString. "a\tb" gives
        // [0,1,8].
        columns.append(column);
        const QChar ch = line.at(i);
        if (ch == '\t') {
            column = NextTabStop(column);
        } else if (ch.isHighSurrogate() && i + 1 < line.size()) {
            // Both halves of a surrogate pair get the same column, and the pair is measured as one
            // character. A high surrogate with nothing after it is measured alone.
            columns.append(column);
            column += SegmentWidth(line.mid(i, 2));
            ++i;
        } else {
            column += SegmentWidth(QString(ch));
        }
    }
    return columns;
}

int EditorPane::ExpandTabLength(const QString& line) {
    int column = 0;
    const QStringList segments = line.split('\t');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // "ab\tc": "ab" ends at 2, the tab moves to 8, and "c" ends at 9.
        column += SegmentWidth(segments[i]);
        if (i + 1 < segments.size()) column = NextTabStop(column);
    }
    return column;
}

QString EditorPane::ExpandTabs(const QString& line) {
    QString expanded;
    int column = 0;
    const QStringList segments = line.split('\t');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        expanded += segments[i];
        column += SegmentWidth(segments[i]);
        if (i + 1 < segments.size()) {
            const int stop = NextTabStop(column);
            // The spaces follow CP932 widths: "ab\tc" becomes "ab" plus six spaces plus "c". A
            // wide character before the tab leaves fewer spaces.
            expanded += QString(stop - column, ' ');
            column = stop;
        }
    }
    return expanded;
}

QStringList EditorPane::SplitLines(const QString& text) {
    QString normal = text;
    // CRLF is replaced before lone CRs, so a CRLF becomes one line break and not two.
    normal.replace("\r\n", "\n");
    normal.replace('\r', '\n');
    if (normal.isEmpty()) return {};
    // Only one trailing break is dropped: "a\r\nb\r\n" gives ["a","b"], and "a\n\n" gives
    // ["a",""].
    if (normal.endsWith('\n')) normal.chop(1);
    return normal.split('\n');
}

std::optional<QString> EditorPane::ReadTextFromFile(const QString& path) {
    const FileBytes file = ReadWholeFile(path);
    // A file that cannot be read gives nullopt, while an empty file gives an empty text.
    if (!file.Read()) return std::nullopt;
    return cp932::Decode(file.bytes);
}

std::optional<QStringList> EditorPane::ReadLinesFromFile(const QString& path) {
    const std::optional<QString> text = ReadTextFromFile(path);
    if (!text) return std::nullopt;
    return SplitLines(*text);
}

void EditorPane::WriteLinesToFile(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    // Every line ends in CRLF, the last one too, and an empty list writes an empty file.
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const std::optional<QByteArray> line = CarriedBytes(lines[row], Carrier::Document);
        // The first line with a character CP932 cannot carry stops the write. The message names
        // the character and the row counted from 1, and nothing has been written by then.
        if (!line)
            throw Error(
                RefusalMessage(CharacterName(UncarriedCharacter(lines[row], Carrier::Document)),
                               QString("%1行目").arg(row + 1), Carrier::Document)
                    .toStdString());
        bytes += *line + "\r\n";
    }
    const QString failure = WriteWholeFile(path, bytes);
    // WriteWholeFile returns an empty string on success; any other text is its reason and goes
    // into the message.
    if (!failure.isEmpty())
        throw Error(
            QString("ファイルを保存できませんでした。\n%1\n%2").arg(path, failure).toStdString());
}

EditorPane::Key EditorPane::KeyOf(const QKeyEvent* e) {
    return Key{ToVirtualKey(e), e->text(), e->modifiers()};
}

bool EditorPane::event(QEvent* e) {
    // Control keys belong to the window's menu first, as the class library gave them.
    if (e->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(e)->modifiers() & Qt::ControlModifier)) {
        e->ignore();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void EditorPane::changeEvent(QEvent* e) {
    QPlainTextEdit::changeEvent(e);
    // A new font changes the char width and the line heights, so the strips' sizes and the margins
    // are worked out again.
    if (e->type() == QEvent::FontChange) UpdateViewportMargins();
}

void EditorPane::paintEvent(QPaintEvent* e) {
    QPlainTextEdit::paintEvent(e);
    // The marks are painted after the text so they lie over it.
    if (marksShown_) PaintMarks();
}

// A paste or a drop puts in the plain text it carries, and changes nothing (the selection stays)
// when it carries none (an empty clipboard, a picture): Qt's own insert reads the first of the
// formats without looking whether there is one, and fails on a clipboard that holds none. Text that
// a file of the pane's lines cannot hold (a character without a CP932 code) is refused, as every
// box refuses one: the pane keeps what it had, and the user is told which character.
void EditorPane::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || isReadOnly()) return;
    const QString text = source->text();
    // A character CP932 cannot carry refuses the whole paste, so the text stays as it was.
    if (text.isEmpty() || !CheckCarried(text, PlaceOf(this), Carrier::Document)) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void EditorPane::keyPressEvent(QKeyEvent* e) {
    if (OnKeyDown) {
        const Key key = KeyOf(e);
        // OnKeyDown sees the key before the pane acts on it, while OnKeyUp below sees the release
        // after the pane has handled it.
        RunGuarded([&] { OnKeyDown(key); });
    }
    QPlainTextEdit::keyPressEvent(e);
}

void EditorPane::keyReleaseEvent(QKeyEvent* e) {
    QPlainTextEdit::keyReleaseEvent(e);
    if (OnKeyUp) {
        const Key key = KeyOf(e);
        RunGuarded([&] { OnKeyUp(key); });
    }
}

void EditorPane::mousePressEvent(QMouseEvent* e) {
    QPlainTextEdit::mousePressEvent(e);
    if (OnMouseDown) RunGuarded(OnMouseDown);
}

void EditorPane::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    bool taken = false;
    // A purely horizontal wheel (delta 0) skips the handler. The pane scrolls only when the
    // handler returns false.
    if (delta != 0 && OnMouseWheel) RunGuarded([&] { taken = OnMouseWheel(delta); });
    if (taken)
        e->accept();
    else
        QPlainTextEdit::wheelEvent(e);
}

void EditorPane::resizeEvent(QResizeEvent* e) {
    QPlainTextEdit::resizeEvent(e);
    // A resize moves the viewport, so the strips are placed again before OnResize runs.
    PlaceRowNumbersAndRuler();
    if (OnResize) RunGuarded(OnResize);
}

std::optional<QFont> ChooseFixedPitchFont(const QFont& initial, QWidget* parent) {
    std::optional<QFont> chosen;
    if (FontResponder()) {
        // A set responder takes the dialog's place, so no window opens.
        chosen = FontResponder()(initial);
    } else {
        bool ok = false;
        const QFont font =
            QFontDialog::getFont(&ok, initial, parent, QString(), QFontDialog::MonospacedFonts);
        if (ok) chosen = font;
    }
    // pointSize() is -1 for a font sized in pixels, which is left as it is. A point size of 24
    // becomes 18, and one of 6 becomes 8.
    if (chosen && chosen->pointSize() > 0)
        chosen->setPointSize(std::clamp(chosen->pointSize(), 8, 18));
    return chosen;
}

void SetFontDialogResponder(FontDialogResponder responder) {
    FontResponder() = std::move(responder);
}

} // namespace ui
