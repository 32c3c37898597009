#ifndef KX4700FP_FIFORECENTFILES_H
#define KX4700FP_FIFORECENTFILES_H

#include <QString>
#include <QStringList>

// The buffer files the user loaded or saved last, newest first, shared by every
// tab. They live in the user's own settings (kx4700fp_userSettings), never in
// the all-users descriptor file.
class kx4700fp_fifoRecentFiles
{
public:
    static constexpr int maximumCount = 5;

    static QStringList files();
    // Puts the file first; an older entry for the same file goes.
    static void add(const QString &path);
    static void remove(const QString &path);
    // Drops the entries that are no regular file now (a pipe or a device put in a file's
    // place); a file that has gone stays, to be refused once when it is chosen.
    static QStringList offered();
};

#endif
