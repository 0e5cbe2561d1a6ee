// The ad, offer, social, attribution and support-desk bridges' native halves, installed into their
// script sides' slots at boot. The ad and offer stand-ins show their creatives as full-screen
// movies from the bundle's raw data: a rewarded video plays kRewardedAdMovie, an interstitial
// kInterstitialAdMovie and an offer's content unit kOfferContentMovie; a tap skips one. A
// missing or unplayable movie is no fill. The social network's stand-in logs in the local account
// of kSocialAccountFile (under the persistent data folder), with its friend list.
#pragma once

#include <string>

inline constexpr const char* kRewardedAdMovie = "Ads/rewarded.mp4";
inline constexpr const char* kInterstitialAdMovie = "Ads/interstitial.mp4";
inline constexpr const char* kOfferContentMovie = "Ads/offer.mp4";
inline constexpr const char* kSocialAccountFile = "Social/account.txt";
// How long a loaded interstitial may wait to be shown before it expires.
inline constexpr double kInterstitialLifetimeSeconds = 4 * 60 * 60;

// `socialAccount`: the account file to read (empty: kSocialAccountFile under the persistent
// data folder).
void InstallAdBridges(const std::string& socialAccount = {});
void UninstallAdBridges();
