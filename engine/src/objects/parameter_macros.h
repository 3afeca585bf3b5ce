#pragma once
// Getter and setter of one parameter of a ParameterObject, named as the public class names them.
// One macro writes both, so the name the call recorder reports is always the setter's own.

#define ZAL_SETTER(Type, Setter, member)                                                   \
  void Setter(Type value) override {                                                       \
    this->change(#Setter, {QVariant::fromValue(value)}, [=](auto& p) { p.member = value; }); \
  }

#define ZAL_GETTER(Type, Getter, member) \
  Type Getter() const override { return this->params().member; }

#define ZAL_PARAMETER(Type, Name, member) \
  ZAL_GETTER(Type, get##Name, member)     \
  ZAL_SETTER(Type, set##Name, member)
