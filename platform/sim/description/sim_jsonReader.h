#ifndef SIM_JSONREADER_H
#define SIM_JSONREADER_H

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <string>

// Reads typed values out of a description's JSON, remembering the first
// refusal as "<source>: <path>: <reason>".  Numbers may be JSON numbers or
// strings in decimal or 0x-hexadecimal with an optional sign.
class sim_jsonReader
{
public:
    explicit sim_jsonReader(std::string sourceName);

    bool failed() const { return !m_error.empty(); }
    const std::string &error() const { return m_error; }
    // Records a refusal; the first one is the one reported.
    void fail(const std::string &path, const std::string &reason);

    bool integer(const QJsonValue &value, const std::string &path, long long min, long long max, long long *out);
    bool real(const QJsonValue &value, const std::string &path, double *out);
    bool boolean(const QJsonValue &value, const std::string &path, bool *out);
    bool text(const QJsonValue &value, const std::string &path, std::string *out);
    // An optional list of at most maxCount items; absent gives an empty list.
    bool list(const QJsonValue &value, const std::string &path, int maxCount, const char *items, QJsonArray *out);
    // A status: a number, or the name of a known status such as "VI_ERROR_RSRC_BUSY".
    bool status(const QJsonValue &value, const std::string &path, int *out);
    // Refuses keys outside the known list, empty keys and keys holding a NUL;
    // keys starting with '_' and "comment" are notes.
    bool onlyKnownKeys(const QJsonObject &object, const std::string &path, std::initializer_list<const char *> known);

    static bool parseInteger(const QString &text, long long *out);
    // A text as a refusal quotes it: in double quotes, control characters as \uXXXX.
    static std::string quotedText(const QString &text);
    // A key as a place names it: plain names as they are, any other key quoted.
    static std::string keyText(const QString &key);
    // path.key, or the key alone at the top level.
    static std::string place(const std::string &path, const QString &key);

private:
    std::string m_source;
    std::string m_error;
};

#endif
