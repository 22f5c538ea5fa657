// The waits and the hand-over of the line: time-outs counted in ticks, the model query, the
// status monitors' stop.
#include "AppTest.h"

#include "link/UnitGeneral.h"
#include "link/Waits.h"
#include "shell/UnitMain.h"
#include "status/UnitStat.h"
#include "status/UnitStat_QWC.h"

#include <QElapsedTimer>

namespace {

class WaitsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartProgram();
    }
};

TEST_F(WaitsTest, AQuestionGivesUpAtItsLimit) {
    ASSERT_TRUE(AskAndWait(QByteArray("#5\r"))); // the model text is learnt first
    driver->setFault(sim::Fault::Silent);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(AskAndWait(QByteArray("#5\r")));
    EXPECT_GE(clock.elapsed(), 1200);
    EXPECT_LT(clock.elapsed(), 2500);

    // An answer that comes before the limit counts, though the line that settles it comes
    // after: the line is back in step once it has been quiet.
    Pause(4500);
    driver->setFault(sim::Fault::None);
    ASSERT_TRUE(AskAndWait(QByteArray("#5\r")));
    driver->setFault(sim::Fault::Late, 1100);
    EXPECT_TRUE(AskAndWait(QByteArray("#6\r")));
    EXPECT_EQ(mdlGeneral->LastReply(), "1006");
}

TEST_F(WaitsTest, ModelQueryTakesOnlyTheSecondReply) {
    // Each query is the second of a pair that learns the model text again.
    EXPECT_EQ(QueryDriverModel(), ModelQuery::Answered);
    EXPECT_EQ(mdlGeneral->LastReply(), "QWC50A_C3");
    // Either take clears both views: the wire is read before the asked lines are taken.
    // Under "*" the first pair counts the one driver by its axis probes, and "*" is then it.
    EXPECT_EQ(driver->receivedLines(),
              (QList<QByteArray>{"VER", "VER", "#33", "#33", "X:", "VER", "VER"}));
    EXPECT_EQ(TakeAskedLines(), (QList<QByteArray>{"VER", "VER"}));

    // A driver that answers the first "VER" only gives no answer.
    int seen = 0;
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(), [&] {
        if (++seen == 2) driver->setFault(sim::Fault::Silent);
    });
    EXPECT_EQ(QueryDriverModel(), ModelQuery::NoAnswer);
    EXPECT_EQ(seen, 2);
}

TEST_F(WaitsTest, ModelQueryReportsEitherFailedSend) {
    driver->setFault(sim::Fault::Silent);
    mdlGeneral->PortForTests().Close();
    EXPECT_EQ(QueryDriverModel(), ModelQuery::SendFailed);
    EXPECT_TRUE(mdlGeneral->LastReply().isEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "ドライバと通信できませんでした。");
    EXPECT_EQ(messages[0].caption, "ｴﾗ-");
    EXPECT_EQ(messages[0].icon, ui::MsgIcon::Exclamation);

    // The second send failing is reported the same way, not as an escaped error.
    messages.clear();
    mdlGeneral->PortForTests().Open();
    driver->setFault(sim::Fault::None);
    mdlGeneral->SendCommand(QByteArray("X:\r"), ridTerminal); // one axis answers each "VER"
    // The line goes away right after the first query has had its answer.
    auto receive = mdlGeneral->PortForTests().OnCommReceive;
    mdlGeneral->PortForTests().OnCommReceive = [receive](QObject* sender, std::uint16_t count) {
        receive(sender, count);
        if (!mdlGeneral->LastReply().isEmpty()) mdlGeneral->PortForTests().Close();
    };
    EXPECT_EQ(QueryDriverModel(), ModelQuery::SendFailed);
    EXPECT_TRUE(HasMessage("ドライバと通信できませんでした。"));

    // A send that fails because the driver hung up: the lost line's message is the only one.
    mdlGeneral->PortForTests().OnCommReceive = receive;
    mdlGeneral->PortForTests().Open();
    messages.clear();
    driver->hangUp();
    EXPECT_EQ(QueryDriverModel(), ModelQuery::SendFailed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Commポートとの接続が切れました。"));
}

TEST_F(WaitsTest, StopStatusMonitorStopsEachShowingMonitorInTurn) {
    StopStatusMonitor(); // none showing: nothing sent, no wait
    Pause(50);
    EXPECT_TRUE(TakeSentLines().isEmpty());

    frmStat->Show();
    frmStat_QWC->Show();
    QElapsedTimer clock;
    clock.start();
    StopStatusMonitor();
    EXPECT_GE(clock.elapsed(), 700); // four 100 ms ticks each
    EXPECT_FALSE(frmStat->Showing());
    EXPECT_FALSE(frmStat_QWC->Showing());
    EXPECT_EQ(mdlGeneral->LineHolder(), ridNone);
    EXPECT_TRUE(frmStat->StopPolling);
    // Each stop ends with ".": the driver gets two, the last line is one, and no poll follows.
    ASSERT_TRUE(WaitFor([this] { return driver->receivedLines().count(".") == 2; }));
    Pause(600);
    const QList<QByteArray> lines = WithoutModelQueries(TakeSentLines());
    EXPECT_EQ(lines.count("."), 2);
    EXPECT_EQ(lines.last(), ".");
}

TEST_F(WaitsTest, TickWaits) {
    QElapsedTimer clock;
    clock.start();
    WaitTicks(*frmMain->Timer1, 4);
    EXPECT_GE(clock.elapsed(), 390);
    EXPECT_FALSE(frmMain->Timer1->Enabled());

    // An answer ends the tick wait early.
    const Ticket question = mdlGeneral->SendQuestion(QByteArray("#5\r"), ridNone);
    clock.restart();
    WaitTicksOrAnswer(question, *frmMain->Timer1, 30);
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_TRUE(question->Answered());
}

} // namespace
