// The first series' logging window against the simulated driver: the set-up lines, the start
// line, the read-back of 16-bit words and 32-bit pairs drawn on the canvas, Rolling and STOP,
// typed addresses, and the view controls and printout.
#include "LoggingTestSupport.h"

#include "link/UnitGeneral.h"
#include "logging/UnitLogging.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// The colour the first trace is drawn in; the pixel checks compare it exactly, so any blending or
// other colour on a pixel counts as no trace.
const QColor kRed(255, 0, 0);

// Every test starts with the first-series window open on "QWA-D56" and the launch traffic already
// drained, so a test sees only the lines its own actions send.
class FirstSeriesLoggingTest : public LoggingTest {
protected:
    void SetUp() override {
        LoggingTest::SetUp();
        // The parameters must be on the driver before Launch, because the launch reads them to set
        // the window's scales.
        StartOnSeries(0, "QWA-D56");
        for (const auto& [n, value] : {std::pair{3, 16}, {7, 3000}, {8, 40}, {41, 39}})
            driver->setParameter('X', n, value);
        Launch();
        ASSERT_TRUE(frmLogging->isVisible());
        // Discards the launch queries so that later TakeSentLines or TakeAskedLines calls start
        // empty.
        TakeSentLines();
    }
    // A one-shot run is over when the button caption goes back from "STOP" to "RUN". The 20 s
    // limit covers the whole word-by-word read-back.
    void RunOnce() {
        frmLogging->btnRun->click();
        ASSERT_TRUE(WaitFor([] { return frmLogging->btnRun->text() == "RUN"; }, 20000));
    }
    // Returns a reference to the canvas image, so each call sees the latest redraw.
    const QImage& Picture() { return frmLogging->Canvas().Image(); }
};

TEST_F(FirstSeriesLoggingTest, OneShotRecordsSixteenBitWordsAndDrawsThem) {
    Axis().logging().waveform = [](int, int) { return 25000; }; // half of full scale 50000
    Choose(frmLogging->cmbLogVal1, 10);                         // VELACT, 16 bits
    frmLogging->trkT->setValue(1);                              // 1 ms x 1 x 2000 / 10 = 200 ms
    // 200 ms over the plot's ten divisions gives the 20 shown per division.
    EXPECT_EQ(frmLogging->lblTend->text(), "200");
    EXPECT_EQ(frmLogging->Label28->text(), "20");
    EXPECT_EQ(frmLogging->Label15->text(), "rpm/div");
    // These checks run before the wait, while the run is still in progress: the send box is locked
    // and the time slider is disabled until the read-back ends.
    frmLogging->btnRun->click();
    EXPECT_EQ(frmLogging->btnRun->text(), "STOP");
    EXPECT_TRUE(frmMain->edtSend->isReadOnly());
    EXPECT_FALSE(frmLogging->trkT->isEnabled());
    ASSERT_TRUE(WaitFor([] { return frmLogging->btnRun->text() == "RUN"; }, 20000));
    const QList<QByteArray> lines = TakeAskedLines();
    ASSERT_GE(lines.size(), 6);
    // Set-up and start come first. "#$D000" then asks for word 0, and each ",?" after it asks for
    // the next word.
    EXPECT_EQ(lines.mid(0, 6),
              (QList<QByteArray>{"LC", "#&DFFE=007E", "#$DFFA=1", "#$DFFC=1", "L", "#$D000"}));
    // X = 500 n / 200 + 66 passes 566 at word 201: 202 words.
    EXPECT_EQ(lines.size(), 5 + 202);
    // Of the 207 lines, 5 are set-up, "#$D000" is word 0 and 201 ",?" lines are words 1 to 201, so
    // the read-back ends on a ",?".
    EXPECT_EQ(lines.back(), ",?");
    // LogSampleIndex counts the words stored, one for each read request.
    EXPECT_EQ(frmLogging->LogSampleIndex, 202);
    EXPECT_TRUE(frmLogging->DataValid);
    // Once the run ends, the send box and the time slider are given back.
    EXPECT_FALSE(frmMain->edtSend->isReadOnly());
    EXPECT_TRUE(frmLogging->trkT->isEnabled());
    // 25000 of 50000 is half way up: y = 270 - 80 = 190, drawn across the plot.
    for (int x : {70, 200, 400, 565})
        EXPECT_EQ(Picture().pixelColor(x, 190), kRed) << x;
    // The red line stops short of x 566, the plot's right edge.
    EXPECT_NE(Picture().pixelColor(566, 190), kRed);
}

TEST_F(FirstSeriesLoggingTest, ThirtyTwoBitSamplesArePairedLowWordFirst) {
    // 65535 splits into a low word 0xFFFF, which is stored signed as -1, and a high word 0.
    Axis().logging().waveform = [](int, int) { return 65535; }; // low word -1, high word 0
    frmLogging->trkT->setValue(5); // POSACT: 1 x 5 x 1000 / 10 = 500 ms
    EXPECT_EQ(frmLogging->TimeSpan, 500);
    RunOnce();
    // The default variable is 32 bits, so the word count sent is 2 where the 16-bit run above sent
    // "#$DFFC=1".
    EXPECT_TRUE(TakeSentLines().contains("#$DFFC=2"));
    // LogData holds raw words, so the low word is at index 0 and the high word at index 1.
    EXPECT_EQ(frmLogging->LogData[0], -1);
    EXPECT_EQ(frmLogging->LogData[1], 0);
    EXPECT_EQ(frmLogging->LogSampleIndex, 1003); // word 1002 is the first past the edge
    // The last point drawn lands on the right edge, x 566.
    EXPECT_EQ(frmLogging->LastPointX, 566);
    // 65535 of 1000000 is 10.48 pixels above the centre line 270.
    EXPECT_EQ(Picture().pixelColor(300, 259), kRed);
    EXPECT_NE(Picture().pixelColor(300, 270), kRed);
}

// cmbLogMode index 1 is Rolling. A second driver start with no further click shows the run
// restarted by itself.
TEST_F(FirstSeriesLoggingTest, RollingRepeatsUntilStop) {
    Choose(frmLogging->cmbLogVal1, 10);
    frmLogging->trkT->setValue(1);
    Choose(frmLogging->cmbLogMode, 1);
    frmLogging->btnRun->click();
    ASSERT_TRUE(WaitFor([this] { return Axis().logging().starts >= 2; }, 20000));
    EXPECT_EQ(frmLogging->btnRun->text(), "STOP");
    frmLogging->btnRun->click();
    EXPECT_EQ(frmLogging->btnRun->text(), "RUN");
    EXPECT_FALSE(frmMain->edtSend->isReadOnly());
    // After STOP the start count must not grow during the next 500 ms, so no queued restart
    // survives the stop.
    const int starts = Axis().logging().starts;
    Pause(500);
    EXPECT_EQ(Axis().logging().starts, starts);
}

// STOP is clicked 150 ms after RUN, while the progress timer is still waiting for the recording to
// finish.
TEST_F(FirstSeriesLoggingTest, StopDuringTheProgressWaitReadsNothing) {
    frmLogging->btnRun->click();
    Pause(150);
    frmLogging->btnRun->click();
    // The first "LC" comes from the run's set-up and the second from the stop.
    ASSERT_TRUE(WaitFor([this] { return driver->receivedLines().count("LC") == 2; }));
    Pause(300);
    const QList<QByteArray> lines = TakeSentLines();
    // No "#$D000" means the read-back never began.
    EXPECT_FALSE(lines.contains("#$D000"));
    // The stop ends the traffic with "LC" followed by "VER", the same command-then-"VER" pattern
    // the period writes show.
    EXPECT_EQ(lines.mid(lines.size() - 2), (QList<QByteArray>{"LC", "VER"}));
    // The timer is stopped, so no read-back can start later.
    EXPECT_FALSE(frmLogging->TimerProgress->isActive());
}

TEST_F(FirstSeriesLoggingTest, TypedAddressesNeedFourHexDigits) {
    QTest::keyClicks(frmLogging->cmbLogVal1->lineEdit(), "");
    // Selecting everything first makes the typed text replace the box's contents. Lower-case input
    // shows up upper-case.
    frmLogging->cmbLogVal1->lineEdit()->selectAll();
    QTest::keyClicks(frmLogging->cmbLogVal1->lineEdit(), "12f");
    EXPECT_EQ(frmLogging->cmbLogVal1->currentText(), "12F");
    // "12F" matches no list item, so the box reports no selection.
    EXPECT_EQ(frmLogging->cmbLogVal1->ItemIndex(), -1);
    // With only three characters the run is refused before anything is sent.
    frmLogging->btnRun->click();
    EXPECT_TRUE(TakeLinesAfterPause().isEmpty());
    EXPECT_EQ(frmLogging->btnRun->text(), "RUN");
    // The text is appended, making "12FFXY". The run now goes ahead and sends the whole text,
    // upper-cased.
    QTest::keyClicks(frmLogging->cmbLogVal1->lineEdit(), "fxy");
    frmLogging->btnRun->click();
    const QList<QByteArray> lines = TakeLines(5);
    EXPECT_TRUE(lines.contains("#&DFFE=12FFXY"));
    // A typed address is read as 16-bit words, one word per sample.
    EXPECT_TRUE(lines.contains("#$DFFC=1"));
    // Stops the run this test started.
    frmLogging->btnRun->click(); // STOP
}

TEST_F(FirstSeriesLoggingTest, PeriodChangesAreCheckedAndSentAtOnce) {
    // Choosing a period writes it to the driver at once, followed by "VER".
    Choose(frmLogging->cmbLogTime, 4);
    EXPECT_EQ(TakeLines(2), (QList<QByteArray>{"#$DFFA=5", "VER"}));
    EXPECT_EQ(frmLogging->TimeSpan, 5000); // POSACT: 5 x 10 x 1000 / 10
    // An editable box and activated(-1) stand for a period typed outside the list. 300 lies
    // outside the 1 to 255 range named in the message, so nothing is sent.
    frmLogging->cmbLogTime->setEditable(true);
    frmLogging->cmbLogTime->setEditText("300");
    emit frmLogging->cmbLogTime->activated(-1);
    EXPECT_TRUE(HasMessage("ﾃﾞｰﾀ取込周期の設定が不正です。\n1～255の範囲で設定してください。"));
    EXPECT_TRUE(TakeLinesAfterPause().isEmpty());

    // During the read-back too: the write moves the driver's place in its memory, and the words
    // after it are still the recorded ones. The user picks the period while the driver is busy
    // with the 50th request.
    frmLogging->cmbLogTime->setEditable(false);
    // Each word gets its own value, so a word read from the wrong place or twice shows up in the
    // final loop.
    Axis().logging().waveform = [](int, int k) { return k * 37 - 20000; };
    Choose(frmLogging->cmbLogVal1, 10); // 16 bits
    frmLogging->trkT->setValue(1);
    // Counts ",?" requests as the driver receives them. At the 50th, singleShot(0) queues the
    // period choice to run after this handler returns, so it lands in the middle of the read-back.
    int requests = 0;
    QObject::connect(driver.get(), &sim::SimulatedDriver::lineReceived, driver.get(),
                     [&](const QByteArray& line) {
                         if (line == ",?" && ++requests == 50)
                             QTimer::singleShot(0, [] { Choose(frmLogging->cmbLogTime, 2); });
                     });
    RunOnce();
    const QList<QByteArray> lines = TakeAskedLines();
    // cmbLogTime index 2 writes period 3.
    const qsizetype write = lines.indexOf("#$DFFA=3");
    ASSERT_GE(write, 0);
    // The first word asked after the write, word n, is asked at 0xD000 + 2 x n.
    const qsizetype n = std::count_if(lines.begin(), lines.begin() + write, [](const auto& line) {
        return line == ",?" || line == "#$D000";
    });
    // With n = 51 this is 0xD000 + 102, sent as "#$D066".
    const QByteArray readdressed = "#$" + QByteArray::number(0xD000 + 2 * n, 16).toUpper();
    // Around the write, the last word read before it, the write itself, the readdressing to word n
    // and the next word read.
    EXPECT_EQ(lines.mid(write - 1, 4), (QList<QByteArray>{",?", "#$DFFA=3", readdressed, ",?"}));
    // All 202 words match the waveform, so across the write no word was lost, repeated or taken
    // from the wrong place.
    ASSERT_EQ(frmLogging->LogSampleIndex, 202);
    for (int n = 0; n < 202; ++n)
        ASSERT_EQ(frmLogging->LogData[static_cast<size_t>(n)], n * 37 - 20000) << n;
}

TEST_F(FirstSeriesLoggingTest, ViewControlsRescaleAndShiftTheStoredTrace) {
    Axis().logging().waveform = [](int, int) { return 25000; };
    Choose(frmLogging->cmbLogVal1, 10);
    frmLogging->trkT->setValue(1);
    RunOnce();
    frmLogging->trkY->setValue(5); // full scale 5^5 x 80 = 250000: 25000 is 16 pixels up
    EXPECT_EQ(frmLogging->FullScale, 250000);
    EXPECT_EQ(frmLogging->Label24->text(), "7500");
    // The redraw may come later, so the test waits for the trace at 270 - 80 + 64 = 254, where
    // 25000 is 16 pixels up.
    ASSERT_TRUE(WaitFor([this] { return Picture().pixelColor(300, 254) == kRed; }));
    EXPECT_NE(Picture().pixelColor(300, 190), kRed);
    // Next moves the trace up: OffsetPixels goes negative while Offset_Value counts one step.
    frmLogging->UpDownLogData->Click(logging::UpDown::Button::Next);
    EXPECT_EQ(frmLogging->OffsetPixels, -2);
    EXPECT_EQ(frmLogging->Offset_Value->text(), "1");
    // After ten clicks in all the offset is -32, so the trace moves from row 254 to row 222.
    for (int i = 0; i < 9; ++i)
        frmLogging->UpDownLogData->Click(logging::UpDown::Button::Next);
    EXPECT_EQ(frmLogging->OffsetPixels, -32);
    ASSERT_TRUE(WaitFor([this] { return Picture().pixelColor(300, 222) == kRed; }));
    // Clearing the offset puts the trace back on its unshifted row.
    frmLogging->btnOffsetClearClick();
    EXPECT_EQ(frmLogging->OffsetPixels, 0);
    // Previous moves it the other way, to +2.
    frmLogging->UpDownLogData->Click(logging::UpDown::Button::Previous);
    EXPECT_EQ(frmLogging->OffsetPixels, 2);
    frmLogging->trkTOffset->setValue(10); // FirstSample 2000: grid only
    EXPECT_EQ(frmLogging->FirstSample, 2000);
    // Only 202 words were recorded, so from sample 2000 nothing is drawn. Row 256 is where the
    // trace sat with offset +2.
    ASSERT_TRUE(WaitFor([this] { return Picture().pixelColor(300, 256) != kRed; }));
    EXPECT_FALSE(HasColourInRow(Picture(), 256, 66, 566, kRed));
}

TEST_F(FirstSeriesLoggingTest, PrintsTheWindowToPdf) {
    const QString pdf = configDir.filePath("log.pdf");
    // Stands in for the print dialog: it sends the output to a PDF file and reports the dialog as
    // accepted.
    ui::SetPrintDialogResponder([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    frmLogging->btnPrint->click();
    // Resets the responder so later tests get the default dialog behaviour.
    ui::SetPrintDialogResponder({});
    // More than 1000 bytes shows that the page was actually written.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(frmLogging->cmbLogVal1->isVisible());
    EXPECT_FALSE(frmLogging->edtLogVal1_Dummy->isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FirstSeriesLoggingTest, VaryingWaveformsAreStoredWordByWord) {
    Axis().logging().waveform = [](int, int k) { return k * 37 - 20000; };
    Choose(frmLogging->cmbLogVal1, 10); // 16 bits
    frmLogging->trkT->setValue(1);
    RunOnce();
    ASSERT_EQ(frmLogging->LogSampleIndex, 202);
    for (int n = 0; n < 202; ++n)
        ASSERT_EQ(frmLogging->LogData[static_cast<size_t>(n)], n * 37 - 20000) << n;

    // Values cross zero and need more than 16 bits, so both halves of each pair vary.
    Axis().logging().waveform = [](int, int k) { return k * 123457 - 5000000; };
    // List item 2 is a 32-bit variable: 202 words hold 101 samples.
    Choose(frmLogging->cmbLogVal1, 2); // 32 bits, low word first
    RunOnce();
    ASSERT_EQ(frmLogging->LogSampleIndex, 202);
    for (int k = 0; k < 101; ++k) {
        // The cast to unsigned makes >> 16 a logical shift, so the expected high word is the
        // two's-complement top half. For k = 0 that is the top half of -5000000.
        const auto bits = static_cast<std::uint32_t>(k * 123457 - 5000000);
        ASSERT_EQ(frmLogging->LogData[static_cast<size_t>(2 * k)],
                  static_cast<std::int16_t>(bits & 0xFFFF))
            << k;
        ASSERT_EQ(frmLogging->LogData[static_cast<size_t>(2 * k + 1)],
                  static_cast<std::int16_t>(bits >> 16))
            << k;
    }
}

TEST_F(FirstSeriesLoggingTest, StartLineCarriesItsBlanksAt9600) {
    // The baud rate is written while the program is stopped, then the program is started and
    // launched again.
    StopProgram();
    WriteSetting("Comm", "Baudrate", 9600);
    StartProgram();
    Launch();
    ASSERT_TRUE(frmLogging->isVisible());
    // Clears the driver's record so the tail compared below comes only from RUN and STOP.
    driver->clearReceived();
    // RUN then STOP at once. Each line ends in "\r", and the start "L" is sent with two leading
    // blanks at 9600.
    frmLogging->btnRun->click();
    frmLogging->btnRun->click();
    const QByteArray end = "\r#$DFFC=2\rVER\r  L\rVER\rLC\rVER\r";
    // The wait's result is ignored so that the check below prints the received bytes when it
    // fails.
    WaitFor([&] { return driver->receivedBytes().endsWith(end); });
    EXPECT_TRUE(driver->receivedBytes().endsWith(end)) << driver->receivedBytes().constData();
}

TEST_F(FirstSeriesLoggingTest, PrintFailureIsToldAndThePlainEditStandsInForTheBox) {
    // This text should move into the plain edit during printing.
    frmLogging->cmbLogVal1->setEditText("12AB");
    ui::SetPrintDialogResponder([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so writing the PDF fails.
        printer.setOutputFileName(configDir.filePath("no/such/folder/log.pdf"));
        return true;
    });
    frmLogging->btnPrint->click();
    ui::SetPrintDialogResponder({});
    // The failure is reported exactly once.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "印刷エラーが発生しました。");
    EXPECT_EQ(messages[0].caption, "エラー");
    // The plain edit still holds the box's text, "12AB".
    EXPECT_EQ(frmLogging->edtLogVal1_Dummy->text(), "12AB");
    // Even after a failed print, the combo box comes back and the edit is hidden again.
    EXPECT_TRUE(frmLogging->cmbLogVal1->isVisible());
    EXPECT_FALSE(frmLogging->edtLogVal1_Dummy->isVisible());
}

} // namespace
