/*
 * Finds the guide on disk, loads it into a text browser and scrolls to a heading. A caller gets
 * the section from sectionOf and hands it to showSection, whose false result means that no guide
 * file was found.
 */
#include "frame/kx4700fp_helpWindow.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

// Qt::Window makes this a separate window although it has a parent, which still owns it and is
// reached by sectionOf.
kx4700fp_helpWindow::kx4700fp_helpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("User Guide"));
    m_browser->setObjectName(QStringLiteral("guide"));
    // Links to the other pages and to the web open where they belong.
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    const int h = fontMetrics().height();
    resize(48 * h, 36 * h);
}

QString kx4700fp_helpWindow::guideFile()
{
    for (const char *candidate : {KX4700FP_INSTALLED_GUIDE, KX4700FP_SOURCE_GUIDE}) {
        const QString path = QString::fromUtf8(candidate);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString kx4700fp_helpWindow::sectionOf(const QWidget *window)
{
    // The nearest section wins; a null window gives an empty string.
    for (const QWidget *widget = window; widget; widget = widget->parentWidget()) {
        const QString section = widget->property(sectionProperty).toString();
        if (!section.isEmpty())
            return section;
    }
    return QString();
}

bool kx4700fp_helpWindow::showSection(const QString &section)
{
    const QString file = guideFile();
    if (file.isEmpty())
        return false;
    if (m_browser->source().isEmpty())
        m_browser->setSource(QUrl::fromLocalFile(file), QTextDocument::MarkdownResource);
    show();
    raise();
    activateWindow();
    // Cleared first, so shownSection is empty when no heading matches.
    m_section.clear();
    QTextCursor heading(m_browser->document());
    // Every text starts with an empty string, so without this test the first heading would match.
    if (!section.isEmpty()) {
        for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0 && block.text().startsWith(section)) {
                heading = QTextCursor(block);
                m_section = block.text();
                break;
            }
        }
    }
    m_browser->setTextCursor(heading);
    // The heading at the top of the view, not merely somewhere in it.
    QScrollBar *bar = m_browser->verticalScrollBar();
    // From the bottom, ensureCursorVisible scrolls up only until the heading appears, which leaves
    // it at the top edge.
    bar->setValue(bar->maximum());
    m_browser->ensureCursorVisible();
    return true;
}
