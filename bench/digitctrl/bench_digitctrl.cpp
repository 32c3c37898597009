// The digit control's two everyday operations, per operation: redisplaying a
// value set by the program (setValue, as after every register read), and
// committing typed text (as on Enter or focus loss), against a QSpinBox with
// hexadecimal display doing the same.
#include "widgets/kx4700fp_digitCtrl.h"
#include "widgets/kx4700fp_newlineEdit.h"
#include "kxbench_figure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Calls in one timed round. It must stay a multiple of 100 for the construction loops in main() to
// end each round with no widgets left over.
const int operations = 2000;

// QSpinBox keeps its line edit protected.
class hexSpinBox : public QSpinBox
{
public:
    hexSpinBox()
    {
        // The default range of 0 to 99 would clamp the values used here, which start at 0x1000 for
        // typed text and at 0x10000 for setValue.
        setRange(-0x7FFFFFFF, 0x7FFFFFFF);
        setDisplayIntegerBase(16);
    }
    QLineEdit *edit() const { return lineEdit(); }
};

// Median over rounds of the time per operation, in microseconds.
double microsecondsPerOperation(const std::function<void(int)> &operation)
{
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        // The index runs on across rounds, from 0 to 13999, so no call repeats the value of the
        // one before it and none can be cut short as "unchanged".
        for (int i = 0; i < operations; ++i)
            operation(round * operations + i);
        // Nanoseconds to microseconds, then per call: a round of 4,000,000 ns is 2 us per
        // operation.
        rounds.push_back(double(timer.nsecsElapsed()) / 1e3 / operations);
    }
    return kxbench_median(rounds);
}

// Text to type for an index: 0 gives "1000" and 13999 gives "46AF". The offset keeps at least four
// digits, so the length of the text does not vary during the run.
QString hexText(int i)
{
    return QString::number(0x1000 + (i & 0xFFFF), 16).toUpper();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which chooses its platform plugin while it is
    // constructed. A platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // A register-value control of the function-card tabs: signed, 32 bits, hexadecimal.
    kx4700fp_digitCtrl control(qint64(-0x80000000LL), qint64(0x7FFFFFFF), 1, true, 32, "%X");
    control.show();
    hexSpinBox spinBox;
    spinBox.show();
    // Handles the events that showing the widgets has queued, so the first timed round does not
    // pay for them.
    QCoreApplication::processEvents();

    const double redisplay = microsecondsPerOperation([&](int i) { control.setValue(qint64(0x10000 + i)); });
    const double spinRedisplay = microsecondsPerOperation([&](int i) { spinBox.setValue(0x10000 + i); });
    // Fetched once, outside the timed calls.
    QLineEdit *edit = control.lineEditWidget();
    // setText alone does not count as a commit, so the signal that Enter would give is emitted by
    // hand.
    const double commit = microsecondsPerOperation([&](int i) {
        edit->setText(hexText(i));
        emit edit->returnPressed();
    });
    // interpretText is the spin box's own way to turn the typed text into its value, the
    // counterpart of the commit above.
    const double spinCommit = microsecondsPerOperation([&](int i) {
        spinBox.edit()->setText(hexText(i));
        spinBox.interpretText();
    });
    // Never shown. It owns the widgets built below and is left empty by the time the second loop
    // starts.
    QWidget parent;
    const double construction = microsecondsPerOperation([&](int i) {
        auto *built = new kx4700fp_digitCtrl(qint64(0x8000), qint64(0x7FFF), 1, true, 16, "%X", &parent);
        // Deleting in batches of a hundred keeps the parent's child list short. The cost of
        // destruction is therefore part of the construction figure, for both widgets alike.
        if (i % 100 == 99)
            qDeleteAll(parent.findChildren<kx4700fp_digitCtrl *>(QString(), Qt::FindDirectChildrenOnly));
        (void)built;
    });
    const double spinConstruction = microsecondsPerOperation([&](int i) {
        auto *built = new hexSpinBox;
        built->setParent(&parent);
        // hexSpinBox declares no Q_OBJECT, so the search goes by the meta-object of QSpinBox and
        // would match any spin box directly under the parent. Nothing else of that kind may live
        // there.
        if (i % 100 == 99)
            qDeleteAll(parent.findChildren<hexSpinBox *>(QString(), Qt::FindDirectChildrenOnly));
    });
    if (control.intValue.toInt64() == 0)
        std::fprintf(stderr, "the commits did not reach the value\n");

    std::printf("%d operations per round, medians of 7 rounds\n", operations);
    std::printf("%-40s %8.2f us   (QSpinBox: %.2f us)\n", "digit control, redisplay", redisplay, spinRedisplay);
    std::printf("%-40s %8.2f us   (QSpinBox: %.2f us)\n", "digit control, commit typed text", commit, spinCommit);
    std::printf("%-40s %8.2f us   (QSpinBox: %.2f us)\n", "digit control, construction", construction,
                spinConstruction);
    // These figures carry no goal, only the spin box's time as a reference.
    kxbench_figure("digit control, construction", "us", construction, "QSpinBox, hexadecimal", spinConstruction);
    kxbench_figure("digit control, redisplay per operation", "us", redisplay, "QSpinBox, hexadecimal", spinRedisplay);
    kxbench_figure("digit control, commit per operation", "us", commit, "QSpinBox, hexadecimal", spinCommit);
    return 0;
}
