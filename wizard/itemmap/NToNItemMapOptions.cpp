#include "wizard/itemmap/NToNItemMapOptions.h"

#include <algorithm>

#include "foundation/RttiUtil.h"
#include "platform/runtime/Exception.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/source/NItemSourceSetOptions.h"
#include "wizard/source/TableSourceOptions.h"

TNToNItemMapOptions::TNToNItemMapOptions(const TConvertTypeOptions& AOptions)
    : SourceColumnOptions(ConvertPartFactory()->NewItemMapSourceColumnOptions(AOptions.SourceType)),
      DestColumnOptions(ConvertPartFactory()->NewItemMapDestColumnOptions(AOptions.DestType)) {
  SourceColumnOptions->Items = &Items;
  DestColumnOptions->Items = &Items;
}

TNToNItemMapOptions::~TNToNItemMapOptions() = default;

void TNToNItemMapOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  SourceColumnOptions->SaveToFile(AFileName, ASection);
  DestColumnOptions->SaveToFile(AFileName, ASection);
}

void TNToNItemMapOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  SourceColumnOptions->LoadFromFile(AFileName, ASection);
  DestColumnOptions->LoadFromFile(AFileName, ASection);
}

bool TNToNItemMapOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TNToNItemMapOptions>(AOther);
  return Items == other.Items && DestColumnOptions->IsEqual(*other.DestColumnOptions);
}

void TNToNItemMapOptions::SetSourceSet(TSourceSetOptions* ASet) {
  TItemMapOptions::SetSourceSet(ASet);
  SourceColumnOptions->SourceSet = ASet;
  DestColumnOptions->SourceSet = ASet;
}

void TNToNItemMapOptions::SetDestSet(TDestSetOptions* ASet) {
  TItemMapOptions::SetDestSet(ASet);
  DestColumnOptions->DestSet = ASet;
}

int TNToNItemMapOptions::ItemCount() const {
  return int(std::count_if(Items.begin(), Items.end(), [](const TItemMapItem& item) { return item.Selected; }));
}

int TNToNItemMapOptions::OriginIndex(int AIndex) const {
  int selected = -1;
  for (int i = 0; i < Items.size(); ++i)
    if (Items.at(i).Selected && ++selected == AIndex) return i;
  throw Exception("TNToNItemMapOptions.GetOriginIndex(" + QString::number(AIndex) + ")");
}

void TNToNItemMapOptions::SelectItem(int AIndex) {
  const int index = OriginIndex(AIndex);
  const QString source = Items.at(index).SourceItem;
  QString dest = DestColumnOptions->DestItemName(index);

  auto* sourceSet = TRttiUtil::CastObject<TSourceSetOptions, TNItemSourceSetOptions>(SourceSet);
  sourceSet->SelectItem(sourceSet->IndexOfItem(source));
  if (IsToBeCreated(dest)) dest = sourceSet->NewItemName(source);
  // A table that cannot be created fails its item with the creation error:
  // going on would write into a table that does not exist, or into a view
  // or table of that name that the schema's table list does not show.
  dest = DestColumnOptions->PrepareDestItem(dest);
  Items[index].DestItem = dest;

  DestSet->SetReferableItems({dest, SourceSet->SourceOptions()->DestItemName});
  DestSet->DestOptions()->ItemMapped = true;
  DestColumnOptions->ApplyItemFieldsMap(source);
}

QStringList TNToNItemMapOptions::RunProblems() {
  QStringList problems = DestSet->RunProblems();
  // Without the destination's container the pairs' destinations cannot be
  // looked at.
  const bool destKnown = problems.isEmpty();
  auto* sourceSet = TRttiUtil::CastObject<TSourceSetOptions, TNItemSourceSetOptions>(SourceSet);
  for (int i = 0; i < ItemCount(); ++i) {
    const TItemMapItem& item = Items.at(OriginIndex(i));
    const int chosen = sourceSet->IndexOfItem(item.SourceItem);
    if (chosen < 0) {
      problems << "The table map pairs source table \"" + item.SourceItem + "\" with \"" + item.DestItem +
                      "\", but the session does not choose that table (SelectedItems).";
      continue;
    }
    const QStringList source = sourceSet->ItemRunProblems(chosen);
    problems << source;
    if (!destKnown) continue;
    const bool created = IsToBeCreated(item.DestItem);
    problems << DestColumnOptions->PairProblems(
        item.SourceItem, created ? sourceSet->NewItemName(item.SourceItem) : item.DestItem, created, source.isEmpty());
  }
  return problems;
}

void TNToNItemMapOptions::AfterConvertOne(int AIndex) {
  DestColumnOptions->AfterConvertItem(AIndex);
}

QStringList TNToNItemMapOptions::TakeNotes() {
  return DestColumnOptions->TakeNotes();
}

std::vector<TItemTables> TNToNItemMapOptions::ItemTables() {
  auto* sourceSet = TRttiUtil::CastObject<TSourceSetOptions, TNItemSourceSetOptions>(SourceSet);
  const auto* table = dynamic_cast<const TTableSourceOptions*>(SourceSet->SourceOptions());
  std::vector<TItemTables> tables;
  for (int i = 0; i < ItemCount(); ++i) {
    const int index = OriginIndex(i);
    TItemTables item;
    item.SourceSchema = table ? table->GetSourceSchema() : QString();
    item.SourceTable = Items.at(index).SourceItem;
    const QString dest = DestColumnOptions->DestItemName(index);
    if (!DestColumnOptions->DescribeDestTable(IsToBeCreated(dest) ? sourceSet->NewItemName(item.SourceTable) : dest,
                                              item))
      return {};
    tables.push_back(item);
  }
  return tables;
}
