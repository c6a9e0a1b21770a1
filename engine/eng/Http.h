// The HTTP client: GET requests transferred on its worker threads (libcurl),
// responses handed to their handlers on the main thread from the main loop
// (a director frame hook). Only http and https, also on redirects; at most
// kMaxRedirects redirects; bodies capped at kMaxBodyBytes while they arrive.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "eng/Object.h"

namespace eng {

// Percent-escapes everything in text but letters, digits and "-_.~:", for
// one value of a URL's query.
std::string urlQueryEscaped(const std::string& text);

class HttpClient;
class HttpResponse;

class HttpRequest : public Object {
public:
    enum class Type { Get };
    static HttpRequest* create();
    void setUrl(const std::string& u) { url_ = u; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type t) { type_ = t; }
    Type getRequestType() const { return type_; }
    // Header lines exactly as sent ("Name: value").
    void setHeaders(const std::vector<std::string>& h) { headers_ = h; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setTag(const std::string& t) { tag_ = t; }
    const std::string& getTag() const { return tag_; }
    // The request retains target until the handler has run.
    void setResponseCallback(Object* target, std::function<void(HttpClient*, HttpResponse*)> fn);
    Object* getTarget() const { return target_; }
    const std::function<void(HttpClient*, HttpResponse*)>& getCallback() const { return fn_; }

private:
    std::string url_, tag_;
    Type type_ = Type::Get;
    std::vector<std::string> headers_;
    Ref<Object> target_;
    std::function<void(HttpClient*, HttpResponse*)> fn_;
};

class HttpResponse : public Object {
public:
    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeed_; }     // transfer completed and status 2xx
    long getResponseCode() const { return code_; }  // 0 when no response
    const std::string& getErrorBuffer() const { return error_; }
    const std::vector<char>* getResponseData() const { return &body_; }
    const std::string& getTag() const { return request_ ? request_->getTag() : empty_; }
    // filled by the client
    Ref<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = 0;
    std::string error_;
    std::vector<char> body_;

private:
    std::string empty_;
};

class HttpClient {
public:
    static constexpr size_t kMaxBodyBytes = size_t{4} << 20;
    static constexpr long kMaxRedirects = 5;
    static HttpClient* instance();
    void send(HttpRequest* request);         // retains until the handler ran
    void setTimeoutForConnect(int seconds);  // default 30
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);  // overall transfer, default 60
    int getTimeoutForRead() const;
    // The certificate authorities https trusts, as PEM text, for requests
    // sent from now on; empty: the system's. A phone has no system bundle
    // that native code can read, so there the client trusts the bundle the
    // build packs with the app ("cacert.pem" among the assets) unless told
    // otherwise. Verification of the peer and its name is never switched off.
    void setTrustedCertificates(const std::string& pem);
    // Main thread: runs the handlers of finished transfers. Registered as a
    // director frame hook on first send; tests may call it directly.
    void dispatchResponses();
    size_t pendingCount() const;   // sent and not yet dispatched
    size_t finishedCount() const;  // transferred, waiting for dispatchResponses
    // Joins the worker (end of process, tests).
    void shutdown();
};

}  // namespace eng
