#pragma once
// An outputer that follows the conversion status of each item: BindEvents
// points the status's five events at the handlers below. An outputer freed
// while its status lives on leaves the events behind as no-ops.

#include <memory>

#include "transfer/run/ConvertStatus.h"
#include "transfer/run/Outputer.h"

class TConvertOutputer : public TOutputer {
 public:
  TConvertOutputer();
  ~TConvertOutputer() override;
  TConvertOutputer(const TConvertOutputer&) = delete;
  TConvertOutputer& operator=(const TConvertOutputer&) = delete;

  // Does nothing until SetStatus gave the status.
  void BindEvents() override;

  TConvertStatus* Status() const { return FStatus; }
  // Not owned.
  void SetStatus(TConvertStatus* AStatus) { FStatus = AStatus; }

  virtual void OnError(TConvertStatus* ASender) = 0;
  virtual void OnMessage(TConvertStatus* ASender) = 0;
  virtual void OnBegin(TConvertStatus* ASender) = 0;
  virtual void OnEnd(TConvertStatus* ASender) = 0;
  virtual void OnProgress(TConvertStatus* ASender) = 0;

 private:
  TConvertStatus* FStatus = nullptr;
  // The events hold a weak reference to this, so they cannot reach a freed
  // outputer.
  std::shared_ptr<TConvertOutputer*> FSelf;
};
