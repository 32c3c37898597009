/*
 * Opens a driver session on a simulated module and operates the interrupts panel on it the way a
 * user would. SimSession yields a session and its handle, connectionTo packs them into a
 * connection, and IrqPanel builds the dialog from that. Controls are looked up by object name or
 * button text at each call, and the actions are built on those lookups. The connection carries the
 * session's raw handle pointer, so keep the SimSession alive while its panel is in use.
 */
#include "kxtest_irqPanel.h"

#include "kxtest_support.h"

#include "interrupts/kx4700fp_irqControl.h"
#include "interrupts/kx4700fp_irqLog.h"
#include "kx4750.h"
#include "kxsim.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kxtest {

// Each step returns at the first failure with handle still null, which is what ok() tests. The
// last step can fail with the session already open; the destructor closes it all the same.
SimSession::SimSession(const QString &json, const QString &descriptor)
{
    std::string loadError;
    if (!kxsim::loadDescriptionText(json.toStdString(), "irq-test", &loadError)) {
        m_error = QString::fromStdString(loadError);
        return;
    }
    const ViStatus status = kx4750_init(descriptor.toLatin1().constData(), VI_FALSE, VI_FALSE, &session);
    if (status != VI_SUCCESS) {
        // The unsigned cast keeps a negative status at eight hex digits: -1 prints as 0xffffffff.
        m_error = QStringLiteral("kx4750_init: 0x%1").arg(static_cast<quint32>(status), 8, 16, QLatin1Char('0'));
        return;
    }
    mbHandle_t *published = nullptr;
    if (viGetAttribute(session, VI_ATTR_USER_DATA, &published) != VI_SUCCESS || !published) {
        m_error = QStringLiteral("no handle published");
        return;
    }
    handle = published;
}

SimSession::~SimSession()
{
    if (session)
        kx4750_close(session);
}

namespace {

kx4700fp_mbConnection connectionTo(const SimSession &sim, int demoMode)
{
    kx4700fp_mbConnection connection;
    connection.session = sim.session;
    connection.demoMode = demoMode;
    connection.handle = sim.handle;
    return connection;
}

} // namespace

IrqPanel::IrqPanel(const SimSession &sim, int demoMode) : IrqPanel(connectionTo(sim, demoMode)) {}

IrqPanel::IrqPanel(const kx4700fp_mbConnection &connection)
    : m_dialog(std::make_unique<kx4700fp_irqControl>(connection, nullptr))
{
}

// Defined here because unique_ptr needs the complete dialog type to delete it, and the header only
// declares that class.
IrqPanel::~IrqPanel() = default;

QComboBox *IrqPanel::groupList() const
{
    return m_dialog->findChild<QComboBox *>(QStringLiteral("irqGroupList"));
}

QComboBox *IrqPanel::lineList() const
{
    return m_dialog->findChild<QComboBox *>(QStringLiteral("irqLineList"));
}

QComboBox *IrqPanel::vxiLineList() const
{
    return m_dialog->findChild<QComboBox *>(QStringLiteral("irqVxiLineList"));
}

QPlainTextEdit *IrqPanel::logView() const
{
    return m_dialog->findChild<QPlainTextEdit *>(QStringLiteral("irqLogView"));
}

QPushButton *IrqPanel::button(const QString &text) const
{
    for (QPushButton *candidate : m_dialog->findChildren<QPushButton *>())
        if (kxtest::withoutMnemonic(candidate->text()) == text)
            return candidate;
    return nullptr;
}

bool IrqPanel::select(const QString &groupName, int lineIndex)
{
    const int groupIndex = groupList()->findText(groupName);
    if (groupIndex < 0)
        return false;
    groupList()->setCurrentIndex(groupIndex);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand.
    emit groupList()->activated(groupIndex);
    // Checked only after the group change, so that the count belongs to the list as it stands for
    // the new group.
    if (lineIndex >= lineList()->count())
        return false;
    lineList()->setCurrentIndex(lineIndex);
    return true;
}

void IrqPanel::click(const QString &buttonText)
{
    if (QPushButton *target = button(buttonText))
        target->click();
}

void IrqPanel::tick()
{
    // Called by name through the meta-object, so the slot need not be public.
    QMetaObject::invokeMethod(m_dialog.get(), "timerCallback");
}

QStringList IrqPanel::logLines() const
{
    const QString text = logView()->toPlainText();
    // Splitting an empty text gives one empty string, which would count as a log line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void resetIrqLog()
{
    // The log and the shown count go together: a count left over from an earlier test would not
    // fit an emptied log.
    irqLog.clear();
    irqShownCount = 0;
}

} // namespace kxtest
