// Writes every registered picture and text into the source tree:
//   build/tools/artwork/kxartwork <repository root> [path ...]
// With paths, only those files are written.
#include "kxartwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool write(const QDir &root, const kxartwork::Artwork &artwork)
{
    const QByteArray bytes = artwork.producer();
    const QString path = root.filePath(artwork.path);
    QFile file(path);
    if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "kxartwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%lld bytes)\n", qPrintable(artwork.path), static_cast<long long>(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: kxartwork <repository root> [path ...]\n");
        return 2;
    }
    const QDir root(arguments.first());
    if (!root.exists(QStringLiteral("softfrontpanel_lib"))) {
        std::fprintf(stderr, "kxartwork: %s is not the repository root\n", qPrintable(root.path()));
        return 2;
    }
    const QStringList only = arguments.mid(1);

    bool ok = true;
    for (const kxartwork::Artwork &artwork : kxartwork::registered())
        if (only.isEmpty() || only.contains(artwork.path))
            ok = write(root, artwork) && ok;
    return ok ? 0 : 1;
}
