/*
 * Answers HTTP requests with one fixed response from a background thread. The constructor opens
 * the listener, learns its port and starts the thread; Serve then handles one connection at a time
 * until the destructor raises the stop flag and joins. The response and the listener do not change
 * while the thread runs, and the held connections belong to the thread until the join, so just the
 * flag and the request counter need to be atomic.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A tiny HTTP server on 127.0.0.1 at a port the system picks, for clients
// under test. Each connection gets `response` (status line, headers and
// body) once the request has arrived; with `silent` it is accepted and
// never answered, as a stuck server would. Stops with the object.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::string body, std::string contentType = "application/json",
                                int status = 200, bool silent = false)
        : _silent(silent) {
        // Content-Length counts the body in bytes, and the connection closes after one response,
        // so a client needs a new connection for each request.
        _response = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                    "\r\nContent-Type: " + contentType +
                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                    body;
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port. getsockname then reads the choice back in
        // network byte order, so it is converted before use in Url.
        address.sin_port = 0;
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, because Serve uses the response, the mode and the listener set above.
        _thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        _stop = true;
        // The join comes before the closes, so no descriptor is closed while the thread may still
        // use it.
        _thread.join();
        for (int c : _held) ::close(c);
        ::close(_listener);
    }

    std::string Url(const std::string& path = "/settings.json") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    // Counts accepted connections, including the ones held silent, and is raised before the
    // request has been read.
    int Requests() const { return _requests; }

private:
    void Serve() {
        while (!_stop) {
            pollfd waiting{_listener, POLLIN, 0};
            // The 20 ms limit brings an idle thread back to the stop flag, so the destructor is
            // not left waiting for a client.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept(_listener, nullptr, nullptr);
            if (client < 0) continue;
            ++_requests;
            if (_silent) {
                _held.push_back(client);  // open and mute until the server stops
                continue;
            }
            std::string request;
            char buffer[2048];
            // Headers may arrive in several pieces, so reading goes on until the blank line that
            // ends them; a request body is not waited for. If the client stalls for a second or
            // closes early, the response is sent anyway.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd readable{client, POLLIN, 0};
                if (::poll(&readable, 1, 1000) <= 0) break;
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            size_t sent = 0;
            while (sent < _response.size()) {
                const ssize_t n =
                    ::send(client, _response.data() + sent, _response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    std::string _response;
    bool _silent;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::vector<int> _held;
    std::thread _thread;
};

}  // namespace testing_support
