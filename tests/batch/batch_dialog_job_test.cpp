// The batch dialog with jobs run by the engine client's real batch worker on small pictures: the
// job's description, stopping, a job that ends without a last message, the dialog opened again
// while a job runs, and a second run after a finished one.
#include "batch_dialog_fixture.h"

#include "batch_setting_params.h"
#include "batch_thread.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "pipeline_command.h"
#include "progress_bar.h"
#include "settings_path.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTest>

namespace batch_testing {
namespace {

using tarnwick::DialogAnswer;

class BatchJobTest : public BatchDialogTest {
 protected:
  // A folder of two sets of three small exposures, and the dialog pointed at it.
  void prepareTwoSets() {
    // With sets of three, a1 to a3 make the first set and b1 to b3 the second, so a finished job
    // leaves a1And2More and b1And2More.
    writeExposures(input_, {"a1.jpg", "a2.jpg", "a3.jpg", "b1.jpg", "b2.jpg", "b3.jpg"});
    useFolders(input_, output_);
  }
  // The description the engine client's batch worker received.
  QString description() const {
    // The worker is a child of the client only while a job exists. Before a start and after the
    // end there is none and the text is empty, so a test has to read the description right after
    // onStartBatch.
    const auto* worker = g_pIPClient->findChild<Zal::CBatchThread*>();
    return worker ? worker->description() : QString();
  }
};

// Compares the whole description twice: once with the controls as a new dialog sets them, and once
// with the choices changed, so that a value stuck at its default shows up. Empty files are enough,
// since the results of these jobs are not looked at.
TEST_F(BatchJobTest, HandsTheClientTheJobAsTheControlsDescribeIt) {
  touch(input_, {"a1.jpg", "a2.jpg", "a3.jpg"});
  useFolders(input_, output_);
  batch_->onStartBatch();
  ASSERT_TRUE(g_pIPClient->isBatchRunning());
  // The last arg call fills %1 and %2 in one pass, so a percent sign followed by a digit in the
  // input path is not taken for a place to fill.
  EXPECT_EQ(description(), QString("<?xml version=\"1.0\"?>\n"
                                   "<!DOCTYPE xml>\n"
                                   "<batch>\n"
                                   "    <imageInputPath>%1</imageInputPath>\n"
                                   "    <imageOutputPath>%2</imageOutputPath>\n"
                                   "    <overWrite>1</overWrite>\n"
                                   "    <ColorSpace>0</ColorSpace>\n"
                                   "    <Intent>0</Intent>\n"
                                   "    <quality>2</quality>\n"
                                   "    <OutputFormat>JPG</OutputFormat>\n"
                                   "    <mode mode_type=\"3\" name=\"COMPOSE\">\n"
                                   "        <compose_number>3</compose_number>\n"
                                   "        <alignment>1</alignment>\n"
                                   "        <Antighost>0</Antighost>\n"
                                   "        <tonemapping type=\"1\" name=\"LTB\">\n"
                                   "            <param algorithm=\"1\" name=\"LTB_Strength\">58</param>\n"
                                   "            <param algorithm=\"2\" name=\"LTB_Local_Lighting\">45</param>\n"
                                   "        </tonemapping>\n"
                                   "    </mode>\n"
                                   "    <fineTunning>\n"
                                   "        <param algorithm=\"18\" name=\"temp\">4500</param>\n"
                                   "        <param algorithm=\"19\" name=\"tint\">550</param>\n"
                                   "    </fineTunning>\n"
                                   "    <fineTunning>\n"
                                   "        <param algorithm=\"9\" name=\"brightness\">0</param>\n"
                                   "        <param algorithm=\"10\" name=\"contrast\">0</param>\n"
                                   "        <param algorithm=\"11\" name=\"saturation\">0</param>\n"
                                   "        <param algorithm=\"15\" name=\"white_point\">0</param>\n"
                                   "        <param algorithm=\"16\" name=\"black_point\">0</param>\n"
                                   "        <param algorithm=\"32\" name=\"noise_strength\">0</param>\n"
                                   "    </fineTunning>\n"
                                   "</batch>\n")
                               .arg(input_, output_));
  // The first worker has to be gone before the second start, as a dialog starts no second job
  // beside a running one, and description() could otherwise find the old worker.
  ASSERT_TRUE(waitForJobEnd());

  // Other save preferences in the main window, and every other choice changed.
  {
    // Written before newDialog, because the new window is made on the settings as they then are.
    // The three values come back below as ColorSpace 2, Intent 1 and quality 0. The block ends the
    // QSettings object, which writes its changes out when it is destroyed.
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup("qorzusession");
    settings.setValue("colorspce", 2);
    settings.setValue("intent", 1);
    settings.setValue("quality", 0);
  }
  CBatch& batch = newDialog();
  touch(input_, {"a4.png", "a5.png"});
  useFolders(input_, output_);
  batch.saveJpgCheckBox->setChecked(false);
  batch.saveHdrCheckBox->setChecked(true);
  // Entry 1 of the list means sets of two, as the compose_number of 2 below shows; the entry a new
  // dialog starts with gives 3.
  batch.comboBox->setCurrentIndex(1);
  batch.noAlignBt->setChecked(true);
  batch.Bt_Antighost->setChecked(true);
  batch.lteBt->setChecked(true);
  CBatchSettingParams& panel = *batch.settingsPanel();
  // Ten of these eleven values appear in the description. The last, the LTB strength of 99, must
  // not: with lteBt checked only the LTE block is written, so a 99 in the text would mean that the
  // wrong method's sliders were read.
  const std::pair<int, int> values[] = {
      {EPA_LTE_STRENGTH, 71}, {EPA_LTE_FILL_LIGHT, 12}, {EPA_TEMP, 6165},       {EPA_TINT, 0},
      {EPA_BRIGHTNESS, -150}, {EPA_CONTRAST, 33},       {EPA_SATURATION, -4},   {EPA_WHITE_POINT, 127},
      {EPA_BLACK_POINT, 9},   {EPA_NOISE_STRENGTH, 40}, {EPA_LTB_STRENGTH, 99},
  };
  for (const auto& [id, value] : values) panel.sliderOf(id)->setValue(value);
  // Drops what the first job reported, so that the check after the start sees only a box that this
  // start brought up.
  dialogs_.clear();
  batch.onStartBatch();
  ASSERT_EQ(messages(), QStringList{}) << messages().join(", ").toStdString();
  EXPECT_EQ(description(), QString("<?xml version=\"1.0\"?>\n"
                                   "<!DOCTYPE xml>\n"
                                   "<batch>\n"
                                   "    <imageInputPath>%1</imageInputPath>\n"
                                   "    <imageOutputPath>%2</imageOutputPath>\n"
                                   "    <overWrite>1</overWrite>\n"
                                   "    <ColorSpace>2</ColorSpace>\n"
                                   "    <Intent>1</Intent>\n"
                                   "    <quality>0</quality>\n"
                                   "    <OutputFormat>HDR</OutputFormat>\n"
                                   "    <mode mode_type=\"3\" name=\"COMPOSE\">\n"
                                   "        <compose_number>2</compose_number>\n"
                                   "        <alignment>0</alignment>\n"
                                   "        <Antighost>1</Antighost>\n"
                                   "        <tonemapping type=\"2\" name=\"LTE\">\n"
                                   "            <param algorithm=\"3\" name=\"LTE_Strength\">71</param>\n"
                                   "            <param algorithm=\"4\" name=\"LTE_Fill_Light\">12</param>\n"
                                   "        </tonemapping>\n"
                                   "    </mode>\n"
                                   "    <fineTunning>\n"
                                   "        <param algorithm=\"18\" name=\"temp\">6165</param>\n"
                                   "        <param algorithm=\"19\" name=\"tint\">0</param>\n"
                                   "    </fineTunning>\n"
                                   "    <fineTunning>\n"
                                   "        <param algorithm=\"9\" name=\"brightness\">-150</param>\n"
                                   "        <param algorithm=\"10\" name=\"contrast\">33</param>\n"
                                   "        <param algorithm=\"11\" name=\"saturation\">-4</param>\n"
                                   "        <param algorithm=\"15\" name=\"white_point\">127</param>\n"
                                   "        <param algorithm=\"16\" name=\"black_point\">9</param>\n"
                                   "        <param algorithm=\"32\" name=\"noise_strength\">40</param>\n"
                                   "    </fineTunning>\n"
                                   "</batch>\n")
                               .arg(input_, output_));
}

// The test plays the worker's part: after the stop it hands the dialog a progress message
// directly, so the result does not depend on how far the real worker has come. The real worker
// still runs and ends later, which the last checks make use of.
TEST_F(BatchJobTest, StopShowsTheCancelBoxUntilTheJobsLastMessage) {
  prepareTwoSets();
  batch_->onStartBatch();
  ASSERT_TRUE(g_pIPClient->isBatchRunning());
  EXPECT_EQ(buttons(*batch_), "- stop pause");
  EXPECT_FALSE(batch_->comboBox->isEnabled());
  EXPECT_FALSE(batch_->closeBtn->isEnabled());
  // A job that has just started shows 1% and a narrow fill of 2, not an empty bar, before any set
  // is done.
  EXPECT_EQ(batch_->label_8->text(), " 1%");
  EXPECT_EQ(batch_->pictureProgressBar()->fillWidth(), 2);
  EXPECT_TRUE(batch_->pictureProgressBar()->isBlinking());

  batch_->onStopBatch();
  EXPECT_TRUE(batch_->cancelBox()->isVisible());
  // All three buttons are off while the cancel box shows, so neither a second stop nor a new start
  // can be asked for in the meantime.
  EXPECT_EQ(buttons(*batch_), "- - -");
  EXPECT_EQ(batch_->pauseBtn->text(), "Pause");
  // The job's message while the box shows: the box goes, the percentage stays, the job has stopped.
  batch_->onBatchProcessDeal("0,2,0,1,0", CBatch::kBatchRequest);
  EXPECT_FALSE(batch_->cancelBox()->isVisible());
  EXPECT_EQ(messages(), QStringList{"message 15"});
  // The message puts the count at 0 of 2 sets, so the 1% from the start goes back to 0% in the
  // label, the picture bar and the progress bar alike.
  EXPECT_EQ(batch_->label_8->text(), " 0%");
  EXPECT_EQ(batch_->pictureProgressBar()->fillWidth(), 0);
  EXPECT_EQ(batch_->progressBar->value(), 0);
  EXPECT_TRUE(batch_->comboBox->isEnabled());
  // Start waits for the worker to be gone; whatever else the worker still says is not shown.
  ASSERT_TRUE(waitForJobEnd());
  // The wait ends as soon as the client has no running job, which can be before the worker's
  // queued signals are delivered. This pass delivers them, so that a second end message would be
  // caught by the checks below.
  QCoreApplication::processEvents();
  EXPECT_EQ(buttons(*batch_), "start - -");
  EXPECT_EQ(messages(), QStringList{"message 15"});
}

// Three messages are handed in where the first already ends the job. The two after it would move
// the percentage and bring up another box if the dialog still listened; the label staying at 0%
// and the single message 15 show that it does not.
TEST_F(BatchJobTest, AJobEndsOnceEvenWhenTheWorkerReportsItsEndTwice) {
  prepareTwoSets();
  batch_->onStartBatch();
  // A stop the worker made (a save that failed): the percentage moves first.
  batch_->onBatchProcessDeal("0,3,0,1,0", CBatch::kBatchRequest);
  EXPECT_EQ(messages(), QStringList{"message 15"});
  batch_->onBatchProcessDeal("1,3,0,1,0", CBatch::kBatchRequest);
  batch_->onBatchProcessDeal("2,3,0,0,1", CBatch::kBatchRequest);
  EXPECT_EQ(messages(), QStringList{"message 15"});
  EXPECT_EQ(batch_->label_8->text(), " 0%");
  // The real worker goes on to its own end as well, and its messages must be ignored in the same
  // way as the two handed in above.
  ASSERT_TRUE(waitForJobEnd());
  QCoreApplication::processEvents();
  EXPECT_EQ(messages(), QStringList{"message 15"});
}

// The slot is called directly because the button is hidden. Without a job it leaves the text at
// Pause; during a job each call switches between Pause and Resume. Two calls leave the job
// unpaused, so that it can run to its end and report message 8.
TEST_F(BatchJobTest, TheHiddenPauseTogglesWhileAJobRuns) {
  batch_->onPauseBatch();
  EXPECT_EQ(batch_->pauseBtn->text(), "Pause");
  prepareTwoSets();
  batch_->onStartBatch();
  batch_->onPauseBatch();
  EXPECT_EQ(batch_->pauseBtn->text(), "Resume");
  batch_->onPauseBatch();
  EXPECT_EQ(batch_->pauseBtn->text(), "Pause");
  EXPECT_TRUE(batch_->pauseBtn->isHidden());
  ASSERT_TRUE(waitForJobEnd());
  QCoreApplication::processEvents();
  EXPECT_EQ(messages(), QStringList{"message 8"});
}

TEST_F(BatchJobTest, OpenedAgainWhileAJobRunsItStartsOverButStartsNoSecondJob) {
  prepareTwoSets();
  batch_->saveHdrCheckBox->setChecked(true);
  batch_->onStartBatch();
  ASSERT_TRUE(g_pIPClient->isBatchRunning());
  // Closed by the window system during the job, and opened again: the choices start over, the job
  // controls stay as the job left them, and Start waits for the job's worker to be gone.
  batch_->close();
  batch_->initBatch();
  // Stop is off too, although the job still runs: after the dialog is opened again the user can
  // only wait for the end.
  EXPECT_EQ(buttons(*batch_), "- - -");
  EXPECT_FALSE(batch_->comboBox->isEnabled());
  EXPECT_EQ(batch_->label_8->text(), " 0%");
  EXPECT_FALSE(batch_->saveHdrCheckBox->isChecked());
  // The folders survive the new start because useFolders stored them in the settings as well as in
  // the line edits.
  EXPECT_EQ(batch_->inputLineEdit->text(), input_);
  EXPECT_EQ(batch_->outputLineEdit->text(), output_);
  batch_->saveHdrCheckBox->setChecked(true);
  // Called as a slot, this gets past the disabled button, so the dialog itself has to refuse. The
  // count of workers below would be 2 if it did not.
  batch_->onStartBatch();
  EXPECT_EQ(buttons(*batch_), "- - -");
  EXPECT_EQ(g_pIPClient->findChildren<Zal::CBatchThread*>().size(), 1);

  // The job's progress still reaches the dialog, and its end finishes it.
  ASSERT_TRUE(waitForJobEnd());
  QCoreApplication::processEvents();
  EXPECT_EQ(messages(), QStringList{"message 8"});
  EXPECT_EQ(batch_->label_8->text(), " 100%");
  EXPECT_EQ(buttons(*batch_), "- - -");
  EXPECT_TRUE(batch_->comboBox->isEnabled());
  // The job ran with the choices it started with.
  EXPECT_EQ(QDir(output_).entryList(QDir::Files, QDir::Name),
            QStringList({"a1And2More.hdr", "a1And2More.jpg", "b1And2More.hdr", "b1And2More.jpg"}));
}

// Only the same folder is refused: results go into a folder inside the input, or around it, and the
// next run of the same input still finds only its exposures.
TEST_F(BatchJobTest, ResultsGoIntoAFolderInsideTheInputOrAroundIt) {
  // The first case writes into a folder below input_ and leaves output_ empty, so the second case,
  // which writes into output_ itself, starts without old results.
  const struct {
    const char* situation;
    QString input;
    QString output;
  } cases[] = {
      {"a results folder inside the input", input_, QDir(input_).filePath("results")},
      {"the input inside the output", QDir(output_).filePath("brackets"), output_},
  };
  // Yes is the answer that lets the second run go on past message 9, the question about replacing
  // results.
  answerDialogs(DialogAnswer::Yes);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    QDir().mkpath(c.input);
    QDir().mkpath(c.output);
    writeExposures(c.input, {"a1.jpg", "a2.jpg", "a3.jpg", "b1.jpg", "b2.jpg", "b3.jpg"});
    // Two runs, because only the second has results lying next to or below the exposures. If it
    // took them for input, it would make more or other sets and the list of two files below would
    // not match.
    for (int run = 0; run < 2; ++run) {
      // Each run in the window opened anew.
      batch_->initBatch();
      // The folders change from case to case while the window stays the same, so they are set
      // after initBatch, which puts back the stored ones.
      useFolders(c.input, c.output);
      dialogs_.clear();
      batch_->onStartBatch();
      ASSERT_TRUE(waitForJobEnd());
      QCoreApplication::processEvents();
      // The second run asks before it replaces the first run's results.
      EXPECT_EQ(messages(), run == 0 ? QStringList{"message 8"} : QStringList({"message 9", "message 8"}));
      EXPECT_EQ(QDir(c.output).entryList(QDir::Files, QDir::Name), QStringList({"a1And2More.jpg", "b1And2More.jpg"}));
    }
  }
}

// Follows one window through two runs. After the first, Start stays off until an option changes,
// even if it is changed back. The hook notes the buttons at the moment each box is up, which a
// check after the job could not see.
TEST_F(BatchJobTest, AfterACompletedJobStartWaitsForAChangedOptionAndTheNextRunAsksBeforeReplacing) {
  prepareTwoSets();
  batch_->show();
  QStringList shown;
  tarnwick::setModalHook([&](QDialog& dialog) {
    // What the dialog offers while the box is up.
    shown << QString("message %1: %2").arg(qobject_cast<CInformationDlg*>(&dialog)->messageId()).arg(buttons(*batch_));
    if (shown.size() == 1) {
      QDir().mkpath(TARNWICK_GRAB_DIR);
      batch_->grab().save(QDir(TARNWICK_GRAB_DIR).filePath("batch_dialog_done.png"));
    }
    return DialogAnswer::Yes;
  });
  batch_->onStartBatch();
  // Both conditions are needed: the box can come up while the worker still exists, and the next
  // start has to find it gone.
  ASSERT_TRUE(waitFor([&] { return !shown.isEmpty() && !g_pIPClient->isBatchRunning(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, QStringList{"message 8: - - -"});
  EXPECT_EQ(buttons(*batch_), "- - -");

  // Start and a click on the radio button already checked change nothing.
  QTest::mouseClick(batch_->startBtn, Qt::LeftButton);
  // A radio button that is already checked stays checked when clicked, so nothing has changed and
  // Start stays off.
  QTest::mouseClick(batch_->alignBt, Qt::LeftButton);
  EXPECT_FALSE(g_pIPClient->isBatchRunning());
  EXPECT_EQ(buttons(*batch_), "- - -");
  // The JPEG box unchecked and checked again: the same job may run again, and it asks before it
  // replaces the first run's results.
  QTest::mouseClick(batch_->saveJpgCheckBox, Qt::LeftButton);
  QTest::mouseClick(batch_->saveJpgCheckBox, Qt::LeftButton);
  ASSERT_EQ(buttons(*batch_), "start - -");
  const QStringList results{"a1And2More.jpg", "b1And2More.jpg"};
  // The second run makes files of the same names, so the names alone would not prove that it wrote
  // anything. Emptying the files first makes the size check below tell: a file of more than 0
  // bytes must come from the second run.
  for (const QString& name : results) {
    QFile file(QDir(output_).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  }
  QTest::mouseClick(batch_->startBtn, Qt::LeftButton);
  ASSERT_TRUE(g_pIPClient->isBatchRunning());
  ASSERT_TRUE(waitForJobEnd());
  QCoreApplication::processEvents();
  // Start was on before the click, yet message 9 already shows all buttons off: the dialog locks
  // them before it asks, not after the answer.
  EXPECT_EQ(shown, QStringList({"message 8: - - -", "message 9: - - -", "message 8: - - -"}));
  EXPECT_EQ(QDir(output_).entryList(QDir::Files, QDir::Name), results);
  for (const QString& name : results) EXPECT_GT(QFileInfo(QDir(output_).filePath(name)).size(), 0) << name.toStdString();
  EXPECT_EQ(buttons(*batch_), "- - -");
}

// Each set counts for an equal share of the bar and its five steps divide that share. With two
// sets a set is 50% and a step 10%, so the third step of the second set shows 50 + 2 * 10 = 70%.
TEST_F(BatchJobTest, TheBarMovesThroughEveryStepOfEachSetAndNamesTheSet) {
  prepareTwoSets();
  batch_->Bt_Antighost->setChecked(true);
  // What the dialog shows after each step the worker announces, and after each set.
  QStringList shown;
  batch_->show();
  // The eighth entry is the second step of the second set, at 60%, so the picture shows the dialog
  // in the middle of a job.
  const auto record = [&] {
    shown << QString("%1|%2|%3").arg(batch_->setLabel()->text(), batch_->label_8->text()).arg(
                 batch_->progressBar->value());
    if (shown.size() == 8) {
      QDir().mkpath(TARNWICK_GRAB_DIR);
      batch_->grab().save(QDir(TARNWICK_GRAB_DIR).filePath("batch_dialog_running.png"));
    }
  };
  // Slots run in the order they were connected, so record comes after the dialog's own slots and
  // reads what they have just shown. It holds a reference to the local list, so the job has to end
  // before this test returns.
  QObject::connect(g_pIPClient, &Zal::CIPClient::batchStep, batch_, record);
  QObject::connect(g_pIPClient, &Zal::CIPClient::updateBatchMsg, batch_, record);
  batch_->onStartBatch();
  ASSERT_TRUE(waitForJobEnd());
  QCoreApplication::processEvents();
  EXPECT_EQ(messages(), QStringList{"message 8"});
  // Twelve entries: five steps and one finished set, twice. The first step shows 1%, not 0%. The
  // first step of set 2 leaves the bar at 50% and changes only the set's name, and the end of the
  // last set clears that name.
  EXPECT_EQ(shown, QStringList({"Set 1 of 2| 1%|1", "Set 1 of 2| 10%|10", "Set 1 of 2| 20%|20",
                                "Set 1 of 2| 30%|30", "Set 1 of 2| 40%|40", "Set 1 of 2| 50%|50",
                                "Set 2 of 2| 50%|50", "Set 2 of 2| 60%|60", "Set 2 of 2| 70%|70",
                                "Set 2 of 2| 80%|80", "Set 2 of 2| 90%|90", "| 100%|100"}));
}

TEST_F(BatchJobTest, AJobThatEndsWithoutALastMessageBringsTheDialogBack) {
  // The folder is emptied while the user answers the overwrite question: the worker finds no set.
  touch(input_, {"a1.jpg", "a2.jpg", "a3.jpg"});
  // A file with the name of the first set's result is what makes the dialog ask message 9, and the
  // question gives the hook its moment to empty the input folder.
  touch(output_, {"a1And2More.jpg"});
  useFolders(input_, output_);
  tarnwick::setModalHook([&](QDialog& dialog) {
    const int id = qobject_cast<CInformationDlg*>(&dialog)->messageId();
    // messages() reads dialogs_, so this hook has to fill the list itself.
    dialogs_ << QString("message %1").arg(id);
    if (id == 9)
      for (const QString& name : QDir(input_).entryList(QDir::Files)) QFile::remove(QDir(input_).filePath(name));
    return id == 9 ? DialogAnswer::Yes : DialogAnswer::Ok;
  });
  batch_->onStartBatch();
  ASSERT_TRUE(g_pIPClient->isBatchRunning());
  EXPECT_TRUE(batch_->overwrite());
  // Waits for the second box and not for the worker's end, because message 13 is what the dialog
  // shows once it learns that the job ended without a result.
  ASSERT_TRUE(waitFor([&] { return messages().size() == 2; }));
  EXPECT_EQ(messages(), QStringList({"message 9", "message 13"}));
  // Unlike after a completed job, Start is on again at once, with no option changed, so the same
  // job can be tried again.
  EXPECT_EQ(buttons(*batch_), "start - -");
  EXPECT_EQ(batch_->label_8->text(), " 0%");
  EXPECT_FALSE(batch_->pictureProgressBar()->isBlinking());
  EXPECT_TRUE(batch_->comboBox->isEnabled());
}

}  // namespace
}  // namespace batch_testing
