// Drawing 0x10000 values and their spectrum in the plot window, as the offscreen platform's
// software rendering does it, against one frame at 60 Hz. The values are a sine under
// pseudo-random noise, as an acquisition card delivers them: the worst case for a curve, as
// neighbouring points rarely fall on the same pixel. The spectrum's own path (window, real
// transform, amplitudes, averaging, tone readout) is measured against KISS FFT's real
// transform of the windowed values alone, and a paint alone shows that no spectrum is
// worked out to paint.
#include "kxbench_figure.h"
#include "plot/kx4700fp_plotWindow.h"
#include "plot/kx4700fp_spectrum.h"
#include "plot/kx4700fp_spectrumAverage.h"
#include "plot/kx4700fp_toneAnalysis.h"

#include <kiss_fftr.h>

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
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

// setValues, the layout it asks for and a synchronous paint of the whole window, median over
// rounds. The event loop lays the window out again before it paints, where a widget's size hint
// changed with the new values (a readout of another width): that belongs to the frame too.
double frameTime(kx4700fp_plotWindow &window, bool withValues)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const QVector<double> values = withValues ? noisySine(quint32(round)) : QVector<double>();
        QElapsedTimer timer;
        timer.start();
        window.setValues(values);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        times.push_back(milliseconds(timer));
    }
    return kxbench_median(times);
}

// A synchronous paint of what is shown, without new values.
double paintTime(kx4700fp_plotWindow &window)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        window.repaint();
        times.push_back(milliseconds(timer));
    }
    return kxbench_median(times);
}

const auto benchWindow = kx4700fp_spectrum::window::blackmanHarris;

// The spectrum of a new block: the window applied, the real transform, the amplitudes.
double spectrumTime()
{
    const QVector<double> values = noisySine(1);
    kx4700fp_spectrum spectrum;
    spectrum.setWindow(benchWindow);
    std::vector<double> times;
    double sink = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        sink += spectrum.amplitudes(values).value(97);
        times.push_back(milliseconds(timer));
    }
    std::printf("(bin 97: %.1f)\n", sink / rounds);
    return kxbench_median(times);
}

// What the window adds to a new spectrum: the mean over eight, and the tone readout.
double averageAndReadoutTime()
{
    kx4700fp_spectrum spectrum;
    spectrum.setWindow(benchWindow);
    const QVector<double> amplitudes = spectrum.amplitudes(noisySine(1));
    kx4700fp_spectrumAverage average;
    average.setCount(8);
    std::vector<double> times;
    double sink = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QVector<double> mean = average.add(amplitudes, benchWindow);
        sink += kx4700fp_toneAnalysis::analyse(mean, benchWindow, spectrum.lastFigures().noiseBandwidth, elements,
                                               average.held())
                    .snrDb;
        times.push_back(milliseconds(timer));
    }
    std::printf("(SNR %.1f dB)\n", sink / rounds);
    return kxbench_median(times);
}

// The least a windowed spectrum takes: the weights applied and KISS FFT's real transform.
double realTransformTime()
{
    const QVector<double> values = noisySine(1);
    const QVector<double> weights = kx4700fp_spectrum::weights(kx4700fp_spectrum::window::blackmanHarris, elements);
    kiss_fftr_cfg config = kiss_fftr_alloc(elements, 0, nullptr, nullptr);
    std::vector<kiss_fft_scalar> input(elements);
    std::vector<kiss_fft_cpx> output(elements / 2 + 1);
    std::vector<double> times;
    double sink = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < elements; ++i)
            input[std::size_t(i)] = kiss_fft_scalar(values[i] * weights[i]);
        kiss_fftr(config, input.data(), output.data());
        sink += output[97].r;
        times.push_back(milliseconds(timer));
    }
    kiss_fftr_free(config);
    std::printf("(bin 97: %.1f)\n", sink / rounds);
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
    const double plain = frameTime(window, true);
    // As a digitizer user sets it up: a window for the readout, eight spectra averaged.
    auto *windowChoice = window.findChild<QComboBox *>(QStringLiteral("spectrumWindow"));
    windowChoice->setCurrentIndex(windowChoice->findText(QStringLiteral("Blackman-Harris")));
    window.findChild<QSpinBox *>(QStringLiteral("averageCount"))->setValue(8);
    const double full = frameTime(window, true);
    const double paint = paintTime(window);
    const double spectrum = spectrumTime();
    const double transform = realTransformTime();
    const double readout = averageAndReadoutTime();
    std::printf("plot window 900x600, %d values: %.2f ms a frame with averaging and the readout (%.2f ms without, "
                "empty %.2f ms), a paint alone %.2f ms; spectrum %.2f ms, real transform alone %.2f ms, averaging "
                "and readout %.2f ms\n",
                elements, full, plain, empty, paint, spectrum, transform, readout);
    kxbench_figure("plot and spectrum of 0x10000 values, averaged, with the readout", "ms", full,
                   "one frame at 60 Hz", frameMs, "value <= 16");
    kxbench_figure("a paint of the plot window without new values", "ms", paint, "a frame with new values", full);
    kxbench_figure("spectrum of 0x10000 values: window, transform, amplitudes", "ms", spectrum,
                   "KISS FFT real transform of the windowed values", transform, "ratio <= 1.3");
    kxbench_figure("averaging over 8 and the tone readout of 0x10000 values", "ms", readout, "one frame at 60 Hz",
                   frameMs);
    return 0;
}
