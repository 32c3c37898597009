#include "recording/kx4700fp_recordToggle.h"

#include "core/kx4700fp_fileWriter.h"
#include "core/kx4700fp_helpText.h"
#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_sessionRecorder.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>

kx4700fp_recordToggle::kx4700fp_recordToggle(const kx4700fp_programSource &source, QWidget *parent)
    : QPushButton(tr("Record"), parent), m_source(source)
{
    setObjectName(QStringLiteral("recordToggle"));
    setCheckable(true);
    kx4700fp_setHelpText(this, tr("Records the device actions of this connection as a C program that makes\n"
                                  "the same calls again and checks what they read; letting it up saves it"));
    connect(this, &QPushButton::toggled, this, &kx4700fp_recordToggle::toggledSlot);
}

void kx4700fp_recordToggle::recordTo(const QString &file)
{
    m_target = file;
    if (isChecked())
        kx4700fp_sessionRecorder::start();
    else
        setChecked(true);
}

bool kx4700fp_recordToggle::finish()
{
    if (isChecked())
        setChecked(false);
    return m_lastWritten;
}

QString kx4700fp_recordToggle::dataFileFor(const QString &path)
{
    QString data = path;
    if (data.endsWith(QLatin1String(".c")))
        data.chop(2);
    return data + QStringLiteral(".data");
}

bool kx4700fp_recordToggle::save(const QString &path, const std::vector<kx4700fp_recordedAction> &actions,
                                 kx4700fp_programSource source, QString *error)
{
    const QString dataPath = dataFileFor(path);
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
    const std::vector<kx4700fp_recordedAction> actions = kx4700fp_sessionRecorder::stop();
    const QString path = m_target.isEmpty() ? askForFile() : m_target;
    m_target.clear();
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
