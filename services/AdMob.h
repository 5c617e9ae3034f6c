#pragma once
// Banner and interstitial ads by ad unit name. A request first removes every ad; an interstitial shows
// the moment it has loaded and is removed when the user closes it. Nothing comes back to the editor.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/device/AdClient.h"

class AdMob : public platform::ComponentOf<AdMob> {
public:
    static constexpr const char* kTypeName = "AdMob";

    // Ad unit names the scene's controls may request.
    static constexpr const char* UNIT_MENU = "Tessarel_Menu";
    static constexpr const char* UNIT_SETTING = "Tessarel_Setting";
    static constexpr const char* UNIT_EDIT_BLOCK = "Tessarel_EditBlock";
    static constexpr const char* UNIT_INTERSTITIAL = "Tessarel_Interstitial";

    // The advertising network's identifier of each unit: the build settings TESSAREL_AD_UNIT_MENU,
    // _SETTING, _EDIT_BLOCK and _INTERSTITIAL, empty unless the build sets them.
    struct AdUnitIds {
        std::string menu, setting, editBlock, interstitial;
    };
    static AdUnitIds BuildAdUnitIds();

    // Fields, in declaration order.
    std::string m_UnitName;                            // set in the scene; no operation reads it
    platform::Ref<platform::SceneObject> m_Background;  // shown behind a displayed interstitial; may be absent
    platform::Ref<platform::SceneObject> m_Dummy;       // hidden whenever the ads are closed; may be absent
    std::unique_ptr<platform::BannerView> bannerView;
    std::unique_ptr<platform::InterstitialAd> interstitialAd;
    AdUnitIds m_AdUnitIds = BuildAdUnitIds();

    AdMob() = default;
    // A copy starts without ads: ads belong to the object that requested them.
    AdMob(const AdMob& other);

    void OnEnable() override;
    void OnDisable() override;

    void closeAd();
    void RequestAd(const std::string& unitName);
    void HandleOnAdLoaded();
    void HandleOnAdClosed();
    // Bound to a close control.
    void OnClickButtonAd();
};
