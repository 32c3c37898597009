#ifndef KX4700FP_FCCARD_H
#define KX4700FP_FCCARD_H

#include "kx4700.h"

#include <QVector>

#include <optional>

class kx4700fp_fifoBuffer;

// The device operations of one function-card slot: single register access in
// the card block's access modes, the card reset and block transfers between a
// buffer and a FIFO port. Every call goes through the one device-call path, so
// it is traced, put into words and reported like any other. A missing block or
// an operation the driver leaves out is a call not made. No widgets: the tab
// binds its controls to this.
class kx4700fp_fcCard
{
public:
    kx4700fp_fcCard(mbHandle_t *handle, int slot);

    int slot() const { return m_slot; }
    ViInt32 capabilities() const;
    bool canReset() const { return capabilities() & KX4700_FC_CAP_RESET; }
    // The access modes (kx4700::accessModes indices) the card offers, lowest first.
    QVector<int> registerModes() const;
    QVector<int> fifoModes() const;

    // The register's value sign-extended from the mode's width; the driver's
    // result holder starts at zero and is handed back whatever the status, so a
    // failed read shows what the driver left in it. Nothing when no call was made.
    std::optional<qint64> readRegister(int mode, ViUInt32 address) const;
    // The low bits of value that the mode's width holds; false when no call was made.
    bool writeRegister(int mode, ViUInt32 address, quint64 value) const;
    bool reset() const;
    // count elements of the mode's width between the buffer's start and the port.
    bool readBlock(int mode, ViUInt32 port, ViUInt32 count, kx4700fp_fifoBuffer &buffer) const;
    bool writeBlock(int mode, ViUInt32 port, ViUInt32 count, kx4700fp_fifoBuffer &buffer) const;

private:
    mbFcBlock_t *block() const;
    QVector<int> modesOffered(unsigned firstModeBit) const;
    bool transfer(int mode, bool toCard, ViUInt32 port, ViUInt32 count, kx4700fp_fifoBuffer &buffer) const;

    mbHandle_t *m_handle;
    int m_slot;
};

#endif
