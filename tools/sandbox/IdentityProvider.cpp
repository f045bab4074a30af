/*
 * Acts as a small OpenID Connect provider inside a test server: it signs in a configured user,
 * exchanges codes for tokens, serves user information and ends sessions. A sign-in stores a code
 * with its PKCE challenge and browser session; the token endpoint trades that code for an access
 * token, a refresh token and an RS256 ID token. VerifyIdToken() checks such ID tokens against the
 * same key, issuer and client. The constructor makes the key, and SetIssuer() has to run before
 * tokens are issued. Handlers share the tables in Impl under one mutex.
 */
#include "tools/sandbox/IdentityProvider.h"

#include <httplib.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Hasher.h"
#include "engine/crypto/SecureRandom.h"

namespace sandbox {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::system_clock;

// The length counts random bytes, not characters: 32 bytes become 43 characters of base64url, and
// the 16 used for a token's "jti" become 22.
std::string RandomToken(std::size_t bytes = 32) {
    return engine::crypto::Base64UrlEncode(engine::crypto::RandomBytes(bytes));
}

// Codes and tokens are looked up by digest, so the tables never hold one that could be used.
std::string Digest(const std::string& secret) {
    return engine::crypto::Sha256Hex(engine::crypto::AsBytes(secret));
}

// The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both sides. Its
// running time does not depend on where the contents differ, unlike that of ==.
bool SameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Whole seconds since the epoch, the unit of "exp" and "iat" in a JWT, so expiry times can be
// compared and written out without conversion.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(Clock::now().time_since_epoch()).count();
}

std::string B64Url(const std::string& text) {
    return engine::crypto::Base64UrlEncode(engine::crypto::AsBytes(text));
}

// RFC 7636: 43 to 128 characters of ALPHA / DIGIT / "-" / "." / "_" / "~".
bool IsPkceText(const std::string& s) {
    // The lower bound is no accident: 32 bytes in base64url make 43 characters. A S256 challenge
    // is such a text, so the sign-in handler uses this check for challenges as well as verifiers.
    if (s.size() < 43 || s.size() > 128) return false;
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '.' || c == '_' || c == '~';
        if (!ok) return false;
    }
    return true;
}

// Percent-encodes a value for use in a query, so an "&" or "=" inside the app's state cannot split
// it into further parameters. Works byte by byte: a space, 0x20, becomes %20.
std::string Escape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so the shift below gives an index from 0 to 15; a negative char would reach
    // outside the digit table.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Returns the first cookie of that name, or an empty string when there is none, which makes a
// missing cookie and an empty one the same to the callers.
std::string Cookie(const httplib::Request& req, const std::string& name) {
    const std::string header = req.get_header_value("Cookie");
    std::size_t at = 0;
    while (at < header.size()) {
        auto end = header.find(';', at);
        if (end == std::string::npos) end = header.size();
        std::string pair = header.substr(at, end - at);
        while (!pair.empty() && pair.front() == ' ') pair.erase(pair.begin());
        // The "=" is part of the comparison, so "idp_session2=x" is not taken for "idp_session".
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "a%2Bb+c" into "a+b c". A "%" without two hex digits after it is kept as it stands instead
// of failing the request.
std::string FormDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            // Skips the two digits just read; the loop's own step moves past the "%".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The query of a browser's request, read as form-urlencoded ("+" is a space, as in
// "scope=openid+profile"). The first value of a name counts.
std::map<std::string, std::string> QueryOf(const httplib::Request& req) {
    std::map<std::string, std::string> out;
    // Reads the raw request target rather than the server's parsed parameters, because decoding
    // has to happen after the split: an encoded "&" or "=" belongs to a value.
    const auto mark = req.target.find('?');
    if (mark == std::string::npos) return out;
    const std::string query = req.target.substr(mark + 1);
    std::size_t at = 0;
    while (at <= query.size()) {
        auto end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(at, end - at);
        const auto eq = pair.find('=');
        if (!pair.empty()) {
            // emplace() leaves an existing entry alone, which is what makes the first value count.
            // "a=1&a=2&b" gives a = "1" and b = "". Without a "=", eq is npos and the substr takes
            // the whole pair as the name.
            out.emplace(FormDecode(pair.substr(0, eq)),
                        eq == std::string::npos ? "" : FormDecode(pair.substr(eq + 1)));
        }
        at = end + 1;
    }
    return out;
}

// A parameter that is missing and one that is empty both come back as "", so the checks in the
// handlers treat them alike.
std::string Param(const std::map<std::string, std::string>& query, const char* name) {
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

// Answers in the error format of OAuth 2.0: a code for programs in "error" and a sentence for
// people next to it. The headers keep caches from storing the answer.
void OAuthError(httplib::Response& res, int status, const std::string& error,
                const std::string& description) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_header("Pragma", "no-cache");
    res.set_content(json{{"error", error}, {"error_description", description}}.dump(), "application/json");
}

// The text goes into the HTML unescaped, so it has to be fixed wording, as its callers here pass,
// and not a value from the request.
void Page(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content("<!doctype html><meta charset=\"utf-8\"><title>sandbox ID</title><p>" + text + "</p>",
                    "text/html; charset=utf-8");
}

}  // namespace

// State behind the provider. The key, its id and its public numbers are set once by MakeKey()
// during construction and read without the lock afterwards. The issuer, the user, the lifetime and
// the tables can change while requests run, so they are read and written under the mutex.
struct IdentityProvider::Impl {
    // An entry stays in the table after its exchange, marked as used. That is how a second attempt
    // with the same code is told apart from an unknown code.
    struct Code {
        std::string clientId, redirectUri, challenge, nonce, sub, scope, session;
        std::int64_t expires = 0;
        bool used = false;
        std::vector<std::string> issued;  // digests of the tokens it gave, revoked if it comes back
    };
    // Revoking sets the flag and keeps the entry. The nonce and session come from the sign-in: the
    // nonce goes into refreshed ID tokens, and the session lets a sign-out find the grants that
    // belong to it.
    struct Grant {  // a refresh token
        std::string clientId, sub, scope, nonce, session;
        bool revoked = false;
    };
    // Has no flag as grants do: revoking an access token erases its entry.
    struct Access {
        std::string sub, scope;
        std::int64_t expires = 0;
    };

    EVP_PKEY* key = nullptr;
    std::string kid;
    std::string n, e;  // base64url

    mutable std::mutex mutex;
    std::string issuer;
    IdpUser user;
    std::chrono::seconds idTokenLifetime{3600};
    std::map<std::string, IdpUser> users;         // by sub: every user that signed in
    std::map<std::string, std::string> sessions;  // browser session digest -> sub
    std::map<std::string, Code> codes;            // by digest
    std::map<std::string, Grant> grants;          // by digest
    std::map<std::string, Access> access;         // by digest

    ~Impl() { EVP_PKEY_free(key); }

    // Makes a fresh RSA key for each provider. If a later step throws, the destructor of Impl
    // still frees the key, since the constructor's impl_ already owns this object.
    void MakeKey() {
        key = EVP_RSA_gen(2048);
        if (!key) throw std::runtime_error("sandbox: cannot make the ID service's key");
        auto component = [this](const char* name) {
            // Starting from null makes OpenSSL allocate the number, which then belongs to this
            // function and is freed below.
            BIGNUM* bn = nullptr;
            if (EVP_PKEY_get_bn_param(key, name, &bn) != 1)
                throw std::runtime_error("sandbox: key component");
            // Sized to the number itself, without leading zero bytes, as a JWK requires. The usual
            // exponent 65537 takes three bytes, 01 00 01, and reads "AQAB".
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(BN_num_bytes(bn)));
            BN_bn2bin(bn, bytes.data());
            BN_free(bn);
            return engine::crypto::Base64UrlEncode(bytes);
        };
        n = component(OSSL_PKEY_PARAM_RSA_N);
        e = component(OSSL_PKEY_PARAM_RSA_E);
        // Differs with each provider, so a token signed by an earlier instance is already refused
        // by its key id, before its signature is examined.
        kid = "sandbox-" + engine::crypto::Sha256Hex(engine::crypto::RandomBytes(16)).substr(0, 16);
    }

    // Makes an RS256 signature, which is RSA with SHA-256 in PKCS #1 v1.5 padding, the default for
    // an RSA key here. Failures are gathered in `ok` so that the context is freed on each way out
    // before the exception is thrown.
    std::string Sign(const std::string& signingInput) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        std::size_t length = 0;
        std::vector<std::uint8_t> sig;
        bool ok =
            ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
            EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(signingInput.data()),
                           signingInput.size()) == 1;
        if (ok) {
            sig.resize(length);
            ok = EVP_DigestSign(ctx, sig.data(), &length,
                                reinterpret_cast<const unsigned char*>(signingInput.data()),
                                signingInput.size()) == 1;
            // The second call sets the length really written, so the buffer is cut to it before
            // encoding.
            sig.resize(length);
        }
        EVP_MD_CTX_free(ctx);
        if (!ok) throw std::runtime_error("sandbox: signing failed");
        return engine::crypto::Base64UrlEncode(sig);
    }

    bool Verify(const std::string& signingInput, const std::vector<std::uint8_t>& sig) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // OpenSSL returns 1 for a match, 0 for a mismatch and may return a negative number for an
        // error. Comparing with 1 makes the last two a plain "no".
        const bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                        EVP_DigestVerify(ctx, sig.data(), sig.size(),
                                         reinterpret_cast<const unsigned char*>(signingInput.data()),
                                         signingInput.size()) == 1;
        EVP_MD_CTX_free(ctx);
        return ok;
    }

    // The signature covers the encoded text, not the JSON, so the same `input` string has to be
    // both signed and sent.
    std::string SignJwt(const json& header, const json& payload) const {
        const std::string input = B64Url(header.dump()) + "." + B64Url(payload.dump());
        return input + "." + Sign(input);
    }
};

IdentityProvider::IdentityProvider(IdpOptions options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    // Accepts "/idp" and refuses "", "idp", "/idp/" and a lone "/". Routes are built by appending
    // to this text, so a slash at the end would double. The empty test comes first because front()
    // and back() need a character.
    if (options_.basePath.empty() || options_.basePath.front() != '/' || options_.basePath.back() == '/') {
        throw std::runtime_error("the ID service's base path must look like /idp");
    }
    impl_->MakeKey();
    impl_->user = options_.user;
    impl_->idTokenLifetime = options_.idTokenLifetime;
}

IdentityProvider::~IdentityProvider() = default;

// The issuer is empty until this is called. It goes into new ID tokens and is what VerifyIdToken()
// compares with, so after a change the tokens issued earlier no longer verify.
void IdentityProvider::SetIssuer(std::string issuer) {
    std::lock_guard lock(impl_->mutex);
    impl_->issuer = std::move(issuer);
}

std::string IdentityProvider::Issuer() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->issuer;
}

std::string IdentityProvider::KeyId() const {
    return impl_->kid;
}

// Publishes the public half of the key, enough to verify tokens but not to sign them. The ordered
// JSON type keeps the fields in the order they are set here.
std::string IdentityProvider::JwksJson() const {
    nlohmann::ordered_json key;
    key["kid"] = impl_->kid;
    key["kty"] = "RSA";
    key["alg"] = "RS256";
    key["use"] = "sig";
    key["e"] = impl_->e;
    key["n"] = impl_->n;
    nlohmann::ordered_json set;
    set["keys"] = nlohmann::ordered_json::array({key});
    return set.dump();
}

// Takes effect at the next sign-in. Tokens of a user who signed in before keep describing that
// user, whose record stays in the users table under its sub.
void IdentityProvider::SetUser(IdpUser user) {
    std::lock_guard lock(impl_->mutex);
    impl_->user = std::move(user);
}

void IdentityProvider::SetIdTokenLifetime(std::chrono::seconds lifetime) {
    std::lock_guard lock(impl_->mutex);
    impl_->idTokenLifetime = lifetime;
}

// Signs both texts exactly as given, without parsing them. A token with an expired date or another
// audience therefore still carries a valid signature and is refused for its content.
std::string IdentityProvider::SignToken(const std::string& headerJson, const std::string& payloadJson) const {
    const std::string input = B64Url(headerJson) + "." + B64Url(payloadJson);
    return input + "." + impl_->Sign(input);
}

// Returns the subject of a valid token, or nullopt with the first failing check described in
// `why`. The pointer may be null, and its target is left alone on success. Text, algorithm, key
// and signature are checked before any claim is read.
std::optional<std::string> IdentityProvider::VerifyIdToken(const std::string& jwt, std::string* why) const {
    auto refuse = [why](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const auto first = jwt.find('.');
    // Exactly two dots are required: "a.b.c" passes, while "a.b" and "a.b.c.d" do not. When there
    // is no first dot, npos is carried on so that one test covers both cases.
    const auto second = first == std::string::npos ? first : jwt.find('.', first + 1);
    if (second == std::string::npos || jwt.find('.', second + 1) != std::string::npos) {
        return refuse("not a compact JWT");
    }
    json header, payload;
    std::vector<std::uint8_t> signature;
    // Decoding and parsing throw on malformed input, and here that is an ordinary refusal rather
    // than an error for the caller.
    try {
        const auto h = engine::crypto::Base64UrlDecode(std::string_view(jwt).substr(0, first));
        const auto p =
            engine::crypto::Base64UrlDecode(std::string_view(jwt).substr(first + 1, second - first - 1));
        signature = engine::crypto::Base64UrlDecode(std::string_view(jwt).substr(second + 1));
        header = json::parse(std::string(h.begin(), h.end()));
        payload = json::parse(std::string(p.begin(), p.end()));
    } catch (const std::exception&) {
        return refuse("the token's parts cannot be read");
    }
    if (!header.is_object() || !payload.is_object()) return refuse("the token's parts are not JSON objects");
    // The algorithm is fixed: a token that names another ("none", HS256) is refused before anything else.
    if (header.value("alg", "") != "RS256") return refuse("the token is not RS256");
    if (header.value("kid", "") != impl_->kid) return refuse("the token names another key");
    // Verifies the characters as they arrived. Writing the parsed JSON out again could change
    // spacing or key order, and with it the signed text.
    if (!impl_->Verify(jwt.substr(0, second), signature)) return refuse("the signature does not verify");
    // Issuer() takes the mutex by itself, so this function must be called without holding it.
    if (!payload.contains("iss") || payload["iss"] != Issuer())
        return refuse("the issuer is not this service");
    // A JWT may name its audience as one string or as a list; either form has to contain this
    // client's id. A missing claim becomes a null value, which matches neither.
    const auto& aud = payload.contains("aud") ? payload["aud"] : json();
    const bool forUs =
        (aud.is_string() && aud == options_.client.clientId) ||
        (aud.is_array() && std::find(aud.begin(), aud.end(), json(options_.client.clientId)) != aud.end());
    if (!forUs) return refuse("the token is for another client");
    // Read as a double because a JWT date may have a fraction. The token counts as expired from
    // the very second named in "exp".
    if (!payload.contains("exp") || !payload["exp"].is_number() ||
        payload["exp"].get<double>() <= double(Now())) {
        return refuse("the token has expired");
    }
    if (!payload.contains("sub") || !payload["sub"].is_string() ||
        payload["sub"].get<std::string>().empty()) {
        return refuse("the token has no subject");
    }
    return payload["sub"].get<std::string>();
}

// Registers the routes under the base path, each passed through `wrap`. The handlers keep `this`
// and references into impl_ and options_, so the provider must outlive the server's last request.
void IdentityProvider::Install(httplib::Server& server, const Wrapper& wrap) {
    const std::string base = options_.basePath;
    const std::string v1 = base + "/v1";
    Impl& s = *impl_;
    const IdpClient& client = options_.client;

    // Discovery, for tools that want it; the app builds its addresses from its settings.
    server.Get(base + "/.well-known/openid-configuration",
               wrap([this, v1](const httplib::Request& req, httplib::Response& res) {
                   (void)req;
                   const std::string iss = Issuer();
                   // The endpoints are built from the part of the issuer in front of the base
                   // path. This needs an issuer that ends with that path: from 30 characters
                   // ending in "/idp", the first 26 remain.
                   const std::string root = iss.substr(0, iss.size() - options_.basePath.size());
                   res.set_content(json{{"issuer", iss},
                                        {"authorization_endpoint", root + v1 + "/ep/auth"},
                                        {"token_endpoint", root + v1 + "/ep/token"},
                                        {"jwks_uri", root + v1 + "/ep/jwks"},
                                        {"userinfo_endpoint", root + v1 + "/ep/userinfo"},
                                        {"end_session_endpoint", root + v1 + "/signout"},
                                        {"response_types_supported", {"code"}},
                                        {"grant_types_supported", {"authorization_code", "refresh_token"}},
                                        {"code_challenge_methods_supported", {"S256"}},
                                        {"id_token_signing_alg_values_supported", {"RS256"}},
                                        {"subject_types_supported", {"public"}},
                                        {"scopes_supported", {"openid", "profile"}}}
                                       .dump(),
                                   "application/json");
               }));

    // The sign-in page. The sandbox plays the user: it signs in the configured user at once and
    // sends the browser back to the app with a code, the way the real page does after a login.
    server.Get(v1 + "/ep/auth",
               wrap([this, &s, &client](const httplib::Request& req, httplib::Response& res) {
                   // Two kinds of refusal follow: problems with the client or its return address
                   // end in a page here, and later ones go back to the app as an "error" parameter
                   // on the redirect.
                   const auto q = QueryOf(req);
                   const std::string clientId = Param(q, "client_id");
                   const std::string redirect = Param(q, "redirect_uri");
                   // Until the client and its return address are known good, nothing is redirected.
                   if (clientId != client.clientId) return Page(res, 400, "unknown client_id");
                   if (redirect != client.redirectUri)
                       return Page(res, 400, "redirect_uri is not registered");
                   const std::string state = Param(q, "state");
                   // A registered return address may already have a query; then the new parameters
                   // are joined with "&" instead of "?".
                   auto back = [&](const std::string& query) {
                       res.set_redirect(
                           redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + query, 302);
                   };
                   auto fail = [&](const std::string& error) {
                       // The state is sent back when there is one, so the app can match the
                       // failure to the sign-in it started.
                       back("error=" + error + (state.empty() ? "" : "&state=" + Escape(state)));
                   };
                   if (Param(q, "response_type") != "code") return fail("unsupported_response_type");
                   if (state.empty()) return fail("invalid_request");
                   if (Param(q, "code_challenge_method") != "S256") return fail("invalid_request");
                   const std::string challenge = Param(q, "code_challenge");
                   // A S256 challenge is a SHA-256 digest in base64url, 32 bytes in 43 characters,
                   // so any other length cannot be matched by a verifier later.
                   if (challenge.size() != 43 || !IsPkceText(challenge)) return fail("invalid_request");
                   const std::string scope = Param(q, "scope");
                   // The added spaces make this a search for a whole word: "openid profile" and
                   // "profile openid" pass, "openidx" does not.
                   if ((" " + scope + " ").find(" openid ") == std::string::npos)
                       return fail("invalid_scope");

                   const std::string code = RandomToken();
                   std::string session = Cookie(req, "idp_session");
                   // Held to the end of the handler, as the session, user and code entries belong
                   // together. Issuer() must not be called from here on: the mutex is not
                   // recursive.
                   std::lock_guard lock(s.mutex);
                   // A session id that the table does not know, such as one from before a
                   // sign-out, is replaced by a new one rather than adopted.
                   if (session.empty() || !s.sessions.count(Digest(session))) {
                       session = RandomToken();
                       res.set_header("Set-Cookie", "idp_session=" + session + "; Path=" + options_.basePath +
                                                        "; HttpOnly; SameSite=Lax");
                   }
                   // Written for known sessions too, so after SetUser() the same browser signs in
                   // as the new user.
                   s.sessions[Digest(session)] = s.user.sub;
                   // Keeps a copy for tokens issued later, which look the user up by sub even
                   // after another one has been configured.
                   s.users[s.user.sub] = s.user;
                   Impl::Code entry;
                   entry.clientId = clientId;
                   entry.redirectUri = redirect;
                   entry.challenge = challenge;
                   // May be empty; the ID token then has no nonce claim.
                   entry.nonce = Param(q, "nonce");
                   entry.sub = s.user.sub;
                   entry.scope = scope;
                   entry.session = Digest(session);
                   entry.expires = Now() + options_.codeLifetime.count();
                   // Stored under its digest; the code itself leaves only in the redirect below.
                   s.codes[Digest(code)] = entry;
                   back("code=" + code + "&state=" + Escape(state));
               }));

    server.Post(
        v1 + "/ep/token", wrap([this, &s, &client](const httplib::Request& req, httplib::Response& res) {
            if (req.get_param_value("client_id") != client.clientId) {
                return OAuthError(res, 401, "invalid_client", "unknown client");
            }
            // An empty configured secret describes a public client, and whatever secret the
            // request carries is then ignored.
            if (!client.clientSecret.empty() &&
                !SameSecret(req.get_param_value("client_secret"), client.clientSecret)) {
                return OAuthError(res, 401, "invalid_client", "wrong client secret");
            }
            const std::string grantType = req.get_param_value("grant_type");
            // Covers both looking the code up and marking it used, so of two simultaneous requests
            // with one code just the first can get tokens.
            std::lock_guard lock(s.mutex);
            std::string sub, scope, nonce, session, refresh;
            Impl::Code* fromCode = nullptr;
            if (grantType == "authorization_code") {
                const auto it = s.codes.find(Digest(req.get_param_value("code")));
                if (it == s.codes.end()) return OAuthError(res, 400, "invalid_grant", "unknown code");
                Impl::Code& code = it->second;
                if (code.used) {
                    // A code that comes back twice was seen by someone else: what it gave is revoked.
                    for (const auto& digest : code.issued) {
                        s.access.erase(digest);
                        if (auto g = s.grants.find(digest); g != s.grants.end()) g->second.revoked = true;
                    }
                    return OAuthError(res, 400, "invalid_grant", "the code was used already");
                }
                // Set before the remaining checks, so a failed attempt uses the code up as well. A
                // retry with the right verifier then gets "used already", with no issued tokens to
                // revoke.
                code.used = true;
                if (code.expires < Now())
                    return OAuthError(res, 400, "invalid_grant", "the code has expired");
                if (code.clientId != req.get_param_value("client_id") ||
                    code.redirectUri != req.get_param_value("redirect_uri")) {
                    return OAuthError(res, 400, "invalid_grant", "the code was issued for another request");
                }
                const std::string verifier = req.get_param_value("code_verifier");
                // PKCE: the digest of the verifier has to equal the challenge from the sign-in,
                // which shows that the caller is the one who started it.
                const std::string computed = engine::crypto::Base64UrlEncode(
                    engine::crypto::Sha256(engine::crypto::AsBytes(verifier)));
                if (!IsPkceText(verifier) || !SameSecret(computed, code.challenge)) {
                    return OAuthError(res, 400, "invalid_grant", "the code verifier does not match");
                }
                sub = code.sub;
                scope = code.scope;
                nonce = code.nonce;
                session = code.session;
                refresh = RandomToken();
                s.grants[Digest(refresh)] = {client.clientId, sub, scope, nonce, session, false};
                // The pointer stays valid for the rest of the handler: entries of a std::map do
                // not move, and the lock keeps others from erasing this one.
                fromCode = &code;
            } else if (grantType == "refresh_token") {
                // The same refresh token is handed back in the answer, so it keeps working until
                // it is revoked. Scope, nonce and session are taken from its grant, not from the
                // request.
                refresh = req.get_param_value("refresh_token");
                const auto it = s.grants.find(Digest(refresh));
                if (it == s.grants.end() || it->second.revoked || it->second.clientId != client.clientId) {
                    return OAuthError(res, 400, "invalid_grant", "unknown or revoked refresh token");
                }
                sub = it->second.sub;
                scope = it->second.scope;
                nonce = it->second.nonce;
                session = it->second.session;
            } else {
                return OAuthError(res, 400, "unsupported_grant_type", "authorization_code or refresh_token");
            }

            const std::string accessToken = RandomToken();
            const std::int64_t now = Now();
            s.access[Digest(accessToken)] = {sub, scope, now + options_.accessTokenLifetime.count()};
            // Remembers what this code gave, so that a second use of it can revoke both tokens. A
            // refresh leaves the list alone.
            if (fromCode) fromCode->issued = {Digest(accessToken), Digest(refresh)};
            // Falls back to the configured user when the sub has no record. Both choices are
            // lvalues, so no copy is made; the lock keeps the reference valid.
            const IdpUser& who = s.users.count(sub) ? s.users[sub] : s.user;
            const auto atDigest = engine::crypto::Sha256(engine::crypto::AsBytes(accessToken));
            // Uses s.issuer directly because the lock is already held, and Issuer() would wait for
            // it forever.
            json claims{{"iss", s.issuer},
                        {"sub", sub},
                        {"aud", client.clientId},
                        {"exp", now + s.idTokenLifetime.count()},
                        {"iat", now},
                        {"jti", RandomToken(16)},
                        {"token_type", "id_token"},
                        {"user_display_id", who.displayId},
                        {"user_display_name", who.name},
                        {"at_hash", engine::crypto::Base64UrlEncode(
                                        engine::crypto::ByteView(atDigest.data(), atDigest.size() / 2))}};
            // The nonce of the sign-in stays with the tokens refreshed from it (OpenID Connect 12.2).
            if (!nonce.empty()) claims["nonce"] = nonce;
            const std::string idToken =
                s.SignJwt(json{{"alg", "RS256"}, {"typ", "JWT"}, {"kid", s.kid}}, claims);
            res.set_header("Cache-Control", "no-store");
            res.set_header("Pragma", "no-cache");
            res.set_content(json{{"access_token", accessToken},
                                 {"token_type", "Bearer"},
                                 {"expires_in", options_.accessTokenLifetime.count()},
                                 {"refresh_token", refresh},
                                 {"scope", scope},
                                 {"id_token", idToken}}
                                .dump(),
                            "application/json");
        }));

    server.Get(v1 + "/ep/jwks", wrap([this](const httplib::Request&, httplib::Response& res) {
                   res.set_content(JwksJson(), "application/json");
               }));

    server.Get(v1 + "/ep/userinfo", wrap([&s](const httplib::Request& req, httplib::Response& res) {
                   const std::string auth = req.get_header_value("Authorization");
                   const std::string prefix = "Bearer ";
                   std::lock_guard lock(s.mutex);
                   // A header with another scheme, or none, takes the same path as an unknown
                   // token, so one check below answers them all. The lock is held because `it`
                   // points into the shared table.
                   const auto it = auth.compare(0, prefix.size(), prefix) == 0
                                       ? s.access.find(Digest(auth.substr(prefix.size())))
                                       : s.access.end();
                   // An access token is refused from the very second it expires, whereas a code is
                   // still accepted during its last second.
                   if (it == s.access.end() || it->second.expires <= Now()) {
                       res.status = 401;
                       res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
                       res.set_content(json{{"error", "invalid_token"}}.dump(), "application/json");
                       return;
                   }
                   const IdpUser& who = s.users.count(it->second.sub) ? s.users[it->second.sub] : s.user;
                   res.set_content(json{{"sub", who.sub},
                                        {"display_id", who.displayId},
                                        {"name", who.name},
                                        {"birthdate", who.birthdate},
                                        {"gender", who.gender},
                                        {"introduce", who.introduce}}
                                       .dump(),
                                   "application/json");
               }));

    // Ends the browser's session at the service (and the refresh tokens issued under it), then goes
    // back to the app's registered sign-out return; any other return address is refused.
    server.Get(v1 + "/signout",
               wrap([this, &s, &client](const httplib::Request& req, httplib::Response& res) {
                   const std::string redirect = Param(QueryOf(req), "redirect_uri");
                   // An empty address is allowed and leads to a plain page at the end. A wrong one
                   // is refused before anything is changed, so the session survives it.
                   if (!redirect.empty() && redirect != client.signoutRedirectUri) {
                       return Page(res, 400, "redirect_uri is not registered");
                   }
                   const std::string session = Cookie(req, "idp_session");
                   if (!session.empty()) {
                       std::lock_guard lock(s.mutex);
                       const std::string digest = Digest(session);
                       s.sessions.erase(digest);
                       // Grants are keyed by token digest, so finding those of one session takes a
                       // walk through the whole table. Several can match, one for each code
                       // exchanged in that browser session.
                       for (auto& [key, grant] : s.grants) {
                           if (grant.session == digest) grant.revoked = true;
                       }
                   }
                   // Max-Age=0 makes the browser drop the cookie. The path has to equal the one
                   // used at sign-in, or the browser would treat this as a different cookie and
                   // keep the old one.
                   res.set_header("Set-Cookie", "idp_session=; Path=" + options_.basePath + "; Max-Age=0");
                   if (redirect.empty()) return Page(res, 200, "signed out");
                   res.set_redirect(redirect, 302);
               }));
}

}  // namespace sandbox
