/*
 * Sends one GET from a routine spread over frames and keeps the body only of a 200 answer. Start
 * either sets m_Finished at once, when the key is empty, or starts the routine, which looks at the
 * request once per frame until it is done. m_Finished therefore means that nothing is left to wait
 * for, not that the request succeeded.
 */
#include "services/MyGoogleApi.h"

#include <memory>

#include "services/ServiceSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceServices.h"

using namespace platform;

namespace {
// Percent-encodes a query value; letters, digits and "-._~" stand as they are.
std::string QueryValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 positive, so the shifted value stays a valid index
    // into kHex. For example '/' is 0x2F and becomes %2F.
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

std::string MyGoogleApi::BuildApiKey() { return TESSAREL_GOOGLE_API_KEY; }

void MyGoogleApi::Start() {
    if (m_ApiKey.empty()) {
        Log::Info("MyGoogleApi: this build has no web API key (build setting TESSAREL_GOOGLE_API_KEY), so the "
                  "start-up request is not sent");
        m_Finished = true;
        return;
    }
    StartRoutine(sendRequest());
}

Routine MyGoogleApi::sendRequest() {
    const std::string resource = m_ApiRoot + API_PATH;
    WebRequestOptions options;
    options.url = resource + "?key=" + QueryValue(m_ApiKey);
    options.headers = {{"User-Agent", ""}, {"Authorization", "Bearer "}};  // no access token
    // The key is a secret of the build: the log gets the address without it.
    Log::Info("MyGoogleApi: GET " + resource + "?key=(not logged)");
    std::unique_ptr<WebRequest> request = GetScene().GetModule<DeviceServices>().Web().Send(options);
    while (!request->IsDone()) co_await NextFrame();
    // Set before the outcome is examined, so that the error exit and the non-200 exit below also
    // release whoever waits on it.
    m_Finished = true;
    if (request->IsNetworkError()) {
        Log::Error("MyGoogleApi: " + request->Error());
        co_return;
    }
    // Any other status ends the routine without a log line and leaves both response fields as they
    // were.
    if (request->ResponseCode() != 200) co_return;
    m_ResponseText = request->Text();
    m_ResponseData = request->Data();
    Log::Info("MyGoogleApi: response 200, " + std::to_string(m_ResponseData.size()) + " bytes");
}
