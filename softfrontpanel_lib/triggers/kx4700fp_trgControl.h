#ifndef KX4700FP_TRGCONTROL_H
#define KX4700FP_TRGCONTROL_H

#include "core/kx4700fp_mbConnection.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class kx4700fp_led;
class kx4700fp_panelStatusLine;

// The modeless "Triggers Panel": routes a source line to a destination line,
// drives controllable lines and shows the line states of a monitorable group,
// on demand or ten times a second. Closing it only hides it; the monitor timer
// runs for the dialog's whole life.
class kx4700fp_trgControl : public QDialog
{
    Q_OBJECT
public:
    static constexpr int monitoredLines = 16;
    static constexpr int timerPeriodMs = 100;

    kx4700fp_trgControl(const kx4700fp_mbConnection &connection, QWidget *parent);

    // The panel's own last message.
    kx4700fp_panelStatusLine *statusLine() const { return m_statusLine; }

private slots:
    void trgConn();
    void trgDisconn();
    void trgAssert();
    void trgDeassert();
    void trgPulse();
    void srcGroupChanged(int idx);
    void destGroupChanged(int idx);
    void trgGroupChanged(int idx);
    void monGroupChanged(int idx);
    void trgUpdate();
    void timerCallback();

private:
    struct LineRow {
        std::array<kx4700fp_led *, monitoredLines> leds{};
        std::array<QLabel *, monitoredLines> captions{};
    };

    QWidget *createConfigureBox();
    QWidget *createControlBox();
    QWidget *createMonitorBox();
    QWidget *createLineRow(const QString &title, const QString &name, LineRow &row);
    QComboBox *createList(const QString &name, const QString &help);
    QPushButton *createButton(const QString &text, void (kx4700fp_trgControl::*slot)(), const QString &help);

    const mbTrgGroupInfo_t *groups() const;
    mbTrgBlock_t *operations() const;
    void connectLines(ViUInt16 connect);
    void driveLine(ViInt32 mode);
    // The monitor's timer reads are polled: the trace folds their identical repeats.
    template <bool polled> void readLineStates();
    static void showStates(LineRow &row, ViUInt32 states);

    int m_demoMode = 0;
    mbHandle_t *m_handle = nullptr;

    QComboBox *m_srcGroupList = nullptr;
    QComboBox *m_srcLineList = nullptr;
    QComboBox *m_destGroupList = nullptr;
    QComboBox *m_destLineList = nullptr;
    QComboBox *m_trgGroupList = nullptr;
    QComboBox *m_trgLineList = nullptr;
    QComboBox *m_monGroupList = nullptr;
    LineRow m_srcRow;
    LineRow m_destRow;
    kx4700fp_led *m_monitorLed = nullptr;
    QPushButton *m_monitorButton = nullptr;
    QTimer *m_monitorTimer = nullptr;
    kx4700fp_panelStatusLine *m_statusLine = nullptr;
    // Set while a monitor read and the report of its status run: the report's
    // box runs its own event loop, in which the timer must not read again.
    bool m_reading = false;
};

#endif
