#ifndef KX4700FP_LED_H
#define KX4700FP_LED_H

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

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
    // Off by default: every change is painted before the setter returns. A panel
    // that changes many lamps at once switches it on, so that the changes are
    // painted together in the next paint pass.
    void setDeferredPainting(bool deferred) { m_deferredPainting = deferred; }
    bool deferredPainting() const { return m_deferredPainting; }

public slots:
    void toggleValue();

signals:
    void valueToggled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The lamp of one state, drawn once for a size, colours and pixel ratio.
    struct LampImage {
        QImage image;
        int height = -1;
        QRgb fill = 0;
        QRgb background = 0;
        QRgb pen = 0;
        qreal pixelRatio = 0;
    };

    void changed();
    const QImage &lampImage(int h, const QColor &fill, const QColor &background, const QColor &pen);
    static void drawLamp(QPainter &painter, qreal x0, int h, const QColor &fill, const QColor &background);

    int m_value = 0;
    QColor m_onColor;
    QColor m_offColor;
    QColor m_state2Color = Qt::black;
    bool m_state2ColorSet = false;
    QString m_label;
    bool m_deferredPainting = false;
    // Off, on and state-2 lamps: a blinking lamp reuses two images.
    LampImage m_lampImages[3];
};

#endif
