// The spectrum page: a column of a recorded table loaded as samples, its windowed transform, and
// the amplitude spectrum over four decades with a linear or a decibel scale.
#include "FreqAnalyze.h"

#include "ChirpZ.h"
#include "FraPlotSupport.h"
#include "MeasurementFile.h"
#include "SampleSource.h"
#include "SelectCel.h"
#include "SelectFreq.h"

#include "link/UnitGeneral.h"
#include "ui/Codec.h"
#include "ui/Dialogs.h"

#include <cmath>

namespace {

// One entry per amplitude scale: bottom is the value at the frame's lower edge, majors the number
// of horizontal bands and minors the dotted subdivisions inside each band. The top is computed in
// DrawSpectrum: 0 for the decibel scales, LinearTop for the linear one.
struct SpectrumMode {
    double bottom;
    int majors;
    int minors;
};

// Indexed by rbAmplitude's item index, clamped to 0..2. Index 0 is the linear scale with four
// bands of top/4. Both decibel scales give 20 dB per band: -100 over 5 bands, and -160 over 8
// bands with one dotted line each.
constexpr SpectrumMode kModes[3] = {{0.0, 4, 4}, {-100.0, 5, 4}, {-160.0, 8, 2}};

// The frame starts at x0,y0, is w by h, and ends at yb. The x axis is log10(f)*d + x0, so x0 is 1
// Hz and x0+4d is 10^4 Hz. AnSpectrumMouseMove repeats the 75 and 30 as literals, so they must
// change together.
struct SpectrumGeometry {
    int x0 = 75, y0 = 30, w, h, yb, d;
};

// Leaves 75 px left and 25 right, and 30 above and 40 below for labels. A 600x400 image gives
// w=500, h=330, yb=360 and d=125 (integer division, so 4*d can fall up to 3 px short of w).
SpectrumGeometry Geometry(QSize image) {
    SpectrumGeometry g;
    g.w = image.width() - 100;
    g.h = image.height() - 70;
    g.yb = g.y0 + g.h;
    g.d = g.w / 4;
    return g;
}

// Table cells hold CP932 bytes, which this decodes into text.
QString Cell(const fra::TextTable& table, int row, int col) {
    return ui::cp932::Decode(QByteArray::fromStdString(table.Cell(row, col)));
}

// The linear scale's top: the maximum with a tenth of room, rounded up in its first digit.
double LinearTop(double amax) {
    // A zero maximum would make log10 infinite, so the scale falls back to 100.
    if (amax == 0.0) return 100.0;
    const double a = amax * 1.1111111111111112;
    const double lg = std::log10(a);
    // For lg>0 this is the floor of lg; otherwise the floor is taken from lg-1. An exact 0 gives
    // e=-1: a=1.0 yields u=0.1 and trunc(10)+1=11, so top=1.1.
    const int e = lg > 0 ? int(std::trunc(lg)) : int(std::trunc(lg - 1));
    const double u = std::pow(10.0, e);
    // Adds one unit of the leading digit. amax=4.5 gives a=5.0, e=0, top=6; amax=0.3 gives
    // a≈0.333, e=-1, u=0.1, top=0.4.
    const double top = (std::trunc(a / u) + 1) * u;
    return top == 0.0 ? 100.0 : top;
}

// The grid is drawn first and the black ticks over it. The frame rectangle is drawn last so it
// covers the ends of the grid lines. Vertical lines cover four decades (d=0..3), each with a solid
// start line and dotted lines at log10(2..9). Horizontal lines split each of the majors bands into
// minors parts.
void DrawGridAndTicks(ui::Canvas& c, const SpectrumGeometry& g, const SpectrumMode& mode, bool grid,
                      const QColor& gridColour) {
    // Gives the y of subdivision v in band p, rounded by fra::Pixel. With 5 majors, 4 minors and
    // h=330, bands are 66 px and steps 16.5 px, so minorY(1,2) = 30+66+33 = 129.
    const auto minorY = [&](int p, int v) {
        return fra::Pixel(g.y0 + double(p) * g.h / mode.majors +
                          double(v) * g.h / mode.majors / mode.minors);
    };
    const auto majorY = [&](int p) { return fra::Pixel(g.y0 + double(p) * g.h / mode.majors); };
    c.PenWidth = 1;
    if (grid) {
        c.PenColor = gridColour;
        for (int d = 0; d <= 3; ++d) {
            const int t = d * g.d;
            c.PenStyle = Qt::SolidLine;
            // The decade at d=0 starts on the frame's left edge, which the rectangle draws.
            if (d > 0) fra::Line(c, g.x0 + t, g.y0, g.x0 + t, g.yb);
            c.PenStyle = Qt::DotLine;
            for (int v = 2; v <= 9; ++v) {
                // With d=125, the line for 2 is at log10(2)*125 ≈ 37.6, truncated to 37 px into
                // the decade.
                const int x = g.x0 + t + int(std::log10(v) * g.d);
                fra::Line(c, x, g.y0 + 1, x, g.yb);
            }
        }
        for (int p = 0; p < mode.majors; ++p) {
            c.PenStyle = Qt::DotLine;
            for (int v = 1; v < mode.minors; ++v)
                fra::Line(c, g.x0, minorY(p, v), g.x0 + g.w, minorY(p, v));
            c.PenStyle = Qt::SolidLine;
            if (p > 0) fra::Line(c, g.x0, majorY(p), g.x0 + g.w, majorY(p));
        }
    }
    c.PenColor = Qt::black;
    c.PenStyle = Qt::SolidLine;
    // Major decade ticks are 9 px long and the 2..9 ticks 5 px, drawn inward from both the top and
    // bottom edges.
    for (int d = 0; d <= 3; ++d) {
        const int t = d * g.d;
        if (d > 0) {
            fra::Line(c, g.x0 + t, g.y0, g.x0 + t, g.y0 + 9);
            fra::Line(c, g.x0 + t, g.yb - 9, g.x0 + t, g.yb);
        }
        for (int v = 2; v <= 9; ++v) {
            const int x = g.x0 + t + int(std::log10(v) * g.d);
            fra::Line(c, x, g.y0 + 1, x, g.y0 + 5);
            fra::Line(c, x, g.yb, x, g.yb - 5);
        }
    }
    // Minor y ticks are 4 px and major ones 8 px, on both the left and right edges. p=0 is skipped
    // because it lies on the top edge.
    for (int p = 0; p < mode.majors; ++p) {
        for (int v = 1; v < mode.minors; ++v) {
            fra::Line(c, g.x0, minorY(p, v), g.x0 + 4, minorY(p, v));
            fra::Line(c, g.x0 + g.w, minorY(p, v), g.x0 + g.w - 4, minorY(p, v));
        }
        if (p > 0) {
            fra::Line(c, g.x0, majorY(p), g.x0 + 8, majorY(p));
            fra::Line(c, g.x0 + g.w - 8, majorY(p), g.x0 + g.w, majorY(p));
        }
    }
    // Outline only, so the white fill would not hide the grid. The flag is reset so later
    // rectangles fill again.
    c.BrushClear = true;
    c.Rectangle(g.x0, g.y0, g.x0 + g.w + 1, g.yb + 1);
    c.BrushClear = false;
}

} // namespace

// The file is opened, a data column is chosen and the sampling rate is found. Only then is
// Spectrum replaced and recomputed. Every refusal returns before Spectrum is touched.
void TfrmFRA::LoadSpectrumFile() {
    ui::FileDialog& dialog = *mdlGeneral->OpenDialog1;
    dialog.FileName = Spectrum.FileName;
    if (!dialog.Execute(this)) return;
    fra::TextTable table(fra::kTableRows);
    if (!ReadTableFile(dialog.FileName, table)) return;

    // Built aside, so that a file that is refused leaves the spectrum as it was.
    const std::optional<fra::SpectrumColumns> columns = fra::ReadSpectrumColumns(table);
    // Row 0 holds the column names, so a file with only a name row gives rows=0 and is refused.
    const int rows = std::max(table.RowCount - 1, 0);
    const auto refuse = [] { ui::ShowWarning("ファイル形式が無効です。", "エラー"); };
    // A row of more cells than the table keeps, or a value cut to a cell, would load changed.
    if (!columns || columns->names.empty() || rows < 1 ||
        table.MostCells() > fra::TextTable::kColumns || table.CutRow > 0)
        return refuse();
    const int k = static_cast<int>(columns->names.size());
    int chosen = 0;
    // The user picks a column only when there is more than one. Only the first four names serve as
    // captions, read from the name row offset by columns->shift.
    if (k > 1) {
        QString captions[4];
        for (int c = 0; c < std::min(k, 4); ++c)
            captions[c] = Cell(table, 0, c + columns->shift);
        frmSelectCell->ShowChoice(k, captions[0], captions[1], captions[2], captions[3]);
        chosen = frmSelectCell->SelectedIndex;
    }
    std::optional<std::vector<int>> samples = fra::ColumnValues(table, chosen + columns->shift);
    if (!samples) return refuse();
    // A sampling rate of 0 means unknown. The rate is taken from the file's own setting first,
    // then derived from a TIME column, and last asked of the user in frmFreqSel.
    double samplingFreq = columns->samplingFreq;
    if (samplingFreq == 0.0) {
        // The name's position in names plus shift gives the TIME column's index in the table.
        const auto time = std::find(columns->names.begin(), columns->names.end(), "TIME");
        if (time != columns->names.end()) {
            const std::optional<std::vector<int>> times = fra::ColumnValues(
                table, static_cast<int>(time - columns->names.begin()) + columns->shift);
            if (!times) return refuse();
            samplingFreq = fra::SamplingFreqOfTimeColumn(*times);
        }
    }
    if (samplingFreq == 0.0) {
        frmFreqSel->ShowModal();
        samplingFreq = frmFreqSel->SelectedFrequency;
    }
    // This is the first change to Spectrum. Re and Im get one zeroed entry per data row, and
    // ComputeSpectrum overwrites them.
    Spectrum.FileName = dialog.FileName;
    Spectrum.ColumnName = Cell(table, 0, chosen + columns->shift);
    Spectrum.Samples = std::move(*samples);
    Spectrum.SampleCount = rows;
    Spectrum.SamplingFreq = samplingFreq;
    Spectrum.Re.assign(rows, 0.0);
    Spectrum.Im.assign(rows, 0.0);
    UpdateFreqResolution();
    // The low edge starts just above the integer part of the resolution, and the high edge at
    // 10000 Hz, the axis's right end.
    edSpecFL->setText(QString::number(int(FreqResolution) + 1));
    edSpecFH->setText("10000");
    edSpecVal->setText(Spectrum.ColumnName);
    edSpecFreq->setText(QString::number(Spectrum.SamplingFreq));
    // The earlier check refused any cut cell below row 0, so a cut here can only be a column name.
    // It is told only when it is the chosen column's name.
    if (table.CutRow == 0 && table.CutCol == chosen + columns->shift)
        TellCutName(Spectrum.ColumnName);
    TellNotRead(table);
    if (table.Overflow)
        ui::ShowMessage(
            QString("データが%1点を超えるため、先頭の%1点を読み込みました。").arg(fra::kMaxPoints),
            "確認", ui::MsgIcon::Information, ui::MsgButtons::Ok);
    ComputeSpectrum();
}

// Re receives the windowed samples and Im zeros; the chirp-z transform then works on both arrays
// in place. The resize keeps both arrays as long as SampleCount.
void TfrmFRA::ComputeSpectrum() {
    const int n = Spectrum.SampleCount;
    Spectrum.Re.resize(n);
    Spectrum.Im.resize(n);
    for (int i = 0; i < n; ++i) {
        Spectrum.Re[i] = fra::ApplyWindow(cbWinFunc->ItemIndex(), Spectrum.Samples[i], i, n);
        Spectrum.Im[i] = 0.0;
    }
    fra::TChirpZ transform;
    // A nonzero result from the init returns at once. Re then still holds the windowed samples and
    // the page is not redrawn.
    if (fra::ChirpZInit(transform, n, n) != 0) return;
    fra::ChirpZTransform(transform, false, Spectrum.Re.data(), Spectrum.Im.data());
    fra::ChirpZFree(transform);
    DrawActivePage();
}

// The plot is drawn on a separate canvas of the widget's size and resolution, then copied onto
// AnSpectrum in one step. SpectrumTop and SpectrumBottom are kept for the mouse readout.
void TfrmFRA::DrawSpectrum() {
    const int fl = fra::BoxValue(edSpecFL);
    const int fh = fra::BoxValue(edSpecFH);
    ui::Canvas c(AnSpectrum->GetCanvas().Size(), AnSpectrum->GetCanvas().Resolution());
    const SpectrumGeometry g = Geometry(c.Size());
    c.PenColor = Qt::black;
    c.BrushColor = Qt::white;
    c.Rectangle(0, 0, c.Size().width(), c.Size().height());
    // An out-of-range item index still selects one of the three modes.
    const int modeIndex = std::clamp(rbAmplitude->ItemIndex(), 0, 2);
    const SpectrumMode& mode = kModes[modeIndex];
    const bool decibels = modeIndex != 0;
    SpectrumBottom = mode.bottom;
    DrawGridAndTicks(c, g, mode, cb3Assist->Checked(), QColor(170, 187, 204));

    const int n = Spectrum.SampleCount;
    const double fs = Spectrum.SamplingFreq;
    // The samples drawn: from 1 x fs/N up to half the sampling rate, within the shown range.
    const auto drawn = [&](int i, bool& stop) {
        const double f = fs / n * (i + 1);
        stop = f > fs / 2;
        return !stop && f >= fl && f <= fh;
    };
    const auto amplitude = [&](int i) { return std::hypot(Spectrum.Re[i], Spectrum.Im[i]); };
    // The first pass takes the largest drawn amplitude. It sets the linear top and is the 0 dB
    // reference.
    double amax = 0.0;
    for (int i = 0; i < n; ++i) {
        bool stop = false;
        if (drawn(i, stop)) amax = std::max(amax, amplitude(i));
        if (stop) break;
    }
    double top = decibels ? 0.0 : 100.0;
    // With no samples the linear scale stays at 100.
    if (n >= 1 && !decibels) top = LinearTop(amax);
    SpectrumTop = top;

    c.PenColor = QColor(0, 0, 255);
    c.PenWidth = cbThickSpectrum->Checked() ? 2 : 1;
    bool started = false;
    for (int i = 0; i < n; ++i) {
        bool stop = false;
        const bool show = drawn(i, stop);
        if (stop) break;
        if (!show) continue;
        const double f = fs / n * (i + 1);
        double a = amplitude(i);
        // The value is made relative to amax, so amax is 0 dB and amax/100 is -40 dB. Subtracting
        // the bottom puts the bottom at 0: with -100, -40 dB becomes 60. A zero amplitude becomes
        // -200 dB, which maps below the frame.
        if (decibels) a = (a == 0.0 ? -200.0 : 20.0 * std::log10(a / amax)) - SpectrumBottom;
        const int x = fra::Pixel(std::log10(f == 0.0 ? 1.0 : f) * g.d + g.x0);
        // With top 6, bottom 0, a=3 and h=330, the point lies 165 px above yb.
        const int y = fra::Pixel(g.yb - a / (top - SpectrumBottom) * g.h);
        // The first drawn bin starts the path, and each later bin extends it as one polyline.
        if (started) {
            c.LineTo(x, y);
        } else {
            c.MoveTo(x, y);
            started = true;
        }
    }

    const int markers[2][2] = {{SpecMarker1X, SpecMarker1Y}, {SpecMarker2X, SpecMarker2Y}};
    const QColor colours[2] = {shMarkerL->BrushColor, shMarkerR->BrushColor};
    fra::FraEdit* readouts[2][2] = {{edLFreq, edLAmp}, {edRFreq, edRAmp}};
    c.PenWidth = 1;
    for (int m = 0; m < 2; ++m) {
        // A marker is -1 when unset (middle click). It is clamped into the frame before drawing.
        if (markers[m][0] < 0 || markers[m][1] < 0) continue;
        const int x = std::clamp(markers[m][0], g.x0, g.x0 + g.w);
        const int y = std::clamp(markers[m][1], g.y0, g.yb);
        c.PenColor = colours[m];
        fra::Line(c, x, g.y0 + 1, x, g.yb);
        fra::Line(c, g.x0, y, g.x0 + g.w, y);
        // This inverts the axis mappings. x = x0 + w/2 reads 10^2 = 100 Hz; y = y0 reads top and y
        // = yb reads bottom.
        readouts[m][0]->setText(fra::Readout(std::pow(10.0, double(x - g.x0) / g.w * 4.0)));
        readouts[m][1]->setText(
            fra::Readout(top - double(y - g.y0) * (top - SpectrumBottom) / g.h));
    }

    for (int k = 0; k <= 4; ++k)
        fra::DecadeLabel(c, g.x0 + k * g.d, g.yb, k);
    // Labels run from top down to bottom, one per major line. Decibels with -100 give 0, -20, ...,
    // -100.
    for (int p = 0; p <= mode.majors; ++p)
        fra::TextRightOf(c, g.x0 - 6, fra::Pixel(g.y0 + double(p) * g.h / mode.majors),
                         QString::asprintf("%4.2f", top - p * (top - SpectrumBottom) / mode.majors),
                         9);
    if (decibels) {
        fra::SetFontSize(c, 9);
        const int height = c.TextHeight("[dB]");
        // The unit sits right-aligned above the top label, at the same x0-6 edge as the value
        // labels.
        fra::TextAt(c, g.x0 - 6 - c.TextWidth("[dB]"), g.y0 - 2 * height, "[dB]", 9);
    }
    const int width = c.Size().width();
    fra::TextCentred(c, width / 2, 8, "周波数スペクトラム", 11);
    fra::TextCentred(c, width / 2, g.yb + 20,
                     QString::asprintf("Frequency[Hz] （分解能=%d[Hz]）", int(FreqResolution)), 9);
    AnSpectrum->GetCanvas().DrawCanvas(0, 0, c);
    AnSpectrum->update();
}

void TfrmFRA::AnSpectrumMouseMove(int x, int y) {
    const SpectrumGeometry g = Geometry(AnSpectrum->GetCanvas().Size());
    // Uses the same inversion as the marker readouts, with the top and bottom of the last drawing.
    edCur3Freq->setText(fra::Readout(std::pow(10.0, double(x - 75) / g.w * 4.0)));
    edCur3Amp->setText(
        fra::Readout(SpectrumTop - double(y - 30) * (SpectrumTop - SpectrumBottom) / g.h));
}

// The left button places marker 1 and the right button marker 2. The middle button clears both
// markers and their four readouts. The redraw shows the change.
void TfrmFRA::AnSpectrumMouseUp(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        SpecMarker1X = x;
        SpecMarker1Y = y;
    } else if (button == Qt::RightButton) {
        SpecMarker2X = x;
        SpecMarker2Y = y;
    } else if (button == Qt::MiddleButton) {
        SpecMarker1X = SpecMarker1Y = SpecMarker2X = SpecMarker2Y = -1;
        for (fra::FraEdit* box : {edLFreq, edLAmp, edRFreq, edRAmp})
            box->setText("");
    }
    DrawActivePage();
}

void TfrmFRA::edSpecFreqKeyPress(QChar& key) {
    // Only the Enter key applies the box.
    if (key != '\r') return;
    int v = fra::BoxValue(edSpecFreq);
    // A rate of at least 1 keeps fs positive in DrawSpectrum's frequency arithmetic.
    if (v <= 0) v = 1;
    edSpecFreq->setText(QString::number(v));
    // An unchanged rate skips the recompute. Either way the box shows the corrected value and is
    // selected, so the next typing replaces it.
    if (v != Spectrum.SamplingFreq) {
        Spectrum.SamplingFreq = v;
        // The resolution follows the new rate, and with it the lowest frequency shown.
        UpdateFreqResolution();
        if (fra::BoxValue(edSpecFL) < int(FreqResolution))
            edSpecFL->setText(QString::number(int(FreqResolution)));
        ComputeSpectrum();
    }
    edSpecFreq->selectAll();
}
