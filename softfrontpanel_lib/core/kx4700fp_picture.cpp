/*
 * Chooses between a picture's normal and dense drawing by pixel ratio, falling back to the normal
 * one when no dense one loads.
 */
#include "core/kx4700fp_picture.h"

#include <QFile>
#include <QGuiApplication>

QPixmap kx4700fp_picture(const QString &resource, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0) {
        const int dot = resource.lastIndexOf(QLatin1Char('.'));
        const QString dense = resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
        QPixmap picture;
        if (QFile::exists(dense) && picture.load(dense)) {
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return QPixmap(resource);
}

qreal kx4700fp_screenPixelRatio()
{
    // The cast also gives null for a plain QCoreApplication.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
}
