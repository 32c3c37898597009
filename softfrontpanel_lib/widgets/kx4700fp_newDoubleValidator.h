#ifndef KX4700FP_NEWDOUBLEVALIDATOR_H
#define KX4700FP_NEWDOUBLEVALIDATOR_H

#include <QDoubleValidator>

// Accepts every number the double validator would let the user go on typing:
// the digit control clamps out-of-range numbers when they are committed instead
// of holding them back while they are typed.
class kx4700fp_newDoubleValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    kx4700fp_newDoubleValidator(double bottom, double top, int decimals, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

#endif
