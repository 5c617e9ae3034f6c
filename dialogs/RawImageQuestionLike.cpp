/*
 * Closes the prompt and stores the chosen answer in the preferences; the rate answer then tries
 * the store page.
 */
#include "dialogs/RawImageQuestionLike.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceServices.h"
#include "platform/io/Preferences.h"

using namespace platform;

void RawImageQuestionLike::answer(int value) {
    OnClickButtonClose();
    Preferences::Shared().SetInt(KEY_QUESTION_LIKE, value);
}

// The answer is stored first, so it stands even when no address is set or the page fails to open.
void RawImageQuestionLike::OnClickButtoQuestionLikeYes() {
    answer(1);
    if (m_MarketUrl.empty()) {
        Log::Info("The build sets no store page (MARKET_URL is empty): nothing to open");
        return;
    }
    std::string why;
    if (!GetScene().GetModule<DeviceServices>().Urls().OpenUrl(m_MarketUrl, why))
        Log::Error("Open URL Error :" + why);
}

void RawImageQuestionLike::OnClickButtoQuestionLikeNotNeeded() { answer(-1); }

// Replaces an earlier -1 too, so saves can bring the prompt up again.
void RawImageQuestionLike::OnClickButtoQuestionLikeLater() { answer(0); }

void RawImageQuestionLike::OnClickButtonClose() {
    if (m_RawImageQuestionLike) m_RawImageQuestionLike->SetActive(false);
}
