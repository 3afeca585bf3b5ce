#pragma once
// The batch dialog: one set of merge, tone-mapping and fine-tuning settings run over a whole folder
// of bracketed exposures. The user picks the input and output folders, the output formats, the
// images per set, alignment, ghost reduction and a tone-mapping method with its settings; Start
// checks the choices and the folder, hands the job to the engine client's batch worker and then
// follows its progress until the job is done, stopped or has failed.
#include "batch_choices.h"
#include "batch_form.h"
#include "frameless_drag.h"

#include <QDialog>

class CBatchSettingParams;
class CInformationDlg;
class CMainWindow;
class CProgressBar;
class QLabel;
class QLineEdit;

class CBatch : public QDialog, public Ui::Batch {
    Q_OBJECT

public:
    // The request id of a batch job.
    static constexpr int kBatchRequest = 14;

    CBatch(QWidget* parent, CMainWindow* mainWindow);
    ~CBatch() override;

    // Prepares the dialog before every showing: the start state.
    void initBatch();

    // The job the controls describe now, as the description hands it to the worker.
    Zal::SBatchChoices jobChoices() const;
    // Whether a planned result of mode's sets (named by their first files) exists in the output folder.
    bool outputExists(int mode, const QStringList& firstFiles) const;

    CBatchSettingParams* settingsPanel() const { return m_settings; }
    CProgressBar* pictureProgressBar() const { return m_progress; }
    CInformationDlg* cancelBox() const { return m_cancelBox; }
    // Which set of how many the running job is at.
    QLabel* setLabel() const { return m_setLabel; }
    bool overwrite() const { return m_overwrite; }

public slots:
    void onOpenIputBrowse();
    void onOpenOutputBrowse();
    void onSettingDeal();
    void onStartEnabled(bool);
    void onStartEnabled(int);
    void onStartBatch();
    void onPauseBatch();
    void onStopBatch();
    void onBatchProcessDeal(const QString& message, int value);
    // The engine client's batch worker has ended and is gone.
    void onBatchEnded(int requestId);
    // The running job has begun a step of one of its sets.
    void onBatchStep(int index, int count, int step);
    // A set of the running job was not done, and why.
    void onBatchItemFailed(int index, int count, const QString& reason);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Where the job this dialog started stands.
    enum class Job { None, Running, Ended };

    // The stored folders, the default choices and panel values, 0 %, and Start alone enabled.
    void initControls();
    void connectSignals();
    void initStyleProperties();
    void setControlsEnabled(bool on);
    // Runs a message box with the dialog as parent, with a line of detail under its sentence when
    // one is given; true when it was accepted (OK or Yes).
    bool showMessage(int messageId, const QString& text, const QString& detail = QString());
    // The end of a job with sets that failed, as message messageId with text: how many sets were done
    // and why each other one was not, a line each.
    void showFailures(int messageId, const QString& text, int done, int count);
    // The start's checks before the folder scan; each refusal has told the user why.
    bool passesStartChecks();
    // Lists the input folder, forms its sets and asks about results that exist; false when the job
    // may not start (the user has been told why).
    bool scanInputFolder();
    // Enables Start, or, while the engine client still runs a batch worker, once it has ended.
    void enableStart();
    // Back to ready after a stopped job, or one that ended without its last message.
    void showReady();
    // 0 %, no stop or pause, and Start once no worker runs.
    void showStartState();
    void chooseFolder(QLineEdit* edit, const QString& key);

    CBatchSettingParams* m_settings;
    CMainWindow* m_mainWindow;
    int m_mode = 3;
    bool m_overwrite = true;
    CProgressBar* m_progress;
    tarnwick::FramelessDrag m_drag;
    CInformationDlg* m_cancelBox;
    Job m_job = Job::None;
    bool m_startWaiting = false;
    // The user asked the running job to stop.
    bool m_stopAsked = false;
    // Why sets of the running job were not done, one line per set.
    QStringList m_failures;
    QLabel* m_setLabel;
};
