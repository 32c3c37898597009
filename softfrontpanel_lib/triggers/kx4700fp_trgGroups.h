#ifndef KX4700FP_TRGGROUPS_H
#define KX4700FP_TRGGROUPS_H

#include "core/kx4700fp_trgNames.h"
#include "kx4700.h"

#include <QString>

class QComboBox;
class QWidget;

// The panel's own knowledge of the trigger system: the names of the sixteen
// groups (core/kx4700fp_trgNames.h) and the rules that turn the driver's capability records
// (mbTrgBlock_t::groups, sixteen records) into the lists of the trigger and
// interrupt panels. Every list item carries its group or 0-based line number as
// int data in Qt::UserRole.

// Names of the clock group's lines, by line number; empty from line 6 on.
extern const char *const trgClockLineNames[KX4700_TRG_GROUP_COUNT];

constexpr int trgClockGroup = 3;
constexpr int trgAlarmGroup = 7;
constexpr int trgIrqGroup = 9;

// "FC 1", "TTL 3", "IRQ 1": the group's prefix and its numbering of the line.
// The format is translated in the context of the panel that shows the label
// (its class name); without a panel, in the context "kx4700fp_trgGroups".
// A group number outside 0..15 gives an empty text.
QString trgLineLabel(int group, int line, const QWidget *panel = nullptr);

// Which groups a group list offers.
enum class trgGroupRole {
    Source,   // TRG_GROUP_SOURCE
    Control,  // TRG_GROUP_CONTROL
    Monitor,  // TRG_GROUP_MONITOR
    Interrupt // TRG_GROUP_SOURCE and routable to the IRQ group
};

// The fill functions clear the list and append in ascending order. A null
// table, or a group number outside 0..15 (an empty group list's "no group"),
// leaves the list empty. Labels are translated in the context of the list's window.
// The list's minimum width becomes that of its longest entry.
void fillGroupList(QComboBox *list, const mbTrgGroupInfo_t *groups, trgGroupRole role);
// Destination groups a line of sourceGroup can be routed to.
void fillDestGroupList(QComboBox *list, const mbTrgGroupInfo_t *groups, int sourceGroup);
// Lines of a group as a routing source: the clock group lists only its existing
// clock lines by name, the alarm group reads "Alarm 0", ...
void fillSourceLineList(QComboBox *list, const mbTrgGroupInfo_t *groups, int group);
// Lines of a group on every other side (destination, control, monitor, interrupt).
void fillLineList(QComboBox *list, const mbTrgGroupInfo_t *groups, int group);

// Number of lines of a group, 0 for none, a negative count or a group outside 0..15.
int trgLineCount(const mbTrgGroupInfo_t *groups, int group);

// The group or line number carried by an entry, -1 when there is no such entry
// (an empty list), so that nothing is mistaken for group or line 0.
int trgItemNumber(const QComboBox *list, int index);
int trgCurrentNumber(const QComboBox *list);

#endif
