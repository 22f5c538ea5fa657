// The data table window's file and printer buttons: save the values, load a file into the value
// or the reference column, print the values.
#include "DataTableFile.h"
#include "DataTablePrintout.h"
#include "RecordWindowParts.h"
#include "UnitDataTable.h"
#include "ui/RecordReading.h"

#include "link/UnitGeneral.h"
#include "ui/Dialogs.h"

#include <QFileInfo>

namespace {

const QString kFilter = "ﾃﾞｰﾀﾃｰﾌﾞﾙ(*.dat)|*.DAT";

} // namespace

// The file holds what the cells held when the button was pressed: a value it cannot carry as it
// stands refuses the save before a file is chosen, naming its entry.
void TfrmDataTable::btnSaveDataTableClick() {
    SaveRecordsThroughDialog(this, kFilter, "dat", FormatDataTableFile(Values(ComputeEntryCount())),
                             [](int entry) { return DataTableLabel(entry).trimmed(); });
    grdDataTable->setFocus();
}

void TfrmDataTable::btnOpenDataTableClick(QObject* sender) {
    OpenColumn = sender == btnOpenForSndDataTable ? 1 : 2;
    const int count = ComputeEntryCount();
    OpenRecordsThroughDialog(this, kFilter,
                             [this, count](const QString& path) { LoadFile(path, count); });
    grdDataTable->setFocus();
}

void TfrmDataTable::LoadFile(const QString& path, int count) {
    const std::optional<QByteArray> bytes = ReadRecordFile(path);
    if (!bytes) return;
    DataTableFileReader reader(*bytes);
    if (reader.StartsWithSection()) {
        const std::optional<QString> serial =
            ui::InputQuery("ｼﾘｱﾙNo入力", "古いﾊﾞｰｼﾞｮﾝでｼﾘｱﾙNoの指定が必要です。", "");
        if (!serial || serial->isEmpty()) return;
        if (!reader.FindSection(*serial)) {
            ui::ShowWarning("指定されたｼﾘｱﾙNoが見つかりませんでした。", "ｼﾘｱﾙNoｴﾗｰ");
            return;
        }
    }
    const DataTableFileReader::Result result = reader.ReadEntries(count);
    const QString notRead = ui::NotReadMessage(result.end);
    // A file of another kind (binary, NULs) must not empty the column; a blank file is the file
    // of a table without values.
    if (result.taken == 0 && !ui::IsBlankText(*bytes))
        return ui::TellNoRecords("ﾃﾞｰﾀﾃｰﾌﾞﾙのﾚｺｰﾄﾞが見つかりませんでした。", path, notRead);
    grdDataTable->SetCell(OpenColumn, 0, QFileInfo(path).fileName());
    for (int row = 1; row <= count; ++row)
        grdDataTable->SetCell(OpenColumn, row, QString());
    for (const auto& [index, value] : result.values)
        grdDataTable->SetCell(OpenColumn, index + 1, value);
    RefreshMarks();
    ui::TellNotRead(result.unreadable, notRead);
}

void TfrmDataTable::btnSaveClick() {
    PrintRecordsThroughDialog(this, [this](QPrinter& printer) {
        PrintDataTable(printer, grdDataTable->font().family(), grdDataTable->Cell(1, 0),
                       Values(ComputeEntryCount()));
    });
    grdDataTable->setFocus();
}
