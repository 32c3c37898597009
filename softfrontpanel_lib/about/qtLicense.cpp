/*
 * Shows the toolkit's licence text in a modal, read-only window. The version text decides both the
 * resource loaded here and the label the about dialog displays, through the same test, so the two
 * agree.
 */
#include "about/qtLicense.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Looks at the first character only: 4.8.7 gives true, 5.15.2 false.
bool isQt4(const QString &version)
{
    return version.startsWith(QLatin1Char('4'));
}

// A resource that cannot be opened yields an empty string, so the viewer then comes up blank
// instead of failing.
QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString qtLicenseResource(const QString &version)
{
    return isQt4(version) ? QStringLiteral(":/qt-lgpl-license.txt") : QStringLiteral(":/qt5-lgpl-license.txt");
}

QString qtLicenseLabel(const QString &version)
{
    return isQt4(version) ? QStringLiteral("LGPL v2.1") : QStringLiteral("LGPL v3");
}

qtLicense::qtLicense(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Qt LGPL License"));

    // Sized for about 80 columns of the licence text whatever the screen's resolution.
    const double scale = logicalDpiX() / 96.0;
    m_textView = new QTextEdit;
    m_textView->setReadOnly(true);
    // Keeps the line breaks of the text; longer lines scroll sideways.
    m_textView->setLineWrapMode(QTextEdit::NoWrap);
    m_textView->setFont(QFont(QStringLiteral("Courier")));
    m_textView->setMinimumWidth(static_cast<int>(650 * scale));
    m_textView->setMinimumHeight(static_cast<int>(500 * scale));
    m_textView->setPlainText(readResource(qtLicenseResource(QString::fromLatin1(qVersion()))));

    auto *okButton = new QPushButton(QStringLiteral("&Ok"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_textView);
    layout->addLayout(buttonRow);
}
