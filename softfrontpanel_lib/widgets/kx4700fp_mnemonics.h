#ifndef KX4700FP_MNEMONICS_H
#define KX4700FP_MNEMONICS_H

#include <QSet>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// Gives the controls of a window that show at once (its buttons, and the
// labels that name a field) mnemonics no two of them share, the way desktop
// accelerator managers weigh letters: the letter a text already marks first,
// then the first letter of one of its words, then any other letter of its
// words, in reading order. Where no letter is left a control goes without one.
//
// The pages of a tab or stack show one at a time: each page is given letters
// of its own beside those of the controls around it, which keep theirs on
// every page.
class kx4700fp_mnemonics
{
public:
    // The texts in order of priority, each with its mnemonic placed (or none);
    // letters in `taken` are given to none of them. A literal "&&" stays.
    static QStringList assign(const QStringList &texts, QSet<QChar> taken = {});
    static void assignInWindow(QWidget *window);
    static void assignInMenu(QMenu *menu);

    // The letter a text marks, upper-cased, or a null character.
    static QChar marked(const QString &text);
    static QString withoutMark(const QString &text);
};

#endif
