/*
 * Turns a TextTable read from a measurement file into a LoadedMeasurement, and writes measurement
 * and sample files back as text. ParseMeasurement checks for a leading LTIME= cell and rejects
 * tables with extra cells, too many rows or cut values. It then copies the four header names,
 * parses each later row into a TFraPoint, and derives the frequency range and step from the
 * points.
 */
#include "MeasurementFile.h"

#include "ui/Codec.h"

#include <algorithm>
#include <optional>

namespace fra {

namespace {

bool StartsWithLtime(const std::string& cell) {
    return cell.rfind("LTIME=", 0) == 0;
}

LoadedMeasurement Invalid() {
    return {};
}

bool HoldsControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char ch) { return ui::cp932::IsControl(ch); });
}

} // namespace

LoadedMeasurement ParseMeasurement(const TextTable& table) {
    // When cell (0,0) begins with LTIME=, every column index below adds 1; a header
    // LTIME=5,F,A,B,C takes its names from columns 1 to 4.
    const int shift = StartsWithLtime(table.Cell(0, 0)) ? 1 : 0;
    const int rows = table.RowCount;
    if (table.ColumnCount - shift < 4 || table.Overflow || table.MostCells() > 4 + shift ||
        table.CutRow > 0)
        return Invalid();
    // A header line that the file's end cut leaves no names to trust.
    if (table.CutLine > 0 && rows == 0) return Invalid();
    LoadedMeasurement loaded;
    // cutName counts from the first value column: a name cut in table column 2 with shift 1 gives
    // 1, while a cut LTIME cell (CutCol 0 below shift 1) is not reported.
    if (table.CutRow == 0 && table.CutCol >= shift) loaded.cutName = table.CutCol - shift;
    for (int c = 0; c < 4; ++c) {
        loaded.columnNames[c] = table.Cell(0, c + shift);
        if (HoldsControlCharacter(loaded.columnNames[c])) return Invalid();
    }
    // Row 0 is the header, so points start at row 1; a single cell that is not a whole number
    // rejects the whole table.
    for (int r = 1; r < rows; ++r) {
        std::optional<int> words[4];
        for (int c = 0; c < 4; ++c)
            if (!(words[c] = ParseWholeNumber(table.Cell(r, shift + c)))) return Invalid();
        loaded.points.push_back({*words[0], *words[1], *words[2], *words[3]});
    }
    // For frequencies 10, 15, 25 this gives fromHz 10, toHz 25 and stepHz 10 (25 minus 15); with
    // fewer than three points stepHz stays 0.
    for (std::size_t i = 0; i < loaded.points.size(); ++i) {
        const int freq = loaded.points[i].Freq;
        if (freq < 1) return Invalid();
        loaded.fromHz = i == 0 ? freq : std::min(loaded.fromHz, freq);
        loaded.toHz = std::max(loaded.toHz, freq);
        // The first two points may be apart by less than the sweep's step; the step is taken
        // from the second difference on.
        if (i >= 2 && loaded.stepHz == 0) loaded.stepHz = freq - loaded.points[i - 1].Freq;
    }
    loaded.valid = true;
    return loaded;
}

std::string FormatMeasurement(const std::array<std::string, 4>& names,
                              const std::vector<TFraPoint>& points) {
    // Commas join the cells, a separator ReadTextTable splits on, so a saved file loads back as
    // four columns.
    std::string text = names[0] + ',' + names[1] + ',' + names[2] + ',' + names[3] + "\r\n";
    for (const TFraPoint& p : points)
        text += std::to_string(p.Freq) + ',' + std::to_string(p.InjectedAmp) + ',' +
                std::to_string(p.Value3) + ',' + std::to_string(p.Value4) + "\r\n";
    return text;
}

std::string FormatSamples(const std::string& columnName, const std::vector<int>& samples) {
    std::string text = columnName + "\r\n";
    for (int value : samples)
        text += std::to_string(value) + "\r\n";
    return text;
}

} // namespace fra
