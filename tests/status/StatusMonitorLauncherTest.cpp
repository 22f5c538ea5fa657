// The status button and the poll cycles as a user sees them: which monitor opens, what goes over
// the line, and the lamps, bars and labels the driver's replies light.
#include "StatusMonitorFixture.h"

#include "link/Waits.h"
#include "parameters/UnitPrm.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

#include <ctime>
#include <functional>

namespace {

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST_F(StatusMonitorTest, NoAnswerShowsTheMessageAndNoMonitor) {
    Start(1);
    driver->setFault(sim::Fault::Silent);
    QElapsedTimer clock;
    clock.start();
    Launch();
    EXPECT_GE(clock.elapsed(), 1200);
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "ドライバと通信できませんでした。");
    EXPECT_EQ(messages[0].caption, "ｴﾗ-");
    EXPECT_EQ(messages[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_FALSE(frmStat->Showing());
    EXPECT_FALSE(frmStat_QWC->Showing());
    EXPECT_EQ(TakeLines(1), QList<QByteArray>{"VER"}); // the first query was never answered
}

// The driver hangs up while the launcher waits for its model: one message, the line owner's.
TEST_F(StatusMonitorTest, HangUpDuringTheLaunchIsReportedOnce) {
    Start(2);
    driver->setFault(sim::Fault::Silent);
    QTimer::singleShot(150, driver.get(), [this] { driver->hangUp(); });
    Launch();
    Pause(300);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Commポートとの接続が切れました。"));
    EXPECT_FALSE(frmStat->Showing());
    EXPECT_FALSE(frmStat_QWC->Showing());
}

TEST_F(StatusMonitorTest, SeriesAndModelChooseTheMonitor) {
    const std::tuple<int, const char*, bool> cases[] = {
        {0, "QWA-D56", false}, {1, "QWB20", false},    {2, "QWC30-X", false},
        {3, "AQWC30", false},  {2, "QWC50A_C3", true}, {3, "QWD50A", true}};
    for (auto [series, model, qwc] : cases) {
        Start(series, model);
        frmPrm->Show(); // other drive screens give up the line
        Launch();
        EXPECT_EQ(frmStat_QWC->Showing(), qwc) << model;
        EXPECT_EQ(frmStat->Showing(), !qwc) << model;
        EXPECT_FALSE(frmPrm->Showing());
        EXPECT_EQ(frmMain->VersionText, model);
        EXPECT_EQ(TakeLines(4), (QList<QByteArray>{"VER", "VER", "#STAT", qwc ? "#STAT" : "#stat"}))
            << model;
        StopStatusMonitor(); // no reply of this round may reach the next
        ASSERT_TRUE(WaitFor([] { return mdlGeneral->StepForTests().Settled(); }));
        TakeSentLines();
        StopProgram();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(StatusMonitorTest, FirstSeriesCyclesElevenStepsStartingAQuarterSecondAfterShow) {
    Start(0);
    Launch();
    int ticks = 0;
    QObject::connect(frmStat->Timer1, &QTimer::timeout, frmStat, [&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitForLine("#stat"));
    EXPECT_GE(clock.elapsed(), 150);
    // The monitor's first quarter-second tick starts the cycle, not the watchdog's restart at the
    // fifth (a loaded machine may let one more pass before the driver reads the line).
    EXPECT_LE(ticks, 2);
    ASSERT_TRUE(WaitForLine("#stat", 3));
    const QList<QByteArray> lines = LinesFrom("#stat");
    EXPECT_EQ(lines.mid(0, 12),
              (QList<QByteArray>{"#stat", "#alst", "#inst", "#oust", "$PACT", "$VACT", "$qref",
                                 "$load", "M", "VER", "#$0010", "#stat"}));
    for (const char* never : {"POLST", "BUSAL", "#$8390", "MBST", "#SQPT", "INSTA"})
        EXPECT_FALSE(lines.contains(never)) << never;
    EXPECT_FALSE(frmStat->lblOust5->isHidden());
    EXPECT_TRUE(frmStat->grpPoleSens->isHidden());
    EXPECT_TRUE(frmStat->grpAnother2->isHidden());
    EXPECT_TRUE(frmStat->grpMailBox->isHidden());
    EXPECT_EQ(frmStat->alst_bit9->text(), " 9 (暴走検知)");
}

TEST_F(StatusMonitorTest, RepliesLightLampsBarsAndLabels) {
    Start(0);
    Reply("#STAT", "1");
    Reply("#ALST", "-1");
    Reply("#INST", "4");
    Reply("#OUST", "E-S");
    Reply("$QREF", "101");
    Reply("$LOAD", "50");
    Reply("M", "POS");
    Reply("$PACT", "-1234");
    Reply("$VACT", "3000");
    Reply("#$0010", "16");
    LaunchSettled();
    ASSERT_TRUE(WaitForLine("#stat", 3));
    EXPECT_TRUE(On(frmStat->lblStat[0]));
    EXPECT_EQ(Colour(frmStat->lblStat[0]), QColor(255, 255, 0));
    for (size_t n = 1; n < 16; ++n)
        EXPECT_FALSE(On(frmStat->lblStat[n])) << n;
    EXPECT_EQ(Colour(frmStat->lblStat[1]), QColor(Qt::white));
    for (QLabel* alarm : frmStat->lblAlst) {
        EXPECT_TRUE(On(alarm));
        EXPECT_EQ(Colour(alarm), QColor(255, 0, 0));
    }
    EXPECT_TRUE(On(frmStat->lblInst[2]));
    EXPECT_FALSE(On(frmStat->lblInst[0]));
    for (QLabel* output : frmStat->lblOust)
        EXPECT_FALSE(On(output)); // "E-S" reads as 0
    EXPECT_EQ(frmStat->lblQref->text(), "101");
    EXPECT_EQ(LitSegments(frmStat->QrefShapes), 6);
    EXPECT_EQ(Colour(frmStat->QrefShapes[4]), QColor(128, 128, 0));
    EXPECT_EQ(Colour(frmStat->QrefShapes[5]), QColor(255, 0, 0));
    EXPECT_EQ(frmStat->lblLoad->text(), "50");
    EXPECT_EQ(LitSegments(frmStat->LoadShapes), 11);
    EXPECT_EQ(Colour(frmStat->LoadShapes[9]), QColor(0, 128, 0));
    EXPECT_EQ(Colour(frmStat->LoadShapes[10]), QColor(128, 128, 0));
    EXPECT_EQ(frmStat->lblMode->text(), "POS");
    EXPECT_EQ(frmStat->lblVal0->text(), "-1234");
    EXPECT_EQ(frmStat->lblVal1->text(), "3000");
    EXPECT_FALSE(On(frmStat->lblExtInt));
    EXPECT_TRUE(On(frmStat->lblHome));

    // The bars follow a falling value down.
    Reply("$QREF", "0");
    Reply("$LOAD", "-5");
    ASSERT_TRUE(WaitForLine("#stat", 5));
    EXPECT_EQ(LitSegments(frmStat->QrefShapes), 0);
    EXPECT_EQ(LitSegments(frmStat->LoadShapes), 0);
}

// A reply that changes nothing touches no lamp, bar or label: a cycle of the same answers sets
// no palette and repaints nothing, and costs little.
TEST_F(StatusMonitorTest, UnchangedRepliesRepaintNothingAndCostLittle) {
    Start(1, "QWB-E01CHMB4");
    for (const auto& [command, reply] :
         std::initializer_list<std::pair<const char*, const char*>>{{"#STAT", "5"},
                                                                    {"#ALST", "2"},
                                                                    {"#INST", "3"},
                                                                    {"#OUST", "1"},
                                                                    {"$QREF", "55"},
                                                                    {"$LOAD", "30"},
                                                                    {"$PACT", "7"},
                                                                    {"$VACT", "8"},
                                                                    {"INSTA", "1"},
                                                                    {"POLST", "2"},
                                                                    {"BUSAL", "4"}})
        Reply(command, reply);
    LaunchSettled();
    ASSERT_TRUE(WaitForLine("#stat", 3));
    struct Counter : QObject {
        int changes = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            changes += event->type() == QEvent::PaletteChange || event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    const QList<QWidget*> parts = frmStat->findChildren<QWidget*>();
    for (QWidget* part : parts)
        part->installEventFilter(&counter);
    const qsizetype polls = driver->receivedLines().count("#stat");
    ASSERT_TRUE(WaitForLine("#stat", static_cast<int>(polls) + 2));
    EXPECT_EQ(counter.changes, 0);
    EXPECT_TRUE(On(frmStat->lblStat[2]));
    EXPECT_EQ(LitSegments(frmStat->QrefShapes), 3);

    // A change repaints what it changed.
    Reply("#STAT", "4");
    ASSERT_TRUE(WaitFor([] { return !On(frmStat->lblStat[0]); }));
    EXPECT_GT(counter.changes, 0);

    // Repeating a reply costs a small part of what changing every lamp and segment costs.
    frmStat->Hide();
    frmStat->show();
    const auto cost = [](const std::function<void(int)>& decode) {
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            const double start = ThreadSeconds();
            for (int i = 0; i < 200; ++i)
                decode(i);
            best = std::min(best, ThreadSeconds() - start);
        }
        return best;
    };
    const auto decodeAll = [](const QByteArray& word, const QByteArray& bar) {
        frmStat->DecodeStat(word);
        frmStat->DecodeAlst(word);
        frmStat->DecodeInst(word);
        frmStat->DecodeOust(word);
        frmStat->DecodeQref(bar);
        frmStat->DecodeLoad(bar);
    };
    const double changing =
        cost([&](int i) { decodeAll(i % 2 ? "-1" : "0", i % 2 ? "500" : "0"); });
    const double repeated = cost([&](int) { decodeAll("-1", "500"); });
    EXPECT_LT(repeated, changing / 4) << repeated << " s against " << changing << " s";
}

// What the user reads in full: every shown caption within its group, every group's title within
// its frame.
void ExpectNoClippedCaption(const TStatusMonitor* monitor, const char* when) {
    for (const QLabel* label : monitor->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(monitor) || !label->property("caption").toBool()) continue;
        const QWidget* group = label->parentWidget();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << when << label->text().toStdString();
        EXPECT_LT(label->geometry().right(), group->contentsRect().right())
            << when << label->text().toStdString();
    }
    for (const QGroupBox* group : monitor->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        EXPECT_LT(title.right(), group->width()) << when << group->title().toStdString();
    }
}

TEST_F(StatusMonitorTest, CaptionsAndTitlesAreNotClipped) {
    Start(0);
    ExpectNoClippedCaption(frmStat, "first series: ");
    ExpectNoClippedCaption(frmStat_QWC, "QWC: ");
    frmStat->ApplySeriesTexts(1);
    ExpectNoClippedCaption(frmStat, "second series: ");

    // A wider font than the designed one, as on a machine without it.
    QFont wide("DejaVu Sans");
    wide.setPixelSize(13);
    for (QWidget* part : frmStat->findChildren<QWidget*>())
        part->setFont(wide);
    frmStat->FitCaptions();
    ExpectNoClippedCaption(frmStat, "wide font: ");
}

// Against the simulated driver as it comes, the monitor is alive: the position moves and a
// status lamp toggles.
TEST_F(StatusMonitorTest, SimulatedDriverShowsALiveMonitor) {
    Start(2);
    TStatusMonitor* monitor = LaunchSettled();
    ASSERT_TRUE(WaitFor([monitor] { return monitor->lblVal0->text() != "0"; }));
    const QString position = monitor->lblVal0->text();
    const bool toggling = On(monitor->lblStat[13]);
    EXPECT_TRUE(On(monitor->lblStat[14]));
    ASSERT_TRUE(WaitFor([&] { return On(monitor->lblStat[13]) != toggling; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return monitor->lblVal0->text() != position; }));
    EXPECT_GT(LitSegments(monitor->LoadShapes), 0);
}

TEST_F(StatusMonitorTest, ModelTextChoosesStatusCommandsOrMemoryReads) {
    Start(1, "QWB-E01");
    Reply("##83A1", "00");
    Reply("POLST", "0");
    Reply("#$8390", "0");
    LaunchSettled();
    ASSERT_TRUE(WaitForLine("#stat", 3));
    EXPECT_EQ(LinesFrom("#stat").mid(9, 7),
              (QList<QByteArray>{"VER", "##83a1", "POLST", "#$8390", "MBST", "#SQPT", "#stat"}));
    EXPECT_EQ(frmStat->NewStatusCommands, 0);
    // The memory read's active-low bits light all five lamps; "POLST" leaves the poles alone.
    const QLabel* lamps[] = {frmStat->lblExtInt,   frmStat->lblHome,       frmStat->lblPole_U,
                             frmStat->lblPole_V,   frmStat->lblPole_W,     frmStat->lblUnderVolt,
                             frmStat->lblOverVolt, frmStat->lblOverCurrent};
    for (size_t i = 0; i < std::size(lamps); ++i)
        EXPECT_TRUE(On(lamps[i])) << i;
    EXPECT_EQ(frmStat->lblMbst->text(), "OFF");
    EXPECT_FALSE(frmStat->grpMailBox->isHidden());

    Reply("##83A1", "10000"); // a value above 16 bits clears them
    const int cycles = static_cast<int>(driver->receivedLines().count("#stat"));
    ASSERT_TRUE(WaitForLine("#stat", cycles + 3));
    EXPECT_FALSE(On(frmStat->lblExtInt));
    EXPECT_FALSE(On(frmStat->lblPole_W));
}

TEST_F(StatusMonitorTest, UnknownModelKeepsTheStatusCommands) {
    Start(1, "QWB20");
    Reply("INSTA", "3");
    Reply("POLST", "2");
    Reply("BUSAL", "4");
    Reply("MBST", "ON");
    Reply("#SQPT", "12");
    LaunchSettled();
    ASSERT_TRUE(WaitForLine("#stat", 3));
    EXPECT_EQ(LinesFrom("#stat").mid(9, 6),
              (QList<QByteArray>{"VER", "INSTA", "POLST", "BUSAL", "MBST", "#SQPT"}));
    EXPECT_EQ(frmStat->NewStatusCommands, -1);
    EXPECT_TRUE(On(frmStat->lblExtInt));
    EXPECT_TRUE(On(frmStat->lblHome));
    EXPECT_FALSE(On(frmStat->lblPole_U));
    EXPECT_TRUE(On(frmStat->lblPole_V));
    EXPECT_TRUE(On(frmStat->lblOverCurrent));
    EXPECT_FALSE(On(frmStat->lblUnderVolt));
    EXPECT_EQ(frmStat->lblMbst->text(), "ON");
    EXPECT_EQ(frmStat->lblSqpt->text(), "12");

    // A driver that answers "E-S" to "VER" leaves the extra lamps as they are.
    driver->setModelText('X', "E-S");
    Reply("INSTA", "0");
    Reply("BUSAL", "0");
    // The frames out wait in vain for the old model text until their limit; once the line is
    // back in step, the cycle polls the new model text and goes round once more after it.
    TakeSentLines();
    ASSERT_TRUE(WaitFor([this] { return LinesFrom("VER").contains("#stat"); }, 20000));
    EXPECT_EQ(frmStat->NewStatusCommands, 0);
    EXPECT_TRUE(On(frmStat->lblExtInt));
    EXPECT_TRUE(On(frmStat->lblOverCurrent));
}

TEST_F(StatusMonitorTest, ThirdSeriesMonitorCyclesFourteenSteps) {
    Start(2);
    Reply("INSTA", "1");
    Reply("POLST", "7");
    Reply("BUSAL", "1");
    LaunchSettled();
    ASSERT_TRUE(WaitForLine("#STAT", 4));
    EXPECT_EQ(
        LinesFrom("#STAT").mid(1, 15),
        (QList<QByteArray>{"#STAT", "#ALST", "#INST", "#OUST", "$PACT", "$VACT", "$QREF", "$LOAD",
                           "M", "INSTA", "POLST", "BUSAL", "MBST", "#SQPT", "#STAT"}));
    EXPECT_TRUE(On(frmStat_QWC->lblExtInt));
    EXPECT_FALSE(On(frmStat_QWC->lblHome));
    EXPECT_TRUE(On(frmStat_QWC->lblPole_W));
    EXPECT_TRUE(On(frmStat_QWC->lblUnderVolt));
    EXPECT_EQ(frmStat_QWC->alst_bit[0]->text(), " 0 (ﾊﾟﾗﾒｰﾀ警告)");
    EXPECT_EQ(frmStat_QWC->grpStat->title(), " ｽﾃｰﾀｽ ");
    EXPECT_TRUE(frmStat_QWC->lblOust[5]->isHidden());
    EXPECT_FALSE(frmStat_QWC->grpMailBox->isHidden());
    EXPECT_FALSE(frmStat->Showing());
}

} // namespace
