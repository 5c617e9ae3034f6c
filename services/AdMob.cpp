/*
 * Holds at most one ad at a time, chosen by unit name. RequestAd drops the previous ad, finds the
 * name in a table and starts a load; an interstitial then continues through its loaded and closed
 * callbacks. Enabling, disabling, the close control and the closed callback all go through
 * closeAd.
 */
#include "services/AdMob.h"

#include "services/ServiceSettings.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceServices.h"

using namespace platform;

namespace {
struct AdUnit {
    const char* name;
    // A pointer to member, so the constant table can name an identifier that is read from each
    // instance's own m_AdUnitIds.
    std::string AdMob::AdUnitIds::*id;
    bool interstitial;
};
const AdUnit kAdUnits[] = {
    {AdMob::UNIT_MENU, &AdMob::AdUnitIds::menu, false},
    {AdMob::UNIT_SETTING, &AdMob::AdUnitIds::setting, false},
    {AdMob::UNIT_EDIT_BLOCK, &AdMob::AdUnitIds::editBlock, false},
    {AdMob::UNIT_INTERSTITIAL, &AdMob::AdUnitIds::interstitial, true},
};
}  // namespace

AdMob::AdUnitIds AdMob::BuildAdUnitIds() {
    return {TESSAREL_AD_UNIT_MENU, TESSAREL_AD_UNIT_SETTING, TESSAREL_AD_UNIT_EDIT_BLOCK, TESSAREL_AD_UNIT_INTERSTITIAL};
}

AdMob::AdMob(const AdMob& other)
    : ComponentOf(other), m_UnitName(other.m_UnitName), m_Background(other.m_Background), m_Dummy(other.m_Dummy),
      m_AdUnitIds(other.m_AdUnitIds) {}

void AdMob::OnEnable() { closeAd(); }
void AdMob::OnDisable() { closeAd(); }

void AdMob::closeAd() {
    bannerView.reset();
    interstitialAd.reset();
    if (m_Dummy) m_Dummy->SetActive(false);
    if (m_Background) m_Background->SetActive(false);
}

void AdMob::RequestAd(const std::string& unitName) {
    closeAd();
    AdClient& ads = GetScene().GetModule<DeviceServices>().Ads();
    for (const AdUnit& unit : kAdUnits) {
        if (unitName != unit.name) continue;
        if (unit.interstitial)
            interstitialAd = ads.CreateInterstitial(m_AdUnitIds.*unit.id);
        else
            bannerView = ads.CreateBanner(m_AdUnitIds.*unit.id, AdSize::Banner, AdPosition::Top);
        break;
    }
    // An unknown name matches no row, so both pointers are still null here and the call has only
    // closed the old ad.
    const AdRequest request;
    if (bannerView) bannerView->LoadAd(request);
    if (interstitialAd) {
        // The handlers are set before LoadAd, so that no completion can arrive without one.
        interstitialAd->OnAdLoaded = [this] { HandleOnAdLoaded(); };
        interstitialAd->OnAdClosed = [this] { HandleOnAdClosed(); };
        interstitialAd->LoadAd(request);
    }
}

void AdMob::HandleOnAdLoaded() {
    if (!interstitialAd || !interstitialAd->IsLoaded()) return;
    if (m_Background) m_Background->SetActive(true);
    interstitialAd->Show();
}

void AdMob::HandleOnAdClosed() { closeAd(); }

void AdMob::OnClickButtonAd() { closeAd(); }
