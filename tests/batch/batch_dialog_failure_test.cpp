// Batch jobs that fail in part, run by the engine client's real batch worker on small pictures:
// the message names what failed and in which set, and says how many sets were done.
#include "batch_dialog_fixture.h"

#include "batch_thread.h"
#include "information_dlg.h"
#include "ip_client.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <stdio.h>
#include <unistd.h>

#include <functional>

namespace batch_testing {
namespace {

using tarnwick::DialogAnswer;

// A message box as the user met it: its id and the line under its sentence.
struct SShownMessage {
  int id = 0;
  QString detail;
};

class BatchFailureTest : public BatchDialogTest {
 protected:
  // Three sets of three exposures, a, b and c, in the input folder.
  void writeThreeSets() {
    writeExposures(input_, {"a1.jpg", "a2.jpg", "a3.jpg", "b1.jpg", "b2.jpg", "b3.jpg", "c1.jpg", "c2.jpg", "c3.jpg"});
  }
  // Runs the job the dialog describes to its end and gives the messages it showed.
  QList<SShownMessage> runJob() {
    QList<SShownMessage> shown;
    tarnwick::setModalHook([&](QDialog& dialog) {
      auto& box = *qobject_cast<CInformationDlg*>(&dialog);
      shown.append({box.messageId(), box.detail()});
      if (grabAs_) {
        QDir().mkpath(TARNWICK_GRAB_DIR);
        box.grab().save(QDir(TARNWICK_GRAB_DIR).filePath(QString("%1.png").arg(grabAs_)));
        batch_->grab().save(QDir(TARNWICK_GRAB_DIR).filePath(QString("%1_window.png").arg(grabAs_)));
      }
      return DialogAnswer::Ok;
    });
    batch_->onStartBatch();
    if (whileRunning_) whileRunning_();
    EXPECT_TRUE(waitForJobEnd());
    QCoreApplication::processEvents();
    return shown;
  }
  QStringList results() const { return QDir(output_).entryList(QDir::Files, QDir::Name); }
  // Empty input and output folders, and the window opened anew: one case of a table.
  void startOver() {
    QDir(input_).removeRecursively();
    QDir(output_).removeRecursively();
    QDir().mkpath(input_);
    QDir().mkpath(output_);
    batch_->initBatch();
  }

  std::function<void()> whileRunning_;
  // When set, runJob writes each message box and the window behind it to the grab folder as NAME.png
  // and NAME_window.png.
  const char* grabAs_ = nullptr;
};

TEST_F(BatchFailureTest, ASetThatCannotBeReadIsNamedAndTheOthersAreDone) {
  const struct {
    const char* situation;
    std::function<void()> prepare;
  } cases[] = {
      {"a damaged file",
       [this] {
         QFile file(QDir(input_).filePath("b2.jpg"));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         file.write("not a picture");
       }},
      {"a file removed while the job runs",
       [this] {
         // Removed by the worker's own thread while it works on the first set, after it has listed
         // the folder.
         whileRunning_ = [this] {
           auto* worker = g_pIPClient->findChild<Zal::CBatchThread*>();
           ASSERT_TRUE(worker);
           const QString removed = QDir(input_).filePath("b2.jpg");
           QObject::connect(
               worker, &Zal::CBatchThread::stepReached, worker,
               [removed](int index) {
                 if (index == 0) QFile::remove(removed);
               },
               Qt::DirectConnection);
         };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    startOver();
    whileRunning_ = nullptr;
    writeThreeSets();
    c.prepare();
    useFolders(input_, output_);
    const QList<SShownMessage> shown = runJob();
    ASSERT_EQ(shown.size(), 1);
    // The job ended with errors.
    EXPECT_EQ(shown[0].id, 13);
    EXPECT_TRUE(shown[0].detail.startsWith("2 of 3 sets done.\nSet 2 of 3: ")) << shown[0].detail.toStdString();
    EXPECT_TRUE(shown[0].detail.contains(QDir(input_).filePath("b2.jpg"))) << shown[0].detail.toStdString();
    EXPECT_EQ(results(), QStringList({"a1And2More.jpg", "c1And2More.jpg"}));
    // The job finished with the other sets done.
    EXPECT_FALSE(batch_->startBtn->isEnabled());
  }
}

TEST_F(BatchFailureTest, AnOutputFolderThatRefusesTheResultsEndsTheJobAsAFailedSave) {
  writeThreeSets();
  QString output = output_;
  if (::geteuid() == 0)
    output = "/proc";  // file permissions do not bind this user; nobody creates files there
  else
    ASSERT_TRUE(QFile::setPermissions(output_, QFile::ReadOwner | QFile::ExeOwner));
  useFolders(input_, output);
  const QList<SShownMessage> shown = runJob();
  QFile::setPermissions(output_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].id, 2);
  EXPECT_TRUE(shown[0].detail.startsWith("0 of 3 sets done.\nSet 1 of 3: ")) << shown[0].detail.toStdString();
  EXPECT_TRUE(shown[0].detail.contains(output + "/a1And2More.jpg")) << shown[0].detail.toStdString();
  EXPECT_TRUE(batch_->startBtn->isEnabled());
}

TEST_F(BatchFailureTest, AnInputFolderWithTheSetSeparatorInItsNameIsRefused) {
  const QString folder = home_.filePath("in;put");
  QDir().mkpath(folder);
  writeExposures(folder, {"a1.jpg", "a2.jpg", "a3.jpg"});
  useFolders(folder, output_);
  const QList<SShownMessage> shown = runJob();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].id, 40);
  EXPECT_EQ(shown[0].detail, folder);
  EXPECT_FALSE(g_pIPClient->isBatchRunning());
  EXPECT_TRUE(results().isEmpty());
  EXPECT_TRUE(batch_->startBtn->isEnabled());
}

// A file the engine cannot be handed by its name fails its own set, named, and every other set is
// made: one whose name holds the separator, and one whose name is no text in the system's encoding,
// which keeps its place so that the sets after it hold their own files. The end message names every
// set not done with its reason, a line each, the first five of many. (The name that is no text
// comes last: the next case's start could not remove it.)
TEST_F(BatchFailureTest, AFileThatCannotBeHandedOverByItsNameFailsItsOwnSetAndIsNamed) {
  const QString semicolon = "File names with a semicolon cannot be opened. Please rename the file. \"%1\".";
  // Sets of three named by their letters; those in `broken` with the separator in their second file.
  const auto setsOf = [](const QString& letters, const QString& broken) {
    QStringList files;
    for (const QChar letter : letters)
      files << letter + QString("1.jpg") << letter + QString(broken.contains(letter) ? ";2.jpg" : "2.jpg")
            << letter + QString("3.jpg");
    return files;
  };
  const auto path = [this](const QString& name) { return QDir(input_).filePath(name); };
  const struct {
    const char* situation;
    QStringList files;
    // The one written under a name of other bytes, and those bytes.
    const char* renamed;
    QByteArray bytes;
    QString failure;
    QStringList results;
    // Where the window with its end message is written for review.
    const char* grab;
  } cases[] = {
      {"the set separator",
       {"a1.jpg", "a2.jpg", "a3.jpg", "b1.jpg", "b;2.jpg", "b3.jpg", "c1.jpg", "c2.jpg", "c3.jpg"},
       nullptr,
       {},
       "2 of 3 sets done.\nSet 2 of 3: " + semicolon.arg(path("b;2.jpg")),
       {"a1And2More.jpg", "c1And2More.jpg"},
       nullptr},
      {"two sets",
       {"a1.jpg", "a;2.jpg", "a3.jpg", "b1.jpg", "b2.jpg", "b3.jpg", "c1.jpg", "c;2.jpg", "c3.jpg"},
       nullptr,
       {},
       "1 of 3 sets done.\nSet 1 of 3: " + semicolon.arg(path("a;2.jpg")) + "\nSet 3 of 3: " +
           semicolon.arg(path("c;2.jpg")),
       {"b1And2More.jpg"},
       "batch_two_sets_not_done"},
      {"seven sets",
       setsOf("abcdefg", "bcdefg"),
       nullptr,
       {},
       "1 of 7 sets done.\nSet 2 of 7: " + semicolon.arg(path("b;2.jpg")) + "\nSet 3 of 7: " +
           semicolon.arg(path("c;2.jpg")) + "\nSet 4 of 7: " + semicolon.arg(path("d;2.jpg")) + "\nSet 5 of 7: " +
           semicolon.arg(path("e;2.jpg")) + "\nSet 6 of 7: " + semicolon.arg(path("f;2.jpg")) + "\nAnd 1 more.",
       {"a1And2More.jpg"},
       "batch_many_sets_not_done"},
      {"a Latin-1 name",
       {"A1.jpg", "A2.jpg", "A_3.jpg", "B1.jpg", "B2.jpg", "B3.jpg", "C1.jpg", "C2.jpg", "C3.jpg"},
       "A_3.jpg",
       "A\xe9" "3.jpg",
       QString("2 of 3 sets done.\nSet 1 of 3: File names in another character encoding cannot be opened. Please "
               "rename the file. \"%1\".")
           .arg(path(QString::fromUtf8("A\uFFFD3.jpg"))),
       {"B1And2More.jpg", "C1And2More.jpg"},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    startOver();
    writeExposures(input_, c.files);
    if (c.renamed)
      ASSERT_EQ(::rename(QFile::encodeName(QDir(input_).filePath(c.renamed)).constData(),
                         (QFile::encodeName(input_) + '/' + c.bytes).constData()),
                0);
    useFolders(input_, output_);
    grabAs_ = c.grab;
    const QList<SShownMessage> shown = runJob();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id, 13);
    EXPECT_EQ(shown[0].detail.toStdString(), c.failure.toStdString());
    EXPECT_EQ(results(), c.results);
  }
}

}  // namespace
}  // namespace batch_testing
