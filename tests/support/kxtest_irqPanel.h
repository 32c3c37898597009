#ifndef KXTEST_IRQPANEL_H
#define KXTEST_IRQPANEL_H

#include "kx4700.h"
#include "core/kx4700fp_mbConnection.h"

#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QPushButton;
class QPlainTextEdit;
class kx4700fp_irqControl;

namespace kxtest {

// A driver session on the simulated module described by json; closed when the
// object goes. ok() is false (and the reason in error()) when anything failed.
class SimSession
{
public:
    SimSession(const QString &json, const QString &descriptor);
    ~SimSession();
    SimSession(const SimSession &) = delete;
    SimSession &operator=(const SimSession &) = delete;

    bool ok() const { return handle != nullptr; }
    QString error() const { return m_error; }

    ViSession session = 0;
    mbHandle_t *handle = nullptr;

private:
    QString m_error;
};

// An interrupts panel and the controls a test works with, found by their names.
class IrqPanel
{
public:
    IrqPanel(const SimSession &sim, int demoMode = 0);
    explicit IrqPanel(const kx4700fp_mbConnection &connection);
    ~IrqPanel();

    kx4700fp_irqControl *dialog() const { return m_dialog.get(); }
    QComboBox *groupList() const;
    QComboBox *lineList() const;
    QComboBox *vxiLineList() const; // null when the panel has none
    QPlainTextEdit *logView() const;
    QPushButton *button(const QString &text) const;

    // Picks the group by name as the user does (activated), then the line by index.
    bool select(const QString &groupName, int lineIndex);
    void click(const QString &buttonText);
    void tick(); // one run of the refresh timer's slot
    QStringList logLines() const;

private:
    std::unique_ptr<kx4700fp_irqControl> m_dialog;
};

// Empties the process-wide log and both counters.
void resetIrqLog();

} // namespace kxtest

#endif
