#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "ChildProcess.h"

// The orchestrator's contract double (tools/agones-double) as a child process of a test: the
// sidecar's REST API ("sdk") or the allocator's ("allocator") on one loopback port, its control
// API on another.
class AgonesDouble {
public:
    explicit AgonesDouble(const std::string& mode, std::vector<std::string> extra = {})
        : process_(TB_SYSTEM_PYTHON, Args(mode, std::move(extra))) {
        using namespace std::chrono_literals;
        if (const auto line = process_.WaitForLine(mode + " port ", 20s))
            port = static_cast<unsigned short>(std::stoi(line->substr(mode.size() + 6)));
        if (const auto line = process_.WaitForLine("control port ", 20s))
            control = static_cast<unsigned short>(std::stoi(line->substr(13)));
    }

    // A request to the control side, outside the contract; its JSON answer.
    nlohmann::json Control(boost::beast::http::verb verb, const std::string& target,
                           const std::string& body = "") {
        namespace http = boost::beast::http;
        boost::asio::io_context io;
        boost::beast::tcp_stream stream(io);
        stream.connect({boost::asio::ip::address_v4::loopback(), control});
        http::request<http::string_body> request{verb, target, 11};
        request.set(http::field::host, "localhost");
        request.body() = body;
        request.prepare_payload();
        http::write(stream, request);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        return nlohmann::json::parse(response.body(), nullptr, false);
    }

    unsigned short port = 0;
    unsigned short control = 0;

private:
    static std::vector<std::string> Args(const std::string& mode, std::vector<std::string> extra) {
        std::vector<std::string> args = {TB_AGONES_DOUBLE, "--contracts", TB_AGONES_CONTRACTS, "--mode", mode,
                                         "--lifetime",     "120"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    ChildProcess process_;
};
