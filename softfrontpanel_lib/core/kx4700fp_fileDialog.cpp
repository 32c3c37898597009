/*
 * Carries a file choice through the dialog as the name's own bytes, in m_fileName, because the
 * toolkit's text can lose them. A choice arrives by accept(), from the dialog's own list or name
 * field, or by a menu action in the row that showEvent() adds. Both ways can end in
 * chooseUnlisted(), which asks before replacing, stores the bytes and closes the dialog. The menu
 * is rebuilt on each show and whenever the folder or the file type changes.
 */
#include "core/kx4700fp_fileDialog.h"

#include "core/kx4700fp_fileSystemName.h"
#include "core/kx4700fp_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The patterns of a name filter as the dialog shows it: "CSV files (*.csv)".
QList<QRegularExpression> patternsOf(const QString &nameFilter)
{
    // Only the first parenthesised group counts: "Data (*.csv *.txt)" gives "*.csv *.txt", hence
    // two expressions. A filter without parentheses is taken as patterns itself, and an empty one
    // gives an empty list.
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = inParentheses.match(nameFilter);
    const QString patterns = match.hasMatch() ? match.captured(1) : nameFilter;
    QList<QRegularExpression> expressions;
    for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        expressions.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)));
    return expressions;
}

// An empty pattern list lets every name through, so a dialog without a name filter hides nothing.
bool matchesAny(const QList<QRegularExpression> &patterns, const QString &name)
{
    for (const QRegularExpression &pattern : patterns) {
        if (pattern.match(name).hasMatch())
            return true;
    }
    return patterns.isEmpty();
}

} // namespace

kx4700fp_fileDialog::kx4700fp_fileDialog(QWidget *parent, const QString &caption) : QFileDialog(parent, caption)
{
    // These signals may come before the row exists; listUnlistedFiles() then returns at once, and
    // showEvent() fills the menu later.
    connect(this, &QFileDialog::directoryEntered, this, &kx4700fp_fileDialog::listUnlistedFiles);
    connect(this, &QFileDialog::filterSelected, this, &kx4700fp_fileDialog::listUnlistedFiles);
}

QByteArray kx4700fp_fileDialog::selectedFileName() const
{
    // m_fileName stays empty when accept() passed on a choice of several files or none; value(0)
    // then gives the first name, or an empty one for an empty list.
    return m_fileName.isEmpty() ? QFile::encodeName(selectedFiles().value(0)) : m_fileName;
}

void kx4700fp_fileDialog::accept()
{
    // Forgets the bytes of an earlier attempt, so that a choice refused below cannot leave them
    // behind.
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
        // Returning without the base class's accept() keeps the dialog open for another choice.
        return;
    }
    m_fileName = fileName;
    const kx4700fp_fileSystemName::Kind kind = kx4700fp_fileSystemName::kindOf(fileName);
    // The toolkit can handle these cases by text: a name whose bytes equal its encoded text, a new
    // file's name, and a folder, which it may enter instead of closing.
    if (fileName == QFile::encodeName(files.first()) || kind == kx4700fp_fileSystemName::Missing ||
        kind == kx4700fp_fileSystemName::Folder) {
        QFileDialog::accept();
        return;
    }
    // The toolkit looks the entry up by the text, finds nothing there, and would
    // call the file missing on opening and new on saving.
    chooseUnlisted(fileName);
}

void kx4700fp_fileDialog::showEvent(QShowEvent *event)
{
    // Only Qt's own dialog has a layout to add to; a desktop's dialog lists every name itself.
    if (!m_unlistedButton)
        addUnlistedRow();
    // Runs on every show, since the folder's contents may have changed while the dialog was
    // hidden.
    listUnlistedFiles();
    QFileDialog::showEvent(event);
}

void kx4700fp_fileDialog::addUnlistedRow()
{
    // Without a grid layout both pointers stay null, which the other methods take as "no row"; the
    // next show tries again.
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    m_unlistedLabel = new QLabel(tr("Names that are no UTF-8:"), this);
    m_unlistedButton = new QPushButton(this);
    m_unlistedButton->setObjectName(QStringLiteral("unlistedFiles"));
    m_unlistedButton->setToolTip(tr("Files this folder holds under names that are no UTF-8,\n"
                                    "which the list above cannot show; choosing one takes it"));
    m_unlistedButton->setMenu(new QMenu(m_unlistedButton));
    m_unlistedLabel->setBuddy(m_unlistedButton);
    // Rows count from 0, so rowCount() is the first free row below the existing ones.
    const int row = grid->rowCount();
    grid->addWidget(m_unlistedLabel, row, 0);
    grid->addWidget(m_unlistedButton, row, 1, Qt::AlignLeft);
    // The list's model follows every change of folder, also one made by setDirectory().
    if (auto *model = findChild<QFileSystemModel *>())
        connect(model, &QFileSystemModel::rootPathChanged, this, &kx4700fp_fileDialog::listUnlistedFiles);
}

// The regular files of the folder shown whose names are no text and match the file type chosen.
void kx4700fp_fileDialog::listUnlistedFiles()
{
    if (!m_unlistedButton)
        return;
    QMenu *menu = m_unlistedButton->menu();
    // The menu owns its actions, so clearing it also deletes them and their connections to the old
    // folder's files.
    menu->clear();
    const QByteArray folder = QFile::encodeName(directory().absolutePath());
    const QList<QRegularExpression> patterns = patternsOf(selectedNameFilter());
    for (const QByteArray &name : kx4700fp_fileSystemName::entriesOf(folder)) {
        const QByteArray fileName = kx4700fp_fileSystemName::joined(folder, name);
        const QString shown = QFile::decodeName(name);
        // The file type is matched against the decoded name, odd bytes replaced, while the bytes
        // in fileName stay exact.
        if (kx4700fp_fileSystemName::isText(name) ||
            kx4700fp_fileSystemName::kindOf(fileName) != kx4700fp_fileSystemName::RegularFile ||
            !matchesAny(patterns, shown))
            continue;
        // A menu takes a single '&' as a shortcut mark: "a&b" must be passed as "a&&b" to show as
        // "a&b".
        QAction *action = menu->addAction(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(action, &QAction::triggered, this, [this, fileName] { chooseUnlisted(fileName); });
    }
    m_unlistedButton->setText(tr("%1 not in the list").arg(menu->actions().size()));
    m_unlistedLabel->setVisible(!menu->isEmpty());
    m_unlistedButton->setVisible(!menu->isEmpty());
}

// The question shows only the part after the last slash: "/d/x.csv" gives "x.csv", and a name
// without a slash is shown whole, as -1 + 1 is 0. Answering No leaves the dialog open.
void kx4700fp_fileDialog::chooseUnlisted(const QByteArray &fileName)
{
    if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite) &&
        !replaceConfirmed(QFile::decodeName(fileName.mid(fileName.lastIndexOf('/') + 1))))
        return;
    m_fileName = fileName;
    // Skips QFileDialog::accept(), which would look the file up by its text again.
    QDialog::accept();
}

// The toolkit's own question before a save replaces a file.
bool kx4700fp_fileDialog::replaceConfirmed(const QString &shownName)
{
    return QMessageBox::warning(this, windowTitle(),
                                tr("%1 already exists.\nDo you want to replace it?").arg(shownName),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
