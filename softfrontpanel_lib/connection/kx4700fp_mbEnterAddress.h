#ifndef KX4700FP_MBENTERADDRESS_H
#define KX4700FP_MBENTERADDRESS_H

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class kx4700fp_genMB;

// Asks for an instrument descriptor and remembers the last five accepted ones per
// model, most recent first, in the descriptor file (one INI group per model).
class kx4700fp_mbEnterAddress : public QDialog
{
    Q_OBJECT
public:
    explicit kx4700fp_mbEnterAddress(kx4700fp_genMB *model);

    // Refills the combo box from the file; the file is only read.
    void loadDescriptors();
    // The text as entered; a non-empty one becomes the most recent in the file.
    QString saveDescriptor();

private:
    QComboBox *descriptorBox;
    // Why the file was not read, or not to its end; hidden when it was.
    QLabel *fileNotice = nullptr;
    QStringList recentDescriptors;
    QString modelGroup;
    QString descriptorFilePath;
    int modelNumber;
};

#endif
