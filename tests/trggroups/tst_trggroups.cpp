/*
 * Checks the functions that fill combo boxes with trigger groups and lines, and the name tables
 * their labels come from. The list tests take a group table, sometimes alter one group in it, run
 * a fill function on a QComboBox and read back two things: the visible texts and the numbers
 * stored with the items. Both are compared because they can differ: a label may count from 1 while
 * the stored line number counts from 0. Tests share no table or list; the one application-wide
 * change is the translator installed in the last test.
 */
#include "triggers/kx4700fp_trgGroups.h"
#include "kxtest_documentedValues.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QTranslator>
#include <QtTest>

#include <array>

namespace {

using GroupTable = kxtest::TrgGroupTable;

// The model's built-in demo description: groups 0, 2, 3, 4, 5 and 9, all others zero.
GroupTable demoGroups()
{
    return kxtest::documentedDemoTriggerGroups();
}

QStringList texts(const QComboBox &list)
{
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result << list.itemText(i);
    return result;
}

QList<int> numbers(const QComboBox &list)
{
    QList<int> result;
    for (int i = 0; i < list.count(); ++i)
        result << list.itemData(i, Qt::UserRole).toInt();
    return result;
}

// Gives 0 to count - 1, the numbers expected when no line is skipped; a count of 0 gives an empty
// list.
QList<int> range(int count)
{
    QList<int> result;
    for (int i = 0; i < count; ++i)
        result << i;
    return result;
}

// Answers "%1 %2" in one context only, so a test can tell which context was asked.
class ContextTranslator : public QTranslator
{
public:
    // Keeps the pointer without copying the text, so the string must outlive the translator; a
    // literal does.
    explicit ContextTranslator(const char *context) : m_context(context) {}
    QString translate(const char *context, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        if (qstrcmp(context, m_context) == 0 && qstrcmp(sourceText, "%1 %2") == 0)
            return QStringLiteral("%1#%2");
        if (qstrcmp(context, m_context) == 0 && qstrcmp(sourceText, "Alarm %1") == 0)
            return QStringLiteral("Alarme %1");
        // A null string means "no translation" to Qt, which then falls back to the source text.
        return QString();
    }
    // The base class reports itself empty while no translation data is loaded, and none is ever
    // loaded here. The override makes Qt treat the translator as one that has something to offer.
    bool isEmpty() const override { return false; }

private:
    const char *m_context;
};

} // namespace

// Qt Test calls the private slots as test functions. A slot ending in _data runs before its
// namesake and supplies the rows, and the namesake then runs once per row, so the two names must
// stay in step.
class tst_trggroups : public QObject
{
    Q_OBJECT
private slots:
    void nameTables();
    void lineLabel_data();
    void lineLabel();
    void groupLists_data();
    void groupLists();
    void destinationGroups_data();
    void destinationGroups();
    void sourceLines_data();
    void sourceLines();
    void plainLines_data();
    void plainLines();
    void clockGroupListsOnlyNamedPositions();
    void describedHighGroups();
    void missingTableOrGroupGivesEmptyLists();
    void emptyListHasNoNumber();
    void labelsAreTranslatedInThePanelsContext();
};

void tst_trggroups::nameTables()
{
    const QJsonObject names = kxtest::fixtureJson(QStringLiteral("triggers/names.json"));
    const QJsonArray groups = names.value(QStringLiteral("groups")).toArray();
    QCOMPARE(groups.size(), KX4700_TRG_GROUP_COUNT);
    for (const QJsonValue &entry : groups) {
        const QJsonObject group = entry.toObject();
        // The index comes from the entry's own "group" value, not from its place in the array, so
        // the fixture need not be sorted.
        const int number = group.value(QStringLiteral("group")).toInt();
        const QString prefix = group.value(QStringLiteral("prefix")).toString();
        const int firstLine = group.value(QStringLiteral("firstLine")).toInt();
        QCOMPARE(QString::fromLatin1(trgGroupNames[number]), group.value(QStringLiteral("name")).toString());
        QCOMPARE(QString::fromLatin1(trgLinePrefixes[number]), prefix);
        QCOMPARE(trgLineNumberBase[number], firstLine);
        // The label of line 0 and 9 is built from the same two facts.
        QCOMPARE(trgLineLabel(number, 0), QStringLiteral("%1 %2").arg(prefix).arg(firstLine));
        QCOMPARE(trgLineLabel(number, 9), QStringLiteral("%1 %2").arg(prefix).arg(firstLine + 9));
    }
    const QJsonArray clockLines = names.value(QStringLiteral("clockLines")).toArray();
    QCOMPARE(clockLines.size(), KX4700_TRG_GROUP_COUNT);
    // Here the array position itself is the clock line number, so the order in the fixture
    // matters.
    for (int line = 0; line < clockLines.size(); ++line)
        QCOMPARE(QString::fromLatin1(trgClockLineNames[line]), clockLines.at(line).toString());
}

void tst_trggroups::lineLabel_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("label");
    QTest::newRow("FC_A first") << 0 << 0 << "FC 1";
    QTest::newRow("FC_B eighth") << 1 << 7 << "FC 8";
    QTest::newRow("CCLK") << 3 << 1 << "CCLK 1";
    QTest::newRow("VXI_TTL fourth") << 4 << 3 << "TTL 3";
    QTest::newRow("VXI_ECL") << 5 << 1 << "ECL 1";
    QTest::newRow("PTP") << 7 << 2 << "ALARM 2";
    QTest::newRow("CB") << 8 << 0 << "CB 1";
    QTest::newRow("IRQ") << 9 << 0 << "IRQ 0";
    QTest::newRow("SOFTIRQ") << 10 << 0 << "IRQ 1";
    QTest::newRow("FC_DE two digits") << 12 << 9 << "FC 10";
    QTest::newRow("group 13") << 13 << 0 << "-unknown- 0";
    QTest::newRow("group 15") << 15 << 1 << "-unknown- 1";
    QTest::newRow("no group") << -1 << 0 << "";
    QTest::newRow("beyond the table") << 16 << 0 << "";
}

void tst_trggroups::lineLabel()
{
    QFETCH(int, group);
    QFETCH(int, line);
    QFETCH(QString, label);
    QCOMPARE(trgLineLabel(group, line), label);
}

// The role travels as an int and is cast back in groupLists(). Groups 2 and 9 are described in the
// demo table yet appear under none of these roles; they turn up as destinations instead.
void tst_trggroups::groupLists_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("groups");
    QTest::newRow("source") << int(trgGroupRole::Source) << QStringList{"FC_A", "CCLK", "VXI_TTL", "VXI_ECL"}
                            << QList<int>{0, 3, 4, 5};
    QTest::newRow("control") << int(trgGroupRole::Control) << QStringList{"FC_A", "VXI_TTL"} << QList<int>{0, 4};
    QTest::newRow("monitor") << int(trgGroupRole::Monitor) << QStringList{"FC_A", "VXI_TTL", "VXI_ECL"}
                             << QList<int>{0, 4, 5};
    QTest::newRow("interrupt") << int(trgGroupRole::Interrupt) << QStringList{"FC_A", "VXI_TTL", "VXI_ECL"}
                               << QList<int>{0, 4, 5};
}

void tst_trggroups::groupLists()
{
    QFETCH(int, role);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, groups);
    const GroupTable table = demoGroups();
    QComboBox list;
    // The leftover item shows that filling replaces the old content instead of appending to it.
    list.addItem(QStringLiteral("stale"), 99);
    fillGroupList(&list, table.data(), static_cast<trgGroupRole>(role));
    QCOMPARE(texts(list), names);
    QCOMPARE(numbers(list), groups);
}

void tst_trggroups::destinationGroups_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("groups");
    QTest::newRow("FC_A") << 0 << QStringList{"FC_A", "VXI_TTL", "IRQ"} << QList<int>{0, 4, 9};
    QTest::newRow("CCLK") << 3 << QStringList{"FC_CLK", "VXI_TTL"} << QList<int>{2, 4};
    QTest::newRow("VXI_TTL") << 4 << QStringList{"FC_A", "IRQ"} << QList<int>{0, 9};
    // Group 1 is a valid index with no destinations, while -1 is no group at all; both must end in
    // an empty list.
    QTest::newRow("nowhere to go") << 1 << QStringList{} << QList<int>{};
    QTest::newRow("no source group") << -1 << QStringList{} << QList<int>{};
}

void tst_trggroups::destinationGroups()
{
    QFETCH(int, source);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, groups);
    const GroupTable table = demoGroups();
    QComboBox list;
    fillDestGroupList(&list, table.data(), source);
    QCOMPARE(texts(list), names);
    QCOMPARE(numbers(list), groups);
}

void tst_trggroups::sourceLines_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("FC_A") << 0 << 8 << QStringList{"FC 1", "FC 2", "FC 3", "FC 4", "FC 5", "FC 6", "FC 7", "FC 8"}
                          << range(8);
    QTest::newRow("CCLK by mask") << 3 << 17 << QStringList{"10 MHz", "16 MHz", "40 MHz"} << QList<int>{0, 3, 4};
    // Group 7 is in none of the demo table's role lists, yet its lines are listed once it has a
    // line count, so the filling does not depend on the role.
    QTest::newRow("PTP alarms") << 7 << 3 << QStringList{"Alarm 0", "Alarm 1", "Alarm 2"} << range(3);
    QTest::newRow("VXI_ECL") << 5 << 2 << QStringList{"ECL 0", "ECL 1"} << range(2);
    QTest::newRow("no lines") << 0 << 0 << QStringList{} << QList<int>{};
    QTest::newRow("negative count") << 4 << -3 << QStringList{} << QList<int>{};
    QTest::newRow("clock without lines") << 3 << 0 << QStringList{} << QList<int>{};
    QTest::newRow("alarm without lines") << 7 << -1 << QStringList{} << QList<int>{};
}

void tst_trggroups::sourceLines()
{
    QFETCH(int, group);
    QFETCH(int, lineCount);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, lines);
    GroupTable table = demoGroups();
    // Changes the line count alone, in a local copy; the clock row still relies on the mask from
    // the demo table.
    table[group].lineCount = lineCount;
    QComboBox list;
    fillSourceLineList(&list, table.data(), group);
    QCOMPARE(texts(list), labels);
    QCOMPARE(numbers(list), lines);
}

void tst_trggroups::plainLines_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("PTP") << 7 << 3 << QStringList{"ALARM 0", "ALARM 1", "ALARM 2"};
    QTest::newRow("VXI_TTL") << 4 << 4 << QStringList{"TTL 0", "TTL 1", "TTL 2", "TTL 3"};
    QTest::newRow("IRQ") << 9 << 1 << QStringList{"IRQ 0"};
    QTest::newRow("SOFTIRQ") << 10 << 2 << QStringList{"IRQ 1", "IRQ 2"};
    // Unlike fillSourceLineList(), the plain list uses neither clock names nor the mask, and group
    // 7 keeps its "ALARM" prefix instead of the "Alarm" wording.
    QTest::newRow("CCLK has no exceptions") << 3 << 3 << QStringList{"CCLK 0", "CCLK 1", "CCLK 2"};
    QTest::newRow("no lines") << 0 << 0 << QStringList{};
    QTest::newRow("negative count") << 5 << -1 << QStringList{};
}

void tst_trggroups::plainLines()
{
    QFETCH(int, group);
    QFETCH(int, lineCount);
    QFETCH(QStringList, labels);
    GroupTable table = demoGroups();
    table[group].lineCount = lineCount;
    QComboBox list;
    fillLineList(&list, table.data(), group);
    QCOMPARE(texts(list), labels);
    // Stored numbers start at 0 whatever the label says: "IRQ 1" of group 10 carries 0.
    QCOMPARE(numbers(list), range(labels.size()));
}

void tst_trggroups::clockGroupListsOnlyNamedPositions()
{
    GroupTable table{};
    table[3] = {TRG_GROUP_SOURCE, 32, 0xFFFFFFFFu};
    QComboBox list;
    fillSourceLineList(&list, table.data(), 3);
    QCOMPARE(numbers(list), range(16));
    QCOMPARE(list.itemText(5), QStringLiteral("PTP"));
    // Position 6 has an empty name and still gets a row. The count is checked first because
    // itemText() also returns an empty string for a row that does not exist.
    QCOMPARE(list.itemText(6), QString());

    table[3] = {TRG_GROUP_SOURCE, 4, 0x30}; // mask names lines the group does not have
    fillSourceLineList(&list, table.data(), 3);
    QCOMPARE(numbers(list), QList<int>{});
}

void tst_trggroups::describedHighGroups()
{
    GroupTable table{};
    for (int group = 13; group < 16; ++group)
        table[group] = {TRG_GROUP_SOURCE | TRG_GROUP_MONITOR, 2, 0};
    QComboBox groups;
    fillGroupList(&groups, table.data(), trgGroupRole::Monitor);
    // The three names are identical, so the stored number is the one thing that tells these groups
    // apart. The extra parentheses keep the macro from splitting its arguments at the commas
    // inside the braces.
    QCOMPARE(texts(groups), (QStringList{"-to old SFP-", "-to old SFP-", "-to old SFP-"}));
    QCOMPARE(numbers(groups), (QList<int>{13, 14, 15}));

    QComboBox lines;
    fillSourceLineList(&lines, table.data(), 14);
    // The mask is 0 and both lines are still listed: outside the clock group it does not filter
    // this one.
    QCOMPARE(texts(lines), (QStringList{"-unknown- 0", "-unknown- 1"}));
}

void tst_trggroups::missingTableOrGroupGivesEmptyLists()
{
    QComboBox list;
    // A stale item is put back before each call with a null table, so an early return that skipped
    // the clearing would be noticed.
    list.addItem(QStringLiteral("stale"), 1);
    fillGroupList(&list, nullptr, trgGroupRole::Source);
    QCOMPARE(list.count(), 0);
    list.addItem(QStringLiteral("stale"), 1);
    fillDestGroupList(&list, nullptr, 0);
    QCOMPARE(list.count(), 0);
    list.addItem(QStringLiteral("stale"), 1);
    fillSourceLineList(&list, nullptr, 3);
    QCOMPARE(list.count(), 0);

    const GroupTable table = demoGroups();
    for (int group : {-1, 16}) {
        list.addItem(QStringLiteral("stale"), 1);
        fillLineList(&list, table.data(), group);
        QCOMPARE(list.count(), 0);
        fillSourceLineList(&list, table.data(), group);
        QCOMPARE(list.count(), 0);
    }
    QCOMPARE(trgLineCount(table.data(), 3), 17);
    QCOMPARE(trgLineCount(table.data(), -1), 0);
    QCOMPARE(trgLineCount(nullptr, 0), 0);
}

void tst_trggroups::emptyListHasNoNumber()
{
    QComboBox list;
    QCOMPARE(trgCurrentNumber(&list), -1);
    QCOMPARE(trgItemNumber(&list, 0), -1);
    const GroupTable table = demoGroups();
    fillDestGroupList(&list, table.data(), 3);
    // The first item added to an empty combo box becomes current, so the current number is 2, the
    // first destination of group 3. Row 1 holds 4 and row 2 does not exist yet.
    QCOMPARE(trgCurrentNumber(&list), 2);
    QCOMPARE(trgItemNumber(&list, 1), 4);
    QCOMPARE(trgItemNumber(&list, 2), -1);
    // Row 2 now exists but carries no data. The answer must stay -1, since a plain conversion
    // would give 0, which is a real group.
    list.addItem(QStringLiteral("no data"));
    QCOMPARE(trgItemNumber(&list, 2), -1);
}

void tst_trggroups::labelsAreTranslatedInThePanelsContext()
{
    ContextTranslator translator("QDialog");
    // A failing QCOMPARE returns before removeTranslator() is reached; the QTranslator destructor
    // then takes the translator out, so later code does not see it.
    QCoreApplication::installTranslator(&translator);
    const GroupTable table = demoGroups();
    QDialog panel;
    // The panel owns the combo box as its parent and deletes it. Being inside a QDialog is also
    // what makes the lookup use the "QDialog" context, so "%1 %2" becomes "%1#%2" and row 3 reads
    // "TTL#3".
    auto *inPanel = new QComboBox(&panel);
    fillLineList(inPanel, table.data(), 4);
    QCOMPARE(inPanel->itemText(3), QStringLiteral("TTL#3"));
    GroupTable withAlarms = table;
    withAlarms[7] = {TRG_GROUP_SOURCE, 1, 0};
    fillSourceLineList(inPanel, withAlarms.data(), 7);
    QCOMPARE(inPanel->itemText(0), QStringLiteral("Alarme 0"));

    QComboBox elsewhere; // its own window, another context
    fillLineList(&elsewhere, table.data(), 4);
    QCOMPARE(elsewhere.itemText(3), QStringLiteral("TTL 3"));
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(tst_trggroups)
#include "tst_trggroups.moc"
