#pragma once
// Creation of classes by qualified name ("UMysqlDBHelper.TMysqlDBHelper")
// and checked casts. Generic code never names a per-database or per-kind
// class: adapter modules register theirs at start-up, and the generic code
// builds the name and creates the object here.

#include <QObject>
#include <QWidget>
#include <QString>
#include <functional>
#include <memory>

#include "platform/runtime/Exception.h"
#include "platform/runtime/Object.h"

class TRttiUtil {
 public:
  TRttiUtil() = delete;

  using ObjectConstructor = std::function<std::unique_ptr<TObject>()>;
  using ComponentConstructor = std::function<QObject*(QObject* owner)>;

  // "U" + the class name without its leading "T" + "." + the class name.
  template <typename T>
  static QString QualifiedNameOf() {
    const QString name = StaticClassName<T>();
    return "U" + name.mid(1) + "." + name;
  }

  // Makes T creatable by its qualified name. Registering again is harmless.
  template <typename T>
  static void RegisterClassType(const QString& qualifiedName = QualifiedNameOf<T>()) {
    RegisterObject(qualifiedName, [] { return std::unique_ptr<TObject>(std::make_unique<T>()); });
  }
  // A component: a QObject whose constructor takes its owner (or none).
  template <typename T>
  static void RegisterComponentType(const QString& qualifiedName = QualifiedNameOf<T>()) {
    RegisterComponent(qualifiedName, [](QObject* owner) -> QObject* {
      if constexpr (std::is_base_of_v<QWidget, T>) return new T(qobject_cast<QWidget*>(owner));
      else return new T(owner);
    });
  }

  // A new object of the named class; the caller owns it.
  static std::unique_ptr<TObject> CreateObject(const QString& qualifiedName);
  // A new component of the named class, owned by owner when one is given,
  // else by the caller.
  static QObject* CreateComponent(const QString& qualifiedName, QObject* owner);

  // CreateObject, then the checked cast from TObject to T.
  template <typename T>
  static std::unique_ptr<T> CreateInstance(const QString& qualifiedName) {
    std::unique_ptr<TObject> object = CreateObject(qualifiedName);
    T* typed = CastObject<TObject, T>(object.get());
    object.release();
    return std::unique_ptr<T>(typed);
  }
  // CreateComponent without owner, then the checked cast from the component
  // class to T.
  template <typename T>
  static std::unique_ptr<T> CreateComponentInstance(const QString& qualifiedName) {
    std::unique_ptr<QObject> component(CreateComponent(qualifiedName, nullptr));
    T* typed = CastObject<QObject, T>(component.get());
    component.release();
    return std::unique_ptr<T>(typed);
  }

  // The object as a T when its real class is T or derives from it; otherwise
  // raises "Cast Error: <S> to <T>, Real type: <real class>".
  template <typename S, typename T>
  static T* CastObject(S* object) {
    if (object == nullptr) return nullptr;
    if (T* typed = dynamic_cast<T*>(object)) return typed;
    throw Exception("Cast Error: " + StaticClassName<S>() + " to " + StaticClassName<T>() +
                    ", Real type: " + ClassNameOf(typeid(*object)));
  }

 private:
  static void RegisterObject(const QString& qualifiedName, ObjectConstructor constructor);
  static void RegisterComponent(const QString& qualifiedName, ComponentConstructor constructor);
};
