// Creation by qualified class name and checked casts.

#include <gtest/gtest.h>

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include <QTimer>

#include "foundation/RttiUtil.h"

namespace {

class TDBHelperForTest : public TObject {};
class TMysqlDBHelper : public TDBHelperForTest {};
class TDBDictionary : public TObject {};

class TTestProvider : public QObject {
 public:
  explicit TTestProvider(QObject* owner) : QObject(owner) {}
};

class RecordingAppender : public TLogAppender {
 public:
  void Append(const QString& text) override { Lines.append(text); }
  QStringList Lines;
};

}  // namespace

TEST(RttiUtil, CreatesRegisteredClassesByQualifiedName) {
  TRttiUtil::RegisterClassType<TMysqlDBHelper>();
  TRttiUtil::RegisterClassType<TMysqlDBHelper>();  // registering again is harmless
  auto first = TRttiUtil::CreateInstance<TDBHelperForTest>("UMysqlDBHelper.TMysqlDBHelper");
  auto second = TRttiUtil::CreateInstance<TDBHelperForTest>("UMysqlDBHelper.TMysqlDBHelper");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(dynamic_cast<TMysqlDBHelper*>(first.get()), nullptr);
}

TEST(RttiUtil, UnknownNameIsLoggedAndRaised) {
  RecordingAppender appender;
  TLog::Global().AddAppender(&appender);
  try {
    TRttiUtil::CreateObject("UNoSuch.TNoSuch");
    ADD_FAILURE() << "expected an exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not find class type: UNoSuch.TNoSuch");
  }
  TLog::Global().RemoveAppender(&appender);
  EXPECT_EQ(appender.Lines, QStringList({"[error]\tCan not find class type: UNoSuch.TNoSuch"}));
}

TEST(RttiUtil, CastToASiblingNamesTheRealType) {
  TMysqlDBHelper helper;
  TObject* object = &helper;
  EXPECT_EQ((TRttiUtil::CastObject<TObject, TDBHelperForTest>(object)), &helper);
  try {
    TRttiUtil::CastObject<TObject, TDBDictionary>(object);
    FAIL() << "expected a cast error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cast Error: TObject to TDBDictionary, Real type: TMysqlDBHelper");
  }
}

TEST(RttiUtil, CreatedObjectOfTheWrongClassFailsItsCast) {
  TRttiUtil::RegisterClassType<TDBDictionary>("UDBDictionary.TDBDictionary");
  try {
    TRttiUtil::CreateInstance<TDBHelperForTest>("UDBDictionary.TDBDictionary");
    FAIL() << "expected a cast error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cast Error: TObject to TDBHelperForTest, Real type: TDBDictionary");
  }
}

TEST(RttiUtil, ComponentsAreCreatedWithTheirOwner) {
  TRttiUtil::RegisterComponentType<TTestProvider>("TestProvider.TTestProvider");
  QObject owner;
  QObject* owned = TRttiUtil::CreateComponent("TestProvider.TTestProvider", &owner);
  EXPECT_EQ(owned->parent(), &owner);
  auto free = TRttiUtil::CreateComponentInstance<TTestProvider>("TestProvider.TTestProvider");
  EXPECT_EQ(free->parent(), nullptr);
  try {
    TRttiUtil::CreateComponentInstance<QTimer>("TestProvider.TTestProvider");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cast Error: TComponent to QTimer, Real type: TTestProvider");
  }
  // A plain class asked for as a component, and the other way round.
  EXPECT_THROW(TRttiUtil::CreateComponent("UDBDictionary.TDBDictionary", nullptr), Exception);
  EXPECT_THROW(TRttiUtil::CreateObject("TestProvider.TTestProvider"), Exception);
}
