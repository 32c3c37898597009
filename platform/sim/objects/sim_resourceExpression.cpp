/*
 * Turns a search expression into an anchored regular expression plus an optional attribute
 * condition, both built once in the constructor. The condition is split off at the first unescaped
 * brace, and the rest is translated character by character. Any step that fails returns early and
 * leaves the expression invalid, and an invalid one matches nothing.
 */
#include "objects/sim_resourceExpression.h"

namespace {

// Where the attribute condition opens: the first brace not escaped by a backslash.
int conditionStart(const QString &expression)
{
    for (int i = 0; i < expression.size(); ++i) {
        // Steps over the escaped character too, so \{ stays part of the pattern.
        if (expression[i] == QLatin1Char('\\'))
            ++i;
        else if (expression[i] == QLatin1Char('{'))
            return i;
    }
    return -1;
}

} // namespace

sim_resourceExpression::sim_resourceExpression(const char *expression)
{
    if (!expression || !*expression)
        return;
    QString text = QString::fromLatin1(expression);
    const int brace = conditionStart(text);
    if (brace >= 0) {
        const QString condition = text.mid(brace).trimmed();
        if (!condition.endsWith(QLatin1Char('}')) ||
            !m_condition.parse(condition.mid(1, condition.size() - 2).toStdString()))
            return;
        m_hasCondition = true;
        text = text.left(brace).trimmed();
    }
    QString pattern;
    if (text.isEmpty() || !translate(text, &pattern))
        return;
    // The group keeps both anchors around every alternative: A|B becomes ^(?:A|B)$, where ^A|B$
    // would also match longer text.
    m_regex = QRegularExpression(QStringLiteral("^(?:%1)$").arg(pattern), QRegularExpression::CaseInsensitiveOption);
    // Unbalanced parentheses pass through translate and are caught here.
    m_valid = m_regex.isValid();
}

bool sim_resourceExpression::matches(const std::string &descriptor,
                                     const sim_attributeCondition::reader_t &attributes) const
{
    // The attributes are read only once the descriptor has matched.
    return m_valid && m_regex.match(QString::fromStdString(descriptor)).hasMatch() &&
           (!m_hasCondition || m_condition.holds(attributes));
}

bool sim_resourceExpression::translate(const QString &expression, QString *pattern) const
{
    // True when a repeat may follow. ?* becomes .* but a leading * or a second one in a row is
    // refused, so no lazy or possessive repeat can arise.
    bool afterAtom = false;
    for (int i = 0; i < expression.size(); ++i) {
        const QChar c = expression[i];
        if (c == QLatin1Char('?')) {
            *pattern += QLatin1Char('.');
            afterAtom = true;
        } else if (c == QLatin1Char('*') || c == QLatin1Char('+')) {
            if (!afterAtom)
                return false;
            *pattern += c;
            afterAtom = false;
        } else if (c == QLatin1Char('\\')) {
            if (++i >= expression.size())
                return false;
            *pattern += QRegularExpression::escape(QString(expression[i]));
            afterAtom = true;
        } else if (c == QLatin1Char('[')) {
            // The search starts one character late, so a bracket right after the opening one is a
            // member: []A] holds ] and A.
            const int end = expression.indexOf(QLatin1Char(']'), i + 2);
            if (end < 0)
                return false;
            QString set = expression.mid(i + 1, end - i - 1);
            const bool negated = set.startsWith(QLatin1Char('^'));
            if (negated)
                set = set.mid(1);
            // Backslashes go first; otherwise those added for [ and ^ below would be doubled.
            set.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            set.replace(QLatin1Char('['), QLatin1String("\\["));
            set.replace(QLatin1Char('^'), QLatin1String("\\^"));
            *pattern += QLatin1Char('[') + QString(negated ? QStringLiteral("^") : QString()) + set + QLatin1Char(']');
            i = end;
            afterAtom = true;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('|')) {
            *pattern += c;
            afterAtom = false;
        } else if (c == QLatin1Char(')')) {
            *pattern += c;
            afterAtom = true;
        } else {
            *pattern += QRegularExpression::escape(QString(c));
            afterAtom = true;
        }
    }
    return true;
}
