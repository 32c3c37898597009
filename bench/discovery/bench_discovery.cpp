// Discovery of N network resources that each take D ms to open, against querying
// the same resources one after another. Prints wall time / D (ideal: 1 up to 128
// resources, 2 at 256, as at most 128 are queried at once) and the speed-up.
//
// Then, each in a fresh process of its own with a 10 ms open delay, 128, 256 and 512
// resources: the time above the ideal (ceil(N / 128) x D), per resource. It should stay
// flat as N grows: an excess that grows faster than the work is a cost of the library.
//
//   bench_discovery [D in ms, default 200]
//   bench_discovery excess N      (the child: prints the wall time of one discovery, in ms)

#include "connection/kx4700fp_discovery.h"
#include "kxbench_figure.h"
#include "kxsim.h"
#include "kxtest_numberOnlyModel.h"

#include <QApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string networkAddress(int n)
{
    return "10.20." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
}

std::string descriptorOf(int n)
{
    return "TCPIP0::" + networkAddress(n) + "::INSTR";
}

std::string description(int count, int delayMs)
{
    std::string json = "{\"resources\": [";
    for (int n = 0; n < count; ++n) {
        json += n ? "," : "";
        json += "{\"descriptor\": \"" + descriptorOf(n) + "\", \"interface\": \"TCPIP\", \"address\": \"" +
                networkAddress(n) + "\", \"deviceName\": \"inst0\", \"openDelayMs\": " + std::to_string(delayMs) +
                ", \"module\": {\"modelCode\": 4750}}";
    }
    return json + "]}";
}

double seconds(const QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double parallelSeconds(kxtest_numberOnlyModel &model, int count)
{
    QElapsedTimer clock;
    clock.start();
    const QList<resourceInfo_t> found = discoverResources(nullptr, &model);
    const double elapsed = seconds(clock);
    if (found.size() != count)
        std::fprintf(stderr, "discovery found %d of %d resources\n", int(found.size()), count);
    return elapsed;
}

double serialSeconds(kxtest_numberOnlyModel &model, int count)
{
    ViSession rm = VI_NULL;
    if (viOpenDefaultRM(&rm) != VI_SUCCESS)
        return 0;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < count; ++n) {
        getResourceInfo_params_t item;
        item.model = &model;
        item.resourceManager = rm;
        item.info.descriptor = QString::fromStdString(descriptorOf(n));
        getResourceInfo(&item);
    }
    const double elapsed = seconds(clock);
    viClose(rm);
    return elapsed;
}

constexpr int excessDelayMs = 10;

// The child's part: one discovery of count resources in this fresh process.
int runExcessChild(int count)
{
    kxtest_numberOnlyModel model(4750);
    std::string error;
    if (!kxsim::loadDescriptionText(description(count, excessDelayMs), "bench", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%.6f\n", parallelSeconds(model, count) * 1e3);
    return 0;
}

void reportExcess()
{
    std::printf("excess above the ideal, fresh process each, D = %d ms\n", excessDelayMs);
    for (int count : {128, 256, 512}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"excess", QString::number(count)});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::fprintf(stderr, "the child for %d resources failed\n", count);
            continue;
        }
        const double wallMs = child.readAllStandardOutput().trimmed().toDouble();
        const double idealMs = double((count + 127) / 128 * excessDelayMs);
        const double perResourceMs = (wallMs - idealMs) / count;
        std::printf("%5d  wall %8.2f ms  ideal %6.1f ms  excess %.3f ms per resource\n", count, wallMs, idealMs,
                    perResourceMs);
        const std::string name = "discovery excess per resource, " + std::to_string(count) + " resources";
        kxbench_figure(name.c_str(), "ms", perResourceMs, "ideal wall time", idealMs, "value <= 0.2");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "excess")
        return runExcessChild(std::atoi(argv[2]));
    const int delayMs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const double delay = delayMs / 1000.0;
    kxtest_numberOnlyModel model(4750);

    std::printf("D = %d ms, %d cores\n", delayMs, QThread::idealThreadCount());
    std::printf("%5s  %10s  %8s  %6s  %10s  %8s\n", "N", "parallel", "wall/D", "ideal", "serial", "speed-up");
    for (int count : {1, 16, 128, 256}) {
        std::string error;
        if (!kxsim::loadDescriptionText(description(count, delayMs), "bench", &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const double parallel = parallelSeconds(model, count);
        const double serial = serialSeconds(model, count);
        const int ideal = (count + 127) / 128;
        std::printf("%5d  %9.3fs  %8.2f  %6d  %9.3fs  %7.1fx\n", count, parallel, parallel / delay, ideal, serial,
                    serial / parallel);
        if (count >= 128) {
            // At most 128 are queried at once: the wall time should stay near ideal x D.
            const std::string name = "discovery, " + std::to_string(count) + " network resources";
            const std::string goal = "value <= " + std::to_string(2 * ideal * delayMs);
            kxbench_figure(name.c_str(), "ms", parallel * 1e3, "the same resources one after another", serial * 1e3,
                           goal.c_str());
        }
        std::fflush(stdout);
    }
    reportExcess();
    return 0;
}
