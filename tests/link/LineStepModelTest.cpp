// The line's step against a model of the drivers: record reads (a selection, then the selected
// value), parameter reads one question at a time and in runs, write runs with a read straight
// behind them, questions to an absent axis; with writes refused and done late, answers up to 3 s
// late, stray lines, "*" with every axis answering, model texts that change or are "E-S", late
// scan probes, and purges, reopened ports, rate changes, typed writes and withdrawals among them.
// Every answer the step hands out must be the driver's one answer to that question, every write
// told taken must have been carried out and every refusal told must have been given, and every
// line must end once.
#include "ModelLine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using model::Driver;
using model::Ms;
using model::Type;

struct Row {
    std::string name{};
    Driver::Settings settings{};
    QByteArray scanned{}; // what the scan found (empty: no scan)
    char axis = 'X';      // the axis the chains address
    bool strays = false;
    bool upsets = false;
    bool modelChanges = false;
    int writeRun = 0; // a write run of this many values, then a read straight behind it
    bool absentAxis = false;
    bool silentSpells = false;        // Y, read meanwhile, falls silent now and then
    bool readAxisFallsSilent = false; // the axis the chains read falls silent now and then
    bool uncounted = false; // the drivers cannot be counted: nothing is answered, for 10 min
};

std::string RowName(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// The record transfer's chain: for each entry its selection, then "*DTPT", the next entry asked
// from inside the answer. An entry whose selection was not known to be taken, or whose question
// ended unanswered, is asked again; an answer that stands for its entry must be that entry's
// value from the axis that answered.
class RecordChain {
public:
    RecordChain(model::Line& line, char axis) : line_(line), axis_(axis) {}
    void Start() {
        if (pending_ || !line_.Open()) return;
        pending_ = true;
        selected_ = false;
        line_.Write("#DTPT=" + QByteArray::number(entry_) + "\r", axis_,
                    [this](Type outcome, auto&) { selected_ = outcome == Type::WriteTaken; });
        line_.Ask("*DTPT\r", axis_, 0, [this](bool answered, const QByteArray& answer) {
            pending_ = false;
            if (answered && selected_) {
                if (answer.mid(2) != QByteArray::number(entry_)) ++wrongEntries;
                ++entry_;
            }
            Start();
        });
    }
    int Entries() const { return entry_; }
    int wrongEntries = 0;

private:
    model::Line& line_;
    char axis_;
    int entry_ = 0;
    bool pending_ = false;
    bool selected_ = false;
};

// The parameter read: "#n" after "#n - 1", or a run of questions asked together.
class ParameterChain {
public:
    ParameterChain(model::Line& line, char axis, int run) : line_(line), axis_(axis), run_(run) {}
    void Start() {
        if (pending_ > 0 || !line_.Open()) return;
        for (int i = 0; i < run_; ++i) {
            ++pending_;
            const int number = (number_ + i) % 110;
            ids_.push_back(line_.Ask("#" + QByteArray::number(number) + "\r", axis_, 0,
                                     [this](bool answered, auto&) { End(answered); }));
        }
    }
    // The user gives up on the questions asked.
    void Withdraw() {
        for (const int id : std::exchange(ids_, {}))
            line_.Withdraw(id);
        pending_ = 0;
        answered_ = 0;
    }
    int Answered() const { return number_; }

private:
    void End(bool answered) {
        answered_ += answered ? 1 : 0;
        if (--pending_ > 0) return;
        ids_.clear();
        // The run counts only when every question of it was answered.
        if (answered_ == run_) number_ += run_;
        answered_ = 0;
        Start();
    }
    model::Line& line_;
    char axis_;
    int run_;
    int number_ = 0;
    int pending_ = 0;
    int answered_ = 0;
    std::vector<int> ids_;
};

// The program download's chain: a row written, then read back with the row as the answer it
// expects, the next row from inside the read-back's end.
class ProgramChain {
public:
    ProgramChain(model::Line& line, char axis) : line_(line), axis_(axis) {}
    void Start() {
        if (pending_ || !line_.Open()) return;
        pending_ = true;
        const QByteArray row =
            "#" + QByteArray::number(100 + row_ % 10) + "=" + QByteArray::number(row_);
        line_.Write(row + "\r", axis_);
        line_.ReadBack(axis_, row, 1250, [this, row](bool answered, const QByteArray& answer) {
            pending_ = false;
            if (answered && answer == row) ++echoed;
            ++row_;
            Start();
        });
    }
    int echoed = 0;

private:
    model::Line& line_;
    char axis_;
    int row_ = 0;
    bool pending_ = false;
};

// Questions to an axis that never answers, each asked again when it ends.
class AbsentChain {
public:
    AbsentChain(model::Line& line, char axis) : line_(line), axis_(axis) {}
    void Start() {
        if (pending_ || !line_.Open()) return;
        pending_ = true;
        line_.Ask("#7\r", axis_, 1250, [this](bool, auto&) {
            pending_ = false;
            ++ended;
            Start();
        });
    }
    int ended = 0;

private:
    model::Line& line_;
    char axis_;
    bool pending_ = false;
};

// A write run of `count` values one behind another, and a read of them queued straight behind
// the run; again once both have ended.
class WriteRunChain {
public:
    WriteRunChain(model::Line& line, char axis, int count)
        : line_(line), axis_(axis), count_(count) {}
    void Start() {
        if (pending_ > 0 || !line_.Open()) return;
        for (int k = 0; k < count_; ++k) {
            ++pending_;
            line_.Write("#" + QByteArray::number(k) + "=" + QByteArray::number(k) + "\r", axis_,
                        [this](Type outcome, const QByteArray& answer) {
                            if (outcome == Type::WriteTaken ||
                                (outcome == Type::WriteAnswer && answer == "OK"))
                                ++taken;
                            End();
                        });
        }
        for (int k = 0; k < count_; ++k) {
            ++pending_;
            line_.Ask("#" + QByteArray::number(k) + "\r", axis_, 0, [this](bool answered, auto&) {
                if (answered) ++read;
                End();
            });
        }
    }
    int rounds = 0;
    int taken = 0;
    int read = 0;

private:
    void End() {
        if (--pending_ > 0) return;
        ++rounds;
        Start();
    }
    model::Line& line_;
    char axis_;
    int count_;
    int pending_ = 0;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class LineStepModel : public testing::TestWithParam<Row> {};

TEST_P(LineStepModel, EveryAnswerIsItsOwnQuestionsAndEveryWriteIsToldWhatItGot) {
    const Row row = GetParam();
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        Driver driver(row.settings, seed);
        model::Line line(driver);
        line.step.SetScannedAxes(row.scanned);
        RecordChain records(line, row.axis);
        ParameterChain parameters(line, row.axis, 1);
        ParameterChain runs(line, row.axis, 5);
        AbsentChain absent(line, 'Z');
        WriteRunChain writes(line, row.axis, row.writeRun);
        ProgramChain program(line, row.axis);
        ParameterChain onY(line, 'Y', 1);
        std::mt19937 random(seed);
        const auto startChains = [&] {
            if (row.writeRun > 0) {
                writes.Start();
            } else if (row.silentSpells) {
                // One question at a time to each axis, so that one axis's answer could stand for
                // the other's.
                parameters.Start();
                onY.Start();
            } else {
                records.Start();
                parameters.Start();
                runs.Start();
                program.Start();
            }
            if (row.absentAxis) absent.Start();
            if (row.silentSpells) onY.Start();
            line.Carry();
        };
        Ms nextUpset = 500;
        Ms nextStray = 300;
        int strays = 0;
        startChains();
        const auto progress = [&] {
            if (row.writeRun > 0) return writes.rounds * 100;
            if (row.silentSpells) return parameters.Answered();
            return records.Entries() + runs.Answered() / 5;
        };
        const int goal = row.uncounted ? 0 : row.absentAxis ? 200 : 1500;
        while ((row.uncounted ? line.now < 600'000 : progress() < goal) && line.now < 3'600'000) {
            const std::optional<Ms> next = line.NextEvent();
            const Ms upsetAt = std::min(nextUpset, row.strays ? nextStray : nextUpset);
            if (next && *next <= upsetAt) {
                line.RunEvent(*next);
                continue;
            }
            line.now = std::max(line.now, upsetAt);
            if (row.strays && line.now >= nextStray) {
                driver.Stray(line.now, "ALM" + QByteArray::number(++strays));
                // A line that is never quiet for a reply time never comes back in step after an
                // upset: there the stray lines come further apart.
                const Ms most = row.upsets ? 6000 : 1000;
                nextStray = line.now + std::uniform_int_distribution<Ms>(most / 100, most)(random);
            }
            if (line.now < nextUpset) continue;
            nextUpset = line.now + std::uniform_int_distribution<Ms>(20, 4000)(random);
            if (row.silentSpells) driver.SetPresent('Y', random() % 3 != 0);
            if (row.readAxisFallsSilent) driver.SetPresent(row.axis, random() % 3 != 0);
            if (row.modelChanges && random() % 4 == 0)
                driver.ChangeModel(row.settings.axes[0], "QWC-" + QByteArray::number(line.now));
            if (row.upsets) {
                switch (std::uniform_int_distribution<int>(0, 9)(random)) {
                case 0:
                    line.Purge();
                    break;
                case 1:
                    line.Close();
                    line.Carry();
                    line.Open(true);
                    break;
                case 2:
                    line.Close();
                    line.Carry();
                    driver.Garble();
                    line.Open(false);
                    break;
                case 3:
                    line.Write("#1=1\r", 'Y'); // a typed write to another axis
                    break;
                case 4:
                    line.Write("#12=5\r", row.axis);
                    break;
                case 5:
                    parameters.Withdraw();
                    break;
                case 6:
                    line.Ask("VER\r", row.axis, 1250, {}); // a launcher's model query
                    break;
                default:
                    line.Write(random() % 2 ? "Y:\r" : "X:\r", 0);
                    break;
                }
            }
            line.Carry();
            // The chains that ended start again, as their users would.
            startChains();
        }
        EXPECT_EQ(line.badEnds, 0) << "seed " << seed;
        EXPECT_EQ(line.wrong + line.writeWrong, 0)
            << "seed " << seed << ": " << (line.faults.empty() ? "" : line.faults.front());
        EXPECT_EQ(records.wrongEntries, 0) << "seed " << seed;
        EXPECT_GE(progress(), goal) << "seed " << seed << ", at " << line.now << " ms";
        if (row.absentAxis) {
            EXPECT_GT(absent.ended, 0) << "seed " << seed;
        }
        if (row.writeRun == 0 && !row.silentSpells && !row.uncounted &&
            row.settings.refuseChance < 1) {
            EXPECT_GT(program.echoed, 0) << "seed " << seed;
        }
        if (row.writeRun > 0 && row.settings.refuseChance == 0 && !row.strays) {
            // Every value is told written, not "not known".
            EXPECT_EQ(writes.taken, writes.rounds * row.writeRun) << "seed " << seed;
            EXPECT_EQ(writes.read, writes.rounds * row.writeRun) << "seed " << seed;
        }
    }
}

Driver::Settings Axes(const char* axes) {
    Driver::Settings settings{};
    settings.axes = axes;
    return settings;
}

Driver::Settings Refusing(double chance, Ms delayMs, bool sameModel = false) {
    Driver::Settings settings = Axes("XY");
    settings.refuseChance = chance;
    settings.refuseMs = delayMs;
    settings.sameModel = sameModel;
    return settings;
}

Driver::Settings On(const char* axes, Driver::Settings settings) {
    settings.axes = axes;
    return settings;
}

Driver::Settings Late(Driver::Settings settings) {
    settings.lateChance = 0.02;
    settings.lateMs = 3000;
    return settings;
}

Driver::Settings WithoutVer(Driver::Settings settings) {
    settings.noModelQuery = true;
    return settings;
}

Driver::Settings DoneLate(Driver::Settings settings) {
    settings.doneChance = 0.3;
    settings.doneMs = 800;
    return settings;
}

INSTANTIATE_TEST_SUITE_P(
    LineStepTest, LineStepModel,
    testing::Values(
        Row{.name = "InOrder", .settings = Axes("XY")},
        Row{.name = "Refused", .settings = Refusing(0.05, 3)},
        Row{.name = "RefusedLate", .settings = Refusing(0.2, 900, true)},
        Row{.name = "AllRefused", .settings = Refusing(1, 20)},
        Row{.name = "AnswersUpTo3sLate", .settings = Late(Refusing(0.05, 20))},
        Row{.name = "StrayLines", .settings = Refusing(0.05, 3), .strays = true},
        Row{.name = "StrayLinesAndLateAnswers",
            .settings = Late(Refusing(0.05, 80, true)),
            .strays = true},
        Row{.name = "StarTwoAxes",
            .settings = Refusing(0.05, 3, true),
            .scanned = "XY",
            .axis = '*'},
        Row{.name = "StarFourAxesStrays",
            .settings = On("XABC", Late(Refusing(0.05, 20, true))),
            .scanned = "XABC",
            .axis = '*',
            .strays = true},
        Row{.name = "StarFourAxesUpsets",
            .settings = On("XABC", Refusing(0.05, 3)),
            .scanned = "XABC",
            .axis = '*',
            .upsets = true},
        Row{.name = "Upsets", .settings = Refusing(0.05, 3), .upsets = true},
        Row{.name = "UpsetsStraysAbsentAxis",
            .settings = Refusing(0.2, 300),
            .strays = true,
            .upsets = true,
            .absentAxis = true},
        Row{.name = "ModelChanges",
            .settings = Refusing(0.05, 3),
            .upsets = true,
            .modelChanges = true},
        Row{.name = "StarWithoutAScanTwoDrivers",
            .settings = Refusing(0.05, 3, true),
            .axis = '*',
            .upsets = true,
            .uncounted = true},
        Row{.name = "TheReadAxisFallsSilentNowAndThen",
            .settings = Refusing(0.05, 20, true),
            .upsets = true,
            .readAxisFallsSilent = true},
        Row{.name = "AnAxisFallsSilent", .settings = Refusing(0.05, 3, true), .silentSpells = true},
        Row{.name = "VerAnsweredEs", .settings = WithoutVer(Refusing(0.05, 3))},
        Row{.name = "VerAnsweredEsStrays",
            .settings = WithoutVer(Late(Refusing(0.05, 20))),
            .strays = true},
        Row{.name = "VerAnsweredEsUpsets",
            .settings = WithoutVer(Refusing(0.2, 300)),
            .upsets = true},
        Row{.name = "WriteRunDoneLate", .settings = DoneLate(Axes("X")), .writeRun = 90},
        Row{.name = "WriteRunOf200Refused", .settings = Refusing(0.07, 3), .writeRun = 200},
        Row{.name = "WriteRunEsOf1", .settings = WithoutVer(Axes("X")), .writeRun = 1},
        Row{.name = "WriteRunEsOf10", .settings = WithoutVer(Axes("X")), .writeRun = 10},
        Row{.name = "WriteRunEsOf200", .settings = WithoutVer(Refusing(0.07, 3)), .writeRun = 200},
        Row{.name = "WriteRunStarDoneLateStrays",
            .settings = DoneLate(Axes("XAC")),
            .scanned = "XAC",
            .axis = '*',
            .strays = true,
            .writeRun = 90}),
    RowName);

// The scan's probes, twice a letter and each given up after 150 ms, against drivers that answer
// some of them later than that; then a question to each axis found. Every probe answer goes to a
// probe of its own axis, and no late probe answer is taken for anything else.
TEST(LineStepScan, LateProbesGoToTheirOwnAxisAndTheQuestionsAfterThemGetTheirOwnAnswers) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Driver::Settings settings = Axes("XAC");
        settings.questionMinMs = 100;
        settings.questionMaxMs = 400;
        Driver driver(settings, seed);
        model::Line line(driver);
        QByteArray found;
        for (const char letter : QByteArray("XYZABCDEFG")) {
            bool answered = false;
            for (int probe = 0; probe < 2; ++probe) {
                const int id = line.Probe(letter, [&](bool ok, auto&) { answered |= ok; });
                line.Carry();
                line.RunUntil(line.now + 150);
                line.Withdraw(id);
                line.Carry();
            }
            if (answered) found += letter;
        }
        line.step.SetScannedAxes(found);
        line.Write("*:\r", 0);
        int answers = 0;
        for (const char axis : found)
            line.Ask("#5\r", axis, 0, [&](bool ok, auto&) { answers += ok ? 1 : 0; });
        line.Carry();
        line.RunUntil(line.now + 20000);
        EXPECT_EQ(line.badEnds, 0) << "seed " << seed;
        EXPECT_EQ(line.wrong + line.writeWrong, 0)
            << "seed " << seed << ": " << (line.faults.empty() ? "" : line.faults.front());
        EXPECT_EQ(answers, found.size()) << "seed " << seed;
        EXPECT_FALSE(found.isEmpty()) << "seed " << seed;
        for (const char axis : found)
            EXPECT_TRUE(QByteArray("XAC").contains(axis)) << "seed " << seed;
    }
}

} // namespace
