// Renders the panel frame, with stand-in content, and the About dialog into the
// folder given on the command line, for the documentation.
#include "about/kx4700fp_About.h"
#include "frame/kx4700fp_app.h"
#include "core/kx4700fp_messages.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

// Q_INIT_RESOURCE declares a function and must not be used inside a namespace, so this wrapper
// stays at global scope. Resources linked from a static library are not registered reliably
// without it.
static void initLibraryResources()
{
    Q_INIT_RESOURCE(kx4700fp);
}

namespace {

QWidget *standInTab(int slot)
{
    auto *tab = new QWidget;
    // Constructing the layout with the tab installs it there, and the tab becomes the parent of
    // the labels added below.
    auto *form = new QFormLayout(tab);
    form->addRow(QStringLiteral("Function card:"), new QLabel(QStringLiteral("slot %1 (stand-in)").arg(slot)));
    form->addRow(QStringLiteral("Access Mode:"), new QLabel(QStringLiteral("D16")));
    form->addRow(QStringLiteral("Address:"), new QLabel(QStringLiteral("0x0000")));
    form->addRow(QStringLiteral("Value:"), new QLabel(QStringLiteral("0x0000")));
    return tab;
}

bool save(QWidget *widget, const QDir &folder, const char *name)
{
    const QString path = folder.filePath(QLatin1String(name));
    // grab() renders the widget and its children into a pixmap without reading the screen. The
    // folder is not created here, so saving fails if it does not exist.
    const bool saved = widget->grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program name counts as the first argument, so exactly one folder is accepted.
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: kx_screenshots OUTPUT-FOLDER\n");
        return 2;
    }
    // Has to come before the widgets are built, so that resource paths resolve when they are
    // loaded.
    initLibraryResources();
    const QDir folder(app.arguments().at(1));
    modelNumberString = QStringLiteral("4750");

    kx4700fp_app frame;
    auto *content = new QVBoxLayout;
    auto *tabs = new QTabWidget;
    for (int slot = 1; slot <= 8; ++slot)
        tabs->addTab(standInTab(slot), QStringLiteral("Slot %1").arg(slot));
    content->addWidget(tabs);
    frame.setContentLayout(content);
    frame.setWindowTitle(QStringLiteral("Zentrio 4750 Soft Front Panel"));
    frame.setTitleText(
        QStringLiteral("<html>Zentrio 4750<br><font size='2'>Low Performance Motherboard</font></html>"));
    frame.setLocationText(QStringLiteral("Slot 2"), QStringLiteral("Shows which VXI module is connected"));
    frame.setDemoMode(false);
    frame.resize(900, 440);
    frame.show();

    // Declared after the frame and therefore destroyed before it, so the frame pointer passed here
    // stays valid for the dialog's whole life.
    kx4700fp_About about(QStringLiteral("4.3.1"), QStringLiteral("4.3.0"), QStringLiteral("4750"),
                         QStringLiteral("Copyright (C) Orvane Instruments"), &frame, QStringLiteral("3.2.0"));
    about.show();
    // There is no exec() call, so this single pass delivers the pending show, layout and paint
    // events before the pictures are taken.
    QApplication::processEvents();

    // The second picture is tried only if the first was saved.
    const bool ok = save(&frame, folder, "frame.png") && save(&about, folder, "about.png");
    return ok ? 0 : 1;
}
