// SPDX-License-Identifier: GPL-3.0-or-later
// skin-gen: draws the two board skin pictures and the program's icon.
//
// The pictures it writes are committed; the build does not run it. To regenerate them after a
// change here, build the target and run it from the repository root:
//
//     cmake --build <build dir> --target skin-gen
//     <build dir>/tools/skin-gen/skin-gen resources
//
// It writes resources/skins/MARBLE.bmp (7 x 2 cells of 74 pixels), resources/skins/WOOD.bmp
// (cells of 67 pixels) and resources/icons/chesstervix-<N>.png (N = 16, 32, 48, 64, 128, 256).
// The pieces come from the chess glyphs of GNU FreeFont (Debian package fonts-freefont-ttf);
// another font file with the glyphs U+2654..U+265F can be given with --font. The tiles are
// seeded noise, so a run gives the same pictures every time. Look at the result before you
// commit it: --preview DIR also writes DIR/MARBLE-preview.png and DIR/WOOD-preview.png,
// boards with full-size squares, the main window's first board (361 x 325) and quarter-size
// squares, drawn the way the board control draws them (keep previews out of the repository).
// tests/art then checks the committed pictures against the layout below.
//
// Picture layout: row 0 holds the black pawn, rook, knight, bishop, queen and king, then the
// tile of the dark squares; row 1 the white pieces, then the tile of the light squares. Each
// piece stands on a plain background whose colour alternates with column + row; the board
// takes each cell's bottom-left pixel as the colour to leave out when it draws the piece.

#include "BmpWriter.h"
#include "Icon.h"
#include "Pieces.h"
#include "Preview.h"
#include "Tiles.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

// What one skin picture is made of.
struct TSkinRecipe {
    const char* Name;
    int Cell;
    QRgb EvenBackground; // cells with column + row even
    QRgb OddBackground;
    TTilePair (*MakeTiles)(int Size);
};

const TSkinRecipe Recipes[] = {
    {"MARBLE", 74, qRgb(121, 173, 225), qRgb(204, 51, 255), MakeMarbleTiles},
    {"WOOD", 67, qRgb(153, 102, 51), qRgb(255, 204, 153), MakeWoodTiles},
};

// The 7 x 2 cell skin picture of Recipe.
QImage MakeSkin(const TSkinRecipe& Recipe, const TPieceArtist& Artist) {
    int Cell = Recipe.Cell;
    QImage Skin(7 * Cell, 2 * Cell, QImage::Format_RGB32);
    QPainter Painter(&Skin);
    for (int Row = 0; Row < 2; ++Row)
        for (int Column = 0; Column < 6; ++Column) {
            QRgb Background = (Column + Row) % 2 ? Recipe.OddBackground : Recipe.EvenBackground;
            Painter.drawImage(Column * Cell, Row * Cell,
                              Artist.DrawKeyed(Column, Row == 1, Cell, Background));
        }
    TTilePair Tiles = Recipe.MakeTiles(Cell);
    Painter.drawImage(6 * Cell, 0, Tiles.Dark);
    Painter.drawImage(6 * Cell, Cell, Tiles.Light);
    return Skin;
}

// Prints Message to the standard error and returns the failure exit code.
int Fail(const QString& Message) {
    std::fprintf(stderr, "skin-gen: %s\n", qPrintable(Message));
    return 1;
}

// Writes both skins (and their previews when PreviewDir is not empty) below Resources.
bool WriteSkins(const QDir& Resources, const TPieceArtist& Artist, const QString& PreviewDir) {
    for (const TSkinRecipe& Recipe : Recipes) {
        QImage Skin = MakeSkin(Recipe, Artist);
        QString Name = QString::fromLatin1(Recipe.Name);
        if (!WriteBmp24(Skin, Resources.filePath("skins/" + Name + ".bmp"))) return false;
        if (!PreviewDir.isEmpty() &&
            !MakePreview(Skin).save(QDir(PreviewDir).filePath(Name + "-preview.png")))
            return false;
    }
    return true;
}

// Writes the icon at every size below Resources.
bool WriteIcons(const QDir& Resources, const TPieceArtist& Artist) {
    TTilePair Tiles = MakeMarbleTiles(74);
    for (int Size : {16, 32, 48, 64, 128, 256}) {
        QString File = Resources.filePath(QString("icons/chesstervix-%1.png").arg(Size));
        if (!MakeIcon(Size, Artist, Tiles).save(File)) return false;
    }
    return true;
}

} // namespace

// Parses the command line and writes the pictures; exit code 0 on success.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    QCommandLineParser Parser;
    Parser.setApplicationDescription("Draws the board skins and the icon.");
    Parser.addHelpOption();
    Parser.addPositionalArgument("resources", "The resources folder to write into.");
    QCommandLineOption FontOption("font", "Font file with the chess glyphs.", "file",
                                  "/usr/share/fonts/truetype/freefont/FreeSerif.ttf");
    QCommandLineOption PreviewOption("preview", "Also write preview boards into dir.", "dir");
    Parser.addOptions({FontOption, PreviewOption});
    Parser.process(App);
    if (Parser.positionalArguments().size() != 1) return Fail("give the resources folder");
    QDir Resources(Parser.positionalArguments().first());
    if (!Resources.mkpath("skins") || !Resources.mkpath("icons"))
        return Fail("cannot create the output folders");
    TPieceArtist Artist(Parser.value(FontOption));
    if (!Artist.IsValid()) return Fail("no chess glyphs in " + Parser.value(FontOption));
    if (!WriteSkins(Resources, Artist, Parser.value(PreviewOption)))
        return Fail("cannot write the skins");
    if (!WriteIcons(Resources, Artist)) return Fail("cannot write the icons");
    return 0;
}
