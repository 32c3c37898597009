#ifndef KX4700FP_MBSELECT_H
#define KX4700FP_MBSELECT_H

#include "connection/kx4700fp_connectRequest.h"
#include "visa.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class kx4700fp_genMB;

// Lists what a search found, one row per interface with its modules below, and
// lets the user pick a module of this model. It also runs the connection flow,
// whose outcome the motherboard window reads from descriptor, demoMode and session.
class kx4700fp_mbSelect : public QDialog
{
    Q_OBJECT
public:
    explicit kx4700fp_mbSelect(kx4700fp_genMB *model);

    // The most resources whose failure the no-module question lists one by one.
    static constexpr int listedFailures = 5;

    // Searches, rebuilds the tree and answers how many modules can be selected;
    // descriptor then holds the last of them, and the first of them is the current row.
    virtual int findModules();
    // 1 once connected or in demo mode, 0 when the user gave up. The request
    // may skip the first question.
    int connectModule(const kx4700fp_connectRequest &request = {});

public slots:
    void dblClick(QTreeWidgetItem *item);
    void okPressed();

protected:
    // The arrow keys move between the rows that can be chosen.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *okButton;
    QTreeWidget *tree;
    QPushButton *cancelButton;

public:
    QString descriptor;
    int demoMode = 0;
    ViSession session = VI_NULL;

private:
    enum class flowStep { question, connect, demo, connected, giveUp };
    flowStep autoFindStep();
    flowStep connectStep(QString *failureReason);
    flowStep firstStep(const kx4700fp_connectRequest &request);
    QString noModuleText() const;
    bool moveToChoosableRow(int direction);

    kx4700fp_genMB *model;
    // Why the last search found nothing, when VISA itself failed (else VI_SUCCESS).
    ViStatus searchStatus = VI_SUCCESS;
    // The resources of the last search that could not be opened or attached, with the status of each.
    QList<QPair<QString, ViStatus>> failedResources;
    QLabel *hintLabel = nullptr;
};

#endif
