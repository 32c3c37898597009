#ifndef KX4700FP_DEVICELIST_H
#define KX4700FP_DEVICELIST_H

#include <QComboBox>

// A list whose choice goes to the device at once (the reference voltage, the
// VXI interrupt line). On the closed list a key that would step through the
// entries (arrows, Page Up and Down, Home, End, typing a name) opens it
// instead: stepping from 4.5 V to 45 mV must not set 4.5 V and 450 mV on the
// way. Only a choice made in the open list (a click, Enter) is activated. The
// mouse (a click, the wheel) works as on any list.
class kx4700fp_deviceList : public QComboBox
{
    Q_OBJECT
public:
    explicit kx4700fp_deviceList(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    static bool stepsThroughEntries(const QKeyEvent *event);
};

#endif
