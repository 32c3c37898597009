#ifndef KX4700FP_RECORDTOGGLE_H
#define KX4700FP_RECORDTOGGLE_H

#include "recording/kx4700fp_cProgramWriter.h"

#include <QPushButton>

// The Record toggle at the right end of the status line: while it is down, the
// device actions of this connection are recorded; letting it up asks where to
// save them as a C program (or writes the file given to recordTo) with its
// block file beside it.
class kx4700fp_recordToggle : public QPushButton
{
    Q_OBJECT
public:
    // source: the connection's descriptor and driver; the file names are filled in on saving.
    explicit kx4700fp_recordToggle(const kx4700fp_programSource &source, QWidget *parent = nullptr);

    // Records from now on; stopping writes to file without asking.
    void recordTo(const QString &file);
    // Ends a running recording as letting the toggle up does. False when it was
    // not written (the reason was shown); true also when none ran.
    bool finish();

    // Writes the program to path and, when it has blocks, the block file beside
    // it (path with ".data" for ".c"). False with the reason in error.
    static bool save(const QString &path, const std::vector<kx4700fp_recordedAction> &actions,
                     kx4700fp_programSource source, QString *error);
    static QString dataFileFor(const QString &path);

signals:
    void saved(const QString &path);

private:
    void toggledSlot(bool on);
    QString askForFile();

    kx4700fp_programSource m_source;
    QString m_target;
    bool m_lastWritten = true;
};

#endif
