#include "plot/kx4700fp_plotWindow.h"

#ifdef KX4700FP_HAVE_QWT
#include "plot/kx4700fp_curvePlot.h"
#endif

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

kx4700fp_plotWindow::kx4700fp_plotWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Plot"));
    if (isAvailable())
        buildPlots();
    else
        buildUnavailableNotice();
    resize(800, 500);
}

kx4700fp_plotWindow::~kx4700fp_plotWindow() = default;

void kx4700fp_plotWindow::buildUnavailableNotice()
{
    auto *notice = new QLabel(unavailableReason(), this);
    notice->setObjectName(QStringLiteral("unavailableReason"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notice);
}

#ifdef KX4700FP_HAVE_QWT

namespace {

// Values come from integer buffers: shown as integers while a double holds them exactly.
QString valueText(double value)
{
    constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53
    if (std::trunc(value) == value && std::fabs(value) < exactIntegerLimit)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 17);
}

QVector<QPointF> indexed(const QVector<double> &values)
{
    QVector<QPointF> samples;
    samples.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        samples.append(QPointF(i, values[i]));
    return samples;
}

} // namespace

void kx4700fp_plotWindow::buildPlots()
{
    m_valuePlot = new kx4700fp_curvePlot(tr("Index"), tr("Value"), [](int index, double value) {
        return tr("Index %1 (0x%2)\nValue %3").arg(index).arg(index, 0, 16).arg(valueText(value));
    });
    m_valuePlot->setObjectName(QStringLiteral("valuePlot"));
    m_spectrumPlot = new kx4700fp_curvePlot(tr("Frequency bin"), tr("Magnitude (dB)"), [](int bin, double db) {
        return tr("Bin %1\n%2 dB").arg(bin).arg(db, 0, 'f', 1);
    });
    m_spectrumPlot->setObjectName(QStringLiteral("spectrumPlot"));
    // Deep enough for the float transform's own noise to show, no deeper.
    m_spectrumPlot->setDepthBelowPeak(160);

    m_windowChoice = new QComboBox;
    m_windowChoice->setObjectName(QStringLiteral("spectrumWindow"));
    m_windowChoice->addItem(tr("Rectangular"), int(kx4700fp_spectrum::window::rectangular));
    m_windowChoice->addItem(tr("Hann"), int(kx4700fp_spectrum::window::hann));
    m_removeMean = new QCheckBox(tr("Remove mean"));
    m_removeMean->setObjectName(QStringLiteral("removeMean"));
    connect(m_windowChoice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &kx4700fp_plotWindow::updateSpectrum);
    connect(m_removeMean, &QCheckBox::toggled, this, &kx4700fp_plotWindow::updateSpectrum);

    auto *windowLabel = new QLabel(tr("Window:"));
    windowLabel->setBuddy(m_windowChoice);
    auto *controls = new QHBoxLayout;
    controls->addWidget(windowLabel);
    controls->addWidget(m_windowChoice);
    controls->addWidget(m_removeMean);
    controls->addStretch();
    auto *spectrumPane = new QWidget;
    auto *spectrumLayout = new QVBoxLayout(spectrumPane);
    spectrumLayout->setContentsMargins(0, 0, 0, 0);
    spectrumLayout->addLayout(controls);
    spectrumLayout->addWidget(m_spectrumPlot);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_valuePlot);
    splitter->addWidget(spectrumPane);
    auto *hint = new QLabel(
        tr("Drag a rectangle to zoom in, right click to zoom out (Ctrl+right click: all of it), drag with the "
           "middle button to pan, turn the wheel to zoom about the middle."));
    hint->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    layout->addWidget(hint);
}

void kx4700fp_plotWindow::setValues(const QVector<double> &values)
{
    m_values = values;
    m_valuePlot->setSamples(indexed(values));
    updateSpectrum();
}

void kx4700fp_plotWindow::updateSpectrum()
{
    m_spectrum.setWindow(static_cast<kx4700fp_spectrum::window>(m_windowChoice->currentData().toInt()));
    m_spectrum.setMeanRemoved(m_removeMean->isChecked());
    const int length = kx4700fp_spectrum::transformLength(m_values.size());
    // A count with a large prime factor is padded; its bins are then those of the longer transform.
    m_spectrumPlot->setXTitle(length == m_values.size() ? tr("Frequency bin")
                                                        : tr("Frequency bin (of %1 points)").arg(length));
    m_spectrumPlot->setSamples(indexed(m_spectrum.magnitudeDb(m_values)));
}

QVector<QPointF> kx4700fp_plotWindow::curveSamples() const
{
    return m_valuePlot->samples();
}

QVector<QPointF> kx4700fp_plotWindow::spectrumSamples() const
{
    return m_spectrumPlot->samples();
}

QString kx4700fp_plotWindow::cursorText(double index) const
{
    return m_valuePlot->cursor()->textAt(QPointF(index, 0));
}

QRectF kx4700fp_plotWindow::shownValueRange() const
{
    return m_valuePlot->shownRange();
}

bool kx4700fp_plotWindow::isAvailable()
{
    return true;
}

QString kx4700fp_plotWindow::unavailableReason()
{
    return QString();
}

#else

void kx4700fp_plotWindow::buildPlots() {}

void kx4700fp_plotWindow::setValues(const QVector<double> &values)
{
    m_values = values;
}

void kx4700fp_plotWindow::updateSpectrum() {}

QVector<QPointF> kx4700fp_plotWindow::curveSamples() const
{
    return {};
}

QVector<QPointF> kx4700fp_plotWindow::spectrumSamples() const
{
    return {};
}

QString kx4700fp_plotWindow::cursorText(double) const
{
    return QString();
}

QRectF kx4700fp_plotWindow::shownValueRange() const
{
    return QRectF();
}

bool kx4700fp_plotWindow::isAvailable()
{
    return false;
}

QString kx4700fp_plotWindow::unavailableReason()
{
    return tr("The plot is not available: this program was built without the Qwt plotting library for Qt %1.")
        .arg(QT_VERSION_MAJOR);
}

#endif
