/*
 * Runs the whole update check against a local HTTP server and a temporary program folder, then
 * tests the HTTP client beneath it by itself. A check reads the installed version and the list's
 * URL from config/version.cfg, fetches the list, downloads notes and pictures into download/ and
 * writes the newer versions to config/patchlist.cfg, which readPatchList turns back into entries.
 * The version file and the server's answers have to be in place before check() runs. The server's
 * request record grows over all checks of one test.
 */
#include "http_get.h"
#include "local_http_server.h"
#include "support/write_seam.h"
#include "update_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace {

using tarnwick::testing::LocalHttpServer;
using namespace std::chrono_literals;

// The text <missing> marks a file that cannot be opened, which an empty result could not tell from
// an empty file.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A program folder with config/version.cfg and an update server on 127.0.0.1.
class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder lies one level below the temporary root, so that a file written beside it
    // would show up in root_.
    ASSERT_TRUE(QDir(root_.path()).mkpath("program/config"));
    folder_ = root_.filePath("program");
  }

  // Takes the whole version line, such as Version=1.0.0, and points UpdateURL at this test's
  // server, whose port differs from run to run.
  void install(const QByteArray& version, const std::string& listPath = "/patchlist.cfg") {
    writeFile(folder_ + "/config/version.cfg",
              "[Main]\n" + version + "\nUpdateURL=" + QByteArray::fromStdString(server_.url(listPath)) + "\n");
  }
  void serveList(const std::string& body) { server_.answer("/patchlist.cfg", LocalHttpServer::ok(body)); }
  // Entries of five tokens; "..." stands for no file.
  std::string entry(const std::string& version, const std::string& notes = "...", const std::string& picture = "...") {
    // Turns a path into a full URL and lets the no-file mark through: entry("2.0.0") gives "2.0.0
    // x y ... ...".
    const auto link = [this](const std::string& path) { return path == "..." ? path : server_.url(path); };
    return version + " x y " + link(notes) + " " + link(picture) + "\n";
  }
  QByteArray patchList() const { return readAll(folder_ + "/config/patchlist.cfg"); }
  int check() { return checkForUpdate("tarnwick", folder_); }

  QTemporaryDir root_;
  QString folder_;
  LocalHttpServer server_;
};

TEST_F(UpdateCheck, WithoutAnInstalledVersionNothingIsFetched) {
  writeFile(folder_ + "/config/version.cfg", "[Main]\nUpdateURL=" + QByteArray::fromStdString(server_.url("/patchlist.cfg")) + "\n");
  EXPECT_EQ(check(), kNoInstalledVersion);
  // Version 0.0.0 counts as no installed version, the same as a missing key. Both files name a
  // working URL, so the empty request record shows that the check stopped before it used the
  // network.
  install("Version=0.0.0");
  EXPECT_EQ(check(), kNoInstalledVersion);
  EXPECT_TRUE(server_.requests().empty());
  QFile::remove(folder_ + "/config/version.cfg");
  EXPECT_EQ(check(), kNoVersionConfig);
}

TEST_F(UpdateCheck, TakesNewerEntriesInAscendingOrder) {
  const struct {
    const char* name;
    // In the row with minor 300, 300 modulo 256 is 44, so 1.300.0 reads as 1.44.0 and lies below
    // the installed 1.50.0.
    QByteArray installed;
    // Tokens separated by white space, five to an entry. An entry is taken if its version is above
    // the installed one and above those taken before it: after 2.0.0, 1.5.0 is dropped and 2.1.0
    // kept.
    std::string list;
    int result;
    QByteArray patchList;
  } cases[] = {
      {"single entry without files", "Version=1.9.9", entry("2.0.0"), 1, "2.0.0\n...\n...\n"},
      {"descending second entry", "Version=1.0.0", entry("2.0.0") + entry("1.5.0") + entry("2.1.0"), 1,
       "2.0.0\n...\n...\n2.1.0\n...\n...\n"},
      {"two-number token skipped alone", "Version=1.0.0", "1.2 " + entry("2.0.0"), 1, "2.0.0\n...\n...\n"},
      {"minor 300 counts as 44", "Version=1.50.0", entry("1.300.0"), 0, "<missing>"},
      {"nothing newer", "Version=2.0.0", entry("2.0.0") + entry("1.0.0"), 0, "<missing>"},
      {"unfinished entry", "Version=1.0.0", "2.0.0 x y ...", 0, "<missing>"},
      {"hostile version tokens", "Version=1.0.0",
       entry("../../x") + entry("1.0.1/../../x") + entry("1.0.2\\x") + entry("1.0.3..x") + entry("1.0.4\x01x") +
           entry("3.0.0"),
       1, "3.0.0\n...\n...\n"},
      // Had the refused token been dropped alone, the date among the ignored tokens would start an entry.
      {"a refused token drops its whole entry", "Version=1.0.0",
       "1.2.3/../x 2024.01.15 2024.01.16 ... ...\n" + entry("3.0.0"), 1, "3.0.0\n...\n...\n"},
      {"version tokens as the server wrote them", "Version=1.0.0", entry("02.1.0") + entry("2.1.1-beta"), 1,
       "02.1.0\n...\n...\n2.1.1-beta\n...\n...\n"},
  };
  for (const auto& c : cases) {
    // A list left over from the row before would hide that a check wrote none.
    QFile::remove(folder_ + "/config/patchlist.cfg");
    install(c.installed);
    serveList(c.list);
    EXPECT_EQ(check(), c.result) << c.name;
    EXPECT_EQ(patchList(), c.patchList) << c.name;
  }
  // Hostile tokens wrote nothing beside the program folder.
  EXPECT_EQ(QDir(root_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"program"});
}

// The stored name is built from the version, so a URL ending in .png-large is saved as .png. For
// 2.1.0 the notes carry another program's name and the picture another version's; both are
// refused, yet the version itself stays listed.
TEST_F(UpdateCheck, DownloadsNotesAndPicturesNamedForTheVersion) {
  install("Version=1.0.0");
  server_.answer("/notes/tarnwick2.0.0.txt", LocalHttpServer::ok("Faster merging."));
  server_.answer("/pictures/tarnwick2.0.0.png-large", LocalHttpServer::ok("PNG bytes"));
  serveList(entry("2.0.0", "/notes/tarnwick2.0.0.txt", "/pictures/tarnwick2.0.0.png-large") +
            entry("2.1.0", "/notes/otherapp2.1.0.txt", "/pictures/tarnwick2.0.0.png"));
  EXPECT_EQ(check(), kNewerVersionTaken);
  EXPECT_EQ(patchList(),
            "2.0.0\n./download/tarnwick2.0.0.txt\n./download/tarnwick2.0.0.png\n"
            "2.1.0\n...\n...\n");
  EXPECT_EQ(readAll(folder_ + "/download/tarnwick2.0.0.txt"), "Faster merging.");
  EXPECT_EQ(readAll(folder_ + "/download/tarnwick2.0.0.png"), "PNG bytes");
  // The foreign and misnamed files were never asked for.
  EXPECT_EQ(server_.requests(),
            (std::vector<std::string>{"/patchlist.cfg", "/notes/tarnwick2.0.0.txt", "/pictures/tarnwick2.0.0.png-large"}));
}

// A version is read by its first three numbers; its files are named with the token as the server
// wrote it, unless that could name anything but a plain file in download/.
TEST_F(UpdateCheck, VersionTokensNameTheirFilesAsWritten) {
  install("Version=1.0.0");
  const struct {
    std::string token;
    bool taken;
  } cases[] = {{"2.1.0-beta", true}, {"2.01.0", true}, {"1.2.3/../x", false}, {"1.2.3\\..\\x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    QFile::remove(folder_ + "/config/patchlist.cfg");
    const std::string notes = "/notes/tarnwick" + c.token + ".txt";
    server_.answer(notes, LocalHttpServer::ok("Notes of " + c.token));
    serveList(entry(c.token, notes));
    // Requests of earlier rows stay in the record, so only the growth from here is counted.
    const std::size_t asked = server_.requests().size();
    if (!c.taken) {
      EXPECT_EQ(check(), kNoNewerVersion);
      EXPECT_EQ(patchList(), "<missing>");
      // The one request is for the list; the refused token's notes are not asked for.
      EXPECT_EQ(server_.requests().size() - asked, 1u);
      continue;
    }
    const QByteArray token = QByteArray::fromStdString(c.token);
    EXPECT_EQ(check(), kNewerVersionTaken);
    EXPECT_EQ(patchList(), token + "\n./download/tarnwick" + token + ".txt\n...\n");
    EXPECT_EQ(readAll(folder_ + "/download/tarnwick" + token + ".txt"), "Notes of " + token);
    UpdateInfoList list;
    readPatchList(list, folder_);
    ASSERT_EQ(list.size(), 1);
    // readPatchList gives back the token as written and turns ./download/ into a path under the
    // program folder.
    EXPECT_EQ(list[0].version, token);
    EXPECT_EQ(list[0].notesPath, QFile::encodeName(folder_ + "/download/tarnwick" + token + ".txt"));
  }
  // Just the two accepted tokens left a file here, and the check after this one shows that nothing
  // landed beside the program folder.
  EXPECT_EQ(QDir(folder_ + "/download").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"tarnwick2.01.0.txt", "tarnwick2.1.0-beta.txt"}));
  EXPECT_EQ(QDir(root_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"program"});
}

// A list of many versions is taken whole, in list order, and so is an answer sent in chunks.
TEST_F(UpdateCheck, ListsEveryNewerVersionFromAChunkedAnswer) {
  install("Version=1.0.0");
  const std::string notes(100 * 1024, 'n');
  // 102,400 bytes in chunks of 4,000 make 25 full chunks and a last one of 2,400.
  server_.answer("/tarnwick2.0.20.txt", LocalHttpServer::chunked(notes, 4000));
  std::string list = entry("0.9.0");
  QByteArray expected;
  for (int i = 1; i <= 20; ++i) {
    const std::string version = "2.0." + std::to_string(i);
    list += entry(version, i == 20 ? "/tarnwick2.0.20.txt" : "...");
    expected += QByteArray::fromStdString(version) + (i == 20 ? "\n./download/tarnwick2.0.20.txt\n...\n" : "\n...\n...\n");
  }
  // Chunks of 7 bytes cut through the tokens: the third is "...", a line end and "2.0", so 2.0.1
  // is read whole only if the chunks are joined before the list is parsed.
  server_.answer("/patchlist.cfg", LocalHttpServer::chunked(list, 7, "X-Checksum: none\r\n"));
  EXPECT_EQ(check(), kNewerVersionTaken);
  EXPECT_EQ(patchList(), expected);
  EXPECT_EQ(readAll(folder_ + "/download/tarnwick2.0.20.txt"), QByteArray::fromStdString(notes));
  UpdateInfoList taken;
  readPatchList(taken, folder_);
  ASSERT_EQ(taken.size(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(taken[i].version, "2.0." + QByteArray::number(i + 1));
}

TEST_F(UpdateCheck, FailedAnswersKeepTheOldFiles) {
  install("Version=1.0.0");
  ASSERT_TRUE(QDir(folder_).mkpath("download"));
  // The old list and notes are there from the start, so a failed answer that emptied or removed
  // either would be noticed.
  writeFile(folder_ + "/config/patchlist.cfg", "1.5.0\n...\n...\n");
  writeFile(folder_ + "/download/tarnwick2.0.0.txt", "old notes");

  // The list itself: not found, no blank line after the headers, a chunk size that is no number.
  for (const std::string& answer : {std::string("HTTP/1.0 404 Not Found\r\n\r\n") + entry("2.0.0"),
                                    "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n" + entry("2.0.0"),
                                    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + entry("2.0.0") +
                                        "\r\n0\r\n\r\n"}) {
    // Each answer carries a 2.0.0 entry, newer than the installed version, so taking it would
    // change both the result and the stored list.
    server_.answer("/patchlist.cfg", answer);
    EXPECT_EQ(check(), kNoNewerVersion) << answer;
    EXPECT_EQ(patchList(), "1.5.0\n...\n...\n");
  }

  // A notes download that fails or is cut short: the old file stays and is not listed.
  for (const std::string& notesAnswer :
       {std::string("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"),
        std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nnew\r\n"),
        std::string("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\ncut short")}) {
    server_.answer("/tarnwick2.0.0.txt", notesAnswer);
    serveList(entry("2.0.0", "/tarnwick2.0.0.txt"));
    // A failed download costs the version its notes, not its place in the list.
    EXPECT_EQ(check(), kNewerVersionTaken);
    EXPECT_EQ(patchList(), "2.0.0\n...\n...\n");
    EXPECT_EQ(readAll(folder_ + "/download/tarnwick2.0.0.txt"), "old notes");
  }
}

// On a full disk no download and no list replaces its old file, and nothing is taken.
TEST_F(UpdateCheck, AFullDiskKeepsTheOldFiles) {
  install("Version=1.0.0");
  ASSERT_TRUE(QDir(folder_).mkpath("download"));
  writeFile(folder_ + "/config/patchlist.cfg", "1.5.0\n...\n...\n");
  writeFile(folder_ + "/download/tarnwick2.0.0.txt", "old notes");
  server_.answer("/tarnwick2.0.0.txt", LocalHttpServer::ok("new notes, longer than the room left"));
  serveList(entry("2.0.0", "/tarnwick2.0.0.txt"));
  {
    // Limits writing for this block only; reached() confirms that the check did run into the
    // limit, so the result comes from the full disk and not from an earlier failure.
    tarnwick::testing::FullDisk full(5);
    EXPECT_EQ(check(), kNoNewerVersion);
    EXPECT_TRUE(full.reached());
  }
  EXPECT_EQ(patchList(), "1.5.0\n...\n...\n");
  EXPECT_EQ(readAll(folder_ + "/download/tarnwick2.0.0.txt"), "old notes");
  // Hidden files are listed too, so a temporary file left behind would fail here.
  EXPECT_EQ(QDir(folder_ + "/download").entryList(QDir::Files | QDir::Hidden), QStringList{"tarnwick2.0.0.txt"});
  EXPECT_EQ(QDir(folder_ + "/config").entryList(QDir::Files | QDir::Hidden), (QStringList{"patchlist.cfg", "version.cfg"}));
}

// A hostile server offers far more than a check keeps: every newer version is taken up to the
// newest 1,000, each file within its limit (notes 256 KiB, pictures 4 MiB), 8 MiB in all, the
// newest served first.
TEST_F(UpdateCheck, AHostileServerGetsNoMoreThanTheLimitsStored) {
  install("Version=1.0.0");
  const std::size_t MiB = std::size_t(1) << 20;
  const struct {
    const char* name;
    int entries;
    std::size_t notesSize, pictureSize;  // 0: none offered
    // Notes of 100 bytes all fit. Of the 3 MiB pictures two make 6 MiB and a third would pass 8
    // MiB in all; a 20 MiB picture is over its own limit of 4 MiB, and 1 MiB notes are over 256
    // KiB.
    int notesKept, picturesKept;         // counted from the newest
  } cases[] = {
      {"30 entries with 20 MB pictures", 30, 100, 20 * MiB, 30, 0},
      {"30 entries with 3 MB pictures", 30, 100, 3 * MiB, 30, 2},
      {"30 entries with 1 MB notes", 30, MiB, 100, 0, 30},
      {"1,100 entries", 1100, 0, 0, 0, 0},
  };
  int caseNumber = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that the sum of stored sizes counts this row alone.
    QDir(folder_ + "/download").removeRecursively();
    // A folder of its own for each row: prefix answers add up in the server and the first match
    // wins, so a reused prefix would serve the earlier row's sizes.
    const std::string folder = "/" + std::to_string(++caseNumber);
    server_.answerUnder(folder + "/notes/", LocalHttpServer::ok(std::string(c.notesSize, 'n')));
    server_.answerUnder(folder + "/pictures/", LocalHttpServer::ok(std::string(c.pictureSize, 'p')));
    std::string list;
    QByteArray expected;
    const int taken = std::min(c.entries, 1000);
    for (int i = 1; i <= c.entries; ++i) {
      const std::string version = "2.0." + std::to_string(i);
      list += entry(version, c.notesSize ? folder + "/notes/tarnwick" + version + ".txt" : "...",
                    c.pictureSize ? folder + "/pictures/tarnwick" + version + ".png" : "...");
      const int fromNewest = c.entries - i;
      // With 1,100 entries, 2.0.100 has fromNewest 1000 and is left out; 2.0.101 has 999 and comes
      // first in the expected list.
      if (fromNewest >= taken) continue;
      const QByteArray name = "./download/tarnwick" + QByteArray::fromStdString(version);
      expected += QByteArray::fromStdString(version) + "\n" + (fromNewest < c.notesKept ? name + ".txt" : "...") + "\n" +
                  (fromNewest < c.picturesKept ? name + ".png" : "...") + "\n";
    }
    serveList(list);
    // Files over a limit are still asked for: 30 entries with both files make 61 requests with the
    // list, while the 1,100 entries without files make one.
    const std::size_t asked = server_.requests().size();
    EXPECT_EQ(check(), kNewerVersionTaken);
    EXPECT_EQ(patchList(), expected);
    // The list, then each taken version's files.
    EXPECT_EQ(server_.requests().size() - asked, 1u + (c.notesSize ? taken : 0) + (c.pictureSize ? taken : 0));
    qint64 stored = 0;
    for (const QFileInfo& file : QDir(folder_ + "/download").entryInfoList(QDir::Files | QDir::Hidden)) {
      EXPECT_LE(file.size(), qint64(4 * MiB)) << file.fileName().toStdString();
      stored += file.size();
    }
    EXPECT_LE(stored, qint64(8 * MiB));
  }
}

// A server that never answers the downloads holds the check no longer than its download time: a
// download started just before the end gets only what is left of it, and the versions it did not
// reach are listed without their files.
TEST_F(UpdateCheck, DownloadsEndWithinTheirTimeWhateverTheServerHolds) {
  install("Version=1.0.0");
  std::string list;
  for (const std::string version : {"2.0.0", "2.1.0", "2.2.0"}) {
    const std::string notes = "/tarnwick" + version + ".txt", picture = "/tarnwick" + version + ".png";
    // No notes or picture gets an answer, so only the time limit can end the downloads.
    server_.stall(notes);
    server_.stall(picture);
    list += entry(version, notes, picture);
  }
  serveList(list);
  // Passed to the check in place of its default. With a second allowed on top for the list's
  // request, the check must end within 2.5 s.
  const auto downloadTime = 1500ms;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(checkForUpdate("tarnwick", folder_, downloadTime), kNewerVersionTaken);
  // The list's own request comes before the downloads' time starts.
  EXPECT_LT(std::chrono::steady_clock::now() - start, downloadTime + 1s);
  EXPECT_EQ(patchList(), "2.0.0\n...\n...\n2.1.0\n...\n...\n2.2.0\n...\n...\n");
}

TEST_F(UpdateCheck, ReadPatchListKeepsEntriesNewerThanTheInstalledVersion) {
  install("Version=1.5.0");
  // Of these, 1.0.0 is older than the installed 1.5.0, 1.2 is no full version and is skipped
  // alone, and 1.9.0 comes after the higher 2.0.0; 2.0.0 and 2.1.0 remain.
  writeFile(folder_ + "/config/patchlist.cfg",
            "1.0.0\n...\n...\n1.2\n2.0.0\n./download/tarnwick2.0.0.txt\n...\n1.9.0\n...\n...\n"
            "2.1.0\n...\n./download/tarnwick2.1.0.png\n");
  UpdateInfoList list;
  readPatchList(list, folder_);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].version, "2.0.0");
  EXPECT_EQ(list[0].notesPath, QFile::encodeName(folder_ + "/download/tarnwick2.0.0.txt"));
  EXPECT_EQ(list[0].picturePath, "");
  EXPECT_EQ(list[1].version, "2.1.0");
  EXPECT_EQ(list[1].notesPath, "");
  EXPECT_EQ(list[1].picturePath, QFile::encodeName(folder_ + "/download/tarnwick2.1.0.png"));

  // The same list again with a later program installed: nothing in it is newer than 3.0.0.
  install("Version=3.0.0");
  UpdateInfoList none;
  readPatchList(none, folder_);
  EXPECT_TRUE(none.isEmpty());
}

TEST(HttpGet, EndsWithinItsBudgets) {
  LocalHttpServer server;
  server.stall("/slow");
  // Filled beforehand to show that a failed request leaves the caller's text as it was.
  std::string body = "kept";
  EXPECT_EQ(tarnwick::update::sendGetRequest(server.url("/slow"), 300ms, 1024, body), tarnwick::update::kHttpNoAnswer);
  EXPECT_EQ(body, "kept");
  // A port where nothing listens, a URL of another form, a host that is no address.
  const int closedPort = [] {
    LocalHttpServer gone;
    // The port is taken from the end of the URL; the listener closes when gone is destroyed on
    // return, which leaves a port number that was valid a moment ago.
    return std::stoi(gone.url("").substr(gone.url("").rfind(':') + 1));
  }();
  // These fail before a request is out, hence another code than for the stalled path.
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/list", std::string("ftp://127.0.0.1/list"),
                                 std::string("http://127.0.0.1"), std::string("http://999.1.1.1/list")})
    EXPECT_EQ(tarnwick::update::sendGetRequest(url, 300ms, 1024, body), tarnwick::update::kHttpSendFailed) << url;
  EXPECT_EQ(body, "kept");
}

// The request is the one text every update server is built to read: the host without its port.
TEST(HttpGet, SendsTheRequestTextUpdateServersRead) {
  LocalHttpServer server;
  server.answer("/updates/patchlist.cfg", LocalHttpServer::ok("list"));
  std::string body;
  EXPECT_EQ(tarnwick::update::sendGetRequest(server.url("/updates/patchlist.cfg"), 1000ms, 1024, body),
            tarnwick::update::kHttpOk);
  EXPECT_EQ(body, "list");
  // The whole text is compared, so the order of the headers and the line ends count too.
  EXPECT_EQ(server.requestTexts(), std::vector<std::string>{"GET /updates/patchlist.cfg HTTP/1.1\r\nAccept: */*\r\n"
                                                             "Host: 127.0.0.1\r\nConnection: Close\r\n\r\n"});
}

TEST(HttpGet, SplitsUrls) {
  // A missing port becomes 80, and text after a blank in the path is cut off. An empty port, one
  // above 65535, or a blank or line break in the host refuses the URL; a line break there would
  // otherwise end the Host header early and start another.
  const struct {
    std::string url;
    bool splits;
    std::string host, port, path;
  } cases[] = {
      {"http://updates.example/patchlist.cfg", true, "updates.example", "80", "/patchlist.cfg"},
      {"http://127.0.0.1:8080/a/b.cfg trailing", true, "127.0.0.1", "8080", "/a/b.cfg"},
      {"http://host:/x", false},
      {"http://host:99999/x", false},
      {"http://ho st/x", false},
      {"http://host\r\nX-Injected: 1/x", false},
      {"https://host/x", false},
      {"http:///x", false},
  };
  for (const auto& c : cases) {
    const auto parts = tarnwick::update::splitUrl(c.url);
    ASSERT_EQ(parts.has_value(), c.splits) << c.url;
    if (!parts) continue;
    EXPECT_EQ(parts->host, c.host);
    EXPECT_EQ(parts->port, c.port);
    EXPECT_EQ(parts->path, c.path);
  }
}

// An empty body and a refusal are different results: "" is an accepted answer with nothing in it,
// nullopt an answer not to be used. The status must be exactly 200, so 2000 fails. With neither a
// length nor an encoding given, the body is what follows the blank line.
TEST(HttpGet, ReadsOnlyWholeStatus200Answers) {
  const std::string kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const struct {
    // Chunk sizes are hexadecimal: 00A is 10 bytes, 400 is 1024 and just fits the cap, 401 is 1025
    // and does not. The cap holds for the sum as well: 200 and 201 are 512 and 513 bytes, 1025
    // together.
    std::string response;
    std::optional<std::string> body;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\n\r\nlist", "list"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlist", "list"},
      {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nlist", ""},  // no blank line: empty body
      {"HTTP/1.0 404 Not Found\r\n\r\n200 OK", std::nullopt},
      {"HTTP/1.0 2000 OK\r\n\r\nlist", std::nullopt},
      {"200 OK\r\n\r\nlist", std::nullopt},
      {"HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nlist", std::nullopt},
      {"HTTP/1.0 200 OK\r\n\r\n" + std::string(1025, 'x'), std::nullopt},  // longer than the cap
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nlist", std::nullopt},
      // Chunked: sizes in either case, extensions and trailers ignored, a length header overruled.
      {kChunked + "2\r\nli\r\n2;name=value\r\nst\r\n0\r\n\r\n", "list"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: Chunked\r\n\r\n00A\r\n0123456789\r\n0\r\n"
       "Expires: never\r\n\r\n",
       "0123456789"},
      {kChunked + "400\r\n" + std::string(1024, 'x') + "\r\n0\r\n\r\n", std::string(1024, 'x')},
      {kChunked + "0\r\n\r\n", ""},
      {kChunked + "\r\nlist\r\n0\r\n\r\n", std::nullopt},                   // no size
      {kChunked + "4x\r\nlist\r\n0\r\n\r\n", std::nullopt},                 // a size that is no number
      {kChunked + "-4\r\nlist\r\n0\r\n\r\n", std::nullopt},
      {kChunked + "fffffffffffffffff4\r\nlist\r\n0\r\n\r\n", std::nullopt},  // beyond any size
      {kChunked + "401\r\n" + std::string(1025, 'x') + "\r\n0\r\n\r\n", std::nullopt},
      {kChunked + "200\r\n" + std::string(512, 'x') + "\r\n201\r\n" + std::string(513, 'x') + "\r\n0\r\n\r\n",
       std::nullopt},                                                                 // together beyond the cap
      {kChunked + "5\r\nlist\r\n0\r\n\r\n", std::nullopt},                  // a chunk longer than sent
      {kChunked + "3\r\nlist\r\n0\r\n\r\n", std::nullopt},                  // data past its size
      {kChunked + "4\r\nlist\r\n", std::nullopt},                               // no last chunk
      {kChunked + "4\r\nlist\r\n0\r\n", std::nullopt},                        // no blank line after it
      {kChunked + "4\r\nlist\r\n0\r\n\r\nmore", std::nullopt},              // bytes after the end
  };
  for (const auto& c : cases) EXPECT_EQ(tarnwick::update::responseBody(c.response, 1024), c.body) << c.response;
}

}  // namespace
