#ifndef KX4700FP_FILEDIALOG_H
#define KX4700FP_FILEDIALOG_H

#include <QByteArray>
#include <QFileDialog>

// A file dialog that answers the chosen file in the file system's bytes. The
// toolkit hands the choice over as text, where a name that is no UTF-8 comes with
// its odd bytes replaced: on accepting, the dialog finds the entry meant
// (kx4700fp_fileSystemName::resolve), refuses a choice several entries read as,
// and asks before a save replaces an entry the toolkit itself could not see.
class kx4700fp_fileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit kx4700fp_fileDialog(QWidget *parent, const QString &caption);

    // The first chosen file, once the dialog was accepted.
    QByteArray selectedFileName() const;

protected:
    void accept() override;

private:
    bool replaceConfirmed(const QString &shownName);

    QByteArray m_fileName;
};

#endif
