#ifndef SIM_SCPIREADER_H
#define SIM_SCPIREADER_H

#include "description/sim_jsonReader.h"
#include "instrument/sim_scpiTree.h"

#include <QJsonObject>

#include <map>
#include <string>
#include <vector>

// Reads the headers an instrument declares by their SCPI form into its command tree: settings and
// linked values among the "properties" (those with a "scpi" key), "commands" and "queries".
// Expressions are bound to names once every entry is read, so an entry may refer to one declared
// after it; an unknown name, a cycle or a channel count that cannot follow is refused.
class sim_scpiReader
{
public:
    sim_scpiReader(sim_jsonReader &in, sim_scpiTree *tree) : m_in(in), m_tree(tree) {}

    bool readProperty(const QJsonObject &object, const std::string &path);
    bool readCommand(const QJsonObject &object, const std::string &path);
    bool readQuery(const QJsonObject &object, const std::string &path);
    bool finish();
    // The standard error query in the tree as well, so that SYSTem:ERRor:NEXT? and "SYST:BEEP;ERR?"
    // reach it; an instrument that declared no tree keeps its exact error query alone.
    void addErrorQuery();

private:
    struct expression_t {
        size_t entry;
        std::string text;
        std::string path;
    };
    struct setting_t {
        size_t entry;
        std::string name;
        QJsonValue value;
        std::string path;
    };

    bool readHeader(const QJsonObject &object, const std::string &path, bool query, sim_scpiEntry *out);
    bool readChannels(const QJsonObject &object, const std::string &path, sim_scpiEntry *out);
    bool readName(const QJsonObject &object, const std::string &path);
    bool readType(const QJsonObject &object, const std::string &path, bool withDefault, sim_scpiParameter *out);
    bool readKind(const QJsonObject &object, const std::string &path, sim_scpiParameter *out);
    bool readNumberKeys(const QJsonObject &object, const std::string &path, sim_scpiParameter *out);
    bool readMnemonics(const QJsonObject &object, const std::string &path, sim_scpiParameter *out);
    bool readDefault(const QJsonValue &value, const std::string &path, sim_scpiParameter *out);
    bool readParameters(const QJsonObject &object, const std::string &path, sim_scpiEntry *out);
    bool readMeasurement(const QJsonObject &object, const std::string &path, sim_scpiEntry *out);
    bool add(sim_scpiEntry entry, const std::string &path);
    bool bind(const expression_t &expression);
    bool readSettings(const QJsonObject &object, const std::string &path);
    bool bindSetting(const setting_t &setting);
    bool refuseCycle(size_t entry, std::vector<int> *state, std::vector<size_t> *trail);

    sim_jsonReader &m_in;
    sim_scpiTree *m_tree;
    std::map<std::string, size_t> m_names; // name -> entry
    std::vector<expression_t> m_expressions;
    std::vector<setting_t> m_settings;
    std::vector<std::string> m_places; // by entry
    std::string m_pendingName;
};

#endif
