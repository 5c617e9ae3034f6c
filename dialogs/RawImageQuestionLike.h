#pragma once
// The rating prompt, from the menu and after every fifth save. Its answer goes into the preferences
// store under "QuestionLike": 1 rate now (and the store page opens), 0 later, -1 not needed (then the
// saves no longer bring it up). Closing it (its close control or the back key) answers nothing and
// keeps what was stored. None of these goes back to the menu.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class RawImageQuestionLike : public platform::ComponentOf<RawImageQuestionLike> {
public:
    static constexpr const char* kTypeName = "RawImageQuestionLike";

    static constexpr const char* KEY_QUESTION_LIKE = "QuestionLike";

    platform::Ref<platform::SceneObject> m_RawImageQuestionLike;  // the prompt panel
    // The store page the rate answer opens: the build's MARKET_URL, handed in by the set-up. Empty
    // opens nothing.
    std::string m_MarketUrl;

    void OnClickButtoQuestionLikeYes();
    void OnClickButtoQuestionLikeNotNeeded();
    void OnClickButtoQuestionLikeLater();
    void OnClickButtonClose();

private:
    void answer(int value);
};
