// kx_fifofile: the panel's buffer-file code on the command line, so that other programs
// (the numpy checks in tests/numpyfiles) can write files for it to read and read the files it
// writes. Elements travel as the unsigned decimal bit patterns of their width, one a line.
//
//   kx_fifofile load WIDTH FILE                 prints the elements (a notice on standard error)
//   kx_fifofile save WIDTH STYLE FILE < values  STYLE: hex, signed or unsigned
//
// FILE reaches the file system byte for byte. A refusal goes to standard error as the panel's
// warning box says it; the exit status is 1.
#include "fcaccess/kx4700fp_fifoFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QVector>

#include <cstdio>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: kx_fifofile load WIDTH FILE\n"
               "       kx_fifofile save WIDTH hex|signed|unsigned FILE < elements\n",
               stderr);
    return 2;
}

bool widthOf(const char *text, int *widthBits)
{
    const std::string width(text);
    *widthBits = width == "16" ? 16 : width == "32" ? 32 : width == "64" ? 64 : 0;
    return *widthBits != 0;
}

bool styleOf(const char *text, kx4700fp_fifoFile::NumberStyle *style)
{
    const std::string name(text);
    if (name == "hex")
        *style = kx4700fp_fifoFile::Hexadecimal;
    else if (name == "signed")
        *style = kx4700fp_fifoFile::SignedDecimal;
    else if (name == "unsigned")
        *style = kx4700fp_fifoFile::UnsignedDecimal;
    else
        return false;
    return true;
}

int fail(const QString &reason)
{
    std::fprintf(stderr, "%s\n", reason.toLocal8Bit().constData());
    return 1;
}

int load(int widthBits, const QByteArray &path)
{
    QVector<quint64> elements;
    QString error;
    QString notice;
    if (!kx4700fp_fifoFile::load(path, widthBits, &elements, &error, &notice))
        return fail(error);
    if (!notice.isEmpty())
        std::fprintf(stderr, "%s\n", notice.toLocal8Bit().constData());
    for (const quint64 element : elements)
        std::printf("%llu\n", static_cast<unsigned long long>(element));
    return 0;
}

int save(int widthBits, kx4700fp_fifoFile::NumberStyle style, const QByteArray &path)
{
    QVector<quint64> elements;
    for (unsigned long long element = 0; std::scanf("%llu", &element) == 1;)
        elements.append(element);
    QString error;
    if (!kx4700fp_fifoFile::save(path, widthBits, elements, style, &error))
        return fail(error);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    int widthBits = 0;
    kx4700fp_fifoFile::NumberStyle style = kx4700fp_fifoFile::Hexadecimal;
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "load" && argc == 4 && widthOf(argv[2], &widthBits))
        return load(widthBits, QByteArray(argv[3]));
    if (command == "save" && argc == 5 && widthOf(argv[2], &widthBits) && styleOf(argv[3], &style))
        return save(widthBits, style, QByteArray(argv[4]));
    return usage();
}
