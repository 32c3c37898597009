#ifndef KX4700FP_APPMB_H
#define KX4700FP_APPMB_H

#include "frame/kx4700fp_app.h"
#include "connection/kx4700fp_connectRequest.h"
#include "core/kx4700fp_mbConnection.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QSet>
#include <QString>

class kx4700fp_genMB;
class kx4700fp_digitCtrl;
class kx4700fp_trgControl;
class kx4700fp_irqControl;
class kx4700fp_recordToggle;
class QComboBox;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;

// The main window of a motherboard panel. Its constructor connects (or enters
// demo mode), learns from the driver's description what the motherboard
// offers and builds the window around it.
class kx4700fp_AppMB : public kx4700fp_app
{
    Q_OBJECT
public:
    static constexpr int maxReferenceValues = 32;

    // Runs the connection flow (from the request's step); when the user gives up
    // the process ends with status 0.
    explicit kx4700fp_AppMB(kx4700fp_genMB *model, const kx4700fp_connectRequest &request = {});
    ~kx4700fp_AppMB() override;

    const kx4700fp_mbConnection &connection() const { return m_connection; }
    QTabWidget *tabWidget() const { return m_tabs; }
    QComboBox *vrefList() const { return m_vrefList; }
    QGroupBox *broadcastGroup() const { return m_broadcastGroup; }
    kx4700fp_digitCtrl *broadcastMaskControl() const { return m_bcastMask; }
    kx4700fp_digitCtrl *broadcastAddressControl() const { return m_bcastAddress; }
    kx4700fp_digitCtrl *broadcastValueControl() const { return m_bcastValue; }
    kx4700fp_trgControl *triggersPanel() const { return m_trgPanel; }
    kx4700fp_irqControl *interruptsPanel() const { return m_irqPanel; }
    // Null in demo mode, where no device action is made.
    kx4700fp_recordToggle *recordToggle() const { return m_recordToggle; }
    // Records the session from now on into file (the C program), written when
    // the recording ends; false in demo mode, where nothing can be recorded.
    bool recordTo(const QString &file);
    // Ends a running recording; false when it could not be written.
    bool finishRecording();
    int vrefCount() const { return m_vrefCount; }
    double vrefValue(int index) const { return m_vrefValues[index]; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void setVref(int idx);
    void resetDevice();
    void bcast();

private:
    void openSession(const QString &descriptor);
    void readDriverHandle();
    void readSessionIdentity(ViInt16 *slot, ViUInt16 *interfaceType);
    QString sessionHostName() const;
    void showIdentity(ViInt16 slot, ViUInt16 interfaceType);
    void showDemoNotice();
    void reportActionsOnStatusLine();
    void offerDescriptorCopy(const QString &descriptor);
    void offerRecording(const QString &descriptor);
    void createAboutDialog();
    void createCardTabs(QVBoxLayout *mainColumn);
    QHBoxLayout *createVrefRow();
    QHBoxLayout *createButtonsRow();
    void fillReferenceValues();
    QGroupBox *createBroadcastGroup();
    void restoreWindowState();
    void saveWindowState();
    void rememberPanelPlace(QDialog *panel, const QString &name);
    bool tabHoldsCard(int index) const;
    QString connectedText() const;
    void showPanel(QDialog *panel, bool placed = false);
    QRect availableScreenRect() const;
    QList<QPair<QDialog *, QString>> namedPanels() const;

    kx4700fp_genMB *m_model;
    kx4700fp_mbConnection m_connection;
    QString m_descriptor;
    // Panels given a first place beside the window; later they keep where the user left them.
    QSet<QDialog *> m_placedPanels;
    // A session this window opened or was handed; closed by the destructor.
    bool m_sessionOpen = false;
    bool m_listening = false;
    bool m_stateRestored = false;
    int m_vrefCount = 0;
    double m_vrefValues[maxReferenceValues] = {};
    QTabWidget *m_tabs = nullptr;
    QLabel *m_vrefLabel = nullptr;
    QComboBox *m_vrefList = nullptr;
    QGroupBox *m_broadcastGroup = nullptr;
    kx4700fp_digitCtrl *m_bcastMask = nullptr;
    kx4700fp_digitCtrl *m_bcastAddress = nullptr;
    kx4700fp_digitCtrl *m_bcastValue = nullptr;
    kx4700fp_trgControl *m_trgPanel = nullptr;
    kx4700fp_irqControl *m_irqPanel = nullptr;
    kx4700fp_recordToggle *m_recordToggle = nullptr;
};

#endif
