/*
 * Builds a project from a text file that declares one entity or object per line. Each line is
 * split into words and settings, and the loader turns it into a node, wires it to entities
 * declared above and adds it to the project. Loading stops at the first bad line, with the path
 * and line number in the message, and the half-built project is dropped. Because names resolve
 * upwards and late writes are refused, the declared order can serve as the run order.
 */
#include "project_loader.h"

#include "image_entity.h"
#include "objects/object_factory.h"

#include <QFile>
#include <QPair>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace Zal::detail {

namespace {

// One line of a project file, split into words; "key=value" words are settings.
struct Line {
  // Counted from 1, which leaves 0 free to mean "not declared" in the name lookup.
  int number = 0;
  QStringList words;
  QList<QPair<QString, QString>> settings;
};

class Loader {
 public:
  Loader(Engine& engine, const ObjectFactory& factory) : engine_(engine), factory_(factory) {}

  // Empty on success, else what is wrong with the line.
  QString take(const Line& line);
  // Gives the project away and leaves a null pointer, so it must be the last call: empty() would
  // then read through null.
  std::unique_ptr<Project> finish() { return std::move(project_); }
  bool empty() const { return project_->nodes().empty(); }

 private:
  QString takeEntity(const Line& line);
  QString takeObject(const Line& line);
  QString addNode(std::unique_ptr<Node> node, const Line& line, const QList<QPair<QString, QString>>& settings);
  QString resolveEntities(const QString& list, std::vector<ImageEntity*>* entities) const;
  QString checkWrites(const Node& writer, const std::vector<ImageEntity*>& outputs, const std::vector<ImageEntity*>& inputs) const;

  Engine& engine_;
  const ObjectFactory& factory_;
  std::unique_ptr<Project> project_ = std::make_unique<Project>();
  QHash<QString, int> declaredOn_;                          // name -> line
  // The project holds its nodes through unique_ptr, so these addresses stay valid while its list
  // grows.
  QHash<const ImageEntity*, QPair<QString, int>> readBy_;  // entity -> first reader and its line
};

QString Loader::take(const Line& line) {
  // Needs at least one word; the reading loop answers a line of settings alone by itself.
  const QString& keyword = line.words.front();
  if (keyword == QLatin1String("entity")) return takeEntity(line);
  if (keyword == QLatin1String("object")) return takeObject(line);
  return QStringLiteral("unknown keyword '%1' (expected entity or object)").arg(keyword);
}

QString Loader::takeEntity(const Line& line) {
  // Settings are not among the words, so the count stays 2 however many follow the name.
  if (line.words.size() != 2) return QStringLiteral("expected: entity <name> [<setting>=<value> ...]");
  return addNode(std::make_unique<ImageEntity>(engine_, line.words[1], QStringLiteral("CImageEntity")), line, line.settings);
}

QString Loader::takeObject(const Line& line) {
  if (line.words.size() != 3) return QStringLiteral("expected: object <name> <class> [in=...] [side=...] [out=...] [<setting>=<value> ...]");
  const QString& name = line.words[1];
  const QString& className = line.words[2];
  // Owned here until it is added, so each early return below also frees the node.
  std::unique_ptr<Node> node = factory_.make(className, engine_, name);
  if (!node) return QStringLiteral("unknown class '%1'").arg(className);
  std::vector<ImageEntity*> inputs, sideInputs, outputs;
  QList<QPair<QString, QString>> settings;
  // The three wiring keys are used up here and do not reach the node as settings. Repeating one
  // appends: "in=a in=b" means the same as "in=a,b".
  for (const auto& [key, value] : line.settings) {
    QString error;
    if (key == QLatin1String("in"))
      error = resolveEntities(value, &inputs);
    else if (key == QLatin1String("side"))
      error = resolveEntities(value, &sideInputs);
    else if (key == QLatin1String("out"))
      error = resolveEntities(value, &outputs);
    else
      settings.append({key, value});
    if (!error.isEmpty()) return error;
  }
  std::vector<ImageEntity*> read = inputs;
  read.insert(read.end(), sideInputs.begin(), sideInputs.end());
  if (const QString error = checkWrites(*node, outputs, read); !error.isEmpty()) return error;
  // The first reader is kept, so an error message names the earliest line that reads the entity.
  for (const ImageEntity* input : read)
    if (!readBy_.contains(input)) readBy_.insert(input, {name, line.number});
  node->connect(std::move(inputs), std::move(sideInputs), std::move(outputs));
  return addNode(std::move(node), line, settings);
}

QString Loader::addNode(std::unique_ptr<Node> node, const Line& line, const QList<QPair<QString, QString>>& settings) {
  // A missing name yields 0, and real line numbers start at 1. Entities and objects share this one
  // set of names.
  if (const int first = declaredOn_.value(node->name()); first > 0)
    return QStringLiteral("duplicated name '%1' (first declared on line %2)").arg(node->name()).arg(first);
  // Applied before the node joins the project, so a node with a refused setting is not added.
  for (const auto& [key, value] : settings)
    if (const Status status = node->applySetting(key, value); status.failed()) return status.message;
  // Must come before the next line, which moves the node away and leaves the pointer null.
  declaredOn_.insert(node->name(), line.number);
  project_->add(std::move(node));
  return {};
}

QString Loader::resolveEntities(const QString& list, std::vector<ImageEntity*>* entities) const {
  // Empty parts are kept, so "a,,b" or a bare "in=" looks up an empty name and is refused.
  for (const QString& name : list.split(QLatin1Char(','))) {
    // The cast gives null both for an unknown name and for the name of an object, so one message
    // serves both.
    auto* entity = dynamic_cast<ImageEntity*>(project_->find(name));
    if (!entity) return QStringLiteral("'%1' is not an image entity declared above").arg(name);
    entities->push_back(entity);
  }
  return {};
}

// The declared order is the run order, so nothing may write an entity that an object above reads.
QString Loader::checkWrites(const Node& writer, const std::vector<ImageEntity*>& outputs, const std::vector<ImageEntity*>& inputs) const {
  for (const ImageEntity* output : outputs) {
    if (std::find(inputs.begin(), inputs.end(), output) != inputs.end())
      return QStringLiteral("'%1' reads and writes '%2'").arg(writer.name(), output->name());
    if (const auto reader = readBy_.constFind(output); reader != readBy_.constEnd())
      return QStringLiteral("'%1' writes '%2', which '%3' on line %4 reads before")
          .arg(writer.name(), output->name(), reader->first)
          .arg(reader->second);
  }
  return {};
}

// Splits a line into words and settings; false for a blank line or a comment.
bool splitLine(const QString& text, Line* line) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QString trimmed = text.trimmed();
  // A '#' marks a comment only at the start of the trimmed line. In "entity a # note" it counts as
  // a word, and the line is refused for having too many.
  if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) return false;
  for (const QString& word : trimmed.split(spaces, Qt::SkipEmptyParts)) {
    // The first '=' divides the word, so "key=a=b" gives the value "a=b". Since lines are split at
    // spaces beforehand, a value cannot contain one.
    const int equals = word.indexOf(QLatin1Char('='));
    if (equals < 0)
      line->words << word;
    else
      line->settings.append({word.left(equals), word.mid(equals + 1)});
  }
  return true;
}

}  // namespace

LoadedProject loadProjectFile(const QString& path, Engine& engine, const ObjectFactory& factory) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {nullptr, Status::failure(QStringLiteral("%1: cannot open project file (%2)").arg(path, file.errorString()), kProjectUnreadable)};
  QTextStream in(&file);
  Loader loader(engine, factory);
  // The number also advances on skipped lines, so messages match the line count of the file.
  for (int number = 1; !in.atEnd(); ++number) {
    Line line{number, {}, {}};
    if (!splitLine(in.readLine(), &line)) continue;
    const QString error = line.words.isEmpty() ? QStringLiteral("a line must start with entity or object") : loader.take(line);
    if (!error.isEmpty()) return {nullptr, Status::failure(QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(error), kProjectInvalid)};
  }
  // Asked before finish(), which hands the project over.
  if (loader.empty()) return {nullptr, Status::failure(QStringLiteral("%1: the project declares no objects").arg(path), kProjectInvalid)};
  return {loader.finish(), {}};
}

}  // namespace Zal::detail

