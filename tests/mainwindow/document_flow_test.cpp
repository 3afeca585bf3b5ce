// The document flow of the main window on the engine client: the three roads to a new document,
// the photo strip with its thumbnail generations, the merge check and order, the answers by
// request id, quarter turns, and the choices of Save and Save As.
#include "main_window_fixture.h"

#include "action_label.h"
#include "cut_dlg.h"
#include "effect_widget.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "merge_hdr_widget.h"
#include "pipeline_command.h"
#include "render_view_widget.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include "settings_path.h"

namespace mainwindow_testing {
namespace {

using tarnwick::DialogAnswer;

QImage picture(QSize size = QSize(40, 30)) {
  QImage image(size, QImage::Format_RGB888);
  // A QImage made from a size alone has uninitialised pixels, so it is filled before use.
  image.fill(QColor(30, 60, 90));
  return image;
}

// Keeps the order of the list it is given, so comparing the result checks the order of the tiles
// as well as their number.
QStringList tilePaths(const QList<ActionLabel*>& tiles) {
  QStringList paths;
  for (const ActionLabel* tile : tiles) paths << tile->property("src_path").toString();
  return paths;
}

// The tests call the window's own commands, then either let the real engine answer or emit the
// client's signals by hand to fix the id and the moment of an answer. The client is reached
// through one global pointer, so work begun for one window can still be running when the next is
// made.
class DocumentFlowTest : public MainWindowTest {
 protected:
  CMainWindow& shownWindow() {
    CMainWindow& window = newWindow();
    window.resize(1200, 800);
    window.show();
    return window;
  }
  // Lets running imports, thumbnails and saves answer before the window goes, so that no answer
  // reaches the next test's window.
  static bool engineIdle() {
    // Imports, thumbnails and saves are tracked separately, so all three have to be over. Being
    // static and without captures, the check can be handed to waitFor by name.
    return !g_pIPClient->isImporting() && !g_pIPClient->isIconBusy() && !g_pIPClient->isSaving();
  }
  void TearDown() override {
    // This has to come before the base class's TearDown. The result is dropped, so running out of
    // time does not fail a test here.
    waitFor(engineIdle);
    MainWindowTest::TearDown();
  }
};

// Each new document moves the request id base on by 1000, which lets a reply be matched to the
// document that asked for it. The first of the ten opens gives 2000, the ninth 10000, and the
// tenth starts again at 1000.
TEST_F(DocumentFlowTest, EveryNewDocumentAdvancesTheGenerationAndWrapsAbove10000) {
  CMainWindow& window = shownWindow();
  answerFileDialogs(writeImageFile("a.jpg"));
  QList<int> bases;
  for (int k = 0; k < 10; ++k) {
    window.onOpenFile();
    bases << window.requestIdBase();
    // A document marked as modified would bring up the save prompt before the next open.
    window.setModified(false);
  }
  EXPECT_EQ(bases, QList<int>({2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 1000}));
  // A late thumbnail of the generation before the wrap (base 10000, index 0) is not taken.
  ActionLabel* tile = window.currentTile();
  ASSERT_NE(tile, nullptr);
  emit g_pIPClient->updateIcon(10000, picture(), 0, 640, 480);
  // The property does not exist until a thumbnail is accepted, so isValid() tells a refused reply
  // from one that was taken.
  EXPECT_FALSE(tile->property("src_width").isValid());
  // The current generation's reply is.
  emit g_pIPClient->updateIcon(1000, picture(), 0, 640, 480);
  // The tile records the source width carried by the signal, 640, not the width of the 40 x 30
  // thumbnail that came with it.
  EXPECT_EQ(tile->property("src_width").toInt(), 640);
  EXPECT_EQ(window.imageName(), "a.jpg");
}

TEST_F(DocumentFlowTest, OpeningAFileRecordsItAndImportsOneTile) {
  CMainWindow& window = shownWindow();
  const QString path = writeImageFile("single.png");
  answerFileDialogs(path);
  window.onOpenFile();
  EXPECT_EQ(fileCaptions_, QStringList({"Open File"}));
  EXPECT_EQ(window.stripPaths(), QStringList({path}));
  // A file opened alone has position 0, while the tiles of a drop are numbered from 1.
  EXPECT_EQ(window.currentTile()->property("src_positionNumbers").toInt(), 0);
  EXPECT_EQ(window.currentImagePath(), path);
  EXPECT_EQ(window.imageType(), "LDR");
  // These checks must come before the wait below: the open returns with the import still under
  // way, and the busy state ends only when its answer is delivered.
  EXPECT_TRUE(window.isProcessing());
  EXPECT_TRUE(g_pIPClient->isImporting());
  QSettings settings(settingsPath, QSettings::IniFormat);
  EXPECT_EQ(settings.value("qorzusession/lastopenpath").toString(), path);
  // The default passed here is true, so reading false proves that the open wrote the flag; a
  // missing key would fail the check.
  EXPECT_FALSE(settings.value("qorzusession/recentlyfileflag", true).toBool());
  // The real import ends the busy state with the picture shown.
  ASSERT_TRUE(waitFor([&] { return !window.isProcessing(); }));
  EXPECT_FALSE(window.renderView()->resultImage().isNull());
  EXPECT_TRUE(window.action("Save as")->isEnabled());
  EXPECT_TRUE(dialogs_.isEmpty()) << dialogs_.join(", ").toStdString();

  // A cancelled dialog changes nothing.
  answerFileDialogs(QString());
  window.onOpenFile();
  EXPECT_EQ(window.stripPaths(), QStringList({path}));
  EXPECT_FALSE(window.isProcessing());
}

TEST_F(DocumentFlowTest, FiveDroppedFilesGiveOneImportAndOneThumbnail) {
  CMainWindow& window = shownWindow();
  QStringList files;
  for (int k = 1; k <= 5; ++k) files << writeImageFile(QString("drop%1.jpg").arg(k));
  emit window.renderView()->dropData(files);
  EXPECT_EQ(window.stripPaths(), files);
  // All five files get tiles, but only the first is selected and becomes the current picture.
  EXPECT_EQ(tilePaths(window.selectedTiles()), QStringList({files.first()}));
  EXPECT_EQ(window.currentImagePath(), files.first());
  // Right after the drop the queue still holds all five paths. Once the first picture is in, it is
  // empty, although only the current tile has received a size.
  EXPECT_EQ(window.thumbnailQueue(), files);
  QList<int> positions;
  for (ActionLabel* tile : window.findChildren<ActionLabel*>()) positions << tile->property("src_positionNumbers").toInt();
  // The order in which findChildren returns the tiles does not matter here. Sorted, the numbers
  // show that 1 to 5 each occur once, without gaps or repeats.
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(positions, QList<int>({1, 2, 3, 4, 5}));

  ASSERT_TRUE(waitFor([&] { return window.currentTile()->property("src_width").isValid() && !window.isProcessing(); }));
  // This is the real width of the file from writeImageFile, the same 64 x 48 picture that another
  // test below opens.
  EXPECT_EQ(window.currentTile()->property("src_width").toInt(), 64);
  EXPECT_EQ(window.imageName(), "drop1.jpg");
  EXPECT_TRUE(window.thumbnailQueue().isEmpty());
  // An empty queue does not prove that the last request was answered. The loop below checks that
  // the other tiles have no size, so it should run only after a late reply has had its chance to
  // arrive.
  waitFor([] { return !g_pIPClient->isIconBusy(); });
  for (ActionLabel* tile : window.findChildren<ActionLabel*>())
    if (tile != window.currentTile()) EXPECT_FALSE(tile->property("src_width").isValid());
  EXPECT_FALSE(g_pIPClient->isIconBusy());

  // An empty drop, and a drop while busy, change nothing.
  emit window.renderView()->dropData({});
  window.setProcessing();
  emit window.renderView()->dropData({writeImageFile("late.jpg")});
  EXPECT_EQ(window.stripPaths(), files);
  // The two drops together bring a single dialog.
  EXPECT_EQ(dialogs_, QStringList({"message 3"}));
}

// Runs three commands against four ways of answering the prompt, twelve pairs in all. A command
// may run at once, wait for the save to be answered, or be dropped because the prompt or the Save
// As dialog was cancelled.
TEST_F(DocumentFlowTest, CommandsOnAModifiedDocumentWaitForTheSavePrompt) {
  const QString opened = writeImageFile("opened.jpg");
  const QStringList dropped{writeImageFile("d1.jpg"), writeImageFile("d2.jpg")};
  struct SCommand {
    const char* name;
    std::function<void(CMainWindow&)> run;
    // Judges from the window's visible state whether the command has run, so the same check serves
    // before and after the save's answer.
    std::function<bool(CMainWindow&)> done;
  } const commands[] = {
      {"open", [](CMainWindow& w) { w.onOpenFile(); },
       [&](CMainWindow& w) { return w.stripPaths() == QStringList({opened}); }},
      {"drop", [&](CMainWindow& w) { emit w.renderView()->dropData(dropped); },
       [&](CMainWindow& w) { return w.stripPaths() == dropped; }},
      {"create HDR", [](CMainWindow& w) { w.onMergeHDRImage(); },
       [](CMainWindow& w) { return w.findChild<CMergeHDRWidget*>()->isVisible(); }},
  };
  struct SAnswer {
    const char* name;
    DialogAnswer answer;
    // Whether the Save As dialog returns a file. Without one no save starts, so there is no answer
    // that could release the waiting command.
    bool saveChosen;
    bool runsAtOnce;
    // Compared only where saveChosen is set. In the row "yes, saved" the command has not run after
    // the prompt, and has run once saveOK arrives.
    bool runsAfterTheSave;
  } const answers[] = {
      {"no", DialogAnswer::No, false, true, true},
      {"yes, saved", DialogAnswer::Yes, true, false, true},
      {"yes, save dialog cancelled", DialogAnswer::Yes, false, false, false},
      {"prompt cancelled", DialogAnswer::Cancel, false, false, false},
  };
  for (const SCommand& command : commands)
    for (const SAnswer& answer : answers) {
      SCOPED_TRACE(std::string(command.name) + ", " + answer.name);
      dialogs_.clear();
      // Each pair gets its own window, so a strip filled by an earlier pair cannot make `done`
      // true.
      CMainWindow& window = shownWindow();
      window.setModified(true);
      answerSavePrompt(answer.answer);
      // The Save As dialog gets the save target (or is cancelled); the open dialog the picture.
      tarnwick::setFileDialogHook([&](const tarnwick::SFileRequest& request) {
        // Both kinds of file dialog come through this one hook and are told apart by request.save.
        // An empty path stands for a cancelled dialog.
        if (request.save) return tarnwick::SFileAnswer{answer.saveChosen ? home_.filePath("kept.jpg") : QString(), "JPEG File (*.jpg)"};
        return tarnwick::SFileAnswer{opened, QString()};
      });
      command.run(window);
      // value(0) yields an empty string when no dialog came, so a missing prompt fails the
      // comparison instead of reading outside the list.
      EXPECT_EQ(dialogs_.value(0), "save prompt");
      EXPECT_EQ(command.done(window), answer.runsAtOnce);
      if (answer.saveChosen) {
        // The save's answer, failed or not, runs the command.
        emit g_pIPClient->saveOK(9, false);
        EXPECT_EQ(command.done(window), answer.runsAfterTheSave);
      }
      // The command may have started an import and the prompt a save; both should finish before
      // the next pair's window is made.
      waitFor(engineIdle);
    }
}

TEST_F(DocumentFlowTest, MergeTakesTheExposuresInListOrderAllSelected) {
  CMainWindow& window = shownWindow();
  // Enough names that a hashed set would reorder them.
  QStringList files;
  for (const char* name : {"m7", "m2", "m9", "m1", "m5", "m3", "m8", "m4"}) files << home_.filePath(QString(name) + ".jpg");
  window.mergeFiles(files, true, false);
  EXPECT_EQ(window.stripPaths(), files);
  EXPECT_EQ(tilePaths(window.selectedTiles()), files);
  EXPECT_EQ(window.currentTile()->property("src_path").toString(), files.first());
  // The paths are joined with ';', which is why a file name containing one cannot be imported.
  EXPECT_EQ(window.currentImagePath(), files.join(';'));
  EXPECT_TRUE(window.isProcessing());
  EXPECT_TRUE(window.isModified());
  EXPECT_TRUE(g_pIPClient->isImporting());
  // The files do not exist: the merge fails, and the busy state ends with message 4.
  ASSERT_TRUE(waitFor([&] { return !window.isProcessing(); }));
  EXPECT_EQ(dialogs_, QStringList({"message 4"}));
  // A failed merge leaves nothing to save, yet another file can still be opened.
  EXPECT_FALSE(window.action("Save")->isEnabled());
  EXPECT_TRUE(window.action("Open a File")->isEnabled());
}

// The names alone decide, since none of these files is created. a.JPG with b.jpg passes, so letter
// case is ignored, but a.tif with b.tiff is refused. Two .hdr or two .exr files are refused
// although their suffixes agree.
TEST_F(DocumentFlowTest, MergeCheckRefusesMixedFormatsAndHdrWithoutStayingBusy) {
  struct SCase {
    QStringList names;
    bool merged;
  } const cases[] = {
      {{"a.tif", "b.tiff"}, false},
      {{"a.jpg", "b.png"}, false},
      {{"a.hdr", "b.hdr"}, false},
      {{"a.exr", "b.exr"}, false},
      {{"a.JPG", "b.jpg"}, true},
      {{"only.jpg"}, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.names.join(' ').toStdString());
    dialogs_.clear();
    CMainWindow& window = shownWindow();
    QStringList files;
    for (const QString& name : c.names) files << home_.filePath(name);
    window.mergeFiles(files, false, false);
    if (c.merged) {
      // An accepted merge starts even though its files are missing. The failure is reported later,
      // so no dialog has come yet.
      EXPECT_EQ(window.currentImagePath(), files.join(';'));
      EXPECT_TRUE(window.isProcessing());
      EXPECT_TRUE(dialogs_.isEmpty());
    } else {
      EXPECT_EQ(dialogs_, QStringList({"message 7"}));
      EXPECT_FALSE(window.isProcessing());
      EXPECT_FALSE(g_pIPClient->isImporting());
      EXPECT_TRUE(window.action("Create HDR")->isEnabled());
      EXPECT_FALSE(window.action("Save")->isEnabled());
      EXPECT_TRUE(window.stripPaths().isEmpty());
    }
    // The accepted cases are still failing in the background here. Any message they bring belongs
    // to this case, and the next one clears the list before it starts.
    waitFor(engineIdle);
  }
}

// The import takes ';' as the separator of its paths: a file it would be given with one in its name
// is refused, while a later file of a drop, never imported, is a tile like any other.
TEST_F(DocumentFlowTest, FileNamesWithASemicolonAreRefusedWhereTheyWouldBeImported) {
  // The file is really written, so a refusal can only come from its name and not from a failed
  // read.
  const QString bad = writeImageFile("left;right.jpg");
  const QString good = writeImageFile("fine.jpg");
  const std::pair<const char*, std::function<void(CMainWindow&)>> roads[] = {
      {"open", [&](CMainWindow& w) { answerFileDialogs(bad); w.onOpenFile(); }},
      {"drop, first", [&](CMainWindow& w) { emit w.renderView()->dropData({bad, good}); }},
      {"merge", [&](CMainWindow& w) { w.mergeFiles({good, bad}, false, false); }},
  };
  for (const auto& [name, road] : roads) {
    SCOPED_TRACE(name);
    dialogs_.clear();
    CMainWindow& window = shownWindow();
    // Remembered so that the check after the road can show that a refusal comes before a new
    // generation is begun.
    const int base = window.requestIdBase();
    road(window);
    EXPECT_EQ(dialogs_, QStringList({"message 40"}));
    EXPECT_EQ(window.requestIdBase(), base);
    EXPECT_TRUE(window.stripPaths().isEmpty());
    EXPECT_FALSE(window.isProcessing());
    EXPECT_FALSE(g_pIPClient->isImporting());
  }

  dialogs_.clear();
  CMainWindow& window = shownWindow();
  emit window.renderView()->dropData({good, bad});
  EXPECT_TRUE(dialogs_.isEmpty()) << dialogs_.join(", ").toStdString();
  EXPECT_EQ(window.stripPaths(), QStringList({good, bad}));
  EXPECT_EQ(tilePaths(window.selectedTiles()), QStringList({good}));
  EXPECT_EQ(window.currentImagePath(), good);
  // The second file is queued for a thumbnail like any other, although its name would be refused
  // for an import.
  EXPECT_EQ(window.thumbnailQueue(), QStringList({good, bad}));
  EXPECT_TRUE(g_pIPClient->isImporting());
  ASSERT_TRUE(waitFor([&] { return window.currentTile()->property("src_width").isValid() && !window.isProcessing(); }));
  EXPECT_FALSE(window.renderView()->resultImage().isNull());
  EXPECT_EQ(window.imageName(), "fine.jpg");
  waitFor(engineIdle);
  const QList<ActionLabel*> tiles = window.findChildren<ActionLabel*>();
  ASSERT_EQ(tiles.size(), 2);
  for (ActionLabel* tile : tiles)
    EXPECT_EQ(tile->property("src_width").isValid(), tile == window.currentTile())
        << tile->property("src_path").toString().toStdString();
  EXPECT_TRUE(dialogs_.isEmpty()) << dialogs_.join(", ").toStdString();
}

// The request id decides two things separately: whether the picture is shown and whether the busy
// state ends. Id 1 shows its picture but leaves the window busy, ids 9, 10 and 11 do neither, and
// the remaining ids in the table do both, 42 and 0 included.
TEST_F(DocumentFlowTest, AnswersEndTheBusyStateByRequestId) {
  struct SCase {
    int requestId;
    bool stillBusy;
    bool shown;
  } const cases[] = {
      {-1, false, true}, {1, true, true},  {2, false, true},  {3, false, true},  {6, false, true},
      {9, true, false},  {10, true, false}, {11, true, false}, {0, false, true},  {42, false, true},
  };
  CMainWindow& window = shownWindow();
  window.renderView()->setImageInfo(40, 30, 1.0);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.requestId);
    // Empties the view left by the case before, so that a picture found afterwards can only come
    // from this id.
    window.renderView()->clearImage(true);
    window.setProcessing();
    emit g_pIPClient->updatePreview(c.requestId, QImage());
    EXPECT_TRUE(window.isProcessing()) << "a null picture is ignored";
    emit g_pIPClient->updatePreview(c.requestId, picture());
    EXPECT_EQ(window.isProcessing(), c.stillBusy);
    EXPECT_EQ(!window.renderView()->resultImage().isNull(), c.shown);
    // Save follows the busy state and not the picture: after id 1 a picture is shown, but Save
    // stays disabled.
    EXPECT_EQ(window.action("Save")->isEnabled(), !c.stillBusy);
  }
}

// A failed load also clears the old name and the modified mark, so the window no longer stands for
// the document it showed before.
TEST_F(DocumentFlowTest, AFailedLoadShowsMessageFourAndLaterAnswersOnlyEndTheBusyState) {
  CMainWindow& window = shownWindow();
  window.setImageName("old.jpg");
  window.setModified(true);
  window.setProcessing();
  emit g_pIPClient->updateWorkingImg(-1, 0, 0, 0, 0, -1, QString(), false);
  EXPECT_EQ(dialogs_, QStringList({"message 4"}));
  EXPECT_FALSE(window.isProcessing());
  EXPECT_FALSE(window.isModified());
  EXPECT_TRUE(window.imageName().isEmpty());
  EXPECT_FALSE(window.action("Save")->isEnabled());
  window.setProcessing();
  // In the test of request ids above, id 3 shows its picture. After a failed load the same answer
  // still ends the busy state, but the view stays empty.
  emit g_pIPClient->updatePreview(3, picture());
  EXPECT_FALSE(window.isProcessing());
  EXPECT_TRUE(window.renderView()->resultImage().isNull());
}

// Three exposures one pixel wide merge through the window into a picture of their size. A tone
// mapping that the engine fails (here a method it does not know) says why under message 4 instead
// of leaving the window waiting for a preview, and the window opens the next picture.
TEST_F(DocumentFlowTest, ANarrowMergeOpensAndAFailedToneMappingSaysWhyAndLeavesTheWindowUsable) {
  CMainWindow& window = shownWindow();
  QStringList messages;
  // This hook keeps the detail text together with the message number, because the reason for the
  // failure is checked below and entries such as "message 4" do not hold it.
  tarnwick::setModalHook([&](QDialog& dialog) {
    if (auto* message = qobject_cast<CInformationDlg*>(&dialog))
      messages << QString("%1: %2").arg(message->messageId()).arg(message->detail());
    return DialogAnswer::Ok;
  });
  QStringList files;
  for (int k = 1; k <= 3; ++k) {
    QImage narrow(1, 2000, QImage::Format_RGB888);
    // The three pictures differ in brightness as exposures do, and no channel passes 255: at k = 3
    // red is 180, green reaches at most 49 * 3 + 20 = 167, and blue is 120.
    for (int y = 0; y < narrow.height(); ++y) narrow.setPixel(0, y, qRgb(k * 60, (y % 50) * k + 20, 40 * k));
    files << home_.filePath(QString("narrow%1.jpg").arg(k));
    ASSERT_TRUE(narrow.save(files.back()));
  }
  window.mergeFiles(files, true, false);
  ASSERT_TRUE(waitUntilReady(window));
  EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
  EXPECT_EQ(window.renderView()->imageSize(), QSize(1, 2000));

  Zal::AlgorithmValues values{};
  // The other values keep their initial zeros. The number 7 has to come back in the engine's
  // message.
  values[EPA_TONEMAPPING] = 7;
  window.setProcessing();
  // The values go straight to the client and not through the panel, so the busy state was set by
  // hand just before. The failure has to end it, as no preview will come.
  g_pIPClient->applyParameterSet(values.data(), {{0, 192}, {192, 0}, {192, 192}});
  ASSERT_TRUE(waitFor([&] { return !window.isProcessing(); }));
  ASSERT_EQ(messages.size(), 1);
  // Only the number at the start and the reason at the end are compared, so the wording between
  // them is free to change.
  EXPECT_TRUE(messages[0].startsWith("4: ") && messages[0].endsWith("Unknown tone-mapping method 7"))
      << messages[0].toStdString();
  EXPECT_TRUE(window.action("Open a File")->isEnabled());
  EXPECT_TRUE(window.action("Create HDR")->isEnabled());

  answerFileDialogs(writeImageFile("next.jpg"));
  window.onOpenFile();
  ASSERT_TRUE(waitUntilReady(window));
  EXPECT_EQ(window.renderView()->imageSize(), QSize(64, 48));
  // Still the one message from the failed tone mapping: opening the next picture added none.
  EXPECT_EQ(messages.size(), 1);
}

// The name is built from the first file without its suffix and from the count of the others: three
// files starting with IMG_0101.JPG give "IMG_0101", "_1And", 2 and "More".
TEST_F(DocumentFlowTest, MergedDocumentIsNamedAfterItsFirstExposure) {
  CMainWindow& window = shownWindow();
  const QStringList files{home_.filePath("IMG_0101.JPG"), home_.filePath("IMG_0102.JPG"),
                          home_.filePath("IMG_0103.JPG")};
  window.mergeFiles(files, false, false);
  // The files do not exist, so the real merge could only fail. The preview is emitted by hand at
  // once, before any events are processed that could deliver that failure.
  emit g_pIPClient->updatePreview(2, picture());
  EXPECT_EQ(window.imageName(), "IMG_0101_1And2More");
  EXPECT_FALSE(window.isProcessing());
}

// The angle counts counter-clockwise and stays within 0 to 270. A clockwise turn takes 90 away, so
// 0 becomes 270, and a counter-clockwise turn adds 90, so 270 becomes 0.
TEST_F(DocumentFlowTest, QuarterTurnsCycleAndMarkTheDocument) {
  CMainWindow& window = shownWindow();
  QList<int> clockwise, counter;
  for (int k = 0; k < 4; ++k) {
    window.onRotateClockwise();
    clockwise << window.rotationAngle();
  }
  for (int k = 0; k < 4; ++k) {
    window.onRotateCounterClockwise();
    counter << window.rotationAngle();
  }
  EXPECT_EQ(clockwise, QList<int>({270, 180, 90, 0}));
  EXPECT_EQ(counter, QList<int>({90, 180, 270, 0}));
  EXPECT_EQ(window.renderView()->m_rotation, 0);
  // The angle is back at 0 after eight turns, but the document still counts as modified: the mark
  // records that turns were made, not that the result differs.
  EXPECT_TRUE(window.isModified());
  EXPECT_TRUE(window.action("Undo")->isEnabled());
}

TEST_F(DocumentFlowTest, CropAndEffectDialogsRunFromTheReadyState) {
  CMainWindow& window = shownWindow();
  // Each dialog notes whether the window was ready while it ran, and is closed at once.
  bool readyWhileShown = false;

  // The full-resolution picture of another request only ends the busy state.
  window.setProcessing();
  emit g_pIPClient->updateFullImg(16, picture());
  EXPECT_FALSE(window.isProcessing());
  // Only the answer with id 15 opens the crop dialog; id 16 must not leave one behind in the
  // window.
  EXPECT_EQ(window.findChild<CCutDlg*>(), nullptr);

  // The crop dialog is answered through the dialogs' hook.
  window.setProcessing();
  tarnwick::setModalHook([&](QDialog& dialog) {
    EXPECT_NE(qobject_cast<CCutDlg*>(&dialog), nullptr);
    // The hook is called while the dialog is being run, so this catches the window's state at that
    // moment. It was set busy beforehand and must be ready by now.
    readyWhileShown = !window.isProcessing();
    return tarnwick::DialogAnswer::Cancel;
  });
  emit g_pIPClient->updateFullImg(15, picture());
  answerDialogs(tarnwick::DialogAnswer::Ok);
  EXPECT_TRUE(readyWhileShown);
  EXPECT_TRUE(window.action("Save")->isEnabled());
  // A crop confirmed without a picture changes nothing.
  window.applyCut(QImage(), QVector<double>(7, 1.0));
  EXPECT_FALSE(window.isModified());

  // Without this reset, the true left by the crop dialog would satisfy the check on the effect
  // dialog.
  readyWhileShown = false;
  window.setProcessing();
  tarnwick::setModalHook([&](QDialog& dialog) {
    EXPECT_NE(qobject_cast<CEffectWidget*>(&dialog), nullptr);
    readyWhileShown = !window.isProcessing();
    return tarnwick::DialogAnswer::Cancel;
  });
  // 0 is the value of QDialog::Rejected, which fits the Cancel given by the hook.
  EXPECT_EQ(window.execEffectDialog(), 0);
  EXPECT_TRUE(readyWhileShown);
  EXPECT_TRUE(window.action("Save")->isEnabled());
}

TEST_F(DocumentFlowTest, SaveAsSetsTheTargetAndFormatOnlyWhenAFileIsChosen) {
  CMainWindow& window = shownWindow();
  // The first Save asks; a name typed without a suffix gets the chosen type's.
  answerFileDialogs(home_.filePath("first"), "Tiff File 16-bit (*.tif)");
  window.onsaveFile();
  EXPECT_EQ(fileCaptions_, QStringList({"Save File"}));
  // The typed name "first" had no suffix, so ".tif" comes from the chosen filter. The same filter
  // turns on 16-bit saving.
  EXPECT_EQ(window.saveFilePath(), home_.filePath("first.tif"));
  EXPECT_TRUE(window.save16Bit());
  EXPECT_TRUE(window.isProcessing());
  emit g_pIPClient->saveOK(9, true);
  // For a save, the answer with id 9 ends the busy state, whereas a preview with id 9 leaves it
  // on.
  EXPECT_FALSE(window.isProcessing());
  // Only the folder is remembered, not the file. A newly made QSettings object reads what the
  // window has stored.
  EXPECT_EQ(QSettings(settingsPath, QSettings::IniFormat).value("qorzusession/LastSavePath").toString(),
            home_.path());

  // The second Save writes to the same file without asking, again as 16-bit.
  window.onsaveFile();
  // The count is still 1, so the second Save brought up no file dialog.
  EXPECT_EQ(fileCaptions_.size(), 1);
  EXPECT_TRUE(window.isProcessing());
  emit g_pIPClient->saveOK(9, true);

  // A cancelled Save As under another type changes neither the target nor the format.
  answerFileDialogs(QString(), "HDR File (*.hdr)");
  EXPECT_FALSE(window.onsaveFileAs());
  EXPECT_EQ(window.saveFilePath(), home_.filePath("first.tif"));
  EXPECT_TRUE(window.save16Bit());
  // The cancelled dialog had the HDR filter selected, so this shows that the filter is ignored
  // when no path comes with it.
  EXPECT_FALSE(window.isSavingHdr());
  EXPECT_FALSE(window.isProcessing());
  // One message for each of the two answered saves; the cancelled Save As adds none.
  EXPECT_EQ(dialogs_, QStringList({"message 1", "message 1"}));
  waitFor(engineIdle);
}

}  // namespace
}  // namespace mainwindow_testing
