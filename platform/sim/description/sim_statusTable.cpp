/*
 * Translates status codes to readable sentences and constant names back to status codes. One
 * constant table holds code, name and sentence side by side, so a status is added in a single
 * place and both lookups see it. textOf searches by code and codeOf by name; each scans from the
 * top and stops at the first match. The table needs no setup call and is not changed while the
 * program runs, so the two lookups depend on neither each other nor any order of calls.
 */
#include "description/sim_statusTable.h"

#include "kx4750.h"

#include <strings.h>

namespace {

// One row of the table. Rows are filled by position, and name and text have the same type, so the
// order of the fields must stay the order in which KX_STATUS writes its values. If the two strings
// were exchanged in one place only, the code would still compile, but textOf would return constant
// names and codeOf would compare its argument with sentences.
struct statusEntry {
    // The key textOf searches by, compared as a whole value. Errors are negative, VI_SUCCESS is
    // zero, and the other completion codes and warnings are positive, so VI_SUCCESS_TERM_CHAR has
    // its own row and is not treated as plain success.
    ViStatus code;
    // The constant's full spelling, prefix included, as codeOf expects it. "VI_ERROR_TMO" finds
    // its row, while "ERROR_TMO" or "TMO" finds none, because the whole string has to agree and
    // only the case of the letters is ignored.
    const char *name;
    // A complete sentence, because kx4700_error_message shows it as it stands and, for
    // KX4700_ERROR_CONFIGURATION, puts a space and the reason for the refusal after it. That
    // function writes into a buffer of KX4700_STATUS_TEXT_LEN characters with snprintf, so a text
    // too long for it is cut off at the end and does not run past the buffer.
    const char *text;
};

// Writes one row from a constant and its sentence. The # operator takes the argument as it is
// spelled, before macro expansion, so KX_STATUS(VI_ERROR_TMO, "Timeout...") gives the number, the
// string "VI_ERROR_TMO" and the sentence, and the name cannot drift from the code. Call it
// directly with the constant: passed through another macro, the constant would be expanded first
// and the name would become the text of its expansion. It is undefined after the table so that the
// name does not spread further.
#define KX_STATUS(code, text)                                                                                          \
    {                                                                                                                  \
        code, #code, text                                                                                              \
    }

// The order of rows matters only if two constants have the same value: textOf then answers with
// the sentence of the upper row, while codeOf still finds both names. The array has no end marker,
// since the loops take its length from its type, so rows can be added or removed without changing
// a count. A sentence split over several lines is one argument made of adjacent literals; a comma
// placed between the pieces would hand the macro a third argument and stop the build. Commas
// inside the quotes do no harm.
const statusEntry statusEntries[] = {
    KX_STATUS(VI_SUCCESS, "Operation completed successfully."),
    KX_STATUS(VI_SUCCESS_EVENT_EN, "Specified event is already enabled for at least one of the specified mechanisms."),
    KX_STATUS(VI_SUCCESS_EVENT_DIS, "Specified event is already disabled for at least one of the specified mechanisms."),
    KX_STATUS(VI_SUCCESS_QUEUE_EMPTY, "Operation completed successfully, but the queue was already empty."),
    KX_STATUS(VI_SUCCESS_TERM_CHAR, "The specified termination character was read."),
    KX_STATUS(VI_SUCCESS_MAX_CNT, "The number of bytes read is equal to the input count."),
    KX_STATUS(VI_WARN_NULL_OBJECT, "The specified object reference is uninitialized."),
    KX_STATUS(VI_WARN_NSUP_ID_QUERY, "Identification query not supported."),
    KX_STATUS(VI_WARN_NSUP_RESET, "Reset not supported."),
    KX_STATUS(VI_WARN_UNKNOWN_STATUS, "The status code passed to the operation could not be interpreted."),
    KX_STATUS(VI_ERROR_SYSTEM_ERROR, "Unknown system error (miscellaneous error)."),
    KX_STATUS(VI_ERROR_INV_OBJECT, "The given session or object reference is invalid."),
    KX_STATUS(VI_ERROR_RSRC_LOCKED, "Specified type of lock cannot be obtained, or specified operation cannot be "
                                    "performed, because the resource is locked."),
    KX_STATUS(VI_ERROR_INV_EXPR, "Invalid expression specified for search."),
    KX_STATUS(VI_ERROR_RSRC_NFOUND, "Insufficient location information or the requested device or resource is not "
                                    "present in the system."),
    KX_STATUS(VI_ERROR_INV_RSRC_NAME, "Invalid resource reference specified. Parsing error."),
    KX_STATUS(VI_ERROR_TMO, "Timeout expired before operation completed."),
    KX_STATUS(VI_ERROR_ATTR_READONLY, "The specified attribute is read-only."),
    KX_STATUS(VI_ERROR_NSUP_ATTR, "The specified attribute is not defined or supported by the referenced session, "
                                  "event, or find list."),
    KX_STATUS(VI_ERROR_NSUP_ATTR_STATE, "The specified state of the attribute is not valid, or is not supported as "
                                        "defined by the session, event, or find list."),
    KX_STATUS(VI_ERROR_INV_EVENT, "Specified event type is not supported by the resource."),
    KX_STATUS(VI_ERROR_INV_MECH, "Invalid mechanism specified."),
    KX_STATUS(VI_ERROR_HNDLR_NINSTALLED, "A handler is not currently installed for the specified event."),
    KX_STATUS(VI_ERROR_INV_SPACE, "Invalid address space specified."),
    KX_STATUS(VI_ERROR_INV_OFFSET, "Invalid offset specified."),
    KX_STATUS(VI_ERROR_INV_SIZE, "Invalid size of window specified."),
    KX_STATUS(VI_ERROR_NSUP_ALIGN_OFFSET, "The specified offset is not properly aligned for the access width of the "
                                          "operation."),
    KX_STATUS(VI_ERROR_WINDOW_MAPPED, "The specified session currently contains a mapped window."),
    KX_STATUS(VI_ERROR_WINDOW_NMAPPED, "The specified session is currently unmapped."),
    KX_STATUS(VI_ERROR_NSUP_OPER, "The given session or object reference does not support this operation."),
    KX_STATUS(VI_ERROR_RSRC_BUSY, "The resource is valid, but VISA cannot currently access it."),
    KX_STATUS(VI_ERROR_INV_PARAMETER, "The value of some parameter (which parameter is not known) is invalid."),
    KX_STATUS(VI_ERROR_USER_BUF, "A specified user buffer is not valid or cannot be accessed for the required size."),
    // The VISA layer's locks, events, asynchronous and interface operations.
    KX_STATUS(VI_SUCCESS_QUEUE_NEMPTY, "Wait terminated successfully on receipt of an event notification. There is "
                                       "still at least one more event occurrence available for this session."),
    KX_STATUS(VI_SUCCESS_NESTED_SHARED, "Operation completed successfully, and this session has nested shared locks."),
    KX_STATUS(VI_SUCCESS_NESTED_EXCLUSIVE,
              "Operation completed successfully, and this session has nested exclusive locks."),
    KX_STATUS(VI_SUCCESS_SYNC, "Asynchronous operation request was performed synchronously."),
    KX_STATUS(VI_WARN_QUEUE_OVERFLOW, "The event queue overflowed; occurrences were lost."),
    KX_STATUS(VI_ERROR_INV_ACC_MODE, "Invalid access mode."),
    KX_STATUS(VI_ERROR_INV_DEGREE, "Specified degree is invalid."),
    KX_STATUS(VI_ERROR_INV_JOB_ID, "Specified job identifier is invalid."),
    KX_STATUS(VI_ERROR_INV_LOCK_TYPE, "The specified type of lock is not supported by this resource."),
    KX_STATUS(VI_ERROR_INV_ACCESS_KEY, "The access key to the resource associated with this session is invalid."),
    KX_STATUS(VI_ERROR_INV_HNDLR_REF, "The given handler reference is invalid."),
    KX_STATUS(VI_ERROR_QUEUE_OVERFLOW, "The event queue for the specified type has overflowed (usually due to "
                                       "previous events not having been closed)."),
    KX_STATUS(VI_ERROR_NENABLED, "The session must be enabled for events of the specified type in order to receive "
                                 "them."),
    KX_STATUS(VI_ERROR_ABORT, "The operation was aborted: the session was cleared, closed or terminated."),
    KX_STATUS(VI_ERROR_INV_WIDTH, "Invalid source or destination width specified."),
    KX_STATUS(VI_ERROR_INV_PROT, "The protocol specified is invalid."),
    KX_STATUS(VI_ERROR_INV_LENGTH, "Invalid length specified."),
    KX_STATUS(VI_ERROR_INV_MODE, "The value specified by the mode parameter is invalid."),
    KX_STATUS(VI_ERROR_SESN_NLOCKED, "The current session did not have any lock on the resource."),
    KX_STATUS(VI_ERROR_MEM_NSHARED, "The device does not export any memory."),
    KX_STATUS(VI_ERROR_FILE_ACCESS, "An error occurred while trying to open the specified file."),
    KX_STATUS(VI_ERROR_FILE_IO, "An error occurred while performing I/O on the specified file."),
    KX_STATUS(VI_ERROR_PARAMETER1, "Parameter 1 out of range."),
    KX_STATUS(VI_ERROR_PARAMETER2, "Parameter 2 out of range."),
    KX_STATUS(VI_ERROR_PARAMETER3, "Parameter 3 out of range."),
    KX_STATUS(VI_ERROR_PARAMETER4, "Parameter 4 out of range."),
    KX_STATUS(VI_ERROR_PARAMETER5, "Parameter 5 out of range."),
    KX_STATUS(VI_ERROR_FAIL_ID_QUERY, "Instrument identification query failed."),
    KX_STATUS(VI_ERROR_INV_RESPONSE, "Error interpreting instrument response."),
    // The rest of VISA's codes: the library answers few of them, but a client may ask for any text.
    KX_STATUS(VI_SUCCESS_DEV_NPRESENT, "Session opened successfully, but the device at the specified address is not "
                                       "responding."),
    KX_STATUS(VI_SUCCESS_TRIG_MAPPED, "The path from trigSrc to trigDest is already mapped."),
    KX_STATUS(VI_SUCCESS_NCHAIN, "Event handled successfully. Do not invoke any other handlers on this session for "
                                 "this event."),
    KX_STATUS(VI_WARN_NSUP_ATTR_STATE, "Although the specified state of the attribute is valid, it is not supported "
                                       "by this implementation."),
    KX_STATUS(VI_WARN_CONFIG_NLOADED, "The specified configuration either does not exist or could not be loaded; "
                                      "using VISA-specified defaults."),
    KX_STATUS(VI_WARN_EXT_FUNC_NIMPL, "The operation succeeded, but a lower level driver did not implement the "
                                      "extended functionality."),
    KX_STATUS(VI_WARN_NSUP_BUF, "The specified buffer is not supported."),
    KX_STATUS(VI_ERROR_CLOSING_FAILED, "Unable to deallocate the previously allocated data structures corresponding "
                                       "to this session or object reference."),
    KX_STATUS(VI_ERROR_INV_CONTEXT, "Specified event context is invalid."),
    KX_STATUS(VI_ERROR_BERR, "Bus error occurred during transfer."),
    KX_STATUS(VI_ERROR_INV_SETUP, "Unable to start operation because setup is invalid (due to attributes being set "
                                  "to an inconsistent state)."),
    KX_STATUS(VI_ERROR_ALLOC, "Insufficient system resources to perform necessary memory allocation."),
    KX_STATUS(VI_ERROR_IO, "Could not perform operation because of I/O error."),
    KX_STATUS(VI_ERROR_NSUP_OFFSET, "Specified offset is not accessible from this hardware."),
    KX_STATUS(VI_ERROR_NLISTENERS, "No listeners condition is detected (both NRFD and NDAC are deasserted)."),
    KX_STATUS(VI_ERROR_NSUP_WIDTH, "Specified width is not supported by this hardware."),
    KX_STATUS(VI_ERROR_NIMPL_OPER, "The given operation is not implemented."),
    KX_STATUS(VI_ERROR_LIBRARY_NFOUND, "A code library required by VISA could not be located or loaded."),
    KX_STATUS(VI_ERROR_CONN_LOST, "The connection for the given session has been lost."),
    KX_STATUS(VI_ERROR_RAW_WR_PROT_VIOL, "Violation of raw write protocol occurred during transfer."),
    KX_STATUS(VI_ERROR_RAW_RD_PROT_VIOL, "Violation of raw read protocol occurred during transfer."),
    KX_STATUS(VI_ERROR_OUTP_PROT_VIOL, "Device reported an output protocol error during transfer."),
    KX_STATUS(VI_ERROR_INP_PROT_VIOL, "Device reported an input protocol error during transfer."),
    KX_STATUS(VI_ERROR_IN_PROGRESS, "Unable to queue the asynchronous operation because there is already an "
                                    "operation in progress."),
    KX_STATUS(VI_ERROR_QUEUE_ERROR, "Unable to queue the asynchronous operation (usually due to the I/O completion "
                                    "event not being enabled or insufficient space in the session's queue)."),
    KX_STATUS(VI_ERROR_INV_MASK, "Invalid buffer mask specified."),
    KX_STATUS(VI_ERROR_INV_FMT, "A format specifier in the format string is invalid."),
    KX_STATUS(VI_ERROR_NSUP_FMT, "A format specifier in the format string is not supported."),
    KX_STATUS(VI_ERROR_LINE_IN_USE, "The specified trigger line is currently in use."),
    KX_STATUS(VI_ERROR_NSUP_MODE, "The specified mode is not supported by this VISA implementation."),
    KX_STATUS(VI_ERROR_SRQ_NOCCURRED, "Service request has not been received for the session."),
    KX_STATUS(VI_ERROR_NSUP_VAR_WIDTH, "Cannot support source and destination widths that are different."),
    KX_STATUS(VI_ERROR_RESP_PENDING, "A previous response is still pending, causing a multiple query error."),
    KX_STATUS(VI_ERROR_NCIC, "The interface associated with this session is not currently the controller in charge."),
    KX_STATUS(VI_ERROR_NSYS_CNTLR, "The interface associated with this session is not the system controller."),
    KX_STATUS(VI_ERROR_INTR_PENDING, "An interrupt is still pending from a previous call."),
    KX_STATUS(VI_ERROR_ASRL_PARITY, "A parity error occurred during transfer."),
    KX_STATUS(VI_ERROR_ASRL_FRAMING, "A framing error occurred during transfer."),
    KX_STATUS(VI_ERROR_ASRL_OVERRUN, "An overrun error occurred during transfer. A character was not read from the "
                                     "hardware before the next character arrived."),
    KX_STATUS(VI_ERROR_TRIG_NMAPPED, "The path from trigSrc to trigDest is not currently mapped."),
    KX_STATUS(VI_ERROR_NSUP_INTR, "The interface cannot generate an interrupt on the requested level or with the "
                                  "requested statusID value."),
    KX_STATUS(VI_ERROR_INV_LINE, "The value specified by the line parameter is invalid."),
    KX_STATUS(VI_ERROR_NSUP_LINE, "One of the specified lines (trigSrc or trigDest) is not supported by this VISA "
                                  "implementation, or the combination of lines is not a valid mapping."),
    KX_STATUS(VI_ERROR_NSUP_MECH, "The specified mechanism is not supported for the given event type."),
    KX_STATUS(VI_ERROR_INTF_NUM_NCONFIG, "The interface type is valid but the specified interface number is not "
                                         "configured."),
    KX_STATUS(VI_ERROR_MACHINE_NAVAIL, "The remote machine does not exist or is not accepting any connections."),
    KX_STATUS(VI_ERROR_NPERMISSION, "Access to the resource or remote machine is denied. This is due to lack of "
                                    "sufficient privileges for the current user or machine."),
    KX_STATUS(KX4700_ERROR_SLOT_EMPTY, "No function card in the addressed slot."),
    KX_STATUS(KX4700_ERROR_INVALID_SLOT, "Slot number outside the slots of this motherboard."),
    KX_STATUS(KX4700_ERROR_INVALID_VALUE, "Value not accepted by the motherboard."),
    KX_STATUS(KX4700_ERROR_INVALID_GROUP, "Trigger group not present on this motherboard."),
    KX_STATUS(KX4700_ERROR_INVALID_LINE, "Trigger line not present in this group."),
    KX_STATUS(KX4700_ERROR_ROUTE_NOT_ALLOWED, "This source line cannot be routed to this destination."),
    KX_STATUS(KX4700_ERROR_NOT_CONTROLLABLE, "The lines of this trigger group cannot be driven by software."),
    KX_STATUS(KX4700_ERROR_NOT_MONITORABLE, "The lines of this trigger group cannot be monitored."),
    KX_STATUS(KX4700_ERROR_NOT_SUPPORTED, "Operation or access mode not supported by this motherboard."),
    KX_STATUS(KX4700_ERROR_NOT_FAMILY_MODULE, "The resource is not a motherboard of the 4700 family."),
    KX_STATUS(KX4700_ERROR_CONFIGURATION, "The installation description was refused."),
    KX_STATUS(KX4700_ERROR_INVALID_MODE, "Access mode variant not accepted (only 0 and 1 exist)."),
    KX_STATUS(KX4700_WARN_FIFO_SHORT, "FIFO held fewer elements than requested; the rest was filled with zeros."),
    KX_STATUS(KX4700_WARN_ROUTE_EXISTS, "Trigger route already in the requested state; nothing changed."),
};

#undef KX_STATUS

} // namespace

// Compares the status with each row's code until one is equal. The pointer returned refers to a
// string literal, so it stays valid for the whole run, may be kept by the caller and must not be
// freed or written to. Warnings and completion codes are looked up just like errors, so a positive
// status gets its own sentence here.
const char *sim_statusTable::textOf(ViStatus status)
{
    // A plain scan is enough for a table of this size and leaves the rows free to stand in groups
    // by topic; a binary search would force them into numeric order.
    for (const statusEntry &entry : statusEntries)
        if (entry.code == status)
            return entry.text;
    // Null tells an unlisted status apart from a listed one. kx4700_error_message depends on it:
    // it then prints the number in hexadecimal and returns VI_WARN_UNKNOWN_STATUS, so a generic
    // sentence returned here would hide that case.
    return nullptr;
}

// Finds the code of a constant given by name, in upper, lower or mixed case: "vi_error_tmo" yields
// VI_ERROR_TMO. Only listed names are understood; a number written as text, such as "-1", is not
// converted. The result says whether the name was found, because the code itself cannot:
// VI_SUCCESS is a valid answer and equals zero. The status pointer must not be null when the name
// is a known one, since it is written without a test.
bool sim_statusTable::codeOf(const std::string &name, ViStatus *status)
{
    // strcasecmp returns zero for equal strings, hence the comparison with 0. Both strings must
    // also end at the same place, so "VI_ERROR_INV" does not match the longer VI_ERROR_INV_OBJECT,
    // and an empty name matches no row.
    for (const statusEntry &entry : statusEntries)
        if (strcasecmp(entry.name, name.c_str()) == 0) {
            *status = entry.code;
            // Stops at the first match, so the output is written at most once.
            return true;
        }
    // The output has not been touched at this point, so a caller that ignores the result goes on
    // with whatever value it had there before.
    return false;
}
