#pragma once
// Web requests through libcurl's multi interface: each poll does what the sockets allow at once, so
// the frame loop never waits on the network. HTTPS uses the system's certificate store.
#include "platform/device/WebClient.h"

namespace platform {

class CurlWebClient : public WebClient {
public:
    CurlWebClient();
    std::unique_ptr<WebRequest> Send(const WebRequestOptions& options) override;
};

}  // namespace platform
