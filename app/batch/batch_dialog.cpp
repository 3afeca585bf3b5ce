#include "batch_dialog.h"

#include "batch_description_writer.h"
#include "batch_folder.h"
#include "batch_progress_message.h"
#include "batch_step.h"
#include "batch_setting_params.h"
#include "file_dialog_seam.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "main_window.h"
#include "pipeline_command.h"
#include "progress_bar.h"
#include "settings_path.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString kSession = QStringLiteral("qorzusession");
const QString kInputKey = QStringLiteral("lastIputpath");
const QString kOutputKey = QStringLiteral("lastOputpath");
// Presses in this strip at the top move the frameless dialog.
constexpr int kDragStripHeight = 30;
// The message boxes of a job that failed: a result that could not be saved stops it; sets that
// could not be made end it with errors.
constexpr int kSaveFailedMessage = 2;
constexpr int kErrorsMessage = 13;

// Whether `input` and `output` name one folder, however spelled: a slash at the end, "..", a link.
// A folder inside the other is another folder: the input is listed for files only, so results in
// a folder of it are never taken as exposures.
bool sameFolder(const QString& input, const QString& output)
{
    const QString in = QFileInfo(input).canonicalFilePath();
    return !in.isEmpty() && in == QFileInfo(output).canonicalFilePath();
}

using Choices = Zal::SBatchChoices;

// The job's values that the settings panel's sliders hold, by the sliders' pipeline ids.
const std::pair<int Choices::*, int> kPanelValues[] = {
    {&Choices::ltbStrength, EPA_LTB_STRENGTH}, {&Choices::ltbLocalLighting, EPA_LTB_LOCAL_LIGHTING},
    {&Choices::lteStrength, EPA_LTE_STRENGTH}, {&Choices::lteFillLight, EPA_LTE_FILL_LIGHT},
    {&Choices::ftcStrength, EPA_FTC_STRENGTH}, {&Choices::temperature, EPA_TEMP},
    {&Choices::tint, EPA_TINT},                {&Choices::brightness, EPA_BRIGHTNESS},
    {&Choices::contrast, EPA_CONTRAST},        {&Choices::saturation, EPA_SATURATION},
    {&Choices::whitePoint, EPA_WHITE_POINT},   {&Choices::blackPoint, EPA_BLACK_POINT},
    {&Choices::noise, EPA_NOISE_STRENGTH},
};

}  // namespace

CBatch::CBatch(QWidget* parent, CMainWindow* mainWindow)
    : QDialog(parent, Qt::FramelessWindowHint),
      m_settings(new CBatchSettingParams(this, Qt::FramelessWindowHint)),
      m_mainWindow(mainWindow)
{
    setupUi(this);
    m_progress = new CProgressBar(this);
    m_progress->move(18, 390);
    // In a row of its own above the bar, at the top of the run band the dialog's picture draws:
    // which set of how many the running job is at.
    m_setLabel = new QLabel(this);
    m_setLabel->setObjectName(QStringLiteral("setLabel"));
    m_setLabel->setGeometry(22, 373, 280, 16);
    // Shown without blocking while a stop request is pending.
    m_cancelBox = new CInformationDlg(this, tr("Task is being cancelled..."));
    m_cancelBox->setMessage(14);
    m_cancelBox->hide();
    initControls();
    connectSignals();
    initStyleProperties();
    pauseBtn->hide();
}

CBatch::~CBatch() = default;

void CBatch::initBatch() { initControls(); }

void CBatch::initControls()
{
    m_mode = 3;
    m_overwrite = true;
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kSession);
    inputLineEdit->setText(settings.value(kInputKey).toString());
    outputLineEdit->setText(settings.value(kOutputKey).toString());
    comboBox->setCurrentIndex(2);
    setBt_2->setEnabled(false);
    setBt_3->setEnabled(false);
    ltbBt->setChecked(true);
    alignBt->setChecked(true);
    saveHdrCheckBox->setChecked(false);
    saveJpgCheckBox->setChecked(true);
    Bt_NoAntighost->setChecked(true);
    // The job controls stay as they are: a job started earlier may still run, and its last message
    // gives them back.
    showStartState();
    m_settings->showMethodPanel(0);
    m_settings->resetPanel();
}

void CBatch::connectSignals()
{
    connect(inputBrowse, &QPushButton::clicked, this, &CBatch::onOpenIputBrowse);
    connect(outputBrowse, &QPushButton::clicked, this, &CBatch::onOpenOutputBrowse);
    const std::pair<QPushButton*, int> settingsButtons[] = {{setBt_1, 0}, {setBt_2, 1}, {setBt_3, 2}};
    for (const auto& [button, method] : settingsButtons) {
        button->setProperty("mode", method);
        connect(button, &QPushButton::released, this, &CBatch::onSettingDeal);
    }
    const auto enableOnToggle = qOverload<bool>(&CBatch::onStartEnabled);
    for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{
             saveJpgCheckBox, saveHdrCheckBox, alignBt, noAlignBt, Bt_Antighost, Bt_NoAntighost, ltbBt, lteBt, ftcBt})
        connect(option, &QAbstractButton::toggled, this, enableOnToggle);
    connect(comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, qOverload<int>(&CBatch::onStartEnabled));
    connect(startBtn, &QPushButton::clicked, this, &CBatch::onStartBatch);
    connect(pauseBtn, &QPushButton::clicked, this, &CBatch::onPauseBatch);
    connect(stopBtn, &QPushButton::clicked, this, &CBatch::onStopBatch);
    connect(closeBtn, &QPushButton::clicked, this, &CBatch::close);
    if (g_pIPClient) {
        connect(g_pIPClient, &Zal::CIPClient::updateBatchMsg, this, &CBatch::onBatchProcessDeal);
        connect(g_pIPClient, &Zal::CIPClient::batchFinished, this, &CBatch::onBatchEnded);
        connect(g_pIPClient, &Zal::CIPClient::batchStep, this, &CBatch::onBatchStep);
        connect(g_pIPClient, &Zal::CIPClient::batchItemFailed, this, &CBatch::onBatchItemFailed);
    }
}

void CBatch::initStyleProperties()
{
    for (QPushButton* button :
         {inputBrowse, outputBrowse, setBt_1, setBt_2, setBt_3, startBtn, pauseBtn, stopBtn, closeBtn})
        button->setProperty("qsstype", QStringLiteral("0"));
}

void CBatch::setControlsEnabled(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{inputBrowse, outputBrowse, comboBox, noAlignBt, alignBt,
                                                             ltbBt, lteBt, ftcBt, saveHdrCheckBox, saveJpgCheckBox,
                                                             Bt_Antighost, Bt_NoAntighost, closeBtn})
        control->setEnabled(on);
    if (ltbBt->isChecked())
        setBt_1->setEnabled(on);
    else if (lteBt->isChecked())
        setBt_2->setEnabled(on);
    else if (ftcBt->isChecked())
        setBt_3->setEnabled(on);
}

bool CBatch::showMessage(int messageId, const QString& text, const QString& detail)
{
    CInformationDlg box(this, text);
    box.setMessage(messageId);
    if (!detail.isEmpty())
        box.setDetail(detail);
    return box.exec() == QDialog::Accepted;
}

void CBatch::showFailures(int messageId, const QString& text, int done, int count)
{
    // How many sets were done, then each set not done with its reason, up to a few; the rest are counted.
    constexpr int kNamedFailures = 5;
    QStringList lines{tr("%1 of %2 sets done.").arg(done).arg(count)};
    lines += m_failures.mid(0, kNamedFailures);
    if (m_failures.size() > kNamedFailures)
        lines << tr("And %1 more.").arg(m_failures.size() - kNamedFailures);
    CInformationDlg box(this, text);
    box.setMessage(messageId);
    box.setDetailLines(lines);
    box.exec();
}

void CBatch::enableStart()
{
    if (g_pIPClient && g_pIPClient->isBatchRunning()) {
        m_startWaiting = true;
        return;
    }
    startBtn->setEnabled(true);
}

Zal::SBatchChoices CBatch::jobChoices() const
{
    Zal::SBatchChoices job;
    job.inputFolder = inputLineEdit->text();
    job.outputFolder = outputLineEdit->text();
    job.overwrite = m_overwrite;
    if (m_mainWindow)
        m_mainWindow->getColorSettings(job.colorSpace, job.intent, job.quality);
    job.saveJpeg = saveJpgCheckBox->isChecked();
    job.saveHdr = saveHdrCheckBox->isChecked();
    job.mode = m_mode;
    job.composeNumber = comboBox->currentText();
    job.alignment = alignBt->isChecked();
    job.antiGhost = Bt_Antighost->isChecked();
    job.toneMapping = ltbBt->isChecked() ? 1 : lteBt->isChecked() ? 2 : ftcBt->isChecked() ? 3 : 0;
    for (const auto& [value, pipelineId] : kPanelValues)
        job.*value = m_settings->sliderOf(pipelineId)->value();
    return job;
}

bool CBatch::passesStartChecks()
{
    const QString input = inputLineEdit->text();
    const QString output = outputLineEdit->text();
    int refusal = 0;
    QString text;
    if (input.isEmpty() || !QFileInfo::exists(input))
        refusal = 17;
    else if (input.contains(QLatin1Char(';'))) {
        // The job hands each set's files to the engine as one list separated by ';': every set
        // would fail.
        refusal = Zal::kSeparatorMessage;
        text = tr("Folder names containing ';' cannot be batched: please rename \"%1\".").arg(input);
    } else if (output.isEmpty() || !QFileInfo::exists(output))
        refusal = 18;
    else if (!saveJpgCheckBox->isChecked() && !saveHdrCheckBox->isChecked())
        refusal = 19;
    else if (sameFolder(input, output))
        refusal = 20;
    else if (Zal::listBatchFolder(input, {QStringLiteral("*")}).size() < comboBox->currentIndex() + 1)
        refusal = 16;
    if (refusal)
        showMessage(refusal, text, refusal == Zal::kSeparatorMessage ? input : QString());
    return refusal == 0;
}

void CBatch::onStartBatch()
{
    if (!startBtn->isEnabled() || !passesStartChecks())
        return;
    startBtn->setEnabled(false);
    if (!scanInputFolder()) {
        startBtn->setEnabled(true);
        m_overwrite = true;
        return;
    }
    setControlsEnabled(false);
    label_8->setText(tr(" 1%"));
    progressBar->setValue(0);
    m_progress->setValue(1);
    pauseBtn->setEnabled(true);
    stopBtn->setEnabled(true);
    m_job = Job::Running;
    m_startWaiting = false;
    m_stopAsked = false;
    m_failures.clear();
    g_pIPClient->startBatch(Zal::writeBatchDescription(jobChoices()), kBatchRequest);
}

void CBatch::onBatchProcessDeal(const QString& message, int)
{
    // Only the first end of a job counts; a total of 0 or a message without the sets done says nothing.
    const std::optional<Zal::SBatchProgress> progress = Zal::parseBatchProgress(message);
    if (m_job == Job::Ended || !progress || progress->done < 0 || progress->count <= 0)
        return;
    const int percent = (progress->index + 1) * 100 / progress->count;
    if (!m_cancelBox->isVisible()) {
        label_8->setText(tr(" %1%").arg(percent));
        progressBar->setValue(percent);
        m_progress->setValue(percent);
    }
    m_cancelBox->hide();
    const bool last = progress->index + 1 == progress->count;
    if (!progress->stopping && !last)
        return;
    // The job has ended: nothing to stop or start while its message shows.
    m_job = Job::Ended;
    m_startWaiting = false;
    startBtn->setEnabled(false);
    pauseBtn->setEnabled(false);
    pauseBtn->setText(tr("Pause"));
    stopBtn->setEnabled(false);
    m_setLabel->clear();
    if (progress->stopping) {
        // The worker stops by itself only when a result could not be saved.
        if (m_stopAsked || m_failures.isEmpty())
            showMessage(15, tr("Batch stop by users!"));
        else
            showFailures(kSaveFailedMessage, tr("Batch stop by users!"), progress->done, progress->count);
        showReady();
        return;
    }
    if (progress->done == progress->count)
        showMessage(8, tr("Batch processing has completed!"));
    else if (!m_failures.isEmpty())
        showFailures(kErrorsMessage, tr("Batch processing has completed!"), progress->done, progress->count);
    else
        showMessage(kErrorsMessage, tr("Batch processing has completed!"));
    // Finished: Start waits for a changed option.
    setControlsEnabled(true);
}

void CBatch::onBatchStep(int index, int count, int step)
{
    if (m_job != Job::Running || m_cancelBox->isVisible() || count <= 0)
        return;
    // The job's first step shows the sliver its start showed.
    const int percent = std::max(Zal::batchStepPercent(index, count, step), 1);
    label_8->setText(tr(" %1%").arg(percent));
    progressBar->setValue(percent);
    m_progress->setValue(percent);
    m_setLabel->setText(tr("Set %1 of %2").arg(index + 1).arg(count));
}

void CBatch::onBatchItemFailed(int index, int count, const QString& reason)
{
    if (m_job != Job::Running)
        return;
    QString line = tr("Set %1 of %2: %3").arg(index + 1).arg(count).arg(reason);
    // Each failure a sentence of its own, on a line of its own.
    if (!line.endsWith(QLatin1Char('.')))
        line += QLatin1Char('.');
    m_failures << line;
}

void CBatch::onBatchEnded(int)
{
    const bool unexplained = m_job == Job::Running;
    m_job = Job::None;
    if (unexplained) {
        // The worker ended without a last message: nothing more will come.
        const bool stopping = m_cancelBox->isVisible();
        m_cancelBox->hide();
        if (stopping)
            showMessage(15, tr("Batch stop by users!"));
        else
            showMessage(kErrorsMessage, tr("Batch processing has completed!"));
        showReady();
    }
    if (m_startWaiting) {
        m_startWaiting = false;
        startBtn->setEnabled(true);
    }
}

void CBatch::showReady()
{
    setControlsEnabled(true);
    showStartState();
}

void CBatch::showStartState()
{
    m_setLabel->clear();
    label_8->setText(tr(" 0%"));
    progressBar->setValue(0);
    m_progress->setValue(0);
    pauseBtn->setEnabled(false);
    pauseBtn->setText(tr("Pause"));
    stopBtn->setEnabled(false);
    startBtn->setEnabled(false);
    enableStart();
}

void CBatch::onStopBatch()
{
    if (m_job != Job::Running)
        return;
    m_stopAsked = true;
    m_cancelBox->show();
    stopBtn->setEnabled(false);
    pauseBtn->setEnabled(false);
    pauseBtn->setText(tr("Pause"));
    g_pIPClient->stopBatch();
}

void CBatch::onPauseBatch()
{
    if (m_job != Job::Running)
        return;
    pauseBtn->setText(pauseBtn->text() == tr("Resume") ? tr("Pause") : tr("Resume"));
    g_pIPClient->pauseBatch();
}

void CBatch::onStartEnabled(bool)
{
    if (!startBtn->isEnabled())
        enableStart();
}

void CBatch::onStartEnabled(int) { onStartEnabled(true); }

void CBatch::onSettingDeal()
{
    m_settings->showMethodPanel(sender()->property("mode").toInt());
    m_settings->exec();
    onStartEnabled(true);
}

void CBatch::onOpenIputBrowse() { chooseFolder(inputLineEdit, kInputKey); }

void CBatch::onOpenOutputBrowse() { chooseFolder(outputLineEdit, kOutputKey); }

void CBatch::chooseFolder(QLineEdit* edit, const QString& key)
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kSession);
    QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (settings.contains(QStringLiteral("lastopenpath"))) {
        // The folder above the one chosen last time.
        const QString last = settings.value(key).toString();
        start = last.isEmpty() ? QString() : QFileInfo(last).path();
    }
    const QString folder = tarnwick::chooseFolder(this, tr("Open Folder"), start);
    if (folder.isEmpty())
        return;
    edit->setText(folder);
    edit->setCursorPosition(0);
    settings.setValue(key, folder);
    onStartEnabled(true);
}

void CBatch::mousePressEvent(QMouseEvent* event)
{
    m_drag.stop();
    if (event->pos().y() < kDragStripHeight)
        m_drag.press(*event);
}

void CBatch::mouseMoveEvent(QMouseEvent* event) { m_drag.move(*this, *event); }

void CBatch::mouseReleaseEvent(QMouseEvent*) { m_drag.stop(); }

void CBatch::keyPressEvent(QKeyEvent* event)
{
    // Escape neither closes the dialog nor stops a job.
    if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void CBatch::closeEvent(QCloseEvent* event) { event->accept(); }
