#include "mainwindow/kx4700fp_windowState.h"

#include "core/kx4700fp_userSettings.h"
#include "frame/kx4700fp_app.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QString key(const QString &name, const char *what)
{
    return name + QLatin1Char('/') + QLatin1String(what);
}

// A descriptor holds no '/', but a typed one might: it is kept as one key.
QString tabKey(const QString &descriptor)
{
    return QStringLiteral("moduleTabs/") + QString(descriptor).replace(QLatin1Char('/'), QLatin1Char('|'));
}

} // namespace

kx4700fp_windowState::kx4700fp_windowState() : m_settings(kx4700fp_userSettings::open()) {}

bool kx4700fp_windowState::restoreGeometry(QWidget *window, const QString &name)
{
    const QByteArray geometry = m_settings->value(key(name, "geometry")).toByteArray();
    if (geometry.isEmpty() || !window->restoreGeometry(geometry))
        return false;
    keepOnScreen(window);
    return true;
}

void kx4700fp_windowState::saveGeometry(const QWidget *window, const QString &name)
{
    m_settings->setValue(key(name, "geometry"), window->saveGeometry());
}

bool kx4700fp_windowState::wasOpen(const QString &name) const
{
    return m_settings->value(key(name, "open"), false).toBool();
}

void kx4700fp_windowState::setOpen(const QString &name, bool open)
{
    m_settings->setValue(key(name, "open"), open);
}

// One key per module under one group; the descriptor's separators are the settings' business.
int kx4700fp_windowState::currentTab(const QString &descriptor) const
{
    bool valid = false;
    const int index = m_settings->value(tabKey(descriptor)).toInt(&valid);
    return valid ? index : -1;
}

void kx4700fp_windowState::setCurrentTab(const QString &descriptor, int index)
{
    m_settings->setValue(tabKey(descriptor), index);
}

void kx4700fp_windowState::sync()
{
    m_settings->sync();
}

// The toolkit already keeps a restored window on the screen it names; a
// screen that is gone (a laptop off its docking station) leaves the window
// where no screen shows it, so its title bar is what must be seen again.
void kx4700fp_windowState::keepOnScreen(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QPoint titleBar(frame.center().x(), frame.top() + qMin(frame.height() / 2, 10));
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(titleBar))
            return;
    }
    kx4700fp_app::centreOnScreen(window);
}
