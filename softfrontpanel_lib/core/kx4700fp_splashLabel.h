#ifndef KX4700FP_SPLASHLABEL_H
#define KX4700FP_SPLASHLABEL_H

#include <QPixmap>
#include <QString>

// The start-up splash picture: the family's background with the model's title,
// description and copyright line, and the model's device picture.  The
// constructor paints everything; the class adds no members.
class kx4700fp_splashLabel : public QPixmap
{
public:
    // scale multiplies the title and description font sizes; margin is taken
    // off both sides of the text column.
    kx4700fp_splashLabel(float scale, int margin, int modelNumber, bool hexadecimal, QString copyright,
                         QString description);
};

#endif
