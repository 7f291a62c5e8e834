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
    int cell = Recipe.Cell;
    QImage skin(7 * cell, 2 * cell, QImage::Format_RGB32);
    QPainter painter(&skin);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column) {
            QRgb background = (column + row) % 2 ? Recipe.OddBackground : Recipe.EvenBackground;
            painter.drawImage(column * cell, row * cell,
                              Artist.DrawKeyed(column, row == 1, cell, background));
        }
    TTilePair tiles = Recipe.MakeTiles(cell);
    painter.drawImage(6 * cell, 0, tiles.Dark);
    painter.drawImage(6 * cell, cell, tiles.Light);
    return skin;
}

// Prints Message to the standard error and returns the failure exit code.
int Fail(const QString& Message) {
    std::fprintf(stderr, "skin-gen: %s\n", qPrintable(Message));
    return 1;
}

// Writes both skins (and their previews when PreviewDir is not empty) below Resources.
bool WriteSkins(const QDir& Resources, const TPieceArtist& Artist, const QString& PreviewDir) {
    for (const TSkinRecipe& recipe : Recipes) {
        QImage skin = MakeSkin(recipe, Artist);
        QString name = QString::fromLatin1(recipe.Name);
        if (!WriteBmp24(skin, Resources.filePath("skins/" + name + ".bmp"))) return false;
        if (!PreviewDir.isEmpty() &&
            !MakePreview(skin).save(QDir(PreviewDir).filePath(name + "-preview.png")))
            return false;
    }
    return true;
}

// Writes the icon at every size below Resources.
bool WriteIcons(const QDir& Resources, const TPieceArtist& Artist) {
    TTilePair tiles = MakeMarbleTiles(74);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QString file = Resources.filePath(QString("icons/chesstervix-%1.png").arg(size));
        if (!MakeIcon(size, Artist, tiles).save(file)) return false;
    }
    return true;
}

} // namespace

// Parses the command line and writes the pictures; exit code 0 on success.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the board skins and the icon.");
    parser.addHelpOption();
    parser.addPositionalArgument("resources", "The resources folder to write into.");
    QCommandLineOption fontOption("font", "Font file with the chess glyphs.", "file",
                                  "/usr/share/fonts/truetype/freefont/FreeSerif.ttf");
    QCommandLineOption previewOption("preview", "Also write preview boards into dir.", "dir");
    parser.addOptions({fontOption, previewOption});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) return Fail("give the resources folder");
    QDir resources(parser.positionalArguments().first());
    if (!resources.mkpath("skins") || !resources.mkpath("icons"))
        return Fail("cannot create the output folders");
    TPieceArtist artist(parser.value(fontOption));
    if (!artist.IsValid()) return Fail("no chess glyphs in " + parser.value(fontOption));
    if (!WriteSkins(resources, artist, parser.value(previewOption)))
        return Fail("cannot write the skins");
    if (!WriteIcons(resources, artist)) return Fail("cannot write the icons");
    return 0;
}
