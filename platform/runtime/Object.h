#pragma once
// The root of the program's own class tree, and class names read from the
// compiler's type information (plain names, without namespaces).

#include <QString>
#include <typeinfo>

class QObject;

class TObject {
 public:
  virtual ~TObject() = default;
};

// The plain class name of a type_info ("TMysqlDBHelper").
QString ClassNameOf(const std::type_info& type);

// The class name of a static type. The component root reads "TComponent",
// the name the program's messages use for it.
template <typename T>
QString StaticClassName() {
  return ClassNameOf(typeid(T));
}
template <>
inline QString StaticClassName<QObject>() {
  return QStringLiteral("TComponent");
}
