#ifndef KX4700FP_TRGNAMES_H
#define KX4700FP_TRGNAMES_H

#include "kx4700.h"

#include <QString>

// The names the panels give the sixteen trigger groups and their lines, kept
// here so that the status-line words of a device call use them as well.

extern const char *const trgGroupNames[KX4700_TRG_GROUP_COUNT];
extern const char *const trgLinePrefixes[KX4700_TRG_GROUP_COUNT];
// Added to the 0-based line number to form the number shown in a label.
extern const int trgLineNumberBase[KX4700_TRG_GROUP_COUNT];

// "FC_A"; empty for a number that is no group.
QString trgGroupName(int group);
// "FC 3" for line 2 of group 0, untranslated; empty for a number that is no group.
QString trgLineName(int group, int line);

#endif
