/*
 * Fills a journal entry as a call begins and looks up the fault the module sets for that
 * operation. finish completes the entry with the status and moves it into sim_journal, so it
 * belongs at the end, once per call.
 */
#include "family/sim_call.h"

#include "family/sim_journal.h"
#include "family/sim_module.h"

sim_call::sim_call(std::shared_ptr<sim_module> module, const char *operation, std::vector<long long> args)
    : m_module(std::move(module))
{
    m_entry.operation = operation;
    m_entry.args = std::move(args);
    if (m_module) {
        m_entry.resource = m_module->descriptor();
        m_fault = m_module->fault(operation);
    }
}

sim_call::sim_call(std::shared_ptr<sim_module> module, std::string resource, const char *operation,
                   std::vector<long long> args)
    : m_module(std::move(module))
{
    m_entry.resource = m_module ? m_module->descriptor() : std::move(resource);
    m_entry.operation = operation;
    m_entry.args = std::move(args);
    if (m_module)
        m_fault = m_module->fault(operation);
}

ViStatus sim_call::finish(ViStatus status)
{
    // With neither a module nor a given name the resource is empty, and the call goes unrecorded.
    if (!m_entry.resource.empty()) {
        m_entry.status = status;
        sim_journal::instance().append(std::move(m_entry));
    }
    return status;
}
