#ifndef KX4700FP_PLOTWINDOW_H
#define KX4700FP_PLOTWINDOW_H

#include <QString>
#include <QVector>
#include <QWidget>

// A window of its own showing a block of values: the values against their index, and their
// spectrum. It takes plain numbers and knows nothing of where they came from; the drawing
// library stays behind this header so that callers build the same with or without it.
class kx4700fp_plotWindow : public QWidget
{
    Q_OBJECT

public:
    explicit kx4700fp_plotWindow(QWidget *parent = nullptr);
    ~kx4700fp_plotWindow() override;

    // Value against index; replaces what is shown (the curve and the spectrum).
    void setValues(const QVector<double> &values);

    // False where the build has no plotting library.
    static bool isAvailable();
    // A user text saying why the plot is missing (empty where it is available).
    static QString unavailableReason();

private:
    QVector<double> m_values;
};

#endif
