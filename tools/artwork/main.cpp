// Writes every registered picture to its place below the repository root given
// on the command line; further arguments restrict it to those paths or file names.
#include "kxart.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <QSvgGenerator>

#include <cstdio>

namespace kxart {

// A local static is built on first use. Registrations run in the static initialisers of other
// files, possibly before a namespace-scope list in this file would have been constructed.
static QList<Picture> &pictureRegistry()
{
    static QList<Picture> list;
    return list;
}

static QList<Drawing> &drawingRegistry()
{
    static QList<Drawing> list;
    return list;
}

QImage canvas(QSize size, qreal density, QImage::Format format)
{
    // The pixels are left uninitialised, so the caller has to paint the whole area. A 520 x 400
    // canvas at density 2.0 has 1040 x 800 pixels but is still painted in 520 x 400 coordinates.
    QImage image(size * density, format);
    image.setDevicePixelRatio(density);
    return image;
}

bool registerPicture(const char *path, const char *format, QImage (*draw)(qreal density))
{
    // The last value is the dense flag, which decides whether main() also writes an @2x file.
    pictureRegistry().append(Picture{path, format, draw, false});
    return true;
}

bool registerDensePicture(const char *path, const char *format, QImage (*draw)(qreal density))
{
    pictureRegistry().append(Picture{path, format, draw, true});
    return true;
}

const QList<Picture> &pictures()
{
    return pictureRegistry();
}

bool registerDrawing(const Drawing &drawing)
{
    drawingRegistry().append(drawing);
    return true;
}

const QList<Drawing> &drawings()
{
    return drawingRegistry();
}

} // namespace kxart

namespace {

// No arguments selects everything. Otherwise the match is exact, on the full registered path or
// the bare file name: vxi-logo.bmp selects softfrontpanel_lib/resources/vxi-logo.bmp.
bool isSelected(const QStringList &arguments, const QString &name)
{
    return arguments.isEmpty() || arguments.contains(name) || arguments.contains(QFileInfo(name).fileName());
}

// Pictures may go to folders that do not exist yet (the icon theme's size folders).
bool makeFolderFor(const QString &path)
{
    // mkpath also succeeds when the folder is already there.
    return QDir().mkpath(QFileInfo(path).path());
}

QString densePath(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

bool writePicture(const kxart::Picture &picture, const QString &path, qreal density)
{
    const QImage image = picture.draw(density);
    if (!makeFolderFor(path) || !image.save(path, picture.format))
        return false;
    // These are real pixels, not logical units, so an @2x file reports twice the size.
    std::printf("%s: %d x %d\n", qPrintable(path), image.width(), image.height());
    return true;
}

bool writeDrawing(const kxart::Drawing &drawing, const QString &path)
{
    if (!makeFolderFor(path))
        return false;
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setTitle(QString::fromLatin1(drawing.title));
    generator.setSize(drawing.size);
    // With the view box equal to the size, one painter unit is one unit of the SVG.
    generator.setViewBox(QRect(QPoint(0, 0), drawing.size));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    drawing.paint(painter);
    // The generator completes the document when painting ends, so success is reported only after
    // this call.
    if (!painter.end())
        return false;
    std::printf("%s: %d x %d (SVG)\n", qPrintable(path), drawing.size.width(), drawing.size.height());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor loads the platform plugin, so the variable has to be set before it. A value
    // already in the environment is kept.
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: kx_artwork REPOSITORY-ROOT [PATH-OR-FILE-NAME ...]\n");
        return 2;
    }
    const QDir root(arguments.takeFirst());
    // Checked before any writing, because makeFolderFor would otherwise create the resource
    // folders under a wrong root.
    if (!root.exists(QStringLiteral("softfrontpanel_lib/resources"))) {
        std::fprintf(stderr, "%s is not the repository root\n", qPrintable(root.path()));
        return 2;
    }
    int failures = 0;
    for (const kxart::Picture &picture : kxart::pictures()) {
        const QString name = QString::fromLatin1(picture.path);
        if (!isSelected(arguments, name))
            continue;
        // A failure is counted and the loop goes on, so one bad path does not hold up the rest;
        // the exit status is then 1.
        if (!writePicture(picture, root.filePath(name), 1.0)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(root.filePath(name)));
            ++failures;
        }
        // The @2x file follows the selection of its base picture and is tried even if the plain
        // one failed.
        if (picture.dense && !writePicture(picture, densePath(root.filePath(name)), 2.0)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(densePath(root.filePath(name))));
            ++failures;
        }
    }
    for (const kxart::Drawing &drawing : kxart::drawings()) {
        const QString name = QString::fromLatin1(drawing.path);
        if (isSelected(arguments, name) && !writeDrawing(drawing, root.filePath(name))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(root.filePath(name)));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
