// The spectrum's maths without widgets: windows, amplitudes between bins, the tone
// readout and averaging.
#include "plot/kx4700fp_spectrum.h"
#include "plot/kx4700fp_spectrumAverage.h"
#include "plot/kx4700fp_toneAnalysis.h"

#include <QtTest>

#include <cmath>
#include <random>

// Checks the spectrum, tone analysis and averaging classes against synthetic blocks whose correct
// answers can be worked out beforehand. signal() builds a block, a kx4700fp_spectrum turns it into
// one amplitude per bin, and those amplitudes go either straight to analyse() or first through a
// kx4700fp_spectrumAverage. The window kind has to travel with the amplitudes, because the later
// steps take it as an argument. Order matters for lastFigures(), which is read only after
// amplitudes() has run. Nothing is shared between tests: each builds its own objects.
Q_DECLARE_METATYPE(kx4700fp_spectrum::window)

namespace {

using window = kx4700fp_spectrum::window;

struct tone {
    double harmonic; // 1 for the fundamental
    double amplitude;
};

// A sum of tones at multiples of `bins` cycles per block, with white Gaussian noise of
// standard deviation `noise`.
QVector<double> signal(int count, double bins, const QVector<tone> &tones, double noise, quint32 seed = 7)
{
    // The generator is rebuilt on every call, so the same seed gives the same noise and a run can
    // be repeated. Callers that need independent blocks must pass different seeds.
    std::mt19937 generator(seed);
    std::normal_distribution<double> gaussian(0.0, noise);
    QVector<double> values(count);
    for (int i = 0; i < count; ++i) {
        double value = noise > 0 ? gaussian(generator) : 0.0;
        // `bins` need not be whole: with 300.5 the block ends half a cycle on, which puts the tone
        // midway between two bins. The phase grows with the harmonic, so it amounts to one time
        // shift of the whole waveform.
        for (const tone &part : tones)
            value += part.amplitude * std::sin(2 * M_PI * part.harmonic * bins * i / count + 0.7 * part.harmonic);
        values[i] = value;
    }
    return values;
}

// For amplitude ratios, hence the factor 20: a ratio of 0.5 gives -6.02 dB. Ratios of powers in
// the tests below use 10 instead.
double dbOf(double ratio)
{
    return 20 * std::log10(ratio);
}

QVector<window> allWindows()
{
    return {window::rectangular, window::hann, window::hamming, window::blackmanHarris, window::flatTop};
}

} // namespace

class tst_spectrum : public QObject
{
    Q_OBJECT

private slots:
    // Coherent gain is the mean weight; the noise bandwidth N·Σw²/(Σw)². For these
    // periodic cosine sums both have closed forms, and the published figures agree.
    void windowFigures_data()
    {
        // A custom type can be a test column only because of the Q_DECLARE_METATYPE above. The
        // column's name and type must match the QFETCH in the test of the same name.
        QTest::addColumn<window>("kind");
        QTest::addColumn<double>("coherentGain");
        QTest::addColumn<double>("noiseBandwidth");
        QTest::newRow("rectangular") << window::rectangular << 1.0 << 1.0;
        QTest::newRow("Hann") << window::hann << 0.5 << 1.5;
        QTest::newRow("Hamming") << window::hamming << 0.54 << 1.3628;
        QTest::newRow("Blackman-Harris") << window::blackmanHarris << 0.35875 << 2.0044;
        QTest::newRow("flat-top") << window::flatTop << 0.21557895 << 3.7702;
    }

    void windowFigures()
    {
        QFETCH(window, kind);
        QFETCH(double, coherentGain);
        QFETCH(double, noiseBandwidth);
        const int count = 4096;
        const QVector<double> weights = kx4700fp_spectrum::weights(kind, count);
        double sum = 0;
        double squares = 0;
        for (const double weight : weights) {
            sum += weight;
            squares += weight * weight;
        }
        const auto figures = kx4700fp_spectrum::figures(kind, count);
        // The figures are first held tightly to sums over the actual weights, then to the table,
        // whose noise bandwidths are rounded to four decimals and so get a looser limit. For
        // Hamming the closed form is 1 + (0.46/0.54)²/2 = 1.3628.
        QVERIFY(std::fabs(figures.coherentGain - sum / count) < 1e-12);
        QVERIFY(std::fabs(figures.noiseBandwidth - count * squares / (sum * sum)) < 1e-12);
        QVERIFY2(std::fabs(figures.coherentGain - coherentGain) < 1e-6,
                 qPrintable(QString::number(figures.coherentGain)));
        QVERIFY2(std::fabs(figures.noiseBandwidth - noiseBandwidth) < 1e-3,
                 qPrintable(QString::number(figures.noiseBandwidth, 'f', 5)));

        // The transform's own figures come from the weights it keeps.
        kx4700fp_spectrum spectrum;
        spectrum.setWindow(kind);
        // The block's content is irrelevant here; the call is needed so that lastFigures()
        // describes this window at this length.
        spectrum.amplitudes(QVector<double>(count, 1.0));
        QVERIFY(std::fabs(spectrum.lastFigures().noiseBandwidth - figures.noiseBandwidth) < 1e-9);
    }

    // A sine on a bin reads its amplitude through every window; between two bins only
    // the flat-top does, the others lose their scalloping.
    void amplitudeOfASine_data()
    {
        QTest::addColumn<window>("kind");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("lossDb");
        QTest::addColumn<double>("toleranceDb");
        for (const window kind : allWindows())
            QTest::addRow("%s, on a bin", qPrintable(kx4700fp_spectrum::windowName(kind)))
                << kind << 0.0 << 0.0 << 0.01;
        QTest::newRow("flat-top, halfway between bins") << window::flatTop << 0.5 << 0.0 << 0.02;
        QTest::newRow("flat-top, a quarter off") << window::flatTop << 0.25 << 0.0 << 0.02;
        // Halfway is the worst case. Hann keeps 8/(3π) = 0.849 of the amplitude there, or -1.42
        // dB, and rectangular 2/π = 0.637, or -3.92 dB.
        QTest::newRow("Hann, halfway: its scalloping") << window::hann << 0.5 << -1.42 << 0.02;
        QTest::newRow("rectangular, halfway: its scalloping") << window::rectangular << 0.5 << -3.92 << 0.02;
    }

    void amplitudeOfASine()
    {
        QFETCH(window, kind);
        QFETCH(double, offset);
        QFETCH(double, lossDb);
        QFETCH(double, toleranceDb);
        const double amplitude = 1234.5;
        const int count = 0x4000;
        kx4700fp_spectrum spectrum;
        spectrum.setWindow(kind);
        const QVector<double> amplitudes = spectrum.amplitudes(signal(count, 300 + offset, {{1, amplitude}}, 0));
        // With an offset of 0.5 the tone lies between bins 300 and 301, which read nearly alike,
        // so the largest bin is taken rather than a fixed index.
        const double largest = *std::max_element(amplitudes.cbegin(), amplitudes.cend());
        const double readDb = dbOf(largest / amplitude);
        QVERIFY2(std::fabs(readDb - lossDb) < toleranceDb, qPrintable(QStringLiteral("%1 dB").arg(readDb)));
    }

    // A tone with known harmonics in known noise: the readout gives them back.
    void toneReadout_data()
    {
        QTest::addColumn<window>("kind");
        QTest::addColumn<double>("bins");
        QTest::addColumn<double>("snrDb");
        for (const window kind : {window::hann, window::blackmanHarris, window::flatTop}) {
            const QString name = kx4700fp_spectrum::windowName(kind);
            QTest::addRow("%s, tone on a bin", qPrintable(name)) << kind << 1000.0 << 60.0;
            QTest::addRow("%s, tone between bins", qPrintable(name)) << kind << 1234.37 << 50.0;
            // The 2nd to the 6th harmonics of 0.37 of the rate fold back into the band.
            QTest::addRow("%s, harmonics folded", qPrintable(name)) << kind << 0.37 * 0x10000 + 0.2 << 70.0;
        }
    }

    void toneReadout()
    {
        QFETCH(window, kind);
        QFETCH(double, bins);
        // Sets the noise in the block: 60 dB under an amplitude of 10000 gives a standard
        // deviation of 7071 / 1000 = 7.07.
        QFETCH(double, snrDb);
        const int count = 0x10000;
        const double amplitude = 10000;
        // There is no 4th harmonic. In the folded rows the 2nd lands at 1 - 0.74 = 0.26 of the
        // rate, the 3rd at 0.11 and the 5th at 0.15, all clear of the tone at 0.37.
        const QVector<tone> tones{
            {1, amplitude}, {2, amplitude * 1e-3}, {3, amplitude * 0.5e-3}, {5, amplitude * 0.3e-3}};
        // Noise power σ² against the tone's A²/2.
        const double noise = amplitude / std::sqrt(2.0) * std::pow(10.0, -snrDb / 20);
        // Harmonic powers relative to the fundamental are the squared amplitude ratios; they add
        // up to 1.34e-6, or -58.7 dB.
        const double thdDb = 10 * std::log10(1e-6 + 0.25e-6 + 0.09e-6);

        kx4700fp_spectrum spectrum;
        spectrum.setWindow(kind);
        const QVector<double> amplitudes = spectrum.amplitudes(signal(count, bins, tones, noise));
        const auto readout = kx4700fp_toneAnalysis::analyse(amplitudes, kind, spectrum.lastFigures().noiseBandwidth,
                                                            kx4700fp_spectrum::transformLength(count));
        QVERIFY(readout.valid);
        // Peak bin and frequency are both in bins: a tone at 1234.37 must peak in bin 1234, while
        // the frequency has to recover the fraction.
        QCOMPARE(readout.peakBin, int(std::lround(bins)));
        QVERIFY2(std::fabs(readout.frequency - bins) < 0.05, qPrintable(QString::number(readout.frequency, 'f', 3)));
        QVERIFY2(std::fabs(dbOf(readout.amplitude / amplitude)) < 0.02, qPrintable(QString::number(readout.amplitude)));
        // This also shows that harmonics are kept out of the noise. Counted as noise, they would
        // pull the 70 dB rows down to about 58.4 dB.
        QVERIFY2(std::fabs(readout.snrDb - snrDb) < 0.2, qPrintable(QStringLiteral("SNR %1 dB").arg(readout.snrDb)));
        QVERIFY2(std::fabs(readout.thdDb - thdDb) < 0.2,
                 qPrintable(QStringLiteral("THD %1 dB, expected %2").arg(readout.thdDb).arg(thdDb)));
    }

    void noToneNoReadout()
    {
        // A block of 2048 has 2048 / 2 + 1 = 1025 bins, from zero to half the rate.
        const QVector<double> silent(1025, 0.0);
        QVERIFY(!kx4700fp_toneAnalysis::analyse(silent, window::hann, 1.5, 2048).valid);
        // The size agrees with a length of 4 and the values are not zero, yet so short a spectrum
        // must still be refused.
        QVERIFY(!kx4700fp_toneAnalysis::analyse({1, 2, 3}, window::hann, 1.5, 4).valid);
    }

    // Power is averaged over the last N; a change of size or window starts again.
    void averaging()
    {
        kx4700fp_spectrumAverage average;
        average.setCount(2);
        QCOMPARE(average.add({1, 2}, window::hann), (QVector<double>{1, 2}));
        const QVector<double> two = average.add({3, 4}, window::hann);
        // The mean is of powers, not amplitudes: 1 and 3 give √5 = 2.236, not 2.
        QCOMPARE(two[0], std::sqrt((1.0 + 9.0) / 2));
        const QVector<double> three = average.add({5, 4}, window::hann);
        // The third block pushes out the first, leaving 3 and 5: √17 = 4.123.
        QCOMPARE(three[0], std::sqrt((9.0 + 25.0) / 2));
        QCOMPARE(three[1], 4.0);
        QCOMPARE(average.held(), 2);

        // Same size but another window, so the held blocks are dropped and the new one comes back
        // unchanged. The next add changes only the size.
        QCOMPARE(average.add({7, 7}, window::flatTop), (QVector<double>{7, 7}));
        QCOMPARE(average.held(), 1);
        QCOMPARE(average.add({1, 1, 1}, window::flatTop), (QVector<double>{1, 1, 1}));
        QCOMPARE(average.held(), 1);
        average.add({3, 3, 3}, window::flatTop);
        // Lowering the count discards the surplus at once, without waiting for the next add.
        average.setCount(1);
        QCOMPARE(average.held(), 1);
        QCOMPARE(average.add({2, 2, 2}, window::flatTop), (QVector<double>{2, 2, 2}));
    }

    // Averaging takes noise to its mean level: the readout's SNR spreads less.
    void averagingSettlesTheNoise()
    {
        const int count = 4096;
        kx4700fp_spectrum spectrum;
        spectrum.setWindow(window::hann);
        kx4700fp_spectrumAverage average;
        average.setCount(16);
        QVector<double> single;
        QVector<double> mean;
        // The block number is the seed, so the noise differs from block to block while the tone
        // stays the same. Equal seeds would leave nothing to average out.
        for (quint32 block = 0; block < 16; ++block) {
            single = spectrum.amplitudes(signal(count, 100, {{1, 1000}}, 10, block));
            mean = average.add(single, window::hann);
        }
        // Standard deviation over mean, taken from bin 200 up to stay well away from the tone at
        // bin 100. For one block of Gaussian noise it is about 0.52, and for 16 averaged in power
        // about 0.13, so a factor of 3 leaves some margin.
        const auto spread = [](const QVector<double> &amplitudes) {
            double sum = 0;
            double squares = 0;
            int bins = 0;
            for (int bin = 200; bin < amplitudes.size(); ++bin, ++bins) {
                sum += amplitudes[bin];
                squares += amplitudes[bin] * amplitudes[bin];
            }
            const double average = sum / bins;
            return std::sqrt(squares / bins - average * average) / average;
        };
        QVERIFY2(spread(mean) < spread(single) / 3,
                 qPrintable(QStringLiteral("%1 against %2").arg(spread(mean)).arg(spread(single))));
        // The noise of an averaged spectrum is still read at its level.
        const double snrDb = 10 * std::log10(1000.0 * 1000.0 / 2 / (10.0 * 10.0));
        // 1.5 is Hann's noise bandwidth from the table above, and the final 16 is the number of
        // blocks averaged. The expected ratio is 500000 / 100, or 37.0 dB.
        const auto readout = kx4700fp_toneAnalysis::analyse(mean, window::hann, 1.5, count, 16);
        QVERIFY2(std::fabs(readout.snrDb - snrDb) < 0.2, qPrintable(QString::number(readout.snrDb)));
    }
};

// Supplies main() and runs the private slots. The class is defined in a .cpp, so its moc output
// has to be included after it.
QTEST_MAIN(tst_spectrum)
#include "tst_spectrum.moc"
