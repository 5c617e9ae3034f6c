#pragma once
// One request to the Google Drive web API when the component starts: GET /drive/v3/about with the
// build's API key. Its outcome only reaches the log. Without a key nothing is sent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class MyGoogleApi : public platform::ComponentOf<MyGoogleApi> {
public:
    static constexpr const char* kTypeName = "MyGoogleApi";
    static constexpr const char* API_ROOT = "https://www.googleapis.com";
    static constexpr const char* API_PATH = "/drive/v3/about";

    // The build setting TESSAREL_GOOGLE_API_KEY, empty unless the build sets it.
    static std::string BuildApiKey();

    // Fields, in declaration order.
    std::string m_ApiRoot = API_ROOT;       // scheme and host the request goes to
    std::string m_ApiKey = BuildApiKey();   // never logged
    // The last 200 response; nothing reads it.
    std::string m_ResponseText;
    std::vector<std::uint8_t> m_ResponseData;
    bool m_Finished = false;                // the request has ended, or was not sent

    void Start() override;

private:
    platform::Routine sendRequest();
};
