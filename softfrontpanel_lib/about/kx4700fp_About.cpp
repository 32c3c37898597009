#include "about/kx4700fp_About.h"

#include "about/clickableLabel.h"
#include "core/kx4700fp_picture.h"
#include "about/qtLicense.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef KX4700FP_LICENSE_HOST
#error "KX4700FP_LICENSE_HOST (host of the licence-usage page) must be defined by the build"
#endif

// Puts the address together from its parts rather than parsing a string, so text in host cannot
// spill into the path. The host is checked before the path is added.
QUrl licenseUsagePageUrl(const QString &host)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    // QUrl drops a host it cannot accept and would leave "https:///..." behind.
    if (url.host().isEmpty())
        return QUrl();
    url.setPath(QStringLiteral("/about/third-party-license-usage/"));
    return url;
}

QUrl licenseUsagePageUrl()
{
    // QStringLiteral needs a string literal, so the build must define the macro with its quotes; a
    // bare host name would not compile.
    return licenseUsagePageUrl(QStringLiteral(KX4700FP_LICENSE_HOST));
}

kx4700fp_About::kx4700fp_About(const QString &sfpVersion, const QString &driverRevision, const QString &modelNumber,
                               const QString &copyright, QWidget *parent, const QString &commonLibRevision)
    : QDialog(parent)
{
    setWindowTitle(tr("About Zentrio %1 Soft Front Panel").arg(modelNumber));
    setMinimumSize(380, 300);
    resize(380, 300);
    // One text line's height serves as the gap throughout, so the spacing follows the font size.
    const int spacing = fontMetrics().height();

    auto *heading = new QLabel(QStringLiteral("<font size='5'><b>Zentrio %1 VXIplug&play Driver<br>"
                                              "Soft Front Panel Application</b></font>")
                                   .arg(modelNumber));
    heading->setAlignment(Qt::AlignCenter);
    auto *copyrightLabel = new QLabel(copyright);
    copyrightLabel->setAlignment(Qt::AlignCenter);

    auto *logo = new QLabel;
    logo->setStyleSheet(QStringLiteral("QLabel {background-color:#1A2C5E}"));
    logo->setAlignment(Qt::AlignTop);
    logo->setContentsMargins(10, 10, 10, 10);
    logo->setPixmap(kx4700fp_picture(QStringLiteral(":/orvane-logo.bmp"), kx4700fp_screenPixelRatio()));

    // The widgets are created without a parent. They get one when their layout is installed on a
    // box or joined to mainLayout, which belongs to the dialog; one left out of every layout would
    // not be deleted with it.
    auto *rightColumn = new QVBoxLayout;
    rightColumn->addWidget(buildLicensesBox(spacing));
    rightColumn->addWidget(buildRevisionsBox(spacing, sfpVersion, driverRevision, commonLibRevision));
    rightColumn->addWidget(buildHardwareBox(spacing));
    auto *okButton = new QPushButton(QStringLiteral("&OK"));
    okButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Only hides the dialog, so the same object, with its labels and layouts, can be shown again.
    connect(okButton, &QPushButton::clicked, this, &QDialog::hide);
    auto *okRow = new QHBoxLayout;
    okRow->addWidget(okButton);
    rightColumn->addLayout(okRow);

    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(logo);
    logoRow->addLayout(rightColumn);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->addWidget(heading);
    mainLayout->addWidget(copyrightLabel);
    mainLayout->addSpacing(spacing);
    mainLayout->addLayout(logoRow);
    // Ties the dialog to its layout's size hint: the user cannot resize it, and it grows by itself
    // when rows are added to the hardware box.
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget *kx4700fp_About::buildLicensesBox(int spacing)
{
    // qVersion() reports the library loaded at run time, not the headers compiled against, so the
    // version shown and the licence named match what is in use.
    const QString version = QString::fromLatin1(qVersion());
    auto *qtLink = new clickableLabel(QStringLiteral("Qt"));
    auto *versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(0, 0, 0, 0);
    versionRow->setSpacing(0);
    versionRow->setAlignment(Qt::AlignLeft);
    versionRow->addWidget(qtLink);
    // The leading space separates this text from the link, because the row's spacing is zero.
    versionRow->addWidget(new QLabel(tr(" libraries version %1:").arg(version)));
    // The row fills its grid cell when the box is wide; the stretch keeps the
    // link and its text together instead of spreading the space between them.
    versionRow->addStretch();
    auto *licenseLink = new clickableLabel(qtLicenseLabel(version));
    auto *learnMoreLink = new clickableLabel(QStringLiteral("Learn more about licenses"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(spacing);
    grid->setContentsMargins(spacing, spacing, spacing, spacing);
    grid->addLayout(versionRow, 0, 1);
    grid->addWidget(licenseLink, 0, 2);
    grid->addWidget(learnMoreLink, 1, 1);

    connect(qtLink, &clickableLabel::clicked, qApp, &QApplication::aboutQt);
    // The viewer reads qVersion() itself, and so picks the same licence as the label clicked.
    connect(licenseLink, &clickableLabel::clicked, this, &kx4700fp_About::showQtLicense);
    connect(learnMoreLink, &clickableLabel::clicked, this, &kx4700fp_About::openLicensesWebPage);

    auto *box = new QGroupBox(QStringLiteral("Third-Party Licenses"));
    box->setLayout(grid);
    return box;
}

QWidget *kx4700fp_About::buildRevisionsBox(int spacing, const QString &sfpVersion, const QString &driverRevision,
                                           const QString &commonLibRevision)
{
    // These labels must exist before the accessors are used; since the constructor calls this
    // function, callers of a finished dialog do not get null.
    m_commonLibRevision = new QLabel(commonLibRevision);
    m_driverRevision = new QLabel(driverRevision);
    m_sfpVersion = new QLabel(sfpVersion);
    // A support ticket quotes them.
    for (QLabel *revision : {m_commonLibRevision, m_driverRevision, m_sfpVersion})
        revision->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_revisionsLayout = new QFormLayout;
    m_revisionsLayout->setHorizontalSpacing(spacing);
    m_revisionsLayout->setContentsMargins(spacing, spacing, spacing, spacing);
    m_revisionsLayout->addRow(QStringLiteral("Zentrio Common Library:"), m_commonLibRevision);
    m_revisionsLayout->addRow(QStringLiteral("Instrument Driver:"), m_driverRevision);
    m_revisionsLayout->addRow(QStringLiteral("Soft Front Panel:"), m_sfpVersion);

    auto *box = new QGroupBox(QStringLiteral("Software Revisions"));
    box->setLayout(m_revisionsLayout);
    return box;
}

// The form is left without rows here; hardwareInfoLayout() gives access to it for adding them.
QWidget *kx4700fp_About::buildHardwareBox(int spacing)
{
    m_hardwareInfoLayout = new QFormLayout;
    m_hardwareInfoLayout->setHorizontalSpacing(spacing);
    m_hardwareInfoLayout->setContentsMargins(spacing, spacing, spacing, spacing);

    auto *box = new QGroupBox(QStringLiteral("Hardware Information"));
    box->setLayout(m_hardwareInfoLayout);
    return box;
}

void kx4700fp_About::showQtLicense()
{
    // The viewer can live on the stack because exec() returns only once it is closed. It is
    // destroyed before this dialog, its parent, could delete it.
    qtLicense viewer(this);
    viewer.exec();
}

void kx4700fp_About::openLicensesWebPage()
{
    const QUrl url = licenseUsagePageUrl();
    // With an unusable host the URL is empty and therefore invalid; the click then does nothing
    // and shows no message.
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
