/*
 * Records device actions while a toggle button is down and writes them out as a C program when it
 * comes up. A click, the shortcut and setChecked all arrive in toggledSlot, which starts the
 * recorder, or stops it, settles the path and passes the actions to save. recordTo stores that
 * path beforehand, so the stop asks nothing. finish lets the button up from code and returns
 * m_lastWritten, which toggledSlot has set by then.
 */
#include "recording/kx4700fp_recordToggle.h"

#include "core/kx4700fp_fileWriter.h"
#include "core/kx4700fp_helpText.h"
#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_sessionRecorder.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

namespace {

// clang-format off
const char *const recordIconXpm[] = {
    "12 12 2 1",    ". c None",     "r c #D00000",  "............", "....rrrr....",
    "..rrrrrrrr..", "..rrrrrrrr..", ".rrrrrrrrrr.", ".rrrrrrrrrr.", ".rrrrrrrrrr.",
    ".rrrrrrrrrr.", "..rrrrrrrr..", "..rrrrrrrr..", "....rrrr....", "............",
};
// clang-format on

// Pixel art: on a dense screen each pixel becomes a whole square, which stays sharp.
QIcon recordIcon()
{
    const QPixmap disc(recordIconXpm);
    QIcon icon(disc);
    // The copies are 24 and 36 pixels wide; the pixel ratio makes both count as 12 logical pixels,
    // so the icon keeps its size on every screen.
    for (const int density : {2, 3}) {
        QPixmap dense = disc.scaled(disc.size() * density, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        dense.setDevicePixelRatio(density);
        icon.addPixmap(dense);
    }
    return icon;
}

} // namespace

kx4700fp_recordToggle::kx4700fp_recordToggle(const kx4700fp_programSource &source, QWidget *parent)
    : QPushButton(parent), m_source(source)
{
    setObjectName(QStringLiteral("recordToggle"));
    setCheckable(true);
    // The conventional red disc: every letter of the word is some other control's mnemonic.
    setIcon(recordIcon());
    setIconSize(QSize(12, 12));
    setAccessibleName(tr("Record"));
    // The button has no text, and giving it one later with setText would replace this shortcut.
    setShortcut(QKeySequence(tr("Ctrl+Shift+R")));
    kx4700fp_setHelpText(this, tr("Record (Ctrl+Shift+R): records the device actions of this connection as a C\n"
                                  "program that makes the same calls again and checks what they read;\n"
                                  "letting it up saves it"));
    connect(this, &QPushButton::toggled, this, &kx4700fp_recordToggle::toggledSlot);
}

void kx4700fp_recordToggle::recordTo(const QString &file)
{
    m_target = file;
    // setChecked(true) on a button already down emits no signal, so toggledSlot would not run; the
    // recorder is then started directly.
    if (isChecked())
        kx4700fp_sessionRecorder::start();
    else
        setChecked(true);
}

bool kx4700fp_recordToggle::finish()
{
    // The slot runs inside setChecked, so the file is written, or the dialog answered, before
    // m_lastWritten is read below.
    if (isChecked())
        setChecked(false);
    return m_lastWritten;
}

QString kx4700fp_recordToggle::dataFileFor(const QString &path)
{
    QString data = path;
    // "session.c" gives "session.data"; a path without the lower-case ending keeps its whole name,
    // so "session" also gives "session.data".
    if (data.endsWith(QLatin1String(".c")))
        data.chop(2);
    return data + QStringLiteral(".data");
}

bool kx4700fp_recordToggle::save(const QString &path, const std::vector<kx4700fp_recordedAction> &actions,
                                 kx4700fp_programSource source, QString *error)
{
    const QString dataPath = dataFileFor(path);
    // Only the bare names go into the program, without the directory. source is a copy, so the
    // caller's struct keeps its own names.
    source.programFile = QFile::encodeName(QFileInfo(path).fileName());
    source.dataFile = QFile::encodeName(QFileInfo(dataPath).fileName());
    const kx4700fp_cProgram program = kx4700fp_cProgramWriter::program(actions, source);
    // The blocks first: a program never stands without the file it reads.
    if (!program.data.isEmpty() && !kx4700fp_fileWriter::write(dataPath, program.data, error))
        return false;
    return kx4700fp_fileWriter::write(path, program.source, error);
}

QString kx4700fp_recordToggle::askForFile()
{
    return QFileDialog::getSaveFileName(this, tr("Save the Recorded Session"), QStringLiteral("session.c"),
                                        tr("C programs (*.c)"));
}

void kx4700fp_recordToggle::toggledSlot(bool on)
{
    if (on) {
        kx4700fp_sessionRecorder::start();
        return;
    }
    // Recording ends before the file dialog opens.
    const std::vector<kx4700fp_recordedAction> actions = kx4700fp_sessionRecorder::stop();
    const QString path = m_target.isEmpty() ? askForFile() : m_target;
    // The path serves one recording; the next one asks again unless recordTo is called.
    m_target.clear();
    // A cancelled dialog drops the actions but counts as no failure, so finish returns true for
    // it.
    m_lastWritten = true;
    if (path.isEmpty())
        return;
    m_source.recordedAt = QDateTime::currentDateTime().toString(Qt::ISODate);
    QString error;
    m_lastWritten = save(path, actions, m_source, &error);
    if (!m_lastWritten) {
        showWarningMessage(tr("The recorded session cannot be saved in \"%1\": %2").arg(path, error));
        return;
    }
    emit saved(path);
}
