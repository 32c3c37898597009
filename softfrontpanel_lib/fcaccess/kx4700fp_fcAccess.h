#ifndef KX4700FP_FCACCESS_H
#define KX4700FP_FCACCESS_H

#include "core/kx4700fp_mbConnection.h"
#include "fcaccess/kx4700fp_fcCard.h"
#include "fcaccess/kx4700fp_fifoBuffer.h"
#include "fcaccess/kx4700fp_fifoFile.h"
#include "fcaccess/kx4700fp_fifoFill.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QComboBox;
class QFileDialog;
class QGroupBox;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;
class kx4700fp_digitCtrl;
class kx4700fp_plotWindow;

// One function-card slot of the motherboard: single register access in the
// access modes the card block offers, the card reset, and block transfers
// between the tab's own buffer and the card's FIFO ports, all done by
// kx4700fp_fcCard; the tab binds its controls to it. The FIFO group's
// "Data" menu loads, saves, fills and plots the buffer; the work itself is done
// by kx4700fp_fifoFile and kx4700fp_fifoFill, which know nothing of widgets.
// The buffer is part of the object (0x80000 bytes), so the tab is created with new.
class kx4700fp_fcAccess : public QWidget
{
    Q_OBJECT
public:
    kx4700fp_fcAccess(const kx4700fp_mbConnection &connection, int slot, ViUInt16 cardId, QWidget *parent);

signals:
    // The values just handed to the open plot window: the first count elements
    // of the current view, signed or unsigned as the element control shows them.
    void plotValuesChanged(const QVector<double> &values);

private slots:
    void fcRead();
    void fcWrite();
    void fcReset();
    void fcReadBlock();
    void fcWriteBlock();
    void nWordChanged(int n);
    void idxChanged(int i);
    void valChanged(qint64 v);
    void swModeChanged(int index);
    void blkModeChanged(int index);
    void loadBlockFile();
    void saveBlockFile();
    void fillBlock();
    void showPlot();
    void askSampleRate();

protected:
    // Files dropped on the FIFO group are loaded into the buffer.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *createRegisterGroup();
    QGroupBox *createFifoGroup();
    QWidget *createResetButton();
    void connectButtons();
    void connectDemoButtons();
    void transferBlock(bool toCard);
    int blockMode() const;
    ViUInt32 registerAddress() const;
    QToolButton *createDataButton(QWidget *parent);
    void loadFile(const QByteArray &fileName);
    void fillRecentMenu();
    int blockWidth() const;
    bool elementViewIsSigned() const;
    kx4700fp_fifoFile::NumberStyle elementNumberStyle() const;
    QComboBox *addSaveBaseChoice(QFileDialog &dialog);
    kx4700fp_fifoFile::NumberStyle saveNumberStyle(int baseChoice) const;
    QVector<quint64> blockElements() const;
    void bufferChanged();
    QVector<double> plotValues() const;
    void updatePlot();

    int m_demoMode;
    kx4700fp_fcCard m_card;

    QComboBox *m_swModeBox = nullptr;
    kx4700fp_digitCtrl *m_addressCtrl = nullptr;
    kx4700fp_digitCtrl *m_valueCtrl = nullptr;
    QPushButton *m_readButton = nullptr;
    QPushButton *m_writeButton = nullptr;
    QPushButton *m_resetButton = nullptr;

    QComboBox *m_blkModeBox = nullptr;
    QComboBox *m_portBox = nullptr;
    QSpinBox *m_countBox = nullptr;
    QSpinBox *m_idxBox = nullptr;
    kx4700fp_digitCtrl *m_elementCtrl = nullptr;
    QPushButton *m_readBlockButton = nullptr;
    QPushButton *m_writeBlockButton = nullptr;
    QToolButton *m_dataButton = nullptr;
    QMenu *m_recentMenu = nullptr;
    QGroupBox *m_fifoGroup = nullptr;
    kx4700fp_fifoFill::Parameters m_fillParameters;
    QPointer<kx4700fp_plotWindow> m_plotWindow;
    // Set while the tab itself puts an element into the element control, so
    // that only the user's edits are stored back into the buffer.
    bool m_showingElement = false;

    kx4700fp_fifoBuffer fifoBuffer;
};

#endif
