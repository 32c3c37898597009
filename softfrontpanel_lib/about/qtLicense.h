#ifndef QTLICENSE_H
#define QTLICENSE_H

#include <QDialog>

class QTextEdit;

// Qt 4 was used under the LGPL 2.1, later versions under the LGPL 3; the choice
// follows the version text of the toolkit the panel runs on.
QString qtLicenseResource(const QString &version);
QString qtLicenseLabel(const QString &version);

// Modal viewer of the licence text of the toolkit in use.
class qtLicense : public QDialog
{
    Q_OBJECT
public:
    explicit qtLicense(QWidget *parent = nullptr);

    QTextEdit *textView() const { return m_textView; }

private:
    QTextEdit *m_textView = nullptr;
};

#endif
