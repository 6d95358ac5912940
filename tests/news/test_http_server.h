#pragma once
// A small HTTP server for the tests of the download code: one thread on 127.0.0.1 at a port the
// system picks, one connection at a time, every answer with "Connection: close". It stops when
// the object is destroyed, and by itself after a minute at the latest, so that a broken test
// cannot leave it running. It also serves as an HTTP proxy: a request for "http://host/path"
// arrives with that full address as its target and is answered like any other.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vk::testsupport {

struct HttpTestRequest {
    std::string requestLine;
    std::string target;  // path, or the full address when used as a proxy
    std::map<std::string, std::string> headers;  // names in lower case
    std::string Header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct HttpTestReply {
    std::string head;  // status line and headers, without the empty line
    std::string body;
    bool hang = false;  // answer nothing until the client gives up
    std::size_t flood = 0;  // after the head, send this many bytes of body (no length given)

    static HttpTestReply Ok(const std::string& body) {
        return {"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()), body};
    }
    static HttpTestReply Status(int code, const std::string& reason) {
        const std::string body = "<html>" + reason + "</html>";
        return {
            "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()),
            body};
    }
    static HttpTestReply Redirect(const std::string& location) {
        return {"HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0", ""};
    }
    static HttpTestReply ProxyAuthRequired() {
        return {
            "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
            "Content-Length: 0",
            ""};
    }
    static HttpTestReply Hang() {
        HttpTestReply r;
        r.hang = true;
        return r;
    }
    static HttpTestReply Flood(std::size_t bytes) {
        HttpTestReply r;
        r.head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml";
        r.flood = bytes;
        return r;
    }
};

class TestHttpServer {
public:
    using Handler = std::function<HttpTestReply(const HttpTestRequest&)>;

    explicit TestHttpServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listen_ < 0) throw std::runtime_error("socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 8) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ::close(listen_);
            throw std::runtime_error("bind/listen");
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TestHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<HttpTestRequest> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    static constexpr auto kLifetime = std::chrono::seconds(60);
    static constexpr std::size_t kMaxRequest = 64 * 1024;

    bool Expired() const { return stop_ || std::chrono::steady_clock::now() - started_ > kLifetime; }

    // Waits up to 50 ms for the socket to become readable.
    static bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 50) > 0;
    }

    void Serve() {
        while (!Expired()) {
            if (!Readable(listen_)) continue;
            const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            Handle(client);
            ::close(client);
        }
    }

    void Handle(int client) {
        std::string data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (data.find("\r\n\r\n") == std::string::npos && data.size() < kMaxRequest && !Expired() &&
               std::chrono::steady_clock::now() < deadline) {
            if (!Readable(client)) continue;
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        if (data.find("\r\n\r\n") == std::string::npos) return;
        const HttpTestRequest request = Parse(data);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        const HttpTestReply reply = handler_(request);
        if (reply.hang) {
            // Until the client closes the connection (or the server stops).
            char buffer[256];
            while (!Expired()) {
                if (Readable(client) && ::recv(client, buffer, sizeof buffer, 0) <= 0) return;
            }
            return;
        }
        Send(client, reply.head + "\r\nConnection: close\r\n\r\n" + reply.body);
        const std::string chunk(64 * 1024, 'x');
        for (std::size_t sent = 0; sent < reply.flood && !Expired(); sent += chunk.size()) {
            if (!Send(client, chunk)) return;
        }
    }

    static bool Send(int fd, const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    static HttpTestRequest Parse(const std::string& data) {
        HttpTestRequest request;
        std::size_t pos = data.find("\r\n");
        request.requestLine = data.substr(0, pos);
        const std::size_t a = request.requestLine.find(' ');
        const std::size_t b = request.requestLine.rfind(' ');
        if (a != std::string::npos && b > a) request.target = request.requestLine.substr(a + 1, b - a - 1);
        const std::size_t end = data.find("\r\n\r\n");
        while (pos < end) {
            const std::size_t next = data.find("\r\n", pos + 2);
            const std::string line = data.substr(pos + 2, next - pos - 2);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                const std::size_t start = line.find_first_not_of(' ', colon + 1);
                request.headers[name] = start == std::string::npos ? "" : line.substr(start);
            }
            pos = next;
        }
        return request;
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    mutable std::mutex mutex_;
    std::vector<HttpTestRequest> requests_;
    std::thread thread_;
};

// Unsets the environment's proxy variables for the lifetime of the object, so that no test
// depends on (or leaks to) the proxy of the machine it runs on.
class ProxyEnvironmentCleared {
public:
    ProxyEnvironmentCleared() {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
            ::unsetenv(name);
        }
    }
    ~ProxyEnvironmentCleared() {
        for (const char* name : kNames) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    ProxyEnvironmentCleared(const ProxyEnvironmentCleared&) = delete;
    ProxyEnvironmentCleared& operator=(const ProxyEnvironmentCleared&) = delete;

private:
    static constexpr const char* kNames[] = {"http_proxy", "https_proxy", "no_proxy", "all_proxy",
                                             "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY", "ALL_PROXY"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace vk::testsupport
