#ifndef KX4700FP_HELPWINDOW_H
#define KX4700FP_HELPWINDOW_H

#include <QWidget>

class QTextBrowser;

// The user guide (docs/user-guide.md as installed), shown through the
// toolkit's Markdown support with its pictures, opened by F1 at the section of
// the window in front. A window names its section in the property
// kx4700fp_helpWindow::sectionProperty ("5. Triggers"); a window without one
// opens the guide at its start.
class kx4700fp_helpWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *sectionProperty = "kx4700fpHelpSection";

    explicit kx4700fp_helpWindow(QWidget *parent = nullptr);

    // The installed guide, or the one of the source tree when run from the build.
    static QString guideFile();
    // The section a window (or the window it belongs to) names.
    static QString sectionOf(const QWidget *window);
    // Shows the guide with the section's heading at the top; false when the guide is missing.
    bool showSection(const QString &section);

    QTextBrowser *browser() const { return m_browser; }
    // The heading shown at the top, empty when the guide opened at its start.
    QString shownSection() const { return m_section; }

private:
    QTextBrowser *m_browser;
    QString m_section;
};

#endif
