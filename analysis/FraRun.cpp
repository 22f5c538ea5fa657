// The measurement run: checks, the start of the sine generator, logger and servo, the sweep that
// reads one logged point per frequency, and the end sequence that stops the driver again.
#include "FreqAnalyze.h"

#include "MeasurementFile.h"
#include "TextTable.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>

#include "link/UnitGeneral.h"
#include "ui/CarriedText.h"
#include "ui/Codec.h"
#include "ui/Dialogs.h"
#include "ui/Wait.h"
#include "ui/Widgets.h"

namespace {

// Gives no value when the reply is not a whole number.
std::optional<int> Number(const QByteArray& reply) {
    return fra::ParseWholeNumber(reply.toStdString());
}

// The commands of one step operation: after each, the operation goes on only when it succeeded
// and no stop was requested; the first command is sent whatever the run flag says.
class StepCommands {
public:
    explicit StepCommands(TfrmFRA& window) : w_(window) {}

    // Sends without waiting for an answer. The result is 0, or -1 when the send failed.
    bool Send(const QString& command) { return Record(w_.SendAndWait(command, nullptr)); }
    bool QueryNumber(const QString& command, int& value) {
        return Record(w_.QueryNumber(command, value));
    }
    int Result() const { return result_; }

private:
    // A stop request ends the sequence but keeps the result as it was. Callers therefore tell an
    // error from a stop only by -1, and a stopped step returns 0 or 1.
    bool Record(int result) {
        result_ = result;
        return result != -1 && w_.RunFlag != 0;
    }
    TfrmFRA& w_;
    // Stays 0 until the first command is recorded.
    int result_ = 0;
};

} // namespace

// The waits inside the run call ProcessPendingMessages, so a second click arrives while
// RunAnalysis is still running and takes the stop branch.
void TfrmFRA::btAnalyzeClick() {
    const int n = GetActiveBuffer();
    // While a run goes on, its end sequence included, a click only asks it to stop.
    if (RunFlag != 0 || measuring_) {
        RunFlag = 0;
        return;
    }
    RunFlag = 1;
    RunAnalysis(n);
}

void TfrmFRA::btAnalyze2Click() {
    // When neither of the first two buttons is checked, buffer 3 is used.
    const int n = rb2ActiveBuf[0]->isChecked() ? 0 : rb2ActiveBuf[1]->isChecked() ? 1 : 2;
    // While a run goes on, its end sequence included, a click only asks it to stop.
    if (RunFlag != 0 || measuring_) {
        RunFlag = 0;
        return;
    }
    RunFlag = 1;
    RunAnalysis(n);
}

void TfrmFRA::ShowBufferEdits(int n, const QStringList& texts) {
    const std::array<fra::FraEdit*, 6> edits = {edFreqFromBuf[n], edFreqToBuf[n], edFreqStepBuf[n],
                                                edFileNameBuf[n], edLCF[n],       edHCF[n]};
    // QStringList::value gives an empty string past the end, so an empty list clears all six
    // boxes.
    for (int k = 0; k < 6; ++k)
        edits[k]->setText(texts.value(k));
}

// Order: confirm the overwrite, start the exchange, reset the run's state, check, prepare, then
// open, start and sweep. The way out depends on how the steps ended and on whether the driver was
// already changed.
void TfrmFRA::RunAnalysis(int n) {
    if (Buffers[n].Count > 0 && ui::ShowMessage("バッファ" + QString::number(n + 1) +
                                                    "の内容が更新されますがよろしいですか？",
                                                "確認", ui::MsgIcon::Information,
                                                ui::MsgButtons::YesNo) != ui::MsgResult::Yes) {
        RunFlag = 0;
        return;
    }
    if (!exchange_.Start()) {
        RunFlag = 0;
        return;
    }
    const QScopedValueRollback<bool> measuring(measuring_, true);
    // Declared after the rollback and so destroyed first: the exchange is finished on every return
    // before measuring_ drops back to false.
    const auto finished = qScopeGuard([this] { exchange_.Finish(); });
    runBuffer_ = -1;
    badReply_.clear();
    failureTold_ = false;
    writesOut_.clear();
    // LineLostInRun compares against this count, so any loss during the run shows as a changed
    // count.
    lossesAtRun_ = mdlGeneral->LineLosses();
    bufferFull_ = false;
    statusFailed_ = false;
    nfstRead_ = false;
    missedFrequencies_.clear();
    if (!PassesRunChecks()) {
        RunFlag = 0;
        return;
    }
    PrepareRun(n);
    RunExit exit = OpenRun();
    // Nothing of the driver has been changed before this point.
    const bool driving = exit == RunExit::Go;
    // Each stage runs only while the previous one returned Go.
    if (exit == RunExit::Go) exit = StartDriver(n);
    if (exit == RunExit::Go) exit = SweepPoints(n);
    // After a lost line no stop commands are sent; the controls just come back.
    if (LineLostInRun()) return ReturnToIdle(n);
    // When the program ends, the driver is still stopped on the way out.
    if (ui::QuitRequested()) exit = RunExit::End;
    // End means a normal or requested stop. It runs the stop commands, reads the internal values
    // and keeps the buffer.
    if (exit == RunExit::End) return EndSequence(n);
    // Error and ErrorQuiet stop the driver only when OpenRun had succeeded. ErrorQuiet suppresses
    // the general communication warning, because its own message was shown already.
    if (driving) StopDriverAfterFailure();
    if (LineLostInRun()) return ReturnToIdle(n);
    ErrorPath(n, exit == RunExit::Error);
}

bool TfrmFRA::PassesRunChecks() {
    FromFreq = fra::BoxValue(edFreqFrom);
    ToFreq = fra::BoxValue(edFreqTo);
    StepFreq = fra::BoxValue(edFreqStep);
    Amplitude = fra::BoxValue(edSGA);
    Kiktm = fra::BoxValue(edKIKTM);
    // The message names the box to mend: the first of them whose value is out of its range.
    const auto wrongSetting = [](const QWidget* box) {
        ui::ShowWarning(
            QString("詳細設定で設定された項目に誤りがあります。\n「%1」を確認してください。")
                .arg(ui::PlaceOf(box)),
            "確認");
        return false;
    };
    // The order of the checks decides which box the message names.
    if (FromFreq < 1) return wrongSetting(edFreqFrom);
    if (ToFreq < 1 || ToFreq < FromFreq) return wrongSetting(edFreqTo);
    if (StepFreq < 1) return wrongSetting(edFreqStep);
    if (Amplitude < 1) return wrongSetting(edSGA);
    if (Kiktm < 1) return wrongSetting(edKIKTM);
    // A failed send has been told already.
    const auto noDriver = [this] {
        if (!failureTold_) mdlGeneral->ReportNoDriver(lossesAtRun_, "警告");
        return false;
    };
    QByteArray reply;
    if (SendAndWait("#40", &reply) == -1) return noDriver();
    const int v = Number(reply).value_or(0);
    // Takes the ten-thousands digit of the reply, keeping its low two bits. v=123456 gives
    // 23456/10000 = 2, which is accepted. A reply that is not a number counts as 0 and is refused.
    const int kind = ((v % 100000) / 10000) & 3;
    if (kind < 1 || kind > 3) {
        ui::ShowWarning("御使用のドライバではこの機能を利用できません。", "警告");
        return false;
    }
    if (SendAndWait("SVKHZ", &reply) != 1) return noDriver();
    const std::optional<int> controlKhz = Number(reply);
    if (!controlKhz) {
        BadReply("SVKHZ", reply);
        ui::ShowWarning(badReply_, "警告");
        return false;
    }
    SvkhzText = QString::fromLatin1(reply);
    // The limit from the control frequency can lower the requested end, and the box shows the
    // value actually used.
    const int limit = fra::SweepLimit(*controlKhz);
    if (limit < ToFreq) ToFreq = limit;
    edFreqTo->setText(QString::number(ToFreq));
    // A start above the cut end would drive the generator beyond half the control frequency.
    if (ToFreq < FromFreq) return wrongSetting(edFreqFrom);
    return true;
}

// Fills the buffer's boxes and locks the controls. It also gives the buffer a fresh zeroed array
// of kMaxPoints and sets the four column names. SetupLogging sends these names as LOG1..LOG4.
// runBuffer_ lets LineLost restore the controls.
void TfrmFRA::PrepareRun(int n) {
    ShowBufferEdits(n,
                    {QString::number(FromFreq), QString::number(ToFreq), QString::number(StepFreq),
                     "", QString::number(FromFreq), QString::number(ToFreq)});
    btAnalyze->setText("解析停止");
    btAnalyze2->setText("解析停止");
    pnAnalyze->setText("");
    EnableControls(false);
    runBuffer_ = n;
    TFraBuffer& buffer = Buffers[n];
    buffer.Points.reset(new TFraPoint[fra::kMaxPoints]());
    buffer.Count = 0;
    buffer.ColumnNames = {"SGF", "SGA", cbComplex->Checked() ? "RMAX" : "AMAX",
                          cbComplex->Checked() ? "JMAX" : "ADEG"};
    DrawActivePage();
}

TfrmFRA::RunExit TfrmFRA::OpenRun() {
    QByteArray answer;
    if (SendAndWait("VERST", &answer) == -1) return RunExit::Error;
    // The warning is shown here, so ErrorQuiet keeps RunAnalysis from adding another.
    if (answer == "E-S") {
        ui::ShowWarning("ご使用のドライバではこの機能を利用できません。", "確認");
        return RunExit::ErrorQuiet;
    }
    // With no selection (-1) the first setting is used.
    ModeIndex = std::max(0, cbFRASET->ItemIndex());
    if (SendAndWait("&LAORG", &answer) == -1) return RunExit::Error;
    LogAreaAddress = ui::cp932::Decode(answer); // goes back out byte for byte
    // The default that StopCommands writes back unless PrepareNotchTest reads the real value.
    SavedNfst = "0";
    EndFreq = ToFreq;
    return RunExit::Go;
}

// Maps a failed send to Error, a stop request to End and anything else to Go.
TfrmFRA::RunExit TfrmFRA::SendInRun(const char* command) {
    if (SendAndWait(command, nullptr) == -1) return RunExit::Error;
    return RunFlag == 0 ? RunExit::End : RunExit::Go;
}

// A failed status read that left a bad reply is an error. Any other failure ends the run normally,
// and statusFailed_ lets ReportRunGaps explain an empty buffer. A stop seen inside
// ShowDriverStatus returns Go, and the next step notices it.
TfrmFRA::RunExit TfrmFRA::AfterStatus(int result) {
    if (result != -1) return RunExit::Go;
    if (!badReply_.isEmpty()) return RunExit::Error;
    statusFailed_ = true;
    return RunExit::End;
}

// The driver status is shown between each stage of the start-up. The last steps start logging and
// the generator, then wait for settling before the first point.
TfrmFRA::RunExit TfrmFRA::StartDriver(int n) {
    if (const RunExit exit = AfterStatus(ShowDriverStatus()); exit != RunExit::Go) return exit;
    if (StartSignalGenerator() == -1) return RunExit::Error;
    if (const RunExit exit = AfterStatus(ShowDriverStatus()); exit != RunExit::Go) return exit;
    if (SetupLogging(n) == -1) return RunExit::Error;
    if (const RunExit exit = AfterStatus(ShowDriverStatus()); exit != RunExit::Go) return exit;
    if (StartServo() == -1 || PrepareNotchTest() == -1 || SetVirtualMode() == -1)
        return RunExit::Error;
    if (const RunExit exit = AfterStatus(ShowDriverStatus()); exit != RunExit::Go) return exit;
    for (const char* command : {"/L", "SINON"})
        if (const RunExit exit = SendInRun(command); exit != RunExit::Go) return exit;
    // Integer division: 10 Hz gives 300 and 5000 Hz gives 0. PassesRunChecks keeps CurrentFreq at
    // 1 or more.
    SettleMs = 3000 / CurrentFreq;
    if (const RunExit exit = SendInRun("TCLR"); exit != RunExit::Go) return exit;
    // TIME is polled after TCLR until its value passes SettleMs. Pending messages are processed
    // meanwhile so a stop click can arrive.
    for (int time = 0; time <= SettleMs;) {
        ui::ProcessPendingMessages();
        if (QueryNumber("TIME", time) == -1) return RunExit::Error;
        if (RunFlag == 0) return RunExit::End;
    }
    for (const char* command : {"L", "TCLR"})
        if (const RunExit exit = SendInRun(command); exit != RunExit::Go) return exit;
    return RunExit::Go;
}

// The first point waits SettleMs with status checks. Each later point steps the frequency,
// restarts logging, waits until TIME reaches 2 and reads.
TfrmFRA::RunExit TfrmFRA::SweepPoints(int n) {
    for (int time = 0; time <= SettleMs;) {
        if (const RunExit exit = AfterStatus(ShowDriverStatus()); exit != RunExit::Go) return exit;
        ui::ProcessPendingMessages();
        if (QueryNumber("TIME", time) == -1) return RunExit::Error;
        if (RunFlag == 0) break; // a stop still reads the point under measurement
    }
    if (ReadPoint(n) == -1) return RunExit::Error;
    while (RunFlag == 1) {
        // From 10 to 100 in steps of 30 measures 10, 40, 70 and 100. In steps of 40 it stops at
        // 90, since 100-90 < 40.
        if (CurrentFreq == EndFreq || StepFreq > EndFreq - CurrentFreq)
            RunFlag = 0; // the next step would pass the end
        if (RunFlag == 0) return RunExit::End;
        // Checked before stepping, so no frequency is started that could not be stored.
        if (Buffers[n].Count >= fra::kMaxPoints) {
            RunFlag = 0;
            bufferFull_ = true;
            return RunExit::End;
        }
        if (StepFrequency() == -1) return RunExit::Error;
        // StepFrequency may have ended on a stop, so RunFlag is checked again and a stop skips L.
        if (RunFlag == 1 && SendAndWait("L", nullptr) == -1) return RunExit::Error;
        if (RunFlag == 0) return RunExit::End;
        if (const RunExit exit = SendInRun("TCLR"); exit != RunExit::Go) return exit;
        for (int time = 0; time < 2;) {
            ui::ProcessPendingMessages();
            if (QueryNumber("TIME", time) == -1) return RunExit::Error;
            if (RunFlag == 0) break;
        }
        if (ReadPoint(n) == -1) return RunExit::Error;
    }
    // The loop also ends when ReadPoint cleared RunFlag, after a full buffer or invalid data.
    return RunExit::End;
}

void TfrmFRA::GiveControlsBack(int n) {
    btAnalyze->setText("解析開始");
    btAnalyze2->setText("解析開始");
    EnableControls(true);
    const TFraBuffer& buffer = Buffers[n];
    // An empty buffer clears its boxes. Otherwise the "to" box shows the last frequency measured,
    // which is lower when the run stopped early.
    if (buffer.Count < 1)
        ShowBufferEdits(n, {});
    else
        edFreqToBuf[n]->setText(QString::number(buffer.Points[buffer.Count - 1].Freq));
}

// The setting with ModeId 10 also turns NFTOF and can restore NFST. VERST=0 always comes last.
QStringList TfrmFRA::StopCommands(bool nfst) const {
    QStringList commands = {"/L", "S", "SINOF"};
    if (Settings[ModeIndex].ModeId == 10) commands << "NFTOF";
    if (Settings[ModeIndex].ModeId == 10 && nfst) commands << "NFST=" + SavedNfst;
    commands << "VERST=0";
    return commands;
}

// The first failed stop command aborts the sequence. A lost line returns to idle, and any other
// failure takes the error path.
void TfrmFRA::EndSequence(int n) {
    ui::ProcessPendingMessages();
    RunFlag = 0;
    for (const QString& command : StopCommands(true))
        if (SendAndWait(command, nullptr) == -1)
            return LineLostInRun() ? ReturnToIdle(n) : ErrorPath(n, true);
    pnAnalyze->setText("内部変数取得");
    // The return value is not used. The line-loss and bad-reply checks that follow judge the
    // outcome.
    ReadInternalVariables();
    if (LineLostInRun()) return ReturnToIdle(n);
    // The reads hear what the driver made of the stop commands.
    if (!badReply_.isEmpty()) return ErrorPath(n, true);
    pnAnalyze->setText(" ");
    GiveControlsBack(n);
    if (bufferFull_)
        ui::ShowMessage(
            QString("バッファが一杯(%1点)になったため、解析を終了しました。").arg(fra::kMaxPoints),
            "確認", ui::MsgIcon::Information, ui::MsgButtons::Ok);
    ReportRunGaps(n);
}

void TfrmFRA::ReportRunGaps(int n) {
    // With no points the status failure is the only thing reported. 13 missed frequencies name the
    // first 10 and count 3 more.
    if (statusFailed_ && Buffers[n].Count == 0) {
        ui::ShowMessage("ドライバの状態を読み取れなかったため、測定せずに解析を終了しました。",
                        "確認", ui::MsgIcon::Information, ui::MsgButtons::Ok);
        return;
    }
    if (missedFrequencies_.isEmpty()) return;
    constexpr int kNamed = 10; // a longer list is cut, with the count of the rest
    QStringList named;
    for (int k = 0; k < std::min<int>(kNamed, missedFrequencies_.size()); ++k)
        named << QString::number(missedFrequencies_[k]);
    QString list = named.join(", ") + "[Hz]";
    if (missedFrequencies_.size() > kNamed)
        list += QString(" ほか%1点").arg(missedFrequencies_.size() - kNamed);
    ui::ShowMessage("ドライバから応答がなかったため、次の周波数は測定できませんでした。\n" + list,
                    "確認", ui::MsgIcon::Information, ui::MsgButtons::Ok);
}

// The failure has been kept for its message; what the driver makes of these commands adds
// nothing to it. A value of the notch filter that was never read is not written.
void TfrmFRA::StopDriverAfterFailure() {
    RunFlag = 0;
    for (const QString& command : StopCommands(nfstRead_))
        if (SendAndWait(command, nullptr) == -1) return;
    // Waits for the written commands only when every stop command was sent.
    WaitForRunCommands();
}

void TfrmFRA::ErrorPath(int n, bool communicationFailed) {
    RunFlag = 0;
    // A failed run keeps no points. The message is the kept bad reply first, else the general
    // warning unless the failure was told already.
    Buffers[n].Count = 0;
    if (!badReply_.isEmpty())
        ui::ShowWarning(badReply_, "Error");
    else if (communicationFailed && !failureTold_)
        ui::ShowWarning("通信エラーが発生しました。", "Error");
    btAnalyze->setText("解析開始");
    btAnalyze2->setText("解析開始");
    pnAnalyze->setText(" 解析中止");
    ShowBufferEdits(n, {});
    EnableControls(true);
}

bool TfrmFRA::LineLostInRun() const {
    return mdlGeneral->LineLosses() != lossesAtRun_;
}

void TfrmFRA::ReturnToIdle(int n) {
    RunFlag = 0;
    pnAnalyze->setText(" 解析中止");
    GiveControlsBack(n);
    DrawActivePage();
}

// Outside a run nothing happens. runBuffer_ is -1 until PrepareRun, so a loss during the checks
// only clears RunFlag.
void TfrmFRA::LineLost() {
    if (!measuring_) return;
    RunFlag = 0;
    // The controls come back at once; the run, which ends at its next exchange, does it again.
    if (runBuffer_ >= 0) ReturnToIdle(runBuffer_);
}

// The generator is switched off while its frequency is set, and turned on at amplitude 0.
// StartServo sets the real amplitude after the servo is settled.
int TfrmFRA::StartSignalGenerator() {
    StepCommands step(*this);
    if (!step.Send("SGMD=0")) return step.Result();
    CurrentFreq = FromFreq;
    if (!step.Send("SGF=" + QString::number(CurrentFreq))) return step.Result();
    pnAnalyze->setText(" 解析中:" + QString::number(CurrentFreq) + "[Hz]");
    if (!step.Send("SGA=0") || !step.Send("SGMD=1")) return step.Result();
    step.Send("FRAMD=" + QString::number(Settings[ModeIndex].ModeId));
    return step.Result();
}

int TfrmFRA::SetupLogging(int n) {
    StepCommands step(*this);
    if (!step.Send("LTIME=1") || !step.Send("LLINE=1")) return step.Result();
    for (int k = 0; k < 4; ++k)
        if (!step.Send("LOG" + QString::number(k + 1) + "=" + Buffers[n].ColumnNames[k]))
            return step.Result();
    if (!step.Send("LC")) return step.Result();
    int mode = 0;
    // Loops until LOGMD reads 1. A stop or a failed query leaves through step.QueryNumber
    // returning false.
    do {
        ui::ProcessPendingMessages();
        if (!step.QueryNumber("LOGMD", mode)) return step.Result();
    } while (mode != 1);
    return step.Result();
}

int TfrmFRA::StartServo() {
    const TFraSetting& setting = Settings[ModeIndex];
    StepCommands step(*this);
    if (!step.Send(setting.ModeCommand) || !step.Send("MASK") || !step.Send("SVON"))
        return step.Result();
    int servoOn = 0;
    do {
        ui::ProcessPendingMessages();
        if (!step.QueryNumber("SVONS", servoOn)) return step.Result();
    } while (servoOn != 1);
    if (!step.Send("TCLR")) return step.Result();
    // After SVONS reads 1, TIME must pass 1000 before the optional G, the zero command and the
    // real amplitude.
    for (int time = 0; time <= 1000;) {
        ui::ProcessPendingMessages();
        if (!step.QueryNumber("TIME", time)) return step.Result();
    }
    if (setting.TorqueFlag == 1 && !step.Send("G")) return step.Result();
    if (!step.Send(setting.ZeroCommand) || !step.Send("ADPOF")) return step.Result();
    step.Send("SGA=" + QString::number(Amplitude));
    return step.Result();
}

int TfrmFRA::PrepareNotchTest() {
    // Returns 0 for other settings, which callers comparing with -1 take as success.
    if (Settings[ModeIndex].ModeId != 10) return 0;
    StepCommands step(*this);
    // The value is written back when the run ends, so it must be the number it claims to be.
    int nfst = 0;
    if (!step.Send("SVOF") || !step.QueryNumber("NFST", nfst)) return step.Result();
    SavedNfst = QString::number(nfst);
    // Set only after a successful read, so StopDriverAfterFailure writes back only a value that
    // was read.
    nfstRead_ = true;
    if (!step.Send("NFOF")) return step.Result();
    step.Send("NFTON");
    return step.Result();
}

int TfrmFRA::SetVirtualMode() {
    StepCommands step(*this);
    const bool on = cbVirtual->Checked();
    // Writes 7 when the box is checked and 0 otherwise. KIKTM is sent only in the checked case.
    if (!step.Send("VERST=" + QString::number(on ? 4 + 2 + 1 : 0)) || !on) return step.Result();
    step.Send("KIKTM=" + QString::number(Kiktm));
    return step.Result();
}

int TfrmFRA::StepFrequency() {
    StepCommands step(*this);
    // CurrentFreq advances before the send, so a failure leaves it at the new value.
    CurrentFreq += StepFreq;
    if (!step.Send("SGF=" + QString::number(CurrentFreq))) return step.Result();
    pnAnalyze->setText(" 解析中:" + QString::number(CurrentFreq) + "[Hz]");
    if (cbDecMaxEnable->Checked()) {
        long long decade = 1; // 10 to the integer part of log10(CurrentFreq)
        // At 250 Hz the decade is 100 and the span 900, so a step of 1 becomes 900/450 = 2 from
        // the next step on. At 1000 Hz the decade is 1000 and a step of 1 becomes 20.
        while (decade <= CurrentFreq / 10)
            decade *= 10;
        const long long span = 9 * decade;
        if (span / StepFreq > 450) StepFreq = static_cast<int>(span / 450);
    }
    if (!step.Send("SGA=SGA+0")) return step.Result();
    SettleMs = 3000 / CurrentFreq;
    if (!step.Send("TCLR")) return step.Result();
    for (int time = 0; time <= SettleMs;) {
        ui::ProcessPendingMessages();
        if (!step.QueryNumber("TIME", time)) return step.Result();
    }
    // The step's result is the status query's.
    return ShowDriverStatus();
}

int TfrmFRA::ReadPoint(int n) {
    TFraBuffer& buffer = Buffers[n];
    // A point whose read failed leaves no hole: the next one read takes its place.
    const int slot = buffer.Count;
    if (slot >= fra::kMaxPoints) {
        RunFlag = 0;
        bufferFull_ = true;
        return 0;
    }
    int words[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        // The first word is read from the logging address and the other three with ",". A failure
        // with a bad reply is an error. Any other failure notes the frequency as missed and
        // returns 0, so the sweep goes on.
        if (QueryNumber(k == 0 ? "#%" + LogAreaAddress : ",", words[k]) != 1) {
            if (!badReply_.isEmpty()) return -1;
            // A read that only failed is not counted; the run names the point when it ends.
            missedFrequencies_ << CurrentFreq;
            return 0;
        }
        // A negative first word discards all points and stops the run. Returning 0 lets
        // SweepPoints end through End.
        if (k == 0 && words[0] < 0) {
            buffer.Count = 0;
            RunFlag = 0;
            DrawActivePage();
            ui::ShowWarning("不正なデータを検出しました。\n解析中のデータは破棄されます。",
                            "エラー");
            return 0;
        }
    }
    buffer.Points[slot] = {words[0], words[1], words[2], words[3]};
    buffer.Count = slot + 1;
    // Below 150 Hz every point is drawn. Above it, a point is drawn only when the frequency has
    // moved more than 9 Hz since the last drawing, so a step of 1 draws every 10th point.
    if (CurrentFreq < 150 || CurrentFreq - LastDrawnFreq > 9) {
        DrawActivePage();
        LastDrawnFreq = CurrentFreq;
    }
    return 1;
}
