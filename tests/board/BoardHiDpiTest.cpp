// SPDX-License-Identifier: GPL-3.0-or-later
// The board on a screen of two device pixels per control pixel.
#include <QtTest>

#include "BoardControl.h"
#include "SkinFixture.h"

namespace {

struct TBoardFixture {
    QWidget Panel;
    TBoardControl* Board;

    explicit TBoardFixture(QSize Size) {
        Panel.resize(Size);
        Board = new TBoardControl(&Panel);
        Board->Skin->UsePicture(SkinFixture::Picture(74));
        Panel.show();
    }
};

QImage Painted(TBoardControl& Board) {
    return Board.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(QRgb Pixel) {
    return Pixel & 0xFFFFFF;
}

} // namespace

class BoardHiDpiTest : public QObject {
    Q_OBJECT
  private slots:
    void ScreenIsScaled();
    void PiecesAreChosenByDevicePixels();
    void FramesAreOneDevicePixelWide();
    void FocusFrameRingsAreOneControlPixelWide();
    void HitTestUsesDeviceGeometry_data();
    void HitTestUsesDeviceGeometry();
};

void BoardHiDpiTest::ScreenIsScaled() {
    TBoardFixture f(QSize(296, 296));
    QCOMPARE(f.Board->devicePixelRatioF(), 2.0);
    QCOMPARE(Painted(*f.Board).size(), QSize(592, 592));
}

// 37-pixel squares on the control are 74 device pixels: the full-size image is drawn
// unscaled (the half image doubled would show its colours with the low bits cleared).
void BoardHiDpiTest::PiecesAreChosenByDevicePixels() {
    TBoardFixture f(QSize(296, 296));
    const QImage image = Painted(*f.Board);
    const int rook = 6 + 1, king = 0 + 5;
    QCOMPARE(Rgb(image.pixel(73, 518)), Rgb(SkinFixture::Mark(rook)));
    QCOMPARE(Rgb(image.pixel(0, 518)), Rgb(SkinFixture::Mark(rook)));
    QCOMPARE(Rgb(image.pixel(4 * 74 + 40, 10)), Rgb(SkinFixture::Mark(king)));
    // The bottom-left 4 x 4 background block of the a1 rook shows the tile.
    QCOMPARE(qBlue(image.pixel(3, 591)), 100);
    QCOMPARE(Rgb(image.pixel(4, 591)), Rgb(SkinFixture::Mark(rook)));
}

void BoardHiDpiTest::FramesAreOneDevicePixelWide() {
    TBoardFixture f(QSize(296, 296));
    TBoardControl& b = *f.Board;
    QTest::mouseClick(&b, Qt::LeftButton, {}, b.SquareRect(4, 1).center());
    QCOMPARE(b.LastMove().FromX, 4);
    const QImage image = Painted(b);
    // e2 covers device pixels x 296..369, y 444..517.
    for (const QPoint p : {QPoint(296, 450), QPoint(369, 450), QPoint(300, 444), QPoint(300, 517)})
        QCOMPARE(Rgb(image.pixel(p)), 0xFF0000u);
    for (const QPoint p : {QPoint(297, 450), QPoint(368, 450), QPoint(300, 445), QPoint(300, 516)})
        QVERIFY(Rgb(image.pixel(p)) != 0xFF0000u);
}

// At two device pixels a control pixel, the focus frame's four rings are two device pixels
// wide each and start four inside the square, as one and two do on a plain screen.
void BoardHiDpiTest::FocusFrameRingsAreOneControlPixelWide() {
    TBoardFixture f(QSize(296, 296));
    TBoardControl& b = *f.Board;
    f.Panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.Panel));
    b.setFocus();
    QTest::keyClicks(&b, QStringLiteral("e2"));
    QVERIFY(b.FocusFrameShown());
    const QImage framed = Painted(b);
    b.clearFocus();
    const QImage plain = Painted(b);
    // e2 covers device pixels x 296..369, y 444..517; its top edge, column 332.
    const QRgb black = 0x000000u, yellow = 0xFFFF00u;
    const QRgb rings[] = {black, black, yellow, yellow, yellow, yellow, black, black};
    for (int inset = 4; inset < 12; ++inset)
        QCOMPARE(Rgb(framed.pixel(332, 444 + inset)), rings[inset - 4]);
    for (const int inset : {0, 3, 12})
        QCOMPARE(framed.pixel(332, 444 + inset), plain.pixel(332, 444 + inset));
}

void BoardHiDpiTest::HitTestUsesDeviceGeometry_data() {
    QTest::addColumn<qreal>("x");
    QTest::addColumn<int>("column");
    // 301 control pixels are 602 device pixels: columns start at 0, 75, 150, 225, 301, ...
    QTest::newRow("device 74") << 37.25 << 0;
    QTest::newRow("device 75") << 37.5 << 1;
    QTest::newRow("device 300") << 150.4 << 3;
    QTest::newRow("device 301") << 150.5 << 4;
    QTest::newRow("device 601") << 300.9 << 7;
    QTest::newRow("device 602") << 301.0 << -1;
}

void BoardHiDpiTest::HitTestUsesDeviceGeometry() {
    QFETCH(qreal, x);
    QFETCH(int, column);
    TBoardFixture f(QSize(301, 301));
    QCOMPARE(f.Board->SquareAt(QPointF(x, 1)).X, column);
}

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    BoardHiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BoardHiDpiTest.moc"
