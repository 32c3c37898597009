#ifndef KX4700FP_DISCOVERY_H
#define KX4700FP_DISCOVERY_H

#include "visa.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class kx4700fp_genMB;

// What one search found out about one resource.
struct resourceInfo_t {
    QString descriptor;
    // The three texts of the module's row in the selection tree; empty when the
    // resource did not answer, and then it gets no row.
    QStringList columns;
    bool matches = false;
    qint16 modelCode = 0;
    // TCP/IP address of a network module, empty for every other one.
    QString networkAddress;
    // The status of the open or attach that failed; VI_SUCCESS when both succeeded.
    ViStatus failure = VI_SUCCESS;
};

// One resource's query, handed to a query thread (network resources) or run inline.
struct getResourceInfo_params_t {
    kx4700fp_genMB *model = nullptr;
    ViSession resourceManager = VI_NULL;
    resourceInfo_t info;
};

// Every "?*INSTR" resource VISA can reach, queried (network resources in parallel
// behind a modal progress dialog parented to selectionDialog), without repeated
// network devices, in descriptor order. Empty when VISA finds nothing; then
// searchStatus, when given, holds the status of a search that failed for another
// reason than finding nothing (VI_SUCCESS otherwise).
QList<resourceInfo_t> discoverResources(QWidget *selectionDialog, kx4700fp_genMB *model,
                                        ViStatus *searchStatus = nullptr);

// Opens, attaches and reads one resource; reports only through its record and,
// when it cannot be opened or attached, a console line with the reason.
void getResourceInfo(getResourceInfo_params_t *params);

#endif
