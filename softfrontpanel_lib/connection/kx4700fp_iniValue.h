#ifndef KX4700FP_INIVALUE_H
#define KX4700FP_INIVALUE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// One value of an INI file as the toolkit's INI settings read and write it: blanks
// around items dropped unless quoted, items split at commas outside quotes, escapes
// decoded (an unknown one is dropped), numeric escapes wrapped to 16 bits. A value is
// only ever text here; no serialized type is decoded.
class kx4700fp_iniValue
{
public:
    // The text of the value bytes (a list's items joined by commas).
    static QString text(const char *bytes, int size);
    // The bytes the toolkit's writer would give the text: one line, quoted where needed.
    static QByteArray encoded(const QString &text);
    // Bytes typed into the file: UTF-8 when they are valid UTF-8 (what newer writers
    // produce), else Latin-1 (what the older ones read them as).
    static QString textOfBytes(const char *bytes, int size);

private:
    kx4700fp_iniValue(const char *bytes, int size) : bytes(bytes), size(size) {}
    QStringList items();
    void step();
    void escape();
    void number(int base);
    void skipBlanks();
    void takeRun();
    void endItem(bool trimmed);

    const char *bytes;
    int size;
    int at = 0;
    int runStart = -1;
    int keepFrom = 0; // trailing blanks before this point came from escapes or quotes
    bool inQuotes = false;
    bool quoted = false;
    bool stopped = false;
    QString current;
    QStringList list;
};

#endif
