/*
 * Shows a block of values and, below it, the block's spectrum, with controls, a readout of the
 * largest tone and ways to save both. A new block runs from setValues through showValues to
 * computeSpectrum, which transforms, averages and analyses it, and ends in showSpectrum.
 * Amplitudes are held in counts and turned into the chosen scale only where they are drawn, read
 * or exported, so a change of scale needs no new transform. Both plots place a sample at its index
 * times a step, and the cursors, markers and texts have to use that same step. Without Qwt the
 * second half of the code takes over: it keeps the values and the sample rate but draws nothing.
 */
#include "plot/kx4700fp_plotWindow.h"

#ifdef KX4700FP_HAVE_QWT
#include "plot/kx4700fp_axisUnit.h"
#include "plot/kx4700fp_curvePlot.h"
#endif

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

kx4700fp_plotWindow::kx4700fp_plotWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Plot"));
    // Both build functions exist in either build, so this is an ordinary branch: exactly one of
    // them gives the window its layout.
    if (isAvailable())
        buildPlots();
    else
        buildUnavailableNotice();
    buildShortcuts();
    // Small enough for a 1920 x 1080 screen at scale 2, frame and task bar included.
    resize(900, 480);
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

void kx4700fp_plotWindow::buildShortcuts()
{
    // A plain window, unlike a dialog, does not close on Escape by itself. The keys are set up
    // after either branch, so they also work where only the notice is shown.
    for (const char *keys : {"Escape", "Ctrl+W"}) {
        auto *closing = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
        connect(closing, &QShortcut::activated, this, &QWidget::close);
    }
}

kx4700fp_plotWindow::scale kx4700fp_plotWindow::shownScale() const
{
    // The combo box exists only once buildSpectrumControls has run; without it the scale is plain
    // dB.
    return m_scaleChoice ? scale(m_scaleChoice->currentData().toInt()) : scale::dbCounts;
}

// Converts one amplitude from counts to the given scale. In dBFS an amplitude of 16384 with a full
// scale of 32768 goes to toDb as 0.5; a full scale of zero or less counts as 1, which gives the
// same figure as plain dB.
double kx4700fp_plotWindow::magnitudeIn(double amplitude, scale shown, double fullScale)
{
    switch (shown) {
    case scale::linear:
        return amplitude;
    case scale::dbFullScale:
        return kx4700fp_spectrum::toDb(amplitude / (fullScale > 0 ? fullScale : 1.0));
    case scale::dbCounts:
        break;
    }
    return kx4700fp_spectrum::toDb(amplitude);
}

QString kx4700fp_plotWindow::magnitudeUnit() const
{
    // The cases have to match those of magnitudeIn, since this unit is printed beside its results.
    switch (m_scaleChoice ? scale(m_scaleChoice->currentData().toInt()) : scale::dbCounts) {
    case scale::linear:
        return tr("counts");
    case scale::dbFullScale:
        return tr("dBFS");
    case scale::dbCounts:
        break;
    }
    return tr("dB");
}

// Hz per bin with a sample rate, else 1 (the bin itself).
double kx4700fp_plotWindow::binStep() const
{
    // The divisor is the transform's length, which may differ from the number of values: 48000 Hz
    // over a length of 1024 makes 46.875 Hz per bin. With no values the length can be 0, and the
    // step falls back to 1.
    const int length = kx4700fp_spectrum::transformLength(m_values.size());
    return m_sampleRate > 0 && length > 0 ? m_sampleRate / length : 1.0;
}

// Takes the lowest and highest value the data's type can hold. Only half the span counts: -32768
// to 32767 and 0 to 65535 both give 32768, so changing between them redraws nothing.
void kx4700fp_plotWindow::setValueRange(double lowest, double highest)
{
    // A view of 16 bits spans 65536 values: a sine from end to end has an amplitude of 32768.
    const double fullScale = (highest - lowest + 1) / 2;
    // Handed again with every block: only a change redraws (and shows all of the spectrum).
    if (fullScale == m_fullScale)
        return;
    m_fullScale = fullScale;
    // The amplitudes do not depend on the full scale, so drawing them again is enough.
    showSpectrum(false);
}

// Writes one row per bin in the scale now shown, so the same spectrum exports other numbers after
// a change of scale. The frequency column is there only with a sample rate, and the header and the
// rows have to agree on that.
QByteArray kx4700fp_plotWindow::spectrumCsv() const
{
    const bool withFrequency = m_sampleRate > 0;
    QByteArray out = "bin,";
    if (withFrequency)
        out += "frequency (Hz),";
    out += "magnitude (" + magnitudeUnit().toUtf8() + ")\n";
    const double step = binStep();
    const scale shown = shownScale();
    for (int bin = 0; bin < m_amplitudes.size(); ++bin) {
        out += QByteArray::number(bin) + ',';
        if (withFrequency)
            out += QByteArray::number(bin * step, 'g', 17) + ',';
        // 17 significant digits bring a double back exactly when read. QByteArray::number writes a
        // decimal point whatever the locale, so a number never contains the separating comma.
        out += QByteArray::number(magnitudeIn(m_amplitudes[bin], shown, m_fullScale), 'g', 17) + '\n';
    }
    return out;
}

bool kx4700fp_plotWindow::saveSpectrumCsv(const QString &path, QString *error) const
{
    QSaveFile file(path);
    const QByteArray bytes = spectrumCsv();
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit. When
    // opening, writing or committing fails, a file already at the path keeps its old content.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = tr("%1: %2").arg(QFileInfo(path).fileName(), file.errorString());
    return false;
}

#ifdef KX4700FP_HAVE_QWT

namespace {

// Values come from integer buffers: shown as integers while a double holds them exactly.
QString valueText(double value)
{
    // Beyond this limit neighbouring integers share a double. The comparison also keeps infinities
    // out of the cast to qint64, and a NaN already fails the test before it, as it equals nothing.
    constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53
    if (std::trunc(value) == value && std::fabs(value) < exactIntegerLimit)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 17);
}

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    // The buddy takes the focus when the label's underlined letter is pressed with Alt.
    label->setBuddy(buddy);
    return label;
}

} // namespace

void kx4700fp_plotWindow::buildPlots()
{
    // The text is made anew at each call from the current sample rate, so a new rate needs no new
    // function. Index 255 at 1000 Hz reads as Index 255 (0xff) followed by the time for 0.255 s.
    m_valuePlot = new kx4700fp_curvePlot(tr("Index"), tr("Value"), [this](int index, double value) {
        QString place = tr("Index %1 (0x%2)").arg(index).arg(index, 0, 16);
        if (m_sampleRate > 0)
            place += QStringLiteral(", ") + kx4700fp_axisUnit::forTime(index / m_sampleRate).text(index / m_sampleRate);
        return tr("%1\nValue %2").arg(place, valueText(value));
    });
    m_valuePlot->setObjectName(QStringLiteral("valuePlot"));
    // The level arrives already converted to the shown scale, because the curve's samples have
    // passed through the map given in showSpectrum. It must not go through magnitudeIn a second
    // time.
    m_spectrumPlot = new kx4700fp_curvePlot(tr("Frequency bin"), tr("Magnitude (dB)"), [this](int bin, double level) {
        QString place = tr("Bin %1").arg(bin);
        if (m_sampleRate > 0)
            place += QStringLiteral(", ") + kx4700fp_axisUnit::forFrequency(bin * binStep()).text(bin * binStep());
        const bool linear = scale(m_scaleChoice->currentData().toInt()) == scale::linear;
        return tr("%1\n%2 %3").arg(place, linear ? valueText(level) : QString::number(level, 'f', 1), magnitudeUnit());
    });
    m_spectrumPlot->setObjectName(QStringLiteral("spectrumPlot"));

    auto *spectrumPane = new QWidget;
    auto *spectrumLayout = new QVBoxLayout(spectrumPane);
    spectrumLayout->setContentsMargins(0, 0, 0, 0);
    // This call also creates m_readoutLine, which is placed in the window's own layout further
    // down, so it has to come before that.
    spectrumLayout->addWidget(buildSpectrumControls());
    spectrumLayout->addWidget(m_spectrumPlot);

    // Qwt's own minimum leaves room for far more than the labels need: two of them and the
    // controls would not fit a screen of 540 device-independent pixels.
    m_valuePlot->setMinimumSize(240, 130);
    m_spectrumPlot->setMinimumSize(240, 130);
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_valuePlot);
    splitter->addWidget(spectrumPane);
    // Half the height each to start with, as the splitter shares out what it has by proportion.
    splitter->setSizes({1, 1});
    m_plots = splitter;
    m_cursorLabel = new QLabel;
    m_cursorLabel->setObjectName(QStringLiteral("keyboardCursor"));
    auto *hint = new QLabel(tr("Drag to zoom, right click to zoom out (Ctrl: all), middle button to pan, wheel or "
                               "+/- to zoom, arrow keys to move the cursor."));
    hint->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    // The readout below the views, where the keyboard cursor's reading leaves room: beside the
    // spectrum's controls it would not fit the window's width.
    auto *readings = new QHBoxLayout;
    readings->addWidget(m_cursorLabel);
    readings->addWidget(m_readoutLine, 1);
    layout->addLayout(readings);
    layout->addWidget(buildOutputRow());
    layout->addWidget(hint);
    // Gives both plots their units and cursor steps before the first values arrive.
    updateAxes();
    buildPlotKeys();
}

void kx4700fp_plotWindow::buildPlotKeys()
{
    // The shortcuts belong to the window, so they work whichever of its widgets has the focus,
    // unless that widget takes the key for itself, as a text field does with the arrows.
    const auto add = [this](const char *keys, auto action) {
        auto *shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // The zoom keys act on the value plot alone. A factor of 0.5 halves both ranges about their
    // middle, and 2.0 doubles them again.
    add("+", [this] { m_valuePlot->zoomBy(0.5); });
    // On many keyboards plus is Shift and the equals key, so this one zooms in without Shift.
    add("=", [this] { m_valuePlot->zoomBy(0.5); });
    add("-", [this] { m_valuePlot->zoomBy(2.0); });
    add("Left", [this] { moveKeyboardCursor(-1); });
    add("Right", [this] { moveKeyboardCursor(1); });
    add("Shift+Left", [this] { moveKeyboardCursor(-100); });
    add("Shift+Right", [this] { moveKeyboardCursor(100); });
}

QWidget *kx4700fp_plotWindow::buildSpectrumControls()
{
    m_windowChoice = new QComboBox;
    m_windowChoice->setObjectName(QStringLiteral("spectrumWindow"));
    // Each item carries its enum number as data, and the other methods read that data, not the
    // item's position or its translated text.
    for (int kind = 0; kind < kx4700fp_spectrum::windowCount; ++kind)
        m_windowChoice->addItem(kx4700fp_spectrum::windowName(kx4700fp_spectrum::window(kind)), kind);
    m_scaleChoice = new QComboBox;
    m_scaleChoice->setObjectName(QStringLiteral("spectrumScale"));
    m_scaleChoice->addItem(tr("dB"), int(scale::dbCounts));
    m_scaleChoice->addItem(tr("dBFS"), int(scale::dbFullScale));
    m_scaleChoice->addItem(tr("Linear"), int(scale::linear));
    m_averageCount = new QSpinBox;
    m_averageCount->setObjectName(QStringLiteral("averageCount"));
    // With a count of 1 each block stands alone.
    m_averageCount->setRange(1, 256);
    m_averageCount->setToolTip(tr("The spectrum is the mean of the last N blocks' spectra (their power)"));
    m_removeMean = new QCheckBox(tr("Remove &mean"));
    m_removeMean->setObjectName(QStringLiteral("removeMean"));
    // A read-only line rather than a label: a label's size follows its text, so nearly every
    // block (a readout of another width) would lay the whole window out again, splitter and
    // plots included, before its paint; a line keeps its size. It looks like a label, and its
    // text can be selected.
    m_readoutLine = new QLineEdit;
    m_readoutLine->setObjectName(QStringLiteral("toneReadout"));
    m_readoutLine->setReadOnly(true);
    m_readoutLine->setFrame(false);
    // Tab passes over the line, while a click still gives it the focus for selecting and copying
    // text.
    m_readoutLine->setFocusPolicy(Qt::ClickFocus);
    m_readoutLine->setAlignment(Qt::AlignRight);
    QPalette readoutPalette = m_readoutLine->palette();
    readoutPalette.setColor(QPalette::Base, readoutPalette.color(QPalette::Window));
    m_readoutLine->setPalette(readoutPalette);
    // Connected only now that all the controls exist: adding the first item to a combo box changes
    // its current index, and setting the range moves the spin box from 0 to 1. Either signal would
    // otherwise run the spectrum code while some controls are still missing.
    connect(m_windowChoice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &kx4700fp_plotWindow::spectrumSettingsChanged);
    connect(m_removeMean, &QCheckBox::toggled, this, &kx4700fp_plotWindow::spectrumSettingsChanged);
    // Another scale is another view of the same amplitudes, so it only redraws and leaves the
    // average alone.
    connect(m_scaleChoice, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { showSpectrum(false); });
    connect(m_averageCount, qOverload<int>(&QSpinBox::valueChanged), this, &kx4700fp_plotWindow::averagingChanged);

    auto *controls = new QWidget;
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buddyLabel(tr("&Window:"), m_windowChoice));
    row->addWidget(m_windowChoice);
    row->addWidget(buddyLabel(tr("Sc&ale:"), m_scaleChoice));
    row->addWidget(m_scaleChoice);
    row->addWidget(buddyLabel(tr("A&verage:"), m_averageCount));
    row->addWidget(m_averageCount);
    row->addWidget(m_removeMean);
    row->addStretch();
    return controls;
}

QWidget *kx4700fp_plotWindow::buildOutputRow()
{
    m_followData = new QCheckBox(tr("&Follow data"));
    m_followData->setObjectName(QStringLiteral("followData"));
    m_followData->setToolTip(tr("New values show all of them; otherwise a zoom stays where it is"));
    auto *saveImage = new QPushButton(tr("&Save Image..."));
    saveImage->setObjectName(QStringLiteral("saveImage"));
    auto *copyImage = new QPushButton(tr("&Copy Image"));
    copyImage->setObjectName(QStringLiteral("copyImage"));
    auto *exportSpectrum = new QPushButton(tr("E&xport Spectrum..."));
    exportSpectrum->setObjectName(QStringLiteral("exportSpectrum"));
    connect(saveImage, &QPushButton::clicked, this, &kx4700fp_plotWindow::askSaveImage);
    connect(copyImage, &QPushButton::clicked, this, &kx4700fp_plotWindow::copyImage);
    connect(exportSpectrum, &QPushButton::clicked, this, &kx4700fp_plotWindow::askExportSpectrum);

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_followData);
    row->addStretch();
    row->addWidget(saveImage);
    row->addWidget(copyImage);
    row->addWidget(exportSpectrum);
    return buttons;
}

// Takes a new block: shows it first, then adds its spectrum to the average. An earlier zoom is
// kept in both plots unless following is switched on.
void kx4700fp_plotWindow::setValues(const QVector<double> &values)
{
    m_values = values;
    // Keeps the keyboard cursor inside a shorter block: at 900 with 512 new values it moves to
    // 511. An empty block gives -1, which stands for no cursor.
    if (m_keyboardCursor >= values.size())
        m_keyboardCursor = values.size() - 1;
    showValues(!m_followData->isChecked());
    computeSpectrum(false);
}

void kx4700fp_plotWindow::setSampleRate(double hertz)
{
    // Handed again with every block: only a change redraws (and shows all of both views).
    if ((hertz > 0 ? hertz : 0) == m_sampleRate)
        return;
    // Zero stands for no sample rate, and a negative or NaN rate becomes zero as well. The other
    // methods therefore need to test only for a rate above zero before they divide by it.
    m_sampleRate = hertz > 0 ? hertz : 0;
    // A new rate moves every x position, so a range zoomed to before would now show another part
    // of the curve.
    showValues(false);
    showSpectrum(false);
}

void kx4700fp_plotWindow::updateAxes()
{
    const int length = kx4700fp_spectrum::transformLength(m_values.size());
    // The length is named on the axis only where it differs from the number of values, for
    // instance 1000 values in a transform of 1024 points.
    const QString padded = length == m_values.size() || length == 0 ? QString() : tr(" (of %1 points)").arg(length);
    if (m_sampleRate > 0) {
        // The unit suits the time of the last value: 1001 values at 1000 Hz end at 1 s. The lower
        // bound of 1 keeps the time above zero for an empty block or a single value.
        const kx4700fp_axisUnit time = kx4700fp_axisUnit::forTime(std::max(m_values.size() - 1, 1) / m_sampleRate);
        // Half the sample rate is the highest frequency a spectrum of real values reaches.
        const kx4700fp_axisUnit frequency = kx4700fp_axisUnit::forFrequency(m_sampleRate / 2);
        m_valuePlot->setXUnit(tr("Time (%1)").arg(time.symbol), time.perUnit);
        m_spectrumPlot->setXUnit(tr("Frequency (%1)").arg(frequency.symbol) + padded, frequency.perUnit);
    } else {
        m_valuePlot->setXUnit(tr("Index"), 1.0);
        m_spectrumPlot->setXUnit(tr("Frequency bin") + padded, 1.0);
    }
    // These steps have to equal the ones handed to the plots' setValues. A cursor with another
    // step would divide x by the wrong distance and read another sample.
    m_valuePlot->cursor()->setXStep(m_sampleRate > 0 ? 1.0 / m_sampleRate : 1.0);
    m_spectrumPlot->cursor()->setXStep(binStep());
}

void kx4700fp_plotWindow::showValues(bool keepZoom)
{
    // The cursor's step has to be up to date before moveKeyboardCursor reads a text through it
    // below.
    updateAxes();
    m_valuePlot->setValues(m_values, m_sampleRate > 0 ? 1.0 / m_sampleRate : 1.0, {}, keepZoom);
    // A step of 0 moves nothing but puts the marker at its x for the present rate and reads the
    // new value there.
    moveKeyboardCursor(0);
}

void kx4700fp_plotWindow::spectrumSettingsChanged()
{
    computeSpectrum(true);
}

void kx4700fp_plotWindow::averagingChanged()
{
    // The values are not transformed again; the mean is taken from the average for the new count.
    m_average.setCount(m_averageCount->value());
    m_amplitudes = m_average.mean();
    showSpectrum(false);
}

// A new block adds to the average; new settings make the blocks held another kind of
// spectrum, so the average starts again from the one shown.
void kx4700fp_plotWindow::computeSpectrum(bool averageAnew)
{
    // The window and the mean's removal have to be set before amplitudes() runs, since they shape
    // its result.
    const auto kind = kx4700fp_spectrum::window(m_windowChoice->currentData().toInt());
    m_spectrum.setWindow(kind);
    m_spectrum.setMeanRemoved(m_removeMean->isChecked());
    if (averageAnew)
        m_average.reset();
    m_average.setCount(m_averageCount->value());
    // From here on m_amplitudes is the average, not the spectrum of this block alone; the curve,
    // the readout and the export all use it.
    m_amplitudes = m_average.add(m_spectrum.amplitudes(m_values), kind);
    // Comes after the call of amplitudes(), because the noise bandwidth is taken from that last
    // transform. The number of spectra held is passed along as the amplitudes are a mean of them.
    m_readout = kx4700fp_toneAnalysis::analyse(m_amplitudes, kind, m_spectrum.lastFigures().noiseBandwidth,
                                               kx4700fp_spectrum::transformLength(m_values.size()), m_average.held());
    // Only new values keep a zoom: other settings make it another curve.
    showSpectrum(!averageAnew && !m_followData->isChecked());
}

void kx4700fp_plotWindow::showSpectrum(bool keepZoom)
{
    if (!m_spectrumPlot)
        return;
    const bool linear = scale(m_scaleChoice->currentData().toInt()) == scale::linear;
    // Deep enough for the float transform's own noise to show, no deeper.
    m_spectrumPlot->setDepthBelowPeak(linear ? 0 : 160);
    m_spectrumPlot->setYTitle(tr("Magnitude (%1)").arg(magnitudeUnit()));
    // The amplitudes are shown in the scale as they are drawn: a thinned curve takes the dB of only
    // the few bins it draws (the scale keeps their order), not of every bin.
    const scale shown = shownScale();
    // The map stays with the curve and is called at later paints, so it holds copies of the scale
    // and the full scale as they are now.
    const double fullScale = m_fullScale;
    const double step = binStep();
    m_spectrumPlot->setValues(
        m_amplitudes, step, [shown, fullScale](double amplitude) { return magnitudeIn(amplitude, shown, fullScale); },
        keepZoom);
    // The peak marker: a line at the largest tone's frequency, read beside the controls.
    m_spectrumPlot->setMarker(m_readout.valid ? m_readout.frequency * step : std::nan(""));
    m_readoutLine->setText(readoutText());
    // Shows a text too long for the line from its start, where the peak is.
    m_readoutLine->setCursorPosition(0);
}

// Words the tone analysis for the line below the plots, empty where no valid tone was found. With
// a sample rate the peak is given as a frequency, without one as a bin with two decimals.
QString kx4700fp_plotWindow::readoutText() const
{
    if (!m_readout.valid)
        return QString();
    const QString where =
        m_sampleRate > 0
            ? kx4700fp_axisUnit::forFrequency(m_readout.frequency * binStep()).text(m_readout.frequency * binStep())
            : tr("bin %1").arg(m_readout.frequency, 0, 'f', 2);
    const bool linear = scale(m_scaleChoice->currentData().toInt()) == scale::linear;
    const double level = magnitudeIn(m_readout.amplitude);
    // Integer values of a period that divides the block have no noise: their rounding lands
    // on the tone's harmonics.
    const QString snr =
        m_readout.snrDb >= -kx4700fp_spectrum::floorDb ? tr("no noise") : tr("%1 dB").arg(m_readout.snrDb, 0, 'f', 1);
    // The first call fills %1 to %4 in one go, which leaves %5 as the lowest marker for the THD.
    return tr("Peak %1, %2 %3   SNR %4   THD %5 dB")
        .arg(where, linear ? valueText(level) : QString::number(level, 'f', 2), magnitudeUnit(), snr)
        .arg(m_readout.thdDb, 0, 'f', 1);
}

// Moves the cursor by a number of values and writes the reading under the plots. It stops at both
// ends: from 1000 in 1024 values, 100 further lands on 1023. A step of 0 only refreshes what is
// shown.
void kx4700fp_plotWindow::moveKeyboardCursor(int step)
{
    if (m_values.isEmpty()) {
        m_keyboardCursor = -1;
        m_valuePlot->setMarker(std::nan(""));
        // Not clear(): that lays the window out again even where the label is empty already.
        m_cursorLabel->setText(QString());
        return;
    }
    // The first key puts the cursor at the start (right) or the end (left) of the values.
    const int last = int(m_values.size()) - 1;
    // The first key only places the cursor, whatever its size: Shift+Right starts at 0, not at
    // 100.
    if (m_keyboardCursor < 0 && step != 0)
        m_keyboardCursor = step > 0 ? 0 : last;
    else if (m_keyboardCursor >= 0)
        m_keyboardCursor = std::clamp(m_keyboardCursor + step, 0, last);
    // Reached by a refresh while no cursor has been placed yet.
    if (m_keyboardCursor < 0)
        return;
    m_valuePlot->setMarker(m_keyboardCursor * (m_sampleRate > 0 ? 1.0 / m_sampleRate : 1.0));
    // The cursor's text has two lines, which are joined here so that the label keeps the height of
    // one.
    m_cursorLabel->setText(cursorText(m_keyboardCursor).replace(QLatin1Char('\n'), QStringLiteral("   ")));
}

QVector<QPointF> kx4700fp_plotWindow::curveSamples() const
{
    return m_valuePlot->samples();
}

QVector<QPointF> kx4700fp_plotWindow::spectrumSamples() const
{
    // The y values are in the scale now shown, not in counts.
    return m_spectrumPlot->samples();
}

QString kx4700fp_plotWindow::cursorText(double index) const
{
    // The index becomes an x that textAt divides by the same step and rounds, so 2.6 reads index
    // 3. The y of 0 plays no part in the reading.
    return m_valuePlot->cursor()->textAt(QPointF(index * (m_sampleRate > 0 ? 1.0 / m_sampleRate : 1.0), 0));
}

double kx4700fp_plotWindow::peakMarker() const
{
    // In hertz with a sample rate, else in bins.
    return m_spectrumPlot->markerX();
}

QString kx4700fp_plotWindow::spectrumCursorText(double bin) const
{
    // Goes through x like cursorText, here with the bins' step.
    return m_spectrumPlot->cursor()->textAt(QPointF(bin * binStep(), 0));
}

QRectF kx4700fp_plotWindow::shownValueRange() const
{
    return m_valuePlot->shownRange();
}

// Saves both plots as one picture in the format the file name's suffix asks for. On failure it
// returns false and, if a string was passed, fills it with a message.
bool kx4700fp_plotWindow::saveImage(const QString &path, QString *error)
{
    const QString fileName = QFileInfo(path).fileName();
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(m_plots->size());
        // With the view box as large as the picture, one unit of the drawing is one pixel of the
        // widget.
        svg.setViewBox(QRect(QPoint(0, 0), m_plots->size()));
        svg.setTitle(windowTitle());
        QPainter painter;
        if (painter.begin(&svg)) {
            m_plots->render(&painter);
            // The generator finishes its output when the painter ends, so the file's size says
            // something only after that. It is the check that anything reached the disk.
            if (painter.end() && QFileInfo(path).size() > 0)
                return true;
        }
        if (error)
            *error = tr("%1: the picture cannot be written").arg(fileName);
        return false;
    }
    const QImage image = m_plots->grab().toImage();
    // Without a suffix Qt could not tell the format, so PNG is named. With one, the null pointer
    // leaves the choice to Qt, and a suffix it cannot write makes the saving fail.
    if (image.save(path, QFileInfo(path).suffix().isEmpty() ? "PNG" : nullptr))
        return true;
    if (error)
        *error = tr("%1: the picture cannot be written").arg(fileName);
    return false;
}

void kx4700fp_plotWindow::copyImage()
{
    QApplication::clipboard()->setImage(m_plots->grab().toImage());
}

void kx4700fp_plotWindow::askSaveImage()
{
    // The filter picked in the dialog is not passed on: the suffix of the path alone decides
    // between PNG and SVG.
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Plot Image"), QString(),
                                                      tr("PNG pictures (*.png);;SVG pictures (*.svg)"));
    QString error;
    // A cancelled dialog returns an empty path and nothing happens. A failure is shown in the
    // cursor's label until the next cursor reading replaces it.
    if (!path.isEmpty() && !saveImage(path, &error))
        m_cursorLabel->setText(error);
}

void kx4700fp_plotWindow::askExportSpectrum()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Spectrum"), QString(), tr("CSV files (*.csv)"));
    QString error;
    if (!path.isEmpty() && !saveSpectrumCsv(path, &error))
        m_cursorLabel->setText(error);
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

// Not reached in this build, as isAvailable() is false; the constructor still needs it to link.
void kx4700fp_plotWindow::buildPlots() {}

void kx4700fp_plotWindow::setValues(const QVector<double> &values)
{
    // Only kept: no spectrum is computed here, so m_amplitudes gets no bins for spectrumCsv to
    // write.
    m_values = values;
}

void kx4700fp_plotWindow::setSampleRate(double hertz)
{
    // Follows the same rule as with Qwt, since binStep and spectrumCsv are shared by both builds
    // and read this rate.
    m_sampleRate = hertz > 0 ? hertz : 0;
}

// Still called by setValueRange, which both builds share.
void kx4700fp_plotWindow::showSpectrum(bool) {}

QString kx4700fp_plotWindow::readoutText() const
{
    return QString();
}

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

QString kx4700fp_plotWindow::spectrumCursorText(double) const
{
    return QString();
}

double kx4700fp_plotWindow::peakMarker() const
{
    // The same answer as for a hidden marker.
    return std::nan("");
}

QRectF kx4700fp_plotWindow::shownValueRange() const
{
    return QRectF();
}

// Keeps the promise of the Qwt build: false, with the reason in the error string if one was
// passed.
bool kx4700fp_plotWindow::saveImage(const QString &path, QString *error)
{
    if (error)
        *error = tr("%1: %2").arg(QFileInfo(path).fileName(), unavailableReason());
    return false;
}

void kx4700fp_plotWindow::copyImage() {}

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
