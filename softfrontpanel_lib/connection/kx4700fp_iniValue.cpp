/*
 * Converts between the raw bytes of an INI value and the text they stand for. Values without
 * backslash, quote or comma take a shortcut; others go through a one-pass state machine, where
 * step() moves a shared position, gathers plain bytes into a run and leaves escapes to escape()
 * and number(). A run has to be flushed into the current item before anything else is appended, or
 * the text would come out of order. Writing escapes and quotes whatever the reader would otherwise
 * change.
 */
#include "connection/kx4700fp_iniValue.h"

#include <algorithm>

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool isLineBreak(char ch)
{
    return ch == '\n' || ch == '\r';
}

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The one-letter escapes, read and written alike.
struct letterEscape {
    char letter;
    char character;
};
constexpr letterEscape letterEscapes[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};
// Read only: the writer gives '"' and '\\' a backslash of their own and never writes the others.
constexpr letterEscape readOnlyEscapes[] = {{'"', '"'}, {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};

// Returning 0 for an unknown letter is unambiguous: neither table yields a NUL, and \0 is decoded
// by number().
char escapedCharacter(char letter)
{
    for (const letterEscape &escape : letterEscapes) {
        if (escape.letter == letter)
            return escape.character;
    }
    for (const letterEscape &escape : readOnlyEscapes) {
        if (escape.letter == letter)
            return escape.character;
    }
    return 0;
}

// The letter that stands for the character, 0 where none does.
char escapeLetter(ushort ch)
{
    // Compared at 16 bits: narrowed to char, U+010A would pass for a line feed.
    for (const letterEscape &escape : letterEscapes) {
        if (ushort(escape.character) == ch)
            return escape.letter;
    }
    return 0;
}

// What a reader of the toolkit gets for one item that begins with "@": a doubled
// "@" is a literal one, and "@String(...)" wraps a text. Other serialized forms stay
// text here; the file's keys are never decoded into types.
QString itemText(const QString &item)
{
    // The prefix has 8 characters and the closing parenthesis makes 9, so "@String(abc)", 12 long,
    // gives mid(8, 3), "abc".
    if (item.startsWith(QLatin1String("@String(")) && item.endsWith(QLatin1Char(')')))
        return item.mid(8, item.size() - 9);
    if (item.startsWith(QLatin1String("@@")))
        return item.mid(1);
    return item;
}

} // namespace

QString kx4700fp_iniValue::textOfBytes(const char *bytes, int size)
{
    if (std::all_of(bytes, bytes + size, [](char ch) { return uchar(ch) < 0x80; }))
        return QString::fromLatin1(bytes, size);
    const QString utf8 = QString::fromUtf8(bytes, size);
    // Invalid UTF-8 decodes to replacement characters, which encode differently: a lone 0xE9 comes
    // back as EF BF BD, so it is read as Latin-1 instead.
    if (utf8.toUtf8() == QByteArray::fromRawData(bytes, size))
        return utf8;
    return QString::fromLatin1(bytes, size);
}

QString kx4700fp_iniValue::text(const char *bytes, int size)
{
    // Most values are plain text, which needs none of the reader's states.
    const char *end = bytes + size;
    if (std::none_of(bytes, end, [](char ch) { return ch == '\\' || ch == '"' || ch == ','; })) {
        const char *begin = bytes;
        while (begin < end && isBlank(*begin))
            ++begin;
        while (end > begin && isBlank(end[-1]))
            --end;
        return itemText(textOfBytes(begin, int(end - begin)));
    }
    QStringList items = kx4700fp_iniValue(bytes, size).items();
    for (QString &item : items)
        item = itemText(item);
    return items.join(QLatin1Char(','));
}

QByteArray kx4700fp_iniValue::encoded(const QString &value)
{
    // Doubling keeps a literal "@" from being read as a serialized form: "@String(x)" is written
    // "@@String(x)", and itemText() strips just the first "@".
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false; // a digit right after \x.. or \0 would join its number
    for (const QChar qch : text) {
        const ushort ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // The flag stays set here because the new \x escape could swallow the next digit too:
        // "é12" becomes \xe9\x31\x32. Testing against 0x80 first matters, as the cast would turn
        // U+0141 into 'A'.
        if (escapeNextIfHexDigit && ch < 0x80 && hexValue(static_cast<char>(ch)) >= 0) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHexDigit = false;
        if (ch == 0) {
            result += "\\0";
            escapeNextIfHexDigit = true;
        } else if (const char letter = escapeLetter(ch)) {
            result += '\\';
            result += letter;
        } else if (ch == '"' || ch == '\\') {
            result += '\\';
            result += static_cast<char>(ch);
        } else if (ch <= 0x1F || ch >= 0x7F) {
            // Escaped rather than encoded: readers of every age agree on it.
            result += "\\x" + QByteArray::number(ch, 16);
            escapeNextIfHexDigit = true;
        } else {
            result += static_cast<char>(ch);
        }
    }
    // Bare outer blanks would be trimmed on reading. Tabs need no test, having become \t above.
    if (needsQuotes || (!result.isEmpty() && (result.startsWith(' ') || result.endsWith(' '))))
        result = '"' + result + '"';
    return result;
}

QStringList kx4700fp_iniValue::items()
{
    skipBlanks();
    while (at < size && !stopped)
        step();
    // A value that ends within an escape keeps the blanks before it.
    endItem(!stopped);
    return list;
}

void kx4700fp_iniValue::step()
{
    const char ch = bytes[at];
    if (ch == '\\') {
        takeRun();
        ++at;
        escape();
    } else if (ch == '"') {
        takeRun();
        ++at;
        quoted = true;
        inQuotes = !inQuotes;
        if (!inQuotes) {
            // Blanks after a closing quote must go here, because endItem() does not trim an item
            // that had quotes.
            skipBlanks();
            keepFrom = current.size();
        }
    } else if (ch == ',' && !inQuotes) {
        takeRun();
        endItem(true);
        current.clear();
        quoted = false;
        ++at;
        skipBlanks();
        keepFrom = 0;
    } else {
        if (runStart < 0)
            runStart = at;
        ++at;
    }
}

void kx4700fp_iniValue::escape()
{
    if (at >= size) {
        stopped = true;
        return;
    }
    const char letter = bytes[at++];
    if (const char character = escapedCharacter(letter)) {
        current += QLatin1Char(character);
    } else if (letter == 'x') {
        if (at >= size) {
            stopped = true;
            return;
        }
        if (hexValue(bytes[at]) >= 0)
            number(16);
    } else if (letter >= '0' && letter <= '7') {
        // The letter is itself the first octal digit, so it is put back for number() to count.
        --at;
        number(8);
    } else if (isLineBreak(letter)) {
        // A backslash before a line break joins the lines. CR LF counts as one break, while a
        // second identical byte stays as text.
        if (at < size && isLineBreak(bytes[at]) && bytes[at] != letter)
            ++at;
    }
    keepFrom = current.size();
}

void kx4700fp_iniValue::number(int base)
{
    unsigned value = 0;
    int digit;
    while (at < size && (digit = hexValue(bytes[at])) >= 0 && digit < base) {
        // The mask wraps long numbers and keeps the accumulator from overflowing: \x12345 gives
        // U+2345.
        value = (value * unsigned(base) + unsigned(digit)) & 0xFFFFu;
        ++at;
    }
    current += QChar(ushort(value));
    if (at >= size)
        stopped = true; // the item ends with the escape: its blanks stay
}

void kx4700fp_iniValue::skipBlanks()
{
    while (at < size && isBlank(bytes[at]))
        ++at;
}

void kx4700fp_iniValue::takeRun()
{
    if (runStart < 0)
        return;
    // Decoded in one piece so that multi-byte characters stay whole; the bytes that end a run are
    // ASCII and cannot fall inside one.
    current += textOfBytes(bytes + runStart, at - runStart);
    runStart = -1;
}

void kx4700fp_iniValue::endItem(bool trimmed)
{
    takeRun();
    // Trimming stops at keepFrom: when a\x20 is followed by a typed blank, keepFrom is 2, so the
    // decoded space stays and the typed one goes.
    if (trimmed && !quoted) {
        int end = current.size();
        while (end > keepFrom && (current.at(end - 1) == QLatin1Char(' ') || current.at(end - 1) == QLatin1Char('\t')))
            --end;
        current.truncate(end);
    }
    list.append(current);
}
