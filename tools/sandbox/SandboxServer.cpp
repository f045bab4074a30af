#include "tools/sandbox/SandboxServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/crypto/Base64.h"
#include "tools/sandbox/AssetTree.h"
#include "tools/sandbox/ShopRoutes.h"
#include "tools/sandbox/SpotEventRoutes.h"

namespace sandbox {
namespace {

using json = nlohmann::json;
using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// Record drops the oldest entry beyond this count, so a long-running sandbox does not grow without
// bound.
constexpr std::size_t kMaxRecordedRequests = 1000;
// ReadSmallFile throws above this size (4 MiB), because it loads the whole file into memory.
constexpr std::uintmax_t kMaxDataFileSize = 4 * 1024 * 1024;
constexpr std::size_t kMaxPayload = 1024 * 1024;

// The caller must return after this: a later Reply on the same response would overwrite the status
// and body. dump() throws on text that is not valid UTF-8; inside a handler, Wrap turns that into
// a 500.
void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Message(httplib::Response& res, int status, const std::string& message) {
    Reply(res, status, json{{"message", message}});
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Tells "no such file" from "unusable file": a missing path or a non-regular file gives nullopt,
// so callers can fall back, while an oversized or unreadable file throws, which Wrap reports as a
// 500. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // On an error file_size returns the largest uintmax_t, so the comparison is already true; the
    // ec test states the same case openly. Either way the file is refused.
    if (std::filesystem::file_size(file, ec) > kMaxDataFileSize || ec) {
        throw std::runtime_error(file.string() + " is too large");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// expanded again. `from` must not be empty, since an empty string matches at each position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Accepts ASCII digits only, at most maxLength of them: with a limit of 9, "007" passes, while "",
// "-1" and "1234567890" fail. Leading zeros are kept because nothing is converted to a number.
bool IsDigits(std::string_view s, std::size_t maxLength) {
    if (s.empty() || s.size() > maxLength) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A field of a multipart or URL-encoded form.
std::optional<std::string> FormField(const httplib::Request& req, const char* name) {
    // A multipart part wins over a parameter of the same name. An empty field still yields a
    // value, so callers that need content must test for emptiness themselves.
    if (req.has_file(name)) return req.get_file_value(name).content;
    if (req.has_param(name)) return req.get_param_value(name);
    return std::nullopt;
}

// The external account's subject: the "sub" of the profile, else of the ID token's payload.
std::optional<std::string> ExternalSubject(const std::string& idToken, const std::string& userInfo) {
    // Parsing runs with exceptions off, so malformed JSON arrives here as a discarded value. That
    // is not an object and ends as nullopt, just like a missing, non-string or empty "sub".
    auto subOf = [](const json& j) -> std::optional<std::string> {
        if (j.is_object() && j.contains("sub") && j["sub"].is_string() &&
            !j["sub"].get<std::string>().empty()) {
            return j["sub"].get<std::string>();
        }
        return std::nullopt;
    };
    if (auto sub = subOf(json::parse(userInfo, nullptr, false))) return sub;
    const auto first = idToken.find('.');
    // The payload lies between the first two dots: for "aa.bb.cc" first is 2 and second is 5, so
    // substr(3, 2) gives "bb". With no first dot, npos is passed on and the next test ends the
    // search.
    const auto second = first == std::string::npos ? first : idToken.find('.', first + 1);
    if (second == std::string::npos) return std::nullopt;
    // The JSON parse cannot throw here; the try block is for the decoder and the string handling,
    // so a garbled token counts as having no subject instead of causing a 500.
    try {
        const auto payload =
            engine::crypto::Base64UrlDecode(std::string_view(idToken).substr(first + 1, second - first - 1));
        return subOf(json::parse(std::string(payload.begin(), payload.end()), nullptr, false));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Title and message of a news entry travel as JSON text; the data file may hold them as arrays.
json NewsEntryForWire(json entry) {
    for (const char* key : {"title", "message"}) {
        // The array ["a","b"] becomes a string holding that same JSON text. A value that is
        // already a string stays as it is, so it is not quoted twice, and an absent key stays
        // absent.
        if (entry.contains(key) && !entry[key].is_string()) entry[key] = entry[key].dump();
    }
    return entry;
}

}  // namespace

// Holds the HTTP server and what its handlers share. It reaches the options, user store, ID
// service and fault table through `owner`, so the SandboxServer must neither move nor die while
// this exists.
struct SandboxServer::Impl {
    SandboxServer& owner;
    httplib::Server http;
    AssetTree assets;
    std::thread thread;
    // Guards `stopping` and `requests`. Handlers run on several threads, so both are touched only
    // with this held; it is mutable so that it can also be locked for reads.
    mutable std::mutex mutex;
    // Signalled once `stopping` is set. Both Wait and delayed handlers in Sleep wait on it, which
    // is why Stop uses notify_all.
    std::condition_variable stopCv;
    bool stopping = false;
    std::deque<ReceivedRequest> requests;

    Impl(SandboxServer& o, const SandboxOptions& options) : owner(o), assets(options.assetsDir) {}

    const SandboxOptions& Options() const { return owner.options_; }

    // Header names are lowercased so that tests can look them up in one spelling; of a repeated
    // header only the last value stays. Parameters are written after multipart parts, so a
    // parameter replaces a part of the same name.
    void Record(const httplib::Request& req) {
        ReceivedRequest r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& [k, v] : req.headers) r.headers[Lower(k)] = v;
        for (const auto& [k, f] : req.files) r.form[k] = f.content;
        for (const auto& [k, v] : req.params) r.form[k] = v;
        // The entry is built before the lock is taken, which keeps the locked section down to the
        // queue update. With 1000 entries stored, the next one pushes out the oldest.
        std::lock_guard lock(mutex);
        requests.push_back(std::move(r));
        if (requests.size() > kMaxRecordedRequests) requests.pop_front();
    }

    // False when the server stopped meanwhile.
    bool Sleep(int ms) {
        // wait_for returns the value of the predicate, so a full delay gives true and a stop gives
        // false, at once if the server is already stopping. The mutex is released while waiting,
        // so other requests can still be recorded.
        std::unique_lock lock(mutex);
        return !stopCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    // Breaks a reply midway: it announces the full length but delivers only the first half. A
    // 10-byte body is announced as 10 bytes, 5 are sent, and the provider's second call returns
    // false, which makes httplib give up the connection.
    static void Truncate(httplib::Response& res) {
        std::string body = res.body;
        // Padding to two bytes makes the half at least one byte and still shorter than the
        // announced length. An empty body becomes two spaces, of which one is sent.
        if (body.size() < 2) body.append(2 - body.size(), ' ');
        const std::string type = res.has_header("Content-Type") ? res.get_header_value("Content-Type")
                                                                : std::string("application/octet-stream");
        // set_content_provider adds a Content-Type of its own, so the old one is removed to avoid
        // sending the header twice. The body is cleared so that the bytes come from the provider.
        res.headers.erase("Content-Type");
        res.body.clear();
        const std::string sent = body.substr(0, body.size() / 2);
        // `sent` is captured by value because httplib calls the provider after this function has
        // returned.
        res.set_content_provider(body.size(), type, [sent](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;  // drops the connection with the body incomplete
            sink.write(sent.data(), sent.size());
            return true;
        });
    }

    // Every route goes through here: recording, the test's faults, failures as JSON.
    Handler Wrap(Handler handler, bool record = true) {
        // The returned closure keeps `this`. It is stored in `http`, a member of the same Impl, so
        // the pointer lives as long as the route does.
        return [this, handler = std::move(handler), record](const httplib::Request& req,
                                                            httplib::Response& res) {
            if (record) Record(req);
            // With `record` false the fault table is not asked at all, so a control request
            // neither suffers a fault nor uses one up.
            const auto fault = record ? owner.faults_.Take(req.path) : std::nullopt;
            // The delay comes first and combines with the other effects: a fault with delayMs 200,
            // status 503 and truncate waits, then answers 503 with half a body. If the server
            // stops during the wait, the handler is skipped and the thread is freed at once.
            if (fault && fault->delayMs > 0 && !Sleep(fault->delayMs)) {
                Message(res, 503, "shutting down");
                return;
            }
            // A status above 0 replaces the handler, so the request has no effect on users or
            // data. With status 0 the handler runs normally, and only the delay and the truncation
            // apply.
            if (fault && fault->status > 0) {
                res.status = fault->status;
                if (fault->body) {
                    res.set_content(*fault->body, "application/json");
                } else {
                    res.set_content(json{{"message", "sandbox fault"}}.dump(), "application/json");
                }
            } else {
                try {
                    handler(req, res);
                } catch (const std::exception& e) {
                    // Handlers may therefore let exceptions escape, for instance from
                    // ReadSmallFile or a JSON parse; the client still gets a JSON message.
                    Message(res, 500, std::string("sandbox error: ") + e.what());
                }
            }
            // Must come after the reply is complete, because it takes over the body and content
            // type set above. It applies to a fault's own reply as well as to a handler's.
            if (fault && fault->truncate) Truncate(res);
            if (Options().logRequests) {
                std::fprintf(stderr, "sandbox: %s %s -> %d\n", req.method.c_str(), req.path.c_str(),
                             res.status);
            }
        };
    }

    // --- identities ---------------------------------------------------------------------

    enum class Caller { None, Invalid, Known };
    // `auth` is meaningful only when `caller` is Known. None means that no credentials were sent,
    // Invalid that they were refused; /api/user and /api/news treat the two differently.
    struct Identity {
        Caller caller = Caller::None;
        Authenticated auth;
    };

    // Only judges the headers and writes no response, so a route can choose how to treat None and
    // Invalid. Routes that need a known caller use Require instead.
    Identity Identify(const httplib::Request& req) {
        const std::string id = req.get_header_value("X-mirova-login-id");
        const std::string token = req.get_header_value("X-mirova-login-token");
        // Both headers must be empty to count as no credentials. An id without a token, or the
        // reverse, still goes to Authenticate.
        if (id.empty() && token.empty()) return {};
        auto found = owner.users_->Authenticate(id, token);
        if (!found) return {Caller::Invalid, {}};
        // A session only speaks for the registered login: with the registered pair it must be one
        // of that user's sessions. Anonymous requests may carry it too and are not judged by it.
        const std::string session = req.get_header_value("X-mirova-session");
        // An empty session header is accepted even for a registered login; only a session that is
        // present and belongs to someone else turns the caller into Invalid.
        if (found->registered && !session.empty() && !owner.users_->IsSessionOf(found->user.rowId, session)) {
            return {Caller::Invalid, {}};
        }
        return {Caller::Known, *found};
    }

    // Checks the headers every API request carries; answers 400 and returns false when one is off.
    static bool CommonHeaders(const httplib::Request& req, httplib::Response& res) {
        const std::string platform = req.get_header_value("X-mirova-platform");
        if (platform != "0" && platform != "1" && platform != "2") {
            Message(res, 400, "X-mirova-platform must be 0, 1 or 2");
            return false;
        }
        if (req.get_header_value("X-mirova-version").empty()) {
            Message(res, 400, "X-mirova-version is missing");
            return false;
        }
        return true;
    }

    // The caller, which must be known; otherwise a 401 has been answered.
    std::optional<Authenticated> Require(const httplib::Request& req, httplib::Response& res) {
        // The common headers are judged first, so a request lacking both the version and the
        // credentials gets 400, not 401. On nullopt the response is already written and the
        // handler must simply return.
        if (!CommonHeaders(req, res)) return std::nullopt;
        auto who = Identify(req);
        if (who.caller != Caller::Known) {
            Message(res, 401, who.caller == Caller::None ? "no credentials" : "unknown credentials");
            return std::nullopt;
        }
        return who.auth;
    }

    json RegisteredReply(const IssuedPair& pair, const std::string& session) {
        return json{
            {"message", "ok"}, {"login_id", pair.id}, {"login_token", pair.token}, {"session", session}};
    }

    // --- provisioning --------------------------------------------------------------------

    std::optional<std::string> ProvisioningFor(const std::string& key) {
        // The key becomes part of a file name. The pattern admits neither dots nor slashes, so the
        // name stays directly inside the Provisioning directory.
        static const std::regex kKey("[A-Za-z0-9_-]{1,64}");
        if (!std::regex_match(key, kKey)) return std::nullopt;
        const std::string base = owner.BaseUrl();
        if (!Options().dataDir.empty()) {
            if (auto text = ReadSmallFile(Options().dataDir / "Provisioning" / (key + ".json"))) {
                return ReplaceAll(*text, "${BASE_URL}", base);
            }
        }
        // Without a file, any well-formed key gets this default, so a sandbox with no data
        // directory still answers provisioning requests.
        return json{{"provisioningType", Options().provisioningType},
                    {"api", base},
                    {"assetBundle", base + Options().assetsBase},
                    {"formUrl", base + "/form"}}
            .dump();
    }

    // --- routes --------------------------------------------------------------------------

    void Routes() {
        // Caps the size of request bodies that httplib accepts, here at 1 MiB.
        http.set_payload_max_length(kMaxPayload);
        // One request per connection: an idle kept-alive connection would hold Stop() for the whole
        // keep-alive time, and loopback connections cost nothing.
        http.set_keep_alive_max_count(1);

        // The optional /storage prefix is a non-capturing group, so matches[1] is the key with or
        // without it.
        http.Get(R"((?:/storage)?/Provisioning/([^/]+)\.json)",
                 Wrap([this](const httplib::Request& req, httplib::Response& res) {
                     auto text = ProvisioningFor(req.matches[1]);
                     if (!text) return Message(res, 404, "no such provisioning key");
                     res.set_content(*text, "application/json");
                 }));
        http.Get("/api/get/provisioningURL",
                 Wrap([this](const httplib::Request& req, httplib::Response& res) {
                     if (!CommonHeaders(req, res)) return;
                     auto text = ProvisioningFor(req.get_header_value("X-mirova-key"));
                     if (!text) return Message(res, 400, "X-mirova-key is missing or not a key");
                     res.set_content(*text, "application/json");
                 }));

        // Creates an anonymous user, or gives a known caller a fresh anonymous token.
        http.Get("/api/user", Wrap([this](const httplib::Request& req, httplib::Response& res) {
                     if (!CommonHeaders(req, res)) return;
                     auto who = Identify(req);
                     if (who.caller == Caller::Invalid) return Message(res, 401, "unknown credentials");
                     IssuedPair pair;
                     if (who.caller == Caller::None) {
                         pair = owner.users_->CreateAnonymous();
                     } else {
                         // The reply carries the anonymous id even if the caller came with its
                         // registered login, and the token is rotated for that same user row.
                         pair = {who.auth.user.anonymousId,
                                 owner.users_->RotateAnonymousToken(who.auth.user.rowId)};
                     }
                     Reply(res, 200, {{"message", "ok"}, {"login_id", pair.id}, {"login_token", pair.token}});
                 }));

        // Builds the handler for both linking routes, which differ only in whether a birthdate is
        // required. The inner lambda copies needsBirthdate, as it outlives this local function
        // object.
        auto link = [this](bool needsBirthdate) {
            return Wrap([this, needsBirthdate](const httplib::Request& req, httplib::Response& res) {
                auto who = Require(req, res);
                if (!who) return;
                const auto idToken = FormField(req, "id_token");
                const auto jwks = FormField(req, "jwks");
                const auto userInfo = FormField(req, "user_info");
                // All three fields must be present and non-empty in either checking mode. The
                // content of jwks is not used any further; it only has to be there.
                if (!idToken || !jwks || !userInfo || idToken->empty() || jwks->empty() ||
                    userInfo->empty()) {
                    return Message(res, 400, "id_token, jwks and user_info are required");
                }
                if (needsBirthdate && FormField(req, "birthdate").value_or("").empty()) {
                    return Message(res, 400, "birthdate is required");
                }
                std::optional<std::string> subject;
                if (Options().checkLinkedIdTokens) {
                    // The sandbox's own key set decides, never the one the caller sent along.
                    std::string why;
                    subject = owner.idp_->VerifyIdToken(*idToken, &why);
                    if (!subject) return Message(res, 400, "id_token refused: " + why);
                    const json info = json::parse(*userInfo, nullptr, false);
                    if (!info.is_object()) return Message(res, 400, "user_info is not a JSON object");
                    // A user_info without "sub" is accepted, and the verified subject stands. If
                    // "sub" is present it must equal that subject, and a non-string value compares
                    // as different.
                    if (info.contains("sub") && info["sub"] != *subject) {
                        return Message(res, 400, "user_info names another subject than the id_token");
                    }
                } else {
                    // Without the check, the subject comes from user_info first and from the
                    // token's payload second, as the fields state it.
                    subject = ExternalSubject(*idToken, *userInfo);
                }
                if (!subject) return Message(res, 400, "no subject in user_info or id_token");
                std::int64_t row = 0;
                // LinkExternal reports through `row` which user the new pair belongs to. The
                // session must be opened for that row, not for the caller's, because Identify
                // refuses a registered login with another user's session.
                const auto pair = owner.users_->LinkExternal(who->user.rowId, *subject, &row);
                Reply(res, 200, RegisteredReply(pair, owner.users_->NewSession(row)));
            });
        };
        http.Post("/api/user", link(true));
        http.Post("/api/create/user", link(false));

        http.Delete("/api/user", Wrap([this](const httplib::Request& req, httplib::Response& res) {
                        auto who = Require(req, res);
                        if (!who) return;
                        if (!who->registered) return Message(res, 400, "not a registered login");
                        owner.users_->DeleteRegistered(who->user.rowId);
                        Message(res, 200, "ok");
                    }));

        http.Get("/api/login", Wrap([this](const httplib::Request& req, httplib::Response& res) {
                     auto who = Require(req, res);
                     if (!who) return;
                     if (!who->registered) {
                         // Nothing to refresh for an anonymous caller: no token, no session.
                         return Reply(res, 200,
                                      {{"message", "anonymous"},
                                       {"login_id", who->user.anonymousId},
                                       {"login_token", ""},
                                       {"session", ""}});
                     }
                     // Each login by a registered caller issues a new token and a new session, so
                     // the client has to store the pair from this reply.
                     IssuedPair pair{who->user.loginId, owner.users_->RotateLoginToken(who->user.rowId)};
                     Reply(res, 200, RegisteredReply(pair, owner.users_->NewSession(who->user.rowId)));
                 }));

        http.Get("/api/user/info", Wrap([this](const httplib::Request& req, httplib::Response& res) {
                     auto who = Require(req, res);
                     if (!who) return;
                     // An anonymous login reports type 0 whatever account type the user row holds.
                     const int type = who->registered ? static_cast<int>(who->user.accountType) : 0;
                     Reply(res, 200, {{"message", "ok"}, {"account_type", type}});
                 }));

        http.Delete("/api/vellaccount", Wrap([this](const httplib::Request& req, httplib::Response& res) {
                        auto who = Require(req, res);
                        if (!who) return;
                        if (!who->registered) return Message(res, 401, "a registered login is required");
                        if (!owner.users_->UnlinkExternal(who->user.rowId)) {
                            return Message(res, 400, "no external account is linked");
                        }
                        Message(res, 200, "ok");
                    }));

        http.Get("/api/characters", Wrap([this](const httplib::Request& req, httplib::Response& res) {
                     if (Require(req, res)) Message(res, 200, "ok");
                 }));
        http.Get("/api/characterAssets", Wrap([this](const httplib::Request& req, httplib::Response& res) {
                     if (!Require(req, res)) return;
                     const std::string avatar = req.get_header_value("X-mirova-avatar-id");
                     // Nine digits at most keep the number below 2147483647, so a client can hold
                     // it in a signed 32-bit integer. The reply returns it as the string that was
                     // sent.
                     if (!IsDigits(avatar, 9))
                         return Message(res, 400, "X-mirova-avatar-id must be a number");
                     Reply(res, 200, {{"message", "ok"}, {"avatar_id", avatar}});
                 }));

        // News need no login (a device without one sends empty values), but wrong credentials fail.
        http.Get("/api/news", Wrap([this](const httplib::Request& req, httplib::Response& res) {
                     if (!CommonHeaders(req, res)) return;
                     if (Identify(req).caller == Caller::Invalid)
                         return Message(res, 401, "unknown credentials");
                     json news = json::array();
                     // Without a data directory or a news.json the reply is an empty list with
                     // status 200.
                     if (!Options().dataDir.empty()) {
                         if (auto text = ReadSmallFile(Options().dataDir / "news.json")) {
                             // This parse throws on malformed JSON, and at() throws if "news" is
                             // missing. Both reach Wrap as a 500, so a broken data file shows up
                             // instead of looking like no news.
                             const json file = json::parse(*text);
                             for (const auto& entry : file.at("news"))
                                 news.push_back(NewsEntryForWire(entry));
                         }
                     }
                     Reply(res, 200, {{"message", "ok"}, {"news", news}});
                 }));

        // The lambda passes the module's handlers through Wrap with recording on, so they are
        // recorded and open to faults like the routes above.
        SpotEventRoutes::Install(http, Options().assetsBase, Options().dataDir,
                                 [this](Handler h) { return Wrap(std::move(h)); });
        if (assets.Enabled()) {
            // The base goes into a regular expression unescaped, which works because the
            // constructor refuses bases with special characters. With "/assets", a request for
            // "/assets/a/b.bin" captures "a/b.bin".
            const std::string pattern = Options().assetsBase + "/(.+)";
            http.Get(pattern, Wrap([this](const httplib::Request& req, httplib::Response& res) {
                         const auto file = assets.Resolve(std::string(req.matches[1]));
                         if (!file) return Message(res, 404, "not found");
                         std::error_code ec;
                         // As in ReadSmallFile, a failed size query returns the largest value and
                         // so ends here too.
                         if (std::filesystem::file_size(*file, ec) > AssetTree::kMaxFileSize || ec) {
                             return Message(res, 500, "file too large");
                         }
                         std::ifstream in(*file, std::ios::binary);
                         std::ostringstream out;
                         out << in.rdbuf();
                         // A file that could not be opened leaves the stream failed without
                         // end-of-file, which gives the 500. An empty file passes and is served
                         // with an empty body.
                         if (!in && !in.eof()) return Message(res, 500, "read failed");
                         res.set_content(out.str(), AssetTree::ContentType(*file).c_str());
                     }));
        }

        owner.idp_->Install(http, [this](Handler h) { return Wrap(std::move(h)); });
        // The last argument lets the shop routes identify callers by the same rules as here. It
        // yields the user's row id; on nullopt Require has already written the 400 or 401.
        ShopRoutes::Install(http, Options().database, Options().dataDir, [this](Handler h) { return Wrap(std::move(h)); },
                            [this](const httplib::Request& req, httplib::Response& res) -> std::optional<std::int64_t> {
                                auto who = Require(req, res);
                                return who ? std::optional<std::int64_t>(who->user.rowId) : std::nullopt;
                            });

        ControlRoutes();
    }

    // Answers the 403 itself, so a control handler must call it before anything else and return at
    // once on false. Both the IPv4 and the IPv6 loopback address count.
    static bool FromLoopback(const httplib::Request& req, httplib::Response& res) {
        if (req.remote_addr == "127.0.0.1" || req.remote_addr == "::1") return true;
        Message(res, 403, "control is for loopback callers only");
        return false;
    }

    void ControlRoutes() {
        http.Post(
            "/_control/fault",
            Wrap(
                [this](const httplib::Request& req, httplib::Response& res) {
                    if (!FromLoopback(req, res)) return;
                    const json j = json::parse(req.body, nullptr, false);
                    // Unparsable input becomes a discarded value, which is not an object, so it
                    // ends in this 400 as well. The order of the tests matters: front() may only
                    // be called once the string is known to be non-empty.
                    if (!j.is_object() || !j.contains("path") || !j["path"].is_string() ||
                        j["path"].get<std::string>().empty() || j["path"].get<std::string>().front() != '/') {
                        return Message(res, 400, "path (starting with /) is required");
                    }
                    Fault f;
                    try {
                        // A missing field takes the default given here, but a field of the wrong
                        // type, such as a string for "status", throws and gives the 400 below.
                        f.status = j.value("status", 0);
                        f.delayMs = j.value("delayMs", 0);
                        f.truncate = j.value("truncate", false);
                        f.times = j.value("times", -1);
                        f.skip = j.value("skip", 0);
                        if (j.contains("body")) {
                            // A string is sent as written, which lets a test reply with text that
                            // is not valid JSON. Any other value is sent as its JSON text.
                            f.body = j["body"].is_string() ? j["body"].get<std::string>() : j["body"].dump();
                        }
                    } catch (const json::exception&) {
                        return Message(res, 400, "bad fault fields");
                    }
                    // Status 0 means that the fault sets none; otherwise it must be 100 to 599, so
                    // 99 and 600 are refused. `times` may be -1 or positive, but not 0.
                    if ((f.status != 0 && (f.status < 100 || f.status > 599)) || f.delayMs < 0 ||
                        f.delayMs > FaultTable::kMaxDelayMs || f.times == 0 || f.times < -1 || f.skip < 0) {
                        return Message(res, 400, "fault out of range");
                    }
                    owner.faults_.Set(j["path"].get<std::string>(), f);
                    Message(res, 200, "ok");
                },
                false));
        // The ID service's user for the next sign-ins and the lifetime of new ID tokens.
        http.Post("/_control/idp", Wrap(
                                       [this](const httplib::Request& req, httplib::Response& res) {
                                           if (!FromLoopback(req, res)) return;
                                           const json j = json::parse(req.body, nullptr, false);
                                           if (!j.is_object())
                                               return Message(res, 400, "a JSON object is required");
                                           try {
                                               if (j.contains("user")) {
                                                   const auto& u = j["user"];
                                                   // Starts from the IdpUser defaults, not from the
                                                   // user set before, so optional fields left out of
                                                   // the request fall back to those defaults. "sub" has
                                                   // none: at() throws if it is missing, which gives
                                                   // the 400.
                                                   IdpUser user;
                                                   user.sub = u.at("sub").get<std::string>();
                                                   if (user.sub.empty())
                                                       return Message(res, 400, "user.sub is empty");
                                                   user.displayId = u.value("display_id", user.displayId);
                                                   user.name = u.value("name", user.name);
                                                   user.birthdate = u.value("birthdate", user.birthdate);
                                                   user.gender = u.value("gender", user.gender);
                                                   user.introduce = u.value("introduce", user.introduce);
                                                   owner.idp_->SetUser(user);
                                               }
                                               if (j.contains("idTokenLifetime")) {
                                                   owner.idp_->SetIdTokenLifetime(
                                                       std::chrono::seconds(j["idTokenLifetime"].get<int>()));
                                               }
                                           } catch (const json::exception&) {
                                               return Message(res, 400, "bad ID service fields");
                                           }
                                           Message(res, 200, "ok");
                                       },
                                       false));
        http.Delete("/_control/fault", Wrap(
                                           [this](const httplib::Request& req, httplib::Response& res) {
                                               if (!FromLoopback(req, res)) return;
                                               // A path parameter clears the faults of that path
                                               // alone; without one, the whole table is emptied.
                                               if (req.has_param("path")) {
                                                   owner.faults_.Clear(req.get_param_value("path"));
                                               } else {
                                                   owner.faults_.ClearAll();
                                               }
                                               Message(res, 200, "ok");
                                           },
                                           false));
        http.Get("/_control/requests", Wrap(
                                           [this](const httplib::Request& req, httplib::Response& res) {
                                               if (!FromLoopback(req, res)) return;
                                               json out = json::array();
                                               // Requests() returns a copy taken under the mutex,
                                               // so the JSON is built without blocking other
                                               // requests from being recorded.
                                               for (const auto& r : owner.Requests()) {
                                                   out.push_back({{"method", r.method},
                                                                  {"path", r.path},
                                                                  {"headers", r.headers},
                                                                  {"form", r.form}});
                                               }
                                               Reply(res, 200, out);
                                           },
                                           false));
        http.Delete("/_control/requests", Wrap(
                                              [this](const httplib::Request& req, httplib::Response& res) {
                                                  if (!FromLoopback(req, res)) return;
                                                  owner.ClearRequests();
                                                  Message(res, 200, "ok");
                                              },
                                              false));
    }
};

SandboxServer::SandboxServer(SandboxOptions options)
    : options_(std::move(options)),
      users_(std::make_unique<UserStore>(options_.database)),
      idp_(std::make_unique<IdentityProvider>(options_.idp)) {
    // Refuses "", "assets", "/", "/assets/" and anything with a regular expression character such
    // as "/a.b", since the base is used both as a route pattern and as part of a URL.
    if (options_.assetsBase.empty() || options_.assetsBase.front() != '/' ||
        options_.assetsBase.back() == '/' ||
        options_.assetsBase.find_first_of("()[]{}.*+?^$|\\") != std::string::npos) {
        throw std::runtime_error("the assets base must look like /assets");
    }
    // Must follow the creation of the ID service, because Routes() calls into it right away
    // through the owner reference. Nothing listens until Start.
    impl_ = std::make_unique<Impl>(*this, options_);
    impl_->Routes();
}

// The thread must be joined before the members go: destroying a joinable std::thread ends the
// process, and running handlers still use the user store and ID service.
SandboxServer::~SandboxServer() {
    Stop();
}

int SandboxServer::Start() {
    // A second call returns the port already bound and starts nothing new. The failure paths below
    // reset port_ to 0, so Start can be tried again after an exception.
    if (port_ != 0) return port_;
    // Port 0 lets the system pick a free port, which is then the return value. A fixed port is
    // taken as given or fails.
    if (options_.port == 0) {
        port_ = impl_->http.bind_to_any_port("127.0.0.1");
    } else if (impl_->http.bind_to_port("127.0.0.1", options_.port)) {
        port_ = options_.port;
    } else {
        port_ = -1;
    }
    if (port_ <= 0) {
        port_ = 0;
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
    }
    // The issuer contains the port, so it cannot be set before the bind, and it has to be in place
    // before the thread below can serve a first request.
    idp_->SetIssuer(ProviderUrl());
    impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the thread blocked for good.
    for (int i = 0; i < 5000 && !impl_->http.is_running(); ++i) {
        // Polls once per millisecond for up to 5000 rounds, so a start that hangs is given up
        // after some five seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!impl_->http.is_running()) {
        // The thread has to be stopped and joined before the exception leaves, or it would go on
        // running behind a Start that reported failure.
        impl_->http.stop();
        impl_->thread.join();
        port_ = 0;
        throw std::runtime_error("the server did not start");
    }
    return port_;
}

void SandboxServer::Wait() {
    std::unique_lock lock(impl_->mutex);
    // The predicate covers spurious wake-ups and a Stop that came first, in which case this
    // returns at once.
    impl_->stopCv.wait(lock, [this] { return impl_->stopping; });
}

// Sets the flag and wakes the sleepers before stopping the server; otherwise the join would last
// until delayed handlers had waited out their time. It may be called again, as the thread is then
// no longer joinable. It must not run on a handler's thread, since the join waits for handlers to
// finish.
void SandboxServer::Stop() {
    if (!impl_) return;
    {
        // Changing the flag under the mutex ensures that a waiter cannot miss it between testing
        // the predicate and going to sleep. The lock ends before the join, because handlers still
        // need the mutex.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopCv.notify_all();
    impl_->http.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

// Useful only after Start has succeeded, as port_ is 0 until then. Handlers can read it without a
// lock because it is set before the server thread is created.
std::string SandboxServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string SandboxServer::ProviderUrl() const {
    return BaseUrl() + options_.idp.basePath;
}

// Returns a copy, oldest request first, so the caller can go through it while new requests arrive.
std::vector<ReceivedRequest> SandboxServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->requests.begin(), impl_->requests.end()};
}

void SandboxServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

}  // namespace sandbox
