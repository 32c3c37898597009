#include "connection/kx4700fp_mbSelect.h"

#include "core/kx4700fp_busyCursor.h"
#include "connection/kx4700fp_connectionIcon.h"
#include "connection/kx4700fp_descriptors.h"
#include "core/kx4700fp_deviceCall.h"
#include "connection/kx4700fp_discovery.h"
#include "core/kx4700fp_genMB.h"
#include "connection/kx4700fp_mbEnterAddress.h"
#include "core/kx4700fp_messages.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString modelNumberText(const kx4700fp_genMB *model)
{
    return QStringLiteral("%1").arg(model->modelNumber, 4);
}

QString selectTitle(const kx4700fp_genMB *model)
{
    return QStringLiteral("Zentrio ") + modelNumberText(model) + QStringLiteral(" SFP: Select Module");
}

bool isSelectable(const QTreeWidgetItem *item)
{
    return item && (item->flags() & Qt::ItemIsSelectable);
}

// A question that only its buttons answer: with action-role buttons alone the box
// has no escape button, so Escape and the window's close button do nothing.
// Answers the index of the button clicked; the first one is the default.
int askWithoutEscape(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> added;
    for (const QString &buttonText : buttons)
        added.append(box.addButton(buttonText, QMessageBox::ActionRole));
    box.setDefaultButton(static_cast<QPushButton *>(added.first()));
    box.setEscapeButton(nullptr);
    box.exec();
    return added.indexOf(box.clickedButton());
}

enum class connectChoice { autoFind, demo, enterAddress, cancel };

// "How to connect": built once per flow and shown again on every return to it.
class connectionQuestion
{
public:
    explicit connectionQuestion(const kx4700fp_genMB *model)
        : box(QMessageBox::Question, selectTitle(model),
              QStringLiteral("How to connect to Zentrio %1 Module?").arg(modelNumberText(model)), QMessageBox::NoButton,
              nullptr),
          autoFind(box.addButton(QStringLiteral("&Auto Find"), QMessageBox::ActionRole)),
          demo(box.addButton(QStringLiteral("Run In &Demo Mode"), QMessageBox::ActionRole)),
          enterAddress(box.addButton(QStringLiteral("&Enter Address"), QMessageBox::ActionRole))
    {
        // The standard button keeps Escape and the close button; only its letter is added.
        box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
        box.setWindowIcon(kx4700fp_connectionIcon());
    }

    // Cancel, Escape and closing the box all answer cancel.
    connectChoice ask()
    {
        box.setDefaultButton(autoFind);
        box.exec();
        const QAbstractButton *answer = box.clickedButton();
        if (answer == autoFind)
            return connectChoice::autoFind;
        if (answer == demo)
            return connectChoice::demo;
        if (answer == enterAddress)
            return connectChoice::enterAddress;
        return connectChoice::cancel;
    }

private:
    QMessageBox box;
    QPushButton *autoFind;
    QPushButton *demo;
    QPushButton *enterAddress;
};

// Loops until the user accepts a non-empty descriptor; false when the dialog is cancelled.
bool askForDescriptor(kx4700fp_mbEnterAddress &enterAddress, QString &descriptor)
{
    for (;;) {
        enterAddress.loadDescriptors();
        if (enterAddress.exec() != QDialog::Accepted)
            return false;
        descriptor = enterAddress.saveDescriptor();
        if (!descriptor.isEmpty())
            return true;
        showWarningMessage(QStringLiteral("You have not entered Instrument Descriptor"));
    }
}

} // namespace

kx4700fp_mbSelect::kx4700fp_mbSelect(kx4700fp_genMB *model)
    : QDialog(nullptr), okButton(new QPushButton(QStringLiteral("&OK"), this)), tree(new QTreeWidget(this)),
      cancelButton(new QPushButton(QStringLiteral("&Cancel"), this)), model(model),
      hintLabel(new QLabel(QStringLiteral("Select one available motherboard and then click \"OK\"\n"
                                          "or click \"Cancel\" to quit"),
                           this))
{
    setWindowTitle(selectTitle(model));
    setWindowIcon(kx4700fp_connectionIcon());

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    hintLabel->setObjectName(QStringLiteral("hint"));
    hintLabel->hide();
    auto *layout = new QVBoxLayout;
    layout->addWidget(tree);
    layout->addWidget(hintLabel);
    layout->addLayout(buttonRow);
    setLayout(layout);

    tree->setColumnCount(3);
    tree->setHeaderLabels({QStringLiteral("System"), QStringLiteral("Log Addr"), QStringLiteral("Module")});
    const int lineHeight = fontMetrics().height();
    tree->setMinimumSize(24 * lineHeight, 14 * lineHeight);
    tree->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    tree->installEventFilter(this);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &kx4700fp_mbSelect::dblClick);
    connect(tree, &QTreeWidget::currentItemChanged, hintLabel, &QWidget::hide);
    connect(okButton, &QPushButton::clicked, this, &kx4700fp_mbSelect::okPressed);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The rows come first: on OK, the first Up or Down would only move the
    // focus, and the Enter after it would connect the row the search chose.
    setTabOrder(tree, okButton);
    setTabOrder(okButton, cancelButton);
    tree->setFocus();

    resize(sizeHint());
}

int kx4700fp_mbSelect::findModules()
{
    tree->clear();
    failedResources.clear();
    hintLabel->hide();
    const QList<resourceInfo_t> records = discoverResources(this, model, &searchStatus);

    int selectable = 0;
    QTreeWidgetItem *firstChoosable = nullptr;
    // One row per interface, even where the descriptor order lets another
    // interface come between two of its resources ("GPIB0", "GPIB-VXI0", "GPIB0").
    QHash<QString, QTreeWidgetItem *> interfaceRows;
    for (const resourceInfo_t &record : records) {
        const QString group = interfaceGroup(record.descriptor);
        QTreeWidgetItem *&interfaceRow = interfaceRows[group];
        if (!interfaceRow) {
            interfaceRow = new QTreeWidgetItem(tree, QStringList{group});
            interfaceRow->setExpanded(true);
            interfaceRow->setFlags(Qt::ItemIsEnabled);
        }
        if (record.failure != VI_SUCCESS)
            failedResources.append({record.descriptor, record.failure});
        if (record.columns.isEmpty())
            continue;
        auto *moduleRow = new QTreeWidgetItem(interfaceRow, record.columns);
        moduleRow->setData(0, Qt::StatusTipRole, record.descriptor);
        moduleRow->setExpanded(true);
        if (record.matches) {
            moduleRow->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            ++selectable;
            descriptor = record.descriptor;
            if (!firstChoosable)
                firstChoosable = moduleRow;
        } else {
            moduleRow->setFlags(Qt::ItemIsEnabled);
        }
    }
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    // OK works at once. The records come in descriptor order, so this is the first choosable row shown.
    if (firstChoosable) {
        tree->setCurrentItem(firstChoosable);
        firstChoosable->setSelected(true);
    }
    return selectable;
}

void kx4700fp_mbSelect::okPressed()
{
    QTreeWidgetItem *current = tree->currentItem();
    if (isSelectable(current)) {
        descriptor = current->data(0, Qt::StatusTipRole).toString();
        accept();
        return;
    }
    qDebug("%s", "Select one available motherboard and then click \"OK\" \nor click \"Cancel\" to quit");
    hintLabel->show();
}

bool kx4700fp_mbSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            moveToChoosableRow(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Up or down to the nearest row that can be chosen; with none that way the current row stays.
bool kx4700fp_mbSelect::moveToChoosableRow(int direction)
{
    QList<QTreeWidgetItem *> rows;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        rows << *it;
    int index = rows.indexOf(tree->currentItem());
    if (index < 0)
        index = direction > 0 ? -1 : int(rows.size());
    for (index += direction; index >= 0 && index < rows.size(); index += direction) {
        if (isSelectable(rows[index])) {
            tree->setCurrentItem(rows[index]);
            return true;
        }
    }
    return false;
}

void kx4700fp_mbSelect::dblClick(QTreeWidgetItem *item)
{
    if (!isSelectable(item))
        return;
    tree->setCurrentItem(item);
    okPressed();
}

kx4700fp_mbSelect::flowStep kx4700fp_mbSelect::autoFindStep()
{
    const int found = findModules();
    if (found >= 2)
        return exec() == QDialog::Accepted ? flowStep::connect : flowStep::giveUp;
    if (found == 1)
        return flowStep::connect;

    const int answer = askWithoutEscape(
        this, selectTitle(model), noModuleText(),
        {QStringLiteral("&Try Again"), QStringLiteral("Run In &Demo Mode"), QStringLiteral("&Cancel")});
    if (answer == 0)
        return flowStep::question;
    return answer == 1 ? flowStep::demo : flowStep::giveUp;
}

// A search that VISA could not run says why, as a failed open does; so do the
// resources that were found but could not be opened or attached, which a user
// of a desktop program would otherwise only find on standard error.
QString kx4700fp_mbSelect::noModuleText() const
{
    QString text = QStringLiteral("No Zentrio %1 Module found on your system.").arg(modelNumberText(model));
    if (searchStatus != VI_SUCCESS)
        text += QStringLiteral("\nError: %1").arg(driverStatusText(searchStatus));
    for (int i = 0; i < failedResources.size() && i < listedFailures; ++i)
        text += QStringLiteral("\n%1: %2").arg(failedResources[i].first, driverStatusText(failedResources[i].second));
    if (failedResources.size() > listedFailures)
        text += QStringLiteral("\n... and %1 more").arg(failedResources.size() - listedFailures);
    return text;
}

kx4700fp_mbSelect::flowStep kx4700fp_mbSelect::connectStep(QString *failureReason)
{
    const QByteArray resourceName = descriptor.toLatin1();
    ViStatus status = VI_SUCCESS;
    {
        const kx4700fp_busyCursor busy;
        status = model->initInstrument(resourceName.constData(), VI_TRUE, VI_TRUE, &session);
    }
    if (status == VI_SUCCESS)
        return flowStep::connected;

    // A warning still hands out a session; it is not used, so it must not stay open.
    if (status > VI_SUCCESS && session != VI_NULL)
        kx4700fp_deviceCall("closeInstrument", [this] { return model->closeInstrument(session); });
    session = VI_NULL;

    const QString text = QStringLiteral("Selected Zentrio %1 Module is unavailable.\nError: %2")
                             .arg(modelNumberText(model), driverStatusText(status));
    if (failureReason) {
        *failureReason = QStringLiteral("%1: %2").arg(descriptor, driverStatusText(status));
        return flowStep::giveUp;
    }
    const int answer =
        askWithoutEscape(this, selectTitle(model), text, {QStringLiteral("&Try Again"), QStringLiteral("&Cancel")});
    return answer == 0 ? flowStep::question : flowStep::giveUp;
}

kx4700fp_mbSelect::flowStep kx4700fp_mbSelect::firstStep(const kx4700fp_connectRequest &request)
{
    if (request.demo)
        return flowStep::demo;
    if (request.descriptor.isEmpty())
        return flowStep::question;
    descriptor = request.descriptor;
    return flowStep::connect;
}

int kx4700fp_mbSelect::connectModule(const kx4700fp_connectRequest &request)
{
    kx4700fp_mbEnterAddress enterAddress(model);
    connectionQuestion question(model);

    flowStep step = firstStep(request);
    for (;;) {
        switch (step) {
        case flowStep::question:
            switch (question.ask()) {
            case connectChoice::autoFind:
                step = autoFindStep();
                break;
            case connectChoice::enterAddress:
                step = askForDescriptor(enterAddress, descriptor) ? flowStep::connect : flowStep::giveUp;
                break;
            case connectChoice::demo:
                step = flowStep::demo;
                break;
            case connectChoice::cancel:
                step = flowStep::giveUp;
                break;
            }
            break;
        case flowStep::connect:
            step = connectStep(request.failureReason);
            break;
        case flowStep::demo:
            demoMode = 1;
            descriptor = QLatin1String(defaultVxiDescriptor);
            return 1;
        case flowStep::connected:
            return 1;
        case flowStep::giveUp:
            return 0;
        }
    }
}
