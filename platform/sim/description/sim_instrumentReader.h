#ifndef SIM_INSTRUMENTREADER_H
#define SIM_INSTRUMENTREADER_H

#include "description/sim_jsonReader.h"
#include "description/sim_resourceDesc.h"
#include "description/sim_scpiReader.h"

#include <QJsonObject>

#include <set>
#include <string>

// Reads the "instrument" section of a resource: dialogues, properties and the error queue of a
// message instrument, and (through sim_scpiReader) the headers it declares by their SCPI form.
// Every query and command must be one the instrument can tell from all others and from the
// common commands it answers itself; a clash is refused like any mistake.
class sim_instrumentReader
{
public:
    // resource: the resource's JSON object, read for its "instrument" key; path: the resource's place.
    static bool read(sim_jsonReader &in, const QJsonObject &resource, const std::string &path, sim_resourceDesc *out);

private:
    sim_instrumentReader(sim_jsonReader &in, sim_instrumentDesc *out) : m_in(in), m_scpi(in, &out->tree) {}

    bool readSection(const QJsonObject &section, const std::string &path, sim_instrumentDesc *out);
    bool readErrorQueue(const QJsonValue &value, const std::string &path, sim_instrumentDesc *out);
    bool readDialogue(const QJsonValue &value, const std::string &path, sim_dialogueDesc *out);
    bool readProperties(const QJsonArray &properties, const std::string &path, sim_instrumentDesc *out);
    bool readProperty(const QJsonObject &property, const std::string &path, sim_propertyDesc *out);
    bool readTreeList(const QJsonValue &value, const std::string &path, const char *items,
                      bool (sim_scpiReader::*readEntry)(const QJsonObject &, const std::string &));
    bool readType(const QJsonObject &object, const std::string &path, sim_propertyDesc *out);
    bool readRange(const QJsonObject &object, const std::string &path, sim_propertyDesc *out);
    bool readValues(const QJsonObject &object, const std::string &path, sim_propertyDesc *out);
    bool readDefault(const QJsonObject &object, const std::string &path, sim_propertyDesc *out);
    bool requiredText(const QJsonObject &object, const char *key, const std::string &path, std::string *out);
    // A query (ends with '?') or a command header (no '?'), not taken yet.
    bool claim(const std::string &text, bool query, const std::string &path);
    bool object(const QJsonValue &value, const std::string &path, QJsonObject *out);

    sim_jsonReader &m_in;
    sim_scpiReader m_scpi;
    std::set<std::string> m_claimed; // normalised queries and command headers in use
};

#endif
