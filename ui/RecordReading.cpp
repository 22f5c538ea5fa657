#include "RecordReading.h"

#include "Codec.h"
#include "Dialogs.h"

#include <QFileInfo>
#include <algorithm>

namespace ui {

QString UnreadableRecordsMessage(const QStringList& unreadable) {
    QStringList shown = unreadable.mid(0, 10);
    if (unreadable.size() > shown.size())
        shown.append(QString("ほか %1 件").arg(unreadable.size() - shown.size()));
    return "読み込めなかったﾚｺｰﾄﾞがあります。\n" + shown.join('\n');
}

namespace {

bool IsLineEnd(char ch) {
    return ch == '\r' || ch == '\n';
}

qsizetype LineEndFrom(const QByteArray& bytes, qsizetype at) {
    while (at < bytes.size() && !IsLineEnd(bytes[at]))
        ++at;
    return at;
}

} // namespace

bool IsBlankText(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char ch) { return ch == ' ' || ch == '\t' || IsLineEnd(ch); });
}

int LineOfByte(const QByteArray& bytes, qsizetype at) {
    const QByteArray before = bytes.first(std::clamp<qsizetype>(at, 0, bytes.size()));
    return static_cast<int>(before.count('\n') + before.count('\r') - before.count("\r\n")) + 1;
}

QString RecordText(const QByteArray& bytes, int chars) {
    QString text = cp932::DecodeForDisplay(bytes.left(chars));
    text.removeIf([](QChar ch) { return cp932::IsControl(ch.unicode()); });
    return text;
}

UnreadRecords RecordsFrom(const QByteArray& bytes, qsizetype from) {
    UnreadRecords unread;
    qsizetype at = std::max<qsizetype>(from, 0);
    while ((at = bytes.indexOf('#', at)) >= 0) {
        qsizetype end = at + 1;
        while (end < bytes.size() && bytes[end] != '=' && !IsLineEnd(bytes[end]))
            ++end;
        if (end < bytes.size() && bytes[end] == '=' && unread.count++ == 0) {
            unread.first = RecordText(bytes.mid(at, LineEndFrom(bytes, end) - at));
            unread.firstLine = LineOfByte(bytes, at);
        }
        at = end;
    }
    return unread;
}

void ReadingEnd::Cut(const QByteArray& bytes, qsizetype start, qsizetype end) {
    cut = RecordText(bytes.mid(start, std::min(end, bytes.size()) - start));
    cutLine = LineOfByte(bytes, start);
}

void ReadingEnd::Stop(const QString& why, const QByteArray& bytes, qsizetype from) {
    stoppedBy = why;
    unread = RecordsFrom(bytes, from);
}

void ReadingEnd::StopAtLine(const QByteArray& bytes, qsizetype at) {
    Stop(QString("%1行目の「%2」で読み込みを終えた")
             .arg(QString::number(LineOfByte(bytes, at)),
                  RecordText(bytes.mid(at, LineEndFrom(bytes, at) - at), 40)),
         bytes, at);
}

QString NotReadMessage(const ReadingEnd& end) {
    QStringList told;
    if (end.cutLine > 0) told.append(CutByTheEndMessage(end.cutLine, end.cut));
    if (end.unread.count > 0)
        told.append(QString("%1ため、%2行目の %3 から後の %4 件のﾚｺｰﾄﾞを読み込みませんでした。")
                        .arg(end.stoppedBy, QString::number(end.unread.firstLine), end.unread.first,
                             QString::number(end.unread.count)));
    return told.join('\n');
}

void TellNoRecords(const QString& noRecords, const QString& path, const QString& notRead) {
    QStringList message{noRecords, QFileInfo(path).fileName()};
    if (!notRead.isEmpty()) message.append(notRead);
    ShowWarning(message.join('\n'), "警告");
}

void TellNotRead(const QStringList& unreadable, const QString& notRead) {
    QStringList told;
    if (!unreadable.isEmpty()) told.append(UnreadableRecordsMessage(unreadable));
    if (!notRead.isEmpty()) told.append(notRead);
    if (!told.isEmpty()) ShowWarning(told.join('\n'), "警告");
}

QString CutByTheEndMessage(int line, const QString& record) {
    const QString what = record.isEmpty()
                             ? QString("%1行目").arg(line)
                             : QString("%1行目の %2 ").arg(QString::number(line), record);
    return QString("ﾌｧｲﾙの終わりで途切れているため、%1を読み込みませんでした。").arg(what);
}

} // namespace ui
