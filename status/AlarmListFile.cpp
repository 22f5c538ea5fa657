#include "AlarmListFile.h"

#include "DataTableFile.h"
#include "ui/CarriedText.h"
#include "ui/Codec.h"

namespace {

// The largest time the file holds: 18 digits, what a time field carries at most.
constexpr long long kTimeLimit = 999'999'999'999'999'999;

QList<QByteArray> Lines(const QByteArray& bytes) {
    QByteArray text = bytes;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text.split('\n');
}

} // namespace

QString AlarmLabel(int index) {
    return QString(" ALHPT No%1 ").arg(index, 2);
}

ui::FileText FormatAlarmListFile(const std::vector<AlarmRecordText>& records) {
    ui::FileText file;
    size_t written = records.size();
    while (written > 0 && records[written - 1].code.isEmpty() &&
           records[written - 1].time.isEmpty())
        --written;
    for (size_t n = 0; n < written; ++n) {
        const AlarmRecordText& record = records[n];
        const int index = static_cast<int>(n);
        // A TAB or a line end inside a field would shift the record's columns.
        const std::optional<QByteArray> code = ui::CarriedBytes(record.code, ui::Carrier::File);
        if (!code) return ui::FileText::Refusing(index, record.code, ui::Carrier::File);
        const std::optional<QByteArray> time = ui::CarriedBytes(record.time, ui::Carrier::File);
        if (!time) return ui::FileText::Refusing(index, record.time, ui::Carrier::File);
        file.bytes += ui::cp932::Encode(AlarmLabel(index)) + '\t' + *code + '\t' + *time + "\r\n";
    }
    return file;
}

namespace {

// A line as the user is told of it.
QString LineText(const QByteArray& line) {
    return ui::RecordText(QByteArray(line).replace('\t', ' '));
}

// The record lines (those holding a TAB) from line `from` on, which the reading left.
ui::UnreadRecords RecordLinesFrom(const QList<QByteArray>& lines, qsizetype from) {
    ui::UnreadRecords unread;
    for (qsizetype n = from; n < lines.size(); ++n) {
        if (!lines[n].contains('\t')) continue;
        if (unread.count++ > 0) continue;
        unread.first = LineText(lines[n]);
        unread.firstLine = static_cast<int>(n) + 1;
    }
    return unread;
}

} // namespace

AlarmListFileContents ReadAlarmListFile(const QByteArray& bytes) {
    AlarmListFileContents contents;
    // The last of the lines is what follows the file's last line end: empty when it ends in one.
    const QList<QByteArray> lines = Lines(bytes);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        const int lineNumber = static_cast<int>(n) + 1;
        const qsizetype codeStart = line.indexOf('\t') + 1;
        if (codeStart == 0) { // no record on this line
            const QString text = LineText(line);
            if (!line.trimmed().isEmpty())
                contents.unreadable.append(
                    QString("%1行目 %2").arg(QString::number(lineNumber), text).trimmed());
            continue;
        }
        if (contents.records.size() >= kAlarmRecordCount) {
            contents.end.stoppedBy =
                QString("%1件目のﾚｺｰﾄﾞで読み込みを終えた").arg(kAlarmRecordCount);
            contents.end.unread = RecordLinesFrom(lines, n);
            break;
        }
        if (n + 1 == lines.size()) { // no line end after it: the file's end may have cut it
            contents.end.cut = LineText(line);
            contents.end.cutLine = lineNumber;
            break;
        }
        qsizetype codeEnd = line.indexOf('\t', codeStart);
        if (codeEnd < 0) codeEnd = line.size();
        const QByteArray timeText = line.mid(codeEnd + 1);
        AlarmRecordText record{ui::cp932::Decode(line.mid(codeStart, codeEnd - codeStart)), {}};
        const std::optional<long long> time = LeadingDecimal(timeText);
        if (time && *time >= -kTimeLimit && *time <= kTimeLimit) {
            record.time = QString::number(*time);
        } else if (!timeText.trimmed().isEmpty()) {
            // A record reported as not read shows nothing of it: half a record would pass for
            // a whole one.
            contents.unreadable.append(ui::cp932::Decode(line.left(80)));
            record = {};
        }
        contents.records.push_back(record);
    }
    return contents;
}
