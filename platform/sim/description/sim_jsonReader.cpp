/*
 * Checks and converts single JSON values for the readers of a description. A method that cannot
 * accept a value records the reason and place through fail() and returns false, so a caller can
 * stop at once and leave the message to error(). Whole numbers share one path: status() falls back
 * on integer(), which hands strings to parseInteger(). The static text helpers keep keys and
 * values readable inside those messages.
 */
#include "description/sim_jsonReader.h"

#include "description/sim_statusTable.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

sim_jsonReader::sim_jsonReader(std::string sourceName) : m_source(std::move(sourceName)) {}

void sim_jsonReader::fail(const std::string &path, const std::string &reason)
{
    if (m_error.empty())
        m_error = m_source + ": " + path + ": " + reason;
}

// Strips the sign, then a 0x prefix, and converts what is left as a magnitude: "-0x10" gives -16,
// and "010" gives 10 because a leading zero does not mean octal. On failure *out is untouched and
// no refusal is recorded; that is up to the caller.
bool sim_jsonReader::parseInteger(const QString &text, long long *out)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    // Refuses an empty rest, as in "", "-" or "0x", and a second sign, as in "+-5" or "0x-5".
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        return false;
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    // Keeps the magnitude within long long, so that neither the cast nor the negation can
    // overflow.
    if (!ok || magnitude > static_cast<qulonglong>(INT64_MAX))
        return false;
    *out = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool sim_jsonReader::integer(const QJsonValue &value, const std::string &path, long long min, long long max,
                             long long *out)
{
    long long number = 0;
    if (value.isDouble()) {
        const double d = value.toDouble();
        // A double holds every whole number exactly up to 2^53, about 9.007e15, and the limit
        // stays just below that. Larger numbers can be written as strings, which parseInteger
        // reads without rounding.
        if (d != std::floor(d) || std::fabs(d) > 9.0e15) {
            fail(path, "not a whole number");
            return false;
        }
        number = static_cast<long long>(d);
    } else if (value.isString()) {
        if (!parseInteger(value.toString(), &number)) {
            fail(path, quotedText(value.toString()) + " is not a number");
            return false;
        }
    } else {
        fail(path, "expected a number");
        return false;
    }
    // Both ends of the range are allowed.
    if (number < min || number > max) {
        fail(path, std::to_string(number) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return false;
    }
    *out = number;
    return true;
}

bool sim_jsonReader::real(const QJsonValue &value, const std::string &path, double *out)
{
    if (value.isDouble()) {
        *out = value.toDouble();
        return true;
    }
    bool ok = false;
    const double d = value.isString() ? value.toString().trimmed().toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(d)) {
        fail(path, "expected a number of volts");
        return false;
    }
    *out = d;
    return true;
}

bool sim_jsonReader::boolean(const QJsonValue &value, const std::string &path, bool *out)
{
    if (!value.isBool()) {
        fail(path, "expected true or false");
        return false;
    }
    *out = value.toBool();
    return true;
}

bool sim_jsonReader::text(const QJsonValue &value, const std::string &path, std::string *out)
{
    if (!value.isString()) {
        fail(path, "expected a text");
        return false;
    }
    // The texts end up as C strings, which would silently end at the NUL.
    if (value.toString().contains(QChar(0))) {
        fail(path, "holds a NUL character");
        return false;
    }
    *out = value.toString().toStdString();
    return true;
}

std::string sim_jsonReader::quotedText(const QString &text)
{
    std::string quoted = "\"";
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", ch.unicode());
            quoted += escaped;
        } else {
            // Escaped so that a quote inside the text cannot be taken for its end.
            if (ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
                quoted += '\\';
            quoted += QString(ch).toStdString();
        }
    }
    return quoted + "\"";
}

std::string sim_jsonReader::keyText(const QString &key)
{
    // Compiled once, on the first call. A key such as a.b fails the pattern and is quoted, so it
    // cannot be mistaken for two levels of a path; an empty key is quoted too.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    return plainName.match(key).hasMatch() ? key.toStdString() : quotedText(key);
}

std::string sim_jsonReader::place(const std::string &path, const QString &key)
{
    const std::string name = keyText(key);
    return path.empty() ? name : path + "." + name;
}

bool sim_jsonReader::list(const QJsonValue &value, const std::string &path, int maxCount, const char *items,
                          QJsonArray *out)
{
    // Only an absent key counts as an empty list; an explicit null is refused as not being a list.
    if (value.isUndefined()) {
        *out = QJsonArray();
        return true;
    }
    if (!value.isArray()) {
        fail(path, std::string("expected a list of ") + items);
        return false;
    }
    *out = value.toArray();
    // Exactly maxCount items pass. *out already holds the list when a longer one is refused, so
    // look at the result before using it.
    if (out->size() > maxCount) {
        fail(path, std::to_string(out->size()) + " " + items + ", at most " + std::to_string(maxCount) + " allowed");
        return false;
    }
    return true;
}

bool sim_jsonReader::status(const QJsonValue &value, const std::string &path, int *out)
{
    // A string that is no known name falls through to integer(), so "0xBFFF0072" works as a text,
    // while a misspelt name is refused as not a number.
    if (value.isString()) {
        ViStatus named = 0;
        if (sim_statusTable::codeOf(value.toString().trimmed().toStdString(), &named)) {
            *out = named;
            return true;
        }
    }
    long long number = 0;
    // The range spans the signed and the unsigned way of writing one status: 0xBFFF0072 is
    // 3221160050 and ends up as -1073807246, the same as writing that negative number.
    if (!integer(value, path, INT32_MIN, UINT32_MAX, &number))
        return false;
    // Status words are also written as their unsigned 32-bit pattern (0xBFFF0072).
    *out = static_cast<int>(static_cast<uint32_t>(number));
    return true;
}

bool sim_jsonReader::onlyKnownKeys(const QJsonObject &object, const std::string &path,
                                   std::initializer_list<const char *> known)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key.isEmpty()) {
            // An empty key has no name to show, so the refusal points at the object that holds it.
            fail(path.empty() ? "(top level)" : path, "empty key");
            return false;
        }
        if (key.contains(QChar(0))) {
            fail(place(path, key), "key holds a NUL character");
            return false;
        }
        // Notes are skipped only after the empty and NUL checks, so those two rules bind them as
        // well.
        if (key.startsWith(QLatin1Char('_')) || key == QLatin1String("comment"))
            continue;
        bool listed = false;
        for (const char *name : known)
            listed = listed || key == QLatin1String(name);
        if (!listed) {
            fail(place(path, key), "unknown key");
            return false;
        }
    }
    return true;
}
