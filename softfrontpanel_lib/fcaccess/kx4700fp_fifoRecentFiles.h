#ifndef KX4700FP_FIFORECENTFILES_H
#define KX4700FP_FIFORECENTFILES_H

#include <QByteArray>
#include <QList>

// The buffer files the user loaded or saved last, newest first, shared by every
// tab, their names in the file system's bytes. They live in the user's own
// settings (kx4700fp_userSettings), never in the all-users descriptor file: a
// name that travels as text as it stands, as earlier versions read and wrote it;
// one that is no UTF-8 as a file URL, which keeps every byte in any settings file.
class kx4700fp_fifoRecentFiles
{
public:
    static constexpr int maximumCount = 5;

    static QList<QByteArray> files();
    // Puts the file first; an older entry for the same file goes.
    static void add(const QByteArray &fileName);
    static void remove(const QByteArray &fileName);
    // Drops the entries that are no regular file now (a pipe or a device put in a file's
    // place); a file that has gone stays, to be refused once when it is chosen.
    static QList<QByteArray> offered();
};

#endif
