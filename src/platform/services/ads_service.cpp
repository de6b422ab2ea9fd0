/*
 * Holds three separate pieces of state, the consent answer, the requested banner and one rewarded
 * video, and builds the views of them on demand. Starting or closing a video only sets a countdown
 * or a pending result; AfterUpdate runs the countdown and alone raises rewardedVideoFinished.
 * Reachability is read again at each query, so a requested banner comes back by itself once the
 * connection does.
 */
#include "platform/services/ads_service.h"

#include <algorithm>
#include <cmath>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/reference_canvas.h"

namespace {
AdsService*& CurrentAds() {
  static AdsService* current = nullptr;
  return current;
}

bool AdsReachable() { return Application::internetReachability() != NetworkReachability::NotReachable; }

UiRect BannerRect(BannerPosition position) {
  const Vector2 size = AdsService::kBannerSize;
  const float left = 0;
  // Positions are the banner's lower left corner, with y growing upward. Half the spare width
  // centres it: a canvas 1000 wide would give (1000 - 320) * 0.5 = 340.
  const float centre = (ReferenceCanvas::kWidth - size.x) * 0.5f;
  const float right = ReferenceCanvas::kWidth - size.x;
  const float top = ReferenceCanvas::kHeight - size.y;
  const float bottom = 0;
  switch (position) {
    case BannerPosition::Top:
      return {{centre, top}, size};
    case BannerPosition::Bottom:
      return {{centre, bottom}, size};
    case BannerPosition::TopLeft:
      return {{left, top}, size};
    case BannerPosition::TopRight:
      return {{right, top}, size};
    case BannerPosition::BottomLeft:
      return {{left, bottom}, size};
    case BannerPosition::BottomRight:
      return {{right, bottom}, size};
  }
  return {{centre, bottom}, size};
}
}  // namespace

AdsService::AdsService() { CurrentAds() = this; }

AdsService::~AdsService() {
  // A newer service may have taken over as current, and destroying an older one must not
  // unregister it.
  if (CurrentAds() == this) CurrentAds() = nullptr;
}

AdsService* AdsService::Current() { return CurrentAds(); }

void AdsService::SetConsent(bool granted) { consent_ = granted ? AdConsent::Granted : AdConsent::Denied; }

void AdsService::ShowBanner(BannerPosition position) { banner_ = position; }

void AdsService::HideBanner() { banner_.reset(); }

BannerView AdsService::banner() const {
  BannerView view;
  view.position = banner_.value_or(BannerPosition::Bottom);
  view.visible = banner_.has_value() && AdsReachable();
  view.rect = BannerRect(view.position);
  return view;
}

void AdsService::SetRewardedVideoSeconds(float seconds) {
  // NaN and infinity keep the old length, while 0 or less becomes 0.1. A video already playing has
  // its own countdown and is not changed.
  if (std::isfinite(seconds)) videoSeconds_ = std::max(seconds, 0.1f);
}

bool AdsService::IsRewardedVideoAvailable() const { return AdsReachable() && !videoLeft_; }

void AdsService::ShowRewardedVideo() {
  // An unreported result blocks a request too, or the new video could overwrite it before
  // AfterUpdate raises it.
  if (videoLeft_ || pending_) {
    Debug::Log("ads: a rewarded video is already on its way; this request is ignored");
    return;
  }
  if (!AdsReachable()) {
    pending_ = RewardedVideoResult::Failed;
    return;
  }
  videoLeft_ = videoSeconds_;
}

void AdsService::CloseRewardedVideo() {
  // Without this check a late close would turn a waiting Watched or Failed into Skipped.
  if (!videoLeft_) return;
  videoLeft_.reset();
  pending_ = RewardedVideoResult::Skipped;
}

RewardedVideoOverlay AdsService::rewardedVideo() const {
  return RewardedVideoOverlay{videoLeft_.has_value(), static_cast<float>(std::max(videoLeft_.value_or(0.0), 0.0))};
}

void AdsService::AfterUpdate(float) {
  // Real seconds: the game sits at time scale 0 while the video plays.
  if (videoLeft_) {
    *videoLeft_ -= Time::unscaledDeltaTime();
    if (*videoLeft_ <= 1e-6) {  // float frame times must not leave a sliver of a frame
      videoLeft_.reset();
      pending_ = RewardedVideoResult::Watched;
    }
  }
  if (pending_) {
    // The result is copied and cleared before the call, so a listener can request the next video
    // from inside its handler without being turned away as a duplicate.
    const RewardedVideoResult result = *pending_;
    pending_.reset();
    rewardedVideoFinished.Invoke(result);
  }
}
