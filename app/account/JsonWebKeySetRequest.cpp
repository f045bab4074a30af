/*
 * Sends one GET to the endpoint given at construction and returns the reply read as a
 * JsonWebKeySet.
 */
#include "app/account/JsonWebKeySetRequest.h"

#include "app/account/HttpRequest.h"

namespace mirova::VellAccount {

engine::Task<JsonWebKeySet> JsonWebKeySetRequest::Get() const {
    auto request = engine::net::HttpRequest::Get(endpoint_);
    auto pending = HttpRequest::Send<JsonWebKeySet>(std::move(request));
    co_return co_await pending;
}

}  // namespace mirova::VellAccount
