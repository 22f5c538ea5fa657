// What the status monitor window tests share: a program started on a series against the
// simulated driver, the status button, and readers of lamps, bars and the lines sent.
#pragma once

#include "AppTest.h"

#include "link/UnitGeneral.h"
#include "shell/UnitMain.h"
#include "status/UnitStat.h"
#include "status/UnitStat_QWC.h"

#include <QLabel>

class StatusMonitorTest : public AppTest {
protected:
    void Start(int series, const QByteArray& model = {}) { StartOnSeries(series, model); }

    void Reply(const QByteArray& command, std::optional<QByteArray> reply) {
        driver->setStatusReply('X', command, std::move(reply));
    }

    // Presses the status button.
    void Launch() { frmMain->btnStat->click(); }

    // Presses the status button; the monitor that opened.
    TStatusMonitor* LaunchSettled() {
        Launch();
        return frmStat->Showing() ? static_cast<TStatusMonitor*>(frmStat)
                                  : static_cast<TStatusMonitor*>(frmStat_QWC);
    }

    // Waits until the program has asked `count` lines since the last take, and takes them: the
    // monitors' own lines, without the lines the line's step sends around them.
    QList<QByteArray> TakeLines(int count, int timeoutMs = 10000) {
        WaitFor([&] { return AskedLines().size() >= count; }, timeoutMs);
        return TakeAskedLines().mid(0, count);
    }

    // The lines asked so far, from the first one equal to `line` (inclusive) on.
    QList<QByteArray> LinesFrom(const QByteArray& line) const {
        const qsizetype first = AskedLines().indexOf(line);
        return first < 0 ? QList<QByteArray>{} : AskedLines().mid(first);
    }

    // Waits until `line` has been received `times` times. The monitor asks its polls a run at a
    // time, the next run once the last is answered: the first step's line asked n + 2 times
    // shows n whole cycles answered.
    bool WaitForLine(const QByteArray& line, int times = 1, int timeoutMs = 10000) {
        return WaitFor([&] { return driver->receivedLines().count(line) >= times; }, timeoutMs);
    }

    static bool On(const QLabel* lamp) { return lamp->text() == " 1"; }
    static QColor Colour(const QWidget* widget) {
        return widget->palette().color(QPalette::Window);
    }
    template <typename Shapes> static int LitSegments(const Shapes& shapes) {
        int lit = 0;
        for (const QWidget* shape : shapes)
            lit += Colour(shape) != QColor(Qt::white);
        return lit;
    }
};
