// The axis scans: at start-up with the splash window, and the setup dialog's check.
#include "AppTest.h"

#include "editor/UnitDownload.h"
#include "editor/UnitEdit.h"
#include "link/UnitCommCancel.h"
#include "link/UnitGeneral.h"
#include "parameters/UnitPrm.h"
#include "shell/AxisScan.h"
#include "shell/UnitMain.h"
#include "shell/UnitSetup.h"
#include "shell/UnitSplashWindow.h"
#include "status/UnitDataTable.h"
#include "ui/Wait.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

class AxisScanTest : public AppTest {
protected:
    void SetUp() override {
        driverConfig.axes = "XAC";
        AppTest::SetUp();
    }
    static QString Answered(AxisBoxes* boxes) {
        QString letters;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (boxes->BoxOf(letter)->text() == "OK") letters += letter;
        return letters;
    }
    static QList<QByteArray> Probes(char letter) {
        const QByteArray line = QByteArray(1, letter) + ":#33";
        return {line, line};
    }
    // Starts the program with its scan at start, which finds X, A and C and leaves "*".
    void StartUnderAllAxes() {
        StartProgram();
        frmMain->show();
        ASSERT_TRUE(WaitFor([this] { return driver->receivedLines().size() == 53; }));
        ASSERT_EQ(driver->receivedLines().last(), "*:");
        ASSERT_EQ(frmMain->lblAxis->text(), "*");
        TakeSentLines();
    }
    // Makes `window` the active one and gives `widget` the focus, as a user's click does.
    static bool Focus(QWidget* window, QWidget* widget) {
        window->activateWindow();
        const bool active = WaitFor([window] { return QApplication::activeWindow() == window; });
        widget->setFocus();
        return active && QApplication::focusWidget() == widget;
    }
    // Types `text` over the value of `row` of a list window's grid: F2, Ctrl+A, the text, Enter,
    // each key to the focused widget (the cell's editor once open).
    static bool TypeIntoCell(QWidget* window, ui::StringGrid* grid, int row, const QString& text) {
        if (!Focus(window, grid)) return false;
        grid->setCurrentCell(row - 1, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        Type(QApplication::focusWidget(), text + "\r");
        return WaitFor([&] { return !grid->Editing() && grid->Cell(1, row) == text; });
    }
    // The lines the driver received since the scan, and the texts of the boxes shown, for the
    // reports of failed checks.
    std::string Received() const {
        return "\nreceived: " + driver->receivedLines().join(' ').toStdString();
    }
    std::string Shown() const {
        QStringList texts;
        for (const ui::MessageRecord& message : messages)
            texts << message.text;
        return texts.join(" | ").toStdString();
    }
    // A list window's write ends complete, or with a box that says why not.
    bool WriteEnded() {
        return WaitFor(
            [this] {
                return frmCommCancel->Label1->text() == "ダウンロード完了" || !messages.empty();
            },
            20000);
    }
    // Each line of a write goes out once to each axis found.
    void ExpectOncePerAxis(const QByteArray& line) {
        EXPECT_EQ(driver->receivedLines().count(line), 3) << line.toStdString() << Received();
    }
};

TEST_F(AxisScanTest, StartupScanFindsExactlyThePresentAxes) {
    StartProgram();
    bool splashSeen = false;
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(), [&] {
        splashSeen = splashSeen || (frmSplashWindow && frmSplashWindow->isVisible());
    });
    frmMain->show();
    EXPECT_TRUE(splashSeen);
    EXPECT_EQ(frmSplashWindow, nullptr);
    EXPECT_EQ(frmMain->AxisMask, (1 << 23) | (1 << 0) | (1 << 2));
    EXPECT_EQ(Answered(frmSetup->grpAxisCondition), "ACX");
    EXPECT_EQ(frmSetup->grpAxisCondition->BoxOf('X')->palette().color(QPalette::Base),
              QColor(0, 255, 0));
    ASSERT_TRUE(WaitFor([this] { return driver->receivedLines().size() == 53; }));
    const QList<QByteArray> lines = TakeSentLines();
    EXPECT_EQ(lines.mid(0, 2), Probes('X'));
    EXPECT_EQ(lines.mid(6, 2), Probes('A'));
    EXPECT_EQ(lines.mid(50, 2), Probes('W'));
    EXPECT_EQ(lines.last(), "*:");
    EXPECT_TRUE(messages.empty());
    // Under "*" a typed question goes to the first axis found, and the reply says which.
    frmMain->edtSend->setFocus();
    Type(frmMain->edtSend, "#2\r");
    ASSERT_TRUE(WaitFor([] { return frmMain->lblReceive->text() == "1002  (X軸)"; }));
    EXPECT_TRUE(TakeSentLines().contains("X:"));
}

// Under "*" after the scan, the data table's write puts each edited value into every axis found.
TEST_F(AxisScanTest, UnderAllAxesTheDataTableWritesEveryAxisFound) {
    StartUnderAllAxes();
    frmMain->btnPopupDataTable->trigger();
    ASSERT_TRUE(frmDataTable->isVisible());
    ui::StringGrid* grid = frmDataTable->grdDataTable;
    ASSERT_EQ(grid->RowCount(), 385);
    ASSERT_TRUE(TypeIntoCell(frmDataTable, grid, 2, "-123"));
    ASSERT_TRUE(TypeIntoCell(frmDataTable, grid, 301, "4567"));
    frmDataTable->btnSendDataTable->click();
    ASSERT_TRUE(WriteEnded()) << Received();
    Pause(200); // nothing more is told
    EXPECT_EQ(Shown(), "") << Received();
    EXPECT_EQ(frmCommCancel->Label1->text().toStdString(), "ダウンロード完了");
    for (const char axis : {'X', 'A', 'C'}) {
        EXPECT_EQ(driver->axis(axis).dataTableEntry(1), -123) << axis << Received();
        EXPECT_EQ(driver->axis(axis).dataTableEntry(300), 4567) << axis << Received();
    }
    ExpectOncePerAxis("*DTPT=-123");
    ExpectOncePerAxis("*DTPT=4567");
    EXPECT_EQ(grid->CellTextColor(1, 2), QColor(Qt::black));
    EXPECT_EQ(grid->CellTextColor(1, 301), QColor(Qt::black));
}

// Under "*" after the scan, the parameter list's write puts the edited value into every axis.
TEST_F(AxisScanTest, UnderAllAxesTheParameterListWritesEveryAxisFound) {
    StartUnderAllAxes();
    frmMain->btnPopupPrm->trigger();
    ASSERT_TRUE(frmPrm->isVisible());
    ASSERT_TRUE(TypeIntoCell(frmPrm, frmPrm->grdPrm, 6, "4321"));
    frmPrm->btnSendPrm->click();
    ASSERT_TRUE(WriteEnded()) << Received();
    Pause(200);
    EXPECT_EQ(Shown(), "") << Received();
    EXPECT_EQ(frmCommCancel->Label1->text().toStdString(), "ダウンロード完了");
    for (const char axis : {'X', 'A', 'C'})
        EXPECT_EQ(driver->parameter(axis, 5), 4321) << axis << Received();
    ExpectOncePerAxis("#5=4321");
    EXPECT_EQ(frmPrm->grdPrm->CellTextColor(1, 6), QColor(Qt::black));
    EXPECT_EQ(frmPrm->Busy, 0);
}

// Under "*" after the scan, the editor's data download writes every value into every axis.
TEST_F(AxisScanTest, UnderAllAxesTheDataDownloadWritesEveryAxisFound) {
    StartUnderAllAxes();
    frmEdit->Show();
    ASSERT_TRUE(Focus(frmEdit, frmEdit->memMain2));
    Type(QApplication::focusWidget(), "10\r-20\r30");
    frmEdit->RunDownloadCamItem->trigger();
    ASSERT_TRUE(frmDownload->isVisible());
    ASSERT_EQ(frmDownload->cmbFirst->currentText(), "#%00090000");
    frmDownload->btnStart->click();
    ASSERT_TRUE(WaitFor([this] { return messages.size() >= 2; }, 20000)) << Received();
    Pause(200);
    EXPECT_EQ(Shown(),
              "編集画面上のデータを転送します。よろしいですか？ | ダウンロード終了しました。")
        << Received();
    const std::pair<const char*, std::string> written[] = {
        {"#%00090000", "10"}, {"#%00090002", "-20"}, {"#%00090004", "30"}};
    for (const char axis : {'X', 'A', 'C'})
        for (const auto& [address, value] : written)
            EXPECT_EQ(
                driver->axis(axis).memory().read(*sim::DriverMemory::parse(address)).toStdString(),
                value)
                << axis << " " << address << Received();
    for (const QByteArray line : {"#%00090000=10", ",-20", ",30"})
        ExpectOncePerAxis(line);
}

TEST_F(AxisScanTest, StartupScanOffSendsNothing) {
    WriteSetting("Comm", "TransmitCheck", 2);
    StartProgram();
    frmMain->show();
    Pause(200);
    EXPECT_TRUE(driver->receivedLines().isEmpty());
    EXPECT_EQ(frmMain->AxisMask, 0);
}

TEST_F(AxisScanTest, CancelledStartupScanKeepsWhatItFoundAndStillDesignatesAll) {
    driver->setAxes("C");
    StartProgram();
    int lines = 0;
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(), [&] {
        if (++lines == 4 && frmSplashWindow) // during Y: X was silent
            frmSplashWindow->btnCancel->click();
    });
    frmMain->show();
    EXPECT_EQ(frmMain->AxisMask, 0);
    EXPECT_TRUE(messages.empty()); // no "not found" after a cancel
    ASSERT_TRUE(WaitFor([this] { return driver->receivedLines().size() == 5; }));
    EXPECT_EQ(driver->receivedLines().last(), "*:");
}

TEST_F(AxisScanTest, NoAnsweringAxisIsReportedAtStartup) {
    driver->setAxes("");
    StartProgram();
    frmMain->show();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "通信確立ﾁｪｯｸ完了");
    EXPECT_TRUE(messages[0].text.startsWith("通信可能なﾄﾞﾗｲﾊﾞが見つかりませんでした。"));
}

TEST_F(AxisScanTest, ProbeCountsOnlyTheSecondReplyExactly) {
    StartProgram();
    // A driver that misses the first probe but answers the second counts.
    int seen = 0;
    auto connection =
        QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(), [&] {
            ++seen;
            driver->setFault(seen == 1 ? sim::Fault::Silent : sim::Fault::None);
        });
    EXPECT_TRUE(ProbeAxis('A', *frmMain->Timer3));
    // One that answers only the first probe does not.
    seen = 0;
    QObject::disconnect(connection);
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(), [&] {
        if (++seen == 2) driver->setFault(sim::Fault::Silent);
    });
    driver->setFault(sim::Fault::None);
    EXPECT_FALSE(ProbeAxis('A', *frmMain->Timer3));
    // The right number with extra characters does not count.
    driver->setFault(sim::Fault::None);
    driver->setParameter('X', 33, 880);
    seen = -100;
    EXPECT_FALSE(ProbeAxis('X', *frmMain->Timer3));
}

TEST_F(AxisScanTest, SetupCheckOpensScansDesignatesAndClosesThePort) {
    WriteSetting("Comm", "TransmitCheck", 2);
    StartProgram();
    frmMain->lblAxis->setText("A");
    std::vector<ui::MessageRecord> inDialog;
    ui::SetModalResponder([&](ui::Form&) {
        frmSetup->cmbBaudrate->SetItemIndex(2); // 9600 needs a check before the dialog closes
        frmSetup->btnClose->click();
        inDialog = messages;
        frmSetup->btnCheck->click();
        EXPECT_EQ(frmSetup->btnCheck->text(), "確認");
        EXPECT_TRUE(frmSetup->btnClose->isEnabled());
        EXPECT_FALSE(mdlGeneral->PortForTests().Opened());
        frmSetup->btnClose->click();
        return frmSetup->ModalResultValue();
    });
    frmMain->btnSetup->click();
    ASSERT_EQ(inDialog.size(), 1u);
    EXPECT_EQ(inDialog[0].text, "通信設定が変更されましたので通信確立状況を確認してください。");
    EXPECT_EQ(inDialog[0].caption, "通信確立ﾁｪｯｸ確認");
    EXPECT_TRUE(HasMessage("通信確立ﾁｪｯｸ処理が完了しました。"));
    EXPECT_EQ(frmMain->AxisMask, (1 << 23) | (1 << 0) | (1 << 2));
    EXPECT_EQ(Answered(frmSetup->grpAxisCondition), "ACX");
    EXPECT_EQ(frmMain->Label5->text(), "9600");
    EXPECT_EQ(mdlGeneral->PortForTests().BaudRate, 9600);
    EXPECT_TRUE(mdlGeneral->PortForTests().Opened()); // reopened by the setup button
    EXPECT_EQ(mdlGeneral->LineHolder(), ridTerminal);
    EXPECT_EQ(driver->inputSpeed(), B9600);
    ASSERT_TRUE(WaitFor([this] { return driver->receivedLines().size() == 53; }));
    EXPECT_EQ(driver->receivedLines().last(), "A:");
}

// The simulated driver's pseudo-terminal has no parity to set: at the rate it already runs, some
// kernels refuse even parity outright, others keep 8 data bits without it. The check still opens
// it, what is in force is what it holds, and the axes answer.
TEST_F(AxisScanTest, SetupCheckAtEvenParityFindsTheSimulatedAxes) {
    WriteSetting("Comm", "TransmitCheck", 2);
    StartProgram();
    ui::SetModalResponder([&](ui::Form&) {
        frmSetup->cmbParity->SetItemIndex(1);
        frmSetup->btnCheck->click();
        frmSetup->btnClose->click();
        return frmSetup->ModalResultValue();
    });
    frmMain->btnSetup->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "通信確立ﾁｪｯｸ処理が完了しました。");
    EXPECT_EQ(frmMain->AxisMask, (1 << 23) | (1 << 0) | (1 << 2));
    EXPECT_EQ(Answered(frmSetup->grpAxisCondition), "ACX");
    EXPECT_EQ(frmMain->Label6->text(), "[bps], E, 7, 1");
    EXPECT_EQ(mdlGeneral->PortForTests().ByteSize(), platform::_7);
    EXPECT_EQ(mdlGeneral->PortForTests().ParityBits(), platform::pbEven);
    const termios& applied = mdlGeneral->PortForTests().AppliedSettings();
    const tcflag_t framing = CSIZE | PARENB | PARODD;
    EXPECT_EQ(applied.c_cflag & framing, driver->controlFlags() & framing);
    EXPECT_TRUE(mdlGeneral->PortForTests().Opened()); // reopened by the setup button
    EXPECT_FALSE(frmMain->PortOpenFailed);
}

TEST_F(AxisScanTest, SetupCheckStoppedEarlyStillDesignatesAndSummarises) {
    WriteSetting("Comm", "TransmitCheck", 2);
    StartProgram();
    int lines = 0;
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(), [&] {
        if (++lines == 6) // during Z
            QTimer::singleShot(0, [] { frmSetup->btnCheck->click(); });
    });
    ui::SetModalResponder([&](ui::Form&) {
        frmSetup->btnCheck->click();
        frmSetup->btnClose->click();
        return frmSetup->ModalResultValue();
    });
    frmMain->btnSetup->click();
    EXPECT_EQ(frmSetup->ProgressBar1->value(), 0);
    EXPECT_EQ(frmMain->AxisMask, 1 << 23);
    EXPECT_EQ(Answered(frmSetup->grpAxisCondition), "X");
    EXPECT_TRUE(HasMessage("通信確立ﾁｪｯｸ処理が完了しました。"));
    ASSERT_TRUE(WaitFor([this] { return driver->receivedLines().size() == 7; }));
    EXPECT_EQ(driver->receivedLines().last(), "*:");
}

// 確認 on a port that will not open: one warning, nothing sent, and the end of the program with
// the settings the dialog shows.
TEST_F(AxisScanTest, SetupCheckWithAPortThatWillNotOpenSendsNothing) {
    WriteSetting("Comm", "TransmitCheck", 2);
    StartProgram();
    ui::SetModalResponder([&](ui::Form&) {
        frmSetup->cmbPort->SetItemIndex(1); // Comm2 has no device here
        frmSetup->btnCheck->click();
        return frmSetup->ModalResultValue();
    });
    driver->clearReceived();
    frmMain->btnSetup->click();
    // One warning, and the program ends: no word of drivers not found, since nothing was sent,
    // and no second warning from the setup button.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Commポートがオープンできませんでした。\n再度ｱﾌﾟﾘｹｰｼｮﾝを立ち上げ直してください。");
    EXPECT_EQ(messages[0].caption, "警告");
    EXPECT_EQ(frmSetup->btnCheck->text(), "確認");
    EXPECT_TRUE(frmSetup->btnClose->isEnabled());
    EXPECT_FALSE(frmSetup->isVisible());
    EXPECT_TRUE(ui::QuitRequested());
    EXPECT_EQ(frmSetup->cmbPort->ItemIndex(), 1); // kept, to be saved as the dialog shows it
    Pause(100);
    EXPECT_TRUE(driver->receivedLines().isEmpty());
    EXPECT_TRUE(frmMain->PortOpenFailed);
}

TEST_F(AxisScanTest, SendFailureInTheCheckReturnsTheDialogToIdle) {
    WriteSetting("Comm", "TransmitCheck", 2);
    StartProgram();
    int lines = 0;
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(), [&] {
        if (++lines == 3) driver->hangUp();
    });
    ui::SetModalResponder([&](ui::Form&) {
        frmSetup->btnCheck->click();
        EXPECT_EQ(frmSetup->btnCheck->text(), "確認");
        EXPECT_TRUE(frmSetup->btnClose->isEnabled());
        EXPECT_FALSE(mdlGeneral->PortForTests().Opened());
        frmSetup->btnClose->click();
        return frmSetup->ModalResultValue();
    });
    frmMain->btnSetup->click();
    // The lost line is told once, by the owner of the line; the scan adds no second box. (The
    // port that cannot be reopened after the dialog is a failure of its own.)
    ASSERT_GE(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Commポートとの接続が切れました。"));
    EXPECT_FALSE(HasMessage("通信確立中に送信エラーを検知しました。"));
    for (size_t i = 1; i < messages.size(); ++i)
        EXPECT_TRUE(messages[i].text.startsWith("Commポートがオープンできませんでした。"))
            << messages[i].text.toStdString();
}

TEST_F(AxisScanTest, SendFailureWithoutALostLineIsToldInTheScansWords) {
    WriteSetting("Comm", "TransmitCheck", 2);
    StartProgram();
    ui::SetModalResponder([&](ui::Form&) {
        mdlGeneral->PortForTests().Close(); // the scan opens the port, so close it behind its back
        QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(),
                         [] { mdlGeneral->PortForTests().Close(); });
        frmSetup->btnCheck->click();
        EXPECT_EQ(frmSetup->btnCheck->text(), "確認");
        frmSetup->btnClose->click();
        return frmSetup->ModalResultValue();
    });
    frmMain->btnSetup->click();
    EXPECT_TRUE(HasMessage("通信確立中に送信エラーを検知しました。"));
    EXPECT_EQ(mdlGeneral->LineLosses(), 0);
}

} // namespace
