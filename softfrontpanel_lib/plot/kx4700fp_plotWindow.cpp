#include "kx4700fp_plotWindow.h"

kx4700fp_plotWindow::kx4700fp_plotWindow(QWidget *parent) : QWidget(parent, Qt::Window) {}

kx4700fp_plotWindow::~kx4700fp_plotWindow() = default;

void kx4700fp_plotWindow::setValues(const QVector<double> &values)
{
    m_values = values;
}

bool kx4700fp_plotWindow::isAvailable()
{
#ifdef KX4700FP_HAVE_QWT
    return true;
#else
    return false;
#endif
}

QString kx4700fp_plotWindow::unavailableReason()
{
    if (isAvailable())
        return QString();
    return tr("The plot is not available: this program was built without the Qwt plotting library.");
}
