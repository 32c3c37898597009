/*
 * Lets the user pick or type an instrument descriptor and remembers the latest five for each model
 * number in an INI file. The constructor builds the widgets without reading the file;
 * loadDescriptors() fills the box and the list of recent descriptors, and saveDescriptor() puts
 * the entered one at the front of that list and writes it back. Load before saving: with the list
 * still empty, the save would pass blanks for the older positions.
 */
#include "connection/kx4700fp_mbEnterAddress.h"

#include "connection/kx4700fp_connectionIcon.h"
#include "connection/kx4700fp_descriptorFile.h"
#include "connection/kx4700fp_descriptors.h"
#include "core/kx4700fp_genMB.h"
#include "core/kx4700fp_messages.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int rememberedCount = 5;

QString positionKey(int position)
{
    return QStringLiteral("%1.Descriptor").arg(position);
}

QString toolTipText()
{
    const QString host = QLatin1String(exampleHostAddress);
    return QStringLiteral("Enter the Instrument descriptor for the Module you want to connect to.<br>Examples:<br>"
                          "<b>VXI0::1::INSTR</b> - VXI mainframe 0, Module with Logical Address 1<br>"
                          "<b>TCPIP::%1::INSTR</b> - Network Instrument with IP Address %1")
        .arg(host);
}

} // namespace

// Takes just the model number from the model. The group name pads it with leading spaces to four
// characters, so 4750 stays "4750" and 75 would get two spaces. The :: is needed because the
// member descriptorFilePath hides the function of that name.
kx4700fp_mbEnterAddress::kx4700fp_mbEnterAddress(kx4700fp_genMB *model)
    : QDialog(nullptr), descriptorBox(new QComboBox(this)), modelGroup(QStringLiteral("%1").arg(model->modelNumber, 4)),
      descriptorFilePath(::descriptorFilePath()), modelNumber(model->modelNumber)
{
    setWindowTitle(QStringLiteral("Zentrio ") + modelGroup + QStringLiteral(" SFP: Enter Module Address"));
    setWindowIcon(kx4700fp_connectionIcon());

    auto *okButton = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);

    auto *entryRow = new QHBoxLayout;
    auto *descriptorLabel = new QLabel(QStringLiteral("&Instrument Descriptor:"), this);
    descriptorLabel->setBuddy(descriptorBox);
    entryRow->addWidget(descriptorLabel);
    entryRow->addWidget(descriptorBox);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    fileNotice = new QLabel(this);
    fileNotice->setObjectName(QStringLiteral("descriptorFileNotice"));
    fileNotice->setWordWrap(true);
    // A path or error text containing < or & has to show as it is, not as markup.
    fileNotice->setTextFormat(Qt::PlainText);
    fileNotice->hide();
    auto *layout = new QVBoxLayout;
    layout->addLayout(entryRow);
    layout->addWidget(fileNotice);
    layout->addLayout(buttonRow);
    setLayout(layout);

    // Has to come first: the completer used below and the line edit that loadDescriptors() selects
    // exist once the box is editable.
    descriptorBox->setEditable(true);
    // A descriptor is kept as typed: a remembered one that differs only in
    // letter case must not replace it.
    descriptorBox->completer()->setCaseSensitivity(Qt::CaseSensitive);
    descriptorBox->setMinimumWidth(18 * fontMetrics().height());
    descriptorBox->setToolTip(toolTipText());

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void kx4700fp_mbEnterAddress::loadDescriptors()
{
    const kx4700fp_descriptorFile file(descriptorFilePath);
    const QMap<QString, QString> group = file.readGroup(modelGroup);
    // Said when the file is read, not first when a save is refused.
    fileNotice->setText(file.errorString().isEmpty() ? QString()
                                                     : tr("The remembered descriptors in %1: %2")
                                                           .arg(QDir::toNativeSeparators(descriptorFilePath),
                                                                file.errorString()));
    fileNotice->setVisible(!file.errorString().isEmpty());

    descriptorBox->clear();
    recentDescriptors.clear();
    for (int position = 1; position <= rememberedCount; ++position)
        recentDescriptors.append(group.value(positionKey(position)));
    // Absent and empty positions both read as empty text; dropping them moves the rest up, so A,
    // empty, B becomes A, B.
    recentDescriptors.removeAll(QString());
    descriptorBox->addItems(recentDescriptors);

    // Adding to an empty box selects its first item, so empty text here means nothing was
    // remembered. A first key that is present but empty leaves the field empty; the model's
    // default is offered when that key is absent.
    if (descriptorBox->currentText().isEmpty()) {
        const QString first = positionKey(1);
        descriptorBox->addItem(group.contains(first) ? group.value(first) : defaultDescriptor(modelNumber));
    }
    // Offered, not to be typed after: the first key replaces it, as in any
    // field the keyboard reaches by Tab.
    descriptorBox->lineEdit()->selectAll();
}

QString kx4700fp_mbEnterAddress::saveDescriptor()
{
    const QString entered = descriptorBox->currentText();
    // Nothing entered leaves both the list and the file untouched.
    if (entered.isEmpty())
        return QString();

    // Entering C with A, B, C remembered gives C, A, B. Loading leaves at most five, so removing
    // one is enough when a new text makes six.
    recentDescriptors.removeOne(entered);
    recentDescriptors.prepend(entered);
    if (recentDescriptors.size() > rememberedCount)
        recentDescriptors.removeLast();
    QList<QPair<QString, QString>> values;
    // All five keys are passed on: value() gives empty text past the end of the list, so with two
    // descriptors positions 3 to 5 are blank.
    for (int position = 1; position <= rememberedCount; ++position)
        values.append({positionKey(position), recentDescriptors.value(position - 1)});

    // Not being remembered does not stop this connection: the user is told why.
    kx4700fp_descriptorFile file(descriptorFilePath);
    if (!file.writeGroup(modelGroup, values))
        showWarningMessage(tr("The Instrument Descriptor could not be remembered in %1:\n%2")
                               .arg(QDir::toNativeSeparators(descriptorFilePath), file.errorString()));
    return entered;
}
