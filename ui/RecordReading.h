// What a reader of the program's record files tells the user: the records it could not take, and
// the records it did not read (the one the file's end cut, those after the place it stopped).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ui {

// "読み込めなかったﾚｺｰﾄﾞがあります。" and at most ten of the records, then how many more.
QString UnreadableRecordsMessage(const QStringList& unreadable);

// Whether a file holds nothing but blanks, tabs and line ends (the file of a list without values).
bool IsBlankText(const QByteArray& bytes);

// The line (from 1) that holds the byte at `at`; CR LF, LF and a lone CR each end a line.
int LineOfByte(const QByteArray& bytes, qsizetype at);

// A record as the user is told of it: its first `chars` bytes, without control characters.
QString RecordText(const QByteArray& bytes, int chars = 81);

// The records a reader left when it stopped before the end of its file: how many, and the first
// of them in the file's words with its line.
struct UnreadRecords {
    int count = 0;
    QString first;
    int firstLine = 0;
};

// The records of a "#name=value" text from byte `from` on: each "#" followed on its line by "=".
UnreadRecords RecordsFrom(const QByteArray& bytes, qsizetype from);

// How a reader's reading of a "#name=value" file ended short of the file: the record that the
// file's end cut before its line end (never taken as whole), and the place where the reading
// stopped with the records it left after it.
struct ReadingEnd {
    QString cut;
    int cutLine = 0;
    QString stoppedBy; // "...で読み込みを終えた": why the records after `from` were not read
    UnreadRecords unread;

    // The record from byte `start` to `end` has no line end: the file's end cut it.
    void Cut(const QByteArray& bytes, qsizetype start, qsizetype end);
    // The reading stopped for `why`; the records from byte `from` on are left.
    void Stop(const QString& why, const QByteArray& bytes, qsizetype from);
    // The reading stopped at the line that holds byte `at` (one that begins with "S"), which is
    // named; the records from it on are left.
    void StopAtLine(const QByteArray& bytes, qsizetype at);
};

// What the user is told of a reading that ended short; empty when the file was read whole.
QString NotReadMessage(const ReadingEnd& end);

// A file without a record the window can take changes nothing: the warning `noRecords` names the
// file, with what the reader said of the records it did not read (`notRead`).
void TellNoRecords(const QString& noRecords, const QString& path, const QString& notRead);

// After a load: the records that could not be taken, and what the reader did not read.
void TellNotRead(const QStringList& unreadable, const QString& notRead);

// "ﾌｧｲﾙの終わりで途切れているため、n行目の <record> を読み込みませんでした。" (without a record,
// "n行目を"): a record or a row that the file's end cut.
QString CutByTheEndMessage(int line, const QString& record = {});

} // namespace ui
