#ifndef KX4700FP_FILEDIALOG_H
#define KX4700FP_FILEDIALOG_H

#include <QByteArray>
#include <QFileDialog>

class QLabel;
class QPushButton;

// A file dialog that answers the chosen file in the file system's bytes. The
// toolkit hands a choice over as text, where a name that is no UTF-8 comes with
// its odd bytes replaced: on accepting, the dialog finds the entry meant
// (kx4700fp_fileSystemName::resolve), refuses a choice several entries read as,
// and asks before a save replaces an entry the toolkit itself could not see.
// Qt's own dialog leaves such names out of its list; a row below it offers them.
class kx4700fp_fileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit kx4700fp_fileDialog(QWidget *parent, const QString &caption);

    // The first chosen file, once the dialog was accepted; empty where none was.
    // (selectedFiles() knows nothing of a file chosen from the row of unlisted ones.)
    QByteArray selectedFileName() const;

protected:
    void accept() override;
    void showEvent(QShowEvent *event) override;

private:
    void addUnlistedRow();
    void listUnlistedFiles();
    void chooseUnlisted(const QByteArray &fileName);
    bool replaceConfirmed(const QString &shownName);

    QByteArray m_fileName;
    QLabel *m_unlistedLabel = nullptr;
    QPushButton *m_unlistedButton = nullptr;
};

#endif
