#ifndef KX4700FP_IRQCONTROL_H
#define KX4700FP_IRQCONTROL_H

#include "kx4700fp_irqLog.h"
#include "kx4700fp_mbConnection.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QTextEdit;
class QTimer;

// "Interrupts Panel": installs and removes interrupt handlers for trigger lines
// that can be routed to the IRQ group, shows the interrupt log and, where the
// motherboard offers it, selects the VXI interrupt line. Closing only hides it;
// the log keeps filling and the timer keeps running for the dialog's life.
class kx4700fp_irqControl : public QDialog
{
    Q_OBJECT
public:
    kx4700fp_irqControl(const kx4700fp_mbConnection &connection, QWidget *parent);

private slots:
    void irqGroupChanged(int idx);
    void irqInstall();
    void irqUninstall();
    void timerCallback();
    void clearLog();
    void irqLineSelect(int index);

private:
    QLayout *createHandlerBox();
    QLayout *createBottomRow();
    const mbTrgGroupInfo_t *trgGroups() const;
    mbIrqBlock_t *irqBlock() const;
    void showVxiLine(int line);
    QString logText(const std::vector<irqLogEntry_t> &oldestFirst) const;

    ViSession m_session;
    int m_demoMode;
    mbHandle_t *m_handle;

    QComboBox *m_groupList = nullptr;
    QComboBox *m_lineList = nullptr;
    QTextEdit *m_logView = nullptr;
    QComboBox *m_vxiLineList = nullptr; // only when the VXI interrupt line can be selected
    QTimer *m_timer = nullptr;
    std::vector<irqLogEntry_t> m_snapshot; // kept to spare an allocation per redraw
};

#endif
