#ifndef KX4700FP_IRQCONTROL_H
#define KX4700FP_IRQCONTROL_H

#include "interrupts/kx4700fp_irqLog.h"
#include "core/kx4700fp_mbConnection.h"

#include <QDialog>

#include <array>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QTimer;
class kx4700fp_panelStatusLine;

// "Interrupts Panel": installs and removes interrupt handlers for trigger lines
// that can be routed to the IRQ group, shows the interrupt log and, where the
// motherboard offers it, selects the VXI interrupt line. Closing only hides it;
// the log keeps filling and the timer keeps running for the dialog's life.
class kx4700fp_irqControl : public QDialog
{
    Q_OBJECT
public:
    kx4700fp_irqControl(const kx4700fp_mbConnection &connection, QWidget *parent);

    // The panel's own last message.
    kx4700fp_panelStatusLine *statusLine() const { return m_statusLine; }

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
    QString logText(const std::vector<irqLogEntry_t> &oldestFirst);
    const QString &logLine(const irqLogEntry_t &entry);
    static QString logLineText(const QString &time, int group, int line);
    int widestLogLine() const;

    ViSession m_session;
    int m_demoMode;
    mbHandle_t *m_handle;

    QComboBox *m_groupList = nullptr;
    QComboBox *m_lineList = nullptr;
    // Plain text: a full log is redrawn ten times a second in a storm, and a rich
    // text view lays out all 1024 lines each time where this lays out what is visible.
    QPlainTextEdit *m_logView = nullptr;
    QComboBox *m_vxiLineList = nullptr; // only when the VXI interrupt line can be selected
    QTimer *m_timer = nullptr;
    kx4700fp_panelStatusLine *m_statusLine = nullptr;
    std::vector<irqLogEntry_t> m_snapshot; // kept to spare an allocation per redraw

    // A storm repeats the same few lines within one second, and a line's text
    // depends only on its second, group and line: each is made once per second.
    struct cachedLine_t {
        qint64 second = -1;
        QString text;
    };
    std::array<cachedLine_t, irqRecordGroups * irqRecordLines> m_lineCache;
    qint64 m_timeTextSecond = -1;
    QString m_timeText;
};

#endif
