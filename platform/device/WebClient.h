#pragma once
// A web request facility. A request runs while the frame loop polls it and never blocks the loop.
//
// A URL may carry a secret in its query (an API key): backends never log URLs.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct WebRequestOptions {
    std::string method = "GET";
    std::string url;
    // Sent as given, in this order; a header with an empty value is sent with an empty value.
    std::vector<std::pair<std::string, std::string>> headers;
};

class WebRequest {
public:
    // Destroying a request abandons a transfer still running.
    virtual ~WebRequest() = default;

    // Moves the transfer on as far as it can go without waiting; true once it has ended.
    virtual bool IsDone() = 0;
    // Once done: the request got no response at all (no connection, name lookup, TLS, time-out).
    virtual bool IsNetworkError() const = 0;
    // What went wrong, for a network error.
    virtual const std::string& Error() const = 0;
    // The response's status code; 0 without a response.
    virtual long ResponseCode() const = 0;
    // The response body.
    virtual const std::vector<std::uint8_t>& Data() const = 0;
    std::string Text() const { return std::string(Data().begin(), Data().end()); }
};

class WebClient {
public:
    virtual ~WebClient() = default;
    virtual std::unique_ptr<WebRequest> Send(const WebRequestOptions& options) = 0;
};

}  // namespace platform
