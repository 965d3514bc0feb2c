#include "transfer/run/ConvertOutputer.h"

TConvertOutputer::TConvertOutputer() : FSelf(std::make_shared<TConvertOutputer*>(this)) {}

TConvertOutputer::~TConvertOutputer() = default;

void TConvertOutputer::BindEvents() {
  if (!FStatus) return;
  const std::weak_ptr<TConvertOutputer*> self = FSelf;
  const auto handler = [self](void (TConvertOutputer::*AHandler)(TConvertStatus*)) {
    return [self, AHandler](TConvertStatus* ASender) {
      if (const auto outputer = self.lock()) ((*outputer)->*AHandler)(ASender);
    };
  };
  FStatus->OnError = handler(&TConvertOutputer::OnError);
  FStatus->OnMessage = handler(&TConvertOutputer::OnMessage);
  FStatus->OnBegin = handler(&TConvertOutputer::OnBegin);
  FStatus->OnEnd = handler(&TConvertOutputer::OnEnd);
  FStatus->OnProgress = handler(&TConvertOutputer::OnProgress);
}
