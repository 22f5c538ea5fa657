/*
 * Shows a data table of up to kLargeTable entries in a three-column grid of label, value and
 * reference, and exchanges the values with the driver through transfer_. The read button probes
 * the driver with "#DTPT=0\r" and then starts a read; transfer_ hands each reply back through
 * OnStore, which fills the value column. The send button checks every value before probing, then
 * writes them in entry order. While a write runs, both transfer buttons are disabled. Each row's
 * reference cell turns red when its value and reference are both non-empty and differ, and a value
 * cell turns red when its entry was marked not written.
 */
#include "UnitDataTable.h"

#include "DataTableFile.h"
#include "RecordWindowParts.h"
#include "link/Exchange.h"
#include "link/UnitCommCancel.h"
#include "link/UnitGeneral.h"
#include "link/Waits.h"
#include "shell/UnitMain.h"
#include "shell/UnitSetup.h"
#include "ui/CarriedText.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/Wait.h"
#include "ui/Widgets.h"

#include <QHeaderView>

#include <algorithm>

// Global handle to the window; it starts null.
TfrmDataTable* frmDataTable = nullptr;

namespace {

// Entry i sits on grid row i + 1, because row 0 is the header, so the grid has kLargeTable + 1
// rows.
constexpr int kLargeTable = 384;
constexpr int kGridWidth = 337;

// Buttons are 48 pixels wide and BuildPanels places them 49 pixels apart, leaving one pixel
// between neighbours.
QPushButton* Button(QWidget* parent, const QString& caption, const QString& hint, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setFixedSize(48, height);
    return button;
}

} // namespace

// transfer_ gets the grid, the timer and ridDataTable, and the callbacks below connect its results
// to the grid.
TfrmDataTable::TfrmDataTable(QWidget* owner)
    : ui::Form(owner), grdDataTable(new ui::StringGrid(3, kLargeTable + 1, this)),
      pnlWithComm(new QFrame(this)),
      btnReadDataTable(Button(pnlWithComm, "読む", "ﾃﾞｰﾀﾃｰﾌﾞﾙを", 22)),
      btnSendDataTable(Button(pnlWithComm, "送る", "ﾃﾞｰﾀﾃｰﾌﾞﾙを", 22)),
      btnOpenForSndDataTable(Button(pnlWithComm, "開く", "ﾃﾞｰﾀﾃｰﾌﾞﾙのﾌｧｲﾙを", 22)),
      btnSaveDataTable(Button(pnlWithComm, "保存", "ﾌｧｲﾙにﾃﾞｰﾀﾃｰﾌﾞﾙを", 22)),
      btnSave(Button(pnlWithComm, "印刷", "ﾌﾟﾘﾝﾀにﾃﾞｰﾀﾃｰﾌﾞﾙを", 22)),
      Label1(new QLabel("KASO", pnlWithComm)), Label3(new QLabel("2", pnlWithComm)),
      pnlWithFile(new QFrame(this)), btnOpen(Button(pnlWithFile, "開く", "ﾃﾞｰﾀﾃｰﾌﾞﾙのﾌｧｲﾙを", 21)),
      Label2(new QLabel("参照", pnlWithFile)), Timer1(new ui::Timer(1, this)),
      transfer_(this, grdDataTable, Timer1, ridDataTable) {
    setWindowTitle("ﾃﾞｰﾀﾃｰﾌﾞﾙ一覧");
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BuildPanels();
    // FormCreate runs after BuildPanels, so the labels and sizes are applied to a grid that
    // already has its fonts and header set.
    FormCreate();
    JoinDriveScreens(this, DriveScreenKind::List);
    ui::Connect(btnReadDataTable, &QPushButton::clicked, this, [this] { btnReadDataTableClick(); });
    ui::Connect(btnSendDataTable, &QPushButton::clicked, this, [this] { btnSendDataTableClick(); });
    ui::Connect(btnOpenForSndDataTable, &QPushButton::clicked, this,
                [this] { btnOpenDataTableClick(btnOpenForSndDataTable); });
    ui::Connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenDataTableClick(btnOpen); });
    ui::Connect(btnSaveDataTable, &QPushButton::clicked, this, [this] { btnSaveDataTableClick(); });
    ui::Connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    // The reference column is never selected, so it is never edited.
    grdDataTable->OnSelectCell = [](int col, int, bool& canSelect) {
        if (col == 2) canSelect = false;
    };
    grdDataTable->OnSetEditText = [this](int, int row, const QString&) { RefreshRowMark(row); };
    // Each tick adds one to Timer1->Tag; the same timer was handed to transfer_.
    connect(Timer1, &QTimer::timeout, this, [this] { ++Timer1->Tag; });
    // entry is zero-based, so its value goes to row entry + 1; that row's reference mark is
    // refreshed because the value changed.
    transfer_.OnStore = [this](int entry, int, const QByteArray& reply) {
        grdDataTable->SetCell(1, entry + 1, ui::ReceivedText(reply));
        RefreshRowMark(entry + 1);
    };
    transfer_.OnMarkNotWritten = [this](int entry, bool notWritten) {
        grdDataTable->SetCellTextColor(1, entry + 1,
                                       notWritten ? QColor(255, 0, 0) : QColor(Qt::black));
    };
    // While the write runs, no read or second write may select entries between its selection
    // and its value.
    transfer_.OnWriting = [this](bool writing) {
        btnReadDataTable->setEnabled(!writing);
        btnSendDataTable->setEnabled(!writing);
    };
}

void TfrmDataTable::BuildPanels() {
    QFont font(ui::kProportionalFont);
    font.setPixelSize(12);
    setFont(font);
    QFont gridFont(ui::kMonospaceFont);
    gridFont.setPixelSize(12);
    grdDataTable->setFont(gridFont);
    // If the minimum were left in place, a style whose minimum section size is above 16 would keep
    // the rows taller.
    grdDataTable->verticalHeader()->setMinimumSectionSize(0); // rows of 16 pixels on every screen
    grdDataTable->verticalHeader()->setDefaultSectionSize(16);
    grdDataTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The five buttons land at x = 5, 54, 103, 152 and 201; the last one ends at 249, inside the
    // panel's width of 255.
    RecordPanel(pnlWithComm, 3, 6, 255, 46);
    int left = 5;
    for (QPushButton* button :
         {btnReadDataTable, btnSendDataTable, btnOpenForSndDataTable, btnSaveDataTable, btnSave}) {
        button->move(left, 4);
        left += 49;
    }
    PlaceKasoMark(font, Label1, Label3, 107, 29);
    RecordPanel(pnlWithFile, 266, 6, 70, 46);
    QFont bold = font;
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->move(11, 4);
    Label2->adjustSize();
    btnOpen->move(11, 21);
}

void TfrmDataTable::FormCreate() {
    // Column 0 of every entry row gets its label; row 0 is left to the header.
    for (int i = 0; i < kLargeTable; ++i)
        grdDataTable->SetCell(0, i + 1, DataTableLabel(i));
    FinishRecordWindow(*this, 345, *grdDataTable, kGridWidth, {0.403, 0.29, 0.241});
}

void TfrmDataTable::resizeEvent(QResizeEvent* event) {
    ui::Form::resizeEvent(event);
    // The grid is refitted only after the base class has applied the new size.
    FitRecordGrid(*this, *grdDataTable);
}

// rows includes the header row. Every row is relabelled, not only the added ones, and each
// reference cell is locked, so 385 rows gives labelled, locked rows 1 to 384.
void TfrmDataTable::SetGridRows(int rows) {
    grdDataTable->SetRowCount(rows);
    for (int row = 1; row < grdDataTable->RowCount(); ++row) {
        grdDataTable->SetCell(0, row, DataTableLabel(row - 1)); // rows added come without one
        grdDataTable->SetCellEditable(2, row, false);
    }
}

// The series set-up may have given the grid new rows while the window was hidden.
void TfrmDataTable::FormShow() {
    // Passing the current count keeps the size unchanged but still labels the added rows and locks
    // their reference cells.
    SetGridRows(grdDataTable->RowCount());
}

void TfrmDataTable::FormActivate() {
    // The title is left as it is when frmMain is null.
    if (frmMain) setWindowTitle(frmMain->lblAxis->text() + "軸のﾃﾞｰﾀﾃｰﾌﾞﾙ一覧");
}

// The rows on screen decide, not the series or a driver type digit that an earlier launch may
// have left: the launchers size the grid for the driver they found.
int TfrmDataTable::ComputeEntryCount() const {
    // A grid with only its header row gives 0 entries; a grid with more than kLargeTable + 1 rows
    // still gives 384.
    return std::clamp(grdDataTable->RowCount() - 1, 0, kLargeTable);
}

QStringList TfrmDataTable::Values(int count) const {
    QStringList values;
    for (int row = 1; row <= count; ++row)
        values.append(grdDataTable->Cell(1, row));
    return values;
}

void TfrmDataTable::RefreshRowMark(int row) {
    // The header row and rows outside the grid are ignored.
    if (row < 1 || row >= grdDataTable->RowCount()) return;
    const QString value = grdDataTable->Cell(1, row);
    const QString reference = grdDataTable->Cell(2, row);
    // If either cell is empty, the reference stays black.
    const bool differs = !value.isEmpty() && !reference.isEmpty() && value != reference;
    grdDataTable->SetCellTextColor(2, row, differs ? QColor(255, 0, 0) : QColor(Qt::black));
}

void TfrmDataTable::RefreshMarks() {
    for (int row = 1; row < grdDataTable->RowCount(); ++row)
        RefreshRowMark(row);
}

void TfrmDataTable::btnReadDataTableClick() {
    // The line losses are counted before the probe, so ReportNoDriver gets the count from before
    // it when the probe fails.
    if (Exchange::RefuseWhileTransferRuns()) return;
    const int losses = mdlGeneral->LineLosses();
    if (!transfer_.Probe("#DTPT=0\r")) return mdlGeneral->ReportNoDriver(losses);
    StopStatusMonitor();
    // The value column's header follows the series: index 0 takes kHeaderKaso, and any other index
    // takes kHeaderKaso2.
    grdDataTable->SetCell(1, 0, SeriesIndex() == 0 ? kHeaderKaso : kHeaderKaso2);
    ReceiveDataTable(btnReadDataTable);
}

void TfrmDataTable::ReceiveDataTable(QObject* sender) {
    // Only the read button starts a new read of ComputeEntryCount entries; any other sender passes
    // the last reply to the read already running.
    if (sender == btnReadDataTable)
        return transfer_.StartRead({"#DTPT=", {"*DTPT"}, ComputeEntryCount(), true});
    transfer_.Receive(mdlGeneral->LastReply());
}

void TfrmDataTable::btnSendDataTableClick() {
    if (Exchange::RefuseWhileTransferRuns()) return;
    grdDataTable->setFocus();
    // Every value goes out as it stands or none does; the first that cannot is named.
    const int count = ComputeEntryCount();
    // Each value is checked against its trimmed label; the first one that fails returns before the
    // probe, so nothing is sent.
    for (int i = 0; i < count; ++i)
        if (!CheckLineText(grdDataTable->Cell(1, i + 1), DataTableLabel(i).trimmed())) return;
    const int losses = mdlGeneral->LineLosses();
    if (!transfer_.Probe("#DTPT=0\r")) return mdlGeneral->ReportNoDriver(losses);
    // Each entry's value is cleaned and converted to bytes only when its turn comes in the write.
    transfer_.Write(
        "#DTPT=", "*DTPT=", count,
        [this](int i) { return LineBytes(CleanLineField(grdDataTable->Cell(1, i + 1))); },
        [this](int i) {
            // The grid follows every second entry: entries 0, 2 and 4 bring rows 1, 3 and 5 into
            // view.
            if (i % 2 == 0) grdDataTable->FollowRow(i + 1);
        });
}
