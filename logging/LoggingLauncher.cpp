// The main window's "ﾃﾞｰﾀﾛｷﾞﾝｸﾞ": reads the drive constants and the logging settings, then opens
// the logging window of the driver's series.
#include "LoggingRules.h"
#include "UnitLogging.h"
#include "UnitLogging_QWB.h"
#include "UnitLogging_QWC.h"
#include "link/Exchange.h"
#include "link/UnitGeneral.h"
#include "link/Waits.h"
#include "shell/UnitMain.h"
#include "shell/UnitSetup.h"
#include "ui/Dialogs.h"

namespace {

// True as soon as one code occurs anywhere in the reply text; an empty list gives false.
bool ContainsAny(const QByteArray& text, std::initializer_list<const char*> codes) {
    for (const char* code : codes)
        if (text.contains(code)) return true;
    return false;
}

// A model reply of exactly "E-S" gets the receive-error message about the first-series driver
// without the option; any other reply gets the series-name mismatch message.
void Refuse(const QByteArray& model) {
    if (model == "E-S")
        ui::ShowWarning(
            "正しく受信できませんでした。\n( QWAｼﾘｰｽﾞｵﾌﾟｼｮﾝ無し(Ver4)のﾄﾞﾗｲﾊﾞではﾛｷﾞﾝｸﾞ機能"
            "は使用できません。)",
            "受信ｴﾗｰ");
    else
        ui::ShowWarning("ﾄﾞﾗｲﾊﾞｼﾘｰｽﾞ名が異なる為、ﾛｷﾞﾝｸﾞ画面は表示されません。",
                        "ﾄﾞﾗｲﾊﾞｼﾘｰｽﾞ名ｴﾗｰ");
}

// "SVKHZ\r" twice; the second reply is the control frequency, whose control cycle becomes the
// fastest period of the third series' list.
bool ReadControlFrequency(TfrmMain& main) {
    // Each round that gets no answer, or an answer too long to read, ends the launch through its
    // own path, which clears LoggingReady. Only the second round's reply is kept.
    const QByteArray question = "SVKHZ\r";
    for (int round = 0; round < 2; ++round) {
        if (!AskAndWait(question)) {
            main.btnLoggingClick();
            return false;
        }
        if (mdlGeneral->LastReplyTooLong()) {
            main.EndLoggingOnAnswerTooLong(question);
            return false;
        }
    }
    main.ControlKhzText = mdlGeneral->LastReply();
    // A reply that is not a decimal integer goes to RaiseNotAnInteger before the value is used.
    const std::optional<int> khz = logging::DecimalReply(main.ControlKhzText);
    if (!khz) logging::RaiseNotAnInteger(QString::fromLatin1(main.ControlKhzText));
    // When no fastest-period text follows from the frequency, item 0 of the third series' period
    // list keeps its text.
    if (const std::optional<QString> text = logging::FastestPeriodText(*khz))
        frmLogging_QWC->cmbLogTime->setItemText(0, *text);
    return true;
}

} // namespace

// LoggingReady is set first because every failing pre-read step clears it through btnLoggingClick
// or EndLoggingOnAnswerTooLong. The losses counted now let btnLoggingClick report only what was
// lost after this launch began.
void TfrmMain::btnPopupLoggingClick() {
    LoggingReady = true;
    loggingLaunchLosses_ = mdlGeneral->LineLosses();
    HideDriveScreensExcept(DriveScreenKind::Logging);
    if (Exchange::RefuseWhileTransferRuns()) {
        LoggingReady = false;
        return;
    }
    // A failed send only clears LoggingReady; no answer goes through btnLoggingClick, which also
    // reports a lost line.
    switch (QueryDriverModel()) {
    case ModelQuery::SendFailed:
        LoggingReady = false;
        return;
    case ModelQuery::NoAnswer:
        btnLoggingClick();
        return;
    case ModelQuery::Answered:
        break;
    }
    VersionText = mdlGeneral->LastReply();
    const QByteArray& model = VersionText;
    ui::Form* window = nullptr;
    // Series 0 needs D56 or PLD8AA and no E-S. Series 1 refuses those three and QWC, and series 2
    // and 3 refuse them and QWB. Any other index ends without a message.
    switch (SeriesIndex()) {
    case 0:
        if (ContainsAny(model, {"D56", "PLD8AA"}) && !model.contains("E-S")) {
            PrepareLogging_QWA();
            window = frmLogging;
        }
        break;
    case 1:
        if (!ContainsAny(model, {"D56", "PLD8AA", "E-S", "QWC"})) {
            PrepareLogging_QWB();
            window = frmLogging_QWB;
        }
        break;
    case 2:
    case 3:
        if (!ContainsAny(model, {"D56", "PLD8AA", "E-S", "QWB"})) {
            // A failed frequency read has already taken its end path, so it must not also show the
            // refusal.
            if (!ReadControlFrequency(*this)) return;
            PrepareLogging_QWC();
            window = frmLogging_QWC;
        }
        break;
    default:
        return;
    }
    if (!window) {
        Refuse(model);
        return;
    }
    // A Prepare function that stopped on a missing or overlong reply has cleared LoggingReady, so
    // its half-filled window stays hidden.
    if (!LoggingReady) return;
    window->Show();
    window->activateWindow();
}

void TfrmMain::EndLoggingOnAnswerTooLong(const QByteArray& question) {
    HideDriveScreensOf(DriveScreenKind::Logging);
    TellAnswerTooLong(question);
    LoggingReady = false;
}

// Reports no driver with the losses counted at launch.
void TfrmMain::btnLoggingClick() {
    HideDriveScreensOf(DriveScreenKind::Logging);
    // A reply that did not come because the port went has been reported by its loss.
    mdlGeneral->ReportNoDriver(loggingLaunchLosses_);
    LoggingReady = false;
}
