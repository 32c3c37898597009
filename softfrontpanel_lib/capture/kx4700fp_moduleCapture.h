#ifndef KX4700FP_MODULECAPTURE_H
#define KX4700FP_MODULECAPTURE_H

#include "core/kx4700fp_mbConnection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

// Writes the module a window is connected to as a description of the
// simulated installation (the format of docs/simulator.md), so that the
// simulator shows a customer's module offline as the panel showed it.
// It reads what the window read at connection: the session's identity
// attributes and the driver's published records. It calls no block
// operation, so it reads no register or FIFO and cannot disturb a running system.
class kx4700fp_moduleCapture
{
    Q_DECLARE_TR_FUNCTIONS(kx4700fp_moduleCapture)

public:
    // The description as JSON text; empty, with the reason in error, for a
    // window without a connected module's records (demo mode).
    static QByteArray description(const kx4700fp_mbConnection &connection, QString *error);
    static bool write(const kx4700fp_mbConnection &connection, const QString &fileName, QString *error);

private:
    static QJsonObject resource(ViSession session);
    static QJsonObject module(const mbHandle_t &handle);
};

#endif
