/*
 * Runs each web request as one libcurl transfer, with an easy handle inside a multi handle of its
 * own. Send only prepares the transfer; data moves when the caller polls IsDone, which drives the
 * sockets and lets Receive collect the body. Once the transfer ends, finish stores either the
 * error or the response code, so the results are complete only after IsDone has returned true.
 */
#include "platform/device/CurlWebClient.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

// Long enough for a slow mobile connection, short enough that a dead one ends as a network error.
constexpr long kConnectTimeoutSeconds = 20;
constexpr long kTotalTimeoutSeconds = 60;

class CurlWebRequest : public WebRequest {
public:
    explicit CurlWebRequest(const WebRequestOptions& options) {
        m_errorBuffer[0] = '\0';
        m_easy = curl_easy_init();
        m_multi = curl_multi_init();
        if (!m_easy || !m_multi) {
            // The request is born finished, so the caller meets this failure through the same
            // polling as a network error.
            finish(CURLE_FAILED_INIT);
            return;
        }
        curl_easy_setopt(m_easy, CURLOPT_URL, options.url.c_str());
        if (options.method == "GET")
            curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
        else
            curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, options.method.c_str());
        for (const auto& [name, value] : options.headers) {
            // curl drops a header written "Name:"; "Name;" is its way to send one with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // curl copies the URL and method strings but not this list, so it is a member and has
            // to outlive the transfer.
            m_headers = curl_slist_append(m_headers, line.c_str());
        }
        if (m_headers) curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlWebRequest::Receive);
        // curl keeps this pointer and the error buffer's address, so the object must stay where it
        // is until its handles are gone.
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
        // Stops curl from using signals for its timeouts, which could disturb other threads.
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
        curl_multi_add_handle(m_multi, m_easy);
    }

    ~CurlWebRequest() override {
        // libcurl wants the easy handle taken out of the multi handle before either is cleaned up.
        // The header list goes last, as the easy handle refers to it.
        if (m_multi && m_easy) curl_multi_remove_handle(m_multi, m_easy);
        if (m_easy) curl_easy_cleanup(m_easy);
        if (m_multi) curl_multi_cleanup(m_multi);
        curl_slist_free_all(m_headers);
    }

    bool IsDone() override {
        if (m_done) return true;
        int running = 0;
        const CURLMcode code = curl_multi_perform(m_multi, &running);
        if (code != CURLM_OK) {
            m_error = curl_multi_strerror(code);
            m_networkError = true;
            m_done = true;
            return true;
        }
        if (running > 0) return false;
        int left = 0;
        CURLcode result = CURLE_OK;
        // No transfer is running any more, so the outcome waits in the message queue; perform
        // itself reports only trouble with the multi handle.
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) result = message->data.result;
        finish(result);
        return true;
    }

    bool IsNetworkError() const override { return m_networkError; }
    const std::string& Error() const override { return m_error; }
    long ResponseCode() const override { return m_responseCode; }
    const std::vector<std::uint8_t>& Data() const override { return m_data; }

private:
    // May run several times for one body, each call adding its piece. Returning any other count
    // would make curl abort the transfer.
    static size_t Receive(char* bytes, size_t size, size_t count, void* self) {
        auto* request = static_cast<CurlWebRequest*>(self);
        request->m_data.insert(request->m_data.end(), bytes, bytes + size * count);
        return size * count;
    }

    // Only a failed transfer counts as a network error. A 404 answer is CURLE_OK: the response
    // code becomes 404, the error stays empty and the body is kept. After a failure the code stays
    // 0.
    void finish(CURLcode result) {
        m_done = true;
        if (result != CURLE_OK) {
            // The error buffer says what failed and with which host, not the URL with its query.
            m_error = m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(result);
            m_networkError = true;
            return;
        }
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_responseCode);
    }

    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_headers = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE];
    bool m_done = false;
    bool m_networkError = false;
    std::string m_error;
    long m_responseCode = 0;
    std::vector<std::uint8_t> m_data;
};

}  // namespace

CurlWebClient::CurlWebClient() {
    // The global setup serves the whole process and must precede the first handle, however many
    // clients are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<WebRequest> CurlWebClient::Send(const WebRequestOptions& options) {
    return std::make_unique<CurlWebRequest>(options);
}

}  // namespace platform
