/*
 * The launcher behind the main window's parameter list button. It asks the driver for its model,
 * then uses the series and model text to pick one of two paths: fill the list window from a name
 * table with adjusted guide lines, or read seven lock-mask replies into the lock window. When the
 * driver gives no answer, the window the series alone selects opens. A line lost during the model
 * query or the mask reads ends the launch with no window. Each window gets its header, rows, guide
 * and marks before Show.
 */
#include "PrmListLauncher.h"

#include "link/Exchange.h"
#include "link/UnitGeneral.h"
#include "link/Waits.h"
#include "parameters/PrmGuide.h"
#include "parameters/UnitPrm.h"
#include "parameters/UnitPrmLock.h"
#include "shell/UnitMain.h"
#include "shell/UnitSetup.h"
#include "ui/Dialogs.h"

#include <array>

namespace {

// Matched as substrings, so any model text holding one of these codes stays in the catalogue.
const std::array<const char*, 9> kCatalogued = {"QWC30",     "QWC50A_B0", "QWC50A_B1",
                                                "QWC50A_B2", "QWC50A_C0", "QWC50A_C1",
                                                "QWC50A_C2", "QWC50A_C3", "QWC50A_D0"};

const QString kManualLine = "詳細は、ﾄﾞﾗｲﾊﾞ本体の取扱説明書をご覧ください。";

// Empty model text matches no code, so the third and fourth series then open the lock window.
bool InCatalogue(const QByteArray& model) {
    for (const char* code : kCatalogued)
        if (model.contains(code)) return true;
    return false;
}

// Numbers are 1-based, and a number past the guide's length is ignored, so a short guide keeps its
// lines.
void SetLine(QStringList& lines, int number, const QString& text) {
    if (number >= 1 && number <= lines.size()) lines[number - 1] = text;
}

// The launcher's own lines in a few rows of the third and fourth series' tables.
void AdjustLaterSeriesGuide(PrmTable table, int row, QStringList& lines) {
    switch (row) {
    case 14:
    case 15:
        // Index 2 makes the line third. Trimming to four lines then works like this: six lines
        // become seven, then four (two original, the inserted one, the original third).
        if (lines.size() >= 2)
            lines.insert(2, "詳細は、ﾄﾞﾗｲﾊﾞ本体の取扱説明書の極性及びてい倍をご覧ください。");
        while (lines.size() > 4)
            lines.removeLast();
        break;
    case 17:
        SetLine(lines, 3, "約1[mV]単位で設定できます。");
        break;
    case 25:
        lines.removeAll("負数(-n)設定の場合は、ｸﾘｰﾌﾟ速度(V)は 1/n となります。");
        break;
    case 27:
        SetLine(lines, 5, "加減速時間の40[%]以下で且つ13～200の範囲で設定してください。");
        break;
    case 41:
        SetLine(lines, 2, "このﾊﾟﾗﾒｰﾀは工場での調整用です。");
        break;
    // Row 31 changes the second line for QWC30 and the first line for every other table.
    case 31:
        if (table == PrmTable::QWC30)
            SetLine(lines, 2, "ﾊﾟﾗﾒｰﾀ#29の一部として使用されています。");
        else
            SetLine(lines, 1, "名称 : 原点近傍ﾓｰﾄﾞ");
        break;
    case 81:
        if (table != PrmTable::QWC30) lines.append(kManualLine);
        break;
    default:
        break;
    }
}

void HideOtherDriveScreens() {
    HideDriveScreensExcept({frmPrm, frmPrmLock});
}

// No answer: told unless the line was lost since the launch began (`losses`).
void ShowNoAnswer(int losses) {
    mdlGeneral->ReportNoDriver(losses, "警告");
}

void PrepareLockWindow() {
    // 201 rows are one header row and 200 entries, matching ApplyLockMask's 6×32+8 = 200 bits.
    frmPrmLock->grdPrm->SetCell(1, 0, TPrmWindow::kHeaderKaso2);
    frmPrmLock->grdPrm->SetRowCount(201);
}

void ShowLockWindow() {
    frmPrmLock->RefreshMarks();
    frmPrmLock->Show();
}

// What opens when the driver gave no answer: the window the series alone selects.
void OpenWithoutDriver() {
    // The third and fourth series show the lock window here without reading any masks.
    switch (SeriesIndex()) {
    case 0:
        FillPrmList(PrmTable::QWA);
        break;
    case 1:
        FillPrmList(PrmTable::QWB);
        break;
    case 2:
    case 3:
        PrepareLockWindow();
        ShowLockWindow();
        break;
    default:
        break;
    }
}

} // namespace

bool OpensLockWindow(int seriesIndex, const QByteArray& modelText) {
    return (seriesIndex == 2 || seriesIndex == 3) && !InCatalogue(modelText);
}

std::optional<PrmTable> ChoosePrmTable(int seriesIndex, const QByteArray& model) {
    if (seriesIndex == 0) return PrmTable::QWA;
    if (seriesIndex == 1) return PrmTable::QWB;
    // Past the first two returns, only a catalogued third or fourth series reaches the checks
    // below.
    if (OpensLockWindow(seriesIndex, model) || (seriesIndex != 2 && seriesIndex != 3))
        return std::nullopt;
    if (model.contains("QWC30")) return PrmTable::QWC30;
    if (model.contains("QWC50A_B0")) return PrmTable::QWC50A_B0;
    // These five codes share the B1 table, and every other catalogued code falls to C3. For
    // example, "QWC50A_D0" gives QWC50A_C3.
    for (const char* code : {"QWC50A_B1", "QWC50A_B2", "QWC50A_C0", "QWC50A_C1", "QWC50A_C2"})
        if (model.contains(code)) return PrmTable::QWC50A_B1;
    return PrmTable::QWC50A_C3;
}

QStringList OpeningGuideLines(PrmTable table, int seriesIndex, const QByteArray& model, int row) {
    QStringList lines = PrmGuideLines(seriesIndex, model, row);
    // QWB and Lock guides pass through unchanged.
    if (table == PrmTable::QWA && row == 16)
        lines.removeAll(kManualLine);
    else if (table != PrmTable::QWA && table != PrmTable::QWB && table != PrmTable::Lock)
        AdjustLaterSeriesGuide(table, row, lines);
    return lines;
}

void FillPrmList(PrmTable table) {
    const QStringList& names = PrmNames(table);
    ui::StringGrid* grid = frmPrm->grdPrm;
    const bool first = table == PrmTable::QWA;
    grid->SetCell(1, 0, first ? TPrmWindow::kHeaderKaso : TPrmWindow::kHeaderKaso2);
    frmPrm->Label3->setVisible(!first);
    // Row 0 is the header, so names fill rows 1 to n.
    grid->SetRowCount(static_cast<int>(names.size()) + 1);
    for (int i = 0; i < names.size(); ++i)
        grid->SetCell(0, i + 1, names[i]);
    WriteGuide(frmPrm->RichEdit1,
               OpeningGuideLines(table, SeriesIndex(), frmMain->VersionText, grid->Row()));
    frmPrm->RefreshMarks();
    frmPrm->Show();
}

void ApplyLockMask(int group, const QByteArray& reply) {
    bool ok = false;
    // An unreadable reply becomes -1, all bits set, so the whole group shows unchecked. For
    // example, reply "5" in group 0 leaves entries 0 and 2 unchecked and the other thirty checked.
    qint32 mask = reply.trimmed().toInt(&ok);
    if (!ok) mask = -1;
    // The last group has only 8 bits, ending the list at entry 200.
    const int bits = group == 6 ? 8 : 32;
    for (int b = 0; b < bits; ++b)
        frmPrmLock->clbPrm->SetChecked(32 * group + b,
                                       ((static_cast<quint32>(mask) >> b) & 1u) == 0);
}

LockMaskRead ReadLockMasks() {
    PrepareLockWindow();
    for (int k = 0; k < 7; ++k) {
        // The questions go "PRK0\r" to "PRK6\r", one per group, in group order.
        const QByteArray question = "PRK" + QByteArray::number(k) + "\r";
        if (!AskAndWait(question)) return LockMaskRead::NotAnswered;
        // An answer too long to read is no mask: the group keeps what it showed.
        if (mdlGeneral->LastReplyTooLong()) {
            TfrmMain::TellAnswerTooLong(question);
            return LockMaskRead::TooLong;
        }
        ApplyLockMask(k, mdlGeneral->LastReply());
    }
    return LockMaskRead::Whole;
}

// The main window's "ﾊﾟﾗﾒｰﾀ 一覧". A line lost on the way ends it quietly: the data module has
// told the user already.
void TfrmMain::btnPopupPrmClick() {
    HideOtherDriveScreens();
    if (Exchange::RefuseWhileTransferRuns()) return;
    // The loss count is taken before any exchange, so lineLost reports only losses during this
    // launch.
    const int losses = mdlGeneral->LineLosses();
    const auto lineLost = [losses] { return mdlGeneral->LineLostSince(losses); };
    switch (QueryDriverModel()) {
    case ModelQuery::SendFailed:
        return;
    case ModelQuery::NoAnswer:
        if (lineLost()) return;
        ShowNoAnswer(losses);
        return OpenWithoutDriver();
    case ModelQuery::Answered:
        break;
    }
    VersionText = mdlGeneral->LastReply();
    const int series = SeriesIndex();
    if (OpensLockWindow(series, VersionText)) {
        LockMaskRead read = LockMaskRead::NotAnswered;
        try {
            read = ReadLockMasks();
        } catch (const platform::ECommError&) {
            // A communication error ends the launch after the report, with no window shown.
            mdlGeneral->ReportNoDriver(losses);
            return;
        }
        if (lineLost()) return;
        // A too-long reply was already told, so only a missing answer is reported. Both cases
        // still show the masks read so far.
        if (read == LockMaskRead::NotAnswered) ShowNoAnswer(losses);
        return ShowLockWindow();
    }
    if (const std::optional<PrmTable> table = ChoosePrmTable(series, VersionText))
        FillPrmList(*table);
}
