#include "widgets/kx4700fp_mnemonics.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

#include <QHash>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// One control whose text carries a mnemonic: how to read and set that text.
struct carrier {
    std::function<QString()> text;
    std::function<void(const QString &)> setText;
};

// Positions in the plain text in the order they are tried: each word's first
// letter, then the other letters.
std::vector<int> candidates(const QString &plain)
{
    // A menu entry's shortcut follows a tab; its letters are not the entry's.
    const int end = plain.contains(QLatin1Char('\t')) ? int(plain.indexOf(QLatin1Char('\t'))) : int(plain.size());
    std::vector<int> order;
    for (int i = 0; i < end; ++i) {
        if (plain.at(i).isLetterOrNumber() && (i == 0 || !plain.at(i - 1).isLetterOrNumber()))
            order.push_back(i);
    }
    for (int i = 1; i < end; ++i) {
        if (plain.at(i).isLetterOrNumber() && plain.at(i - 1).isLetterOrNumber())
            order.push_back(i);
    }
    return order;
}

// Where the plain text's mark was, -1 when it had none.
int markPosition(const QString &text)
{
    int plainIndex = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            if (text.at(i + 1) == QLatin1Char('&')) {
                ++i;
                ++plainIndex;
                continue;
            }
            return plainIndex;
        }
        ++plainIndex;
    }
    return -1;
}

// The plain text with "&" before position `at` and every literal "&" doubled.
QString withMarkAt(const QString &plain, int at)
{
    QString text;
    for (int i = 0; i < plain.size(); ++i) {
        if (i == at)
            text += QLatin1Char('&');
        text += plain.at(i);
        if (plain.at(i) == QLatin1Char('&'))
            text += QLatin1Char('&');
    }
    return text;
}

void addButtonsAndLabels(QWidget *widget, std::vector<carrier> &carriers, QList<QStackedWidget *> &stacks)
{
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        // A control hidden on purpose (the frame's acquisition buttons on a motherboard) takes no letter.
        if (!childWidget || childWidget->isWindow() ||
            (childWidget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
             childWidget->testAttribute(Qt::WA_WState_Hidden)))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(childWidget); button && !button->text().isEmpty()) {
            carriers.push_back({[button] { return button->text(); }, [button](const QString &t) { button->setText(t); }});
        } else if (auto *label = qobject_cast<QLabel *>(childWidget); label && label->buddy()) {
            carriers.push_back({[label] { return label->text(); }, [label](const QString &t) { label->setText(t); }});
        } else if (auto *group = qobject_cast<QGroupBox *>(childWidget);
                   group && kx4700fp_mnemonics::marked(group->title()) != QChar()) {
            carriers.push_back({[group] { return group->title(); }, [group](const QString &t) { group->setTitle(t); }});
        }
        if (auto *stack = qobject_cast<QStackedWidget *>(childWidget)) {
            stacks << stack;
            continue;
        }
        // The parts of a compound field (a digit control's base button) are not the user's controls.
        if (qobject_cast<QAbstractSpinBox *>(childWidget) || qobject_cast<QComboBox *>(childWidget))
            continue;
        addButtonsAndLabels(childWidget, carriers, stacks);
    }
}

QSet<QChar> assignTo(const std::vector<carrier> &carriers, const QSet<QChar> &taken)
{
    QStringList texts;
    for (const carrier &c : carriers)
        texts << c.text();
    const QStringList assigned = kx4700fp_mnemonics::assign(texts, taken);
    QSet<QChar> used = taken;
    for (size_t i = 0; i < carriers.size(); ++i) {
        if (assigned.at(int(i)) != texts.at(int(i)))
            carriers[i].setText(assigned.at(int(i)));
        const QChar letter = kx4700fp_mnemonics::marked(assigned.at(int(i)));
        if (!letter.isNull())
            used.insert(letter);
    }
    return used;
}

// The controls around the pages are given their letters together with those
// of each stack's first page, so that they leave a page enough letters; then
// every page gets its own beside them.
void assignInArea(QWidget *area, const QSet<QChar> &taken)
{
    std::vector<carrier> carriers;
    QList<QStackedWidget *> stacks;
    addButtonsAndLabels(area, carriers, stacks);
    const size_t ownCount = carriers.size();
    for (QStackedWidget *stack : stacks) {
        QList<QStackedWidget *> inner;
        if (stack->count() > 0)
            addButtonsAndLabels(stack->widget(0), carriers, inner);
    }
    assignTo(carriers, taken);
    carriers.resize(ownCount);
    const QSet<QChar> used = assignTo(carriers, taken);
    for (QStackedWidget *stack : stacks) {
        for (int page = 0; page < stack->count(); ++page)
            assignInArea(stack->widget(page), used);
    }
}

} // namespace

QChar kx4700fp_mnemonics::marked(const QString &text)
{
    const int at = markPosition(text);
    return at < 0 ? QChar() : withoutMark(text).at(at).toUpper();
}

QString kx4700fp_mnemonics::withoutMark(const QString &text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

// A matching of texts to letters: each text first takes the best free letter
// it has; where none is free, one taken by another text is freed when that text
// can move to another letter (an augmenting path), so as many texts as
// possible get one, and each keeps the best letter it can.
QStringList kx4700fp_mnemonics::assign(const QStringList &texts, QSet<QChar> taken)
{
    const int count = int(texts.size());
    std::vector<QString> plain(count);
    std::vector<std::vector<QChar>> letters(count);
    for (int i = 0; i < count; ++i) {
        plain[i] = withoutMark(texts.at(i));
        std::vector<QChar> &order = letters[i];
        const QChar mark = marked(texts.at(i));
        if (!mark.isNull())
            order.push_back(mark);
        for (const int at : candidates(plain[i])) {
            const QChar letter = plain[i].at(at).toUpper();
            if (std::find(order.begin(), order.end(), letter) == order.end())
                order.push_back(letter);
        }
    }

    QHash<QChar, int> owner;
    std::vector<QChar> chosen(count);
    // The author's marks first, in order of priority.
    for (int i = 0; i < count; ++i) {
        const QChar mark = marked(texts.at(i));
        if (!mark.isNull() && !taken.contains(mark) && !owner.contains(mark)) {
            owner.insert(mark, i);
            chosen[i] = mark;
        }
    }
    std::function<bool(int, QSet<QChar> &)> place = [&](int item, QSet<QChar> &visited) {
        for (const QChar letter : letters[item]) {
            if (!taken.contains(letter) && !owner.contains(letter)) {
                owner.insert(letter, item);
                chosen[item] = letter;
                return true;
            }
        }
        // The texts of least priority are asked to move first.
        std::vector<QChar> owned;
        for (const QChar letter : letters[item]) {
            if (!taken.contains(letter) && !visited.contains(letter))
                owned.push_back(letter);
        }
        std::stable_sort(owned.begin(), owned.end(),
                         [&owner](QChar a, QChar b) { return owner.value(a) > owner.value(b); });
        for (const QChar letter : owned) {
            if (visited.contains(letter))
                continue;
            visited.insert(letter);
            const int other = owner.value(letter);
            if (place(other, visited)) {
                owner.insert(letter, item);
                chosen[item] = letter;
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < count; ++i) {
        if (!chosen[i].isNull())
            continue;
        QSet<QChar> visited;
        place(i, visited);
    }

    QStringList result;
    for (int i = 0; i < count; ++i) {
        int at = -1;
        if (!chosen[i].isNull()) {
            // The marked position when the mark was kept, else the first place of the letter by weight.
            const int marked = markPosition(texts.at(i));
            if (marked >= 0 && plain[i].at(marked).toUpper() == chosen[i])
                at = marked;
            for (const int position : candidates(plain[i])) {
                if (at < 0 && plain[i].at(position).toUpper() == chosen[i])
                    at = position;
            }
        }
        result << withMarkAt(plain[i], at);
    }
    return result;
}

void kx4700fp_mnemonics::assignInWindow(QWidget *window)
{
    assignInArea(window, {});
}

void kx4700fp_mnemonics::assignInMenu(QMenu *menu)
{
    QStringList texts;
    QList<QAction *> actions;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        actions << action;
        texts << action->text();
    }
    const QStringList assigned = assign(texts);
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setText(assigned.at(i));
}
