#ifndef KX4700FP_PANELSTATUSLINE_H
#define KX4700FP_PANELSTATUSLINE_H

#include "frame/kx4700fp_statusLine.h"

// A panel's own status line: the main window's is often covered by the panel.
// It shows what the panel's controls say (kx4700fp_statusMessage) and the words
// of the device calls made while the panel is the active window.
class kx4700fp_panelStatusLine : public kx4700fp_statusLine
{
    Q_OBJECT
public:
    explicit kx4700fp_panelStatusLine(QWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDeviceWords(const QString &text);

    QWidget *m_panel;
};

#endif
