// The four-channel logging windows against the simulated driver: the set-up controls that send
// at once, the run with its read-back walking the buffer, the live traces, Rolling and STOP, and
// the view controls and printout.
#include "LoggingTestSupport.h"

#include "link/UnitGeneral.h"
#include "logging/UnitLogging_QWB.h"
#include "logging/UnitLogging_QWC.h"
#include "sim/DriverAxis.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace {

// CH1 is drawn red.
const QColor kRed(255, 0, 0);
// CH2 is drawn lime.
const QColor kLime(0, 255, 0);

// Unlike the first-series fixture, each test opens its own series and model through Open.
class FourChannelLoggingTest : public LoggingTest {
protected:
    // Series 1 gets the QWB window and any other series the QWC window. Both are used through the
    // shared TFourChannelLogging base, so the same checks serve both.
    void Open(int series, const QByteArray& model) {
        StartOnSeries(series, model);
        Launch();
        window = series == 1 ? static_cast<TFourChannelLogging*>(frmLogging_QWB)
                             : static_cast<TFourChannelLogging*>(frmLogging_QWC);
        ASSERT_TRUE(window->isVisible());
        TakeSentLines();
    }
    // 60 s allows for a full-width read-back, which takes 3997 requests in the test below.
    void RunOnce() {
        window->btnRun->click();
        ASSERT_TRUE(WaitFor([this] { return window->btnRun->text() == "RUN"; }, 60000));
    }
    const QImage& Picture() { return window->Canvas().Image(); }
    // The driver answers "E-S" from the first read request on.
    // Every read of the buffer is refused.
    void OnFirstRead() { driver->refuse("#%*"); }
    // Stays null until Open runs.
    TFourChannelLogging* window = nullptr;
};

TEST_F(FourChannelLoggingTest, RunSetsUpStartsAndReadsTheBufferBack) {
    Open(2, "QWC50A_C3");
    // Channel 0 (CH1) reads 25000 and every other channel reads -500000.
    Axis().logging().waveform = [](int channel, int) { return channel == 0 ? 25000 : -500000; };
    window->CheckBox2->click(); // CH2 shown: PACT, full scale 1000000
    window->trkT->setValue(1);  // 1 ms: 100 ms across the plot
    // TimeSpan is 100 ms, shown as 100 at the plot's end and 10 per division.
    EXPECT_EQ(window->TimeSpan, 100);
    EXPECT_EQ(window->lblTend->text(), "100");
    EXPECT_EQ(window->Label28->text(), "10");
    window->btnRun->click();
    EXPECT_EQ(window->btnRun->text(), "STOP");
    EXPECT_TRUE(frmMain->edtSend->isReadOnly());
    // The cursor button stays disabled for the length of the run.
    EXPECT_FALSE(frmLogging_QWC->btnCursor->isEnabled());
    ASSERT_TRUE(WaitFor([this] { return window->btnRun->text() == "RUN"; }, 20000));
    const QList<QByteArray> lines = TakeAskedLines();
    // Set-up names the period and four channel variables, then "L" starts the run. Reads follow,
    // asking one value at a time at addresses 2 apart.
    EXPECT_EQ(lines.mid(0, 10),
              (QList<QByteArray>{"LC", "LTIME=1", "LOG1N=TIME", "LOG2N=PACT", "LOG3N=VACT",
                                 "LOG4N=QREF", "L", "#%0010C000", "#%0010C002", "#%0010C004"}));
    // x = 66 + 5 k passes 566 at sample 101, after its CH1 value: 405 requests.
    EXPECT_EQ(lines.size(), 7 + 405);
    // 405 requests are numbers 0 to 404, so the last one is 0010C000 + 404 x 2 = 0010C328.
    EXPECT_EQ(lines.back(), "#%0010C328");
    EXPECT_TRUE(window->DataValid);
    EXPECT_FALSE(frmMain->edtSend->isReadOnly());
    EXPECT_TRUE(frmLogging_QWC->btnCursor->isEnabled());
    // Sample 101's CH1 value was read.
    EXPECT_EQ(window->LogData[0][101], 25000);
    EXPECT_EQ(window->LogData[1][100], -500000);
    // Sample 101's CH2 value is never asked, and its slot reads 0.
    EXPECT_EQ(window->LogData[1][101], 0);
    // CH1 at half its full scale (y 110), CH2 at minus half (y 270).
    for (int x : {70, 300, 560}) {
        EXPECT_EQ(Picture().pixelColor(x, 110), kRed) << x;
        EXPECT_EQ(Picture().pixelColor(x, 270), kLime) << x;
    }
}

TEST_F(FourChannelLoggingTest, EmptyBoxesAreSentEmptyAndNotStored) {
    Open(2, "QWC30");
    // Blanks channels 2 to 4.
    for (ui::ComboBox* box : {window->cmbLogVal2, window->cmbLogVal3, window->cmbLogVal4})
        box->setEditText("");
    // This marker shows whether the read-back writes into CH2's storage.
    window->LogData[1][0] = 77;
    window->trkT->setValue(1);
    RunOnce();
    const QList<QByteArray> lines = WithoutModelQueries(TakeSentLines());
    // Blank names still go out, with nothing after "=".
    EXPECT_EQ(lines.mid(2, 4), (QList<QByteArray>{"LOG1N=TIME", "LOG2N=", "LOG3N=", "LOG4N="}));
    EXPECT_EQ(lines.mid(7, 3), (QList<QByteArray>{"#%0010C000", "#%0010C004", "#%0010C008"}));
    // The marker survives, so the blank channels were neither read nor stored.
    EXPECT_EQ(window->LogData[1][0], 77);
}

TEST_F(FourChannelLoggingTest, SecondSeriesWalksItsFixedBufferInStepsOfFour) {
    Open(1, "QWB20");
    // The value encodes channel and sample: channel 2, sample 7 reads 2007.
    Axis().logging().waveform = [](int channel, int sample) { return channel * 1000 + sample; };
    window->trkT->setValue(1);
    RunOnce();
    const QList<QByteArray> lines = WithoutModelQueries(TakeSentLines());
    EXPECT_EQ(lines.mid(0, 3), (QList<QByteArray>{"LC", "LTIME=1", "LOG1N=TIME"}));
    EXPECT_EQ(lines.mid(7, 3), (QList<QByteArray>{"#%0020C000", "#%0020C004", "#%0020C008"}));
    // Value 2007 landed at channel 2, sample 7.
    EXPECT_EQ(window->LogData[2][7], 2007);
}

TEST_F(FourChannelLoggingTest, RollingClearsAndRepeatsUntilStop) {
    Open(2, "QWC50A_C3");
    // Index 1 is Rolling.
    Choose(window->cmbLogMode, 1);
    window->trkT->setValue(1);
    window->btnRun->click();
    ASSERT_TRUE(WaitFor([this] { return Axis().logging().starts >= 2; }, 20000));
    EXPECT_EQ(window->btnRun->text(), "STOP");
    EXPECT_TRUE(window->SuppressRedraw);
    window->btnRun->click();
    EXPECT_EQ(window->btnRun->text(), "RUN");
    EXPECT_FALSE(frmMain->edtSend->isReadOnly());
    // The time slider is usable again after STOP.
    EXPECT_TRUE(window->trkT->isEnabled());
    const int starts = Axis().logging().starts;
    Pause(400);
    EXPECT_EQ(Axis().logging().starts, starts);
}

TEST_F(FourChannelLoggingTest, RunChecksComeBeforeAnythingIsSent) {
    Open(2, "QWC50A_C3");
    // With every channel blank, RUN has nothing to log.
    for (ui::ComboBox* box : window->ChannelLists())
        box->setEditText("");
    window->btnRun->click();
    EXPECT_TRUE(HasMessage("ﾃﾞｰﾀﾛｷﾞﾝｸﾞする変数名を指定してください。\n"));
    // Clears the mode choice for the second check.
    window->cmbLogMode->SetItemIndex(-1);
    window->btnRun->click();
    EXPECT_TRUE(HasMessage("ﾛｷﾞﾝｸﾞ変数ｴﾘｱでのﾓｰﾄﾞを指定してください。\n"));
    // Neither refusal sent any line.
    EXPECT_TRUE(TakeLinesAfterPause().isEmpty());
    EXPECT_EQ(window->btnRun->text(), "RUN");
}

TEST_F(FourChannelLoggingTest, AVariableNameThatCannotBeSentIsRefused) {
    Open(2, "QWC50A_C3");
    // Typing "a€" into an empty box. Each keystroke sends the name so far, so "A" goes out and the
    // refused "€" adds nothing.
    QLineEdit* box = window->cmbLogVal1->lineEdit();
    box->clear();
    Type(box, "a€");
    EXPECT_EQ(window->cmbLogVal1->currentText(), "A€");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "CH1の変数名 に送信できない文字「€」があります。\n入力内容を確認してください。");
    EXPECT_EQ(messages[0].caption, "入力エラー");
    EXPECT_EQ(TakeLinesAfterPause(), QList<QByteArray>{"LOG1N=A"});

    window->btnRun->click(); // nothing of the run goes out either
    // The run raises a second input error instead of starting.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back().caption, "入力エラー");
    EXPECT_EQ(window->btnRun->text(), "RUN");
    EXPECT_TRUE(TakeLinesAfterPause().isEmpty());
}

TEST_F(FourChannelLoggingTest, PeriodChoicesAreSentAtOnce) {
    Open(2, "QWC50A_C3");
    // The period goes out at once. 5 ms gives 5000 ms across the plot and 500 per division.
    Choose(window->cmbLogTime, 6); // "5"
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"LTIME=5", "VER"}));
    EXPECT_EQ(window->TimeSpan, 5000);
    EXPECT_EQ(window->Label28->text(), "500");
    Choose(window->cmbLogTime, 0); // one control cycle at 8 kHz
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"LTIME=0", "VER"}));
    // 0.125 ms x 1000 = 125 at the plot's end, and 12.5 per division.
    EXPECT_EQ(window->lblTend->text(), "125");
    EXPECT_EQ(window->Label28->text(), "12.5");
    Choose(window->cmbLogTime, 1); // "0.25" with a logging version
    // The fractional period goes out as "LTIME=-4". TimeSpan is 0.25 x 1000 = 250.
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"LTIME=-4", "VER"}));
    EXPECT_EQ(window->TimeSpan, 250);
}

TEST_F(FourChannelLoggingTest, ActivationSelectsTheControlCycleForPeriodZero) {
    // Period 0 with a 16 kHz control cycle.
    SetSetting("LTIME", "0");
    SetSetting("SVKHZ", "16");
    Open(2, "QWC50A_C3");
    // Calls the activation handler directly. Entry 0 shows one control cycle, 0.0625 ms, giving
    // 62.5 at the end and 6.25 per division.
    frmLogging_QWC->FormActivate();
    EXPECT_EQ(window->cmbLogTime->ItemIndex(), 0);
    EXPECT_EQ(window->cmbLogTime->currentText(), "0.0625");
    EXPECT_EQ(window->lblTend->text(), "62.5");
    EXPECT_EQ(window->Label28->text(), "6.25");
    EXPECT_EQ(window->windowTitle(), "*軸のデータロギング");
}

TEST_F(FourChannelLoggingTest, Qwb10TakesItsPeriodAtAnAddress) {
    Open(1, "QWB10");
    // On QWB10 the period is written to an address instead of sent as LTIME.
    Choose(window->cmbLogTime, 10);
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"#$0020041A=20", "VER"}));
}

TEST_F(FourChannelLoggingTest, VariableChoicesAreSentAndScaled) {
    Open(2, "QWC30");
    window->CheckBox3->click();
    Choose(window->cmbLogVal3, 30); // IACTQ: not on this model
    EXPECT_TRUE(HasMessage("このﾄﾞﾗｲﾊﾞでこのﾛｷﾞﾝｸﾞ変数名は設定できません。\n"));
    EXPECT_EQ(window->cmbLogVal3->currentText(), "TIME");
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"LOG3N=TIME", "VER"}));
    // Item 12 exists on this model, so it is sent and its unit label changes to "%/div".
    Choose(window->cmbLogVal3, 12); // QREFR is
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"LOG3N=QREFR", "VER"}));
    EXPECT_EQ(window->UnitLabels[2]->text(), "%/div");
    // Item 33 is the custom entry and sends nothing until a name is given.
    Choose(window->cmbLogVal3, 33); // the custom item sends nothing
    EXPECT_TRUE(TakeLinesAfterPause().isEmpty());
    window->cmbLogVal1->lineEdit()->clear();
    // Each keystroke sends the whole name so far, followed by "VER".
    QTest::keyClicks(window->cmbLogVal1->lineEdit(), "ab");
    EXPECT_EQ(TakeLines(4), (QList<QByteArray>{"LOG1N=A", "VER", "LOG1N=AB", "VER"}));
    // A typed name that is not in the list shows no selection.
    EXPECT_EQ(window->cmbLogVal1->ItemIndex(), -1);
    // Enter on a custom name sends it.
    Choose(window->cmbLogVal4, 33);
    window->cmbLogVal4->setEditText("MYVAR");
    QTest::keyClick(window->cmbLogVal4->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"LOG4N=MYVAR", "VER"}));
    // Enter on an empty name is refused with a message.
    window->cmbLogVal4->setEditText("");
    QTest::keyClick(window->cmbLogVal4->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(HasMessage("CH4のﾛｷﾞﾝｸﾞ変数名の設定が不正です。\n"));
}

TEST_F(FourChannelLoggingTest, ViewControlsRedrawTheStoredTraces) {
    Open(2, "QWC50A_C3");
    // Samples 0 to 49 read 25000 and all later samples read 0.
    Axis().logging().waveform = [](int, int sample) { return sample < 50 ? 25000 : 0; };
    window->trkT->setValue(1);
    RunOnce();
    EXPECT_EQ(Picture().pixelColor(200, 110), kRed); // samples 0..49 at half scale
    window->trkTOffset->setValue(1);                 // from sample 100: all zero
    EXPECT_EQ(window->FirstSample, 100);
    ASSERT_TRUE(WaitFor([this] { return Picture().pixelColor(200, 110) != kRed; }));
    // Row 190 is CH1's zero line, 80 rows below the half-scale row 110.
    EXPECT_EQ(Picture().pixelColor(200, 190), kRed);
    window->trkTOffset->setValue(0);
    window->UpDownLogData->Click(logging::UpDown::Button::Next);
    window->UpDownLogData->Click(logging::UpDown::Button::Next);
    // Two Next clicks shift CH1 up by 6 pixels.
    EXPECT_EQ(window->OffsetPixels[0], -6);
    // CH1's label follows its shifted zero line, 5 pixels above it: 190 - 6 - 5.
    EXPECT_EQ(window->lblch[0]->y(), 190 - 6 - 5);
    // 110 - 6 = 104.
    ASSERT_TRUE(WaitFor([this] { return Picture().pixelColor(200, 104) == kRed; }));
    // Unticking CH1 hides its label and clears its trace from row 104.
    window->CheckBox1->click(); // hidden: not drawn
    EXPECT_FALSE(window->lblch[0]->isVisible());
    ASSERT_TRUE(WaitFor([this] { return !HasColourInRow(Picture(), 104, 66, 566, kRed); }));
    window->CheckBox1->click();
    window->trkY->setValue(5); // CH1 full scale 5 x 10^5 x 5: 25000 is 8 pixels up
    EXPECT_EQ(window->FullScale[0], 500000);
    // 190 - 6 - 8 = 176: the -6 offset is kept through the rescale.
    ASSERT_TRUE(WaitFor([this] { return Picture().pixelColor(200, 176) == kRed; }));
    // Switches the vertical controls to CH2, whose scale position is 4.
    window->Ch2_Vertical->click();
    EXPECT_EQ(window->trkY->Position(), 4);
    // The scale multiplier changes only for the channel the vertical controls are on.
    Choose(window->Vertical_Scale, 2);
    EXPECT_EQ(window->ScaleMultiplier[1], 2);
    EXPECT_EQ(window->ScaleMultiplier[0], 0);
}

TEST_F(FourChannelLoggingTest, SecondSeriesLongestPeriodSpansTheWholeBuffer) {
    Open(1, "QWB20");
    // Index 19 sends 20000, and TimeSpan is 20000 x 1000.
    Choose(window->cmbLogTime, 19);
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"LTIME=20000", "VER"}));
    EXPECT_EQ(window->TimeSpan, 20000000);
    EXPECT_EQ(window->Label28->text(), "2000000");
    // Fills CH1 with 25000 directly and marks the data valid, so a redraw shows a full buffer
    // without any run.
    for (auto& sample : window->LogData[0])
        sample = 25000;
    window->DataValid = true;
    window->Screen->Invalidate();
    EXPECT_EQ(Picture().pixelColor(66, 110), kRed);
    EXPECT_EQ(Picture().pixelColor(564, 110), kRed); // sample 999 at x 565, its end point
    // The trace stops at the plot's right edge: nothing red past x 566.
    EXPECT_FALSE(HasColourInRow(Picture(), 110, 566, 620, kRed));
}

TEST_F(FourChannelLoggingTest, BufferAddressThatIsNotHexadecimalIsReported) {
    // The launch reads "&LOGP" and gets a non-hex answer back.
    SetSetting("&LOGP", "E-S");
    Open(2, "QWC50A_C3");
    window->trkT->setValue(1);
    // The address is checked before anything is sent, so RUN is refused.
    window->btnRun->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "ﾛｸﾞﾊﾞｯﾌｧのｱﾄﾞﾚｽ \"E-S\" は16進数ではありません。");
    EXPECT_TRUE(TakeLinesAfterPause().isEmpty());
    EXPECT_EQ(window->btnRun->text(), "RUN");
    EXPECT_FALSE(frmMain->edtSend->isReadOnly());

    // An address that goes bad while the driver records ("0x" is no part of an address): the
    // read-back is not started and the window returns to idle.
    frmMain->LogpText = "0010C000";
    // Valid when RUN is clicked. It is made invalid while the driver records, and the 10 s wait
    // lets the recording end and the check run.
    window->btnRun->click();
    ASSERT_EQ(window->btnRun->text(), "STOP");
    frmMain->LogpText = "0x10C000";
    ASSERT_TRUE(WaitFor([this] { return messages.size() == 2; }, 10000));
    EXPECT_EQ(messages[1].text, "ﾛｸﾞﾊﾞｯﾌｧのｱﾄﾞﾚｽ \"0x10C000\" は16進数ではありません。");
    EXPECT_EQ(window->btnRun->text(), "RUN");
    EXPECT_FALSE(frmMain->edtSend->isReadOnly());
    EXPECT_TRUE(window->trkT->isEnabled());
    // No "#%" read request went out.
    EXPECT_FALSE(TakeLinesAfterPause().join(' ').contains("#%"));
}

TEST_F(FourChannelLoggingTest, FullReadBackLeavesTheLastSampleOfChannelsTwoToFourAsItWas) {
    Open(2, "QWC50A_C3");
    // Switches to period index 2, where the read-back runs to the last sample.
    Choose(window->cmbLogTime, 2); // "1" ms: 1000 ms across the plot at full width
    // Discards the period write and its "VER".
    TakeLines(2);
    // Marks the last sample of CH2 to CH4 to see whether it is overwritten.
    for (int c = 1; c < 4; ++c)
        window->LogData[c][999] = -77;
    RunOnce();
    const QList<QByteArray> lines = TakeAskedLines();
    // 999 samples of four values plus CH1 of sample 999 give 3996 + 1 = 3997 requests.
    EXPECT_EQ(lines.size(), 7 + 3997);
    EXPECT_EQ(lines.back(), "#%0010DF38"); // value 3997 at 0010C000 + 3996 x 2
    for (int k : {0, 1, 500, 998, 999})
        EXPECT_EQ(window->LogData[0][k], sim::DriverAxis::defaultLoggedSample(0, k)) << k;
    // Sample 998 is read for every channel. Sample 999 keeps its marker for CH2 to CH4.
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(window->LogData[c][998], sim::DriverAxis::defaultLoggedSample(c, 998)) << c;
        EXPECT_EQ(window->LogData[c][999], -77) << c;
    }
}

TEST_F(FourChannelLoggingTest, NotSupportedReadRepliesAreStoredAsZero) {
    Open(2, "QWC50A_C3");
    // A value that a zero reply must replace.
    window->LogData[0][5] = 123;
    window->trkT->setValue(1);
    OnFirstRead();
    RunOnce();
    // Every refused read is stored as 0, the data still counts as valid and no message appears.
    EXPECT_EQ(window->LogData[0][5], 0);
    EXPECT_EQ(window->LogData[0][100], 0);
    EXPECT_TRUE(window->DataValid);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FourChannelLoggingTest, StartLineBlanksByBaudRate) {
    // At 38400 baud the start "L" carries 13 leading blanks, where 9600 gives two.
    WriteSetting("Comm", "Baudrate", 38400);
    Open(1, "QWB20");
    window->btnRun->click();
    window->btnRun->click();
    // "LC" after "VER" comes from the STOP click.
    const QByteArray start = "\r" + QByteArray(13, ' ') + "L\rVER\rLC\r";
    WaitFor([&] { return driver->receivedBytes().contains(start); });
    EXPECT_TRUE(driver->receivedBytes().contains(start)) << driver->receivedBytes().constData();
}

TEST_F(FourChannelLoggingTest, PeriodZeroReadsOneValueAndDrawsNothingOutside) {
    SetSetting("LTIME", "0");
    SetSetting("SVKHZ", "3"); // no control cycle for 3 kHz: entry 0 keeps "0"
    Open(2, "QWC50A_C3");
    // Activation selects entry 0 after the launch, so the test waits for it.
    ASSERT_TRUE(WaitFor([this] { return window->cmbLogTime->ItemIndex() == 0; }, 10000));
    EXPECT_EQ(window->cmbLogTime->currentText(), "0");
    // Period 0 gives a span of 0 ms.
    EXPECT_EQ(window->TimeSpan, 0);
    RunOnce();
    const QList<QByteArray> lines = TakeAskedLines();
    EXPECT_EQ(lines.mid(1, 1), QList<QByteArray>{"LTIME=0"});
    // With period 0 the read-back asks for the first value only.
    EXPECT_EQ(lines.back(), "#%0010C000");
    EXPECT_TRUE(window->DataValid);
    window->Screen->Invalidate();
    // Nothing red is drawn right of the plot area in CH1's zero row.
    EXPECT_FALSE(HasColourInRow(Picture(), 190, 567, 799, kRed));
}

TEST_F(FourChannelLoggingTest, PrintsTheWindowToPdf) {
    Open(1, "QWB20");
    const QString pdf = configDir.filePath("log4.pdf");
    // Same PDF responder as the first-series print test.
    ui::SetPrintDialogResponder([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    window->btnPrint->click();
    ui::SetPrintDialogResponder({});
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(window->cmbLogVal3->isVisible());
    EXPECT_FALSE(window->DummyEdits[2]->isVisible());
    EXPECT_TRUE(messages.empty());
}

} // namespace
