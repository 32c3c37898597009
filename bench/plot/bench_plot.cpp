// Drawing 0x10000 values and their spectrum in the plot window, as the offscreen platform's
// software rendering does it, against one frame at 60 Hz. The values are a sine under
// pseudo-random noise, as an acquisition card delivers them: the worst case for a curve, as
// neighbouring points rarely fall on the same pixel.
#include "plot/kx4700fp_plotWindow.h"
#include "plot/kx4700fp_spectrum.h"
#include "kxbench_figure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int elements = 0x10000;
const int rounds = 21;
const double frameMs = 1000.0 / 60.0;

QVector<double> noisySine(quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<double> values(elements);
    for (int i = 0; i < elements; ++i)
        values[i] = 20000 * std::sin(2 * M_PI * 97 * i / elements) + random.bounded(4000);
    return values;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// setValues and a synchronous paint of the whole window, median over rounds.
double frameTime(kx4700fp_plotWindow &window, bool withValues)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const QVector<double> values = withValues ? noisySine(quint32(round)) : QVector<double>();
        QElapsedTimer timer;
        timer.start();
        window.setValues(values);
        window.repaint();
        times.push_back(milliseconds(timer));
    }
    return kxbench_median(times);
}

double spectrumTime()
{
    const QVector<double> values = noisySine(1);
    kx4700fp_spectrum spectrum;
    spectrum.setWindow(kx4700fp_spectrum::window::hann);
    std::vector<double> times;
    double sink = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        sink += spectrum.magnitudeDb(values).value(97);
        times.push_back(milliseconds(timer));
    }
    std::printf("(peak %.1f dB)\n", sink / rounds);
    return kxbench_median(times);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!kx4700fp_plotWindow::isAvailable()) {
        std::printf("%s\n", qPrintable(kx4700fp_plotWindow::unavailableReason()));
        return 0;
    }
    kx4700fp_plotWindow window;
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();

    const double empty = frameTime(window, false);
    const double full = frameTime(window, true);
    const double spectrum = spectrumTime();
    std::printf("plot window 900x600, %d values: %.2f ms a frame (empty %.2f ms), spectrum alone %.2f ms\n", elements,
                full, empty, spectrum);
    kxbench_figure("plot and spectrum of 0x10000 values", "ms", full, "one frame at 60 Hz", frameMs, "value <= 16");
    kxbench_figure("spectrum of 0x10000 values", "ms", spectrum, "one frame at 60 Hz", frameMs);
    return 0;
}
