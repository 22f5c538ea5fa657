// The measurement run against the simulated driver: the command order, the points that land in
// the buffer, stops, refusals and failures.
#include "FraFixture.h"

#include "link/UnitGeneral.h"
#include "ui/Widgets.h"

#include <QTimer>

// The sweep from 50 to 150 Hz in 10 Hz steps gives (150 − 50) / 10 + 1 = 11 points, each stored
// with its frequency, the injected amplitude and the measured response.
TEST_F(FraTest, SweepFillsTheBufferWithThePlantsResponse) {
    OpenWindow();
    RunSweep(50, 150, 10);
    const TFraBuffer& buffer = frmFRA->Buffers[0];
    ASSERT_EQ(buffer.Count, 11);
    for (int i = 0; i < buffer.Count; ++i) {
        const TFraPoint& p = buffer.Points[i];
        EXPECT_EQ(p.Freq, 50 + 10 * i);
        EXPECT_EQ(p.InjectedAmp, 1024);
        // The expected output is the injected amplitude 1024 times the plant's complex response at
        // that frequency, and Value3 and Value4 must match its real and imaginary parts within
        // 0.5.
        const std::complex<double> y = 1024.0 * Plant().response(p.Freq);
        EXPECT_NEAR(p.Value3, y.real(), 0.5);
        EXPECT_NEAR(p.Value4, y.imag(), 0.5);
    }
    EXPECT_EQ(buffer.ColumnNames[2], "RMAX");
    EXPECT_EQ(frmFRA->RunFlag, 0);
    EXPECT_EQ(frmFRA->btAnalyze->text(), "解析開始");
    EXPECT_EQ(frmFRA->edFreqToBuf[0]->text(), "150");
    EXPECT_EQ(frmFRA->sgParams1->Cell(1, 0), QString::number(driver->parameter('X', 3)));
    EXPECT_EQ(frmFRA->sgParams3->Cell(1, 6), "100");
}

// With decade stepping on, 95 to 100 goes in 1 Hz steps (indices 0 to 5) and from 100 Hz on in 2
// Hz steps, 102 to 110 (five more), so 11 points.
TEST_F(FraTest, StepGrowsAboveEachDecade) {
    OpenWindow();
    RunSweep(95, 110, 1);
    const TFraBuffer& buffer = frmFRA->Buffers[0];
    ASSERT_EQ(buffer.Count, 11);
    EXPECT_EQ(buffer.Points[4].Freq, 99);
    EXPECT_EQ(buffer.Points[5].Freq, 100);
    EXPECT_EQ(buffer.Points[6].Freq, 102); // 2 Hz steps from 100 Hz on
    EXPECT_EQ(buffer.Points[10].Freq, 110);
    // With decade stepping off the step stays 1 Hz throughout, so 95 to 110 gives 16 points,
    // written into buffer 1.
    frmFRA->cbDecMaxEnable->SetChecked(false);
    RunSweep(95, 110, 1, 1);
    EXPECT_EQ(frmFRA->Buffers[1].Count, 16);
}

TEST_F(FraTest, TheEndIsCutToHalfTheControlFrequency) {
    // With the control frequency set to "16", the test expects the sweep's end to be cut to 8000.
    driver->axis('X').setControlFrequency("16");
    const int limit = 8000;
    OpenWindow();
    frmFRA->cbDecMaxEnable->SetChecked(false);
    // Draining the lines sent while the window opened leaves only the sweep's own commands for the
    // SGF= check below.
    TakeSentLines();
    // 7980 to 9000 in 10 Hz steps, cut at 8000, leaves 7980, 7990 and 8000, which is three points,
    // and the end field is rewritten to 8000.
    RunSweep(limit - 20, limit + 1000, 10);
    EXPECT_EQ(frmFRA->edFreqTo->text(), QString::number(limit));
    const TFraBuffer& buffer = frmFRA->Buffers[0];
    ASSERT_EQ(buffer.Count, 3);
    EXPECT_EQ(buffer.Points[2].Freq, limit);
    for (const QByteArray& line : TakeSentLines()) {
        if (line.startsWith("SGF=")) {
            EXPECT_LE(line.mid(4).toInt(), limit);
        }
    }
    // A start above the cut end is refused before the generator is started.
    RunSweep(limit + 10, limit + 1000, 10, 1);
    EXPECT_EQ(messages.back().text,
              "詳細設定で設定された項目に誤りがあります。\n「開始周波数[Hz]」を確認してください。");
    EXPECT_FALSE(Sent(TakeSentLines(), "SGMD=0"));
}

// The stop button is clicked through a zero-delay timer, so the click comes from the event loop
// after the SGF=30 line is handled rather than inside the driver's signal.
TEST_F(FraTest, StopKeepsThePointsReadSoFar) {
    OpenWindow();
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, frmFRA,
                     [](const QByteArray& line) {
                         if (line == "SGF=30")
                             QTimer::singleShot(0, [] { frmFRA->btAnalyze2->click(); });
                     });
    RunSweep(10, 100, 5);
    const TFraBuffer& buffer = frmFRA->Buffers[0];
    // 10 to 100 in 5 Hz steps is stopped at 30 Hz: 10 to 25 are four points, and the 30 Hz point
    // may or may not be stored before the stop is seen, hence four or five.
    EXPECT_GE(buffer.Count, 4);
    EXPECT_LE(buffer.Count, 5);
    EXPECT_EQ(frmFRA->edFreqToBuf[0]->text(),
              QString::number(buffer.Points[buffer.Count - 1].Freq));
    EXPECT_EQ(frmFRA->btAnalyze->text(), "解析開始");
    EXPECT_TRUE(frmMain->btnPrm->isEnabled());
}

// The checks run once, at the 20 Hz point of a 10 to 30 Hz sweep while the run is under way, and
// the flag both stops them repeating and proves they ran.
TEST_F(FraTest, DuringARunTheMainWindowsToolsAreLockedAndTheWindowStaysOpen) {
    OpenWindow();
    frmMain->edtSend->setText("typed");
    bool checked = false;
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, frmFRA,
                     [&](const QByteArray& line) {
                         if (line != "SGF=20" || checked) return;
                         checked = true;
                         EXPECT_FALSE(frmMain->btnPrm->isEnabled());
                         EXPECT_FALSE(frmMain->btnSetup->isEnabled());
                         EXPECT_TRUE(frmMain->edtSend->isReadOnly());
                         EXPECT_EQ(frmMain->edtSend->text(), "");
                         EXPECT_FALSE(frmFRA->btOpen->isEnabled());
                         EXPECT_FALSE(frmFRA->gbAnalyzeSetting->isEnabled());
                         EXPECT_FALSE(frmFRA->pcAnalyze->isTabVisible(3));
                         EXPECT_EQ(frmFRA->btAnalyze2->text(), "解析停止");
                         // close() returning false means the window refuses to close during a run,
                         // while the same call succeeds once the run is over.
                         EXPECT_FALSE(frmFRA->close());
                     });
    RunSweep(10, 30, 10);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(frmMain->btnPrm->isEnabled());
    EXPECT_FALSE(frmMain->edtSend->isReadOnly());
    EXPECT_TRUE(frmFRA->pcAnalyze->isTabVisible(3));
    EXPECT_TRUE(frmFRA->close());
}

// The first sweep fills buffer 0 with three points, so a second sweep into it asks before
// overwriting, and answering No must send nothing and keep the three points.
TEST_F(FraTest, RefusalsBeforeAnythingIsSent) {
    OpenWindow();
    RunSweep(10, 30, 10);
    ASSERT_EQ(frmFRA->Buffers[0].Count, 3);
    TakeSentLines();
    answer = ui::MsgResult::No;
    RunSweep(10, 30, 10);
    EXPECT_TRUE(HasMessage("バッファ1の内容が更新されますがよろしいですか？"));
    EXPECT_TRUE(TakeSentLines().isEmpty());
    EXPECT_EQ(frmFRA->Buffers[0].Count, 3);

    // These refusals target buffer 1 and fail the settings check with nothing sent: first a start
    // above the end, then an amplitude that is not a number.
    RunSweep(40, 30, 10, 1);
    EXPECT_TRUE(HasMessage(
        "詳細設定で設定された項目に誤りがあります。\n「終了周波数[Hz]」を確認してください。"));
    frmFRA->edSGA->setText("abc");
    RunSweep(10, 30, 10, 1);
    EXPECT_EQ(messages.back().text,
              "詳細設定で設定された項目に誤りがあります。\n「振幅」を確認してください。");
    EXPECT_TRUE(TakeSentLines().isEmpty());
    frmFRA->edSGA->setText("1024");

    // With parameter 40 at 1040 the run is refused at once with a warning. At 31040 it passes that
    // check, and the "E-S" reply the plant gives for VERST stops the run instead, leaving the
    // buffer's fields empty and RunFlag at 0.
    driver->setParameter('X', 40, 1040);
    RunSweep(10, 30, 10, 1);
    EXPECT_EQ(messages.back().text, "御使用のドライバではこの機能を利用できません。");
    EXPECT_EQ(messages.back().caption, "警告");
    driver->setParameter('X', 40, 31040);
    Plant().verstReply = "E-S";
    RunSweep(10, 30, 10, 1);
    EXPECT_EQ(messages.back().text, "ご使用のドライバではこの機能を利用できません。");
    EXPECT_EQ(messages.back().caption, "確認");
    EXPECT_EQ(frmFRA->pnAnalyze->text(), " 解析中止");
    EXPECT_EQ(frmFRA->edFreqFromBuf[1]->text(), "");
    EXPECT_EQ(frmFRA->RunFlag, 0);
}

// The driver goes silent once it receives SGF=20, so the read for that point gets no answer, and
// the run must end with exactly one communication error box.
TEST_F(FraTest, ASilentDriverEndsTheRunThroughTheErrorPath) {
    OpenWindow();
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, frmFRA,
                     [this](const QByteArray& line) {
                         if (line == "SGF=20") driver->setFault(sim::Fault::Silent);
                     });
    RunSweep(10, 50, 10);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "通信エラーが発生しました。");
    EXPECT_EQ(messages[0].caption, "Error");
    // The 10 Hz point read before the silence is not kept either.
    EXPECT_EQ(frmFRA->Buffers[0].Count, 0);
    EXPECT_EQ(frmFRA->pnAnalyze->text(), " 解析中止");
    EXPECT_TRUE(frmMain->btnPrm->isEnabled());
    EXPECT_EQ(frmFRA->btAnalyze->text(), "解析開始");
}

// From 30 Hz on the plant answers with a negative frequency word. The whole measurement is then
// discarded: buffer 0 stays empty, no later frequency such as 40 is set, and SINOF is still sent.
TEST_F(FraTest, NegativeFrequencyWordDropsTheMeasurement) {
    Plant().negativeFromHz = 30;
    OpenWindow();
    TakeSentLines();
    RunSweep(10, 60, 10);
    EXPECT_TRUE(HasMessage("不正なデータを検出しました。\n解析中のデータは破棄されます。"));
    EXPECT_EQ(frmFRA->Buffers[0].Count, 0);
    EXPECT_EQ(frmFRA->edFreqFromBuf[0]->text(), "");
    const QList<QByteArray> lines = TakeSentLines();
    EXPECT_FALSE(Sent(lines, "SGF=40"));
    EXPECT_TRUE(Sent(lines, "SINOF"));
}

// The plant's NFST answer "7" is the value that must be restored, and item 9 of the mode list with
// complex output off selects the notch test.
TEST_F(FraTest, NotchTestSavesAndRestoresTheNotchFilter) {
    Plant().nfst = "7";
    OpenWindow();
    frmFRA->cbFRASET->SetItemIndex(9);
    frmFRA->cbComplex->SetChecked(false);
    TakeSentLines();
    RunSweep(10, 20, 10);
    const QList<QByteArray> lines = WithoutModelQueries(TakeSentLines());
    const qsizetype svof = lines.indexOf("SVOF");
    ASSERT_GT(svof, 0);
    EXPECT_EQ(lines.mid(svof, 4), (QList<QByteArray>{"SVOF", "NFST", "NFOF", "NFTON"}));
    EXPECT_TRUE(Sent(lines, "FRAMD=10"));
    EXPECT_TRUE(Sent(lines, "G"));
    EXPECT_TRUE(Sent(lines, "LOG3=AMAX"));
    // lastIndexOf picks the closing sequence, which writes the saved "7" back with NFST=7 after
    // NFTOF.
    const qsizetype end = lines.lastIndexOf("/L");
    EXPECT_EQ(lines.mid(end, 6),
              (QList<QByteArray>{"/L", "S", "SINOF", "NFTOF", "NFST=7", "VERST=0"}));
    EXPECT_EQ(frmFRA->sgParams3->Cell(1, 4), "TEST");
    EXPECT_EQ(frmFRA->Buffers[0].ColumnNames[3], "ADEG");
    EXPECT_EQ(frmFRA->Buffers[0].Count, 2);
}

TEST_F(FraTest, StatusPanelShowsAlarmAndTorqueReference) {
    OpenWindow();
    // With RunFlag 0, ShowDriverStatus still asks ALST and returns 1, but it writes nothing to the
    // panel.
    frmFRA->RunFlag = 0;
    TakeSentLines();
    EXPECT_EQ(frmFRA->ShowDriverStatus(), 1);
    EXPECT_EQ(TakeAskedLines(), QList<QByteArray>{"ALST"});
    EXPECT_EQ(frmFRA->pnStatus->text(), "");

    // With RunFlag 1 the panel shows ALST and QREF, each right-aligned to five places, so 42 shows
    // as "   42".
    frmFRA->RunFlag = 1;
    Plant().torqueRef = 42;
    EXPECT_EQ(frmFRA->ShowDriverStatus(), 1);
    EXPECT_EQ(frmFRA->pnStatus->text(), "ALST=    0, QREF=   42");
    EXPECT_EQ(ui::TextColor(frmFRA->pnStatus), ui::WindowTextColor());
    Plant().torqueRef = 300; // at the limit
    frmFRA->ShowDriverStatus();
    // A torque reference of 300, or a nonzero alarm such as 12, turns the panel text red.
    EXPECT_EQ(ui::TextColor(frmFRA->pnStatus), QColor(Qt::red));
    Plant().torqueRef = 0;
    Plant().alarm = 12;
    frmFRA->ShowDriverStatus();
    EXPECT_EQ(frmFRA->pnStatus->text(), "ALST=   12, QREF=    0");
    EXPECT_EQ(ui::TextColor(frmFRA->pnStatus), QColor(Qt::red));
    frmFRA->RunFlag = 0;

    // A command sent without a reply buffer does not wait for an answer.
    driver->setFault(sim::Fault::Silent);
    EXPECT_EQ(frmFRA->SendAndWait("SGA=0", nullptr), 0);
    QByteArray reply;
    // With a reply buffer the call waits for an answer and returns -1 when the silent driver gives
    // none.
    EXPECT_EQ(frmFRA->SendAndWait("ALST", &reply), -1);
}
