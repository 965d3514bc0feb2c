#include "platform/db/connection/ProviderOptions.h"

qsizetype TProviderOptions::IndexOf(const QString& name) const {
  for (qsizetype i = 0; i < FItems.size(); ++i) {
    const QString& item = FItems.at(i);
    const qsizetype eq = item.indexOf('=');
    if (eq == name.size() && item.startsWith(name, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

void TProviderOptions::SetValue(const QString& name, const QString& value) {
  const qsizetype at = IndexOf(name);
  if (value.isEmpty()) {
    if (at >= 0) FItems.removeAt(at);
  } else if (at >= 0) {
    FItems[at] = name + "=" + value;
  } else {
    FItems.append(name + "=" + value);
  }
}

QString TProviderOptions::Value(const QString& name) const {
  const qsizetype at = IndexOf(name);
  return at < 0 ? QString("") : FItems.at(at).mid(name.size() + 1);
}

bool TProviderOptions::Contains(const QString& name) const {
  return IndexOf(name) >= 0;
}

bool TProviderOptions::BoolValue(const QString& name, bool defaultValue) const {
  const QString value = Value(name).trimmed();
  if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double number = value.toDouble(&ok);
  return ok ? number != 0 : defaultValue;
}
