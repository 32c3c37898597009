/*
 * Turns the double validator's Intermediate verdict into Acceptable, so half-typed numbers pass.
 */
#include "widgets/kx4700fp_newDoubleValidator.h"

kx4700fp_newDoubleValidator::kx4700fp_newDoubleValidator(double bottom, double top, int decimals, QObject *parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
}

QValidator::State kx4700fp_newDoubleValidator::validate(QString &input, int &pos) const
{
    const State state = QDoubleValidator::validate(input, pos);
    // Empty text is Intermediate too, so it comes out Acceptable.
    return state == Intermediate ? Acceptable : state;
}
