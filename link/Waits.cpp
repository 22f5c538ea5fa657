#include "Waits.h"

#include "UnitGeneral.h"
#include "ui/Wait.h"

#include <QPointer>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Runs the event loop until `done` holds, the program ends or the line is lost.
template <class Done> void WaitOnLine(Done done) {
    const int losses = mdlGeneral->LineLosses();
    while (!done() && !ui::QuitRequested() && mdlGeneral->LineLosses() == losses)
        ui::ProcessMessages();
}

} // namespace

bool WaitForAnswer(const Ticket& question) {
    WaitOnLine([&] { return !question->Waiting(); });
    // A wait that ends otherwise (the program ends, the line is lost) gives its question up.
    if (question->Waiting()) mdlGeneral->Withdraw(question);
    return question->Answered();
}

bool AskAndWait(const QByteArray& line) {
    const Ticket question = mdlGeneral->SendQuestion(line, ridNone);
    if (!WaitForAnswer(question)) return false;
    mdlGeneral->KeepAnswer(question);
    return true;
}

void WaitUntilAsked(const Ticket& question) {
    WaitOnLine([&] { return question->asked || !question->Waiting(); });
}

void WaitTicks(ui::Timer& timer, int n) {
    timer.Tag = 0;
    timer.SetEnabled(true);
    ui::ProcessMessagesUntil([&] { return timer.Tag >= n; });
    timer.SetEnabled(false);
}

void WaitTicksOrAnswer(const Ticket& question, ui::Timer& timer, int n) {
    timer.Tag = 0;
    timer.SetEnabled(true);
    WaitOnLine([&] { return !question->Waiting() || timer.Tag >= n; });
    timer.SetEnabled(false);
}

ModelQuery QueryDriverModel() {
    const int losses = mdlGeneral->LineLosses();
    for (int round = 0; round < 2; ++round) {
        try {
            if (!AskAndWait(QByteArray("VER\r"))) return ModelQuery::NoAnswer;
        } catch (const platform::ECommError&) {
            mdlGeneral->ReportNoDriver(losses);
            return ModelQuery::SendFailed;
        }
    }
    return ModelQuery::Answered;
}

namespace {

struct DriveScreen {
    QPointer<ui::Form> form;
    DriveScreenKind kind;
};

std::vector<DriveScreen>& DriveScreens() {
    static std::vector<DriveScreen> screens;
    return screens;
}

// Hides each showing drive screen that `picked` names, the status monitors first: theirs are the
// only hide handlers that send, and they stop polling before anything else changes hands.
void HidePicked(const std::function<bool(const DriveScreen&)>& picked) {
    const std::vector<DriveScreen> screens = DriveScreens(); // a hide handler runs waits
    for (const bool monitors : {true, false})
        for (const DriveScreen& screen : screens)
            if ((screen.kind == DriveScreenKind::StatusMonitor) == monitors && screen.form &&
                screen.form->Showing() && picked(screen))
                screen.form->Hide();
}

} // namespace

void JoinDriveScreens(ui::Form* screen, DriveScreenKind kind) {
    std::erase_if(DriveScreens(), [](const DriveScreen& s) { return s.form.isNull(); });
    DriveScreens().push_back({screen, kind});
}

void HideDriveScreens() {
    HidePicked([](const DriveScreen&) { return true; });
}

void HideDriveScreensExcept(std::initializer_list<const ui::Form*> spared) {
    HidePicked([spared](const DriveScreen& screen) {
        return std::find(spared.begin(), spared.end(), screen.form.data()) == spared.end();
    });
}

void HideDriveScreensExcept(DriveScreenKind spared) {
    HidePicked([spared](const DriveScreen& screen) { return screen.kind != spared; });
}

void HideDriveScreensOf(DriveScreenKind kind) {
    HidePicked([kind](const DriveScreen& screen) { return screen.kind == kind; });
}

void StopStatusMonitor() {
    HideDriveScreensOf(DriveScreenKind::StatusMonitor);
}
