#ifndef KX4700FP_APP_H
#define KX4700FP_APP_H

#include "widgets/kx4700fp_elidedLabel.h"
#include "frame/kx4700fp_statusLine.h"

#include <QWidget>

class QCloseEvent;
class QShowEvent;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
class kx4700fp_helpWindow;
class kx4700fp_led;

// The window frame every panel of the family shares: title strip with the maker
// and bus logos, a content area that the panel fills, and the control column
// with the "Active" lamp, the location and the common buttons.
class kx4700fp_app : public QWidget
{
    Q_OBJECT
public:
    kx4700fp_app();

    // Until the frame is built the layout goes onto the frame itself, afterwards
    // onto contentArea, so a subclass's layout always lands in the content area.
    void setContentLayout(QLayout *layout);
    void setTitleText(const QString &text);
    // An empty text hides the label; an empty What's This text keeps the old one.
    void setLocationText(const QString &text, const QString &whatsThis);
    // Only ever switches to the LXI logo; false leaves the bus logo as it is.
    void showLxiLogo(bool show);
    // The "Active" lamp is lit only for a real connection.
    void setDemoMode(bool demo);
    // One line under the window's body; an empty text hides it.
    void setStatusText(const QString &text);
    // Keeps the line on show, empty or not (a connected panel reports every action there).
    void keepStatusLineShown();
    // A control at the right end of the status line (the Record toggle).
    void addStatusLineWidget(QWidget *widget);
    // Centres the widget, at its current size, in the primary screen's available area.
    // The frame centres itself when it is first shown.
    static void centreOnScreen(QWidget *widget);
    // Called by the entry point with its arguments before the application object
    // consumes them: when they ask for a style ("-style NAME", "-style=NAME"),
    // the frame keeps it instead of the family's look. Returns whether they did.
    static bool noteStyleRequest(int argc, const char *const *argv);

    int ledValue() const;
    QLabel *titleLabel() const { return m_titleLabel; }
    // Elided to the control column's width, the whole text in its tool tip.
    kx4700fp_elidedLabel *locationLabel() const { return m_locationLabel; }
    QLabel *busLogoLabel() const { return m_busLogoLabel; }
    QPushButton *resetButton() const { return m_resetButton; }
    // Made at the first F1.
    kx4700fp_helpWindow *helpWindow() const { return m_helpWindow; }
    kx4700fp_statusLine *statusLabel() const { return m_statusLabel; }

    // The panel's own widgets go here, through setContentLayout.
    QWidget *contentArea = nullptr;
    // Connected by the panel to its About dialog, which it also stores here.
    QPushButton *aboutButton = nullptr;
    QDialog *aboutDialog = nullptr;

public slots:
    void enterWIT();
    // F1: the user guide at the section of the window in front.
    void showUserGuide();
    // Ends a running acquisition as if the user had released its button.
    void userBreak();
    void enableStart();

signals:
    void autoscaleToggled(bool status);
    void identToggled(bool status);
    void startSingle();
    void breakSingle();
    void startCont();
    void stopCont();
    void resetPressed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // What the window's controls say (kx4700fp_statusMessage) goes on the status line.
    bool event(QEvent *event) override;
    // Panels with measurement functions show the autoscale, identify and start controls.
    void setAcquisitionControlsVisible(bool visible);

private slots:
    void autoscaleToggledSlot(bool status);
    void identToggledSlot(bool status);
    void startToggledSlot(bool status);
    void startContToggledSlot(bool status);

private:
    void buildControls();
    void addShortcuts();
    QLayout *buildTitleStrip();
    QVBoxLayout *buildControlColumn(int h);

    bool m_frameBuilt = false;
    bool m_centred = false;
    QLabel *m_makerLogoLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_busLogoLabel = nullptr;
    kx4700fp_led *m_led = nullptr;
    kx4700fp_elidedLabel *m_locationLabel = nullptr;
    kx4700fp_statusLine *m_statusLabel = nullptr;
    QHBoxLayout *m_statusRow = nullptr;
    QLabel *m_autoscaleLabel = nullptr;
    QPushButton *m_autoscaleButton = nullptr;
    QLabel *m_identLabel = nullptr;
    QPushButton *m_identButton = nullptr;
    QPushButton *m_singleShotButton = nullptr;
    QPushButton *m_continuousButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    kx4700fp_helpWindow *m_helpWindow = nullptr;
};

#endif
