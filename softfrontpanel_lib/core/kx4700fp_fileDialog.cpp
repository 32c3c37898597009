#include "core/kx4700fp_fileDialog.h"

#include "core/kx4700fp_fileSystemName.h"
#include "core/kx4700fp_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

kx4700fp_fileDialog::kx4700fp_fileDialog(QWidget *parent, const QString &caption) : QFileDialog(parent, caption) {}

QByteArray kx4700fp_fileDialog::selectedFileName() const
{
    return m_fileName.isEmpty() ? QFile::encodeName(selectedFiles().value(0)) : m_fileName;
}

void kx4700fp_fileDialog::accept()
{
    m_fileName.clear();
    const QStringList files = selectedFiles();
    if (files.size() != 1) {
        QFileDialog::accept();
        return;
    }
    QByteArray fileName;
    QString error;
    if (!kx4700fp_fileSystemName::resolve(files.first(), &fileName, &error)) {
        showWarningMessage(error);
        return;
    }
    m_fileName = fileName;
    const kx4700fp_fileSystemName::Kind kind = kx4700fp_fileSystemName::kindOf(fileName);
    if (fileName == QFile::encodeName(files.first()) || kind == kx4700fp_fileSystemName::Missing ||
        kind == kx4700fp_fileSystemName::Folder) {
        QFileDialog::accept();
        return;
    }
    // The toolkit looks the entry up by the text, finds nothing there, and would
    // call the file missing on opening and new on saving.
    if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite) &&
        !replaceConfirmed(QFileInfo(files.first()).fileName()))
        return;
    QDialog::accept();
}

// The toolkit's own question before a save replaces a file.
bool kx4700fp_fileDialog::replaceConfirmed(const QString &shownName)
{
    return QMessageBox::warning(this, windowTitle(),
                                tr("%1 already exists.\nDo you want to replace it?").arg(shownName),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
