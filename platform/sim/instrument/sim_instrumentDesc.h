#ifndef SIM_INSTRUMENTDESC_H
#define SIM_INSTRUMENTDESC_H

#include "instrument/sim_errorQueue.h"
#include "instrument/sim_scpiTree.h"

#include <optional>
#include <string>
#include <vector>

// A described query and the answer it always gets.
struct sim_dialogueDesc {
    std::string query;
    std::string answer;
};

// A setting of a described instrument: a command sets it, a query reads it, *RST restores the default.
struct sim_propertyDesc {
    enum type_t { integerType, realType, textType };

    std::string query;
    std::string command;
    type_t type = realType;
    std::optional<double> minimum; // numbers only
    std::optional<double> maximum;
    std::vector<std::string> values; // texts: the accepted values; empty accepts any
    std::string defaultValue;        // as the query answers it

    // Checks a parameter as the setting command received it. noError, and the value as the query
    // will answer it; otherwise the error the instrument reports.
    sim_errorQueue::code_t accept(const std::string &parameter, std::string *value) const;

private:
    sim_errorQueue::code_t acceptNumber(const std::string &parameter, std::string *value) const;
    sim_errorQueue::code_t acceptText(const std::string &parameter, std::string *value) const;
};

// The message instrument behind a resource: what it answers beyond the common commands.
struct sim_instrumentDesc {
    std::vector<sim_dialogueDesc> dialogues;
    std::vector<sim_propertyDesc> properties;
    // Headers declared by their SCPI form: settings, linked values, commands and queries. The
    // exact forms above are looked up first.
    sim_scpiTree tree;
    std::string errorQuery = "SYST:ERR?";
    int errorQueueCapacity = 10;
};

#endif
