#ifndef KX4700FP_ABOUT_H
#define KX4700FP_ABOUT_H

#include <QDialog>
#include <QUrl>

class QFormLayout;
class QLabel;

// The maker's page on how the panel uses third-party software, always over https;
// an invalid URL when the host is not a host name.
QUrl licenseUsagePageUrl(const QString &host);
// The same page on the host chosen when the panel was built.
QUrl licenseUsagePageUrl();

// Which panel this is, the revisions of the layers below it and the toolkit's
// licence. Built once by the panel window; its contents never change afterwards.
class kx4700fp_About : public QDialog
{
    Q_OBJECT
public:
    kx4700fp_About(const QString &sfpVersion, const QString &driverRevision, const QString &modelNumber,
                   const QString &copyright, QWidget *parent, const QString &commonLibRevision);

    QLabel *commonLibRevisionLabel() const { return m_commonLibRevision; }
    QLabel *driverRevisionLabel() const { return m_driverRevision; }
    QLabel *sfpVersionLabel() const { return m_sfpVersion; }
    QFormLayout *revisionsLayout() const { return m_revisionsLayout; }
    QFormLayout *hardwareInfoLayout() const { return m_hardwareInfoLayout; }

public slots:
    void showQtLicense();
    void openLicensesWebPage();

private:
    QWidget *buildLicensesBox(int spacing);
    QWidget *buildRevisionsBox(int spacing, const QString &sfpVersion, const QString &driverRevision,
                               const QString &commonLibRevision);
    QWidget *buildHardwareBox(int spacing);

    QLabel *m_commonLibRevision = nullptr;
    QLabel *m_driverRevision = nullptr;
    QLabel *m_sfpVersion = nullptr;
    QFormLayout *m_revisionsLayout = nullptr;
    QFormLayout *m_hardwareInfoLayout = nullptr;
};

#endif
