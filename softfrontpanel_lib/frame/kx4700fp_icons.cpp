/*
 * Keeps the frame's small pictures as XPM text inside the program, so they need no image files.
 * Each function parses its table into a new pixmap, and crispIcon turns a pixmap into an icon for
 * dense screens.
 */
#include "frame/kx4700fp_icons.h"

// clang-format off
static const char *windowIconXpm[] = {
    "16 16 5 1",
    ". c None",
    "w c #FFFFFF",
    "b c #1F4FB4",
    "g c #8C8C8C",
    "r c #D81E1E",
    ".gggggggggggggg.",
    "gggggggggggggggg",
    "ggbbbbbbbbbbbbgg",
    "ggbbwwbbbbbbbbgg",
    "ggbwbbwbbbbbbbgg",
    "ggwbbbbwbbbbbwgg",
    "ggbbbbbbwbbbwbgg",
    "ggbbbbbbbwwwbbgg",
    "ggbbbbbbbbbbbbgg",
    "ggggggggggggrrgg",
    "ggwwwwwwwwgrrrrg",
    "ggwwwwwwwwgrrrrg",
    "ggggggggggggrrgg",
    "gggggggggggggggg",
    ".gg..........gg.",
    ".gg..........gg.",
};

// The first string gives width, height, number of colours and characters per pixel: here 3 colour
// lines and 17 rows of 20 characters must follow. Change the picture and these numbers together.
static const char *helpIconXpm[] = {
    "20 17 3 1",
    ". c None",
    "k c #000000",
    "w c #FFFFFF",
    "k...................",
    "kk..........kkkkk...",
    "kwk........kkwwwkk..",
    "kwwk......kkw...wkk.",
    "kwwwk.....kkw...wkk.",
    "kwwwwk.........wkk..",
    "kwwwwwk.......wkk...",
    "kwwwwwwk.....wkk....",
    "kwwwwwwwk....kk.....",
    "kwwwwwkkkk...kk.....",
    "kwwkwwk.............",
    "kwk.kwwk.....kk.....",
    "kk..kwwk....wkkw....",
    "k....kwwk....kk.....",
    ".....kwwk...........",
    "......kwwk..........",
    "......kkk...........",
};

// Several strings share a line, but each is one entry; a lost comma would join two rows into one.
static const char *startIconXpm[] = {
    "12 12 2 1",    ". c None",     "g c #008000",  "............", "..gg........",
    "..gggg......", "..gggggg....", "..gggggggg..", "..ggggggggg.", "..ggggggggg.",
    "..gggggggg..", "..gggggg....", "..gggg......", "..gg........", "............",
};

static const char *contStartIconXpm[] = {
    "12 12 2 1",    ". c None",     "g c #008000",  "............", "g.....g.....",
    "gg....gg....", "ggg...ggg...", "gggg..gggg..", "ggggg.ggggg.", "ggggg.ggggg.",
    "gggg..gggg..", "ggg...ggg...", "gg....gg....", "g.....g.....", "............",
};

static const char *stopIconXpm[] = {
    "12 12 2 1",    ". c None",     "r c #800000",  "............", "............",
    "..rrrrrrrr..", "..rrrrrrrr..", "..rrrrrrrr..", "..rrrrrrrr..", "..rrrrrrrr..",
    "..rrrrrrrr..", "..rrrrrrrr..", "..rrrrrrrr..", "............", "............",
};

// clang-format on

namespace kx4700fp_icons {

// Like the functions below, needs the application object to exist, as QPixmap does.
QPixmap windowIcon()
{
    return QPixmap(windowIconXpm);
}

QPixmap helpIcon()
{
    return QPixmap(helpIconXpm);
}

QPixmap startIcon()
{
    return QPixmap(startIconXpm);
}

QPixmap contStartIcon()
{
    return QPixmap(contStartIconXpm);
}

QPixmap stopIcon()
{
    return QPixmap(stopIconXpm);
}

// Adds copies at two and three times the size. A 12 by 12 picture gains a 24 by 24 and a 36 by 36
// version, and the fast transformation repeats whole pixels instead of blurring them.
QIcon crispIcon(const QPixmap &picture)
{
    QIcon icon(picture);
    for (const int density : {2, 3}) {
        QPixmap dense = picture.scaled(picture.size() * density, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Marks the larger copy as the same logical size: 24 pixels at ratio 2 still count as 12.
        dense.setDevicePixelRatio(density);
        icon.addPixmap(dense);
    }
    return icon;
}

} // namespace kx4700fp_icons
