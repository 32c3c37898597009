// Writes every registered picture to its place below the repository root given
// on the command line; further arguments restrict it to those paths or file names.
#include "kxart.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace kxart {

static QList<Picture> &registry()
{
    static QList<Picture> list;
    return list;
}

bool registerPicture(const char *path, const char *format, QImage (*draw)())
{
    registry().append(Picture{path, format, draw});
    return true;
}

const QList<Picture> &pictures()
{
    return registry();
}

} // namespace kxart

int main(int argc, char *argv[])
{
    // Drawing needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: kx_artwork REPOSITORY-ROOT [PATH-OR-FILE-NAME ...]\n");
        return 2;
    }
    const QDir root(arguments.takeFirst());
    if (!root.exists(QStringLiteral("softfrontpanel_lib/resources"))) {
        std::fprintf(stderr, "%s is not the repository root\n", qPrintable(root.path()));
        return 2;
    }
    int failures = 0;
    for (const kxart::Picture &picture : kxart::pictures()) {
        const QString name = QString::fromLatin1(picture.path);
        if (!arguments.isEmpty() && !arguments.contains(name) && !arguments.contains(QFileInfo(name).fileName()))
            continue;
        const QImage image = picture.draw();
        const QString path = root.filePath(name);
        if (image.save(path, picture.format)) {
            std::printf("%s: %d x %d\n", qPrintable(path), image.width(), image.height());
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
