/*
 * Dialog, file and layout helpers that the record windows call around their grids. The file and
 * print helpers borrow the shared dialogs held by mdlGeneral and show every failure themselves in
 * a warning, so callers only act on success. The layout helpers work in 96 dpi design pixels:
 * FinishRecordWindow places and sizes everything first and then scales the window and its
 * controls, and FitRecordGrid later scales its own margin to match.
 */
#include "RecordWindowParts.h"

#include "link/UnitGeneral.h"
#include "ui/Dialogs.h"
#include "ui/DpiScaling.h"
#include "ui/FileDialogs.h"
#include "ui/Printing.h"
#include "ui/SafeFile.h"

void SaveRecordsThroughDialog(QWidget* window, const QString& filter, const QString& extension,
                              const ui::FileText& file,
                              const std::function<QString(int record)>& placeOf) {
    if (!ui::CheckCarried(file.refused, placeOf, ui::Carrier::File)) return;
    // The dialog object is shared, so its filter and default extension are set on each call rather
    // than taken from its last use.
    ui::FileDialog& dialog = *mdlGeneral->SaveDialog1;
    dialog.Filter = filter;
    dialog.DefaultExt = extension;
    if (!dialog.Execute(window)) return;
    // An empty result means the whole file was written; otherwise it holds the reason shown to the
    // user.
    const QString failure = ui::WriteWholeFile(dialog.FileName, file.bytes);
    if (!failure.isEmpty())
        ui::ShowWarning(
            QString("ファイルを保存できませんでした。\n%1\n%2").arg(dialog.FileName, failure),
            "警告");
}

void OpenRecordsThroughDialog(QWidget* window, const QString& filter,
                              const std::function<void(const QString& path)>& load) {
    ui::FileDialog& dialog = *mdlGeneral->OpenDialog1;
    dialog.Filter = filter + "|すべてのﾌｧｲﾙ(*.*)|*.*";
    // Cleared because the shared dialog keeps whatever extension a previous caller set.
    dialog.DefaultExt.clear();
    if (dialog.Execute(window)) load(dialog.FileName);
}

std::optional<QByteArray> ReadRecordFile(const QString& path) {
    ui::FileBytes file = ui::ReadWholeFile(path);
    if (!file.Read()) {
        ui::ShowWarning("ファイルが見つかりませんでした。\n指定したファイル名が正しいかどうか確認し"
                        "てください。",
                        "警告");
        return std::nullopt;
    }
    return std::move(file.bytes);
}

void PrintRecordsThroughDialog(QWidget* window, const std::function<void(QPrinter&)>& print) {
    if (!mdlGeneral->PrintDialog1->Execute(window)) return;
    try {
        print(mdlGeneral->PrintDialog1->Printer());
    } catch (const std::exception&) {
        ui::ShowWarning("印刷エラーが発生しました。", "エラー");
    }
}

void PlaceKasoMark(const QFont& font, QLabel* kaso, QLabel* two, int x, int y) {
    QFont bold = font;
    bold.setBold(true);
    kaso->setFont(bold);
    QFont small = bold;
    small.setPixelSize(11);
    two->setFont(small);
    kaso->move(x, y);
    kaso->adjustSize();
    two->adjustSize();
    // right() + 1 is the first pixel after the mark, and bottom() + 1 less the digit's height
    // lines the two bottoms up: a mark at y 29 that is 14 pixels high has bottom() 42, so an 11
    // pixel high digit goes to y 32.
    two->move(kaso->geometry().right() + 1, kaso->geometry().bottom() + 1 - two->height());
}

QFrame* RecordPanel(QFrame* panel, int x, int y, int w, int h) {
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(x, y, w, h);
    return panel;
}

namespace {

constexpr int kGridLeft = 1;
constexpr int kGridTop = 62;
constexpr int kGridMarginRight = 2;
constexpr int kGridMarginBottom = 7;

} // namespace

void FinishRecordWindow(QWidget& window, int height, ui::StringGrid& grid, int gridWidth,
                        const std::array<double, 3>& shares) {
    // Each column width is truncated, so the shares can leave a few pixels of the grid's width
    // unused.
    grid.setGeometry(kGridLeft, kGridTop, gridWidth, height - kGridTop - kGridMarginBottom);
    for (int column = 0; column < 3; ++column)
        grid.setColumnWidth(column,
                            static_cast<int>(gridWidth * shares[static_cast<size_t>(column)]));
    const int width = kGridLeft + gridWidth + kGridMarginRight;
    window.setFixedWidth(width);
    window.resize(width, height);
    // Scaling comes last because every geometry set above is in design pixels.
    ui::ScaleToDpi(window);
    ui::ScaleControlsToDpi(window);
}

void FitRecordGrid(QWidget& window, ui::StringGrid& grid) {
    // The margin is scaled like the rest of the window, and the height stays at zero when the
    // window is shorter than the grid's top.
    const int margin = ui::DpiFactor(window.logicalDpiX()) * kGridMarginBottom;
    grid.resize(grid.width(), std::max(0, window.height() - grid.y() - margin));
}
