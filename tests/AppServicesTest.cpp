// Advertising, anonymous sign-in and the start-up web request, over the desktop device backends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "services/AdMob.h"
#include "services/FirebaseClient.h"
#include "services/MyGoogleApi.h"
#include "platform/device/DesktopAdClient.h"
#include "platform/device/DesktopSignInClient.h"
#include "platform/device/DeviceServices.h"
#include "tests/EditorFixture.h"

namespace {

using namespace platform;

// ---------------------------------------------------------------------------------------------
// Advertising.

struct Ads : ::testing::Test {
    // Members are initialised in the order they stand here, so the scene must come first: the
    // module and the objects below are made from it.
    Scene scene;
    DesktopAdClient& ads = scene.AddModule<DeviceServices>().Install(std::make_unique<DesktopAdClient>());
    SceneObject* adObj = scene.CreateObject("AdMob");
    SceneObject* background = scene.CreateObject("Background");
    SceneObject* dummy = scene.CreateObject("Dummy");
    AdMob* admob = nullptr;

    void SetUp() override {
        admob = adObj->AddComponent<AdMob>();
        // Four different ids let a test tell which unit was looked up, and their common "id-"
        // prefix lets one search of the log find any of them.
        admob->m_AdUnitIds = {"id-menu", "id-setting", "id-edit", "id-interstitial"};
        admob->m_Background = background;
        admob->m_Dummy = dummy;
    }
};

TEST_F(Ads, EachUnitNameRequestsItsOwnAdAndOtherNamesNone) {
    LogCapture log;
    struct Case {
        std::string name;
        const char* id;  // none: nothing is made
        DesktopAdClient::Kind kind;
    };
    // The last three names differ from a real one by case, by a trailing blank or by being empty,
    // so the lookup has to match exactly. The first of them follows the interstitial, which shows
    // that an unknown name still removes the ad before it.
    const Case cases[] = {
        {"Tessarel_Menu", "id-menu", DesktopAdClient::Kind::Banner},
        {"Tessarel_Setting", "id-setting", DesktopAdClient::Kind::Banner},
        {"Tessarel_EditBlock", "id-edit", DesktopAdClient::Kind::Banner},
        {"Tessarel_Interstitial", "id-interstitial", DesktopAdClient::Kind::Interstitial},
        {"tessarel_menu", nullptr, {}},
        {"Tessarel_Menu ", nullptr, {}},
        {"", nullptr, {}},
    };
    // One after the other: every request first removes the ad of the one before.
    for (const Case& c : cases) {
        // The quotes make the trailing blank and the empty name visible in a failure message.
        SCOPED_TRACE("\"" + c.name + "\"");
        admob->RequestAd(c.name);
        const auto live = ads.LiveAds();
        if (!c.id) {
            EXPECT_TRUE(live.empty());
            EXPECT_FALSE(admob->bannerView);
            EXPECT_FALSE(admob->interstitialAd);
            continue;
        }
        // From the second case on, a count of one also proves that the previous ad is gone; had it
        // been left behind, there would be two.
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0].adUnitId, c.id);
        EXPECT_EQ(live[0].kind, c.kind);
        EXPECT_TRUE(live[0].loadRequested);
        // Just one of the two handles may be set, the one that fits the kind of ad.
        EXPECT_EQ(bool(admob->interstitialAd), c.kind == DesktopAdClient::Kind::Interstitial);
        EXPECT_EQ(bool(admob->bannerView), c.kind == DesktopAdClient::Kind::Banner);
    }
    ASSERT_FALSE(log.Lines().empty()) << "the desktop says what it would show";
    // The log may describe the ads but must not contain their unit ids.
    for (const LogCapture::Line& line : log.Lines()) EXPECT_EQ(line.text.find("id-"), std::string::npos) << line.text;
}

TEST_F(Ads, AnInterstitialShowsWhenLoadedAndGoesWhenClosed) {
    admob->RequestAd(AdMob::UNIT_INTERSTITIAL);
    // The request alone must not bring up the background; it appears only with the successful load
    // answered on the next line.
    EXPECT_FALSE(background->ActiveSelf());
    ads.AnswerLoads(true);
    EXPECT_TRUE(background->ActiveSelf());
    ASSERT_EQ(ads.LiveAds().size(), 1u);
    EXPECT_TRUE(ads.LiveAds()[0].shown);

    // Closing must undo all of it: the handle is emptied, the backend holds no ad, and both helper
    // objects are inactive.
    ads.CloseInterstitials();
    EXPECT_FALSE(admob->interstitialAd);
    EXPECT_TRUE(ads.LiveAds().empty());
    EXPECT_FALSE(background->ActiveSelf());
    EXPECT_FALSE(dummy->ActiveSelf());
}

TEST_F(Ads, FailedLoadsShowNothingAndSwitchingTheObjectOffRemovesEveryAd) {
    admob->RequestAd(AdMob::UNIT_INTERSTITIAL);
    ads.AnswerLoads(false);
    EXPECT_FALSE(background->ActiveSelf());
    // A failed load leaves the ad in existence, merely not shown. The next request removes it,
    // which is why the count is still one after the menu banner has loaded.
    ASSERT_EQ(ads.LiveAds().size(), 1u);
    EXPECT_FALSE(ads.LiveAds()[0].shown);

    admob->RequestAd(AdMob::UNIT_MENU);
    ads.AnswerLoads(true);
    ASSERT_EQ(ads.LiveAds().size(), 1u);
    EXPECT_TRUE(ads.LiveAds()[0].shown) << "a banner shows itself once loaded";
    adObj->SetActive(false);
    EXPECT_TRUE(ads.LiveAds().empty());
    EXPECT_FALSE(admob->bannerView);
}

// ---------------------------------------------------------------------------------------------
// Anonymous sign-in. The test answers the SDK from a thread of its own, as the SDK would.

struct AnonymousSignIn : ::testing::Test {
    Scene scene;
    // With replies held, a request stays open until the test answers it, so each test decides what
    // happens between the asking and the answer.
    DesktopSignInClient& backend = scene.AddModule<DeviceServices>().Install(
        std::make_unique<DesktopSignInClient>(DesktopSignInClient::Replies::Held));
    FirebaseClient* client = scene.CreateObject("FirebaseClient")->AddComponent<FirebaseClient>();

    // Runs `answer` on a new thread and expects it to return true. The join keeps the captured
    // reference valid and makes sure the answer has been given before the caller runs its next
    // frame.
    template <typename F>
    static void FromAnotherThread(F answer) {
        std::thread thread([&] { EXPECT_TRUE(answer()); });
        thread.join();
    }
    void Check(DependencyStatus status) {
        FromAnotherThread([&] { return backend.AnswerDependencyCheck(status); });
        scene.RunFrame();  // the frame loop picks up what the completion stored
    }
    void SignIn(const SignInResult& result) {
        FromAnotherThread([&] { return backend.AnswerSignIn(result); });
        scene.RunFrame();
    }
};

TEST_F(AnonymousSignIn, SignInWaitsForASuccessfulDependencyCheck) {
    LogCapture log;
    scene.RunFrame();  // start: the check is asked for
    client->OnClickButtonAuth();
    // The early click must be dropped, not saved up. The count of 1 after the second click
    // confirms it, since a remembered click would have made it 2.
    EXPECT_EQ(backend.WaitingSignIns(), 0) << "no sign-in before the check has completed";

    Check(DependencyStatus::Available);
    ASSERT_TRUE(client->m_FirebaseAuth);
    EXPECT_TRUE(client->m_FirebaseApp);
    client->OnClickButtonAuth();
    EXPECT_EQ(backend.WaitingSignIns(), 1);

    SignIn({SignInResult::Outcome::Succeeded, "", {"Ada", "uid-1"}});
    ASSERT_TRUE(client->m_FirebaseUser);
    EXPECT_EQ(client->m_FirebaseUser->userId, "uid-1");
    EXPECT_TRUE(log.Contains("User signed in successfully: Ada (uid-1)"));
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(AnonymousSignIn, AnUnavailableCheckLeavesSignInUnavailable) {
    LogCapture log;
    scene.RunFrame();
    Check(DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(client->m_FirebaseAuth);
    // With no auth object the click must do nothing, so the backend receives no request even
    // though the check has completed.
    client->OnClickButtonAuth();
    EXPECT_EQ(backend.WaitingSignIns(), 0);
}

TEST_F(AnonymousSignIn, CancelledAndFailedSignInsLogTheirTextsAndStoreNoUser) {
    scene.RunFrame();
    Check(DependencyStatus::Available);
    struct Case {
        SignInResult result;
        const char* logged;
    };
    const Case cases[] = {
        {{SignInResult::Outcome::Cancelled, "", {}}, "SignInAnonymouslyAsync was canceled."},
        {{SignInResult::Outcome::Failed, "the network is down", {}},
         "SignInAnonymouslyAsync encountered an error: the network is down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A fresh capture for each case makes the count of exactly one line below cover this
        // sign-in alone. The client is the same in both cases, so the second one also shows that a
        // cancelled sign-in does not block another try.
        LogCapture log;
        client->OnClickButtonAuth();
        SignIn(c.result);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, c.logged);
        EXPECT_FALSE(client->m_FirebaseUser);
    }
}

// ---------------------------------------------------------------------------------------------
// The start-up web request, against a server of the test's own on the loopback address.

constexpr const char* kKey = "test-KEY/9+z";
// Written out by hand, so the encoder is not checked against itself: '/' is 0x2F and '+' is 0x2B,
// while '-' and the letters and digits stay as they are.
constexpr const char* kKeyInQuery = "test-KEY%2F9%2Bz";

// A TCP socket bound to a free port of 127.0.0.1, and the port; -1 when there is none.
int BoundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The checks run in this order because each needs the one before. After the bind, getsockname
    // overwrites `address` with the port that was really assigned; on failure `port` is left
    // untouched.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Listens on 127.0.0.1 at a free port; takes one connection, keeps its request and sends `response`.
// Every wait is bounded by `waitMs`, so a request that never comes ends the server.
class OneShotServer {
public:
    // The socket is already listening when the thread starts, so a client may connect as soon as
    // the constructor returns; the connection waits in the backlog until Serve accepts it.
    explicit OneShotServer(std::string response, int waitMs = 5000) : m_response(std::move(response)), m_waitMs(waitMs) {
        m_listener = BoundLoopbackSocket(m_port);
        if (m_listener < 0 || ::listen(m_listener, 1) != 0) {
            ADD_FAILURE() << "no loopback server";
            return;
        }
        m_thread = std::thread([this] { Serve(); });
    }
    ~OneShotServer() {
        // The thread must end before the listener is closed, because Serve still polls and accepts
        // on it. The join cannot hang on a missing client, since the polls time out.
        if (m_thread.joinable()) m_thread.join();
        if (m_listener >= 0) ::close(m_listener);
    }
    int Port() const { return m_port; }
    // The request as received; call once the client is done.
    std::string Request() {
        // Joining first means the thread has finished writing m_request, so no lock is needed.
        // Later calls find nothing to join and return the same text.
        if (m_thread.joinable()) m_thread.join();
        return m_request;
    }

private:
    bool Readable(int fd) const {
        pollfd p{fd, POLLIN, 0};
        // A timeout gives 0 and an error gives -1, so both count as not readable and end the
        // waiting.
        return ::poll(&p, 1, m_waitMs) == 1;
    }
    void Serve() {
        if (!Readable(m_listener)) return;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0) return;
        char buffer[4096];
        // The header block may arrive in several pieces, so the end marker is searched for in
        // everything received so far, not in the latest piece. A GET without a body is complete at
        // that blank line. The time limit applies to each wait, not to the whole request.
        while (m_request.find("\r\n\r\n") == std::string::npos && Readable(connection)) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            // Zero means the client has closed its side and a negative value is an error; what has
            // arrived until then is kept.
            if (n <= 0) break;
            m_request.append(buffer, static_cast<size_t>(n));
        }
        (void)!::send(connection, m_response.data(), m_response.size(), MSG_NOSIGNAL);
        ::close(connection);
    }

    std::string m_response;
    int m_waitMs;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    std::string m_request;
};

// A loopback port with nothing listening on it.
int ClosedPort() {
    // Binding finds a free port, and closing the socket at once gives it up again without ever
    // listening, so a connection attempt has nobody to accept it.
    int port = 0;
    ::close(BoundLoopbackSocket(port));
    return port;
}

struct WebRequest : ::testing::Test {
    Scene scene;
    DeviceServices& services = scene.AddModule<DeviceServices>();
    SceneObject* apiObj = scene.CreateObject("MyGoogleApi");
    MyGoogleApi* api = nullptr;

    void Start(int port, const std::string& key) {
        // The address and key are set before the first frame because the component reads them when
        // it starts.
        api = apiObj->AddComponent<MyGoogleApi>();  // it starts with the next frame
        api->m_ApiRoot = "http://127.0.0.1:" + std::to_string(port);
        api->m_ApiKey = key;
        // Real frames, with a short pause each, until the request has ended; bounded.
        for (int i = 0; i < 5000 && !api->m_Finished; ++i) {
            scene.RunFrame();
            // With up to 5000 passes of at least a millisecond each, the request gets five seconds
            // or more before the assertion below fails.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(api->m_Finished);
    }
    // Both spellings are searched for, because a logged address would hold the encoded key, in
    // which the plain one does not occur.
    static void ExpectNoKey(const LogCapture& log) {
        for (const LogCapture::Line& line : log.Lines()) {
            EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(kKeyInQuery), std::string::npos) << line.text;
        }
    }
};

TEST_F(WebRequest, SendsTheKeyAndKeepsA200BodyButLogsNoKey) {
    struct Case {
        const char* status;
        bool kept;
    };
    for (const Case& c : {Case{"200 OK", true}, Case{"403 Forbidden", false}}) {
        SCOPED_TRACE(c.status);
        const std::string body = "{\"kind\": \"drive#about\"}";
        // The status is the only difference between the two rounds; the 403 answer carries the
        // same body, so an empty m_ResponseText can only come from the status check.
        OneShotServer server(std::string("HTTP/1.1 ") + c.status + "\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body);
        LogCapture log;
        Start(server.Port(), kKey);

        const std::string request = server.Request();
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the request begins with the expected line, encoded key included.
        EXPECT_EQ(request.rfind(std::string("GET /drive/v3/about?key=") + kKeyInQuery + " HTTP/1.1\r\n", 0), 0u) << request;
        EXPECT_NE(request.find("\r\nUser-Agent:"), std::string::npos) << "sent, with an empty value";
        EXPECT_NE(request.find("\r\nAuthorization: Bearer"), std::string::npos);
        EXPECT_EQ(api->m_ResponseText, c.kept ? body : "");
        EXPECT_EQ(api->m_ResponseData.size(), c.kept ? body.size() : 0u);
        EXPECT_TRUE(log.Contains("GET " + api->m_ApiRoot + "/drive/v3/about?key=(not logged)"));
        // This holds for the 403 round too: a refusal by the server is an answer, not a network
        // error.
        EXPECT_EQ(log.CountErrors(), 0);
        ExpectNoKey(log);
        // The second round needs a component that has not started yet and whose response fields
        // are empty, so this one is removed first.
        apiObj->RemoveComponent(api);
        scene.RunFrame();
    }
}

TEST_F(WebRequest, ANetworkErrorIsLoggedWithoutTheKey) {
    LogCapture log;
    Start(ClosedPort(), kKey);
    // Exactly one error line is expected, the one for the failed connection; its text comes from
    // the request, so it too is searched for the key.
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("MyGoogleApi: "));
    EXPECT_TRUE(api->m_ResponseText.empty());
    ExpectNoKey(log);
}

TEST_F(WebRequest, WithoutAKeyNothingIsSentAndTheLogSaysSoOnce) {
    // No client is expected, so the server's whole wait is spent before Request returns; 300 ms
    // keeps that short compared with the default five seconds.
    OneShotServer server("HTTP/1.1 200 OK\r\n\r\n", 300);
    LogCapture log;
    Start(server.Port(), "");
    // The extra frames would bring out a message that is repeated every frame, or a request that
    // is sent late.
    for (int i = 0; i < 3; ++i) scene.RunFrame();
    int mentions = 0;
    // Each matching line adds 1 to the sum, as true converts to 1.
    for (const LogCapture::Line& line : log.Lines()) mentions += line.text.find("no web API key") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(server.Request(), "") << "no connection came";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The default scene.

namespace editor_test {

TEST_F(Editor, TheSceneHoldsAHiddenAdObjectAndASignInClientThatSignsInOnTheDesktop) {
    ASSERT_TRUE(manager->m_AdMob);
    EXPECT_FALSE(manager->m_AdMob->ActiveSelf());
    EXPECT_TRUE(manager->m_AdMob->GetComponent<AdMob>());
    EXPECT_FALSE(m_scene->Find("MyGoogleApi"));

    FirebaseClient* client = m_scene->Find("FirebaseClient")->GetComponent<FirebaseClient>();
    // The desktop stand-in answers from threads of its own: wait a bounded number of frames for it.
    auto waitFor = [&](auto done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            m_scene->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is asked once more after the loop, so success in the very last frame still
        // counts.
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return client->m_FirebaseAuth != nullptr; }));
    // The capture starts only after the dependency check has completed, so it holds what the
    // sign-in logs.
    LogCapture log;
    client->OnClickButtonAuth();
    ASSERT_TRUE(waitFor([&] { return client->m_FirebaseUser.has_value(); }));
    EXPECT_EQ(client->m_FirebaseUser->userId.rfind("desktop-", 0), 0u);
    // The two blanks before the bracket are intended: this user's name is empty, and the blanks on
    // either side of it remain.
    EXPECT_TRUE(log.Contains("User signed in successfully:  (" + client->m_FirebaseUser->userId + ")"));
}

}  // namespace editor_test
