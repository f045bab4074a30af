#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// The "user" endpoint in three forms (link the external account, delete the account, get the
// anonymous user), each an inner request that this one forwards to. Sent with the registered
// identity when a login id is stored, else the anonymous one.
class RequestUser : public IMirovaWebRequest {
public:
    // Tell the constructors apart.
    struct ConnectAnotation {};
    struct DeleteAnotation {};

    // POST "user" with the birth date; its reply stores the registered identity.
    class CreateUserRequest : public IMirovaWebRequest {
    public:
        struct UserInfo {
            std::string message;
            std::string login_token;
            std::string login_id;
            std::string session;
            static UserInfo FromJson(const nlohmann::json& j);
        };
        using ResultAction = std::function<void(const UserInfo&)>;
        using ErrorAction = std::function<void(const MirovaWebApiException&)>;

        CreateUserRequest(std::string birthdate, ResultAction resultAction, ErrorAction errorAction);

        engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
        // A reply without a login id and token is refused: a link without an identity is no link.
        void Response(long responseCode, const std::optional<std::string>& text) override;
        void Error(const MirovaWebApiException& exception) override;
        bool IsAnonymousRequest() const override;

        const std::string API = "user";
        const std::string birthdate;

    protected:
        ResultAction resultAction;
        ErrorAction errorAction;
    };

    // The link request: the birth date (always "1900-01") and the external account's ID token,
    // key set and profile, as a multipart form.
    class ImplConnectUserRequest : public CreateUserRequest {
    public:
        ImplConnectUserRequest(std::string id_token, std::string jwks, std::string user_info,
                               ResultAction resultAction, ErrorAction errorAction);
        engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;

        const std::string id_token;
        const std::string jwks;
        const std::string user_info;
    };

    // GET "user": the anonymous identity, stored on success.
    class GetAnonymousUserRequest : public IMirovaWebRequest {
    public:
        struct UserInfo {
            std::string message;
            std::string login_token;
            std::string login_id;
            static UserInfo FromJson(const nlohmann::json& j);
        };
        using ResultAction = std::function<void(const UserInfo&)>;
        using ErrorAction = std::function<void()>;

        GetAnonymousUserRequest(ResultAction resultAction, ErrorAction errorAction);
        engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
        void Response(long responseCode, const std::optional<std::string>& text) override;
        void Error(const MirovaWebApiException& exception) override;
        bool IsAnonymousRequest() const override;

        const std::string API = "user";

    private:
        ResultAction resultAction;
        ErrorAction errorAction;
    };

    // DELETE "user": forgets the registered identity on success.
    class DeleteUserRequest : public IMirovaWebRequest {
    public:
        using ResultAction = std::function<void()>;
        using ErrorAction = std::function<void()>;

        DeleteUserRequest(ResultAction resultAction, ErrorAction errorAction);
        engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
        void Response(long responseCode, const std::optional<std::string>& text) override;
        void Error(const MirovaWebApiException& exception) override;
        bool IsAnonymousRequest() const override;

        const std::string API = "user";

    private:
        ResultAction resultAction;
        ErrorAction errorAction;
    };

    RequestUser(ConnectAnotation, std::shared_ptr<ImplConnectUserRequest> request);
    RequestUser(DeleteAnotation, std::shared_ptr<DeleteUserRequest> request);
    explicit RequestUser(std::shared_ptr<GetAnonymousUserRequest> request);

    // Links the external account: its ID token, key set (JSON text) and profile (JSON text).
    static std::shared_ptr<RequestUser> ConnectVellAccount(std::string id_token, std::string jwks,
                                                           std::string user_info,
                                                           CreateUserRequest::ResultAction resultAction,
                                                           CreateUserRequest::ErrorAction errorAction);
    // The same with the key set and the profile as JSON objects, written out as text first.
    template <class J>
    requires std::same_as<std::remove_cvref_t<J>, nlohmann::json>
    static std::shared_ptr<RequestUser> ConnectVellAccount(std::string id_token, const J& jwks,
                                                           const J& user_info,
                                                           CreateUserRequest::ResultAction resultAction,
                                                           CreateUserRequest::ErrorAction errorAction) {
        return ConnectVellAccount(std::move(id_token), jwks.dump(), user_info.dump(), std::move(resultAction),
                                  std::move(errorAction));
    }
    static std::shared_ptr<RequestUser> DeleteUser(DeleteUserRequest::ResultAction resultAction,
                                                   DeleteUserRequest::ErrorAction errorAction);
    static std::shared_ptr<RequestUser> GetAnonymousUser(GetAnonymousUserRequest::ResultAction resultAction,
                                                         GetAnonymousUserRequest::ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override;

    const std::string API = "user";
    const std::shared_ptr<IMirovaWebRequest> indirectRequest;
};

}  // namespace mirova
