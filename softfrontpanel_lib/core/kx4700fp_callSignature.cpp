/*
 * Splits a signature text into operation and arguments, and keeps the result per thread so that
 * repeated calls skip the parsing.
 */
#include "core/kx4700fp_callSignature.h"

#include <QList>

#include <unordered_map>

const kx4700fp_callSignature &kx4700fp_callSignature::of(const char *signature)
{
    // Keyed by address, not by content, so the text behind a pointer must never change; being per
    // thread, the map needs no lock.
    thread_local std::unordered_map<const char *, kx4700fp_callSignature> known;
    auto found = known.find(signature);
    if (found == known.end())
        found = known.emplace(signature, parse(signature)).first;
    return found->second;
}

// "operation(name, name:x, >name:x, >name:256)"
kx4700fp_callSignature kx4700fp_callSignature::parse(const char *signature)
{
    kx4700fp_callSignature result;
    const QByteArray text = signature ? QByteArray(signature) : QByteArrayLiteral("?");
    const int open = text.indexOf('(');
    result.operation = text.left(open);
    if (open < 0)
        return result;
    const int close = text.indexOf(')', open);
    // Without a closing parenthesis the length is -1, which makes mid() take the rest of the text.
    for (QByteArray item : text.mid(open + 1, close < 0 ? -1 : close - open - 1).split(',')) {
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        argument format;
        if (item.startsWith('>')) {
            format.out = true;
            item.remove(0, 1);
        }
        const int colon = item.indexOf(':');
        if (colon >= 0) {
            const QByteArray hint = item.mid(colon + 1);
            format.hex = hint == "x";
            format.attribute = hint == "attr";
            // toInt() gives 0 for "x" and "attr", so only a number such as "256" sets a size.
            format.textSize = hint.toInt();
            item.truncate(colon);
        }
        format.name = item;
        result.arguments.push_back(format);
    }
    return result;
}
