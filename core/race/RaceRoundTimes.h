#pragma once
// The waits of one race round, in seconds.
namespace quendal::RaceRoundTimes {

inline constexpr double kClockRefresh = 0.5;
inline constexpr double kStartOverview = 2.4;
inline constexpr double kResumeOverview = 1.2;
inline constexpr double kBeforeCountdown = 2.3;
inline constexpr double kCountdownStep = 0.8;
inline constexpr double kStartSignal = 0.7;
inline constexpr double kResumeDriveOn = 1.3;
inline constexpr double kTapBlockAfterReturn = 0.8;
inline constexpr double kListenAfterReturn = 0.7;
inline constexpr double kToast = 2.0;

inline constexpr double kSecondTry = 0.6;
inline constexpr double kBeforeResolution = 0.35;
inline constexpr double kSpokenRightPause = 0.5;
inline constexpr double kAfterRight = 0.45;
inline constexpr int kPenaltySeconds = 5;
inline constexpr double kCelebrationDelay = 0.9;
// The system voice is looked at from this long after it started, then this often.
inline constexpr double kSpeakerSettle = 0.15;
inline constexpr double kSpeakerPoll = 0.04;
// No wait for the system voice lasts longer: a voice that never reports its end must not stall
// the race.
inline constexpr double kSystemVoiceCap = 12.0;

inline constexpr double kEndedToResults = 1.5;
inline constexpr double kOvertakeToastGap = 2.5;
inline constexpr int kHorns = 3;
inline constexpr double kHornCooldown = 8.0;
inline constexpr double kReactionCooldown = 1.2;

inline constexpr double kBeforePoll = 1.8;
inline constexpr double kRivalVoteMin = 1.5;
inline constexpr double kRivalVoteMax = 6.0;
inline constexpr double kRivalYesChance = 0.85;
inline constexpr double kPracticePollTimeout = 12.0;
inline constexpr double kOnlinePollTimeout = 25.0;
inline constexpr double kRematchHandOver = 1.8;
inline constexpr double kGuestResultsAfterYes = 20.0;

} // namespace quendal::RaceRoundTimes
