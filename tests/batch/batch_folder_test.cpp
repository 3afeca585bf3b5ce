// What a batch job reads of its folder: the pictures it takes, the sets they form and the names of
// the sets' results, as the dialog checks them and the worker runs them.
#include "batch_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first files of the sets that the named files form with `perSet` exposures each, and their
// results' base names.
QStringList sets(const QStringList& files, int perSet, QStringList* results = nullptr) {
  QTemporaryDir folder;
  for (const QString& name : files) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
  }
  const QList<Zal::SBatchFile> listed = Zal::listBatchFolder(folder.path(), Zal::batchPatterns(3));
  QStringList firsts;
  for (int start : Zal::setStarts(listed, perSet)) {
    firsts << listed[start].name;
  }
  if (results) *results = Zal::setResultNames(firsts, perSet);
  return firsts;
}

TEST(BatchFolder, SetsAreRunsOfOneSuffixInNameOrder) {
  const struct {
    QStringList files;
    int perSet;
    QStringList firsts;
  } cases[] = {
      {{"a1.jpg", "a2.jpg", "a3.jpg", "b1.jpg", "b2.jpg", "b3.jpg"}, 3, {"a1.jpg", "b1.jpg"}},
      // The upper-cased suffixes of x.jpg and y.JPG agree; z.png is left over.
      {{"p.png", "q.png", "x.jpg", "y.JPG", "z.png"}, 2, {"p.png", "x.jpg"}},
      // At m.tif the suffixes differ, so the run starts one name later.
      {{"m.tif", "n.jpg", "o.jpg", "p.jpg"}, 3, {"n.jpg"}},
      {{"B.jpg", "a.jpg", "c.jpg"}, 1, {"a.jpg", "B.jpg", "c.jpg"}},
      {{"e1.jpeg", "e2.jpeg", "e3.jpeg"}, 3, {"e1.jpeg"}},
      {{"r1.srw", "r2.SRW"}, 2, {"r1.srw"}},
      // Not pictures of a batch, hidden, or too few.
      {{"notes.txt", "a.doc", ".h1.jpg", ".h2.jpg"}, 2, {}},
      {{"a.jpg", "b.jpg"}, 3, {}},
      {{"a.jpg", "b.jpg"}, 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(sets(c.files, c.perSet), c.firsts) << c.files.join(' ').toStdString();
}

TEST(BatchFolder, ResultsAreNamedAfterTheSetsFirstFile) {
  QStringList results;
  sets({"trip.day1.jpg", "trip.day2.jpg", "x1.png"}, 2, &results);
  EXPECT_EQ(results, QStringList{"trip.day1And1More"});
  results.clear();
  sets({"p.png", "q.png"}, 1, &results);
  EXPECT_EQ(results, QStringList({"pAnd0More", "qAnd0More"}));
}

// No result of a job takes another's place: names met before, without regard to case, are numbered.
TEST(BatchFolder, ResultNamesOfOneJobAreDistinct) {
  QStringList results;
  sets({"p.jpg", "P.png", "p.tif", "p_2.jpg", "q.jpg"}, 1, &results);
  EXPECT_EQ(results, QStringList({"pAnd0More", "PAnd0More_2", "pAnd0More_3", "p_2And0More", "qAnd0More"}));
  EXPECT_EQ(Zal::setResultNames({"p.jpg", "p.png"}, 3), QStringList({"pAnd2More", "pAnd2More_2"}));
  EXPECT_EQ(Zal::singleResultNames({"p.jpg", "p.png", "p_Vexl.jpg", "P.JPG"}),
            QStringList({"p_Vexl", "p_Vexl_2", "p_Vexl_Vexl", "P_Vexl_3"}));
}

TEST(BatchFolder, EachModeTakesItsOwnPictures) {
  EXPECT_EQ(Zal::batchPatterns(3).size(), 28);
  EXPECT_TRUE(Zal::batchPatterns(1).contains("*.jpeg"));
  EXPECT_FALSE(Zal::batchPatterns(1).contains("*.nef"));
  EXPECT_TRUE(Zal::batchPatterns(0).contains("*.NEF"));
  EXPECT_EQ(Zal::batchPatterns(2), QStringList({"*.hdr", "*.exr"}));
  EXPECT_TRUE(Zal::batchPatterns(7).isEmpty());
  EXPECT_TRUE(Zal::listBatchFolder(QDir::tempPath(), Zal::batchPatterns(7)).isEmpty());
}

}  // namespace
