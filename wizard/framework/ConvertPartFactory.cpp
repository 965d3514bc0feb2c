#include "wizard/framework/ConvertPartFactory.h"

#include "foundation/RttiUtil.h"
#include "transfer/options/SessionObjectFactory.h"

TConvertPartFactory* ConvertPartFactory() {
  return TRttiUtil::CastObject<TSessionObjectFactory, TConvertPartFactory>(SessionObjectFactory());
}
