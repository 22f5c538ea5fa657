// The logging launcher and its pre-reads against the simulated driver: which window opens for
// which series and model, the drive constants and settings read, refusals and lost replies.
#include "LoggingTestSupport.h"

#include "link/UnitGeneral.h"
#include "logging/UnitLogging.h"
#include "logging/UnitLogging_QWB.h"
#include "logging/UnitLogging_QWC.h"
#include "shell/UnitMain.h"
#include "shell/UnitSetup.h"

#include <QApplication>

namespace {

using LoggingLauncherTest = LoggingTest;

// With no "&LOGP" or "SVKHZ" setting, the launch takes the driver's defaults, "0010C000" and "8".
TEST_F(LoggingLauncherTest, ThirdSeriesReadsConstantsAndSettingsThenOpens) {
    StartOnSeries(2, "QWC50A_C3");
    // The launch reads these parameters as "#0", "#8", "#38" and "#76" queries.
    driver->setParameter('X', 0, 2000);
    driver->setParameter('X', 8, 123);
    driver->setParameter('X', 38, -1);
    driver->setParameter('X', 76, 0);
    SetSetting("#KENC", "5000");
    SetSetting("LTIME", "-4");
    SetSetting("VERLG", "2");
    SetSetting("LOGMD", "0");
    SetSetting("LOG2N", "FOO");
    Launch();
    ASSERT_TRUE(frmLogging_QWC->isVisible());
    EXPECT_TRUE(frmMain->LoggingReady);
    // The launch sends every query in this fixed order, one at a time.
    EXPECT_EQ(
        TakeAskedLines(),
        (QList<QByteArray>{"VER",   "VER",   "SVKHZ", "SVKHZ", "#0",    "#0",    "VER",  "#1",
                           "#3",    "#7",    "#8",    "#38",   "#41",   "#KENC", "#76",  "LOGMD",
                           "LTIME", "VERLG", "LOG1N", "LOG2N", "LOG3N", "LOG4N", "&LOGP"}));
    EXPECT_EQ(frmMain->EncoderResolution, 2000);
    EXPECT_EQ(frmMain->DetectMultiplier, 2);
    EXPECT_EQ(frmMain->MotorType, 2);
    EXPECT_EQ(frmMain->KencValue, 1000);
    EXPECT_EQ(frmMain->SpeedMultiplier, 1);
    EXPECT_EQ(frmMain->PulseScale, 2000000);
    EXPECT_EQ(frmMain->SpeedScale, 30000);
    EXPECT_EQ(frmMain->LogVersion, 2);
    EXPECT_EQ(frmMain->LogpText, "0010C000");
    EXPECT_EQ(frmMain->ControlKhzText, "8");
    // A logged mode of 0 shows as "Rolling" in this window.
    EXPECT_EQ(frmLogging_QWC->cmbLogMode->currentText(), "Rolling");
    EXPECT_EQ(frmLogging_QWC->cmbLogTime->itemText(0), "0.125");
    EXPECT_EQ(frmLogging_QWC->cmbLogTime->currentText(), "0.25"); // list D, period -4
    EXPECT_EQ(frmLogging_QWC->cmbLogVal1->ItemIndex(), 0);
    // "FOO" is in no list, so CH2 takes custom item 33 and keeps the text.
    EXPECT_EQ(frmLogging_QWC->cmbLogVal2->ItemIndex(), 33);
    EXPECT_EQ(frmLogging_QWC->cmbLogVal2->currentText(), "FOO");
    EXPECT_EQ(frmLogging_QWC->cmbLogVal3->currentText(), "VACT");
    // CH1 (TIME, ticked) was scaled with the constants read.
    EXPECT_EQ(frmLogging_QWC->ValueLabels[0]->text(), "10000");
}

TEST_F(LoggingLauncherTest, ModelsOfAnotherSeriesAreRefused) {
    StartOnSeries(1, "QWC30");
    Launch();
    // Series 1 with a QWC model: only the two "VER" queries go out, and the window stays hidden.
    EXPECT_FALSE(frmLogging_QWB->isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "ﾄﾞﾗｲﾊﾞｼﾘｰｽﾞ名が異なる為、ﾛｷﾞﾝｸﾞ画面は表示されません。");
    EXPECT_EQ(messages[0].caption, "ﾄﾞﾗｲﾊﾞｼﾘｰｽﾞ名ｴﾗｰ");
    EXPECT_EQ(TakeAskedLines(), (QList<QByteArray>{"VER", "VER"}));

    // A model reply of "E-S" gets the reception-error caption instead, while logging stays ready.
    driver->setModelText('X', "E-S");
    Launch();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].caption, "受信ｴﾗｰ");
    EXPECT_TRUE(frmMain->LoggingReady);
}

TEST_F(LoggingLauncherTest, FirstSeriesPreReadComputesItsOwnFactor) {
    StartOnSeries(0, "QWA-PLD8AA");
    driver->setParameter('X', 0, 0); // 0 becomes 1000
    driver->setParameter('X', 3, 16);
    driver->setParameter('X', 7, 3000);
    driver->setParameter('X', 8, 40);
    driver->setParameter('X', 41, 39);
    // 300 matches no list entry, so the period box shows no selection and RUN reports the missing
    // period.
    SetSetting("#$DFFA", "300");
    Launch();
    ASSERT_TRUE(frmLogging->isVisible());
    EXPECT_EQ(TakeAskedLines(),
              (QList<QByteArray>{"VER", "VER", "#0", "#3", "#7", "#8", "#41", "#$DFFA"}));
    EXPECT_EQ(frmMain->EncoderResolution, 1000);
    EXPECT_EQ(frmMain->DetectMultiplier, 4);
    EXPECT_EQ(frmMain->KencValue, 100);
    EXPECT_EQ(frmMain->LogTimeValue, 300);
    EXPECT_EQ(frmLogging->cmbLogTime->ItemIndex(), -1);
    EXPECT_EQ(frmLogging->cmbLogMode->ItemIndex(), 0);
    EXPECT_EQ(frmLogging->Label24->text(), "2000");
    // RUN with no period reports it.
    frmLogging->btnRun->click();
    EXPECT_TRUE(HasMessage("ﾃﾞｰﾀ取込周期を指定してください。\n"));
}

TEST_F(LoggingLauncherTest, SecondSeriesModelQwb10ReadsItsPeriodAtAnAddress) {
    StartOnSeries(1, "QWB10");
    SetSetting("#$0020041A", "20000");
    Launch();
    ASSERT_TRUE(frmLogging_QWB->isVisible());
    const QList<QByteArray> lines = TakeSentLines();
    // QWB10 asks "LMODE" and the period address instead of "#76".
    EXPECT_TRUE(lines.contains("LMODE"));
    EXPECT_TRUE(lines.contains("#$0020041A"));
    EXPECT_FALSE(lines.contains("#76"));
    EXPECT_EQ(frmMain->PulseScale, 1);
    EXPECT_EQ(frmLogging_QWB->cmbLogTime->currentText(), "20000");

    // A QWB10A model goes back to the usual queries, "#76", "LOGMD" and "LTIME".
    driver->setModelText('X', "QWB10A");
    SetSetting("LTIME", "15");
    Launch();
    const QList<QByteArray> again = TakeSentLines();
    EXPECT_TRUE(again.contains("#76"));
    EXPECT_TRUE(again.contains("LOGMD"));
    EXPECT_TRUE(again.contains("LTIME"));
    EXPECT_EQ(frmLogging_QWB->cmbLogTime->currentText(), "10");
}

TEST_F(LoggingLauncherTest, Qwc30ModelKeepsTheFastestPeriodInListB) {
    StartOnSeries(2, "QWC30");
    SetSetting("SVKHZ", "2");
    SetSetting("LTIME", "0");
    Launch();
    ASSERT_TRUE(frmLogging_QWC->isVisible());
    // QWC30 never asks "VERLG".
    EXPECT_FALSE(TakeSentLines().contains("VERLG"));
    EXPECT_EQ(frmLogging_QWC->cmbLogTime->ItemIndex(), 0);
    // At 2 kHz entry 0 shows 0.5 ms. The list stops before entry 21, which is empty.
    EXPECT_EQ(frmLogging_QWC->cmbLogTime->currentText(), "0.5");
    EXPECT_EQ(frmLogging_QWC->cmbLogTime->itemText(1), "1");
    EXPECT_EQ(frmLogging_QWC->cmbLogTime->itemText(21), "");
}

TEST_F(LoggingLauncherTest, LostReplyHidesTheLoggingWindows) {
    StartOnSeries(2, "QWC50A_C3");
    Launch();
    ASSERT_TRUE(frmLogging_QWC->isVisible());
    int versionQueries = 0;
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(),
                     [&](const QByteArray& line) {
                         // Silences the driver at the first "VER" of the second launch, so that
                         // launch gets no reply.
                         if (line == "VER" && ++versionQueries == 1)
                             driver->setFault(sim::Fault::Silent);
                     });
    Launch();
    // A lost reply hides a window left open by an earlier launch and clears LoggingReady.
    EXPECT_FALSE(frmLogging_QWC->isVisible());
    EXPECT_FALSE(frmMain->LoggingReady);
    EXPECT_TRUE(HasMessage("ドライバと通信できませんでした。"));
    EXPECT_EQ(messages.back().caption, "ｴﾗ-");
}

// An answer too long to read is no drive constant: the launch names its question, sends nothing
// after it and opens no window on constants it could not read.
TEST_F(LoggingLauncherTest, AnAnswerTooLongToReadEndsTheLaunchNamingItsQuestion) {
    StartOnSeries(2, "QWC50A_C3");
    // The queries common to both cases, up to the first "#0".
    const QList<QByteArray> first = {"VER", "VER", "SVKHZ", "SVKHZ", "#0"};
    // An answer too long at "#KENC" stops after every query before it. The same at the first "#0"
    // stops after five queries.
    const std::pair<QByteArray, QList<QByteArray>> cases[] = {
        {"#KENC",
         first + QList<QByteArray>{"#0", "VER", "#1", "#3", "#7", "#8", "#38", "#41", "#KENC"}},
        {"#0", first},
    };
    for (const auto& [question, sent] : cases) {
        // 60 characters is too long to read. The "#KENC" reply set in the first case stays set,
        // but the "#0" case ends before "#KENC" is asked.
        driver->setStatusReply('X', question, QByteArray(60, '5'));
        messages.clear();
        Launch();
        EXPECT_EQ(TakeLinesAfterPause(), sent) << question.constData();
        EXPECT_FALSE(frmLogging_QWC->isVisible());
        EXPECT_FALSE(frmMain->LoggingReady);
        // After each case these read 1000 and 100.
        EXPECT_EQ(frmMain->EncoderResolution, 1000);
        EXPECT_EQ(frmMain->KencValue, 100);
        ASSERT_EQ(messages.size(), 1u) << question.constData();
        EXPECT_EQ(messages[0].text.toStdString(), "ドライバの応答が長すぎて読めませんでした。\n" +
                                                      question.toStdString() +
                                                      " から後は読んでいません。");
    }
}

TEST_F(LoggingLauncherTest, ChannelNamesSelectTheirItemOrTheCustomOne) {
    StartOnSeries(1, "QWB20");
    // "QFFD" matches item 20 of CH2's list.
    frmMain->SetLogChannelByName("QFFD", 2);
    EXPECT_EQ(frmLogging_QWB->cmbLogVal2->ItemIndex(), 20);
    // Matching is case-sensitive: "qffd" finds no item and takes custom item 27.
    frmMain->SetLogChannelByName("qffd", 2);
    EXPECT_EQ(frmLogging_QWB->cmbLogVal2->ItemIndex(), 27);
    // A channel number of 5 is ignored, and CH2 keeps item 27.
    frmMain->SetLogChannelByName("TIME", 5);
    EXPECT_EQ(frmLogging_QWB->cmbLogVal2->ItemIndex(), 27);
}

TEST_F(LoggingLauncherTest, EveryRefusalRowShowsItsMessageAndNoWindow) {
    struct Row {
        int series;
        QByteArray model;
        const char* caption;
    };
    const char* series = "ﾄﾞﾗｲﾊﾞｼﾘｰｽﾞ名ｴﾗｰ";
    const char* reception = "受信ｴﾗｰ";
    const Row rows[] = {
        {0, "QWC50A", series},  {0, "D56E-S", series}, {0, "E-S", reception},
        {1, "QWB-D56", series}, {1, "PLD8AA", series}, {1, "E-S", reception},
        {1, "QWC30", series},   {2, "D56", series},    {2, "XPLD8AA", series},
        {2, "E-S", reception},  {2, "QWB20", series},  {3, "QWB10", series},
    };
    StartOnSeries(0, "QWA-D56");
    for (const Row& row : rows) {
        // Switches the series in the set-up box without restarting, so one program run checks
        // every row.
        frmSetup->cmbModelType->SetItemIndex(row.series);
        driver->setModelText('X', row.model);
        messages.clear();
        Launch();
        // Each refusal comes after the two "VER" queries and sends nothing more.
        EXPECT_EQ(TakeLinesAfterPause(), (QList<QByteArray>{"VER", "VER"}))
            << row.model.constData();
        ASSERT_EQ(messages.size(), 1u) << row.model.constData();
        EXPECT_EQ(messages[0].caption, QString::fromUtf8(row.caption)) << row.model.constData();
        for (QWidget* window :
             {static_cast<QWidget*>(frmLogging), static_cast<QWidget*>(frmLogging_QWB),
              static_cast<QWidget*>(frmLogging_QWC)})
            EXPECT_FALSE(window->isVisible()) << row.model.constData();
    }
}

TEST_F(LoggingLauncherTest, Qwc30LaunchForgetsTheLoggingVersionOfAnEarlierDriver) {
    StartOnSeries(2, "QWC50A_C3");
    SetSetting("VERLG", "2");
    Launch();
    ASSERT_EQ(frmMain->LogVersion, 2);
    driver->setModelText('X', "QWC30");
    Launch();
    ASSERT_TRUE(frmLogging_QWC->isVisible());
    // The QWC30 launch does not ask "VERLG" and clears the version an earlier launch read.
    EXPECT_EQ(frmMain->LogVersion, 0);
    EXPECT_TRUE(frmMain->VerlgText.isEmpty());
    TakeSentLines();
    // With version 0 the period list is list B, whose item 1 is "1".
    Choose(frmLogging_QWC->cmbLogTime, 1); // list B: "1"
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"LTIME=1", "VER"}));
    frmLogging_QWC->btnRun->click();
    frmLogging_QWC->btnRun->click();
    // The run sends the period from list B too.
    EXPECT_TRUE(WaitFor([this] { return driver->receivedLines().contains("LTIME=1"); }));
}

TEST_F(LoggingLauncherTest, ActivationKeepsThePeriodTheUserChose) {
    StartOnSeries(2, "QWC50A_C3");
    SetSetting("LTIME", "0");
    Launch();
    TfrmLogging_QWC* w = frmLogging_QWC;
    ASSERT_TRUE(WaitFor([w] { return w->cmbLogTime->ItemIndex() == 0; }, 10000));
    Choose(w->cmbLogTime, 6); // "5"
    EXPECT_EQ(w->TimeSpan, 5000);
    // A second top-level window to move the focus away from the logging window.
    QWidget other; // the user turns to another window and back
    other.show();
    other.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return other.isActiveWindow(); }, 10000));
    w->activateWindow();
    ASSERT_TRUE(WaitFor([w] { return w->isActiveWindow(); }, 10000));
    // Coming back to the window keeps the period the user chose.
    EXPECT_EQ(w->cmbLogTime->ItemIndex(), 6);
    EXPECT_EQ(w->TimeSpan, 5000);
    // The next launch applies the driver's period again.
    other.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return other.isActiveWindow(); }, 10000));
    SetSetting("LTIME", "0"); // the driver's period changed meanwhile
    Launch();
    // A fresh launch, though, sets the period back to the driver's value.
    ASSERT_TRUE(WaitFor([w] { return w->cmbLogTime->ItemIndex() == 0; }, 10000));
}

TEST_F(LoggingLauncherTest, ExtremeRepliesGiveThe32BitConstants) {
    StartOnSeries(2, "QWC50A_C3");
    driver->setParameter('X', 76, INT32_MAX);
    driver->setParameter('X', 1, INT32_MAX);
    driver->setParameter('X', 38, 100); // linear: #76 x #1 x 1000 / 4
    Launch();
    ASSERT_TRUE(frmLogging_QWC->isVisible());
    // INT32_MAX x INT32_MAX x 1000 / 4 is far past 32 bits, so the result is the wrapped value
    // 250.
    EXPECT_EQ(frmMain->SpeedScale, 250);
    driver->setParameter('X', 76, 67108864); // rotary: 67108864 x 60000 wraps to INT_MIN
    driver->setParameter('X', 38, 2);
    driver->setParameter('X', 8, -15); // a multiplier of -1
    Launch();
    EXPECT_EQ(frmMain->DetectMultiplier, -1);
    EXPECT_EQ(frmMain->SpeedScale, INT32_MIN);
    // Stops the program so the first series can be started next.
    StopProgram();

    StartOnSeries(0, "QWA-D56");
    // "-2147483648" reads as INT32_MIN, which is in no list, so the period box shows no selection.
    SetSetting("#$DFFA", "-2147483648");
    Launch();
    ASSERT_TRUE(frmLogging->isVisible());
    EXPECT_EQ(frmMain->LogTimeValue, INT32_MIN);
    EXPECT_EQ(frmLogging->cmbLogTime->ItemIndex(), -1);
    // "+-5" reads as 10, and the box shows "10".
    SetSetting("#$DFFA", "+-5");
    Launch();
    EXPECT_EQ(frmMain->LogTimeValue, 10);
    EXPECT_EQ(frmLogging->cmbLogTime->currentText(), "10");
}

TEST_F(LoggingLauncherTest, LostPortDuringALaunchIsToldOnce) {
    StartOnSeries(2, "QWC50A_C3");
    Launch();
    ASSERT_TRUE(frmLogging_QWC->isVisible());
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(),
                     [this](const QByteArray& line) {
                         // Drops the connection as the driver receives "#7" during the second
                         // launch.
                         if (line == "#7") driver->hangUp();
                     });
    Launch();
    EXPECT_FALSE(frmLogging_QWC->isVisible());
    EXPECT_FALSE(frmMain->LoggingReady);
    // The pause gives any second report time to appear before the message count is checked.
    Pause(300);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Commポートとの接続が切れました。"));
}

// A reply lost at any command of a launch: nothing more goes on the wire, the logging windows
// are hidden and the user is told once.
const std::vector<QByteArray> kThirdSeriesLaunch = {
    "VER",   "VER",   "SVKHZ", "SVKHZ", "#0",    "#0",    "VER",  "#1",
    "#3",    "#7",    "#8",    "#38",   "#41",   "#KENC", "#76",  "LOGMD",
    "LTIME", "VERLG", "LOG1N", "LOG2N", "LOG3N", "LOG4N", "&LOGP"};
// The second series asks neither "SVKHZ", "VERLG" nor "&LOGP".
const std::vector<QByteArray> kSecondSeriesLaunch = {
    "VER", "VER",   "#0",  "#0",    "VER",   "#1",    "#3",    "#7",    "#8",   "#38",
    "#41", "#KENC", "#76", "LOGMD", "LTIME", "LOG1N", "LOG2N", "LOG3N", "LOG4N"};
// The first series reads its period at "#$DFFA" and asks no channel names.
const std::vector<QByteArray> kFirstSeriesLaunch = {"VER", "VER", "#0",  "#3",
                                                    "#7",  "#8",  "#41", "#$DFFA"};

// The parameter is (series 0 to 2, index of the launch query from which the driver falls silent).
class LostReplyTest : public LoggingTest,
                      public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(LostReplyTest, EndsTheLaunchAtThatCommand) {
    const auto [series, lost] = GetParam();
    const std::vector<QByteArray>& commands = series == 0   ? kFirstSeriesLaunch
                                              : series == 1 ? kSecondSeriesLaunch
                                                            : kThirdSeriesLaunch;
    StartOnSeries(series, series == 0 ? "QWA-D56" : series == 1 ? "QWB20" : "QWC50A_C3");
    QWidget* window = series == 0   ? static_cast<QWidget*>(frmLogging)
                      : series == 1 ? static_cast<QWidget*>(frmLogging_QWB)
                                    : static_cast<QWidget*>(frmLogging_QWC);
    Launch();
    ASSERT_TRUE(window->isVisible());
    // A full launch first, showing the exact query list this case counts from.
    EXPECT_EQ(TakeAskedLines(), QList<QByteArray>(commands.begin(), commands.end()));
    // The driver falls silent from the launch's question `lost` on.
    int asked = 0;
    // Chains to the existing tap, so the asked lines are still recorded. The driver goes silent
    // after query number lost is handed over, so that query goes out but gets no answer.
    const auto tap = mdlGeneral->AskedLineTapForTests;
    mdlGeneral->AskedLineTapForTests = [&, tap, lost = lost](const QByteArray& line) {
        tap(line);
        if (asked++ == lost) driver->setFault(sim::Fault::Silent);
    };
    Launch();
    // A short pause shows nothing more is sent after the lost reply.
    Pause(100);
    // Queries 0 to lost, lost + 1 lines in all, went out.
    EXPECT_EQ(TakeAskedLines(), QList<QByteArray>(commands.begin(), commands.begin() + lost + 1));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmMain->LoggingReady);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "ドライバと通信できませんでした。");
}

// Gives one case for each query of each series: 8 + 19 + 23 = 50 cases.
std::vector<std::tuple<int, int>> EveryLaunchCommand() {
    std::vector<std::tuple<int, int>> cases;
    for (int series = 0; series <= 2; ++series) {
        const size_t count = series == 0   ? kFirstSeriesLaunch.size()
                             : series == 1 ? kSecondSeriesLaunch.size()
                                           : kThirdSeriesLaunch.size();
        for (size_t k = 0; k < count; ++k)
            cases.emplace_back(series, static_cast<int>(k));
    }
    return cases;
}

// Runs LostReplyTest once for each of the 50 cases.
INSTANTIATE_TEST_SUITE_P(EveryCommand, LostReplyTest, ::testing::ValuesIn(EveryLaunchCommand()));

} // namespace
