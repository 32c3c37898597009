/*
 * Turns the trigger block's group table into entries of combo boxes and turns chosen entries back
 * into numbers. The fill functions pick groups by flag and mask, and store each group or line
 * number as the entry's data; trgItemNumber and trgCurrentNumber read it back, with -1 for no
 * entry. A mask is read in different ways: as source groups for a destination, as existing lines
 * for the clock group and as interrupt-capable groups for trgIrqGroup. A null table or a bad group
 * number leaves a list empty.
 */
#include "triggers/kx4700fp_trgGroups.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

// clang-format off
const char *const trgClockLineNames[KX4700_TRG_GROUP_COUNT] = {
    "10 MHz", "5 MHz", "2 Mhz", "16 MHz", "40 MHz", "PTP", "", "",
    "", "", "", "", "", "", "", "",
};
// clang-format on

namespace {

const char *const defaultContext = "kx4700fp_trgGroups";

bool isGroupNumber(int group)
{
    return group >= 0 && group < KX4700_TRG_GROUP_COUNT;
}

// Indexes the table without a check; callers make sure that it is not null and the group is in
// range.
bool hasFlag(const mbTrgGroupInfo_t *groups, int group, ViInt32 flag)
{
    return (groups[group].flags & flag) != 0;
}

// The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
// count, is undefined.
bool maskHasBit(ViUInt32 mask, int bit)
{
    return bit >= 0 && bit < 32 && ((mask >> bit) & 1u) != 0;
}

// Translations are looked up under the panel's own class name, so the same text can be translated
// differently for each panel.
const char *contextOf(const QWidget *panel)
{
    return panel ? panel->metaObject()->className() : defaultContext;
}

QString translated(const QWidget *panel, const char *text)
{
    return QCoreApplication::translate(contextOf(panel), text);
}

bool groupQualifies(const mbTrgGroupInfo_t *groups, int group, trgGroupRole role)
{
    switch (role) {
    case trgGroupRole::Source:
        return hasFlag(groups, group, TRG_GROUP_SOURCE);
    case trgGroupRole::Control:
        return hasFlag(groups, group, TRG_GROUP_CONTROL);
    case trgGroupRole::Monitor:
        return hasFlag(groups, group, TRG_GROUP_MONITOR);
    case trgGroupRole::Interrupt:
        // A group can interrupt only if it is a source and its bit is set in the interrupt group's
        // mask; group 3 needs bit 3, which is 0x8.
        return hasFlag(groups, group, TRG_GROUP_SOURCE) && maskHasBit(groups[trgIrqGroup].mask, group);
    }
    return false;
}

// A list refilled after its first showing would keep the width of its first
// entries and cut longer labels ("IRQ 0", "10 MHz", "-unknown- 11") short. Its
// minimum becomes its longest entry, and the panels' minimum-size layouts widen
// the window where needed.
void fitToEntries(QComboBox *list)
{
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumWidth(list->sizeHint().width());
}

void addGroup(QComboBox *list, int group)
{
    // The number travels as item data because skipped groups make the row differ from it.
    list->addItem(QString::fromLatin1(trgGroupNames[group]), group);
}

} // namespace

QString trgLineLabel(int group, int line, const QWidget *panel)
{
    if (!isGroupNumber(group))
        return QString();
    return translated(panel, "%1 %2")
        .arg(QString::fromLatin1(trgLinePrefixes[group]))
        .arg(trgLineNumberBase[group] + line);
}

int trgLineCount(const mbTrgGroupInfo_t *groups, int group)
{
    if (!groups || !isGroupNumber(group))
        return 0;
    // A negative count is treated as no lines.
    return groups[group].lineCount > 0 ? groups[group].lineCount : 0;
}

void fillGroupList(QComboBox *list, const mbTrgGroupInfo_t *groups, trgGroupRole role)
{
    list->clear();
    for (int group = 0; groups && group < KX4700_TRG_GROUP_COUNT; ++group) {
        if (groupQualifies(groups, group, role))
            addGroup(list, group);
    }
    fitToEntries(list);
}

void fillDestGroupList(QComboBox *list, const mbTrgGroupInfo_t *groups, int sourceGroup)
{
    list->clear();
    const bool routable = groups && isGroupNumber(sourceGroup);
    for (int group = 0; routable && group < KX4700_TRG_GROUP_COUNT; ++group) {
        // The mask belongs to the destination and its bits stand for sources: source group 3
        // reaches a destination whose mask contains 0x8.
        if (hasFlag(groups, group, TRG_GROUP_DEST) && maskHasBit(groups[group].mask, sourceGroup))
            addGroup(list, group);
    }
    fitToEntries(list);
}

void fillSourceLineList(QComboBox *list, const mbTrgGroupInfo_t *groups, int group)
{
    if (group != trgClockGroup && group != trgAlarmGroup) {
        fillLineList(list, groups, group);
        return;
    }
    list->clear();
    const int count = trgLineCount(groups, group);
    if (group == trgClockGroup) {
        // Only the sixteen named clock positions can exist; the mask says which do.
        for (int line = 0; line < qMin(count, KX4700_TRG_GROUP_COUNT); ++line) {
            if (maskHasBit(groups[group].mask, line))
                list->addItem(QString::fromLatin1(trgClockLineNames[line]), line);
        }
    } else {
        const QWidget *panel = list->window();
        for (int line = 0; line < count; ++line)
            list->addItem(translated(panel, "Alarm %1").arg(line), line);
    }
    fitToEntries(list);
}

// Lists every line from 0 without gaps, so the row equals the line number; driveLine of the
// Triggers Panel relies on that.
void fillLineList(QComboBox *list, const mbTrgGroupInfo_t *groups, int group)
{
    list->clear();
    const int count = trgLineCount(groups, group);
    const QWidget *panel = list->window();
    for (int line = 0; line < count; ++line)
        list->addItem(trgLineLabel(group, line, panel), line);
    fitToEntries(list);
}

int trgItemNumber(const QComboBox *list, int index)
{
    if (index < 0 || index >= list->count())
        return -1;
    bool ok = false;
    const int number = list->itemData(index, Qt::UserRole).toInt(&ok);
    return ok ? number : -1;
}

int trgCurrentNumber(const QComboBox *list)
{
    return trgItemNumber(list, list->currentIndex());
}
