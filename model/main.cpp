#include "kx4700fp_splashLabel.h"
#include "kx4750_mb.h"
#include "kx4750fp_App.h"

#include <QApplication>
#include <QSplashScreen>

#include <memory>

namespace {

void runPanel(int &argc, char **argv)
{
    kx4700fp_app::noteStyleRequest(argc, argv);
    QApplication app(argc, argv);
    kx4750_mb model;

    auto splash = std::make_unique<QSplashScreen>(
        kx4700fp_splashLabel(1.0f, 20, model.modelNumber, false, model.copyrightText(), model.modelDescription()));
    splash->show();

    // Connects before anything is shown; giving up ends the process here.
    kx4750fp_App window(&model);
    window.show();
    splash->finish(&window);
    splash.reset();

    app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(kx4700fp);
    Q_INIT_RESOURCE(kx4750fp);
    runPanel(argc, argv);
    Q_CLEANUP_RESOURCE(kx4750fp);
    Q_CLEANUP_RESOURCE(kx4700fp);
    return 0;
}
