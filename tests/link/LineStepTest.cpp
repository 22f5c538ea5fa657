// The line's step on its own, without windows or a driver: each road is a script of inputs at
// given times and the actions the step answers with, carried out as the data module does (the
// actions of an input, then the next question once the line lets it go). The lines received in
// each road are those a driver that answers in order would send.
#include "link/LineStep.h"

#include <QList>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Ms = LineStep::Ms;

struct Step {
    Ms at;
    std::string input;
    std::vector<std::string> actions; // what the step does, in order
};

struct Road {
    const char* name; // letters, digits and underscores: the test's name
    std::vector<Step> steps;
};

std::string Text(const LineStep::Action& action) {
    using Type = LineStep::Action::Type;
    std::string line = action.line.toStdString();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (action.tooLong) line = "(" + std::to_string(line.size()) + " characters)";
    const std::string id = "q" + std::to_string(action.id);
    switch (action.type) {
    case Type::Send:
        return "send " + line + (action.id ? " " + id : "");
    case Type::Answer:
        return "answer " + id + " " + line + " " + std::string(1, action.axis);
    case Type::Unanswered:
        return "unanswered " + id + (action.asked ? " asked" : "") +
               (action.doubt ? " doubt" : "") + (action.lineLost ? " lost" : "");
    case Type::WriteAnswer:
        return "answered " + id + " " + line + " " + std::string(1, action.axis);
    case Type::WriteTaken:
        return "taken " + id;
    case Type::WriteUnknown:
        return "unknown " + id + (action.asked ? " asked" : "") + (action.doubt ? " doubt" : "") +
               (action.lineLost ? " lost" : "");
    case Type::Unasked:
        return "unasked " + line;
    case Type::Discard:
        return "discard " + line;
    }
    return "?";
}

class Driver {
public:
    // Runs one input ("ask 1 #5", "recv A|B", "tick", ...) and returns what the step did.
    std::vector<std::string> Run(const std::string& input, Ms now) {
        std::istringstream words(input);
        std::string verb;
        words >> verb;
        std::vector<std::string> done;
        if (verb == "failnext") {
            failNext_ = true;
            return done;
        }
        Input(verb, words, now, done);
        Carry(now, done);
        for (step_.Advance(now); step_.HasActions(); step_.Advance(now))
            Carry(now, done);
        return done;
    }

private:
    // "ask ID COMMAND [limit]" asks under "*", "askon AXIS ID COMMAND [limit]" for that axis;
    // "scan ID LINE EXPECTED", "readback ID LINE EXPECTED", "write ID LINE", "writeon AXIS ID
    // LINE".
    void Input(const std::string& verb, std::istringstream& words, Ms now,
               std::vector<std::string>& done) {
        std::vector<std::string> args;
        for (std::string word; words >> word;)
            args.push_back(word);
        const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : ""; };
        const auto line = [](const std::string& text) {
            return QByteArray::fromStdString(text + "\r");
        };
        if (verb == "ask" || verb == "askon") {
            const std::size_t first = verb == "askon" ? 1 : 0;
            LineStep::Question question;
            question.id = std::stoi(arg(first));
            question.line = line(arg(first + 1));
            question.limitMs = arg(first + 2) == "limit" ? 1250 : 0;
            if (verb == "askon") question.axis = arg(0)[0];
            step_.Ask(question, now);
        } else if (verb == "run") { // run ID COMMAND ID COMMAND ...: asked together
            for (std::size_t i = 0; i + 1 < args.size(); i += 2)
                step_.Ask(
                    {std::stoi(arg(i)), line(arg(i + 1)), LineStep::Kind::Question, 0, '*', {}},
                    now);
        } else if (verb == "scan") {
            LineStep::Question probe;
            probe.id = std::stoi(arg(0));
            probe.line = line(arg(1));
            probe.kind = LineStep::Kind::Scan;
            probe.expected = QByteArray::fromStdString(arg(2));
            step_.Ask(probe, now);
        } else if (verb == "readback") { // readback ID COMMAND EXPECTED, to axis X
            step_.Ask({std::stoi(arg(0)), line(arg(1)), LineStep::Kind::Question, 1250, 'X',
                       QByteArray::fromStdString(arg(2))},
                      now);
        } else if (verb == "write") {
            step_.Write(std::stoi(arg(0)), line(arg(1)), now);
        } else if (verb == "writeon") {
            step_.Write(std::stoi(arg(1)), line(arg(2)), now, arg(0)[0]);
        } else if (verb == "recv") {
            std::vector<QByteArray> lines;
            for (const QByteArray& part : QByteArray::fromStdString(arg(0)).split('|'))
                lines.push_back(part);
            step_.Received(lines, now);
        } else if (verb == "tick") {
            step_.Tick(now);
        } else if (verb == "withdraw") {
            step_.Withdraw(std::stoi(arg(0)), now);
        } else if (verb == "purge") {
            step_.Purged(now);
        } else if (verb == "close") {
            step_.PortClosed(now);
        } else if (verb == "open") { // open, open other-rate, open other-device
            step_.PortOpened(now, arg(0).empty(), arg(0) != "other-device");
        } else if (verb == "lost") {
            step_.LineLost();
        } else if (verb == "scanned") {
            step_.SetScannedAxes(QByteArray::fromStdString(arg(0)));
        } else if (verb == "model") { // model X: the model text the step holds for X, or -
            const auto known = step_.ModelText(arg(0)[0]);
            done.push_back("model " + (known ? known->toStdString() : std::string("-")));
        } else if (verb == "settled") {
            done.push_back(std::string("settled ") + (step_.Settled() ? "yes" : "no"));
        } else if (verb == "deadline") { // when the step must be woken next
            const auto next = step_.NextDeadline();
            done.push_back("deadline " + (next ? std::to_string(*next) : std::string("-")));
        } else {
            ADD_FAILURE() << "unknown input " << verb;
        }
    }
    // Carries out the actions as the data module does: a send that fails is told to the step,
    // and the sends after it in the same batch are not made.
    void Carry(Ms now, std::vector<std::string>& done) {
        for (auto actions = step_.TakeActions(); !actions.empty(); actions = step_.TakeActions()) {
            bool failed = false;
            for (const LineStep::Action& action : actions) {
                if (action.type == LineStep::Action::Type::Send) {
                    if (failed) continue;
                    if (failNext_) {
                        failNext_ = false;
                        failed = true;
                        done.push_back("fails " + Text(action).substr(5));
                        step_.SendFailed(action, now);
                        continue;
                    }
                }
                done.push_back(Text(action));
            }
        }
    }
    LineStep step_;
    bool failNext_ = false;
};

// The model texts the driver answers to "VER" in these roads: QWC30 (X, or the only axis under
// "*"), QWC50A_C3 (Y), E-S (a driver without it, on A).
const std::vector<Road> kRoads = {
    // The first line to an axis learns its model text; then every question goes with the "VER"
    // behind it, and its answer is the one line before that "VER"'s answer.
    {"TheFirstQuestionLearnsTheModelTextThenGoesInAFrame",
     {{0, "ask 1 #5", {"send VER", "send VER", "send #33", "send #33"}},
      {5, "recv QWC30|QWC30|88|88", {}},
      {1005,
       "tick",
       {"discard QWC30", "discard QWC30", "discard 88", "discard 88", "send X:", "send #5 q1",
        "send VER"}},
      {1008, "recv 55", {}},
      {1010, "recv QWC30", {"answer q1 55 X"}},
      {1011, "model X", {"model QWC30"}},
      {1012, "settled", {"settled yes"}}}},
    // A write has none, one or more lines before its "VER"'s answer: taken, its answer, not
    // known; its answer may come as late as the driver likes.
    {"AWriteIsToldWhatCameBeforeItsKnownAnswer",
     {{0, "ask 1 VER", {"send VER", "send VER q1", "send #33", "send #33"}},
      {5, "recv QWC30|QWC30|88|88", {}},
      {1005,
       "tick",
       {"answer q1 QWC30 *", "discard QWC30", "discard QWC30", "discard 88", "discard 88"}},
      {1010, "write 2 #1=1", {"send X:", "send #1=1 q2", "send VER"}},
      {1010, "write 3 #2=1", {"send #2=1 q3", "send VER"}},
      {1010, "write 4 #3=1", {"send #3=1 q4", "send VER"}},
      {1010, "write 5 #4=1", {"send #4=1 q5", "send VER"}},
      {1020, "recv QWC30", {"taken q2"}},
      {2500, "tick", {}},
      {3520, "recv E-S|QWC30|OK|QWC30", {"answered q3 E-S X", "answered q4 OK X"}},
      {3530, "recv ALM1|E-S|QWC30", {"unknown q5 asked doubt", "unasked ALM1", "unasked E-S"}},
      {3531, "settled", {"settled yes"}}}},
    // A run of questions asked together shares one frame; a stray line puts the whole run in
    // doubt, and shifts nothing after it.
    {"ARunSharesAFrameAndAStrayLinePutsItInDoubt",
     {{0, "ask 1 VER", {"send VER", "send VER q1", "send #33", "send #33"}},
      {5, "recv QWC30|QWC30|88|88", {}},
      {1005,
       "tick",
       {"answer q1 QWC30 *", "discard QWC30", "discard QWC30", "discard 88", "discard 88"}},
      {1010,
       "run 2 #1 3 #2 4 #3",
       {"send X:", "send #1 q2", "send #2 q3", "send #3 q4", "send VER"}},
      {1012, "recv 1|2", {}},
      {1013, "recv 3|QWC30", {"answer q2 1 X", "answer q3 2 X", "answer q4 3 X"}},
      {1020, "run 5 #2 6 #3", {"send #2 q5", "send #3 q6", "send VER"}},
      {1024,
       "recv 2|ALM5|3|QWC30",
       {"unanswered q5 asked doubt", "unanswered q6 asked doubt", "unasked 2", "unasked ALM5",
        "unasked 3"}},
      {1030, "ask 7 #4", {"send #4 q7", "send VER"}},
      {1032, "recv 4|QWC30", {"answer q7 4 X"}},
      // A line when nothing is out answers nothing.
      {1040, "recv ALM6", {"unasked ALM6"}}}},
    // A question's asker stops waiting at its limit; the question keeps its place, and the line
    // after it is never taken for its answer.
    {"ALateAnswerKeepsItsPlace",
     {{0, "ask 1 VER", {"send VER", "send VER q1", "send #33", "send #33"}},
      {5, "recv QWC30|QWC30|88|88", {}},
      {1005,
       "tick",
       {"answer q1 QWC30 *", "discard QWC30", "discard QWC30", "discard 88", "discard 88"}},
      {1010, "ask 2 #5 limit", {"send X:", "send #5 q2", "send VER"}},
      {2260, "tick", {"unanswered q2 asked"}},
      // Nothing heard of it for a reply time: nothing goes behind it until it is answered.
      {2300, "ask 3 #6", {}},
      {3500, "recv 55|QWC30", {"send #6 q3", "send VER"}},
      {3505, "recv 66|QWC30", {"answer q3 66 X"}}}},
    // A frame whose known answer does not come in its limit: every line out ends, and the silent
    // axis is asked its "VER" pair before anything more goes to it; what waits for it ends when
    // it does not answer that either. Another axis's line goes meanwhile.
    {"ASilentAxisEndsItsLinesAndOthersGoAfterItsLimit",
     {{0, "askon X 1 VER", {"send X:", "send VER", "send VER q1"}},
      {5, "recv QWC30|QWC30", {"answer q1 QWC30 X", "discard QWC30", "discard QWC30"}},
      {10, "writeon X 2 #12=5", {"send #12=5 q2", "send VER"}},
      {10, "askon X 3 #5", {"send #5 q3", "send VER"}},
      {11, "askon Y 4 #5", {}},
      {12, "askon X 5 #6", {}},
      {4010,
       "tick",
       {"unknown q2 asked", "unanswered q3 asked", "send Y:", "send VER", "send VER"}},
      {4011, "model X", {"model -"}},
      {4020,
       "recv QWC50A_C3|QWC50A_C3",
       {"discard QWC50A_C3", "discard QWC50A_C3", "send #5 q4", "send VER"}},
      {4025, "recv 7|QWC50A_C3", {"answer q4 7 Y", "send X:", "send VER", "send VER"}},
      {4030, "askon X 6 #7", {}},
      {4030, "askon Y 7 #8", {}},
      {8030, "tick", {"unanswered q5", "unanswered q6", "send Y:", "send #8 q7", "send VER"}}}},
    // Under "*" with several axes found: a question goes to the first, a write to each, every
    // axis counted against its own known answer; a refusal names its axis.
    {"UnderAllAxesAQuestionGoesToTheFirstAndAWriteToEach",
     {{0, "scanned XY", {}},
      {1, "write 1 *:", {"send *: q1", "taken q1"}},
      {2, "ask 2 #5", {"send X:", "send VER", "send VER"}},
      {5, "recv QWC30|QWC30", {"discard QWC30", "discard QWC30", "send #5 q2", "send VER"}},
      {7, "recv 55|QWC30", {"answer q2 55 X"}},
      {10, "write 3 #12=5", {"send #12=5 q3", "send VER"}},
      {12, "recv QWC30", {"send Y:", "send VER", "send VER"}},
      {15,
       "recv QWC50A_C3|QWC50A_C3",
       {"discard QWC50A_C3", "discard QWC50A_C3", "send #12=5 q3", "send VER"}},
      {18, "recv E-S|QWC50A_C3", {"answered q3 E-S Y"}}}},
    // A driver that answers "VER" with "E-S": its frames close on "VER" and the axis probe
    // together, whose two answers no single answer stands for.
    {"ADriverWithoutVerIsSettledByVerAndTheAxisProbe",
     {{0, "askon A 1 #5", {"send A:", "send VER", "send VER"}},
      {5, "recv E-S|E-S", {"discard E-S", "discard E-S", "send #5 q1", "send VER", "send #33"}},
      {8, "recv E-S|E-S|65", {"answer q1 E-S A"}},
      {10, "writeon A 2 #12=5", {"send #12=5 q2", "send VER", "send #33"}},
      {10, "writeon A 3 #13=5", {"send #13=5 q3", "send VER", "send #33"}},
      {12, "recv E-S|65|E-S|E-S|65", {"taken q2", "answered q3 E-S A"}}}},
    // Under "*" without a scan every driver on the line answers: the learning pair and the probe
    // pair are counted at the line's quiet, and with two drivers nothing can be counted.
    {"UnderAllAxesWithoutAScanTwoDriversAnsweringAreNotCounted",
     {{0, "ask 1 #5", {"send VER", "send VER", "send #33", "send #33"}},
      {5, "recv QWC30|QWC30|QWC30|QWC30|88|89|88|89", {}},
      {1005,
       "tick",
       {"unasked QWC30", "unasked QWC30", "unasked QWC30", "unasked QWC30", "unasked 88",
        "unasked 89", "unasked 88", "unasked 89", "unanswered q1"}}}},
    // One driver counted there: "*" stands for its axis from then on, a driver without "VER"
    // too.
    {"UnderAllAxesWithoutAScanOneDriverStandsForAll",
     {{0, "ask 1 #5", {"send VER", "send VER", "send #33", "send #33"}},
      {5, "recv E-S|E-S|88|88", {}},
      {1005,
       "tick",
       {"discard E-S", "discard E-S", "discard 88", "discard 88", "send X:", "send #5 q1",
        "send VER", "send #33"}},
      {1010, "recv 55|E-S|88", {"answer q1 55 X"}},
      {1020, "write 2 #12=5", {"send #12=5 q2", "send VER", "send #33"}},
      {1025, "recv E-S|88", {"taken q2"}}}},
    // The scan's probes are told by their known answers, late ones too; a probe given up on
    // leaves its answer to the probe of the same axis still asked.
    {"AProbesLateAnswerGoesToAProbeOfItsAxis",
     {{0, "scan 1 X:#33 88", {"send X:#33 q1"}},
      {150, "withdraw 1", {}},
      {150, "scan 2 X:#33 88", {"send X:#33 q2"}},
      {160, "recv 88", {"answer q2 88 X"}},
      {170, "recv 88", {}},
      {200, "scan 3 Y:#33 89", {"send Y:#33 q3"}},
      {1200, "tick", {"unanswered q3 asked"}}}},
    // A close ends every line out and waiting; what comes after the reopen goes to no line sent
    // before it, and the line waits for its quiet.
    {"ACloseEndsEveryLineAndTheLineWaitsUntilItIsBackInStep",
     {{0, "ask 1 VER", {"send VER", "send VER q1", "send #33", "send #33"}},
      {5, "recv QWC30|QWC30|88|88", {}},
      {1005,
       "tick",
       {"answer q1 QWC30 *", "discard QWC30", "discard QWC30", "discard 88", "discard 88"}},
      {1010, "ask 2 #5", {"send X:", "send #5 q2", "send VER"}},
      {1011, "withdraw 2", {}},
      {1012, "ask 3 #6", {"send #6 q3", "send VER"}},
      {1020, "close", {"unanswered q3 asked"}},
      {1030, "open", {}},
      {1031, "ask 4 #7", {}},
      {1040,
       "recv 55|QWC30|66|QWC30",
       {"unasked 55", "unasked QWC30", "unasked 66", "unasked QWC30"}},
      // Back in step once the line is quiet and what went before the close has had its time.
      {5011, "tick", {}},
      {5012, "tick", {"send #7 q4", "send VER"}},
      {5015, "recv 77|QWC30", {"answer q4 77 X"}}}},
    // While the driver's output runs, a write under "*" still goes to each axis, once told.
    {"UnderAllAxesAWriteDuringOutputGoesToEachAxis",
     {{0, "scanned XY", {}},
      {1, "ask 1 ==", {"send X:", "send == q1", "unanswered q1 asked"}},
      {2, "write 2 #12=5", {"send #12=5 q2", "send Y:", "send #12=5 q2", "unknown q2 asked"}}}},
    // Reopened at another rate, the line waits for its quiet: what comes first may be the garbled
    // rest of what went before.
    {"ReopenedAtAnotherRateTheLineWaitsForItsQuiet",
     {{5000, "close", {}},
      {5010, "open other-rate", {}},
      {5010, "ask 1 #5", {}},
      {5020, "recv \x81?", {"unasked \x81?"}},
      {6019, "tick", {}},
      {6020, "tick", {"send VER", "send VER", "send #33", "send #33"}}}},
    // A read-back is closed by the answer it expects, and nothing goes behind it. Another first
    // line has it asked once more with the model query behind it, and both are counted: the
    // second answer is the asker's; a line nothing asked besides puts it in doubt.
    {"AReadBackIsClosedByItsExpectedAnswer",
     {{0, "askon X 1 VER", {"send X:", "send VER", "send VER q1"}},
      {5, "recv QWC30|QWC30", {"answer q1 QWC30 X", "discard QWC30", "discard QWC30"}},
      {10, "readback 2 RRX ROW1", {"send RRX q2"}},
      {11, "askon X 3 #5", {}},
      {20, "recv ROW1", {"answer q2 ROW1 X", "send #5 q3", "send VER"}},
      {25, "recv P5|QWC30", {"answer q3 P5 X"}},
      {30, "readback 4 RRX ROW2", {"send RRX q4"}},
      {40, "recv ROW9", {"send RRX q4", "send VER"}},
      {45, "recv ROW9|QWC30", {"answer q4 ROW9 X"}},
      {50, "readback 5 RRX ROW3", {"send RRX q5"}},
      {55, "recv ALM1", {"send RRX q5", "send VER"}},
      {60, "recv ROW3|QWC30", {"answer q5 ROW3 X"}},
      {70, "readback 6 RRX ROW4", {"send RRX q6"}},
      {75, "recv ALM2", {"send RRX q6", "send VER"}},
      {80,
       "recv ROW4|ROW4|QWC30",
       {"unanswered q6 asked doubt", "unasked ALM2", "unasked ROW4", "unasked ROW4"}}}},
    // A send that fails ends its frame untold on the wire; the line designates afresh.
    {"AFailedSendEndsItsFrame",
     {{0, "askon X 1 VER", {"send X:", "send VER", "send VER q1"}},
      {5, "recv QWC30|QWC30", {"answer q1 QWC30 X", "discard QWC30", "discard QWC30"}},
      {10, "failnext", {}},
      {10, "askon X 2 #5", {"fails #5 q2", "unanswered q2"}},
      {4009, "tick", {}},
      {4011, "askon X 3 #6", {"send X:", "send #6 q3", "send VER"}}}},
    // The driver's continuous output: its lines are unasked until the line is quiet; a write
    // meanwhile goes, not known.
    // A late refusal of the output's command still comes within a frame's limit of the last send.
    {"ContinuousOutputRunsUntilTheLineIsBackInStep",
     {{0, "ask 1 ==", {"send == q1", "unanswered q1 asked"}},
      {5, "recv A", {"unasked A"}},
      {6, "recv B", {"unasked B"}},
      {7, "ask 2 #5", {}},
      {10, "write 3 .", {"send . q3", "unknown q3 asked"}},
      {12, "recv C", {"unasked C"}},
      {1012, "tick", {}},
      {4009, "tick", {}},
      {4010, "tick", {"send VER", "send VER", "send #33", "send #33"}}}},
};

// A failing road is named by its test's name; its steps are not printed as bytes.
void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

class LineStepRoad : public testing::TestWithParam<Road> {};

TEST_P(LineStepRoad, EveryStepDoesWhatTheRoadSays) {
    Driver driver;
    for (const Step& step : GetParam().steps)
        EXPECT_EQ(driver.Run(step.input, step.at), step.actions)
            << "at " << step.at << " ms, " << step.input;
}

INSTANTIATE_TEST_SUITE_P(LineStepTest, LineStepRoad, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
