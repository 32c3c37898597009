/*
 * Turns a text, a file or the environment's choice into a parsed description; an unreadable file
 * is refused before any parsing, and everything else goes through fromText.
 */
#include "description/sim_descriptionSource.h"

#include "description/sim_builtin.h"

#include <QFile>

#include <cstdlib>

sim_loadedDescription sim_descriptionSource::fromText(const std::string &text, const std::string &sourceName)
{
    sim_loadedDescription loaded;
    sim_description::parse(text, sourceName, &loaded.description, &loaded.error);
    return loaded;
}

sim_loadedDescription sim_descriptionSource::fromFile(const std::string &path)
{
    QFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        sim_loadedDescription refused;
        refused.error = path + ": cannot be read: " + file.errorString().toStdString();
        return refused;
    }
    return fromText(file.readAll().toStdString(), path);
}

sim_loadedDescription sim_descriptionSource::fromEnvironment()
{
    // A variable set to an empty string counts as unset. A file it names but that cannot be read
    // is an error, with no fallback to the built-in text.
    const char *path = std::getenv("KX4700_SIM_CONFIG");
    if (path && *path)
        return fromFile(path);
    return fromText(sim_builtin::descriptionText(), "<built-in description>");
}
