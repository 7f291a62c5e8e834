// SPDX-License-Identifier: GPL-3.0-or-later
// Time to paint one frame of the whole board at 1920 x 1080, offscreen: marble skin,
// a middle-game position, a knight being dragged; and the same with the keyboard's focus
// frame shown. Goal: at most 2 ms a frame.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "BoardControl.h"
#include "FenReader.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* MiddleGame =
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P1B2/2NBPN2/PP3PPP/R2QK2R w KQ - 0 1";

// A stand-in of the marble picture's size when the real one is not embedded.
QImage StandInPicture() {
    QImage image(518, 148, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, (x ^ y) & 0xFF, (x * y) & 0xFF));
    for (int cell = 0; cell < 12; ++cell) {
        const int left = (cell % 6) * 74, top = (cell / 6) * 74;
        for (int y = 0; y < 74; ++y)
            for (int x = 0; x < 74; ++x)
                if ((x - 37) * (x - 37) + (y - 37) * (y - 37) > 30 * 30)
                    image.setPixel(left + x, top + y, qRgb(121, 173, 225));
    }
    return image;
}

void SendMouse(QWidget& Widget, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
    QMouseEvent event(Type, QPointF(At), QPointF(Widget.mapToGlobal(At)),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, {});
    QApplication::sendEvent(&Widget, &event);
}

// The board in a 1920 x 1080 panel with the f3 knight picked up and held mid-board.
struct TPaintScene {
    QWidget Panel;
    TBoardControl* Board;
    QImage Frame{1920, 1080, QImage::Format_RGB32};

    TPaintScene() {
        Panel.resize(1920, 1080);
        Board = new TBoardControl(&Panel);
        if (Board->Skin->CellWidth != 74) {
            std::fprintf(stderr, "Marble skin not embedded: painting a stand-in picture\n");
            Board->Skin->UsePicture(StandInPicture());
        }
        TFenPosition position;
        std::string error;
        if (!ParseFen(MiddleGame, position, error)) std::fprintf(stderr, "%s\n", error.c_str());
        Board->SetPosition(position.Board);
        SendMouse(*Board, QEvent::MouseButtonPress, Board->SquareRect(5, 2).center(),
                  Qt::LeftButton);
        SendMouse(*Board, QEvent::MouseMove, QPoint(1013, 517), Qt::LeftButton);
        if (!Board->Dragging()) std::fprintf(stderr, "the knight was not picked\n");
    }

    void Paint() { Board->render(&Frame); }

    // Shows the panel, gives the board the focus by Tab, so that the focus frame is drawn.
    void ShowFocusFrame() {
        Panel.show();
        Panel.activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!Panel.isActiveWindow() && waited.elapsed() < 5000) QApplication::processEvents();
        Board->clearFocus();
        Board->setFocus(Qt::TabFocusReason);
        if (!Board->FocusFrameShown()) std::fprintf(stderr, "the focus frame is not shown\n");
    }
};

} // namespace

static void BmPaintBoard1920x1080(benchmark::State& State) {
    TPaintScene scene;
    for (auto _ : State) {
        scene.Paint();
        benchmark::DoNotOptimize(scene.Frame.constBits());
    }
}
static void BmPaintBoardWithFocusFrame1920x1080(benchmark::State& State) {
    TPaintScene scene;
    scene.ShowFocusFrame();
    for (auto _ : State) {
        scene.Paint();
        benchmark::DoNotOptimize(scene.Frame.constBits());
    }
}

// Process time counts the raster engine's worker threads too; "min" over repetitions
// (--benchmark_repetitions=N) shows the frame time on a machine busy with other work.
static double Least(const std::vector<double>& V) {
    return *std::min_element(V.begin(), V.end());
}
BENCHMARK(BmPaintBoard1920x1080)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", Least);
BENCHMARK(BmPaintBoardWithFocusFrame1920x1080)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", Least);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
