#ifndef KX4700FP_LED_H
#define KX4700FP_LED_H

#include <QColor>
#include <QString>
#include <QWidget>

// A painted lamp followed by a one-line label. Value 0 is off, anything else on;
// value 2 may show a colour of its own once one has been set.
class kx4700fp_led : public QWidget
{
    Q_OBJECT
public:
    // Qt::magenta as off colour means "not given": the window colour is taken.
    kx4700fp_led(const QString &label, const QColor &onColor, const QColor &offColor, QWidget *parent = nullptr);
    // A null colour name means "#FF0000"; the off colour is the window colour.
    kx4700fp_led(const QString &label, const char *colorName, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

    int value() const { return m_value; }
    QString label() const { return m_label; }
    QColor onColor() const { return m_onColor; }
    QColor offColor() const { return m_offColor; }
    // The colour the lamp is filled with for the current value.
    QColor fillColor() const;

    void setValue(int value);
    void setLabel(const QString &label);
    void setOnColor(const QColor &color);
    void setOffColor(const QColor &color);
    void setState2Color(const QColor &color);

public slots:
    void toggleValue();

signals:
    void valueToggled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
    QColor m_onColor;
    QColor m_offColor;
    QColor m_state2Color = Qt::black;
    bool m_state2ColorSet = false;
    QString m_label;
};

#endif
