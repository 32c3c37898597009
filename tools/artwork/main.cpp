// Writes every registered picture into the folder given on the command line;
// further arguments restrict it to those file names.
#include "kxart.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace kxart {

static QList<Picture> &registry()
{
    static QList<Picture> list;
    return list;
}

bool registerPicture(const char *fileName, const char *format, QImage (*draw)())
{
    registry().append(Picture{fileName, format, draw});
    return true;
}

const QList<Picture> &pictures()
{
    return registry();
}

} // namespace kxart

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: kx_artwork OUTPUT-FOLDER [FILE-NAME ...]\n");
        return 2;
    }
    const QDir output(arguments.takeFirst());
    int failures = 0;
    for (const kxart::Picture &picture : kxart::pictures()) {
        const QString name = QString::fromLatin1(picture.fileName);
        if (!arguments.isEmpty() && !arguments.contains(name))
            continue;
        const QImage image = picture.draw();
        const QString path = output.filePath(name);
        if (image.save(path, picture.format)) {
            std::printf("%s: %d x %d\n", qPrintable(path), image.width(), image.height());
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
