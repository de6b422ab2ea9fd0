#pragma once
// The advertising service, as a small local stand-in: it keeps the player's consent answer,
// shows and hides a large banner, and plays rewarded videos as an overlay that counts down in
// real time (the game pauses itself at time scale 0 while a video plays) and then reports
// "watched". With no internet reachability (Application setting) there are no ads: the banner
// stays hidden and a requested video fails. The renderer draws banner() and rewardedVideo().
//
//   ads.rewardedVideoFinished.Add(this, &LevelManager::OnRewardedVideo);
//   ads.ShowRewardedVideo();  // ... later OnRewardedVideo(RewardedVideoResult::Watched)

#include <optional>

#include "platform/app/engine.h"
#include "platform/time/event.h"
#include "platform/ui/ui_rect.h"

enum class AdConsent { Unknown, Granted, Denied };
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
enum class RewardedVideoResult { Watched, Skipped, Failed };

struct BannerView {
  bool visible = false;
  BannerPosition position = BannerPosition::Bottom;
  UiRect rect;  // reference pixels
};

struct RewardedVideoOverlay {
  bool visible = false;
  float secondsLeft = 0;
};

class AdsService : public EngineSystem {
 public:
  /// A large banner's size in reference pixels.
  static constexpr Vector2 kBannerSize{320, 100};

  /// Becomes the current service (the last one made wins) until destroyed.
  AdsService();
  ~AdsService() override;
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  /// The service the game talks to, or nullptr when none was made (tests of game code).
  static AdsService* Current();

  // --- consent ---
  /// Records the player's answer for this run only; consent() reads it back. It does not change
  /// the banner or the videos: a later run that skips the question (the dialog remembers only
  /// that it was answered) starts at Unknown and must still show ads.
  void SetConsent(bool granted);
  AdConsent consent() const { return consent_; }

  // --- banner ---
  void ShowBanner(BannerPosition position);
  void HideBanner();
  /// Shown when asked for and an ad can be fetched.
  BannerView banner() const;

  // --- rewarded video ---
  /// Seconds a video plays; at least 0.1. Default 5.
  float rewardedVideoSeconds() const { return videoSeconds_; }
  void SetRewardedVideoSeconds(float seconds);
  bool IsRewardedVideoAvailable() const;
  /// Starts a video; without an ad the result is Failed. The result is raised at frame step 5.
  /// A request while one plays is ignored.
  void ShowRewardedVideo();
  /// The player closes the video before its end: Skipped, no reward.
  void CloseRewardedVideo();
  RewardedVideoOverlay rewardedVideo() const;
  /// Raised once per requested video with how it ended.
  Event<RewardedVideoResult> rewardedVideoFinished;

  /// Counts the video down in unscaled time and reports results.
  void AfterUpdate(float dt) override;

 private:
  AdConsent consent_ = AdConsent::Unknown;
  std::optional<BannerPosition> banner_;
  float videoSeconds_ = 5.0f;
  std::optional<double> videoLeft_;
  std::optional<RewardedVideoResult> pending_;
};
