// The HTTP client. Transfers run on a few worker threads with libcurl; the
// workers see only plain copies of what a request says (objects are not
// thread-safe), and the main thread turns their results into responses and
// runs the handlers from a frame hook.
#include "eng/Http.h"
#include "eng/Thread.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {

namespace {

constexpr int kWorkers = 3;

struct Job {
    unsigned long id = 0;
    std::string url;
    std::vector<std::string> headers;
    long connectTimeout = 30, timeout = 60;
    std::shared_ptr<const std::string> certificates;  // PEM; null: the system's
};

struct Result {
    unsigned long id = 0;
    bool ok = false;
    long code = 0;
    std::string error;
    std::vector<char> body;
};

struct ClientState {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<Result> done;
    std::vector<std::thread> workers;
    std::atomic<bool> stopping{false};
    // Main thread only.
    std::map<unsigned long, Ref<HttpRequest>> inFlight;
    unsigned long nextId = 1;
    int hookId = 0;
    std::atomic<int> connectTimeout{30}, readTimeout{60};
    // Main thread only.
    std::shared_ptr<const std::string> certificates;
    bool certificatesChosen = false;
};

ClientState& cs() {
    static ClientState* s = new ClientState();
    return *s;
}

struct Transfer {
    std::vector<char>* body;
    bool overCap = false;
};

size_t onBody(char* p, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    // Counted as the bytes arrive: a chunked body declares no length.
    if (t->body->size() + bytes > HttpClient::kMaxBodyBytes) {
        t->overCap = true;
        return 0;  // aborts the transfer
    }
    t->body->insert(t->body->end(), p, p + bytes);
    return bytes;
}

int onProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return cs().stopping.load() ? 1 : 0; }

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

Result perform(CURL* curl, const Job& job) {
    Result r;
    r.id = job.id;
    if (hasLineBreak(job.url)) {
        r.error = "URL contains a line break";
        return r;
    }
    curl_slist* headers = nullptr;
    for (const std::string& h : job.headers) {
        // A line break would let a value smuggle in further header lines.
        if (hasLineBreak(h)) {
            curl_slist_free_all(headers);
            r.error = "header line contains a line break";
            return r;
        }
        std::string line = h;
        // libcurl drops a header whose value is empty or only blanks (a
        // signed-in request with a blank token would lose its line); "Name;"
        // makes it send exactly "Name:".
        size_t colon = line.find(':');
        if (colon != std::string::npos && line.find_first_not_of(" \t", colon + 1) == std::string::npos)
            line = line.substr(0, colon) + ";";
        headers = curl_slist_append(headers, line.c_str());
    }
    char err[CURL_ERROR_SIZE] = {0};
    Transfer t{&r.body};
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.timeout);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, err);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_blob ca{};
    if (job.certificates && !job.certificates->empty()) {
        ca.data = const_cast<char*>(job.certificates->data());
        ca.len = job.certificates->size();
        ca.flags = CURL_BLOB_NOCOPY;  // the job holds the text through the transfer
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
    }

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.code);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response body larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes; transfer stopped";
        r.body.clear();  // a cut-off body is never handed on as if whole
        return r;
    }
    if (rc != CURLE_OK) {
        r.error = err[0] ? err : curl_easy_strerror(rc);
        while (!r.error.empty() && r.error.back() == '\n') r.error.pop_back();
        return r;
    }
    r.ok = r.code >= 200 && r.code < 300;
    if (!r.ok) r.error = "HTTP status " + std::to_string(r.code);
    return r;
}

void workerMain() {
    ClientState& s = cs();
    CURL* curl = curl_easy_init();  // reused: keeps connections alive between requests
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait(lock, [&] { return s.stopping.load() || !s.jobs.empty(); });
            if (s.stopping.load()) break;
            job = std::move(s.jobs.front());
            s.jobs.pop_front();
        }
        Result r;
        if (curl) {
            r = perform(curl, job);
        } else {
            r.id = job.id;
            r.error = "cannot start a transfer";
        }
        std::lock_guard<std::mutex> lock(s.mutex);
        s.done.push_back(std::move(r));
    }
    if (curl) curl_easy_cleanup(curl);
}

// Stops and joins the workers; a transfer in progress is abandoned at its
// next progress call (within about a second).
void stopWorkers() {
    ClientState& s = cs();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_all();
    for (auto& t : s.workers) t.join();
    s.workers.clear();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.jobs.clear();
    s.done.clear();
}

void startWorkers() {
    ClientState& s = cs();
    if (!s.workers.empty()) return;
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // No worker may still be inside libcurl while the process tears its
        // libraries down.
        atexit(stopWorkers);
        const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
        if (!(v->features & CURL_VERSION_ASYNCHDNS))
            log("HttpClient: this libcurl resolves names synchronously; a slow name server can hold up other requests");
    });
    s.stopping = false;
    for (int i = 0; i < kWorkers; ++i) s.workers.emplace_back(workerMain);
}

}  // namespace

HttpRequest* HttpRequest::create() {
    auto* r = new HttpRequest();
    r->autorelease();
    return r;
}

void HttpRequest::setResponseCallback(Object* target, std::function<void(HttpClient*, HttpResponse*)> fn) {
    target_ = target;
    fn_ = std::move(fn);
}

HttpClient* HttpClient::instance() {
    static HttpClient* c = new HttpClient();
    return c;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // The in-flight table and the request's reference count are the main
    // thread's; a send from elsewhere is refused rather than raced.
    if (!ENG_ON_MAIN_THREAD("HttpClient::send")) return;
    ClientState& s = cs();
    if (s.hookId == 0)
        s.hookId = Director::instance()->addFrameHook([](float) { HttpClient::instance()->dispatchResponses(); });
    startWorkers();
    Job job;
    job.id = s.nextId++;
    job.url = request->getUrl();
    job.headers = request->getHeaders();
    job.connectTimeout = s.connectTimeout.load();
    job.timeout = s.readTimeout.load();
#ifdef __ANDROID__
    if (!s.certificatesChosen) {
        s.certificatesChosen = true;
        bool ok = false;
        std::vector<unsigned char> pem = Files::instance()->getFileData("cacert.pem", &ok);
        if (ok && !pem.empty()) s.certificates = std::make_shared<const std::string>(pem.begin(), pem.end());
        else log("HttpClient: no certificate bundle (cacert.pem) among the assets; https requests will fail");
    }
#endif
    job.certificates = s.certificates;
    s.inFlight.emplace(job.id, Ref<HttpRequest>(request));
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.jobs.push_back(std::move(job));
    }
    s.wake.notify_one();
}

void HttpClient::setTimeoutForConnect(int seconds) { cs().connectTimeout = seconds > 0 ? seconds : 30; }
int HttpClient::getTimeoutForConnect() const { return cs().connectTimeout.load(); }
void HttpClient::setTimeoutForRead(int seconds) { cs().readTimeout = seconds > 0 ? seconds : 60; }
int HttpClient::getTimeoutForRead() const { return cs().readTimeout.load(); }

void HttpClient::setTrustedCertificates(const std::string& pem) {
    ClientState& s = cs();
    s.certificatesChosen = true;
    s.certificates = pem.empty() ? nullptr : std::make_shared<const std::string>(pem);
}

void HttpClient::dispatchResponses() {
    ClientState& s = cs();
    std::deque<Result> ready;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ready.swap(s.done);
    }
    for (Result& r : ready) {
        auto it = s.inFlight.find(r.id);
        if (it == s.inFlight.end()) continue;
        Ref<HttpRequest> req = it->second;  // keeps it (and its target) through the handler
        Ref<HttpResponse> resp = Ref<HttpResponse>::adopt(new HttpResponse());
        resp->request_ = req;
        resp->succeed_ = r.ok;
        resp->code_ = r.code;
        resp->error_ = std::move(r.error);
        resp->body_ = std::move(r.body);
        if (req->getCallback()) req->getCallback()(this, resp.get());
        s.inFlight.erase(r.id);  // the handler may have sent more; look up again
    }
}

size_t HttpClient::pendingCount() const { return cs().inFlight.size(); }

size_t HttpClient::finishedCount() const {
    ClientState& s = cs();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.done.size();
}

void HttpClient::shutdown() {
    ClientState& s = cs();
    stopWorkers();
    s.inFlight.clear();
    s.stopping = false;
}

std::string urlQueryEscaped(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == ':') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace eng
