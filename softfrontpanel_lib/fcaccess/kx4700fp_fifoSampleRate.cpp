/*
 * Stores one positive rate per slot under a numbered key, with a missing key standing for none.
 */
#include "fcaccess/kx4700fp_fifoSampleRate.h"

#include "core/kx4700fp_userSettings.h"

#include <QSettings>
#include <QString>

namespace {

QString keyOf(int slot)
{
    return QStringLiteral("FifoBuffer/sampleRate%1").arg(slot);
}

} // namespace

double kx4700fp_fifoSampleRate::of(int slot)
{
    bool ok = false;
    const double hertz = kx4700fp_userSettings::open()->value(keyOf(slot)).toDouble(&ok);
    // A missing, unreadable, negative or NaN entry also comes back as 0.
    return ok && hertz > 0 ? hertz : 0;
}

void kx4700fp_fifoSampleRate::set(int slot, double hertz)
{
    const auto settings = kx4700fp_userSettings::open();
    // Zero, negative and NaN all clear the slot's entry.
    if (hertz > 0)
        settings->setValue(keyOf(slot), hertz);
    else
        settings->remove(keyOf(slot));
}
