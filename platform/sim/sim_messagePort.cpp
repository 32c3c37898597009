#include "sim_messagePort.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string trimmedUpper(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    std::string command = text.substr(first, last - first + 1);
    std::transform(command.begin(), command.end(), command.begin(), [](unsigned char c) { return std::toupper(c); });
    return command;
}

} // namespace

ViStatus sim_messagePort::write(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *written)
{
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    m_input.append(reinterpret_cast<const char *>(buffer), count);
    size_t newline;
    while ((newline = m_input.find('\n')) != std::string::npos) {
        execute(m_input.substr(0, newline));
        m_input.erase(0, newline + 1);
    }
    if (endOfMessage && !m_input.empty()) {
        execute(m_input);
        m_input.clear();
    }
    if (written)
        *written = count;
    return VI_SUCCESS;
}

// Commands of one message are separated by semicolons.
void sim_messagePort::execute(const std::string &message)
{
    size_t start = 0;
    for (;;) {
        const size_t end = message.find(';', start);
        const std::string command = trimmedUpper(message.substr(start, end == std::string::npos ? end : end - start));
        if (command == "*IDN?" && !m_identity.empty())
            m_answers.push_back(m_identity + "\n");
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

ViStatus sim_messagePort::read(ViByte *buffer, ViUInt32 count, int termChar, ViUInt32 *got)
{
    if (got)
        *got = 0;
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    if (m_answers.empty())
        return VI_ERROR_TMO;
    std::string &answer = m_answers.front();
    size_t length = std::min<size_t>(count, answer.size());
    bool atTermChar = false;
    if (termChar >= 0) {
        const size_t at = answer.find(static_cast<char>(termChar));
        if (at != std::string::npos && at < length) {
            length = at + 1;
            atTermChar = true;
        }
    }
    std::memcpy(buffer, answer.data(), length);
    answer.erase(0, length);
    if (got)
        *got = static_cast<ViUInt32>(length);
    const bool end = answer.empty();
    if (end)
        m_answers.pop_front();
    if (atTermChar)
        return VI_SUCCESS_TERM_CHAR;
    return end ? VI_SUCCESS : VI_SUCCESS_MAX_CNT;
}

void sim_messagePort::clear()
{
    m_input.clear();
    m_answers.clear();
}

ViUInt8 sim_messagePort::statusByte() const
{
    constexpr ViUInt8 messageAvailable = 0x10;
    return answerPending() ? messageAvailable : 0;
}
