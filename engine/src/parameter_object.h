#pragma once
// The frame of every public object class: the CBaseObject operations on top of a Node, and typed
// parameters that setters store under a lock, that the project file may preset, and that the
// class's process hook reads.
#include "node.h"
#include "setting_values.h"

#include <array>
#include <mutex>
#include <variant>

namespace Zal::detail {

// A parameter that a project file may preset: its key and where it lives in the parameter record.
template <class P>
struct Field {
  const char* key;
  std::variant<int P::*, double P::*, bool P::*> member;
};

// For parameter records without presettable values.
template <class P>
inline constexpr std::array<Field<P>, 0> noFields{};

template <class Api>
class NodeObject : public Api, public Node {
 public:
  using Node::Node;
  CBaseObject& object() override { return *this; }
  int execute(bool followGraph) override { return executeFrom(followGraph); }
  void setEnabled(bool on) override { enable(on); }
  bool isEnabled() const override { return enabled(); }
  int getLastError(QString* message) const override { return lastError(message); }
};

// P is a plain record of the class's parameters with a static `fields` array.
template <class Api, class P>
class ParameterObject : public NodeObject<Api> {
 public:
  using NodeObject<Api>::NodeObject;

  // A copy of the parameters, as a run reads them.
  P params() const {
    std::lock_guard lock(mutex_);
    return params_;
  }

  Status applySetting(const QString& key, const QString& value) override {
    for (const Field<P>& field : P::fields)
      if (key == QLatin1String(field.key)) return std::visit([&](auto member) { return assign(member, key, value); }, field.member);
    return Node::applySetting(key, value);
  }

 protected:
  // A setter: records the call, then stores the value.
  template <class Fn>
  void change(const char* method, const QVariantList& arguments, Fn&& update) {
    this->record(method, arguments);
    std::lock_guard lock(mutex_);
    update(params_);
  }

  // For values that a run finds (measured results) rather than a caller sets.
  template <class Fn>
  void store(Fn&& update) {
    std::lock_guard lock(mutex_);
    update(params_);
  }

 private:
  Status assign(int P::*member, const QString& key, const QString& text) { return assignParsed(member, key, text, parseInteger); }
  Status assign(double P::*member, const QString& key, const QString& text) { return assignParsed(member, key, text, parseReal); }
  Status assign(bool P::*member, const QString& key, const QString& text) { return assignParsed(member, key, text, parseFlag); }

  template <class T, class Parse>
  Status assignParsed(T P::*member, const QString& key, const QString& text, Parse parse) {
    T value{};
    if (!parse(text, &value)) return invalidValue(key, text);
    store([&](P& p) { p.*member = value; });
    return {};
  }

  mutable std::mutex mutex_;
  P params_;
};

}  // namespace Zal::detail
